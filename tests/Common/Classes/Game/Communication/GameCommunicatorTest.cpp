#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Util/Mutex.h"

namespace {

using EListener = GameCommunicator::EListener;

// Records every call, tagged with its listener type; optionally answers a request at once.
class RecordingListener : public SilentListener {
public:
    RecordingListener(GameCommunicator* owner, int type, std::vector<std::string>* log, int* destroyed)
        : SilentListener(owner), m_type(type), m_log(log), m_destroyed(destroyed) {}
    ~RecordingListener() override { ++*m_destroyed; }

    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    void Rest(int player) override {
        Note("Rest " + std::to_string(player));
        Reply(EReply::Cancel, std::make_shared<CancelReplyData>());  // answers inside the call
    }
    void SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) override {
        Note("SwapFortress " + std::to_string(player) + " " + std::to_string(target) + " " +
             std::to_string(ownX) + " " + std::to_string(ownY) + " " + std::to_string(enemyX) + " " +
             std::to_string(enemyY));
    }
    void Nomination(int battle, int defender, int slot, int fortress) override {
        Note("Nomination " + std::to_string(battle) + " " + std::to_string(defender) + " " +
             std::to_string(slot) + " " + std::to_string(fortress));
    }
    void Artifice(int player, int artifice, bool use) override {
        Note("Artifice " + std::to_string(player) + " " + std::to_string(artifice) + " " + (use ? "1" : "0"));
    }

private:
    void Note(const std::string& text) { m_log->push_back(std::to_string(m_type) + ":" + text); }
    int m_type;
    std::vector<std::string>* m_log;
    int* m_destroyed;
};

class CommunicatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        communicator.SetListenerFactory([this](EListener::Type type, GameCommunicator* owner) {
            return new RecordingListener(owner, type, &log, &destroyed);
        });
        communicator.Initialize(nullptr);
        log.clear();
    }

    std::vector<std::string> log;
    int destroyed = 0;
    GameCommunicator communicator;
};

struct SwitchCase {
    int from;
    int to;
    std::vector<std::string> calls;
};

