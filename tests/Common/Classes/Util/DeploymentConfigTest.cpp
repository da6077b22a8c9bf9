// The deployment configuration: accepted and refused files, the override variable, no values in messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "Common/Classes/Util/DeploymentConfig.h"

namespace {

const std::string kKey = std::string(62, 'a') + "0f";

TEST(DeploymentConfigTest, ParsesEveryMember) {
    const std::string text =
        R"({"development": true, "dataFileKey": ")" + kKey +
        R"(", "textureKey": "0123456789abcdef0011223344556677",
        "packetKeyTable": [")" +
        std::string(64, 'b') +
        R"("], "webParameterKey": "wp", "webBaseUrl": "http://h/", "textureMemoryMiB": 48,
        "downloadLowSpeedBytes": 100, "downloadLowSpeedSeconds": 7})";
    DeploymentConfig config;
    std::string error;
    ASSERT_TRUE(DeploymentConfig::Parse(text, config, &error)) << error;
    EXPECT_EQ(config.dataFileKey[0], 0xaa);
    EXPECT_EQ(config.dataFileKey[31], 0x0f);
    EXPECT_TRUE(config.hasTextureKey);
    EXPECT_EQ(config.textureKey[0], 0x01234567u);
    EXPECT_EQ(config.textureKey[3], 0x44556677u);
    EXPECT_EQ(config.packetKeyTable.size(), 1u);
    EXPECT_EQ(config.webParameterKey, "wp");
    EXPECT_EQ(config.webBaseUrl, "http://h/");
    EXPECT_EQ(config.textureMemoryMiB, 48);
    EXPECT_EQ(config.downloadLowSpeedBytes, 100);
    EXPECT_EQ(config.downloadLowSpeedSeconds, 7);
    EXPECT_TRUE(config.development);

    // Absent, the texture memory and the download limits keep their defaults.
    ASSERT_TRUE(DeploymentConfig::Parse(R"({"dataFileKey":")" + kKey + R"("})", config, &error)) << error;
    EXPECT_EQ(config.textureMemoryMiB, DeploymentConfig::kDefaultTextureMemoryMiB);
    EXPECT_EQ(config.downloadLowSpeedBytes, DeploymentConfig::kDefaultLowSpeedBytes);
    EXPECT_EQ(config.downloadLowSpeedSeconds, DeploymentConfig::kDefaultLowSpeedSeconds);
}

TEST(DeploymentConfigTest, RefusesMalformedFilesWithoutShowingValues) {
    const std::string secret = "ab" + std::string(60, 'c');  // 62 digits: one byte short
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"nested 100,000 levels deep", R"({"dataFileKey":")" + kKey + R"(","x":)" + std::string(100000, '[')},
        {"not an object", "[]"},
        {"no key", "{}"},
        {"short key", R"({"dataFileKey":")" + secret + R"("})"},
        {"long key", R"({"dataFileKey":")" + kKey + R"(00"})"},
        {"non-hex key", R"({"dataFileKey":")" + std::string(63, 'a') + R"(g"})"},
        {"number key", R"({"dataFileKey":12})"},
        {"bad texture key", R"({"dataFileKey":")" + kKey + R"(","textureKey":"12"})"},
        {"bad packet key", R"({"dataFileKey":")" + kKey + R"(","packetKeyTable":["xyz"]})"},
        {"packet keys not an array", R"({"dataFileKey":")" + kKey + R"(","packetKeyTable":"x"})"},
        {"url not a string", R"({"dataFileKey":")" + kKey + R"(","webBaseUrl":1})"},
        {"no texture memory", R"({"dataFileKey":")" + kKey + R"(","textureMemoryMiB":0})"},
        {"texture memory not an integer", R"({"dataFileKey":")" + kKey + R"(","textureMemoryMiB":"32"})"},
        {"too much texture memory", R"({"dataFileKey":")" + kKey + R"(","textureMemoryMiB":4097})"},
        {"low-speed rate of 0", R"({"dataFileKey":")" + kKey + R"(","downloadLowSpeedBytes":0})"},
        {"low-speed time not a number", R"({"dataFileKey":")" + kKey + R"(","downloadLowSpeedSeconds":"9"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeploymentConfig config;
        std::string error;
        EXPECT_FALSE(DeploymentConfig::Parse(c.text, config, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find(secret), std::string::npos);
        EXPECT_EQ(error.find(kKey), std::string::npos);
    }
}

TEST(DeploymentConfigTest, TheEnvironmentVariableNamesAnotherFile) {
    unsetenv(DeploymentConfig::kEnvironmentVariable);
    EXPECT_EQ(DeploymentConfig::ResolvePath("/res/"), "/res/deployment.json");
    EXPECT_EQ(DeploymentConfig::ResolvePath("/res"), "/res/deployment.json");
    EXPECT_EQ(DeploymentConfig::ResolvePath(""), "deployment.json");
    setenv(DeploymentConfig::kEnvironmentVariable, "/elsewhere/mine.json", 1);
    EXPECT_EQ(DeploymentConfig::ResolvePath("/res/"), "/elsewhere/mine.json");
    setenv(DeploymentConfig::kEnvironmentVariable, "", 1);
    EXPECT_EQ(DeploymentConfig::ResolvePath("/res/"), "/res/deployment.json");
    unsetenv(DeploymentConfig::kEnvironmentVariable);
}

TEST(DeploymentConfigTest, LoadAtStartupInstallsTheDataFileKey) {
    char path[] = "/tmp/morvel-config-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << R"({"dataFileKey":")" << kKey << R"("})";
    setenv(DeploymentConfig::kEnvironmentVariable, path, 1);
    DataCryptor::ClearUserKey();
    std::string error;
    EXPECT_TRUE(DeploymentConfig::LoadAtStartup("/nonexistent/", &error)) << error;
    EXPECT_TRUE(DataCryptor::HasUserKey());
    EXPECT_EQ(DeploymentConfig::Current().dataFileKey[0], 0xaa);
    unsetenv(DeploymentConfig::kEnvironmentVariable);
    std::remove(path);
    DataCryptor::ClearUserKey();
    EXPECT_FALSE(DeploymentConfig::LoadAtStartup("/nonexistent/", &error));
    EXPECT_NE(error.find("/nonexistent/deployment.json"), std::string::npos);
}

TEST(DeploymentConfigTest, TheShippedDevelopmentFileIsMarkedAndValid) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    DeploymentConfig config;
    std::string error;
    ASSERT_TRUE(DeploymentConfig::LoadFile(std::string(source) + "/config/deployment.json", config, &error))
        << error;
    EXPECT_TRUE(config.development);
    EXPECT_EQ(config.packetKeyTable.size(), 255u);
    EXPECT_TRUE(config.hasTextureKey);
}

}  // namespace
