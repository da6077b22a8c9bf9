// The achievement and collection toasts of the lobby-family screens: a FIFO of pending alarms shown one
// at a time, in arrival order, over the screen that is attached (Enter) and ticks Update.
//
// The toasts themselves belong to the screens (the achievement toast and the collection toast); the
// manager makes them through an AlarmToastFactory, once per attached screen, and drives them through
// AlarmToast. An alarm showing when the screen detaches (Exit) goes back to the front of the queue and
// shows again on the next screen; the alarms behind it follow.
//
// GL thread only.
#pragma once

#include <deque>

#include "Common/Classes/Util/Singleton.h"
#include "Engine/Scene/Layer.h"

// What a toast offers the manager: Play() shows it and runs its "play" timeline; IsPlaying() is true
// from Play() until that timeline ends (the toast then hides itself).
class AlarmInterface {
public:
    virtual ~AlarmInterface() = default;
    virtual void Play() = 0;
    virtual bool IsPlaying() const = 0;
};

// A toast node: the achievement toast (kind 0) is filled with an achievement id, the collection toast
// (kind 1) with a lord id.
class AlarmToast : public engine::Layer, public AlarmInterface {
public:
    virtual void Set(int id) = 0;
};

// Makes the toast of a kind for a layer (autoreleased), or null when it cannot be built.
class AlarmToastFactory {
public:
    virtual ~AlarmToastFactory() = default;
    virtual AlarmToast* Load(int kind, engine::Node* layer) = 0;
};

class AchievementAlarmManager : public Singleton<AchievementAlarmManager> {
public:
    enum Kind { KindAchievement = 0, KindCollection = 1, KindNone = 2 };
    struct Alarm {
        int kind = KindNone;
        int id = 0;
        bool operator==(const Alarm& other) const { return kind == other.kind && id == other.id; }
    };

    ~AchievementAlarmManager() override;

    // Releases what it holds, empties the queue, no current alarm, not blocked.
    void Initialize() override;
    void Destroy() override;

    // Not owned; must outlive its use (null: no toast can be made, alarms wait).
    void SetToastFactory(AlarmToastFactory* factory) { m_factory = factory; }

    // Attaches a screen's layer (retained); the toasts are made afresh for it (an alarm showing on a
    // screen still attached is queued again at the front).
    void Enter(engine::Node* layer);
    // Releases the toasts and the layer; alarms wait until the next Enter. A showing alarm is queued again
    // at the front.
    void Exit();
    // Queues an achievement alarm unless one with that id is already queued.
    void Push(int id);
    // Queues a collection alarm unless one with that id is already queued.
    void PushCollect(int id);
    // Per tick: with no current alarm, shows the next one; with one, ends it once its toast has finished.
    void Update(float dt);

    const std::deque<Alarm>& GetQueue() const { return m_queue; }
    const Alarm& GetCurrent() const { return m_current; }
    bool IsBlocked() const { return m_blocked; }
    // Blocks (or allows) alarms until the next Enter.
    void SetBlocked(bool blocked) { m_blocked = blocked; }
    engine::Node* GetLayer() const { return m_layer; }
    AlarmToast* GetToast(int kind) const;

private:
    friend class Singleton<AchievementAlarmManager>;
    AchievementAlarmManager() = default;

    void PushAlarm(int kind, int id);
    void PlayNext();
    // A showing alarm whose toast goes away returns to the front of the queue.
    void RequeueCurrent();
    void ReleaseToasts();

    AlarmToastFactory* m_factory = nullptr;
    engine::Node* m_layer = nullptr;           // retained while attached
    AlarmToast* m_achievementToast = nullptr;  // retained
    AlarmToast* m_collectionToast = nullptr;   // retained
    std::deque<Alarm> m_queue;
    Alarm m_current;
    bool m_blocked = false;
};
