// kxdpack: pack and unpack with the game's cipher, and clear refusals of bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "Common/Classes/Util/DataCryptor.h"
#include "tools/kxdpack/KxdPack.h"

namespace {

class KxdPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-kxdpack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
        std::random_device device;
        static const char kHex[] = "0123456789abcdef";
        for (auto& b : key_) {
            b = static_cast<std::uint8_t>(device());
            keyHex_.push_back(kHex[b >> 4]);
            keyHex_.push_back(kHex[b & 15]);
        }
        Write("config.json", R"({"development":true,"dataFileKey":")" + keyHex_ + R"("})");
        unsetenv("MORVEL_DEPLOYMENT_CONFIG");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const std::string& name) {
        std::ifstream file(dir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string Path(const std::string& name) const { return dir_ + name; }

    int Run(std::vector<std::string> args, std::string* message = nullptr) {
        std::ostringstream err;
        const int status = RunKxdPack(args, err);
        if (message != nullptr) *message = err.str();
        return status;
    }

    std::string dir_;
    DataCryptor::Key key_{};
    std::string keyHex_;
};

TEST_F(KxdPackTest, PackThenUnpackUsesTheConfiguredKey) {
    const std::string text = R"([{"table":"lord.kxd"}])";
    Write("in.json", text);
    ASSERT_EQ(
        Run({"--config", Path("config.json"), "--check-json", "pack", Path("in.json"), Path("out.kxd")}), 0);
    const std::string packed = Read("out.kxd");
    ASSERT_EQ(packed.size(), DataCryptor::EncryptedSize(text.size()));

    // The game's cipher with the same key reads it back.
    DataCryptor cryptor;
    cryptor.Initialize(key_);
    std::vector<unsigned char> plain;
    ASSERT_TRUE(cryptor.Decrypt(reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), plain));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);

    ASSERT_EQ(Run({"unpack", Path("out.kxd"), Path("back.json"), "--config", Path("config.json")}), 0);
    EXPECT_EQ(Read("back.json"), text);
}

TEST_F(KxdPackTest, TheEnvironmentVariableNamesTheConfiguration) {
    Write("in.txt", "lines\nof text\n");
    setenv("MORVEL_DEPLOYMENT_CONFIG", Path("config.json").c_str(), 1);
    EXPECT_EQ(Run({"pack", Path("in.txt"), Path("out.kxd")}), 0);
    EXPECT_EQ(Run({"unpack", Path("out.kxd"), Path("back.txt")}), 0);
    EXPECT_EQ(Read("back.txt"), "lines\nof text\n");
    unsetenv("MORVEL_DEPLOYMENT_CONFIG");
}

TEST_F(KxdPackTest, BadInputEndsWithAMessageAndAStatus) {
    Write("short.kxd", std::string("\x01\x02", 2));
    Write("partial.kxd", std::string(4 + 17, '\0'));
    std::string overlong(4 + 16, '\0');
    overlong[0] = 17;
    Write("overlong.kxd", overlong);
    Write("bad.json", "[{");
    Write("in.json", "[]");
    Write("badkey.json", R"({"dataFileKey":"1234"})");
    const std::string config = Path("config.json");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"pack", Path("in.json")}, 2, "usage"},
        {{"squash", Path("in.json"), Path("o")}, 2, "usage"},
        {{"--bogus", "pack", Path("in.json"), Path("o")}, 2, "unknown option"},
        {{"pack", Path("in.json"), Path("o")}, 2, "no deployment configuration"},
        {{"--config"}, 2, "--config needs a file"},
        {{"--config", Path("nope.json"), "pack", Path("in.json"), Path("o")},
         1,
         "cannot read the deployment"},
        {{"--config", Path("badkey.json"), "pack", Path("in.json"), Path("o")}, 1, "\"dataFileKey\" must be"},
        {{"--config", config, "pack", Path("missing"), Path("o")}, 1, "cannot read"},
        {{"--config", config, "pack", dir_, Path("o")}, 1, "cannot read"},
        {{"--config", config, "--check-json", "pack", Path("bad.json"), Path("o")}, 1, "not valid JSON"},
        {{"--config", config, "unpack", Path("short.kxd"), Path("o")},
         1,
         "shorter than the 4-byte length header"},
        {{"--config", config, "unpack", Path("partial.kxd"), Path("o")},
         1,
         "not a whole number of 16-byte blocks"},
        {{"--config", config, "unpack", Path("overlong.kxd"), Path("o")}, 1, "length 17 exceeds the 16"},
        {{"--config", config, "pack", Path("in.json"), Path("no/such/dir/o")}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        std::string message;
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(Run(c.args, &message), c.status);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.find(keyHex_), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("o")));
}

TEST_F(KxdPackTest, TheBuiltToolExitsNonZeroOnBadInput) {
    Write("short.kxd", "ab");
    const std::string command = std::string(KXDPACK_PATH) + " --config " + Path("config.json") + " unpack " +
                                Path("short.kxd") + " " + Path("o") + " 2>" + Path("err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read("err.txt").find("shorter than the 4-byte length header"), std::string::npos);
}

}  // namespace
