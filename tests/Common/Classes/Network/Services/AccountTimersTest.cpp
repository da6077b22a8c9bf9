// The account's timers: energy refilling one point at a time, the daily reset, the VIP countdown and
// rented dice running out, in whole seconds; nothing before login or before the tables are loaded; and
// a request that never gets a usable answer ending after its time-out.
#include <gtest/gtest.h>

#include <limits>

#include "AccountTestSupport.h"

using namespace accounttest;

namespace {

// These tests sign a plain user in, then set the timer fields of the account by hand and let time
// pass along one of three paths. AdjustTime takes whole seconds directly, SetDelayTime stands for
// a pause, and Frames drives the service system's Update, where fractions of a second add up
// first. The expected values assume the energy interval of 480 seconds unless a test loads the
// tables again. Tests that unload the tables do so after the login in SetUp.
class AccountTimersTest : public AccountTablesTest {
protected:
    void SetUp() override {
        AccountTablesTest::SetUp();
        LogIn(PlainUser());
    }
    // The tables loaded again with another energy interval.
    void ReloadWithEnergyInterval(int seconds) {
        // The data manager is destroyed and set up empty first, so the tables written next are
        // what the account reads and not the ones loaded in SetUp.
        DataManager::Instance()->Destroy();
        DataManager::Instance()->Initialize();
        WriteTables(seconds);
    }
    // At the default step, 45 calls make about one second; tests that need exact sums pass their
    // own step.
    void Frames(int count, float dt = 1.0f / 45.0f) {
        for (int i = 0; i < count; ++i)
            services()->Update(dt);
    }
};

}  // namespace

TEST_F(AccountTimersTest, OneAdjustmentMovesEachTimerByItsRule) {
    struct Case {
        const char* label;
        int energy, maxEnergy;
        std::uint32_t charge;
        std::int32_t daily, vip;
        int seconds;
        int energyAfter;
        std::uint32_t chargeAfter;
        std::int32_t dailyAfter, vipAfter;
        std::uint32_t playsAfter;
    };
    // Worked through for an interval of 480: 470 + 20 = 490 pays one point and keeps 10, while the
    // same sum at 4 of 5 fills the energy and drops the 10. A call with 4800 seconds pays one
    // point and keeps 4320. A daily timer of 5 less 100 restarts at the full 86400, without taking
    // off the 95 seconds overrun. The VIP timer does go below zero, but stops at the smallest
    // 32-bit value instead of wrapping.
    const Case cases[] = {
        {"energy owed", 3, 5, 470, 1000, 0, 20, 4, 10, 980, 0, 3},
        {"the last point empties the timer", 4, 5, 470, 1000, 0, 20, 5, 0, 980, 0, 3},
        {"full energy keeps no timer", 5, 5, 0, 1000, 0, 600, 5, 0, 400, 0, 3},
        {"one point at most per call", 1, 5, 0, 100000, 0, 4800, 2, 4320, 95200, 0, 3},
        {"daily reset at zero", 3, 5, 0, 5, 0, 5, 3, 5, 86400, 0, 0},
        {"daily reset below zero", 3, 5, 0, 5, 0, 100, 3, 100, 86400, 0, 0},
        {"no reset before zero", 3, 5, 0, 5, 0, 4, 3, 4, 1, 0, 3},
        {"VIP countdown", 3, 5, 0, 1000, 10, 15, 3, 15, 985, -5, 3},
        {"VIP countdown stops at the bottom", 3, 5, 0, 1000, std::numeric_limits<std::int32_t>::min() + 1, 10,
         3, 10, 990, std::numeric_limits<std::int32_t>::min(), 3},
    };
    for (const Case& c : cases) {
        // The cases share one user record, so each sets all the timer inputs again; three plays
        // used today make a daily reset visible.
        _UserInfoDetail& user = account().userInfo;
        user.energy = static_cast<std::uint8_t>(c.energy);
        user.maxEnergy = static_cast<std::uint32_t>(c.maxEnergy);
        user.energyChargeSeconds = c.charge;
        user.dailyResetSeconds = c.daily;
        user.dailyScenarioPlays = 3;
        user.vipSeconds = c.vip;
        account().AdjustTime(c.seconds);
        EXPECT_EQ(user.energy, c.energyAfter) << c.label;
        EXPECT_EQ(user.energyChargeSeconds, c.chargeAfter) << c.label;
        EXPECT_EQ(user.dailyResetSeconds, c.dailyAfter) << c.label;
        EXPECT_EQ(user.vipSeconds, c.vipAfter) << c.label;
        EXPECT_EQ(user.dailyScenarioPlays, c.playsAfter) << c.label;
    }
}

TEST_F(AccountTimersTest, EnergyOwedAfterAPauseIsPaidOnePointPerFrameUpToTheMaximum) {
    _UserInfoDetail& user = account().userInfo;
    user.energy = 3;
    user.maxEnergy = 5;
    user.energyChargeSeconds = 0;
    // This pause owes ten points: one is paid inside the call, and the 4320 seconds left pay the
    // next on the following frame, although that frame lasts far less than a second.
    account().SetDelayTime(10.0f * kEnergyInterval);
    EXPECT_EQ(user.energy, 4);
    EXPECT_TRUE(account().energyChanged);
    Frames(1);
    EXPECT_EQ(user.energy, 5);
    EXPECT_EQ(user.energyChargeSeconds, 0u) << "full energy empties the timer";
    Frames(45);
    EXPECT_EQ(user.energy, 5);
    EXPECT_EQ(user.energyChargeSeconds, 0u);
}

