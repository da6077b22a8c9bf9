// The stored settings as a run found them, put back when it ends: what a match or a screen stores (a hint
// shown once per stage, the tutorial reached, a choice made) would change how the next one plays or
// looks, so every run starts from the settings it found, however many ran before it, in this process or
// an earlier one. Hold one for the length of the run. GL thread only.
#pragma once

#include <string>

class StoredSettingsKept {
public:
    StoredSettingsKept();
    ~StoredSettingsKept();
    StoredSettingsKept(const StoredSettingsKept&) = delete;
    StoredSettingsKept& operator=(const StoredSettingsKept&) = delete;

private:
    std::string m_path;
    std::string m_content;
    bool m_existed = false;
};
