// The main command's match as a user runs it: bad arguments print the usage and exit with status 2, bad
// input (a stage that does not exist, a seat kind that does not exist, a touch script with bad lines or
// none at all, a board file that is missing or malformed) gives a clear message and a non-zero status,
// never a crash; a good run exits 0 with the match on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Declared outside the unnamed namespace because it has to name the C library's variable. Inside,
// it would be a separate one with internal linkage. Host passes it on so the child runs with the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The two texts stay empty when the program could not be started or ran past its deadline. A
// program ended by a signal of its own also has status -1, but what it had written is still read.
struct HostRun {
    int status = -1;  // the exit status; -1 when it was killed or did not exit by itself in time
    std::string out;
    std::string err;
};

// Copies the bytes as they are, line ends included, which the searches for "\n" in the tests rely
// on. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so it needs a string it may
        // change, and folder_ is set only once the folder exists. Each test has its own folder, so
        // tests running at the same time do not share files.
        std::string pattern = (fs::temp_directory_path() / "morvel-match-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // With an error code the removal reports trouble instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Runs the host with the arguments; killed when it outlives the deadline.
    HostRun Host(std::vector<std::string> args, int seconds = 60) {
        // The writable folder lies inside the test's own one, so saved data does not leak into
        // other tests. Two runs within one test do share it.
        std::vector<std::string> all = {MORVEL_HOST_PROGRAM, "--writable", (folder_ / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of all, so that vector must not change from here
        // until the program is started. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = (folder_ / "out.txt").string();
        const std::string errPath = (folder_ / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The output goes to files and not to pipes: the loop below only waits and reads nothing,
        // and a full pipe would block the program until the deadline. Truncating keeps an earlier
        // run's text out of a later one.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        HostRun run;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The status is still -1 here, which no test accepts, so a program that cannot be started
        // fails the test.
        if (spawned != 0) return run;
        // A steady clock is not moved by changes of the system time, so the limit holds even then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        // WNOHANG makes waitpid return 0 while the program runs, so the deadline can be checked
        // between polls. After the kill a second, blocking wait collects the process so that no
        // zombie is left.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Only a normal exit has an exit status. After a crash the field keeps its -1 and cannot
        // be mistaken for a small error code.
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

    // A copy of the shipped assets to spoil.
    fs::path CopyOfTheAssets() {
        // The copy is made inside folder_, so TearDown removes it and the assets that other tests
        // use stay as they are.
        const fs::path copy = folder_ / "assets";
        fs::copy(MORVEL_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the program is started.
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path folder_;
};

struct BadArgumentCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its list.
    const char* name;
    std::vector<std::string> args;
    const char* message;  // on standard error, before the usage
};

class HostBadArgumentTest : public HostMatchTest, public ::testing::WithParamInterface<BadArgumentCase> {};

// The reason may stand anywhere on standard error, so each case needs a text specific enough not
// to appear in the usage itself.
TEST_P(HostBadArgumentTest, PrintsTheReasonAndTheUsageAndExitsWithStatus2) {
    const BadArgumentCase& c = GetParam();
    const HostRun run = Host(c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: morvel "), std::string::npos) << run.err;
    // Shows that the program stopped before playing: a refused command must not leave half a match
    // on standard output.
    EXPECT_EQ(run.out.find("match:"), std::string::npos) << "no match was played";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostBadArgumentTest,
    ::testing::Values(
        BadArgumentCase{"unknown_flag", {"--bogus"}, "unknown argument \"--bogus\""},
        BadArgumentCase{"flag_without_value", {"--seed"}, "no value for --seed"},
        BadArgumentCase{"seed_not_a_number", {"--seed", "12x"}, "not a seed"},
        BadArgumentCase{"unknown_seat_kind", {"--seats", "auto,clever"}, "seat 1: no seat kind \"clever\""},
        BadArgumentCase{
            "too_many_seats", {"--seats", "auto,smart,smart,smart,smart"}, "more than four seats"},
        BadArgumentCase{"person_on_a_computer_seat", {"--seats", "smart,auto"}, "is a computer seat"},
        BadArgumentCase{"more_seats_than_the_stage_has",
                        {"--stage", "1", "--seats", "auto,smart,genius"},
                        "the seat list names 3 seats; stage 1 has 2 (red, blue)"},
        BadArgumentCase{"missing_stage", {"--stage", "999"}, "there is no stage 999"},
        BadArgumentCase{"online_board", {"--stage", "101"}, "online rooms"},
        BadArgumentCase{"tutorial_out_of_range", {"--tutorial", "5"}, "not a tutorial"},
        BadArgumentCase{"two_games", {"--stage", "1", "--tutorial", "1"}, "name two games"},
        BadArgumentCase{"realtime_match", {"--realtime"}, "--realtime only with --startup"},
        BadArgumentCase{
            "missing_touch_script", {"--touches", "/nonexistent/touches.txt"}, "cannot be opened"}),
    [](const ::testing::TestParamInfo<BadArgumentCase>& info) { return std::string(info.param.name); });

TEST_F(HostMatchTest, ATouchScriptWithBadLinesIsRefusedLineByLine) {
    const std::string script =
        Write("touches.txt", "# two good, two bad\n10 tap 400 240\n20 swipe 1 1\n30 tap 900 1\n40 back\n");
    const HostRun run = Host({"--stage", "1", "--touches", script});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is refused:\n  line 3: no touch \"swipe\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\n  line 4: the point 900 1 is not on the 800 x 480 screen"), std::string::npos)
        << run.err;
}

TEST_F(HostMatchTest, ATouchScriptWithAControlByteIsRefusedWithAPrintableExcerpt) {
    // A line of a vertical tab alone is a blank line; a control byte inside a line is refused, shown
    // as text.
    const std::string script =
        Write("touches.txt", std::string("10 tap 400 240\n\v\n\f\n30 tap 4\x01\x7f 1\n"));
    const HostRun run = Host({"--stage", "1", "--touches", script});
    EXPECT_EQ(run.status, 2) << run.err;
    // The number 4 shows that the tab line and the form feed line were counted but not refused.
    // The line holds two such bytes; the excerpt shows both as text, and the reason names the
    // first.
    EXPECT_NE(run.err.find("line 4: \"30 tap 4\\x01\\x7f 1\" holds a byte that is not text (\\x01)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\x01'), std::string::npos) << "no raw byte is echoed";
}

TEST_F(HostMatchTest, AStageLeftByItsPlayerIsLostWithItsResultScreens) {
    // The HUD's Leave button, then OK on the question. The leaver is ranked last though it holds more
    // soldiers than the stage's computer, who starts with 75000.
    const std::string script = Write("leave.txt", "600 tap 744 240\n640 tap 310 160\n");
    // The seed is fixed so that the soldiers and the round expected below come out the same each
    // time. The "touch" seat is the one the script plays.
    const HostRun run =
        Host({"--quiet", "--stage", "1", "--seed", "5", "--seats", "touch,smart", "--touches", script});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("finish: the player's leaving, ranking 1.blue 2.red"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("screen 46: "), std::string::npos) << "the defeat's result screen";
    EXPECT_NE(run.out.find("_tResult2=\"Defeat\""), std::string::npos) << run.out;
    // The line break in front pins the text to the start of a line, so the same words inside
    // another message would not count.
    EXPECT_NE(run.out.find("\nend: after 1 rounds, red left the stage and lost it\n"), std::string::npos)
        << run.out;
    // The numbers matter as much as the order: 75000 is placed above 100000, which a ranking by
    // soldiers alone would turn round.
    EXPECT_NE(run.out.find("\nranking: 1. blue \"Brannoc Hale\" 75000; 2. red \"Player\" 100000"),
              std::string::npos)
        << run.out;
}

struct SpoiledBoardCase {
    const char* name;
    // A null pointer and an empty text mean different things here: null removes the file, while a
    // text replaces all of its content.
    const char* content;  // null: the board file is removed
};

class HostSpoiledBoardTest : public HostMatchTest, public ::testing::WithParamInterface<SpoiledBoardCase> {};

TEST_P(HostSpoiledBoardTest, SaysTheBoardCannotBeLoadedAndExitsWithStatus1) {
    const fs::path assets = CopyOfTheAssets();
    const fs::path board = assets / "map" / "board_01.tmx";
    // Without this check a renamed board would make the "missing" case pass without removing
    // anything, and the other cases would write a file that nobody reads.
    ASSERT_TRUE(fs::exists(board));
    if (GetParam().content == nullptr) {
        fs::remove(board);
    } else {
        std::ofstream(board, std::ios::trunc) << GetParam().content;
    }
    const HostRun run = Host({"--resources", assets.string(), "--quiet", "--stage", "1"});
    // Status 1 stands for a match that could not be carried through, as opposed to 2 for a command
    // that was refused. The spoiled board is found only after the arguments were accepted.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("match: the board of game 1 could not be loaded; the match is abandoned"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("morvel: the board of stage 1 could not be loaded"), std::string::npos) << run.err;
}

// The three cases differ in how far the reading can get: no file at all, markup that breaks off
// inside its first tag, and well-formed markup with an empty map in it.
INSTANTIATE_TEST_SUITE_P(Boards, HostSpoiledBoardTest,
                         ::testing::Values(SpoiledBoardCase{"missing", nullptr},
                                           SpoiledBoardCase{"not_xml", "<map version=\"1.0\" width=\"20\""},
                                           SpoiledBoardCase{"no_layers", "<?xml version=\"1.0\"?><map/>"}),
                         [](const ::testing::TestParamInfo<SpoiledBoardCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HostMatchTest, AGoodRunPrintsTheMatchAndExits0) {
    const HostRun run = Host({"--quiet", "--stage", "1", "--seed", "3", "--stats"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the match line comes first, with nothing printed before it.
    EXPECT_EQ(run.out.rfind("match: 2 seats", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nend: after "), std::string::npos);
    EXPECT_EQ(run.out.find("language:"), std::string::npos) << "--quiet leaves the data report out";
    EXPECT_NE(run.err.find("morvel: the match ended after "), std::string::npos);
    EXPECT_NE(run.err.find("peak resident memory "), std::string::npos);
}

// The main command on the shipped data, every sample stage and tutorial with its own seats: it ends
// properly and says nothing is amiss (no warning, error or fault on standard error).
class HostCleanRunTest : public HostMatchTest,
                         public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(HostCleanRunTest, PrintsNoWarning) {
    // Twice the usual time, since these matches are played to their end and print the full report.
    const HostRun run = Host(GetParam(), 120);
    EXPECT_EQ(run.status, 0) << run.err;
    // Makes sure the run really used complete data. Otherwise an absence of warnings would say
    // little.
    EXPECT_NE(run.out.find("sample data complete"), std::string::npos) << run.out;
    std::istringstream lines(run.err);
    std::string line;
    while (std::getline(lines, line)) {
        // Looks only at the start of each line, so a message that mentions a warning further in is
        // not counted. EXPECT and not ASSERT lets one run list all such lines.
        const bool amiss = line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0 ||
                           line.rfind("assert: ", 0) == 0;
        EXPECT_FALSE(amiss) << line;
    }
}

// Builds 18 games, stages 1 to 14 and tutorials 1 to 4. It runs when the tests are registered,
// before any fixture exists, so it must not depend on one. A new stage or tutorial is covered only
// after these limits are raised.
std::vector<std::vector<std::string>> EveryGame() {
    std::vector<std::vector<std::string>> games;
    for (int stage = 1; stage <= 14; ++stage)
        games.push_back({"--stage", std::to_string(stage)});
    for (int tutorial = 1; tutorial <= 4; ++tutorial)
        games.push_back({"--tutorial", std::to_string(tutorial)});
    return games;
}

INSTANTIATE_TEST_SUITE_P(Games, HostCleanRunTest, ::testing::ValuesIn(EveryGame()),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
                             // Cuts off the two dashes and pads the number to two digits:
                             // "--stage" and "3" give "stage03", "--tutorial" and "1" give
                             // "tutorial01". The dashes would not be allowed in a test name.
                             return info.param[0].substr(2) + (info.param[1].size() < 2 ? "0" : "") +
                                    info.param[1];
                         });

// A line of the README's excerpt where "..." stands for anything: its first piece starts the line, its
// last piece ends it, and the pieces come in order.
bool MatchesElided(const std::string& line, const std::string& excerpt) {
    // For the excerpt "end: after ... rounds" the pieces are "end: after" and "rounds". In "end:
    // after 12 rounds" the first is found at 0 and the second at 14, ending at 20, the line's
    // length, so it matches. With ", red won" added the end would not fit.
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t dots = excerpt.find("...", from);
        std::string piece = excerpt.substr(from, dots == std::string::npos ? std::string::npos : dots - from);
        // Trims the spaces beside the dots, so the text they stand for may be empty or bring its
        // own spaces.
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        while (!piece.empty() && piece.front() == ' ')
            piece.erase(0, 1);
        pieces.push_back(piece);
        if (dots == std::string::npos) break;
        from = dots + 3;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Each search starts where the last piece ended, so pieces cannot overlap or change order.
        // A first piece that is empty, from an excerpt beginning with dots, is found at 0 and
        // allows any start.
        const std::size_t found = line.find(pieces[i], at);
        if (found == std::string::npos || (i == 0 && found != 0)) return false;
        at = found + pieces[i].size();
    }
    // An excerpt ending in dots has an empty last piece and leaves the rest of the line free.
    // Without any dots the single piece must be the whole line.
    return pieces.back().empty() || at == line.size();
}

// The README's excerpt of the main command is what the command prints: every line of it is a line of
// `--stage 3 --seed 1`, in the same order.
TEST_F(HostMatchTest, TheReadmesExcerptIsARealRun) {
    std::ifstream readme(std::string(std::getenv("MORVEL_SOURCE_DIR")) + "/README.md");
    ASSERT_TRUE(readme);
    std::vector<std::string> excerpt;
    std::string line;
    bool inside = false;
    while (std::getline(readme, line)) {
        // The block is found by this sentence of the README, so rewording it there means changing
        // it here too.
        if (line.find("`./run.sh --stage 3 --seed 1`, after the data report") != std::string::npos) {
            inside = true;
        } else if (inside && line.rfind("    ", 0) == 0) {
            // Takes the indented lines without their four spaces. A line of dots alone stands for
            // left-out lines and needs no match, as the search below passes over printed lines
            // that do not fit.
            if (line != "    ...") excerpt.push_back(line.substr(4));
        } else if (inside && !excerpt.empty()) {
            // The first line that is not indented ends the block, but only once something was
            // collected, so blank lines between the sentence and the block do no harm.
            break;
        }
    }
    // Guards against a hollow success: if the sentence were not found, the excerpt would be empty
    // and the final comparison would be 0 against 0.
    ASSERT_GT(excerpt.size(), 10u);
    const HostRun run = Host({"--stage", "3", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream printed(run.out);
    std::size_t next = 0;
    while (next < excerpt.size() && std::getline(printed, line)) {
        // One printed line can satisfy at most one excerpt line, and next moves only forward. This
        // checks the order while letting the run print more than the excerpt shows, such as the
        // data report before it.
        if (MatchesElided(line, excerpt[next])) ++next;
    }
    // When the output runs out early, next points at the first excerpt line that was not found,
    // and the message quotes it.
    EXPECT_EQ(next, excerpt.size()) << "not printed, or not in this order: "
                                    << (next < excerpt.size() ? excerpt[next] : std::string());
}

// A match cut off by the limit must not look like a finished one to a calling script, so both the
// status and the two streams are checked. The limit of 400 has to stay well below the length of a
// real match on this stage.
TEST_F(HostMatchTest, AMatchThatDoesNotEndWithinTheFrameLimitExits1) {
    const HostRun run = Host({"--quiet", "--stage", "1", "--frames", "400"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("match: not ended after 400 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("did not end within 400 frames"), std::string::npos) << run.err;
}

}  // namespace
