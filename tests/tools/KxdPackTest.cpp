// kxdpack: pack and unpack with the game's cipher, and clear refusals of bad input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    Write("deep.json", std::string(100000, '['));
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
        {{"--config", config, "--check-json", "pack", Path("deep.json"), Path("o")}, 1, "nested deeper than"},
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

// Runs kxdpack in a child process under a file-size limit (as a full disk or a quota would stop a write);
// returns its exit status and what it reported.
int RunLimited(std::vector<std::string> args, rlim_t maxFileSize, std::string& message) {
    int report[2];
    if (::pipe(report) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(report[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxFileSize, maxFileSize};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::ostringstream err;
        const int status = RunKxdPack(args, err);
        const std::string text = err.str();
        (void)!::write(report[1], text.data(), text.size());
        ::_exit(status);
    }
    ::close(report[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(KxdPackTest, AWriteThatFailsKeepsTheOldOutputAndFails) {
    // Small outputs fail only when the written bytes leave the stream's buffer, at the close.
    for (const std::size_t size : {std::size_t{40}, std::size_t{600}, std::size_t{20000}}) {
        SCOPED_TRACE(size);
        Write("in.json", "[\"" + std::string(size, 'x') + "\"]");
        Write("out.kxd", "old output");
        std::string message;
        const int status = RunLimited(
            {"--config", Path("config.json"), "--check-json", "pack", Path("in.json"), Path("out.kxd")}, 32,
            message);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find("cannot write " + Path("out.kxd")), std::string::npos) << message;
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
        EXPECT_EQ(Read("out.kxd"), "old output");
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find("out.kxd."), std::string::npos) << entry.path();
    }
}

TEST_F(KxdPackTest, TheOutputIsNeverWrittenThroughAPlantedLink) {
    Write("in.json", "[1, 2, 3]");
    Write("victim", "keep me");
    for (const char* name : {"out.kxd.tmp", "out.kxd.tmp.0"})
        ASSERT_EQ(::symlink(Path("victim").c_str(), Path(name).c_str()), 0);
    ASSERT_EQ(Run({"--config", Path("config.json"), "pack", Path("in.json"), Path("out.kxd")}), 0);
    EXPECT_EQ(Read("victim"), "keep me");
    struct stat st;
    ASSERT_EQ(::lstat(Path("out.kxd").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Read("out.kxd").size(), DataCryptor::EncryptedSize(9));
    ASSERT_EQ(::lstat(Path("out.kxd.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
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
