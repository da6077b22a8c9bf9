// The ranking reward the lobby hub shows in its start-up when the lobby server has sent one, with the
// sample account signed in through the loopback lobby server: the rank and score, the reward lines packed
// from the first one down, a reward id without a row, and OK closing it so that the start-up goes on.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Util/Formatting.h"

namespace lobby_ui_test {
namespace {

using Type = RankingRewardType::eRankingRewardType;

class LobbyRankingRewardPopUpTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        // id, rank type, bound, currency, money, three card values, item id, item count, emblem, grade.
        lobby_popup_test::BindRows<RankRewardData>(
            "rank_reward", {{"1", "rank", "10", "coin", "1500", "0", "0", "0", "0", "0", "0", "1"},
                            {"2", "rank", "20", "cash", "0", "0", "0", "0", "0", "0", "4", "1"},
                            {"3", "cutline", "30", "cash", "40", "0", "0", "0", "7", "2", "0", "2"},
                            {"4", "score", "40", "coin", "2500", "3", "2", "1", "5", "3", "2", "3"},
                            {"5", "score", "50", "coin", "0", "9", "9", "0", "0", "0", "0", "3"}});
        LogIn();
    }
    LobbyRankingRewardPopUp* Shown() const {
        return hub_ == nullptr ? nullptr
                               : dynamic_cast<LobbyRankingRewardPopUp*>(
                                     hub_->GetHeldPopUp(LobbyUI::LobbyPopup::RankingReward));
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
    static std::string Emblem(int id) {
        return DataManager::Instance()->GetTable<EmblemData>("emblem")->GetData(id)->name;
    }
    // The shown lines: the icon type each shows and its text.
    static std::vector<std::pair<int, std::string>> Lines(const LobbyRankingRewardPopUp* popup) {
        std::vector<std::pair<int, std::string>> lines;
        bool hiddenSeen = false;
        for (int i = 0; i < LobbyRankingRewardPopUp::kLines; ++i) {
            const auto& line = popup->GetLine(i);
            if (!line.node->isVisible()) {
                hiddenSeen = true;
                continue;
            }
            EXPECT_FALSE(hiddenSeen) << "line " << i + 1 << " shown below a hidden one";
            int type = -1, icons = 0;
            const engine::Sprite* order[] = {line.money, line.card, line.stuff, line.emblem};
            for (int k = 0; k < 4; ++k)
                if (order[k]->isVisible()) type = k, ++icons;
            EXPECT_EQ(icons, 1) << "line " << i + 1 << " shows one icon";
            lines.emplace_back(type, line.desc->getString());
        }
        return lines;
    }
};

// Pushed by the lobby server: reward 4 (everything), score 12,345, rank 7 of the ranking.
TEST_F(LobbyRankingRewardPopUpTest, TheStartUpShowsThePushedRewardAndGoesOnAfterOk) {
    Replies::RankingReward reward;
    reward.kind = 4;
    reward.value1 = 12345;
    reward.value2 = 7;
    reward.value3 = 0;
    server_.Push(reward);
    ASSERT_TRUE(Pump([] { return account().rankingReward != nullptr; }));
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return Shown() != nullptr; }));
    LobbyRankingRewardPopUp* popup = Shown();
    engine::clearAssertionLog();
    lobby_popup_test::ExpectWhole("LobbyRankingRewardPopUp", popup);
    EXPECT_EQ(popup->GetText("_tTitle"), T("rank_reward_popup_title"));
    EXPECT_EQ(popup->GetText("_tStaticRewardDesc"), T("rank_reward_popup_desc"));
    EXPECT_EQ(popup->GetText("_tRank"), RankDataToString(0, 7));
    EXPECT_EQ(popup->GetText("_tScore"), "12,345");
    const std::vector<std::pair<int, std::string>> expected = {
        {Type::MONEY, FormatString(T("rank_reward_money_format"), T("ui_lobby_mailbox_coin"), 2500)},
        {Type::CARD, FormatString(T("rank_reward_card_format"), 3, 2, 1)},
        {Type::STUFF, FormatString(T("rank_reward_stuff_format"), 5, 3)},
        {Type::EMBLEM, FormatString(T("rank_reward_emblem_format"), Emblem(2))},
    };
    EXPECT_EQ(Lines(popup), expected);
    EXPECT_FALSE(Idle()) << "the start-up waits for the popup";
    Tap(popup->GetOkButton());
    ASSERT_TRUE(Frames([this] { return Shown() == nullptr; }));
    ASSERT_TRUE(Frames([this] { return Idle(); }));
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
}

struct PackingCase {
    const char* name;
    int rewardId;
    std::vector<int> types;  // the shown lines' icon types, from line 1 down
};

TEST_F(LobbyRankingRewardPopUpTest, TheLinesArePackedFromTheFirstInTheirOrder) {
    EnterIdleLobby();
    const PackingCase cases[] = {
        {"money only", 1, {Type::MONEY}},
        {"only an emblem", 2, {Type::EMBLEM}},
        {"cash and an item, no card: the item on line 2", 3, {Type::MONEY, Type::STUFF}},
        {"everything", 4, {Type::MONEY, Type::CARD, Type::STUFF, Type::EMBLEM}},
        {"card values without a count: nothing", 5, {}},
    };
    for (const PackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        hub_->ShowRankingRewardUI(c.rewardId, 900, 3, 1);
        ASSERT_NE(Shown(), nullptr);
        std::vector<int> types;
        for (const auto& line : Lines(Shown()))
            types.push_back(line.first);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(Shown()->GetText("_tRank"), RankDataToString(1, 3));
        Tap(Shown()->GetOkButton());
        ASSERT_TRUE(Frames([this] { return Shown() == nullptr; }));
    }
    // Cash names its currency; the item line names the item and the count.
    hub_->ShowRankingRewardUI(3, 900, 3, 1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetLine(0).desc->getString(),
              FormatString(T("rank_reward_money_format"), T("ui_lobby_mailbox_cash"), 40));
    EXPECT_EQ(Shown()->GetLine(1).desc->getString(), FormatString(T("rank_reward_stuff_format"), 7, 2));
    EXPECT_TRUE(Shown()->GetLine(0).money->isVisible());
}

// A reward id from the server that is no row of the table shows the rank and the score and no reward
// at all (not the first row's), and OK still closes it.
TEST_F(LobbyRankingRewardPopUpTest, ARewardIdWithoutARowShowsNoReward) {
    EnterIdleLobby();
    for (int id : {0, 6, 255, -1}) {
        SCOPED_TRACE(id);
        hub_->ShowRankingRewardUI(id, 1234567, 12, 2);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_TRUE(Lines(Shown()).empty());
        EXPECT_EQ(Shown()->GetText("_tScore"), "1,234,567");
        EXPECT_EQ(Shown()->GetText("_tRank"), T("rank_type_notenoughplaycount"));
        const engine::Sprite* emblem = dynamic_cast<const engine::Sprite*>([&] {
            for (const auto& bound : Shown()->GetDeclaredMembers())
                if (bound.first == "_sEmblem") return bound.second;
            return static_cast<const engine::Node*>(nullptr);
        }());
        ASSERT_NE(emblem, nullptr);
        EXPECT_FALSE(emblem->isVisible());
        Tap(Shown()->GetOkButton());
        ASSERT_TRUE(Frames([this] { return Shown() == nullptr; }));
    }
}

}  // namespace
}  // namespace lobby_ui_test
