#include "Common/Classes/Manager/AchievementAlarmManager.h"

#include <algorithm>

#include "Engine/Base/Log.h"

AchievementAlarmManager::~AchievementAlarmManager() {
    Destroy();
}

void AchievementAlarmManager::Initialize() {
    Destroy();
}

void AchievementAlarmManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    ReleaseToasts();
    engine::safeRelease(m_layer);
    m_queue.clear();
    m_current = Alarm();
    m_blocked = false;
}

void AchievementAlarmManager::ReleaseToasts() {
    for (AlarmToast** toast : {&m_achievementToast, &m_collectionToast}) {
        if (*toast == nullptr) continue;
        if ((*toast)->getParent() != nullptr) (*toast)->removeFromParentAndCleanup(true);
        engine::safeRelease(*toast);
    }
}

void AchievementAlarmManager::Enter(engine::Node* layer) {
    ENGINE_ASSERT_GL_THREAD();
    // A second Enter without Exit lets go of the previous screen's toasts; its alarm shows again here.
    RequeueCurrent();
    ReleaseToasts();
    engine::safeAssign(m_layer, layer);
    m_blocked = false;
}

void AchievementAlarmManager::Exit() {
    ENGINE_ASSERT_GL_THREAD();
    RequeueCurrent();
    ReleaseToasts();
    engine::safeRelease(m_layer);
    m_blocked = true;
}

void AchievementAlarmManager::RequeueCurrent() {
    if (m_current.id == 0) return;
    m_queue.push_front(m_current);
    m_current = Alarm();
}

void AchievementAlarmManager::PushAlarm(int kind, int id) {
    const Alarm alarm{kind, id};
    if (std::find(m_queue.begin(), m_queue.end(), alarm) != m_queue.end()) return;
    m_queue.push_back(alarm);
}

void AchievementAlarmManager::Push(int id) {
    PushAlarm(KindAchievement, id);
}

void AchievementAlarmManager::PushCollect(int id) {
    PushAlarm(KindCollection, id);
}

AlarmToast* AchievementAlarmManager::GetToast(int kind) const {
    return kind == KindAchievement  ? m_achievementToast
           : kind == KindCollection ? m_collectionToast
                                    : nullptr;
}

void AchievementAlarmManager::PlayNext() {
    if (m_queue.empty() || m_layer == nullptr || m_factory == nullptr) return;
    const Alarm next = m_queue.front();
    if (next.id == 0) {
        m_queue.pop_front();
        return;
    }
    AlarmToast*& toast = next.kind == KindAchievement ? m_achievementToast : m_collectionToast;
    if (toast == nullptr) {
        AlarmToast* made = m_factory->Load(next.kind, m_layer);
        if (made == nullptr) {
            engine::logError("alarms: no toast of kind %d", next.kind);
            return;  // it stays queued for a later tick
        }
        engine::safeAssign(toast, made);
        m_layer->addChild(toast);
    }
    m_queue.pop_front();
    m_current = next;
    toast->Set(next.id);
    toast->Play();
}

void AchievementAlarmManager::Update(float) {
    ENGINE_ASSERT_GL_THREAD();
    if (m_blocked) return;
    if (m_current.id == 0) {
        PlayNext();
        return;
    }
    AlarmToast* toast = GetToast(m_current.kind);
    if (toast == nullptr || !toast->IsPlaying()) m_current = Alarm();
}
