// The popup factory: which kinds it makes, from which file and of which class; kinds it does not make
// read nothing. And every popup it knows opens from its shipped layout with all its members bound,
// announces its opening code when shown and its close when closed.
#include <gtest/gtest.h>

#include <map>
#include <typeinfo>

#include "Common/Classes/Game/UI/Card/Lord/LordCardInfomationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Artifice.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeDegradeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeSwapCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeTakeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ExhaustedAll.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_GardenResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_LibraryResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_MapWarp.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Upgrade.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleManToManPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSiegePopUp.h"
#include "Common/Classes/Game/UI/PopUp/CasinoPopUp.h"
#include "Common/Classes/Game/UI/PopUp/DeFeatPopup.h"
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"
#include "Common/Classes/Game/UI/PopUp/RSPPopUp.h"
#include "Common/Classes/Game/UI/PopUp/SelectArtificeTargetPopUp.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"

namespace {

class PopUpManagerTest : public ui_test::ScreenTest {
protected:
    // The lobby library's kind, installed as the application installs it.
    void SetUp() override {
        ui_test::ScreenTest::SetUp();
        // This kind is not one of the factory's own rows, so without this call the test over all
        // kinds would not meet the lord card popup.
        LordCardInfomationPopUp::InstallKind();
    }
    void TearDown() override {
        // Registrations are static and survive DestroyInstance, so the kind has to be taken out by
        // itself or it would stay listed for later tests.
        PopUpManager::UnregisterKind(LordCardInfomationPopUp::kKind);
        // A new instance for each test starts the read count afresh, which the test expecting
        // exactly one read relies on.
        PopUpManager::DestroyInstance();
        ui_test::ScreenTest::TearDown();
    }
    PopUpManager* factory() { return PopUpManager::Instance(); }
};

// What one kind should look like, written out here instead of taken from the factory's table, so a
// changed row shows up as a failure.
struct KindCase {
    int kind;
    const char* className;
    const char* file;
    // A type cannot be stored as data, so each case carries a pointer to the Is<T> check for its
    // class.
    bool (*isClass)(engine::Node*);
    int openCode;  // -1: not a popup base
};

// True for T and for classes derived from it, and false for a null node.
template <typename T>
bool Is(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

// Each KindCase runs as a test of its own with a fresh factory, so one broken layout does not hide
// the results of the others.
class PopUpKindTest : public PopUpManagerTest, public ::testing::WithParamInterface<KindCase> {};

// Checks the row first and then the popup made from it, so a wrong name or file is told apart from
// a layout that yields the wrong class.
TEST_P(PopUpKindTest, MakesTheKindsClassFromItsFile) {
    const KindCase& c = GetParam();
    const PopUpManager::Kind* row = PopUpManager::Find(c.kind);
    // Fatal, because the row is read on the next lines.
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, c.className);
    EXPECT_STREQ(row->layoutFile, c.file);
    engine::Node* popup = factory()->GetSpecificTypePopUp(c.kind, layer_);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(c.isClass(popup));
    // The layer is passed only for the layout to bind to. Placing the popup is left to the caller,
    // and that step is what triggers its announcement.
    EXPECT_EQ(popup->getParent(), nullptr) << "handed back unplaced";
    // Kind 42 is the case here without PopUpBase and so without an open code. A popup that lost
    // that base would land in the else branch and fail there, since its case expects a real code.
    if (auto* base = dynamic_cast<PopUpBase*>(popup)) {
        EXPECT_EQ(base->GetOpenCode(), c.openCode);
    } else {
        EXPECT_EQ(c.openCode, -1);
    }
}

// The name is the one the layout is registered under and may differ from the C++ class, as with
// LoadingDice for LoadingDicePopUp. Some files are listed without their extension, and the
// comparison is exact, so a new case must copy the row's spelling.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PopUpKindTest,
    ::testing::Values(
        KindCase{3, "BattleManToManPopUp", "common/ccbi/BattleManToManPopUp.ccbi", &Is<BattleManToManPopUp>,
                 4},
        KindCase{4, "BattleSiegePopUp", "common/ccbi/BattleSiegePopUp.ccbi", &Is<BattleSiegePopUp>, 6},
        KindCase{5, "FortressManagementPopUp", "common/ccbi/FortressManagementPopUp.ccbi",
                 &Is<FortressManagementPopUp>, 8},
        KindCase{6, "FortressInformationPopUp", "common/ccbi/FortressInformationPopUp.ccbi",
                 &Is<FortressInformationPopUp>, 10},
        KindCase{7, "FortressPayPopUp", "common/ccbi/FortressPayPopUp.ccbi", &Is<FortressPayPopUp>, 12},
        KindCase{8, "UserInformationPopUp", "common/ccbi/UserInformationPopUp.ccbi",
                 &Is<UserInformationPopUp>, 14},
        KindCase{9, "CasinoPopUp", "common/ccbi/CasinoPopUp.ccbi", &Is<CasinoPopUp>, 50},
        KindCase{10, "AlertPopUp_Text", "common/ccbi/AlertPopUp_Text.ccbi", &Is<AlertPopUp_Text>, 18},
        KindCase{11, "AlertPopUp_Image", "common/ccbi/AlertPopUp_Image.ccbi", &Is<AlertPopUp_Image>, 20},
        KindCase{12, "AlertPopUp_LibraryResult", "common/ccbi/AlertPopUp_LibraryResult.ccbi",
                 &Is<AlertPopUp_LibraryResult>, 22},
        KindCase{13, "AlertPopUp_Artifice", "common/ccbi/AlertPopUp_Artifice.ccbi", &Is<AlertPopUp_Artifice>,
                 24},
        KindCase{14, "AlertPopUp_ArtificeSwapCastle", "common/ccbi/AlertPopUp_ArtificeSwapCastle.ccbi",
                 &Is<AlertPopUp_ArtificeSwapCastle>, 26},
        KindCase{15, "AlertPopUp_ArtificeTakeCastle", "common/ccbi/AlertPopUp_ArtificeTakeCastle.ccbi",
                 &Is<AlertPopUp_ArtificeTakeCastle>, 28},
        KindCase{16, "AlertPopUp_ArtificeDegradeCastle", "common/ccbi/AlertPopUp_ArtificeDegradeCastle.ccbi",
                 &Is<AlertPopUp_ArtificeDegradeCastle>, 30},
        KindCase{17, "AlertPopUp_MapWarp", "common/ccbi/AlertPopUp_MapWarp.ccbi", &Is<AlertPopUp_MapWarp>,
                 32},
        KindCase{18, "AlertPopUp_Upgrade", "common/ccbi/AlertPopUp_Upgrade.ccbi", &Is<AlertPopUp_Upgrade>,
                 34},
        KindCase{19, "TwoButtonPopUp", "common/ccbi/TwoButtonPopUp.ccbi", &Is<TwoButtonPopUp>, 36},
        KindCase{22, "BattleResultPopUp", "common/ccbi/BattleResultPopUp.ccbi", &Is<BattleResultPopUp>, 44},
        KindCase{23, "SelectArtificeTargetPopUp", "common/ccbi/Z_IngameUiSelArtificeTarget.ccbi",
                 &Is<SelectArtificeTargetPopUp>, 46},
        KindCase{24, "DecideTurnPopUp", "common/ccbi/DecideTurnPopUp.ccbi", &Is<DecideTurnPopUp>, 48},
        KindCase{25, "RSPPopUp", "common/ccbi/RSPPopUp.ccbi", &Is<RSPPopUp>, 52},
        KindCase{28, "WinningConditionPopUp", "common/ccbi/WinningConditionPopUp.ccbi",
                 &Is<WinningConditionPopUp>, 58},
        KindCase{30, "IngamePopUpMessage", "common/ccbi/IngamePopUpMessage", &Is<IngamePopUpMessage>, 62},
        KindCase{31, "UserBettingPopUp", "common/ccbi/UserBettingPopUp", &Is<UserBettingPopUp>, 64},
        KindCase{34, "DeFeatPopup", "common/ccbi/InGameUiDefeatPopup.ccbi", &Is<DeFeatPopup>, 68},
        KindCase{35, "BattleSelectPopUp", "common/ccbi/BattleSelectPopUp.ccbi", &Is<BattleSelectPopUp>, 72},
        KindCase{42, "AlertPopUp_Input", "common/ccbi/AlertPopUp_Input", &Is<AlertPopUp_Input>, -1},
        KindCase{43, "LoadingDice", "common/ccbi/LoadingDice.ccbi", &Is<LoadingDicePopUp>, 90},
        KindCase{47, "AlertPopUp_GardenResult", "common/ccbi/AlertPopUp_GardenResult.ccbi",
                 &Is<AlertPopUp_GardenResult>, 98},
        KindCase{48, "AlertPopUp_ExhaustedAll", "common/ccbi/AlertPopUp_ExhaustedAll.ccbi",
                 &Is<AlertPopUp_ExhaustedAll>, 100}));

