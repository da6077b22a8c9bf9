#include "Common/Classes/Util/DeploymentConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Engine/Base/JsonReader.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes exactly 2 * size hex digits.
bool DecodeHex(const std::string& text, std::uint8_t* out, std::size_t size) {
    if (text.size() != 2 * size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

bool IsHex(const std::string& text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text) {
        if (HexDigit(c) < 0) return false;
    }
    return true;
}

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

DeploymentConfig& CurrentConfig() {
    static DeploymentConfig config;
    return config;
}

}  // namespace

bool DeploymentConfig::Parse(const std::string& text, DeploymentConfig& out, std::string* error) {
    rapidjson::Document doc;
    if (!engine::parseJson(doc, text.data(), text.size()) || !doc.IsObject()) {
        SetError(error, "the deployment configuration is not a JSON object");
        return false;
    }
    DeploymentConfig config;
    auto key = doc.FindMember("dataFileKey");
    if (key == doc.MemberEnd() || !key->value.IsString() ||
        !DecodeHex(key->value.GetString(), config.dataFileKey.data(), config.dataFileKey.size())) {
        SetError(error, "\"dataFileKey\" must be a string of 64 hexadecimal digits");
        return false;
    }
    auto texture = doc.FindMember("textureKey");
    if (texture != doc.MemberEnd()) {
        std::uint8_t bytes[16];
        if (!texture->value.IsString() || !DecodeHex(texture->value.GetString(), bytes, sizeof(bytes))) {
            SetError(error, "\"textureKey\" must be a string of 32 hexadecimal digits");
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            config.textureKey[i] = std::uint32_t(bytes[4 * i]) << 24 | std::uint32_t(bytes[4 * i + 1]) << 16 |
                                   std::uint32_t(bytes[4 * i + 2]) << 8 | std::uint32_t(bytes[4 * i + 3]);
        }
        config.hasTextureKey = true;
    }
    auto packets = doc.FindMember("packetKeyTable");
    if (packets != doc.MemberEnd()) {
        if (!packets->value.IsArray()) {
            SetError(error, "\"packetKeyTable\" must be an array of strings of 64 hexadecimal characters");
            return false;
        }
        for (const auto& entry : packets->value.GetArray()) {
            if (!entry.IsString() || !IsHex(entry.GetString(), 64)) {
                SetError(error,
                         "\"packetKeyTable\" must be an array of strings of 64 hexadecimal characters");
                return false;
            }
            config.packetKeyTable.emplace_back(entry.GetString(), entry.GetStringLength());
        }
    }
    for (auto [name, target] :
         {std::pair<const char*, std::string*>{"webParameterKey", &config.webParameterKey},
          std::pair<const char*, std::string*>{"webBaseUrl", &config.webBaseUrl},
          std::pair<const char*, std::string*>{"webTrustedCertificates", &config.webTrustedCertificates}}) {
        auto member = doc.FindMember(name);
        if (member == doc.MemberEnd()) continue;
        if (!member->value.IsString()) {
            SetError(error, std::string("\"") + name + "\" must be a string");
            return false;
        }
        target->assign(member->value.GetString(), member->value.GetStringLength());
    }
    auto stores = doc.FindMember("storeUrls");
    if (stores != doc.MemberEnd()) {
        if (!stores->value.IsArray()) {
            SetError(error, "\"storeUrls\" must be an array of strings");
            return false;
        }
        for (const auto& entry : stores->value.GetArray()) {
            if (!entry.IsString()) {
                SetError(error, "\"storeUrls\" must be an array of strings");
                return false;
            }
            config.storeUrls.emplace_back(entry.GetString(), entry.GetStringLength());
        }
    }
    auto textureMemory = doc.FindMember("textureMemoryMiB");
    if (textureMemory != doc.MemberEnd()) {
        if (!textureMemory->value.IsInt() || textureMemory->value.GetInt() < 1 ||
            textureMemory->value.GetInt() > 4096) {
            SetError(error, "\"textureMemoryMiB\" must be an integer from 1 to 4096");
            return false;
        }
        config.textureMemoryMiB = textureMemory->value.GetInt();
    }
    for (auto [name, target] :
         {std::pair<const char*, int*>{"downloadLowSpeedBytes", &config.downloadLowSpeedBytes},
          std::pair<const char*, int*>{"downloadLowSpeedSeconds", &config.downloadLowSpeedSeconds}}) {
        auto member = doc.FindMember(name);
        if (member == doc.MemberEnd()) continue;
        if (!member->value.IsInt() || member->value.GetInt() < 1) {
            SetError(error, std::string("\"") + name + "\" must be a whole number of at least 1");
            return false;
        }
        *target = member->value.GetInt();
    }
    auto development = doc.FindMember("development");
    config.development =
        development != doc.MemberEnd() && development->value.IsBool() && development->value.GetBool();
    out = config;
    return true;
}

bool DeploymentConfig::LoadFile(const std::string& path, DeploymentConfig& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        SetError(error, "cannot read the deployment configuration \"" + path + "\"");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string message;
    if (!Parse(text.str(), out, &message)) {
        SetError(error, path + ": " + message);
        return false;
    }
    return true;
}

std::string DeploymentConfig::ResolvePath(const std::string& folder) {
    const char* overridden = std::getenv(kEnvironmentVariable);
    if (overridden != nullptr && overridden[0] != '\0') return overridden;
    if (folder.empty()) return kFileName;
    return folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
}

bool DeploymentConfig::LoadAtStartup(const std::string& folder, std::string* error) {
    DeploymentConfig config;
    if (!LoadFile(ResolvePath(folder), config, error)) return false;
    Install(config);
    return true;
}

const DeploymentConfig& DeploymentConfig::Current() {
    return CurrentConfig();
}

void DeploymentConfig::Install(const DeploymentConfig& config) {
    CurrentConfig() = config;
    DataCryptor::SetUserKey(config.dataFileKey);
}