class ListenerSwitching : public CommunicatorFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ListenerSwitching, DeactivatesOldThenActivatesNew) {
    communicator.SetListenerType(static_cast<EListener::Type>(GetParam().from));
    log.clear();
    communicator.SetListenerType(static_cast<EListener::Type>(GetParam().to));
    EXPECT_EQ(log, GetParam().calls);
    EXPECT_EQ(communicator.GetListenerType(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Table, ListenerSwitching,
                         ::testing::Values(SwitchCase{3, 1, {"3:Deactivate", "1:Activate"}},
                                           SwitchCase{4, 2, {"2:Activate"}},
                                           SwitchCase{1, 4, {"1:Deactivate"}}, SwitchCase{4, 4, {}},
                                           SwitchCase{0, 0, {"0:Deactivate", "0:Activate"}}));

TEST_F(CommunicatorFixture, ClearFromServerOnlyDeactivates) {
    communicator.SetListenerType(EListener::Server);
    log.clear();
    communicator.Clear();
    EXPECT_EQ(log, std::vector<std::string>{"1:Deactivate"});
    EXPECT_EQ(communicator.CurrentListener(), nullptr);
}

TEST_F(CommunicatorFixture, InitializeMakesFourListenersInOrderAndReplacesOldOnes) {
    const std::vector<GameCommunicator::ICommunicationListener*>& listeners = communicator.GetListeners();
    ASSERT_EQ(listeners.size(), 4u);
    for (int type = 0; type < 4; ++type) {
        communicator.SetListenerType(static_cast<EListener::Type>(type));
        EXPECT_EQ(communicator.CurrentListener(), listeners[static_cast<std::size_t>(type)]);
    }
    communicator.Initialize(nullptr);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(communicator.GetListeners().size(), 4u);
    EXPECT_EQ(communicator.GetListenerType(), EListener::None);
}

TEST_F(CommunicatorFixture, ForwardersPassArgumentsUnchanged) {
    communicator.Rest(11);  // type 4: no listener, nothing happens
    EXPECT_TRUE(log.empty());
    communicator.SetListenerType(EListener::Scenario);
    log.clear();
    communicator.SwapFortress(11, 12, 3, 4, -5, 6);
    communicator.DetermineNomination(2, 12, -1, 17);
    communicator.UseArtifice(11, 1, false);
    EXPECT_EQ(log, (std::vector<std::string>{"3:SwapFortress 11 12 3 4 -5 6", "3:Nomination 2 12 -1 17",
                                             "3:Artifice 11 1 0"}));
}

// Records (observer, kind) pairs in one shared log.
class RecordingObserver : public GameCommunicator::ICommunicatinoObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        m_log->push_back(m_name + ":" + std::to_string(kind));
        last = data;
        if (onReplied) onReplied(kind);
    }
    std::function<void(EReply::Type)> onReplied;
    std::shared_ptr<IReplyData> last;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

TEST_F(CommunicatorFixture, EveryObserverGetsOneReplyBeforeTheNext) {
    std::vector<std::string> delivered;
    RecordingObserver first("a", &delivered);
    RecordingObserver second("b", &delivered);
    communicator.RegisterObserver(&first);
    communicator.RegisterObserver(&second);
    auto record = std::make_shared<TaxPaymentReplyData>(11, 1, 500);
    communicator.OnRepliedFromListener(EReply::TaxPayment, record);
    communicator.OnRepliedFromListener(EReply::Steal, std::make_shared<StealReplyData>(12, 30));
    EXPECT_TRUE(delivered.empty());  // nothing before Procceed
    communicator.Procceed();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:6", "b:6", "a:17", "b:17"}));
    EXPECT_EQ(communicator.PendingReplyCount(), 0u);

    delivered.clear();
    communicator.UnregisterObserver(&first);
    communicator.OnRepliedFromListener(EReply::Cancel, std::make_shared<CancelReplyData>());
    communicator.Procceed();
    EXPECT_EQ(delivered, std::vector<std::string>{"b:4"});
}

TEST_F(CommunicatorFixture, RequestFromInsideOnRepliedIsQueuedForTheNextFrame) {
    communicator.SetListenerType(EListener::Local);
    std::vector<std::string> delivered;
    RecordingObserver observer("a", &delivered);
    int requests = 0;
    observer.onReplied = [&](EReply::Type kind) {
        if (kind == EReply::TaxPayment && requests++ == 0)
            communicator.Rest(11);  // the listener answers at once
    };
    communicator.RegisterObserver(&observer);
    communicator.OnRepliedFromListener(EReply::TaxPayment, std::make_shared<TaxPaymentReplyData>());
    communicator.Procceed();  // would deadlock if the lock were held while delivering
    EXPECT_EQ(delivered, std::vector<std::string>{"a:6"});
    EXPECT_EQ(communicator.PendingReplyCount(), 1u);
    communicator.Procceed();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:6", "a:4"}));
}

// An observer that drops out while a reply is being delivered (the rules engine destroyed by the
// observer before it) must not be called again: it may be gone.
TEST_F(CommunicatorFixture, ObserverUnregisteredDuringDeliveryGetsNothingMore) {
    std::vector<std::string> delivered;
    RecordingObserver first("a", &delivered);
    RecordingObserver second("b", &delivered);
    first.onReplied = [&](EReply::Type) { communicator.UnregisterObserver(&second); };
    communicator.RegisterObserver(&first);
    communicator.RegisterObserver(&second);
    communicator.OnRepliedFromListener(EReply::TaxPayment, std::make_shared<TaxPaymentReplyData>());
    communicator.OnRepliedFromListener(EReply::Steal, std::make_shared<StealReplyData>());
    communicator.Procceed();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:6", "a:17"}));
}

// A match that ends while its replies are being delivered: what was still to come belongs to it and
// never reaches an observer of the next match, registered in the same frame.
TEST_F(CommunicatorFixture, ClearDuringDeliveryStopsTheRest) {
    communicator.SetListenerType(EListener::Server);
    std::vector<std::string> delivered;
    RecordingObserver oldMatch("old", &delivered);
    RecordingObserver newMatch("new", &delivered);
    oldMatch.onReplied = [&](EReply::Type kind) {
        if (kind != EReply::GameFinish) return;
        communicator.UnregisterObserver(&oldMatch);
        communicator.Clear();
        communicator.SetListenerType(EListener::Scenario);
        communicator.RegisterObserver(&newMatch);
    };
    communicator.RegisterObserver(&oldMatch);
    communicator.OnRepliedFromListener(EReply::GameFinish, std::make_shared<GameFinishData>());
    communicator.OnRepliedFromListener(EReply::Emoticon, std::make_shared<EmoticonData>());
    communicator.OnRepliedFromListener(EReply::SystemMessage, std::make_shared<SystemMessageData>());
    communicator.Procceed();
    EXPECT_EQ(delivered, std::vector<std::string>{"old:24"});
    communicator.Procceed();
    EXPECT_EQ(delivered, std::vector<std::string>{"old:24"});

    // The next match's own replies flow again.
    communicator.Rest(11);
    communicator.Procceed();
    EXPECT_EQ(delivered, (std::vector<std::string>{"old:24", "new:4"}));
}

TEST_F(CommunicatorFixture, ClearingTheListenerDropsQueuedReplies) {
    std::vector<std::string> delivered;
    RecordingObserver observer("a", &delivered);
    communicator.RegisterObserver(&observer);
    communicator.SetListenerType(EListener::Local);
    auto record = std::make_shared<CancelReplyData>();
    std::weak_ptr<CancelReplyData> watch = record;
    communicator.OnRepliedFromListener(EReply::Cancel, std::move(record));
    communicator.Clear();  // the match ends
    EXPECT_TRUE(watch.expired());
    communicator.SetListenerType(EListener::Local);  // the next match
    communicator.Procceed();
    EXPECT_TRUE(delivered.empty());

    // Switching between two listeners keeps what is queued.
    communicator.OnRepliedFromListener(EReply::Cancel, std::make_shared<CancelReplyData>());
    communicator.SetListenerType(EListener::Scenario);
    communicator.Procceed();
    EXPECT_EQ(delivered, std::vector<std::string>{"a:4"});
}

TEST_F(CommunicatorFixture, RepliesWithoutObserversAreDropped) {
    communicator.OnRepliedFromListener(EReply::Cancel, std::make_shared<CancelReplyData>());
    communicator.Procceed();
    std::vector<std::string> delivered;
    RecordingObserver observer("a", &delivered);
    communicator.RegisterObserver(&observer);
    communicator.Procceed();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(CommunicatorFixture, QueueTakesRepliesFromAnotherThread) {
    std::vector<std::string> delivered;
    RecordingObserver observer("a", &delivered);
    communicator.RegisterObserver(&observer);
    constexpr int kReplies = 2000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kReplies; ++i) {
            communicator.OnRepliedFromListener(EReply::Cancel, std::make_shared<CancelReplyData>());
        }
        done = true;
    });
    while (!done)
        communicator.Procceed();
    producer.join();
    communicator.Procceed();
    EXPECT_EQ(delivered.size(), static_cast<std::size_t>(kReplies));
}