TEST_F(PopUpManagerTest, KindsItDoesNotMakeGiveNoneAndReadNothing) {
    // Covers numbers below the first kind as well as gaps between made kinds, such as 29 between
    // 28 and 30.
    for (int kind : {0, 1, 2, 38, 49, -3, 29, 41}) {
        // Taken anew for each kind; an unchanged count shows that the number was refused before
        // any layout was read.
        const int reads = factory()->GetReadCount();
        EXPECT_EQ(factory()->GetSpecificTypePopUp(kind, layer_), nullptr) << kind;
        EXPECT_EQ(factory()->GetReadCount(), reads) << kind;
    }
}

TEST_F(PopUpManagerTest, AMissingFileGivesNone) {
    // With no search paths and the root moved to the writable directory, the layout cannot be
    // found although the kind itself is known.
    engine::FileUtils::getInstance().setSearchPaths({});
    engine::FileUtils::getInstance().setResourceRoot(harness_.writableDir());
    harness_.clearNotifications();
    EXPECT_EQ(factory()->GetSpecificTypePopUp(POPUP_ALERT_TEXT, layer_), nullptr);
    // The failed attempt counts as a read, which sets this case apart from an unknown kind, where
    // the count does not move.
    EXPECT_EQ(factory()->GetReadCount(), 1);
    EXPECT_TRUE(Posts("PopUp").empty());
}

