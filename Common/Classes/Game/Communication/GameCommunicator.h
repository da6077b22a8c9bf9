// The seam between the rules engine and whoever decides the outcome of a request.
//
// Every request of a match is one call on the communicator, forwarded unchanged to the active
// listener (the on-device rules, the game server, or the tutorial and scenario variants). A listener
// answers with reply records through ICommunicationListener::Reply, which queues them here; once per
// frame Procceed() hands the queued replies to every observer, in arrival order, each reply to all
// observers before the next one.
//
// Threads: everything runs on the GL thread (asserted at the entry points), except that
// OnRepliedFromListener may be called from any thread. The reply queue alone is guarded by a (non-recursive)
// pthread mutex; it is never held while observers run, so an observer may make requests from
// OnReplied and a listener may answer them at once: those replies wait for the next Procceed().
//
// Clearing the listener (Clear, or SetListenerType(None)) also empties the queue, so that replies left
// over from one match never reach the next; a clear made while replies are being delivered also stops
// that delivery. An observer unregistered during a delivery gets nothing more from it.
#pragma once

#include <pthread.h>

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"

class WritableGameDataAccessor;

class GameCommunicator {
public:
    struct EListener {
        enum Type { Local = 0, Server = 1, Tutorial = 2, Scenario = 3, None = 4 };
    };

    class _ReplyPack {
    public:
        _ReplyPack() = default;
        _ReplyPack(EReply::Type kind_, std::shared_ptr<IReplyData> data_)
            : kind(kind_), data(std::move(data_)) {}
        virtual ~_ReplyPack() = default;
        EReply::Type kind = EReply::Empty;
        std::shared_ptr<IReplyData> data;
    };

    class ICommunicatinoObserver {
    public:
        virtual ~ICommunicatinoObserver() = default;
        virtual void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) = 0;
    };

    class ICommunicationListener {
    public:
        explicit ICommunicationListener(GameCommunicator* owner) : m_owner(owner) {}
        virtual ~ICommunicationListener() = default;

        virtual void Activate() {}
        virtual void Deactivate() {}
        virtual void DiceNumber(int player, bool perfect, int bet, int zone) = 0;
        virtual void ConflictWinner(int player) = 0;
        virtual void Rest(int player) = 0;
        virtual void FortressManagement(int player, int fortress, int size) = 0;
        virtual void TaxPayment(int payer, int fortress) = 0;
        virtual void Battle(int battle, int attacker, int generalSlot, int fortress) = 0;
        virtual void Nomination(int battle, int defender, int generalSlot, int fortress) = 0;
        virtual void CasinoStart(int player) = 0;
        virtual void Casino(int player, int bowl) = 0;
        virtual void Book(int player) = 0;
        virtual void ChangeArtifice(int player, bool replace) = 0;
        virtual void Artifice(int player, int artifice, bool use) = 0;
        virtual void Warp(int player, int x, int y) = 0;
        virtual void MapWarp(int player, int x, int y) = 0;
        virtual void UpgradeFortress(int player, int x, int y) = 0;
        virtual void RecruitingFortress(int player, int x, int y) = 0;
        virtual void Steal(int player, int target) = 0;
        virtual void GeneralDisease(int player, int target) = 0;
        virtual void PassOut(int player, int target) = 0;
        virtual void TakeFortress(int player, int target, int x, int y) = 0;
        virtual void SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) = 0;
        virtual void DegradeFortress(int player, int target, int x, int y) = 0;
        virtual void WaitForGameFinish() = 0;
        virtual void Replay() = 0;
        virtual void Sync(int player) = 0;
        virtual void Betting(int bet) = 0;
        virtual void Emoticon(int emoticon) = 0;
        virtual void GoodByeSync(int player) = 0;
        virtual void DoNotUseBluff(int player) = 0;
        virtual void DoNotUseImpregnable(int player) = 0;
        virtual void SiegeBattleStart(int player, int fortress) = 0;

        // Hands a reply to the owning communicator's queue.
        void Reply(EReply::Type kind, std::shared_ptr<IReplyData> data);

    protected:
        GameCommunicator* Owner() const { return m_owner; }

    private:
        GameCommunicator* m_owner;
    };

    // Makes the listener of one type for a communicator; the communicator owns the result.
    using ListenerFactory = std::function<ICommunicationListener*(EListener::Type, GameCommunicator*)>;

    GameCommunicator();
    virtual ~GameCommunicator();
    GameCommunicator(const GameCommunicator&) = delete;
    GameCommunicator& operator=(const GameCommunicator&) = delete;

    // The factory MakeListener uses; by default every listener is one that answers nothing.
    void SetListenerFactory(ListenerFactory factory);

    // Destroy(), then MakeListener(). The accessor is passed on but no listener keeps it.
    void Initialize(std::shared_ptr<WritableGameDataAccessor> accessor);
    // Creates the four listeners in EListener order.
    void MakeListener(std::shared_ptr<WritableGameDataAccessor> accessor);
    // Clear(), then deletes every listener.
    void Destroy();

    void SetListenerType(EListener::Type type);
    EListener::Type GetListenerType() const { return m_type; }
    void Clear() { SetListenerType(EListener::None); }
    ICommunicationListener* CurrentListener() const;
    const std::vector<ICommunicationListener*>& GetListeners() const { return m_listeners; }

    void RegisterObserver(ICommunicatinoObserver* observer);
    void UnregisterObserver(ICommunicatinoObserver* observer);

    // --- Forwarders: each calls the current listener's operation; nothing without a listener ---
    void RequestDiceNumber(int player, bool perfect, int bet, int zone);
    void GetPlayerConflictWinner(int player);
    void Rest(int player);
    void ManageFortress(int player, int fortress, int size);
    void ChooseTaxPayment(int payer, int fortress);
    void ChooseBattle(int battle, int attacker, int generalSlot, int fortress);
    void DetermineNomination(int battle, int defender, int generalSlot, int fortress);
    void StartCasino(int player);
    void SelectCasinoBowl(int player, int bowl);
    void ReadBook(int player);
    void ChangeArtifice(int player, bool replace);
    void UseArtifice(int player, int artifice, bool use);
    void Warp(int player, int x, int y);
    void MapWarp(int player, int x, int y);
    void UpgradeFortress(int player, int x, int y);
    void RecruitingFortress(int player, int x, int y);
    void Steal(int player, int target);
    void GeneralDisease(int player, int target);
    void PassOut(int player, int target);
    void TakeFortress(int player, int target, int x, int y);
    void SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY);
    void DegradeFortress(int player, int target, int x, int y);
    void WaitForGameFinish();
    void Replay();
    void SyncTurn(int player);
    void Betting(int bet);
    void Emoticon(int emoticon);
    void GoodByeSync(int player);
    void DoNotUseBluff(int player);
    void DoNotUseImpregnable(int player);
    void SiegeBattleStart(int player, int fortress);

    // Queues a reply (any thread may call it; the queue is locked).
    void OnRepliedFromListener(EReply::Type kind, std::shared_ptr<IReplyData> data);
    // Delivers the replies queued so far. GL thread.
    void Procceed();
    // Number of replies waiting for the next Procceed().
    std::size_t PendingReplyCount();