TEST_F(AccountTimersTest, AOneSecondRentalReachesZeroThenGoesAndItsDiceWithIt) {
    account().rentedDice = {{7, 1}, {8, 50}};
    account().userInfo.diceId = 7;
    // A rental with one second left drops to 0 and is still held; the next call finds it at 0,
    // removes it and changes the equipped dice.
    account().AdjustTime(1);
    ASSERT_TRUE(account().IsRentalDice(7));
    EXPECT_EQ(account().RenTalDicTime(7), 0);
    EXPECT_EQ(account().userInfo.diceId, 7u);
    account().AdjustTime(1);
    EXPECT_FALSE(account().IsRentalDice(7));
    EXPECT_EQ(account().userInfo.diceId, 1u) << "the equipped rental gives way to dice 1";
    EXPECT_EQ(account().RenTalDicTime(8), 48) << "the other rental keeps running";
}

TEST_F(AccountTimersTest, NothingRunsBeforeTheTablesLoad) {
    _UserInfoDetail& user = account().userInfo;
    user.energy = 3;
    user.energyChargeSeconds = 0;
    user.dailyResetSeconds = 5;
    DataManager::Instance()->Destroy();
    DataManager::Instance()->Initialize();
    // These 1000 seconds are lost, not kept for later: the charge after the tables load is 45,
    // which is the 90 frames of 0.5 alone.
    account().SetDelayTime(1000.0f);
    Frames(90, 0.5f);
    EXPECT_EQ(user.energyChargeSeconds, 0u);
    EXPECT_EQ(user.dailyResetSeconds, 5);
    EXPECT_EQ(user.energy, 3);
    // Frames keep the seconds; once the tables are there the account catches up.
    WriteTables(kEnergyInterval);
    // A frame of zero length adds no time, so the 45 seconds counted here come from the earlier
    // frames.
    Frames(1, 0.0f);
    EXPECT_EQ(user.energyChargeSeconds, 45u);
}

TEST_F(AccountTimersTest, AnEnergyIntervalOfZeroGivesNoEnergy) {
    ReloadWithEnergyInterval(0);
    _UserInfoDetail& user = account().userInfo;
    user.energy = 3;
    user.energyChargeSeconds = 0;
    account().SetDelayTime(10.0f);
    Frames(90);
    EXPECT_EQ(user.energy, 3) << "not a point every frame";
    EXPECT_FALSE(account().energyChanged);
}

TEST_F(AccountTimersTest, FramesCountWholeSecondsOnlyWhileLoggedIn) {
    _UserInfoDetail& user = account().userInfo;
    user.energyChargeSeconds = 0;
    // Three steps of 0.4 make 1.2 seconds: one goes to the timers and 0.2 stays in the
    // accumulator.
    Frames(3, 0.4f);
    EXPECT_EQ(user.energyChargeSeconds, 1u);
    EXPECT_NEAR(account().secondAccumulator, 0.2f, 1e-4f);
    DeliverConnection(ENetworkNoti::Disconnected, MessageManager::LOBBY_SERVER);
    ASSERT_FALSE(user.loggedIn);
    Frames(10, 1.0f);
    EXPECT_EQ(user.energyChargeSeconds, 1u);
    account().SetDelayTime(30.0f);  // the foreground handler does not need a login
    EXPECT_EQ(user.energyChargeSeconds, 31u);
    // Neither value has a defined conversion to an integer, so the check is just that the energy
    // stays within its maximum.
    account().SetDelayTime(std::numeric_limits<float>::infinity());
    account().SetDelayTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_LE(user.energy, user.maxEnergy);
}

TEST_F(AccountTimersTest, ARequestWithoutAUsableAnswerEndsAfterTheTimeOut) {
    struct Case {
        const char* label;
        bool answer;  // an answer the account cannot use came meanwhile
        int result;
    };
    const Case cases[] = {{"no answer", false, 9}, {"an unknown code", true, 0}};
    for (const Case& c : cases) {
        account().SetRequestTimeout(2.0f);
        account().PlatformLogin();
        if (c.answer) DeliverWeb(HTTPProtocol::PlatformLogin, R"({"code":"7"})");
        EXPECT_EQ(account().status, 0) << c.label << ": an unknown code changes nothing at once";
        // 89 frames are about 1.98 seconds and 91 about 2.02, so the checks sit on both sides of
        // the limit and do not depend on how 90 rounded steps add up.
        Frames(89);
        EXPECT_EQ(account().status, 0) << c.label;
        Frames(2);
        EXPECT_EQ(account().status, 2) << c.label;
        EXPECT_EQ(account().command, AccountType::kDoneCommand) << c.label;
        EXPECT_EQ(account().result, c.result) << c.label;
        Frames(45);
        EXPECT_EQ(account().result, c.result) << c.label << ": ends once";
    }
}
