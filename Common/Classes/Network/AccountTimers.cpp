// The account's timers: between server messages the client keeps energy refilling, the daily counters
// resetting, the VIP countdown running and rented dice expiring, in whole seconds; and the time-out of
// a request that gets no usable answer.
#include <cmath>
#include <limits>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/AccountArithmetic.h"
#include "Engine/Base/Log.h"

using AccountArithmetic::Add;

namespace {

// The commands that wait for an answer of a server.
bool AwaitsAnswer(int command) {
    switch (command) {
        case AccountType::EStatus::PlatformLogin:
        case AccountType::EStatus::PlatformJoin:
        case AccountType::EStatus::PlatformMapping:
        case AccountType::EStatus::PlatformMappingSelect:
        case AccountType::EStatus::CustomerCenter:
        case AccountType::EStatus::EMailJoin:
        case AccountType::EStatus::HSPJoin:
        case AccountType::EStatus::Login:
        case AccountType::EStatus::Logout:
        case AccountType::EStatus::FindIDPassword:
        case AccountType::EStatus::Leave:
            return true;
        default:
            return false;
    }
}

const GameConfigData* GameConfig() {
    if (!DataManager::HasInstance()) return nullptr;
    const GameConfigData* table = DataManager::Instance()->GetTable<GameConfigData>("game_config");
    return table != nullptr && table->GetData() != nullptr ? table : nullptr;
}

// The whole seconds of a time, cut to what an int holds (nothing for a time that is not a number).
int WholeSeconds(double seconds) {
    if (!(seconds > 0.0)) return 0;
    const double whole = std::floor(seconds);
    return whole >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(whole);
}

}  // namespace

void Account::Update(float dt) {
    if (status == kPending && AwaitsAnswer(command)) {
        m_pendingSeconds += dt;
        if (m_pendingSeconds >= m_requestTimeout) {
            engine::logWarning("account: request %d got no usable answer in %.0f s", command,
                               static_cast<double>(m_requestTimeout));
            m_awaitingLobby = false;
            Fail(m_unusableAnswer ? EResult::Failure : EResult::NoLobby);
        }
    }
    if (!userInfo.loggedIn) return;
    if (std::isfinite(dt) && dt > 0.0f) secondAccumulator += dt;
    if (GameConfig() == nullptr) return;
    const int seconds = WholeSeconds(secondAccumulator);
    secondAccumulator -= static_cast<float>(seconds);
    AdjustTime(seconds);
}

void Account::SetDelayTime(float seconds) {
    if (!DataManager::HasInstance() || !DataManager::Instance()->IsInitialized()) return;
    AdjustTime(WholeSeconds(seconds));
}

void Account::AdjustTime(int seconds) {
    const GameConfigData* config = GameConfig();
    const int interval = config != nullptr ? config->GetData()->energyChargeSeconds : 0;
    _UserInfoDetail& user = userInfo;

    if (user.energy < user.maxEnergy) Add(user.energyChargeSeconds, seconds);
    Add(user.dailyResetSeconds, -static_cast<long long>(seconds));
    // An interval of 0 (or below) would pay a point every frame: no energy comes from the timer then.
    if (interval > 0 && user.energyChargeSeconds >= static_cast<std::uint32_t>(interval)) {
        user.energyChargeSeconds -= static_cast<std::uint32_t>(interval);
        Add(user.energy, 1);
        energyChanged = true;
        if (user.energy == user.maxEnergy) user.energyChargeSeconds = 0;
    }
    if (user.dailyResetSeconds <= 0) {
        user.dailyResetSeconds = kDaySeconds;
        user.dailyScenarioPlays = 0;
    }
    if (user.vipSeconds != 0) Add(user.vipSeconds, -static_cast<long long>(seconds));

    std::vector<_DiceRentalInfo> kept;
    kept.reserve(rentedDice.size());
    for (_DiceRentalInfo& rental : rentedDice) {
        if (rental.remainingSeconds <= 0) {
            if (user.diceId == rental.diceId) user.diceId = 1;
            continue;
        }
        rental.remainingSeconds = AccountArithmetic::SubtractSaturated(rental.remainingSeconds, seconds);
        kept.push_back(rental);
    }
    rentedDice.swap(kept);
}
