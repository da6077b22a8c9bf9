#include "Common/Classes/Util/JSONParser.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Engine/Base/JsonReader.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace {

constexpr std::size_t kParseStackCapacity = 1024;

JSONParser* g_parser = nullptr;

}  // namespace

JSONParser::JSONParser() : m_document(nullptr, kParseStackCapacity) {
    m_cryptor.Initialize();
}

const rapidjson::Value& JSONParser::Null() {
    static const rapidjson::Value null;
    return null;
}

const rapidjson::Value& JSONParser::Member(const rapidjson::Value& v, const char* name) {
    if (!v.IsObject() || name == nullptr) return Null();
    auto it = v.FindMember(name);
    return it == v.MemberEnd() ? Null() : it->value;
}

const rapidjson::Value& JSONParser::GetElement(const char* name) const {
    return Member(m_document, name);
}

void JSONParser::Fail() {
    std::printf("%s\n", kParseFailureMessage);
    std::fflush(stdout);
    // A fresh document gives the memory of the failed parse back at once.
    rapidjson::Document fresh(nullptr, kParseStackCapacity);
    m_document.Swap(fresh);
    std::vector<unsigned char>().swap(m_buffer);
}

bool JSONParser::ParseBuffer(std::size_t offset, const std::string& what) {
    // Each load starts from a fresh document, so the pool holds one document at a time. The text is
    // parsed in place: strings stay in m_buffer instead of being copied into the pool.
    rapidjson::Document fresh(nullptr, kParseStackCapacity);
    m_document.Swap(fresh);
    if (m_buffer.empty() || m_buffer.back() != 0) m_buffer.push_back(0);
    if (offset >= m_buffer.size()) offset = m_buffer.size() - 1;
    const engine::JsonResult parsed =
        engine::parseJsonInsitu(m_document, reinterpret_cast<char*>(m_buffer.data() + offset));
    if (!parsed) {
        engine::logWarning("JSONParser: %s cannot be read: %s", what.c_str(),
                           engine::describeJsonError(parsed).c_str());
        Fail();
        return false;
    }
    return true;
}

bool JSONParser::LoadData(const char* text) {
    ENGINE_ASSERT_GL_THREAD();
    if (text == nullptr) {
        Fail();
        return false;
    }
    return LoadData(text, std::strlen(text));
}

bool JSONParser::LoadData(const char* text, std::size_t length) {
    ENGINE_ASSERT_GL_THREAD();
    if (text == nullptr) {
        Fail();
        return false;
    }
    const void* nul = std::memchr(text, '\0', length);
    if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    std::vector<unsigned char> buffer(length + 1);
    std::memcpy(buffer.data(), text, length);
    buffer[length] = 0;
    m_buffer.swap(buffer);
    return ParseBuffer(0, "the text");
}

bool JSONParser::LoadEncryptedFile(const char* fileName, const char* folder) {
    ENGINE_ASSERT_GL_THREAD();
    const std::string path =
        std::string(folder != nullptr ? folder : "") + (fileName != nullptr ? fileName : "");
    // Round keys follow the installed key: a key installed after this parser was made is used.
    if ((!m_cryptor.IsInitialized() || m_cryptor.KeyGeneration() != DataCryptor::UserKeyGeneration()) &&
        !m_cryptor.Initialize()) {
        engine::logError("JSONParser: no data-file key is configured; cannot read %s", path.c_str());
        Fail();
        return false;
    }
    std::vector<unsigned char> file;
    engine::FileUtils::getInstance().getFileData(path, "rb", file);
    std::uint32_t length = 0;
    if (!DataCryptor::CheckForm(file.data(), file.size(), &length)) {
        engine::logWarning("JSONParser: %s cannot be read: %s", path.c_str(), DescribeBadForm(file).c_str());
        Fail();
        return false;
    }
    // Decipher in place behind the header, then end the text after its length: a NUL in the padding
    // when there is padding, one more byte when the text fills its last block.
    const std::size_t body = file.size() - DataCryptor::kHeaderSize;
    m_cryptor.DecryptBlocks(file.data() + DataCryptor::kHeaderSize, body / DataCryptor::kBlockSize);
    if (length < body) {
        file[DataCryptor::kHeaderSize + length] = 0;
        file.resize(DataCryptor::kHeaderSize + length + 1);
    } else {
        file.push_back(0);
    }
    m_buffer.swap(file);
    return ParseBuffer(DataCryptor::kHeaderSize, path);
}

bool JSONParser::LoadFile(const char* fileName, const char* folder) {
    ENGINE_ASSERT_GL_THREAD();
    const std::string path =
        std::string(folder != nullptr ? folder : "") + (fileName != nullptr ? fileName : "");
    std::vector<unsigned char> file;
    engine::FileUtils::getInstance().getFileData(path, "r", file);
    const void* nul = file.empty() ? nullptr : std::memchr(file.data(), 0, file.size());
    if (nul != nullptr)
        file.resize(static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - file.data()));
    file.push_back(0);
    m_buffer.swap(file);
    return ParseBuffer(0, path);
}

std::string JSONParser::DescribeBadForm(const std::vector<unsigned char>& file) {
    if (file.empty()) return "it is missing or empty";
    if (file.size() < DataCryptor::kHeaderSize)
        return "it is cut short: " + std::to_string(file.size()) + " bytes, less than its header";
    const std::size_t body = file.size() - DataCryptor::kHeaderSize;
    if (body % DataCryptor::kBlockSize != 0)
        return "it is cut short or damaged: its " + std::to_string(body) +
               " bytes after the header are not whole blocks of " + std::to_string(DataCryptor::kBlockSize);
    return "it is cut short: its header announces more than the " + std::to_string(body) +
           " bytes that follow";
}

JSONParser* GetParserManager() {
    ENGINE_ASSERT_GL_THREAD();
    if (g_parser == nullptr) g_parser = new JSONParser;
    return g_parser;
}

void ReleaseParserManager() {
    ENGINE_ASSERT_GL_THREAD();
    delete g_parser;
    g_parser = nullptr;
}
