/*
 * Saves the settings file's content on construction and, on destruction, writes it back or removes
 * the file if there was none.
 */
#include "Common/Classes/Game/Match/StoredSettingsKept.h"

#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"

StoredSettingsKept::StoredSettingsKept() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    m_path = settings.filePath();
    if (m_path.empty()) return;
    // Values still in memory must reach the file first, or the saved copy would lack them.
    settings.flush();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    m_existed = files.isFileExist(m_path);
    if (m_existed) m_content = files.getStringFromFile(m_path);
}

StoredSettingsKept::~StoredSettingsKept() {
    if (m_path.empty()) return;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (m_existed) {
        files.writeToFile(m_path, m_content.data(), m_content.size());
    } else {
        files.removeFile(m_path);
    }
    engine::UserDefault::getInstance().reset();
}