TEST(Mutex, ScopedLockAndDefaultAttributes) {
    pthread_mutex_t mutex;
    ASSERT_EQ(Mutex::Initialize(&mutex), 0);
    {
        Mutex lock(&mutex);
        EXPECT_NE(pthread_mutex_trylock(&mutex), 0);  // held: a second lock fails (not recursive)
    }
    ASSERT_EQ(pthread_mutex_trylock(&mutex), 0);  // released at the end of the scope
    pthread_mutex_unlock(&mutex);
    EXPECT_EQ(Mutex::Destroy(&mutex), 0);
}

TEST(ReplyRecords, CopiesKeepEveryField) {
    const ManToManBattleResultReplyData duel(11, 3, 0, 1, 30, 30, 70, 64, -1, 900, 100, 2000, {0, 6, 10}, 0);
    const ManToManBattleResultReplyData copy(duel);
    EXPECT_EQ(copy.attacker, 11);
    EXPECT_EQ(copy.defenderSlot, 1);
    EXPECT_EQ(copy.toll, 900);
    EXPECT_EQ(copy.blows, (std::vector<int>{0, 6, 10}));
    const DiceNumberReplyData dice;
    EXPECT_EQ(dice.fortuneValue, 0);
    const SiegeBattleResultReplyData siege(11, 3, 0, -1, 40, 0, 70, 0, 1, 0, 500, 800, 1500, 0, 0, {0}, 1);
    const SiegeBattleResultReplyData siegeCopy = siege;
    EXPECT_EQ(siegeCopy.roundLosses, std::vector<int>{0});
    EXPECT_EQ(siegeCopy.defenderMilitary, 1500);
    EXPECT_EQ(siegeCopy.undefended, 1);
}

