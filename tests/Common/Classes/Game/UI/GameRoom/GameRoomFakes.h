// A room service for the waiting room's tests: the seats and pushed messages the test sets, the requests
// recorded, each answered when the test says (on a later tick), and the account's balance.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"

namespace room_test {

// Stands in for the waiting room's services with public fields that the test writes and the screen
// reads through the interface. Most requests go through Request, which logs them as text and sets
// command and status to 0 until the test calls Answer. Push queues messages, which PopMessage
// hands out oldest first. Equipment changes have a command and status pair of their own, completed
// by AnswerLobby.
constexpr int kLocal = 501;

// Answers are not matched to requests: Answer marks whatever came last as done, even if nothing
// was asked, so the test has to keep the order right.
class FakeRoom : public IWaitingRoomServices {
public:
    int LocalUid() const override { return kLocal; }
    // Seats count from 0 to 3 and a uid of 0 means an empty one; on false, out is left untouched.
    bool GetSeat(int seat, WaitingRoomSeat* out) const override {
        if (seat < 0 || seat >= 4 || seats[seat].uid == 0) return false;
        *out = seats[seat];
        return true;
    }
    int GetRoomMapId() const override { return mapId; }
    bool IsStoryRoom() const override { return story; }
    void ClearStoryRoom() override { story = false; }
    int GetBoughtArtifice() const override { return artifice; }
    std::shared_ptr<GameRoomType::Message> PopMessage() override {
        if (messages.empty()) return nullptr;
        auto message = messages.front();
        messages.pop_front();
        return message;
    }
    int GetCommand() const override { return command; }
    int GetStatus() const override { return status; }
    // The choice is appended to the name, so a choice of {1, 2} is logged as "ReadyGame 1 2".
    void ReadyGame(const std::vector<int>& choice) override { Request("ReadyGame", choice); }
    void UnreadyGame() override { Request("UnreadyGame", {}); }
    void StartLoading(const std::vector<int>& choice) override { Request("StartLoading", choice); }
    void BuyGameArtifice() override { Request("BuyGameArtifice", {}); }
    // Logged without Request, so an emoticon does not disturb the command and status of a request
    // still waiting for its answer.
    void Emoticon(int index) override { requests.push_back("Emoticon " + std::to_string(index)); }
    void LeaveGame() override { Request("LeaveGame", {}); }
    bool HasEnergy() const override { return energy; }
    long long GetBalance(int costType) const override { return costType == 1 ? cash : coin; }
    // Cost type 1 is paid in cash and any other in coins. Nothing stops at zero: spending 150 of
    // the initial 100 cash leaves -50.
    void UpdateCost(int costType, int amount) override { (costType == 1 ? cash : coin) -= amount; }
    void UpdateTemporaryCoin() override { ++temporaryCoin; }
    int GetEquipped(int kind) const override { return kind == 6 ? cup : dice; }
    // Kind 6 looks among the cups, any other kind among the dice. The equipped id is not counted
    // as owned by itself: cup starts at 1 while ownedCups is empty.
    bool OwnsEquipment(int kind, int id) const override {
        const std::vector<int>& owned = kind == 6 ? ownedCups : ownedDice;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }
    // Only records the wish and clears the lobby pair; cup and dice stay as they are until
    // SetEquipped is called.
    void ChangeEquipment(int kind, int id) override {
        requests.push_back(std::string(kind == 6 ? "ChangeMyCup " : "ChangeMyDice ") + std::to_string(id));
        lobbyCommand = 0;
        lobbyStatus = 0;
    }
    int GetLobbyCommand() const override { return lobbyCommand; }
    int GetLobbyStatus() const override { return lobbyStatus; }
    void SetEquipped(int kind, int id) override { (kind == 6 ? cup : dice) = id; }
    void RequestInviteList() override { Request("RequestInviteList", {}); }
    // As the room service: answered at once, and the room's message 14 queued with the friend.
    void InviteGameFriend(int uid, int inviteValue) override {
        requests.push_back("InviteGameFriend " + std::to_string(uid) + " " + std::to_string(inviteValue));
        Push(GameRoomType::EMessage::Invited, uid);
        Answer(1);
    }
    std::vector<_InviteList> GetInviteList() const override { return inviteList; }
    // Answers the lobby's request (81 done).
    void AnswerLobby(int doneStatus) {
        lobbyCommand = 81;
        lobbyStatus = doneStatus;
    }

    // Answers the request on the tick after it (the test steps frames).
    void Answer(int doneStatus) {
        command = GameRoomType::kDoneCommand;
        status = doneStatus;
    }
    void Push(int kind, int value = 0, int word0 = 0) {
        auto message = std::make_shared<GameRoomType::Message>();
        message->kind = kind;
        message->value = value;
        message->words[0] = word0;
        messages.push_back(message);
    }
    // The lord follows from the seat, so seat 2 gets lord 3.
    void Seat(int n, int uid, const std::string& name, bool owner, bool ready) {
        seats[n].uid = uid;
        seats[n].name = name;
        seats[n].lordId = 1 + n;
        seats[n].owner = owner;
        seats[n].ready = ready;
    }
    // Counts by prefix, so "ReadyGame" matches whatever choice follows it but not "UnreadyGame",
    // while "Emoticon 1" would also count "Emoticon 12".
    int Count(const std::string& request) const {
        int n = 0;
        for (const std::string& r : requests)
            if (r.rfind(request, 0) == 0) ++n;
        return n;
    }

    WaitingRoomSeat seats[4];
    bool story = false;
    int mapId = 0;
    bool energy = true;
    int artifice = 0;
    long long coin = 10000;
    long long cash = 100;
    int temporaryCoin = 0;
    int cup = 1;
    int dice = 1;
    std::vector<int> ownedCups;  // a dice rented counts as owned
    std::vector<int> ownedDice;
    std::vector<_InviteList> inviteList;
    int lobbyCommand = 82;
    int lobbyStatus = 0;
    int command = 0;
    int status = 0;
    std::deque<std::shared_ptr<GameRoomType::Message>> messages;
    std::vector<std::string> requests;

private:
    // Zeroing both values keeps the answer to an earlier request from being taken for the answer
    // to this one.
    void Request(const std::string& name, const std::vector<int>& choice) {
        std::string text = name;
        for (int v : choice)
            text += " " + std::to_string(v);
        requests.push_back(text);
        command = 0;
        status = 0;
    }
};

}  // namespace room_test
