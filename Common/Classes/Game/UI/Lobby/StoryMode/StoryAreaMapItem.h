// One stage cell of the story area map: the cell (opaque when cleared), its step number, the cleared
// mark and the row's decoration, or the lock; the player's own lord figure on the stage the player has
// reached; a friend marker with the first friend standing on the stage. Its cell button asks the map for
// the stage popup (35), its friend button for the friends popup (36); both first store the cell's step
// as the clicked area.
//
// Layout "common/ccbi/StoryAreaMapItem.ccbi", loader "StoryAreaMapItem". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class StoryAreaMapItem : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryAreaMapItem.ccbi";
    static constexpr const char* kLoaderName = "StoryAreaMapItem";
    static constexpr CallbackType kOpenStage = static_cast<CallbackType>(35);
    static constexpr CallbackType kOpenFriends = static_cast<CallbackType>(36);
    static constexpr int kClearedOpacity = 255;
    static constexpr int kLockedOpacity = 100;

    static StoryAreaMapItem* create();
    static StoryAreaMapItem* Load(engine::Node* parent);
    ~StoryAreaMapItem() override;
    void onExit() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetEnableButton(bool on);
    // The cell of a world's step: cleared (opaque, the mark and the decoration) or locked.
    void SetAreaMapItem(int world, int step, bool cleared);
    void SetChracterPosition();
    void SetChracterPositionHide();
    // As SetChracterPosition, but the lock shows and opens before the player's eyes ("DefaultUnLock").
    void RefreshChracterPosition();
    // The friend marker for the first of the friends (positions in the lobby's friend list).
    void SetFriendPosition(const std::vector<int>& friends);
    void RunAnimation(const std::string& name);

    void onBtn_Cell(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_FriendCell(engine::Ref* sender, engine::ControlEvent event);

    int GetStep() const { return m_step; }
    const std::string& GetLastTimeline() const { return m_timeline; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryAreaMapItem();
    bool IsPlayersCell() const;
    void ShowOwnFigure();
    void OnTimelineEnded(const std::string& name);

    int m_world = 0;
    int m_step = 0;
    int m_decoration = 0;
    CallbackInterface* m_target = nullptr;
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Sprite* _sCell = nullptr;
    engine::Node* _nGeneral = nullptr;
    engine::Sprite* _sGeneral = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Node* _nFinish = nullptr;
    engine::Label* _tStageIndex = nullptr;
    engine::ControlButton* _btnCell = nullptr;
    engine::Node* _nFriend = nullptr;
    engine::Sprite* _sFriendLordImage = nullptr;
    engine::Node* _nFriendCharacterUpgrade = nullptr;
    engine::Sprite* _sFriendCharacterUpgradeHat = nullptr;
    engine::Sprite* _sFriendCharacterUpgradeCloth = nullptr;
    engine::Sprite* _sFriendEmblem = nullptr;
    engine::ControlButton* _btnFriendCell = nullptr;
    engine::Node* _nLock = nullptr;
    engine::Node* _nDeco[3] = {};
};
