// The host program's command line: values it must refuse with the usage and status 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int status = -1;  // exit status; -1 when it did not exit by itself in time
    std::string err;
};

// Runs the host with args, its standard error in a file; killed when it outlives the deadline.
Outcome runHost(const std::vector<std::string>& args, const std::string& folder) {
    const std::string errPath = folder + "/err.txt";
    std::vector<std::string> all = {MORVEL_HOST_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--writable", folder + "/data"});
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    std::ifstream err(errPath);
    outcome.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return outcome;
}

class HostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

TEST_F(HostProgramTest, FrameCountsThatAreEmptyOrOverflowAreRefusedWithTheUsage) {
    const std::vector<std::string> values = {
        "",                      // used to run as 0 frames
        "18446744073709551616",  // 2^64: used to run without end
        "99999999999999999999999",
        "-1",
        "+5",
        " 5",
        "5x",
        "0x10",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE("--frames '" + value + "'");
        const Outcome outcome = runHost({"--headless", "--startup", "--frames", value}, folder_);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.rfind("usage: morvel ", 0), 0u) << outcome.err;
    }
}

TEST_F(HostProgramTest, TheLargestAndSmallestFrameCountsAreAccepted) {
    // 2^64 - 1 parses; with the flag given twice the last one counts, so this run is short.
    const Outcome outcome =
        runHost({"--startup", "--frames", "18446744073709551615", "--frames", "0"}, folder_);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
}

}  // namespace
