// The building on a fortress cell. It shows the castle image of its owner colour and fortress size;
// a change of colour plays "MapCastle1Out", swaps the images when that ends, then plays an in-timeline.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/Map/MapObject.h"

namespace engine {
class Sprite;
}

class MapCastle : public MapObject {
public:
    struct AnimationState {
        enum Type { Default = 0, In1 = 1, Out1 = 2, Effect = 3, In4 = 4, In1NoSound = 5 };
    };
    static const char* const kTimelines[6];

    static MapCastle* create();
    // Reads "common/ccbi/Z_MapCastle.ccbi"; null when it cannot be read.
    static MapCastle* Load(engine::Ref* owner);
    ~MapCastle() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    void initPos(const engine::Vec2& point, float xScale);
    // Records the owner colour and size (checked; a and b are not read) and plays the out-timeline; the
    // images change when it ends.
    void changeCastleColor(int colour, int size, int a, int b);
    // Runs the state's timeline unless another timeline than the default or the effect is running.
    void runAnimation(int state);
    void setColor(const engine::Color3B& color) override;
    void ResetPosition();
    void setSoundFlag(bool on) { m_sound = on; }
    void setFirstCastle(bool first) { m_first = first; }

    int getOwnerColour() const { return m_colour; }
    int getFortressSize() const { return m_size; }
    bool isFirstCastle() const { return m_first; }
    // The image the castle sprite was last given.
    const std::string& getCastleImage() const { return m_castleImage; }
    engine::Sprite* getCastleSprite() const { return _sCastle; }
    engine::Sprite* getEffectSprite() const { return _effect; }
    engine::Sprite* getEffectLineSprite() const { return _effectLine; }
    engine::Node* getCastleNode() const { return _sCastleNode; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapCastle() = default;
    void setCastleImage(const std::string& image);

    engine::Sprite* _effect = nullptr;
    engine::Sprite* _effectLine = nullptr;
    engine::Sprite* _sCastle = nullptr;
    engine::Node* _sCastleNode = nullptr;
    int m_colour = 4;
    int m_size = 4;
    engine::Vec2 m_basePosition;
    float m_baseScaleX = 1.0f;
    bool m_sound = false;
    bool m_first = false;
    std::string m_castleImage;
};
