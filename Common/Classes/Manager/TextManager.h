// The texts the player sees, looked up by key in the current language.
//
// The texts of one language come from one JSON object (key -> text) in "<folder><lang>/<file>", usually
// enciphered ("systext.kxd"). Table cells "T:<key>" are resolved through GetText while the tables load,
// so texts are loaded first. A missing key shows as the key itself.
//
// Texts are data: a text used as a printf format goes through SafeFormat (Util/Formatting.h).
// GL thread only; the map is replaced wholesale on a reload, so texts must not be kept across one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Common/Classes/Util/Definitions.h"
#include "Common/Classes/Util/Singleton.h"

class TextManager : public Singleton<TextManager> {
public:
    void Initialize() override {}
    // Empties the texts; the language, folder, file and flag stay.
    void Destroy() override;

    // Remembers the arguments, loads folder + GetNationalPath(code) + "/" + file (enciphered or plain)
    // and replaces the texts, turning every backslash-n pair into a newline. False when the file is
    // missing or does not parse (the texts are then empty).
    bool InitializeFromJSON(const char* folder, const char* file, NOTIONALCODE code, bool encrypted);
    // Loads the texts of code again from the remembered folder and file when code is not current.
    void SetLocationCode(NOTIONALCODE code);

    // The text of key, or key itself (the same pointer) when there is none.
    const char* GetText(const char* key) const;
    // The text of key, or "" when there is none.
    const char* CheckExistText(const char* key) const;
    // The text of key, or null when there is none (the table loader's lookup: no copy, no strlen).
    const std::string* FindText(std::string_view key) const;

    // Hears every GetText: the key and its text, or null for a key there is no text for (the screen tour
    // marks a screen that shows a key). An empty function removes it.
    using LookupListener = std::function<void(const char* key, const std::string* text)>;
    void SetLookupListener(LookupListener listener) { m_lookupListener = std::move(listener); }

    // The language folder of code ("kor", "chn", "twn", "eng", "jpn"); "kor" for any other value.
    static const char* GetNationalPath(NOTIONALCODE code);
    // The folder of the current language; "" when none is chosen.
    const char* GetLanguageCodeToString() const;

    NOTIONALCODE GetLocationCode() const { return m_code; }
    std::size_t GetTextCount() const { return m_texts.size(); }
    // Incremented by every load (tests see whether a reload happened).
    unsigned GetLoadCount() const { return m_loadCount; }

private:
    friend class Singleton<TextManager>;
    TextManager() = default;

    bool Load();

    std::map<std::string, std::string, std::less<>> m_texts;
    // A hash index over m_texts (its nodes never move), rebuilt with every load.
    std::unordered_map<std::string_view, const std::string*> m_index;
    NOTIONALCODE m_code = NOTIONAL_NONE;
    std::string m_folder;
    std::string m_file;
    bool m_encrypted = false;
    unsigned m_loadCount = 0;
    LookupListener m_lookupListener;
};

// A copy of source with every occurrence of from replaced by to, scanning left to right and resuming
// after each inserted copy (inserted text is never replaced again). An empty from changes nothing.
std::string ReplacedString(const std::string& source, const std::string& from, const std::string& to);
