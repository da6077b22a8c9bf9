// The artifices read the shipped tables and texts by default: each card's row by its id, the first
// defence row of an invocation time, the fortress names, and the texts the cards show.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/RecruitingCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "tests/Common/Classes/Game/UI/UITestSupport.h"

namespace {

// Each test loads the shipped data in SetUp and unloads it in TearDown, so the rows and texts it
// reads last only as long as its own body.
class ShippedArtificeTables : public ::testing::Test {
protected:
    void SetUp() override { ui_test::LoadShippedData(harness); }
    void TearDown() override { ui_test::UnloadShippedData(); }

    engine::testing::EngineHarness harness;
    // Bound while the fixture is constructed, which is before SetUp loads the data. Reads through
    // it therefore belong in the test bodies, not in other member initialisers.
    const IArtificeTables& tables = IArtificeTables::Default();
};

TEST_F(ShippedArtificeTables, EachIdReadsItsOwnRowAndAnIdPastTheTableReadsNone) {
    // Ids count from 1 to kCount inclusive. The two ids just outside that range, 0 and kCount + 1,
    // must give null below rather than wrap round or fall back to some row.
    for (int id = 1; id <= EArtifice::kCount; ++id) {
        const _ARTIFICE_DATA* row = tables.GetArtifice(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->id, id);
        EXPECT_FALSE(row->name.empty()) << id;
        // rfind with position 0 can only match at the very start, so a result of 0 would mean the
        // name still begins with the key prefix.
        EXPECT_NE(row->name.rfind("T:", 0), 0u) << "the name is the text, not its key";
    }
    EXPECT_EQ(tables.GetArtifice(0), nullptr);
    EXPECT_EQ(tables.GetArtifice(EArtifice::kCount + 1), nullptr) << "not the first row";
    const _ARTIFICE_DATA* absolute = tables.GetArtifice(EArtifice::AbsoluteDefence);
    EXPECT_EQ(absolute->kind, EArtificeKind::Defence);
    EXPECT_EQ(absolute->invocationTime, EInvocationTime::AbsoluteDefence);
}

// The lookup goes by kind and time together and returns a whole row, so comparing the id is enough
// to tell which card was found.
TEST_F(ShippedArtificeTables, TheDefenceRowOfEachTimeIsItsCard) {
    EXPECT_EQ(
        tables.GetArtificeFromInvocationTime(EArtificeKind::Defence, EInvocationTime::ArtificeDefence)->id,
        1);
    EXPECT_EQ(
        tables.GetArtificeFromInvocationTime(EArtificeKind::Defence, EInvocationTime::FortressDefence)->id,
        2);
    EXPECT_EQ(tables.GetArtificeFromInvocationTime(EArtificeKind::Defence, EInvocationTime::Confliction)->id,
              3);
}

TEST_F(ShippedArtificeTables, FortressNamesAndTextsComeFromTheLoadedData) {
    const FortressData* fortresses = DataManager::Instance()->GetTable<FortressData>("fortress");
    ASSERT_NE(fortresses, nullptr);
    const _FORTRESS_DATA& first = *fortresses->GetContainer().front();
    EXPECT_EQ(tables.GetFortressName(first.id), first.name);
    // Without this, the comparison above would also pass if both names were empty.
    EXPECT_FALSE(first.name.empty());
    EXPECT_EQ(tables.GetText("artifice_replace_question"),
              std::string(TextManager::Instance()->GetText("artifice_replace_question")));
    // An unknown key comes back unchanged. The check of the shipped keys further down relies on
    // this to recognise a missing text.
    EXPECT_EQ(tables.GetText("no_such_key_here"), "no_such_key_here");
}

// Every text a card or a special cell shows is in the shipped texts: a missing one shows its key.
TEST_F(ShippedArtificeTables, EveryGuideAndTitleTheCardsShowIsShipped) {
    // Keys the classes expose are taken from their constants, so a renamed key is followed here by
    // itself; the literals at the end have to be kept in step by hand.
    const char* const keys[] = {
        TakeFortressArtifice::kGuideKey,
        SwapFortressArtifice::kOwnGuideKey,
        SwapFortressArtifice::kEnemyGuideKey,
        DegradeFortressArtifice::kGuideKey,
        UpgradeFotressArtifice::kGuideKey,
        UpgradeCellInterface::kGuideKey,
        WarpArtifice::kGuideKey,
        WarpCellInterface::kGuideKey,
        RecruitingCellInterface::kGuideKey,
        "popup_recruitingcenter_title",
        "ui_shoprecruiting_desc",
        "artifice_replace_question",
    };
    for (const char* key : keys) {
        const std::string text = tables.GetText(key);
        EXPECT_FALSE(text.empty()) << key;
        // A std::string is compared with the characters of the key, not with its address, so
        // equality means the lookup fell back to the key.
        EXPECT_NE(text, key) << "no shipped text for " << key;
    }
}

TEST_F(ShippedArtificeTables, TheReplaceQuestionNamesTheHeldAndTheDrawnCard) {
    const std::string text = FormatString(tables.GetText("artifice_replace_question"), "Warp", "Steal");
    const size_t held = text.find("Warp");
    const size_t drawn = text.find("Steal");
    // Both finds must succeed before the order is compared: npos is the largest size_t, so a
    // missing second name would otherwise satisfy the less-than check.
    ASSERT_NE(held, std::string::npos) << text;
    ASSERT_NE(drawn, std::string::npos) << text;
    EXPECT_LT(held, drawn) << "the held card comes first, as the hand passes them";
}

TEST_F(ShippedArtificeTables, TheHandUsesTheShippedTimes) {
    ArtificeEvent hand;
    // The hand is given null here, so the times checked below are the ones it gets without a
    // caller supplying anything.
    hand.Initialize(nullptr);
    EXPECT_FALSE(hand.CheckUsable(EArtifice::Warp, EInvocationTime::Immediately));
    EXPECT_TRUE(hand.CheckUsable(EArtifice::Warp, EInvocationTime::AfterAction));
    EXPECT_TRUE(hand.CheckUsable(EArtifice::Prosperity, EInvocationTime::Immediately));
    // The card's row holds the time AbsoluteDefence, yet it is usable at FortressDefence as well,
    // so CheckUsable cannot be a plain comparison with the row's time.
    EXPECT_TRUE(hand.CheckUsable(EArtifice::AbsoluteDefence, EInvocationTime::FortressDefence));
    hand.Destroy();
}

}  // namespace