TEST(ReplyRecords, MatchEndRecordsTakeTheirFieldsInOrder) {
    auto progress = std::make_shared<UnificationProgressReplyData>(std::vector<int>{3, 4});
    const GameRewardReplyData reward({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {true, false}, 11, {12, 13, 14, 15}, 16,
                                     {_RewardItem{2, 17, 18}}, true, 19, progress);
    const GameRewardReplyData rewardCopy(reward);
    EXPECT_EQ(rewardCopy.values, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(rewardCopy.flags, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(rewardCopy.value10, 11);
    EXPECT_EQ(rewardCopy.bytes, (std::array<std::uint8_t, 4>{12, 13, 14, 15}));
    EXPECT_EQ(rewardCopy.value11, 16);
    ASSERT_EQ(rewardCopy.items.size(), 1u);
    EXPECT_EQ(rewardCopy.items[0].kind, 2);
    EXPECT_EQ(rewardCopy.items[0].value1, 17);
    EXPECT_EQ(rewardCopy.items[0].value2, 18);
    EXPECT_TRUE(rewardCopy.flag2);
    EXPECT_EQ(rewardCopy.value12, 19);
    EXPECT_EQ(rewardCopy.unification, progress);

    std::array<std::vector<int>, 7> lists;
    for (int i = 0; i < 7; ++i)
        lists[static_cast<std::size_t>(i)] = {100 + i};
    const GameFinishData finish(2, {5, 6}, {7, 8}, {_RewardScore{5, 900}}, lists, {_RewardItem{1, 20, 21}},
                                {false, true}, 22, true, 23, 24, 25, 26, true, progress);
    const GameFinishData finishCopy(finish);
    EXPECT_EQ(finishCopy.winnerKind, 2);
    EXPECT_EQ(finishCopy.ranking, (std::vector<int>{5, 6}));
    EXPECT_EQ(finishCopy.perPlayer, (std::vector<int>{7, 8}));
    ASSERT_EQ(finishCopy.scores.size(), 1u);
    EXPECT_EQ(finishCopy.scores[0].rankPoint, 5);
    EXPECT_EQ(finishCopy.scores[0].boostScore, 900);
    EXPECT_EQ(finishCopy.perPlayerLists, lists);
    ASSERT_EQ(finishCopy.items.size(), 1u);
    EXPECT_EQ(finishCopy.items[0].value2, 21);
    EXPECT_EQ(finishCopy.flags, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(finishCopy.value0, 22);
    EXPECT_TRUE(finishCopy.flag2);
    EXPECT_EQ(finishCopy.value1, 23);
    EXPECT_EQ(finishCopy.byte0, 24);
    EXPECT_EQ(finishCopy.value2, 25);
    EXPECT_EQ(finishCopy.value3, 26);
    EXPECT_TRUE(finishCopy.flag3);
    EXPECT_EQ(finishCopy.unification, progress);

    // The on-device rules give the winner and the ranking only; the rest stays empty.
    const GameFinishData local(3, {1, 2});
    EXPECT_EQ(local.winnerKind, 3);
    EXPECT_EQ(local.ranking, (std::vector<int>{1, 2}));
    EXPECT_TRUE(local.perPlayer.empty());
    EXPECT_EQ(local.value3, 0);
    EXPECT_EQ(local.unification, nullptr);
}

}  // namespace
