/*
 * Hands out the account and lobby services, using built-in offline ones while none is installed.
 * An offline request only records its outcome and the current frame; the first status or command
 * read in a later frame turns that record into the reply. No update call is needed for this, so
 * both offline Update methods are empty. Rewards come either from a tutorial row filled in on
 * request or from the single-player service.
 */
#include "Common/Classes/Game/UI/RewardServices.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Engine/Scene/Director.h"

namespace {

// A request of an offline service, answered on the first frame after the one it was made in.
class FramePoll {
public:
    // Takes the command number to report once a reply has arrived, which differs between the
    // account and the lobby.
    explicit FramePoll(int done) : m_done(done) {}
    // Reading settles the request first, so status and command agree in whichever order a screen
    // asks for them.
    int Status() const {
        Settle();
        return m_status;
    }
    int Command() const {
        Settle();
        return m_command;
    }
    // Also drops an outstanding answer, so a request still under way never reports a reply.
    // Command 0 tells this idle state from a waiting request, since both have a pending status.
    void Reset() {
        m_status = EServiceStatus::Pending;
        m_command = 0;
        m_answer = EServiceStatus::Pending;
    }
    // A request of that kind whose reply (succeeded or failed) comes on the next frame.
    void Request(int kind, int answer) {
        m_status = EServiceStatus::Pending;
        m_command = kind;
        m_answer = answer;
        // The frame number is what holds the reply back until a later frame.
        m_frame = engine::Director::getInstance().getFrameCount();
    }

private:
    // Const so that the getters can call it, which is why the reply fields are mutable. A request
    // made in frame 100 still reads as pending in frame 100, and as answered in frame 101 or
    // later.
    void Settle() const {
        // A pending answer means that no reply is due.
        if (m_answer == EServiceStatus::Pending) return;
        if (engine::Director::getInstance().getFrameCount() <= m_frame) return;
        m_status = m_answer;
        m_command = m_done;
        // Marks the reply as delivered. Status and command then keep their values until the next
        // Request or Reset.
        m_answer = EServiceStatus::Pending;
    }

