// Test fixture for code that reads shipped files: a temporary folder as the resource root and the
// writable directory, a fresh random data-file key, and helpers that write plain and enciphered files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Platform/FileUtils.h"

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.reset();
        files.setResourceRoot(root_);
        files.setWritablePath(root_ + "writable/");
        std::random_device device;
        for (auto& b : key_)
            b = static_cast<std::uint8_t>(device());
        DataCryptor::SetUserKey(key_);
        ReleaseParserManager();
        TextManager::Instance()->Destroy();
        DataManager::Instance()->Destroy();
        DataManager::Instance()->Initialize();
    }

    void TearDown() override {
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
        DataCryptor::ClearUserKey();
        engine::FileUtils::getInstance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Writes bytes at root/relative, creating folders.
    void WritePlain(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = root_ + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes the enciphered form of text at root/relative.
    void WriteEncrypted(const std::string& relative, const std::string& text) {
        DataCryptor cryptor;
        cryptor.Initialize(key_);
        const std::vector<unsigned char> file =
            cryptor.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        WritePlain(relative, std::string(file.begin(), file.end()));
    }

    const std::string& root() const { return root_; }
    const DataCryptor::Key& key() const { return key_; }

private:
    std::string root_;
    DataCryptor::Key key_{};
};
