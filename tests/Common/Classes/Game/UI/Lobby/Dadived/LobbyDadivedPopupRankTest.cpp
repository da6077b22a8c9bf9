// The unification ranking popup against the loopback lobby server: the ranking the lobby received,
// first row on top, each row from its record (an unknown country's flag is the first country row's,
// an unknown lord is listed without its pictures); no rows; the player's own line with and without a
// record; the close and the back key.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopupRank.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace unification_ui_test {
namespace {

using lobby_ui_test::HubAccount;

// This fixture has no SetUp of its own: a test chooses the ranking first, since the server account
// must hold it before the login.
class UnificationRankTest : public lobby_ui_test::LobbyHubTest {
public:
    // Signs in with that ranking, enters the lobby and receives the ranking.
    void EnterWithRanking(const std::vector<Replies::UnificationRankingEntry>& ranking, bool unifiedOnce) {
        testsupport::TestAccount sample = HubAccount();
        sample.unificationRanking = ranking;
        LogIn(sample);
        ASSERT_FALSE(HasFatalFailure());
        EnterIdleLobby();
        // The ranking is not part of entering the lobby here. It is requested, and the frames run
        // until the command is done, because the popup reads what the lobby has already received.
        lobby().RequestUnificationRankingInfo();
        ASSERT_TRUE(Frames([] { return lobby().command == GameLobbyType::kDoneCommand; }));
        ASSERT_EQ(lobby().status, GameLobby::kSucceeded);
        ASSERT_EQ(lobby().unificationRanking.size(), ranking.size());
        account().userInfo.unificationProgress = unifiedOnce ? 1 : 0;  // the campaign completed before
    }
    // Runs a tenth of a second of frames after adding the popup, so the checks see it as it stands
    // on the hub.
    LobbyDadivedPopupRank* Open() {
        LobbyDadivedPopupRank* popup = LobbyDadivedPopupRank::Load(hub_);
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) hub_->addChild(popup, 50);
        FramesFor(0.1);
        return popup;
    }
    static std::string TextOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
};

TEST_F(UnificationRankTest, TheRowsRunTopDownFromTheLobbysRankingWithTheOwnRecord) {
    // Three rows, each for one purpose: Kestrel has a score large enough to need a thousands
    // separator, Mira a country code outside the table, and Nob a lord id that no lord has.
    EnterWithRanking(
        {{"Kestrel", 12900, 1, 1, 3, "CN"}, {"Mira", 850, 2, 2, 0, "QQ"}, {"Nob", 500, 3, 9999, 1, "KR"}},
        true);
    account().userInfo.unificationValues[2] = 12345;  // own points and rank, as the reply stores them
    account().userInfo.unificationValues[3] = 7;
    LobbyDadivedPopupRank* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto& rows = popup->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    const float height = rows[0]->getContentSize().height;
    // With a height of 0 the three rows would share one position and the order checks below would
    // prove nothing.
    ASSERT_GT(height, 0.0f);
    const std::vector<std::string> names = {"Kestrel", "Mira", "Nob"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(TextOf(rows[i]->GetLabel("_tUserName")), names[i]);
        // The y axis points up, so the first row sits highest: row 0 at 2 heights, row 1 at 1 and
        // row 2 at 0. The unsigned 2 - i cannot wrap, as three rows were asserted above.
        EXPECT_FLOAT_EQ(rows[i]->getPosition().y, static_cast<float>(2 - i) * height)
            << "the first row on top";
        EXPECT_EQ(TextOf(rows[i]->GetLabel("_tRank")), std::to_string(i + 1));
    }
    EXPECT_EQ(TextOf(rows[0]->GetLabel("_tRankPoint")), "12,900");
    engine::ScrollView* scroll = popup->GetScroll();
    ASSERT_NE(scroll->getContainer(), nullptr);
    EXPECT_FLOAT_EQ(scroll->getContainer()->getContentSize().height, 3.0f * height);
    // Offset 0 would show the bottom of the list. To show the top, the container is moved down by
    // what does not fit: with rows of 100 and a view of 200 the offset is -(300 - 200) = -100.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, -(3.0f * height - scroll->getViewSize().height))
        << "the top of the list shows";
    // "QQ" names no country: the first country row's flag.
    const auto* countries = DataManager::Instance()->GetTable<CountryData>("countrycode");
    // Fatal, because front() on an empty container is undefined.
    ASSERT_FALSE(countries->GetContainer().empty());
    // The expected flag is set by the shared helper on a spare sprite and the frame names are
    // compared, so the test does not depend on how flag pictures are named.
    engine::Sprite* expected = engine::Sprite::create();
    SetNationalFlagImage(expected, countries->GetContainer().front()->flagCode);
    EXPECT_EQ(rows[1]->GetFlag()->getDisplayFrameName(), expected->getDisplayFrameName());
    EXPECT_EQ(TextOf(popup->GetLabel("_tRankDesc")), "Your best: 12,345 points, rank 7");
    EXPECT_FALSE(popup->GetLabel("_tStaticNoRecorder")->isVisible());
    EXPECT_EQ(rows[2]->GetRow().lordId, 9999) << "an unknown lord is still listed";
}

TEST_F(UnificationRankTest, WithoutRowsTheNoRecorderTextShowsAndTheOwnLineStays) {
    // Both halves are empty at once: no rows from the lobby, and an own record that was not
    // reached.
    EnterWithRanking({}, false);
    LobbyDadivedPopupRank* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetRows().empty());
    EXPECT_TRUE(popup->GetLabel("_tStaticNoRecorder")->isVisible());
    EXPECT_EQ(TextOf(popup->GetLabel("_tStaticNoRecorder")), "Nobody has a record yet.");
    EXPECT_EQ(TextOf(popup->GetLabel("_tRankDesc")), "No record yet") << "never unified: the no-record text";
    // An empty list still gets its container, so code that scrolls or measures the list does not
    // meet a null.
    ASSERT_NE(popup->GetScroll()->getContainer(), nullptr);
}

TEST_F(UnificationRankTest, TheCloseButtonAndTheBackKeyCloseIt) {
    EnterWithRanking({{"Kestrel", 900, 1, 1, 3, "CN"}}, false);
    // Both ways of closing run in one session, which also shows that a new popup can be opened
    // after one has been closed.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        LobbyDadivedPopupRank* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->IsClosed());
        if (byBackKey)
            harness_.backKey();
        else
            Tap(popup->GetCloseButton());
        FramesFor(0.05);
        EXPECT_TRUE(popup->IsClosed());
        // Closing hides the popup but leaves it on the hub in this set-up, so the test removes it
        // itself before opening the next.
        EXPECT_FALSE(popup->isVisible());
        popup->removeFromParent();
    }
}

}  // namespace
}  // namespace unification_ui_test
