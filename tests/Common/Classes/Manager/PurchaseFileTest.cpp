// The pending-purchase file: its round trip, the first record of an order kept, damaged lines skipped
// without losing the others, a write that fails reported, and a process killed while it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace {

// Runs PurchaseManager against a real file in a temporary folder and checks what ends up on disk.
// Each test gets its own random key, installed as the user key and also used by the fixture to
// decipher or forge the file, so stored text can be checked without the manager's own loader.
// Saving and removing act on the manager's current order, which the tests set first. The last part
// forks a child that writes until it is killed, then compares the surviving file with a replay of
// the same steps in memory.
class PurchaseFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::markGLThread();
        // mkdtemp overwrites the six X characters in place, so the string must be modifiable, and
        // afterwards it holds the name of the folder really created.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-purchases-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The trailing slash matters because Path() appends the file name directly.
        folder_ = pattern + "/";
        engine::FileUtils::getInstance().setWritablePath(folder_);
        std::random_device device;
        // Each draw is cut to its low 8 bits. The key differs from run to run, so no expectation
        // may depend on particular enciphered bytes.
        for (auto& b : key_)
            b = static_cast<std::uint8_t>(device());
        DataCryptor::SetUserKey(key_);
        manager_ = PurchaseManager::Instance();
    }
    void TearDown() override {
        // The manager goes first, while its key and folder are still in place; the folder is
        // deleted last.
        PurchaseManager::DestroyInstance();
        DataCryptor::ClearUserKey();
        engine::FileUtils::getInstance().reset();
        // With an error_code argument remove_all reports through it instead of throwing, so a
        // failed cleanup does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string Path() const { return folder_ + PurchaseManager::RECIPTINFO; }

    std::vector<unsigned char> FileBytes() const {
        // A file that cannot be opened yields an empty vector, the same as an empty file.
        std::ifstream in(Path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    }

    // The file's plaintext.
    std::string Plain() const {
        // Deciphers with a separate cryptor rather than the manager, so a fault shared by saving
        // and loading cannot hide. EXPECT is used because ASSERT needs a function returning void.
        const std::vector<unsigned char> file = FileBytes();
        DataCryptor cryptor;
        cryptor.Initialize(key_);
        std::vector<unsigned char> plain;
        EXPECT_TRUE(cryptor.Decrypt(file.data(), file.size(), plain));
        return std::string(plain.begin(), plain.end());
    }

    // Writes plaintext in the file's enciphered form.
    void WritePlain(const std::string& text) const {
        DataCryptor cryptor;
        cryptor.Initialize(key_);
        const std::vector<unsigned char> file =
            cryptor.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // written out before the caller loads it.
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }

    // Starts from an empty map, so whatever comes back was read from the file. The loader's return
    // value is the number of lines it skipped.
    IgnoredPurchaseMap Load(int* skipped = nullptr) {
        IgnoredPurchaseMap purchases;
        const int n = manager_->LoadIgnoredReciptInfo(purchases);
        if (skipped) *skipped = n;
        return purchases;
    }

    // The order id and receipts stay set in the manager after the call, so a later removal acts on
    // the last order added unless SetOrderId is called again.
    bool AddCurrent(const std::string& order, int first, int second, const std::string& r1 = "r1",
                    const std::string& r2 = "r2") {
        manager_->SetOrderId(order);
        manager_->SetReceiptTexts(r1, r2);
        return manager_->SaveCurrentReciptInfo(first, second);
    }

    std::string folder_;
    // Shared by the manager, through the user key, and by Plain() and WritePlain(); all must use
    // the same one to read each other's files.
    DataCryptor::Key key_{};
    // Borrowed from the singleton; it dangles once TearDown has destroyed the instance.
    PurchaseManager* manager_ = nullptr;
};

IGNOREDPURCHASEDATA Record(int first, int second, const std::string& r1, const std::string& r2) {
    IGNOREDPURCHASEDATA d;
    d.first = first;
    d.second = second;
    d.receipt1 = r1;
    d.receipt2 = r2;
    return d;
}

TEST_F(PurchaseFileTest, PurchasesRoundTripInOrderIdOrder) {
    // Added as b, a, c so that the sorted order in the file cannot come from the order of the
    // calls.
    ASSERT_TRUE(AddCurrent("order-b", 12, 0, "sig.B64+/=", "data"));
    ASSERT_TRUE(AddCurrent("order-a", 7, -3));
    // The two limits of a 32-bit int. The lower one is written as a subtraction because 2147483648
    // does not fit an int before the minus sign is applied.
    ASSERT_TRUE(
        AddCurrent("order-c", 2147483647, -2147483647 - 1, "", ""));  // the current flow's empty receipts
    const IgnoredPurchaseMap expected = {{"order-a", Record(7, -3, "r1", "r2")},
                                         {"order-b", Record(12, 0, "sig.B64+/=", "data")},
                                         {"order-c", Record(2147483647, -2147483647 - 1, "", "")}};
    EXPECT_EQ(Load(), expected);
    // One line per purchase, in order-id order, texts as they are (an empty one as a lone '%').
    EXPECT_EQ(Plain(),
              "7 r1 r2 order-a -3\n"
              "12 sig.B64+/= data order-b 0\n"
              "2147483647 % % order-c -2147483648\n");
    struct stat info {};
    ASSERT_EQ(::stat(Path().c_str(), &info), 0);
    // The mask 0077 covers the permission bits of group and others; none of them may be set.
    EXPECT_EQ(info.st_mode & 0077, 0u) << "private to the user";
}

TEST_F(PurchaseFileTest, TextsWithSpacesAndOddBytesRoundTrip) {
    // Covers the characters that structure the file (space, newline and the escape sign '%'),
    // texts that already look like escapes, and bytes outside printable ASCII. The explicit length
    // 8 keeps the text from ending at its embedded zero byte.
    const std::vector<std::string> texts = {"{\"json\": \"with spaces\"}",
                                            "tab\there",
                                            "new\nline",
                                            "100% sure",
                                            "%",
                                            "%41",
                                            "\xE4\xB8\xBB\xF0\x9F\x8E\xB2",
                                            std::string("nul\0byte", 8),
                                            "\x7F"};
    // The order ids contain a space too, so the id field has to be escaped like the receipts.
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(AddCurrent("order " + std::to_string(i), static_cast<int>(i), 1, texts[i], texts[i]));
    const IgnoredPurchaseMap loaded = Load();
    ASSERT_EQ(loaded.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const auto found = loaded.find("order " + std::to_string(i));
        ASSERT_NE(found, loaded.end());
        EXPECT_EQ(found->second.receipt1, texts[i]);
        EXPECT_EQ(found->second.receipt2, texts[i]);
    }
    // Every line still has exactly five fields.
    const std::string plain = Plain();
    std::size_t lines = 0;
    // Each pass takes the text up to the next newline and continues behind it, so the loop relies
    // on every line, the last one included, ending in a newline.
    for (std::size_t at = 0; at < plain.size(); at = plain.find('\n', at) + 1) {
        const std::string line = plain.substr(at, plain.find('\n', at) - at);
        // Five fields have four separators; a space left raw inside a text would raise the count.
        EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 4) << line;
        ++lines;
    }
    EXPECT_EQ(lines, texts.size());
}

