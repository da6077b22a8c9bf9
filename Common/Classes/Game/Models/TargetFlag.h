// The small flag that marks the destination cell of a player's move, read from
// "common/ccbi/IngameTargetFlag.ccbi" (loader "Flag"): six flag sprites "flag1".."flag6" and a shadow,
// in the player's colour. The piece owns it; it lives on the board next to the pieces.
//
// GL thread only.
#pragma once

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Sprite;
}

class TargetFlag : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/IngameTargetFlag.ccbi";
    static constexpr const char* kTargetingTimeline = "targeting";
    static constexpr int kFlags = 6;

    static TargetFlag* create();
    // Reads the flag with owner as the reader's owner and colours it. Null when it cannot be read.
    static TargetFlag* Load(int colour, engine::Ref* owner);
    ~TargetFlag() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // Flag n gets "ingame_flag_color<colour+1>_<0n>.png", the shadow the colour's shadow frame.
    void SetColor(int colour);
    // Shows the flag at the point with that z-order and runs "targeting".
    void Targetting(const engine::Vec2& point, int zOrder);
    void FadeOut();

    engine::Sprite* GetFlag(int n) const { return n >= 1 && n <= kFlags ? m_flags[n - 1] : nullptr; }
    engine::Sprite* GetShadow() const { return shadow; }

private:
    TargetFlag() = default;
    engine::Sprite* m_flags[kFlags] = {};
    engine::Sprite* shadow = nullptr;
};
