#include "Common/Classes/Manager/TextManager.h"

#include <string_view>

#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Thread.h"

std::string ReplacedString(const std::string& source, const std::string& from, const std::string& to) {
    if (from.empty()) return source;
    std::string result = source;
    std::size_t pos = 0;
    while ((pos = result.find(from, pos)) != std::string::npos) {
        result.replace(pos, from.size(), to);
        pos += to.size();
    }
    return result;
}

void TextManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    m_index.clear();
    m_texts.clear();
}

bool TextManager::InitializeFromJSON(const char* folder, const char* file, NOTIONALCODE code,
                                     bool encrypted) {
    ENGINE_ASSERT_GL_THREAD();
    m_folder = folder != nullptr ? folder : "";
    m_file = file != nullptr ? file : "";
    m_code = code;
    m_encrypted = encrypted;
    return Load();
}

bool TextManager::Load() {
    ++m_loadCount;
    const std::string folder = m_folder + GetNationalPath(m_code) + "/";
    JSONParser* parser = GetParserManager();
    const bool loaded = m_encrypted ? parser->LoadEncryptedFile(m_file.c_str(), folder.c_str())
                                    : parser->LoadFile(m_file.c_str(), folder.c_str());
    m_index.clear();
    m_texts.clear();
    const rapidjson::Value& root = parser->GetRoot();
    if (!root.IsObject()) return false;
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        std::string text;
        if (it->value.IsString()) {
            text =
                ReplacedString(std::string(it->value.GetString(), it->value.GetStringLength()), "\\n", "\n");
        }
        m_texts[std::move(key)] = std::move(text);
    }
    m_index.reserve(m_texts.size());
    for (const auto& [key, text] : m_texts)
        m_index.emplace(std::string_view(key), &text);
    return loaded;
}

void TextManager::SetLocationCode(NOTIONALCODE code) {
    ENGINE_ASSERT_GL_THREAD();
    if (code == m_code) return;
    m_code = code;
    Load();
}

const std::string* TextManager::FindText(std::string_view key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

const char* TextManager::GetText(const char* key) const {
    if (key == nullptr) return key;
    const std::string* text = FindText(key);
    if (m_lookupListener) m_lookupListener(key, text);
    return text == nullptr ? key : text->c_str();
}

const char* TextManager::CheckExistText(const char* key) const {
    if (key == nullptr) return "";
    const std::string* text = FindText(key);
    return text == nullptr ? "" : text->c_str();
}

const char* TextManager::GetNationalPath(NOTIONALCODE code) {
    switch (code) {
        case NOTIONAL_KOR:
            return "kor";
        case NOTIONAL_CHN:
            return "chn";
        case NOTIONAL_TWN:
            return "twn";
        case NOTIONAL_ENG:
            return "eng";
        case NOTIONAL_JPN:
            return "jpn";
        default:
            return "kor";
    }
}

const char* TextManager::GetLanguageCodeToString() const {
    switch (m_code) {
        case NOTIONAL_KOR:
        case NOTIONAL_CHN:
        case NOTIONAL_TWN:
        case NOTIONAL_ENG:
        case NOTIONAL_JPN:
            return GetNationalPath(m_code);
        default:
            return "";
    }
}