TEST_F(PurchaseFileTest, ADuplicateOrderKeepsTheFirstRecord) {
    ASSERT_TRUE(AddCurrent("GPA.1", 5, 0, "first", "x"));
    // The second save still returns true: an order already on file counts as saved, and its new
    // numbers and receipts are dropped.
    ASSERT_TRUE(AddCurrent("GPA.1", 9, 1, "second", "y"));
    EXPECT_EQ(Load(), (IgnoredPurchaseMap{{"GPA.1", Record(5, 0, "first", "x")}}));
    // The map a caller passes keeps its own entry too.
    IgnoredPurchaseMap mine = {{"GPA.1", Record(1, 1, "mine", "mine")}};
    // Loading merges into the given map and does not replace an entry whose order id is already
    // there.
    manager_->LoadIgnoredReciptInfo(mine);
    EXPECT_EQ(mine.at("GPA.1").receipt1, "mine");
}

TEST_F(PurchaseFileTest, DamagedLinesAreSkippedAndTheOthersKept) {
    struct Case {
        const char* label;
        std::string plain;
        std::set<std::string> orders;
        int skipped;
    };
    // A last line without its newline is rejected even when it has five valid fields, because a
    // number cut from 12 to 1 would still look whole. Blank lines are not counted as damage, and
    // repeated spaces count as one separator. Escapes need two hex digits: "%41" passes, "%4" and
    // "%zz" do not.
    const std::vector<Case> cases = {
        {"a cut second line", "1 a b one 0\n2 a b\n3 a b three 0\n", {"one", "three"}, 1},
        {"a line cut at the end of the text", "1 a b one 0\n2 a b tw", {"one"}, 1},
        {"a cut number", "1 a b one 0\n2 a b two 1", {"one"}, 1},
        {"too many fields", "1 a b one 0 extra\n2 a b two 0\n", {"two"}, 1},
        {"a number that is not one", "x a b one 0\n2 a b two 0y\n3 a b three 0\n", {"three"}, 2},
        {"a number past 32 bits", "4294967296 a b one 0\n3 a b three 0\n", {"three"}, 1},
        {"a bad escape", "1 a%4 b one 0\n1 a%zz b two 0\n3 a%41 b three 0\n", {"three"}, 2},
        {"blank lines", "\n1 a b one 0\n\n  \n", {"one"}, 0},
        {"runs of spaces", "1  a  b one   0\n", {"one"}, 0},
        {"a raw tab inside a field", "1 a\tb c one 0\n", {}, 1},
        {"an empty text", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WritePlain(c.plain);
        // Starts at -1, so an expected 0 can only have come from the loader.
        int skipped = -1;
        const IgnoredPurchaseMap loaded = Load(&skipped);
        std::set<std::string> orders;
        for (const auto& entry : loaded)
            orders.insert(entry.first);
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(skipped, c.skipped);
    }
    // A save after a damaged read keeps every good line that came after the damage.
    WritePlain("1 a b one 0\n2 a b\n3 a b three 0\n");
    ASSERT_TRUE(AddCurrent("four", 4, 0));
    EXPECT_EQ(Plain(), "4 r1 r2 four 0\n1 a b one 0\n3 a b three 0\n");
}

TEST_F(PurchaseFileTest, ATokenOfNineThousandCharactersRoundTrips) {
    std::string token(9000, 'k');
    // Different characters at both ends make a token that lost its first or last character compare
    // unequal.
    token.front() = '<';
    token.back() = '>';
    ASSERT_TRUE(AddCurrent("long", 1, 2, token, "b"));
    // Deciphers the saved text, appends a line with a 20000-character field and enciphers it all
    // again, so loading is tested beyond the length that was saved.
    WritePlain(Plain() + "3 " + std::string(20000, 'z') + " b other 4\n");  // written by hand, longer still
    const IgnoredPurchaseMap loaded = Load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at("long").receipt1, token);
    EXPECT_EQ(loaded.at("other").receipt1.size(), 20000u);
}

