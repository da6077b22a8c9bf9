// The saved session: enciphered under a key of the installation's own made on first use, both files
// private; a missing, cut, altered or foreign file is no session; the record's user id and key survive
// whatever the key holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AccountTestSupport.h"
#include "Common/Classes/Network/SessionFile.h"

using namespace accounttest;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error, so a "not found in the file" check needs another check that the file
// exists.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before the next read. The explicit length lets the contents hold NUL bytes.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Just the nine permission bits: a regular file's 0100600 becomes 0600. A file that can't be
// examined gives 0, which fails a comparison with 0600.
unsigned Mode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 0777) : 0;
}

class SessionFileTest : public AccountTablesTest {
protected:
    // The account's own path, so a file written here directly is the one LoadSessionKey() and
    // AutoLogin() go on to read.
    std::string Path() const { return account().GetSessionFilePath(); }
};

}  // namespace

TEST_F(SessionFileTest, ASavedRecordReadsBackAndNeitherFileHoldsItInTheClear) {
    const std::string path = Path();
    // The first save has to be the one that makes the key, so none may be left from an earlier
    // test.
    ASSERT_FALSE(std::filesystem::exists(SessionFile::KeyPath(path)));
    ASSERT_TRUE(SessionFile::Save(path, "user-42&secret-key"));
    std::string record;
    ASSERT_TRUE(SessionFile::Load(path, record, 255));
    EXPECT_EQ(record, "user-42&secret-key");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(SessionFile::KeyPath(path)), 0600u);
    EXPECT_EQ(ReadAll(path).find("secret-key"), std::string::npos);
    EXPECT_EQ(ReadAll(path).find("user-42"), std::string::npos);
    EXPECT_EQ(ReadAll(SessionFile::KeyPath(path)).size(), 32u);

    // The key is made once and kept.
    const std::string key = ReadAll(SessionFile::KeyPath(path));
    // A different record under the same path: the key file must come through byte for byte, or
    // sessions saved earlier could not be read.
    ASSERT_TRUE(SessionFile::Save(path, "user-43&other"));
    EXPECT_EQ(ReadAll(SessionFile::KeyPath(path)), key);
    EXPECT_NE(ReadAll(path).substr(4, 12), std::string(12, '\0')) << "a nonce is drawn";
}

TEST_F(SessionFileTest, AMissingCutAlteredOrForeignFileIsNoSession) {
    const std::string path = Path();
    // A failed Load() must not write to its output. The marker is set once and checked after every
    // case.
    std::string record = "untouched";
    EXPECT_FALSE(SessionFile::Load(path, record, 255)) << "missing";
    ASSERT_TRUE(SessionFile::Save(path, "user-42&secret-key"));
    const std::string whole = ReadAll(path);
    const std::string key = ReadAll(SessionFile::KeyPath(path));
    struct Case {
        const char* label;
        std::string file;
        std::string keyFile;
    };
    std::string altered = whole;
    // Flipping the lowest bit of the last byte keeps the length, so only a check of the contents
    // can tell this file from the good one.
    altered.back() = static_cast<char>(altered.back() ^ 1);
    std::string otherMagic = whole;
    otherMagic[0] = 'X';
    const Case cases[] = {
        {"cut by a byte", whole.substr(0, whole.size() - 1), key},
        {"cut inside the header", whole.substr(0, 20), key},
        {"empty", "", key},
        {"altered", altered, key},
        {"of another form", otherMagic, key},
        {"the plain record", "user-42&secret-key", key},
        {"under another key", whole, std::string(32, 'z')},
        {"with a key that is not one", whole, "short"},
        {"with no key", whole, ""},
    };
    // Each case writes the session file and writes or removes the key file, so nothing carries
    // over from the case before.
    for (const Case& c : cases) {
        WriteAll(path, c.file);
        // An empty keyFile stands for no key file at all, unlike the "empty" case, where the
        // session file exists with no bytes in it.
        if (c.keyFile.empty()) {
            std::filesystem::remove(SessionFile::KeyPath(path));
        } else {
            WriteAll(SessionFile::KeyPath(path), c.keyFile);
        }
        EXPECT_FALSE(SessionFile::Load(path, record, 255)) << c.label;
        EXPECT_EQ(record, "untouched") << c.label;
        EXPECT_FALSE(account().LoadSessionKey()) << c.label;
        EXPECT_FALSE(account().AutoLogin("eng", "CN")) << c.label << ": a fresh login, not a crash";
    }
    // A record longer than what is read is no session either.
    ASSERT_TRUE(SessionFile::Save(path, "u&" + std::string(300, 'k')));
    EXPECT_FALSE(SessionFile::Load(path, record, 255));
    SessionFile::Remove(path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SessionFileTest, TheRecordSplitsAtItsFirstAmpersandSoAKeyMayHoldOne) {
    struct Case {
        std::string userId;
        std::string key;
        bool usable;
        std::string readKey;
    };
    // With id "4242" and key "a&b&c" the record is "4242&a&b&c"; splitting at the first "&" gives
    // both back whole. An empty id or an empty key makes the record unusable.
    const Case cases[] = {
        {"u", "k", true, "k"},    {"u", "", false, ""},
        {"", "k", false, ""},     {"4242", "a&b&c", true, "a&b&c"},
        {"4242", "&", true, "&"},
    };
    for (const Case& c : cases) {
        // SaveSessionInfo() is given just the key and takes the id from this field, so the field
        // has to be set first.
        account().sessionUserId = c.userId;
        account().SaveSessionInfo(c.key);
        // Overwriting both fields shows that a good load fills them from the file and that a
        // refused one leaves them alone. The unusable cases follow a usable one, so they also show
        // that the earlier record doesn't linger.
        account().sessionUserId = "before";
        account().sessionKey = "before";
        EXPECT_EQ(account().LoadSessionKey(), c.usable) << c.userId << "&" << c.key;
        EXPECT_EQ(account().sessionUserId, c.usable ? c.userId : "before") << c.userId << "&" << c.key;
        EXPECT_EQ(account().sessionKey, c.usable ? c.readKey : "before") << c.userId << "&" << c.key;
    }
    // A record with no "&" at all.
    ASSERT_TRUE(SessionFile::Save(Path(), "no-separator"));
    EXPECT_FALSE(account().LoadSessionKey());
}

TEST_F(SessionFileTest, AutoLoginWithoutASessionSendsNothingAndLeavesThePolledFields) {
    // The values of a finished, successful request, which a screen polling these fields must still
    // find after the refused login.
    account().status = 1;
    account().command = AccountType::kDoneCommand;
    account().result = 0;
    // Something for AutoLogin() to clear: the account data goes even when there is no session and
    // the call returns false.
    GiveLordCard(1, 1);
    EXPECT_FALSE(account().AutoLogin("eng", "CN"));
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().command, AccountType::kDoneCommand);
    EXPECT_TRUE(account().lordCards.empty()) << "only the account data is cleared";

    account().sessionUserId = "77";
    account().SaveSessionInfo("key-77");
    // With a session on file the same call starts a request: status drops to 0 and the command
    // becomes Login until the reply comes.
    EXPECT_TRUE(account().AutoLogin("eng", "CN"));
    EXPECT_EQ(account().status, 0);
    EXPECT_EQ(account().command, AccountType::EStatus::Login);
    EXPECT_EQ(account().sessionUserId, "77");
    EXPECT_EQ(account().sessionKey, "key-77");
}
