/*
 * Hands the alarm manager one factory and answers each request for a toast with the loader of the
 * alarm's kind.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyAlarmToasts.h"

#include "Common/Classes/Game/UI/Lobby/Achievement/AchievementPopUpUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelfAchievementPopup.h"

void LobbyToastFactory::Install() {
    // Static, because the manager is given only its address and uses it after Install has
    // returned.
    static LobbyToastFactory factory;
    AchievementAlarmManager::Instance()->SetToastFactory(&factory);
}

AlarmToast* LobbyToastFactory::Load(int kind, engine::Node* layer) {
    switch (kind) {
        case AchievementAlarmManager::KindAchievement:
            return AchievementPopUpUI::Load(layer);
        case AchievementAlarmManager::KindCollection:
            return LobbyBookShelfAchievementPopup::Load(layer);
        default:
            return nullptr;
    }
}