TEST_F(PurchaseFileTest, RemovingTheCurrentOrder) {
    ASSERT_TRUE(AddCurrent("a", 1, 0));
    ASSERT_TRUE(AddCurrent("b", 2, 0));
    const std::vector<unsigned char> before = FileBytes();
    manager_->SetOrderId("absent");
    // Removing an order that is not on file is a success, since the wanted state already holds.
    ASSERT_TRUE(manager_->RemoveCurrentReciptInfo());
    EXPECT_EQ(FileBytes(), before) << "an absent order leaves the file as it was";
    manager_->SetOrderId("a");
    ASSERT_TRUE(manager_->RemoveCurrentReciptInfo());
    EXPECT_EQ(Load(), (IgnoredPurchaseMap{{"b", Record(2, 0, "r1", "r2")}}));
    manager_->SetOrderId("b");
    ASSERT_TRUE(manager_->RemoveCurrentReciptInfo());
    EXPECT_TRUE(Load().empty());
    // Removing the last purchase leaves a file holding just the header, not a missing file.
    EXPECT_EQ(FileBytes().size(), DataCryptor::kHeaderSize) << "the framing of an empty text";
}

TEST_F(PurchaseFileTest, AMissingEmptyOrForeignFileGivesNothing) {
    EXPECT_TRUE(Load().empty()) << "missing";
    std::ofstream(Path(), std::ios::binary).close();
    EXPECT_TRUE(Load().empty()) << "empty";
    std::ofstream(Path(), std::ios::binary) << "not a framed file at all";
    EXPECT_TRUE(Load().empty()) << "not the file's form";
    // Another key: the framing holds, the text is noise.
    DataCryptor other;
    DataCryptor::Key otherKey = key_;
    // Flipping every bit of one byte guarantees a key different from the random key_.
    otherKey[0] ^= 0xFF;
    other.Initialize(otherKey);
    const std::string text = "1 a b one 0\n";
    const std::vector<unsigned char> file =
        other.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::ofstream(Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    EXPECT_TRUE(Load().empty()) << "enciphered under another key";
}

// A write that cannot happen is reported, and the file that was there stays.
TEST_F(PurchaseFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(AddCurrent("kept", 1, 0));
    const std::vector<unsigned char> before = FileBytes();
    // The writable "folder" is now a file: nothing can be created in it.
    const std::string blocked = folder_ + "blocked";
    std::ofstream(blocked).put('x');
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    files.setWritablePath(blocked);
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    // The save has to report false here; a caller that saw true would believe the paid order was
    // recorded.
    EXPECT_FALSE(AddCurrent("new", 2, 0));
    manager_->SetOrderId("kept");
    // False here differs from the true given for an absent order, so a caller can tell a failed
    // removal from one with nothing to do.
    EXPECT_FALSE(manager_->RemoveCurrentReciptInfo());
    EXPECT_FALSE(manager_->SaveIgnoredReciptInfo({}));
    // No data-file key: nothing can be written either.
    files.reset();
    // The folder is usable again, so the missing key is the sole cause of the next failure.
    files.setWritablePath(folder_);
    DataCryptor::ClearUserKey();
    EXPECT_FALSE(AddCurrent("new", 2, 0));
    engine::setLogHook(nullptr);
    // The key has to be back before Load() can decipher the old file.
    DataCryptor::SetUserKey(key_);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Load(), (IgnoredPurchaseMap{{"kept", Record(1, 0, "r1", "r2")}}));
}