TEST_F(PopUpManagerTest, TheKindTableIsInKindOrderWithoutRepeats) {
    // One strict comparison covers both order and repeats: 3, 4, 4 fails at the third row because
    // 4 is not greater than 4. Starting from 0 also rules out zero and negative kinds.
    int previous = 0;
    for (const PopUpManager::Kind& kind : PopUpManager::Kinds()) {
        EXPECT_GT(kind.type, previous);
        EXPECT_GE(kind.type, PopUpManager::kFirstKind);
        EXPECT_LE(kind.type, PopUpManager::kLastKind);
        EXPECT_NE(kind.type, PopUpManager::kUnusedKind);
        previous = kind.type;
    }
}

// A kind registered from outside the table (a library that uses the factory itself): made, listed in kind
// order, replaced by a second registration, taken away again; the refused registrations change nothing.
TEST_F(PopUpManagerTest, ARegisteredKindIsMadeListedInOrderAndTakenAwayAgain) {
    // The number is searched for instead of fixed, so the test keeps working when a new popup
    // takes a free one. Zero means not found yet and ends the loop once it changes.
    int unmade = 0;  // a kind nobody makes
    for (int type = PopUpManager::kFirstKind; type <= PopUpManager::kLastKind && unmade == 0; ++type)
        if (type != PopUpManager::kUnusedKind && PopUpManager::Find(type) == nullptr) unmade = type;
    // With every number taken, the rest of the test would have no kind to register, so it stops
    // here.
    ASSERT_NE(unmade, 0);
    const std::size_t before = PopUpManager::Kinds().size();
    // Borrows the class and layout of an existing popup, so the new kind can really be made and
    // not just listed.
    const PopUpManager::Kind two = {unmade, "TwoButtonPopUp", "common/ccbi/TwoButtonPopUp.ccbi",
                                    [] { return static_cast<engine::Node*>(TwoButtonPopUp::create()); }};
    // Each entry has a single reason to be refused: the first three carry a number that may not be
    // registered, the last two a free number but no create function or no class name.
    for (const PopUpManager::Kind& refused :
         {PopUpManager::Kind{38, two.className, two.layoutFile, two.create},
          PopUpManager::Kind{49, two.className, two.layoutFile, two.create},
          PopUpManager::Kind{POPUP_ALERT_TEXT, two.className, two.layoutFile, two.create},
          PopUpManager::Kind{two.type, two.className, two.layoutFile, nullptr},
          PopUpManager::Kind{two.type, nullptr, two.layoutFile, two.create}}) {
        EXPECT_FALSE(PopUpManager::RegisterKind(refused)) << refused.type;
    }
    EXPECT_EQ(PopUpManager::Kinds().size(), before);
    // The size alone would not show that a refused registration had overwritten a row of the
    // table, so the row's name is checked too.
    EXPECT_STREQ(PopUpManager::Find(POPUP_ALERT_TEXT)->className, "AlertPopUp_Text");

    ASSERT_TRUE(PopUpManager::RegisterKind(two));
    ASSERT_TRUE(PopUpManager::RegisterKind(two));  // again: replaces, no second row
    EXPECT_EQ(PopUpManager::Kinds().size(), before + 1);
    // The kind was registered last but has to appear at its number's place, so the whole list is
    // walked again.
    int previous = 0;
    for (const PopUpManager::Kind& kind : PopUpManager::Kinds()) {
        EXPECT_GT(kind.type, previous);
        previous = kind.type;
    }
    // Registration is static, while making goes through the instance; this shows that the instance
    // sees the new row.
    engine::Node* popup = factory()->GetSpecificTypePopUp(unmade, layer_);
    EXPECT_NE(dynamic_cast<TwoButtonPopUp*>(popup), nullptr);

    PopUpManager::UnregisterKind(unmade);
    PopUpManager::UnregisterKind(POPUP_ALERT_TEXT);  // a kind of the table stays
    EXPECT_EQ(PopUpManager::Kinds().size(), before);
    EXPECT_NE(PopUpManager::Find(POPUP_ALERT_TEXT), nullptr);
    // Once unregistered, the number behaves like one that was never known: no popup and no read.
    const int reads = factory()->GetReadCount();
    EXPECT_EQ(factory()->GetSpecificTypePopUp(unmade, layer_), nullptr);
    EXPECT_EQ(factory()->GetReadCount(), reads);
}

