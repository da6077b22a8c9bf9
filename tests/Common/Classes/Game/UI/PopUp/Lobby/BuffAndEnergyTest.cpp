// The national buff and the energy refill over the lobby hub, with the sample account signed in through
// the loopback lobby server, opened and answered by taps through touch dispatch: the nation count with a
// lord's default general, the bonus and step texts; the refill's price check, its request and both
// answers, and a stale answer of an earlier request that must not pass for the refill's.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpBuff.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Util/Formatting.h"

namespace lobby_ui_test {
namespace {

const _GENERAL_DATA* General(int id) {
    for (const auto& row : DataManager::Instance()->GetTable<GeneralData>("general")->GetContainer())
        if (row->id == id) return row.get();
    return nullptr;
}

// The first general ids of a nation, or of any other nation.
std::vector<int> Generals(int nation, bool ofNation, std::size_t n) {
    std::vector<int> ids;
    for (const auto& row : DataManager::Instance()->GetTable<GeneralData>("general")->GetContainer())
        if ((row->nation == nation) == ofNation && ids.size() < n) ids.push_back(row->id);
    return ids;
}

class BuffAndEnergyTest : public LobbyHubTest {
public:
    std::vector<NoticePopUpUI*> NoticesOn(engine::Node* parent) const {
        std::vector<NoticePopUpUI*> notices;
        for (engine::Node* child : parent->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) notices.push_back(notice);
        return notices;
    }
    LobbyPopUpEnergy* OpenEnergy() {
        TapBar("_btnBuyEnergy");
        EXPECT_TRUE(Frames([this] { return hub_->GetEnergyPopUp() != nullptr; }));
        return dynamic_cast<LobbyPopUpEnergy*>(hub_->GetEnergyPopUp());
    }
};

// Two generals of the player's nation, two of another and an empty slot whose default general (from
// the lord's row) is of the player's nation: 3.
TEST_F(BuffAndEnergyTest, TheNationCountTakesTheLordsDefaultGeneralForAnEmptySlot) {
    LogIn();
    Account& me = account();
    std::shared_ptr<_InvenLordCardInfo> lordCard =
        me.GetLordCardInfo(static_cast<std::int32_t>(me.userInfo.deck.lord));
    ASSERT_TRUE(lordCard);
    const _LORD_DATA* lord = nullptr;
    for (const auto& row : DataManager::Instance()->GetTable<LordData>("lord")->GetContainer())
        if (row->id == lordCard->lordId) lord = row.get();
    ASSERT_NE(lord, nullptr);
    const _GENERAL_DATA* byDefault = General(lord->defaultGeneral[4]);
    ASSERT_NE(byDefault, nullptr);
    const int nation = byDefault->nation;
    const std::vector<int> ours = Generals(nation, true, 2);
    const std::vector<int> theirs = Generals(nation, false, 2);
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    const int ids[4] = {ours[0], theirs[0], ours[1], theirs[1]};
    for (int k = 0; k < 4; ++k)
        me.GetGeneralCardInfo(static_cast<std::int32_t>(me.userInfo.deck.generals[k]))->generalId =
            static_cast<std::uint16_t>(ids[k]);
    me.userInfo.deck.generals[4] = 0;
    me.userInfo.nationId = static_cast<std::uint8_t>(nation);
    me.userInfo.nationValue = static_cast<std::uint8_t>(nation % 4 + 1);
    EXPECT_EQ(LobbyPopUpBuff::CountNationGenerals(me), 3);

    EnterIdleLobby();
    TapMember("_btnNationalBuff");
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NationalBuff) != nullptr; }));
    auto* popup = dynamic_cast<LobbyPopUpBuff*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NationalBuff));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCount(), 3);
    TextManager* texts = TextManager::Instance();
    const auto* buffs = DataManager::Instance()->GetTable<NationalbuffData>("national_buff");
    EXPECT_EQ(popup->GetText("_tBuff"), FormatString(texts->GetText("nationalbuff_increase"),
                                                     buffs->GetDataToGneralCount(3)->bonusPercent, 3));
    const std::string name = texts->GetText(("nationalbuff_national_" + std::to_string(nation)).c_str());
    EXPECT_EQ(popup->GetText("_tCurNational"), FormatString(texts->GetText("nationalbuff_current"), name));
    EXPECT_EQ(popup->GetText("_tDesc_1"), FormatString(texts->GetText("nationalbuff_buff_desc_1"), name,
                                                       buffs->GetContainer()[0]->generalCount));
    EXPECT_EQ(popup->GetText("_tDesc_4"), FormatString(texts->GetText("nationalbuff_buff_desc_2"), name,
                                                       buffs->GetContainer()[3]->generalCount));
    EXPECT_EQ(popup->GetText("_tPercent_2"), "+" + std::to_string(buffs->GetContainer()[1]->bonusPercent));
    engine::clearAssertionLog();
    lobby_popup_test::ExpectWhole("LobbyPopUpBuff", popup);
    // A touch anywhere takes it away.
    Tap(hub_->GetMember("_btnShop"));
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NationalBuff) == nullptr; }));
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