// ---- killed while writing

constexpr int kWindow = 4;  // purchases waiting for delivery at once

// One change to the file: add true records the purchase, add false removes it after delivery.
struct Step {
    bool add;
    int order;
};

// The shop's steps: order n is added (paid), and once more than kWindow wait, the oldest is delivered.
const std::vector<Step>& Steps() {
    // Built once, on first use. A forked child gets a copy of it, so parent and child agree on
    // what step i means.
    static const std::vector<Step> steps = [] {
        std::vector<Step> s;
        for (int order = 1; order <= 20000; ++order) {
            s.push_back({true, order});
            // Order 5 is followed at once by the delivery of order 1, so the file holds at most
            // five purchases, briefly, and then four again.
            if (order > kWindow) s.push_back({false, order - kWindow});
        }
        return s;
    }();
    return steps;
}

std::string OrderId(int order) {
    return "GPA." + std::to_string(order);
}

// The file's content after the first count steps.
IgnoredPurchaseMap AfterSteps(std::size_t count) {
    // Replays from the beginning each time. For count 6 it adds orders 1 to 4, adds 5 and removes
    // 1, leaving 2 to 5. The record texts must match those RunSteps saves.
    IgnoredPurchaseMap purchases;
    for (std::size_t i = 0; i < count; ++i) {
        const Step& s = Steps()[i];
        if (s.add) {
            purchases.emplace(OrderId(s.order),
                              Record(s.order, 0, "receipt-" + std::to_string(s.order), "sig"));
        } else {
            purchases.erase(OrderId(s.order));
        }
    }
    return purchases;
}

// The child: runs the steps from first to last, reporting each one done through the pipe (when it has
// one), unless it is killed first.
[[noreturn]] void RunSteps(PurchaseManager* manager, std::size_t first, std::size_t last, int report) {
    // Leaves through _exit on every path, so the child never returns into the test body or runs
    // the parent's exit handlers and TearDown, which would delete the folder under test.
    for (std::size_t i = first; i < last && i < Steps().size(); ++i) {
        const Step& s = Steps()[i];
        manager->SetOrderId(OrderId(s.order));
        manager->SetReceiptTexts("receipt-" + std::to_string(s.order), "sig");
        const bool ok =
            s.add ? manager->SaveCurrentReciptInfo(s.order, 0) : manager->RemoveCurrentReciptInfo();
        if (!ok) _exit(3);
        // A count of finished steps, not an index, so the parent can pass it straight to
        // AfterSteps. A write this small to a pipe is atomic, so a kill cannot leave half a
        // number.
        const std::uint32_t done = static_cast<std::uint32_t>(i + 1);
        if (report >= 0 && write(report, &done, sizeof done) != static_cast<ssize_t>(sizeof done)) _exit(4);
    }
    _exit(0);
}

