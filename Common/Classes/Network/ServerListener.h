// The game server's side of an online match: the match communicator's listener that turns every request
// of the rules and the seat controllers into one game-server request (with the room number), and every
// game-server reply of the running match into a reply record handed to the communicator.
//
// Requests. A throw is sent only for the local seat (the others' throws come from their own clients);
// a fortress purchase right after a battle (the fortress is marked still and the size changes) is the
// after-battle request; a battle choice and a nomination are the same three requests with the attack
// flag set or not; the conflict winner and the wait for the match end send nothing.
//
// Replies. The listener hears the game server only while it is the communicator's current listener
// (Activate / Deactivate). Payloads are taken only from the "Game Server" connection. A reply's room is
// not checked: the server is trusted, and the rules ignore what they cannot place. Server errors, kicks,
// a departed player and the loss of the game-server connection become system messages that send the
// player back. Paged replies (map warp, unification progress) are assembled page by page; a page before
// its page 1 is ignored. A match end (106) or reward record (129) that announces unification progress is
// held until that progress is complete and then handed on with it; a record handed on is never held again,
// so a later progress reply finds nothing to attach to.
//
// GL thread only (OnNotificed runs inside MessageManager::Notify).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Manager/IMessageObjerver.h"
#include "Common/Classes/Network/ServerProtocol.h"

class GamePlayingData;

// What the listener reads of the session and the services.
struct ServerListenerContext {
    // The running match (null between matches).
    std::function<const GamePlayingData*()> match;
    // The room number of the current room.
    std::function<int()> roomNumber;
    // The account's user id.
    std::function<int()> userId;
    // Receives the local player's own value of each of its throws.
    std::function<void(int)> setOwnValue;
};

class ServerListener : public GameCommunicator::ICommunicationListener, public IMessageObjerver {
public:
    // The casino outcome of a round as the server reports it.
    enum ECasinoResult { kCasinoWin = 0, kCasinoLose = 1, kCasinoStop = 2 };
    static constexpr int kCasinoSteps[] = {5000, 10000, 20000};

    ServerListener(GameCommunicator* communicator, ServerListenerContext context);
    ~ServerListener() override;

    void Activate() override;
    void Deactivate() override;

    void DiceNumber(int player, bool perfect, int bet, int zone) override;
    void ConflictWinner(int player) override;
    void Rest(int player) override;
    void FortressManagement(int player, int fortress, int size) override;
    void TaxPayment(int player, int value) override;
    void Battle(int battle, int player, int a, int b) override;
    void Nomination(int battle, int player, int a, int b) override;
    void CasinoStart(int player) override;
    void Casino(int player, int bowl) override;
    void Book(int player) override;
    void ChangeArtifice(int player, bool replace) override;
    void Artifice(int player, int artifice, bool flag) override;
    void Warp(int player, int x, int y) override;
    void MapWarp(int player, int x, int y) override;
    void UpgradeFortress(int player, int x, int y) override;
    void RecruitingFortress(int player, int x, int y) override;
    void Steal(int player, int target) override;
    void GeneralDisease(int player, int target) override;
    void PassOut(int player, int target) override;
    void TakeFortress(int player, int target, int x, int y) override;
    void SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) override;
    void DegradeFortress(int player, int target, int x, int y) override;
    void WaitForGameFinish() override;
    void Replay() override;
    void Sync(int player) override;
    void Betting(int value) override;
    void Emoticon(int emoticon) override;
    void GoodByeSync(int player) override;
    void DoNotUseBluff(int player) override;
    void DoNotUseImpregnable(int player) override;
    void SiegeBattleStart(int player, int fortress) override;

    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    // Takes one payload as one that came on the game-server connection (OnNotificed does so after its
    // check of the connection; the loopback game server's own rules decode through it what they send).
    void Decode(const ServerProtocol::_payload& payload) { OnPayload(payload); }

    // Hands the held match end (24) or reward record (23) on, and holds it no longer; nothing when none
    // is held.
    void ReplyGameFinish();
    void ReplyGameRewardReplyData();
    // Moves the casino step for a round's outcome; true when the casino visit ends.
    bool UpdateCasinoReward(int result);
    static int ConvertToClientBattleResult(int server);
    static int ConvertToServerBattleResult(int client);

    // ---- state (tests)
    int GetCasinoRewardStep() const { return m_casinoRewardStep; }
    int GetBattleType() const { return m_battleType; }
    int GetDrawnArtifice() const { return m_drawnArtifice; }
    const std::shared_ptr<BattleReplyData>& GetLastBattle() const { return m_lastBattle; }
    const std::shared_ptr<MapWarpReplyData>& GetPendingMapWarp() const { return m_pendingMapWarp; }
    const std::shared_ptr<GameFinishData>& GetPendingFinish() const { return m_pendingFinish; }
    const std::shared_ptr<GameRewardReplyData>& GetPendingReward() const { return m_pendingReward; }
    const std::shared_ptr<UnificationProgressReplyData>& GetPendingProgress() const {
        return m_pendingProgress;
    }

private:
    int Room() const;
    int Uid() const;
    const GamePlayingData* Match() const;
    void SendBattle(int battle, int player, int a, int b, bool attack);
    void OnPayload(const ServerProtocol::_payload& payload);
    // The casino record of reply 65, with the outcome, the end of the visit and the reward.
    void OnCasino(const ServerProtocol::_payload& payload);
    void OnMapWarp(const ServerProtocol::_payload& payload);
    void OnFinish(const ServerProtocol::_payload& payload);
    void OnRewards(const ServerProtocol::_payload& payload);
    void OnProgress(const ServerProtocol::_payload& payload);
    void SystemMessage(int kind, int value);

    ServerListenerContext m_context;
    int m_casinoRewardStep = 0;
    int m_battleType = 3;  // EBattle::Type of the last battle request; 3 none
    int m_drawnArtifice = 0;
    std::shared_ptr<BattleReplyData> m_lastBattle;
    std::shared_ptr<MapWarpReplyData> m_pendingMapWarp;
    std::shared_ptr<GameFinishData> m_pendingFinish;
    std::shared_ptr<GameRewardReplyData> m_pendingReward;
    std::shared_ptr<UnificationProgressReplyData> m_pendingProgress;
    bool m_active = false;
};
