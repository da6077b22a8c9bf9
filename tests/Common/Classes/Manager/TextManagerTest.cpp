// Localised texts: lookups, reloads, the backslash-n rule, folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Manager/TextManager.h"

namespace {

// Loads per-language JSON text tables through the TextManager singleton and checks what lookups
// return. A test writes a file under the folder of a language, then calls InitializeFromJSON with
// base folder, file name, language and whether the file is enciphered; after that, lookups,
// language switches and the load counter act on the table now held. Two plain tests at the end
// cover the folder names and the string replacement.
class TextManagerTest : public DataFileTest {};

TEST_F(TextManagerTest, LooksUpTextsAndFallsBackToTheKey) {
    WriteEncrypted("common/data/eng/systext.kxd",
                   R"({"hello":"Hello","two":"one\\ntwo","escaped":"a\nb","number":5,"empty":""})");
    TextManager* texts = TextManager::Instance();
    ASSERT_TRUE(texts->InitializeFromJSON("common/data/", "systext.kxd", NOTIONAL_ENG, true));
    EXPECT_STREQ(texts->GetText("hello"), "Hello");
    const char* key = "no_such_key";
    // Compares addresses, not characters: the fallback hands back the caller's own pointer, so it
    // lives just as long as the caller's key does.
    EXPECT_EQ(texts->GetText(key), key);  // the very pointer
    // Unlike GetText, this gives an empty text for an unknown key, so a key name never shows up as
    // if it were a text.
    EXPECT_STREQ(texts->CheckExistText("no_such_key"), "");
    EXPECT_STREQ(texts->CheckExistText("hello"), "Hello");
    EXPECT_STREQ(texts->GetText("two"), "one\ntwo");  // backslash and n in the file
    EXPECT_STREQ(texts->GetText("escaped"), "a\nb");  // a JSON newline stays one
    EXPECT_STREQ(texts->GetText("number"), "");       // not a string: empty text
    EXPECT_STREQ(texts->GetText("empty"), "");
    // The number and the empty text count as entries, although both read as empty.
    EXPECT_EQ(texts->GetTextCount(), 5u);
    EXPECT_STREQ(texts->GetLanguageCodeToString(), "eng");
    texts->Destroy();
    EXPECT_EQ(texts->GetTextCount(), 0u);
    EXPECT_STREQ(texts->GetLanguageCodeToString(), "eng");  // the language stays
}

TEST_F(TextManagerTest, TheLookupListenerHearsEveryLookupWithItsTextOrNone) {
    WritePlain("strings/eng/systext.json", R"({"hello":"Hello"})");
    TextManager* texts = TextManager::Instance();
    ASSERT_TRUE(texts->InitializeFromJSON("strings/", "systext.json", NOTIONAL_ENG, false));
    std::vector<std::string> heard;
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // ends.
    texts->SetLookupListener([&heard](const char* key, const std::string* text) {
        heard.push_back(std::string(key) + "=" + (text != nullptr ? *text : std::string("<none>")));
    });
    EXPECT_STREQ(texts->GetText("hello"), "Hello");
    EXPECT_STREQ(texts->GetText("no_such_key"), "no_such_key");
    // A null key comes back as null and the listener is not told.
    EXPECT_EQ(texts->GetText(nullptr), nullptr);
    EXPECT_STREQ(texts->CheckExistText("other"), "");  // a check for a text, not a lookup of one
    EXPECT_EQ(heard, (std::vector<std::string>{"hello=Hello", "no_such_key=<none>"}));
    texts->SetLookupListener(nullptr);
    texts->GetText("hello");
    EXPECT_EQ(heard.size(), 2u);
    texts->Destroy();
}

TEST_F(TextManagerTest, SwitchingLanguageReloadsOnlyWhenItChanges) {
    WritePlain("strings/eng/systext.json", R"({"k":"English"})");
    WritePlain("strings/kor/systext.json", R"({"k":"Korean"})");
    TextManager* texts = TextManager::Instance();
    ASSERT_TRUE(texts->InitializeFromJSON("strings/", "systext.json", NOTIONAL_ENG, false));
    // Taken as a baseline, so the checks measure the change and not the absolute number of loads.
    const unsigned loads = texts->GetLoadCount();
    texts->SetLocationCode(NOTIONAL_ENG);
    EXPECT_EQ(texts->GetLoadCount(), loads);
    // No path is given here: the manager reuses the base folder and file name from
    // InitializeFromJSON with the new language folder.
    texts->SetLocationCode(NOTIONAL_KOR);
    EXPECT_EQ(texts->GetLoadCount(), loads + 1);
    EXPECT_STREQ(texts->GetText("k"), "Korean");
    EXPECT_EQ(texts->GetLocationCode(), NOTIONAL_KOR);
}

TEST_F(TextManagerTest, AMissingFileLeavesNoTexts) {
    TextManager* texts = TextManager::Instance();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(texts->InitializeFromJSON("common/data/", "systext.kxd", NOTIONAL_JPN, true));
    // The whole captured output must match, so any further line on standard output would fail the
    // test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Need To Reinstall\n");
    EXPECT_EQ(texts->GetTextCount(), 0u);
    EXPECT_STREQ(texts->GetText("k"), "k");
}

TEST_F(TextManagerTest, ATextsFileNestedTooDeeplyFailsToLoadLikeABrokenOne) {
    // A few hundred kilobytes of nesting that used to overflow the stack while parsing.
    WriteEncrypted("common/data/eng/systext.kxd", R"({"hello":"Hello","deep":)" + std::string(100000, '['));
    TextManager* texts = TextManager::Instance();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(texts->InitializeFromJSON("common/data/", "systext.kxd", NOTIONAL_ENG, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Need To Reinstall\n");
    EXPECT_EQ(texts->GetTextCount(), 0u);
    // "hello" stands before the deep nesting, yet it is not kept: a failed load leaves no partial
    // table.
    EXPECT_STREQ(texts->GetText("hello"), "hello");
}

TEST(TextManagerNamesTest, LanguageFolders) {
    struct Case {
        NOTIONALCODE code;
        const char* folder;
    };
    // NOTIONAL_NONE and values outside the enum fall back to the Korean folder, so a path can be
    // built for any code.
    const Case cases[] = {{NOTIONAL_KOR, "kor"},
                          {NOTIONAL_CHN, "chn"},
                          {NOTIONAL_TWN, "twn"},
                          {NOTIONAL_ENG, "eng"},
                          {NOTIONAL_JPN, "jpn"},
                          {NOTIONAL_NONE, "kor"},
                          {static_cast<NOTIONALCODE>(42), "kor"}};
    for (const Case& c : cases)
        EXPECT_STREQ(TextManager::GetNationalPath(c.code), c.folder) << c.code;
    // The current language 5 (none chosen) has no folder name.
    EXPECT_STREQ(TextManager::Instance()->GetLanguageCodeToString(), "");
    // Drops the instance this test may have created, so later tests start with a new one.
    TextManager::DestroyInstance();
}

TEST(ReplacedStringTest, ReplacesLeftToRightWithoutRescanningInsertedText) {
    struct Case {
        const char* source;
        const char* from;
        const char* to;
        const char* expected;
    };
    // "aaaa" with "aa" to "a" gives "aa" from two separate matches; scanning the result again
    // would shrink it to "a". "aaa" with "a" to "aa" gives six characters and would never finish
    // if inserted text were searched. An empty search text changes nothing.
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},    {"abc", "", "x", "abc"},  {"a\\nb\\n", "\\n", "\n", "a\nb\n"},
        {"aaa", "a", "aa", "aaaaaa"}, {"xyz", "q", "r", "xyz"}, {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacedString(c.source, c.from, c.to), c.expected) << c.source;
}

}  // namespace
