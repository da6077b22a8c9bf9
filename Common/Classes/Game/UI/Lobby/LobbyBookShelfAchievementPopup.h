// The collection toast: when the lobby server reports a newly collected lord, the alarm queue
// (AchievementAlarmManager) shows this toast over the current screen with the lord's picture, its grade,
// a title and a description, and the toast hides itself at the end of its "play" timeline. It decides
// nothing about when it shows. LobbyToastFactory makes it for the queue's collection alarms.
//
// Layout "common/ccbi/LobbyBookShelfAchievementPopup.ccbi", loader "LobbyBookShelfAchievementPopup".
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Engine/Layout/LayoutBinding.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LobbyBookShelfAchievementPopup : public AlarmToast,
                                       public engine::LayoutMemberAssigner,
                                       public engine::LayoutSelectorResolver,
                                       public engine::LayoutNodeListener,
                                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyBookShelfAchievementPopup.ccbi";
    static constexpr const char* kLoaderName = "LobbyBookShelfAchievementPopup";
    static constexpr const char* kTimeline = "play";

    static LobbyBookShelfAchievementPopup* create();
    // Reads the toast with owner as the file's owner (autoreleased, not attached); null when unreadable.
    static LobbyBookShelfAchievementPopup* Load(engine::Node* owner);
    ~LobbyBookShelfAchievementPopup() override;

    // Hidden whenever it enters a screen.
    void onEnter() override;

    // Fills the toast for that lord.
    void Set(int lordId) override;
    // Shows it and runs "play"; without the timeline nothing happens (and it is not playing).
    void Play() override;
    bool IsPlaying() const override { return m_playing != 0; }

    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    LobbyBookShelfAchievementPopup() = default;

    std::uint8_t m_playing = 0;
    engine::LayoutAnimationManager* m_animations = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tDesc = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Label* _vGrade = nullptr;
};
