// The toasts the alarm queue plays over the lobby-family screens, made by kind: the achievement banner
// for an achievement alarm, the collection toast for a newly collected lord. The application installs
// this factory once at start-up.
//
// GL thread only.
#pragma once

#include "Common/Classes/Manager/AchievementAlarmManager.h"

class LobbyToastFactory : public AlarmToastFactory {
public:
    // Makes the queue use the application's one factory.
    static void Install();

    // The toast of the kind for the layer (autoreleased), or null for a kind with no toast or a layout
    // that cannot be read.
    AlarmToast* Load(int kind, engine::Node* layer) override;
};
