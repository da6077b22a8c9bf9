// The rank-up notice of the multiplayer result: the emblems of the old and the new rank grade, a title,
// two lines and OK, which comes on only when the timeline "RankUp" has ended. A plain layer the result
// loads as its child; OK reports Callback(48, notice) to its owner, which removes it.
// Layout "common/ccbi/GameResultRankUp.ccbi", loader "GameResultRankUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class GameResultRankUp : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameResultRankUp.ccbi";
    static constexpr const char* kLoaderName = "GameResultRankUp";
    static constexpr const char* kTimeline = "RankUp";

    static GameResultRankUp* create();
    // Reads the notice with the node as the layout's owner; null when it cannot be read.
    static GameResultRankUp* Load(engine::Node* owner);
    ~GameResultRankUp() override;
    void onEnter() override;
    void onExit() override;

    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    // The emblems of the new grade and the one below it ("rank_reward"; a grade without a row shows the
    // table's first row); OK off until the timeline ends.
    void SetPopUp(int newGrade);
    void onBtn_OK(engine::Ref*, engine::ControlEvent);

    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::Sprite* GetBeforeEmblem() const { return _sBeforEmblem; }
    engine::Sprite* GetAfterEmblem() const { return _sAfterEmblem; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    GameResultRankUp() = default;
    void onTimelineEnded(const std::string& name);

    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tLevelUp = nullptr;
    engine::Label* _tbonus = nullptr;
    engine::Sprite* _sBeforEmblem = nullptr;
    engine::Sprite* _sAfterEmblem = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;
    CallbackInterface* m_owner = nullptr;
};