private:
    void DropQueue();
    bool IsRegistered(const ICommunicatinoObserver* observer) const;

    EListener::Type m_type = EListener::None;
    std::list<_ReplyPack> m_queue;
    std::vector<ICommunicationListener*> m_listeners;
    std::list<ICommunicatinoObserver*> m_observers;
    pthread_mutex_t m_mutex;
    ListenerFactory m_factory;
    // Counts the times the queue was dropped; a delivery under way stops when it changes. GL thread.
    unsigned long m_dropGeneration = 0;
};

// Delivers one reply pack to an observer (applied over the observer list).
struct GCReplyToObserver {
    const GameCommunicator::_ReplyPack& pack;
    void operator()(GameCommunicator::ICommunicatinoObserver* observer) const {
        observer->OnReplied(pack.kind, pack.data);
    }
};

// A listener that answers nothing: the default until the real listeners are installed.
class SilentListener : public GameCommunicator::ICommunicationListener {
public:
    using ICommunicationListener::ICommunicationListener;
    void DiceNumber(int, bool, int, int) override {}
    void ConflictWinner(int) override {}
    void Rest(int) override {}
    void FortressManagement(int, int, int) override {}
    void TaxPayment(int, int) override {}
    void Battle(int, int, int, int) override {}
    void Nomination(int, int, int, int) override {}
    void CasinoStart(int) override {}
    void Casino(int, int) override {}
    void Book(int) override {}
    void ChangeArtifice(int, bool) override {}
    void Artifice(int, int, bool) override {}
    void Warp(int, int, int) override {}
    void MapWarp(int, int, int) override {}
    void UpgradeFortress(int, int, int) override {}
    void RecruitingFortress(int, int, int) override {}
    void Steal(int, int) override {}
    void GeneralDisease(int, int) override {}
    void PassOut(int, int) override {}
    void TakeFortress(int, int, int, int) override {}
    void SwapFortress(int, int, int, int, int, int) override {}
    void DegradeFortress(int, int, int, int) override {}
    void WaitForGameFinish() override {}
    void Replay() override {}
    void Sync(int) override {}
    void Betting(int) override {}
    void Emoticon(int) override {}
    void GoodByeSync(int) override {}
    void DoNotUseBluff(int) override {}
    void DoNotUseImpregnable(int) override {}
    void SiegeBattleStart(int, int) override {}
};
