// The local profile played before the account service is installed.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Scene/LocalAccountProfile.h"
#include "Common/Classes/Game/UI/UITestSupport.h"

namespace {

// Checks that a freshly built local profile already holds a playable lord, deck and cup, and that
// an online request on it ends at once as failed. The expected lord and generals are read from the
// lord table, so the fixture must load the shipped data before a test body runs.
class LocalAccountProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ui_test::LoadShippedData(harness_); }
    void TearDown() override { ui_test::UnloadShippedData(); }
    engine::testing::EngineHarness harness_;
};

TEST_F(LocalAccountProfileTest, PlaysTheFirstLordWithItsOwnGenerals) {
    LocalAccountProfile profile;
    const _LORD_DATA* lord = DataManager::Instance()->GetTable<LordData>("lord")->GetData(1);
    ASSERT_NE(lord, nullptr);
    EXPECT_EQ(profile.GetUserId(), LocalAccountProfile::kDefaultUserId);
    EXPECT_NE(profile.GetUserId(), 0) << "0 is no owner on the board";
    EXPECT_EQ(profile.GetSelectedLordCard().lordId, lord->id);
    const std::vector<AccountGeneralCard> deck = profile.GetDeck();
    ASSERT_EQ(deck.size(), 5u);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(deck[i].generalId, lord->defaultGeneral[i]);
        // Card ids count from 1 in deck order, so the general at index 4 has card 5.
        EXPECT_EQ(deck[i].cardId, static_cast<int>(i) + 1);
    }
    const int cup = profile.GetEquippedCupId();
    EXPECT_EQ(profile.GetCupLevel(cup), 1);
    EXPECT_EQ(profile.GetCupLevel(cup + 1), 0);
}

TEST_F(LocalAccountProfileTest, OnlineRequestsFailAtOnce) {
    LocalAccountProfile profile;
    profile.ResetStatus();
    EXPECT_EQ(profile.GetCommand(), 0);
    profile.Logout();
    EXPECT_EQ(profile.GetCommand(), IAccountService::kCommandDone);
    EXPECT_EQ(profile.GetStatus(), EServiceStatus::Failed);
    profile.SetDelayTime(2.5f);
    profile.SetDelayTime(0.5f);
    // Delays add up: 2.5 and 0.5 give 3.0, where keeping only the last would give 0.5.
    EXPECT_DOUBLE_EQ(profile.GetDelayTime(), 3.0);
}

}  // namespace
