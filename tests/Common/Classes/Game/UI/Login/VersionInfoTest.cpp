// The version page decoder and the start-up's fixed choices (start pictures, language, store
// addresses).
#include <gtest/gtest.h>

#include <string>

#include "Common/Classes/Game/UI/Login/LoginLayer.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Network/WebReplies.h"
#include "Common/Classes/Util/DeploymentConfig.h"

namespace {

// Decodes literal version pages and checks the resulting _VERSION_INFO, then checks the start
// picture, the language number and the store address test against fixed expectations. The first
// two tests share this page: it lists market 31 twice and has no market 8, so one text covers both
// a found and an unfound channel. Only the store address test changes shared state, the installed
// DeploymentConfig, and it puts the saved one back at its end.
const std::string kPage =
    R"({"binary":{"version":"1.0.3","chn_market":[{"market":7,"url":"https://s/seven"},)"
    R"({"market":31,"url":"https://s/thirty-one"},{"market":31,"url":"https://s/second"}]},)"
    R"("resource":{"version":5,"url":"https://w/morvel/res/list.json"}})";

TEST(VersionInfoTest, ReadsTheVersionsAndTheChannelsFirstMarket) {
    _VERSION_INFO info;
    std::string error;
    ASSERT_TRUE(DecodeVersionInfo(kPage.data(), kPage.size(), "31", info, &error)) << error;
    EXPECT_EQ(info.version, "1.0.3");
    EXPECT_EQ(info.resourceVersion, 5);
    EXPECT_EQ(info.resourceUrl, "https://w/morvel/res/list.json");
    // Both entries for 31 match the channel, but the first in page order wins and the second is
    // dropped.
    ASSERT_EQ(info.markets.size(), 1u);
    EXPECT_EQ(info.markets[0].market, 31);
    EXPECT_EQ(info.markets[0].url, "https://s/thirty-one");
}

TEST(VersionInfoTest, AChannelWithoutAMarketGivesAnEmptyList) {
    // The channel is text and the page's market a number, so the whole text has to match: "31 "
    // and "x31" find nothing, yet decoding still succeeds.
    for (const char* channel : {"8", "", "x31", "31 ", "-"}) {
        SCOPED_TRACE(channel);
        _VERSION_INFO info;
        ASSERT_TRUE(DecodeVersionInfo(kPage.data(), kPage.size(), channel, info));
        EXPECT_TRUE(info.markets.empty());
    }
    // The market list may be missing altogether; present but not an array, it makes the page
    // unreadable (see the refused pages below).
    const std::string noMarkets = R"({"binary":{"version":"1"},"resource":{"version":1,"url":"u"}})";
    _VERSION_INFO info;
    ASSERT_TRUE(DecodeVersionInfo(noMarkets.data(), noMarkets.size(), "31", info));
    EXPECT_TRUE(info.markets.empty());
}

TEST(VersionInfoTest, UnreadablePagesAreRefused) {
    const char* bad[] = {
        "",
        "<html></html>",
        "[]",
        R"({"resource":{"version":1,"url":"u"}})",
        R"({"binary":{"version":1},"resource":{"version":1,"url":"u"}})",
        R"({"binary":{"version":"1"},"resource":{"version":"1","url":"u"}})",
        R"({"binary":{"version":"1"},"resource":{"version":1}})",
        R"({"binary":{"version":"1","chn_market":{}},"resource":{"version":1,"url":"u"}})",
        R"({"binary":{"version":"1","chn_market":[{"market":"31","url":"u"}]},"resource":{"version":1,"url":"u"}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        _VERSION_INFO info;
        // Filled beforehand so that a refusal which left the old contents in place would fail the
        // test.
        info.version = "stale";
        std::string error;
        EXPECT_FALSE(DecodeVersionInfo(text, std::string(text).size(), "31", info, &error));
        EXPECT_TRUE(info.version.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(StartupChoicesTest, StartPicturesByLanguage) {
    // 5 and -1 lie outside 0 to 4 and get the same picture as 3.
    const std::pair<int, const char*> cases[] = {{0, "UI_game_start.png"},     {1, "UI_game_start_ch.png"},
                                                 {2, "UI_game_start_twn.png"}, {3, "UI_game_start_en.png"},
                                                 {4, "UI_game_start_jp.png"},  {5, "UI_game_start_en.png"},
                                                 {-1, "UI_game_start_en.png"}};
    for (const auto& [language, picture] : cases)
        EXPECT_STREQ(LoginLayer::StartPicture(language), picture) << language;
}

TEST(StartupChoicesTest, TheDetectedLanguageIsAlwaysSimplifiedChinese) {
    for (const auto& [language, country] :
         {std::pair<const char*, const char*>{"ko", "KR"}, {"en", "US"}, {"", ""}})
        EXPECT_EQ(LoginLayer::GetLanguageCode(language, country), 1) << language;
}

TEST(StartupChoicesTest, OnlyKnownHttpsStoreAddressesAreOpened) {
    const DeploymentConfig saved = DeploymentConfig::Current();
    DeploymentConfig config = saved;
    // The empty entry must match nothing: taken as a prefix, it would let every address through.
    config.storeUrls = {"https://store.test/app/", ""};
    DeploymentConfig::Install(config);
    EXPECT_TRUE(LoginPlatform::IsKnownStoreUrl("https://store.test/app/morvel?id=1"));
    EXPECT_FALSE(LoginPlatform::IsKnownStoreUrl("https://store.test/other"));
    EXPECT_FALSE(LoginPlatform::IsKnownStoreUrl("https://evil.test/app/"));
    EXPECT_FALSE(LoginPlatform::IsKnownStoreUrl("http://store.test/app/x"));
    EXPECT_FALSE(LoginPlatform::IsKnownStoreUrl(""));
    config.storeUrls.clear();
    DeploymentConfig::Install(config);
    EXPECT_FALSE(LoginPlatform::IsKnownStoreUrl("https://store.test/app/morvel"));
    // The checks above are all EXPECTs, so a failed one still reaches this line and later tests
    // get the saved configuration.
    DeploymentConfig::Install(saved);
}

}  // namespace