    int m_done;
    mutable int m_status = EServiceStatus::Pending;
    mutable int m_command = 0;
    mutable int m_answer = EServiceStatus::Pending;
    std::uint64_t m_frame = 0;
};

class OfflineRewardAccount : public IRewardAccount {
public:
    int GetStatus() const override { return m_poll.Status(); }
    int GetCommand() const override { return m_poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { m_poll.Reset(); }
    void Update(float) override {}

    int GetCash() const override { return m_cash; }
    int GetUserLevel() const override { return 1; }
    int GetNation() const override { return 1; }
    int GetEmblemId() const override { return 0; }
    std::string GetCountryCode() const override { return std::string(); }
    int GetLordCardExperience(int) const override { return 0; }
    bool IsExpBoostUsed() const override { return false; }
    int GetAutoMovingTarget() const override { return m_target; }
    void SetAutoMovingTarget(int target) override { m_target = target; }
    // The folder is not used offline; the reply is a success whatever is passed.
    void QuickLogin(const std::string&) override {
        m_poll.Request(kCommandQuickLogin, EServiceStatus::Succeeded);
    }
    void UpdateOneMoreReward(int, int) override { m_cash -= kOneMoreRewardCash; }
    void SetSystemTutorialStart(bool) override {}

    void Reset() {
        m_poll.Reset();
        m_cash = 0;
        m_target = EAutoMovingTarget::Lobby;
    }

private:
    FramePoll m_poll{kCommandDone};
    int m_cash = 0;
    int m_target = EAutoMovingTarget::Lobby;
};

// The "singlescenario" reward keyword numbering as the reward list numbers it.
int ServerRewardKind(int tableKind) {
    // Kind 5 and numbers not listed become Nothing, which the tutorial fill leaves out.
    switch (tableKind) {
        case 0:
            return SERVER_REWARD_TYPE::LordCard;
        case 1:
            return SERVER_REWARD_TYPE::GeneralCard;
        case 2:
            return SERVER_REWARD_TYPE::Coin;
        case 3:
            return SERVER_REWARD_TYPE::Cash;
        case 4:
            return SERVER_REWARD_TYPE::Energy;
        case 6:
            return SERVER_REWARD_TYPE::RewardCube;
        case 7:
            return SERVER_REWARD_TYPE::Peach;
        default:
            return SERVER_REWARD_TYPE::Nothing;
    }
}

class OfflineRewardLobby : public IRewardLobby {
public:
    int GetStatus() const override { return m_poll.Status(); }
    int GetCommand() const override { return m_poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { m_poll.Reset(); }
    void Update(float) override {}

    void RequestSecondReward(std::uint32_t) override {
        // A failure also ends with the done command, so a screen waiting for that command does not
        // wait for ever.
        m_poll.Request(kCommandSecondReward, EServiceStatus::Failed);
    }
    int GetSecondRewardIndex() const override { return kNoRewardIndex; }
    CubeOpenReward GetCubeReward() const override { return CubeOpenReward(); }
    // The tutorial's rewards when they were filled in; otherwise the stage reward the single-player
    // service was given (offline the two services stand for the one lobby that holds the list).
    const std::vector<_rewardInfo>& GetRewardList() const override {
        // A filled tutorial list hides the stage reward until it is emptied by Reset or by a new
        // fill that finds nothing.
        if (!m_rewards.empty()) return m_rewards;
        // The list is rebuilt on each call, so a reference from an earlier call sees its contents
        // replaced. Copy the entries if they must last.
        m_stageRewards.clear();
        if (ISinglePlayService* single = OnlineServices::SinglePlay()) {
            for (const SingleReward& granted : single->GetRewardList()) {
                // Kinds outside the known range are skipped before the cast to eight bits, where
                // -1 would turn into 255.
                if (granted.kind < 0 || granted.kind == SERVER_REWARD_TYPE::Nothing ||
                    granted.kind > SERVER_REWARD_TYPE::Peach)
                    continue;
                _rewardInfo reward;
                reward.kind = static_cast<std::uint8_t>(granted.kind);
                reward.amount = granted.value1;
                reward.itemId = granted.value2;
                m_stageRewards.push_back(reward);
            }
        }
        return m_stageRewards;
    }
    void FillTutorialRewardTemporary(bool first) override {
        // Emptied before the lookups, so a missing table or row leaves no rewards of the previous
        // stage behind.
        m_rewards.clear();
        const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
        if (table == nullptr) return;
        const int stage = first ? 1001 : 1002;
        const _SINGLESCENARIO_DATA* row = table->GetDataByIndex(stage);
        // The id is compared as well, so a row of another stage cannot fill the list.
        if (row == nullptr || row->id != stage) return;
        for (int g = 0; g < 5; ++g) {
            const int kind = ServerRewardKind(row->rewardKind[g]);
            // Empty columns are left out, so the list can be shorter than five. Table kinds 2, 5
            // and 3 in a row give just coin and cash.
            if (kind == SERVER_REWARD_TYPE::Nothing) continue;
            _rewardInfo reward;
            reward.kind = static_cast<std::uint8_t>(kind);
            reward.amount = row->rewardValue1[g];
            reward.itemId = row->rewardValue3[g];
            m_rewards.push_back(reward);
        }
    }
    void GetTutorialReward(bool, int, const std::vector<int>&) override {
        // Answers the request only; the reward list is filled separately by
        // FillTutorialRewardTemporary.
        m_poll.Request(kCommandTutorialReward, EServiceStatus::Succeeded);
    }

    // The stage list needs no clearing here because GetRewardList empties it before use.
    void Reset() {
        m_poll.Reset();
        m_rewards.clear();
    }

private:
    FramePoll m_poll{kCommandDone};
    std::vector<_rewardInfo> m_rewards;
    mutable std::vector<_rewardInfo> m_stageRewards;
};

OfflineRewardAccount g_offlineAccount;
OfflineRewardLobby g_offlineLobby;
// Null means that the offline object is in use. These pointers own nothing: an installed service
// is not deleted here and must live until it is replaced.
IRewardAccount* g_account = nullptr;
IRewardLobby* g_lobby = nullptr;

// Takes the slot by reference so that the global pointer itself changes, and returns the old value
// so that a caller can put it back later.
template <typename T>
T* Swap(T*& slot, T* value) {
    T* previous = slot;
    slot = value;
    return previous;
}

}  // namespace

namespace RewardServices {

// Chosen anew on each call. A pointer kept across InstallAccount still leads to the earlier
// service.
IRewardAccount* Account() {
    return g_account != nullptr ? g_account : &g_offlineAccount;
}
IRewardLobby* Lobby() {
    return g_lobby != nullptr ? g_lobby : &g_offlineLobby;
}
IRewardAccount* InstallAccount(IRewardAccount* account) {
    return Swap(g_account, account);
}
IRewardLobby* InstallLobby(IRewardLobby* lobby) {
    return Swap(g_lobby, lobby);
}
// Leaves installed services in place and untouched.
void ResetOffline() {
    g_offlineAccount.Reset();
    g_offlineLobby.Reset();
}

}  // namespace RewardServices
