// The interlude before the result of a scenario or a tutorial match (popup kind 39, "PopUp" 80 open, 81
// close): the player's own lord from the equipped lord card with a line of text, while the timeline
// "BattlePopupStart" plays. It has no buttons and closes itself, exactly once, when the timeline ends
// (on a later frame, so that an owner that observes after SetPopUp returns hears the close).
// Layout "common/ccbi/GameResultEvent.ccbi", loader "GameResultEvent". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class GameResultEvent : public PopUpBase {
public:
    static constexpr int kKind = 39;
    static constexpr int kOpenCode = 80;
    static constexpr const char* kTimeline = "BattlePopupStart";

    static GameResultEvent* create();
    ~GameResultEvent() override;
    bool init() override;
    void onExit() override;

    void SetPopUp();

    bool IsClosed() const { return m_closed; }
    engine::Sprite* GetLordImage() const { return _sLordImage; }
    engine::Sprite* GetLordFace() const { return _sLordImage_s; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    GameResultEvent() : PopUpBase(kKind, kOpenCode) {}
    void CloseAtEnd(float);

    engine::Label* _resultLabel = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sLordImage_s = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    bool m_closed = false;
};
