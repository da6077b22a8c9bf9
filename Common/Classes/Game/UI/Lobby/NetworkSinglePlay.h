// The single-player service over the lobby server: the end of a scenario and of a tutorial logs in
// again through the account, asks the stage reward, the extension and the tutorial record through the
// lobby, and reads the gold, the plays of the day and the tutorial flags from the account.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/UI/OnlineServices.h"

class NetworkSinglePlay : public ISinglePlayService {
public:
    // A request not answered within this time (of ticks) reads as failed.
    static constexpr float kDefaultReplySeconds = 20.0f;

    int QuickLogin(const std::string& language) override;
    void ClearReward() override;
    int GetSingleReward(int stage, int playSeconds, int round) override;
    int RetrySingle() override;
    int RequestTutorialClear(int tutorial) override;
    int GetTicketState(int ticket) const override;
    std::vector<SingleReward> GetRewardList() const override;
    int GetGold() const override;
    // The server holds the price and refuses an extension the gold does not cover: any gold may ask.
    int GetExtensionPrice() const override { return 1; }
    int GetScenarioPlaysToday() const override;
    int GetDailyScenarioLimit() const override;
    void SetSystemTutorialStart(bool started) override;
    void ClearTutorialProgress() override;
    void Update(float dt) override;

    void SetReplySeconds(float seconds) { m_replySeconds = seconds; }

private:
    // One request of a service (the account or the lobby) waiting for its reply.
    struct Waiting {
        int ticket = 0;
        int command = 0;   // the service's command while the request is under way
        float waited = 0;  // seconds
    };
    int Begin(Waiting& slot, int command, bool sent);
    void Settle(Waiting& slot, int state);
    void Follow(Waiting& slot, int command, int status, int doneCommand, bool single, float dt);

    Waiting m_account;
    Waiting m_lobby;
    std::vector<std::pair<int, int>> m_settled;  // ticket, state (the last few)
    int m_nextTicket = 1;
    float m_replySeconds = kDefaultReplySeconds;
};
