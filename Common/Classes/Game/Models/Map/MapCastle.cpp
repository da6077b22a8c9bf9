#include "Common/Classes/Game/Models/Map/MapCastle.h"

#include "Common/Classes/Game/Models/Map/MapObjectTables.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

void SetFrame(engine::Sprite* sprite, const char* frame) {
    if (sprite == nullptr) return;
    if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) sprite->setSpriteFrame(frame);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
}

}  // namespace

const char* const MapCastle::kTimelines[6] = {"MapCastleDefault", "MapCastle1In", "MapCastle1Out",
                                              "MapCastleEffect",  "MapCastle4In", "MapCastle1_NoSound"};

MapCastle* MapCastle::create() {
    return Autoreleased(new MapCastle());
}

MapCastle* MapCastle::Load(engine::Ref* owner) {
    MapCastle* castle = LoadAs<MapCastle>("MapCastle", "common/ccbi/Z_MapCastle.ccbi", owner);
    if (castle == nullptr) return nullptr;
    castle->runTimeline(kTimelines[AnimationState::Default], false);
    if (castle->_effect != nullptr) castle->_effect->setVisible(false);
    if (castle->_effectLine != nullptr) castle->_effectLine->setVisible(false);
    return castle;
}

MapCastle::~MapCastle() {
    engine::safeRelease(_effect);
    engine::safeRelease(_effectLine);
    engine::safeRelease(_sCastle);
    engine::safeRelease(_sCastleNode);
}

bool MapCastle::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_effect", _effect);
    LAYOUT_BIND_MEMBER(this, "_effectLine", _effectLine);
    LAYOUT_BIND_MEMBER(this, "_sCastle", _sCastle);
    LAYOUT_BIND_MEMBER(this, "_sCastleNode", _sCastleNode);
    return false;
}

void MapCastle::setCastleImage(const std::string& image) {
    m_castleImage = image;
    SetFrame(_sCastle, image.c_str());
}

void MapCastle::initPos(const engine::Vec2& point, float xScale) {
    m_basePosition = point;
    m_baseScaleX = xScale;
    setCastleImage("map_cas_01.png");
    SetFrame(_effect, MapObjectTables::CastleEffectImage(4));
    SetFrame(_effectLine, MapObjectTables::CastleEffectLineImage(4));
    ResetPosition();
}

void MapCastle::changeCastleColor(int colour, int size, int, int) {
    m_colour = MapObjectTables::CheckedColour(colour);
    m_size = MapObjectTables::CheckedSize(size);
    if (_sCastleNode != nullptr) _sCastleNode->setVisible(true);
    runTimeline(kTimelines[AnimationState::Out1]);
}

void MapCastle::runAnimation(int state) {
    if (state < 0 || state > 5) {
        engine::logWarning("MapCastle: animation state %d outside 0..5", state);
        return;
    }
    const std::string running = getRunningTimeline();
    if (!running.empty() && running != kTimelines[AnimationState::Default] &&
        running != kTimelines[AnimationState::Effect]) {
        return;
    }
    // The default and effect timelines loop, and their ends change nothing (onTimelineEnded): they run
    // unheard, so the board's thirty castles do not call back every second.
    runTimeline(kTimelines[state], state != AnimationState::Default && state != AnimationState::Effect);
}

void MapCastle::setColor(const engine::Color3B& color) {
    if (_sCastle != nullptr) _sCastle->setColor(color);
}

void MapCastle::ResetPosition() {
    setPosition(m_basePosition);
    setScaleX(m_baseScaleX);
}

void MapCastle::onTimelineEnded(const std::string& name) {
    if (name == kTimelines[AnimationState::Out1]) {
        setCastleImage(MapObjectTables::CastleImage(m_colour, m_size));
        SetFrame(_effect, MapObjectTables::CastleEffectImage(m_size));
        SetFrame(_effectLine, MapObjectTables::CastleEffectLineImage(m_size));
        ResetPosition();
        if (m_size == 3) {
            runTimeline(kTimelines[AnimationState::In4]);
        } else if (m_sound) {
            runTimeline(kTimelines[AnimationState::In1]);
        } else {
            runTimeline(kTimelines[AnimationState::In1NoSound]);
        }
        return;
    }
    // Every in-timeline ends with the change node hidden (not only the one with the sound).
    if (name == kTimelines[AnimationState::In1] || name == kTimelines[AnimationState::In1NoSound] ||
        name == kTimelines[AnimationState::In4]) {
        if (_sCastleNode != nullptr) _sCastleNode->setVisible(false);
    }
}