// A general or a lord the tables do not know counts for no nation (not for the first row's).
TEST_F(BuffAndEnergyTest, AnUnknownGeneralCountsForNoNation) {
    LogIn();
    Account& me = account();
    const auto& generals = DataManager::Instance()->GetTable<GeneralData>("general")->GetContainer();
    me.userInfo.nationId = static_cast<std::uint8_t>(generals.front()->nation);
    for (std::uint32_t uid : me.userInfo.deck.generals)
        me.GetGeneralCardInfo(static_cast<std::int32_t>(uid))->generalId = 9999;
    me.userInfo.deck.lord = 0;  // no lord card: an empty slot has no default general
    me.userInfo.deck.generals[2] = 0;
    EXPECT_EQ(LobbyPopUpBuff::CountNationGenerals(me), 0);
}

struct CashCase {
    std::uint32_t cash;  // what the account holds (the price is 10)
    bool sends;
};

TEST_F(BuffAndEnergyTest, OkSendsTheRefillOnlyWithCashOfAtLeastThePrice) {
    LogIn();
    ASSERT_EQ(LobbyPopUpEnergy::Price(), 10);
    // The refill last: after it the top bar's charge button is off.
    for (const CashCase c : {CashCase{9, false}, CashCase{0, false}, CashCase{10, true}}) {
        SCOPED_TRACE(c.cash);
        account().userInfo.cash = c.cash;
        EnterIdleLobby();
        LobbyPopUpEnergy* popup = OpenEnergy();
        ASSERT_NE(popup, nullptr);
        auto* count = dynamic_cast<engine::Label*>(popup->GetMember("_tCount"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "x10");
        const int before = Received(259);
        Tap(popup->GetOkButton());
        if (!c.sends) {
            FramesFor(0.2);
            EXPECT_EQ(Received(259), before);
            EXPECT_TRUE(popup->IsIdle());
            EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying()) << "no spinner without a request";
            ASSERT_EQ(NoticesOn(popup).size(), 1u);
            EXPECT_EQ(NoticesOn(popup)[0]->GetKind(), LobbyPopUpEnergy::kNoticeNotEnoughCash);
            Tap(popup->GetCancelButton());
            ASSERT_TRUE(Frames([this] { return hub_->GetEnergyPopUp() == nullptr; }));
            continue;
        }
        EXPECT_FALSE(popup->IsIdle());
        EXPECT_TRUE(IndicatorManager::Instance()->IsPlaying());
        ASSERT_TRUE(Frames([this] { return hub_->GetEnergyPopUp() == nullptr; })) << "59 closes it";
        EXPECT_EQ(Received(259), before + 1);
        EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
        EXPECT_FALSE(
            hub_->GetTopBar()->GetNode("_btnBuyEnergy")->isVisible() &&
            dynamic_cast<engine::ControlButton*>(hub_->GetTopBar()->GetNode("_btnBuyEnergy"))->isEnabled())
            << "the charge button is off after a refill";
    }
}

// The server refuses (it holds less cash than the client thinks) while the lobby service still shows the
// success of an earlier request: the refill waits for its own answer and shows notice 8; the popup stays.
TEST_F(BuffAndEnergyTest, ARefusedRefillShowsItsNoticeEvenAfterAnEarlierSuccess) {
    testsupport::TestAccount sample = HubAccount();
    sample.user.cash = 4;
    LogIn(sample);
    account().userInfo.cash = 500;
    EnterIdleLobby();
    LobbyPopUpEnergy* popup = OpenEnergy();
    ASSERT_NE(popup, nullptr);
    lobby().SetDone(GameLobby::kSucceeded, GameLobbyType::kSuccessResult);  // an earlier answer, still there
    Tap(popup->GetOkButton());
    FramesFor(0.05);
    EXPECT_NE(hub_->GetEnergyPopUp(), nullptr) << "the earlier success did not pass for the refill's";
    ASSERT_TRUE(Frames([&] { return popup->IsIdle(); }));
    EXPECT_EQ(Received(259), 1);
    ASSERT_EQ(NoticesOn(popup).size(), 1u);
    EXPECT_EQ(NoticesOn(popup)[0]->GetKind(), LobbyPopUpEnergy::kNoticePurchaseFailed);
    EXPECT_EQ(hub_->GetEnergyPopUp(), popup);
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    engine::clearAssertionLog();
    lobby_popup_test::ExpectWhole("LobbyPopUpEnergy", popup);
}

}  // namespace
}  // namespace lobby_ui_test
