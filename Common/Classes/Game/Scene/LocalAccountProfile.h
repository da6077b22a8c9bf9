// The account of a player who is not logged in: a local profile built from the sample tables, until
// the account service of the networking layer is installed in its place.
//
// The profile plays the first lord of the "lord" table at level 1 with that lord's five default
// generals as its deck (cards 1-5, class 1, level 1) and owns and equips the first cup at level 1. It
// has energy, no tutorial mark and no lobby connection; its online requests fail at once (status 2 with
// the account's done command), so that nothing waits for a server that is not there.
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/OnlineServices.h"

class LocalAccountProfile : public IAccountService {
public:
    static constexpr int kDefaultUserId = 1;

    explicit LocalAccountProfile(int userId = kDefaultUserId, std::string nickname = "Player");

    int GetUserId() const override { return m_userId; }
    std::string GetNickname() const override { return m_nickname; }
    int GetOwnValue() const override { return 0; }
    AccountLordCard GetSelectedLordCard() const override;
    int GetEquippedCupId() const override;
    int GetCupLevel(int cupId) const override;
    std::vector<AccountGeneralCard> GetDeck() const override;

    int GetStatus() const override { return m_status; }
    int GetCommand() const override { return m_command; }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override;
    void Update(float) override {}

    bool HasEnergy() const override { return true; }
    bool IsTutorialMarked() const override { return false; }
    bool IsLobbyConnected() const override { return false; }
    std::string GetBlockReasonKey() const override { return std::string(); }
    long long GetBlockSeconds() const override { return 0; }
    std::string GetServerMessage() const override { return std::string(); }
    long long GetDeleteSecondsLeft() const override { return 0; }
    void SetDelayTime(float seconds) override { m_delay += seconds; }
    void Logout() override { Fail(); }
    void Leave() override { Fail(); }
    void LeaveCancel() override { Fail(); }
    void HSPLeave(const std::string&) override { Fail(); }
    void Clear() override {}

    // The seconds handed to SetDelayTime so far.
    double GetDelayTime() const { return m_delay; }

private:
    void Fail();

    int m_userId;
    std::string m_nickname;
    int m_status = EServiceStatus::Pending;
    int m_command = 0;
    double m_delay = 0.0;
};