// The popups that announce themselves otherwise than on "PopUp" with their codes: the opening on
// another notification or not at all (null), the close's payload on their close notification.
struct Announcement {
    const char* openNotification;
    const char* closePayload;           // null: the close code
    const char* openPayload = nullptr;  // null: the open code
};

// Null means that the popup follows the common rule. A row whose fields are all null is something
// else: it opens silently but still closes with its close code. The map is static, so the returned
// pointer stays valid.
const Announcement* OwnAnnouncement(int kind) {
    static const std::map<int, Announcement> kinds = {
        {POPUP_FORTRESS_INFORMATION, {nullptr, nullptr}},
        {POPUP_USER_INFORMATION, {nullptr, nullptr}},
        {POPUP_TWO_BUTTON, {PopUpBase::kNotification, "<object>"}},
        {POPUP_BATTLE_RESULT, {nullptr, nullptr}},
        {POPUP_USER_BETTING, {"UserBettingPopUp", nullptr}},
        {POPUP_LORD_CARD_INFORMATION, {"PopUpUI", "1", "0"}},
    };
    const auto it = kinds.find(kind);
    return it != kinds.end() ? &it->second : nullptr;
}

// Every kind the factory knows, now and as later popups add theirs.
TEST_F(PopUpManagerTest, EveryPopUpOpensFromItsShippedLayout) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(PopUpManager::Kinds().empty());
    for (const PopUpManager::Kind& kind : PopUpManager::Kinds()) {
        // Puts the kind's number and class on every failure in this round, since one test walks
        // through all of them.
        SCOPED_TRACE(std::string("kind ") + std::to_string(kind.type) + " " + kind.className);
        // Both logs are emptied for each kind, so what is found below comes from this popup and
        // not from the one before.
        engine::clearAssertionLog();
        harness_.clearNotifications();
        engine::Node* popup = factory()->GetSpecificTypePopUp(kind.type, layer_);
        ASSERT_NE(popup, nullptr);
        // Closing takes the popup off the layer and could destroy it, yet its parent and close
        // code are still read afterwards. The release at the end of the round matches this.
        popup->retain();
        // The message is built only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(engine::assertionLog().empty())
            << "a member nobody took: " << engine::assertionLog().front();
        auto* members = dynamic_cast<IBoundMemberList*>(popup);
        ASSERT_NE(members, nullptr) << "every popup lists its members";
        // Checked before the unbound members, because a popup that declared none would pass that
        // check without proving anything.
        EXPECT_FALSE(members->GetDeclaredMembers().empty());
        EXPECT_TRUE(members->GetUnboundMembers().empty()) << members->GetUnboundMembers().front();

        auto* base = dynamic_cast<PopUpBase*>(popup);
        if (base != nullptr) {
            const Announcement* own = OwnAnnouncement(kind.type);
            const char* openOn = own != nullptr ? own->openNotification : PopUpBase::kNotification;
            // Making and showing are separate steps, and a popup that posted while its layout was
            // being read would announce itself too early.
            EXPECT_TRUE(Posts("PopUp").empty()) << "nothing announced before it is shown";
            base->setParentWithDefaultPosition(layer_);
            if (openOn == nullptr) {
                EXPECT_TRUE(Posts("PopUp").empty()) << "announces nothing when shown";
            } else {
                const bool ownOpen = own != nullptr && own->openPayload != nullptr;
                // Comparing the whole list also catches a second post. Kind 3 has open code 4 and
                // must give {"4"} on the common notification, while the lord card popup must give
                // {"0"} on "PopUpUI".
                EXPECT_EQ(Posts(openOn),
                          (std::vector<std::string>{ownOpen ? std::string(own->openPayload)
                                                            : std::to_string(base->GetOpenCode())}));
            }
            // Opening and closing may use the same notification name, so the opening post has to
            // go before the closes are counted.
            harness_.clearNotifications();
            base->CloseWithOwnCode();
            const std::vector<std::string> closes = Posts(base->GetCloseNotification());
            // Fatal, because the first entry is read next.
            ASSERT_EQ(closes.size(), 1u);
            const bool own_payload = own != nullptr && own->closePayload != nullptr;
            EXPECT_EQ(closes.front(),
                      own_payload ? std::string(own->closePayload) : std::to_string(base->GetCloseCode()));
            // Closing has to take the popup off the layer as well as announce it.
            EXPECT_EQ(base->getParent(), nullptr);
        } else {
            // A popup without PopUpBase has no placing or closing of its own, so it is added by
            // hand, lives through one frame and is removed, and must stay silent on "PopUp".
            layer_->addChild(popup);
            harness_.step(1);
            popup->removeFromParentAndCleanup(true);
            EXPECT_TRUE(Posts("PopUp").empty());
        }
        popup->release();
        // Lets whatever the closing left for the next frame happen before the next kind clears the
        // logs.
        harness_.step(1);
    }
}

}  // namespace
