// The volcano gauge: a bar (_gageLayer, filled by its y scale) that follows the volcano's level, and the
// boom sprite its "level3" timeline shows.
//
// SetVolcanoLevel sets the target fill, (level mod 3) x 0.5 clamped to 0..1, and starts from the bar's
// present y scale: a fill below the target rises at 0.5 a second until it reaches the target; a fill
// above it falls at the same speed until the bar is empty. The bar starts empty when the gauge enters
// the scene. Levels 0 and 1 run "Default", level 2 "level2", level 3 "level3".
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/Map/MapObject.h"

namespace engine {
class Sprite;
}

class MapVolcanoGage : public MapObject {
public:
    static constexpr float kFillPerSecond = 0.5f;

    static MapVolcanoGage* create();
    // Reads "common/ccbi/MapVolcanoGage.ccbi".
    static MapVolcanoGage* Load(engine::Ref* owner);
    ~MapVolcanoGage() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;
    void update(float dt) override;

    void SetVolcanoLevel(int level);

    float getFill() const { return m_fill; }
    float getTargetFill() const { return m_target; }
    bool isAnimating() const { return m_animating; }
    engine::Layer* getGageLayer() const { return _gageLayer; }
    engine::Sprite* getBoomSprite() const { return _sBoom; }

private:
    MapVolcanoGage() = default;

    engine::Layer* _gageLayer = nullptr;
    engine::Sprite* _sBoom = nullptr;
    float m_fill = 0.0f;
    float m_target = 0.0f;
    bool m_animating = false;
    bool m_rising = false;
};