TEST_F(PurchaseFileTest, AKillWhileWritingLeavesOneWholeGenerationAndLosesNoPurchase) {
    constexpr int kKills = 200;
    constexpr std::size_t kCalibrationSteps = 2;
    // How long a child takes to start and write twice on this machine (sanitizers and load make it vary):
    // the kills land anywhere within three times that.
    const auto started = std::chrono::steady_clock::now();
    const pid_t calibration = fork();
    ASSERT_GE(calibration, 0);
    // A report descriptor of -1 means no pipe; the exit status alone tells whether both writes
    // worked.
    if (calibration == 0) RunSteps(manager_, 0, kCalibrationSteps, -1);
    int calibrationStatus = 0;
    ASSERT_EQ(waitpid(calibration, &calibrationStatus, 0), calibration);
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(WIFEXITED(calibrationStatus) && WEXITSTATUS(calibrationStatus) == 0)
        << "the calibration writes failed (status " << calibrationStatus << ")";
    ASSERT_EQ(Load(), AfterSteps(kCalibrationSteps));
    // The fixed seed repeats the same sequence of random numbers, though where each kill lands
    // still depends on the machine's timing.
    std::mt19937 random(12345);
    // For a calibration of 500 microseconds the upper limit is the floor of 2000; for 5000 it is
    // 15000.
    std::uniform_int_distribution<long> delayMicros(0, std::max<long>(2000, 3 * took.count()));
    std::size_t generation = kCalibrationSteps;  // the steps the file holds
    int killedAfterRename = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            RunSteps(manager_, generation, Steps().size(), channel[1]);
        }
        // The parent must give up its write end, or the read loop below would wait forever for an
        // end of file.
        close(channel[1]);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        // The leading :: is needed because the loop variable hides the function of the same name.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";
        // A child killed before it finished a step reports nothing, so the count starts from what
        // the file already held.
        std::size_t reported = generation;
        std::uint32_t done = 0;
        // Numbers written before the kill stay readable in the pipe. The loop keeps the last one
        // and ends when the pipe is empty and closed.
        while (read(channel[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done))
            reported = done;
        close(channel[0]);
        int skipped = -1;
        const IgnoredPurchaseMap loaded = Load(&skipped);
        EXPECT_EQ(skipped, 0);
        // Every step reported done is in the file; the one under way may be too.
        if (loaded == AfterSteps(reported)) {
            generation = reported;
        } else if (loaded == AfterSteps(reported + 1)) {
            // With 7 reported and the file at step 8, the child died between replacing the file
            // and reporting it. The next child must start after step 8.
            generation = reported + 1;
            ++killedAfterRename;
        } else {
            ADD_FAILURE() << "the file holds neither step " << reported << " nor the next (" << loaded.size()
                          << " purchases)";
            // Stops here because the next child would have no known step to continue from.
            return;
        }
    }
    EXPECT_GT(generation, kCalibrationSteps);
    // Kills landed inside writes: a temporary file left behind (killed before its rename), or a write that
    // was in the file before its report went out.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        // rfind with position 0 can match just at the start, which makes it a prefix test.
        if (entry.path().filename().string().rfind(std::string(PurchaseManager::RECIPTINFO) + ".tmp.", 0) ==
            0) {
            ++leftovers;
        }
    }
    // Timing decides which of the two kinds occurs, so their sum is checked; zero would mean that
    // no kill was seen to hit a write.
    EXPECT_GT(leftovers + killedAfterRename, 0);
    RecordProperty("steps", static_cast<int>(generation));
    RecordProperty("killed_before_the_rename", leftovers);
    RecordProperty("killed_after_the_rename", killedAfterRename);
}

}  // namespace
