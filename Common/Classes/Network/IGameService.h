// The base of the three online services (the account, the lobby and the room): an observer of the
// message manager that turns a screen's call into a request, takes the answer in on the game thread and
// leaves the outcome in three plain fields the screens poll every frame, and a queue of server pushes
// that a screen takes in order.
//
// The polled fields. A request sets status to 0 (pending) and command to the operation's code, then
// sends. When the answer has been taken in, command becomes the service's done value (T::kDoneCommand)
// with status 1 (succeeded) or 2 (failed) and the result code. Screens poll in that order: command equal
// to the done value, then status, then result. Nothing in a service calls back into a screen.
//
// T is a tag type (AccountType, GameLobbyType, GameRoomType) giving
//   T::Message           the record of a push (the queue holds shared pointers to it)
//   T::kIdleCommand, T::kIdleResult   what Clear() writes
//   T::kDoneCommand      the done value of command
//
// Threads. Everything runs on the game thread (the message manager delivers there), except that the
// message queue is guarded by its own mutex, the one structure a screen and a service share.
#pragma once

#include <pthread.h>

#include <list>
#include <memory>

#include "Common/Classes/Manager/IMessageObjerver.h"
#include "Common/Classes/Util/Mutex.h"

template <class T>
class IGameService : public IMessageObjerver {
public:
    using Message = typename T::Message;
    // The values of status.
    static constexpr int kPending = 0;
    static constexpr int kSucceeded = 1;
    static constexpr int kFailed = 2;

    IGameService() { Mutex::Initialize(&mutex); }
    ~IGameService() override {
        messages.clear();
        Mutex::Destroy(&mutex);
    }
    IGameService(const IGameService&) = delete;
    IGameService& operator=(const IGameService&) = delete;

    // Each service decodes what concerns it.
    void OnNotificed(ENetworkNoti::Type type, const void* data) override = 0;
    // The polled fields to the service's idle values, the message queue emptied.
    virtual void Clear() {
        command = T::kIdleCommand;
        status = kPending;
        result = T::kIdleResult;
        Mutex lock(&mutex);
        messages.clear();
    }
    // The service's per-frame tick.
    virtual void Update(float dt) = 0;

    // Appends a push at the back of the queue.
    void PushMessage(std::shared_ptr<Message> message) {
        Mutex lock(&mutex);
        messages.push_back(std::move(message));
    }
    // The oldest push, taken off the queue; empty when there is none.
    std::shared_ptr<Message> PopMessage() {
        Mutex lock(&mutex);
        if (messages.empty()) return nullptr;
        std::shared_ptr<Message> front = std::move(messages.front());
        messages.pop_front();
        return front;
    }
    std::size_t GetMessageCount() {
        Mutex lock(&mutex);
        return messages.size();
    }

    // Starts an operation: status pending, command the operation's code.
    void SetPending(int operation) {
        status = kPending;
        command = operation;
    }
    // Ends the operation under way: command done, with the status and result.
    void SetDone(int doneStatus, int doneResult) {
        status = doneStatus;
        result = doneResult;
        command = T::kDoneCommand;
    }

    int status = kPending;  // 0 pending, 1 succeeded, 2 failed
    int result = 0;         // the service's result code
    int command = 0;        // the operation under way, or the done value
    pthread_mutex_t mutex;  // guards messages only
    std::list<std::shared_ptr<Message>> messages;
};
