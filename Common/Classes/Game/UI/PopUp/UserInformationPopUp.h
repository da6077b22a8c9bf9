// One player's five generals with their HP, level and weakened abilities (popup kind 8). It closes
// after 3 seconds or on any touch and announces nothing; while it is shown the session's
// player-information flag keeps a second one from opening. A general list shorter than the five
// slots leaves the rest empty.
// Layout "common/ccbi/UserInformationPopUp.ccbi", loader "UserInformationPopUp". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

namespace engine {
class LayerColor;
class Scale9Sprite;
}  // namespace engine

class UserInformationPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 8;
    static constexpr int kOpenCode = 14;
    static constexpr int kSlots = 5;
    static constexpr float kCloseSeconds = 3.0f;

    static UserInformationPopUp* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    void setPopUp(int player);
    void Close();
    // The HUD's set-up of a popup the factory made (kind 8): false when it is not this popup.
    static bool SetUpFromHud(engine::Node* popUp, int player);

private:
    struct Slot {
        engine::Label* name = nullptr;
        engine::Label* hp = nullptr;
        engine::Label* strength = nullptr;
        engine::Label* intellect = nullptr;
        engine::Label* unused = nullptr;
        engine::Label* level = nullptr;
        engine::Scale9Sprite* promoteFrame = nullptr;
        engine::Sprite* promoteIcon = nullptr;
    };

    UserInformationPopUp();
    void CloseLater(float);
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;

    std::array<Slot, kSlots> m_slots;
    engine::LayerColor* _frameLayer = nullptr;
    engine::Scale9Sprite* _sFrame = nullptr;
    int m_player = 0;
    bool m_closed = false;
};
