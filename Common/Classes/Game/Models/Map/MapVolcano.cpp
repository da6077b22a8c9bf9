#include "Common/Classes/Game/Models/Map/MapVolcano.h"

#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"

MapVolcano* MapVolcano::create() {
    return Autoreleased(new MapVolcano());
}

MapVolcano* MapVolcano::Load(engine::Ref* owner) {
    MapVolcano* volcano = LoadAs<MapVolcano>("MapVolcano", "common/ccbi/MapVolcano.ccbi", owner);
    if (volcano == nullptr) return nullptr;
    volcano->setScale(1.3f);
    volcano->setVisible(true);
    volcano->SetVolcanoLevel(2);
    return volcano;
}

MapVolcano::~MapVolcano() {
    for (engine::Sprite*& sprite : _sVolcanoLevel)
        engine::safeRelease(sprite);
    engine::safeRelease(_sFireLevel3);
    engine::safeRelease(_sFireLevel4);
}

bool MapVolcano::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sVolcanoLevel1", _sVolcanoLevel[0]);
    LAYOUT_BIND_MEMBER(this, "_sVolcanoLevel2", _sVolcanoLevel[1]);
    LAYOUT_BIND_MEMBER(this, "_sVolcanoLevel3", _sVolcanoLevel[2]);
    LAYOUT_BIND_MEMBER(this, "_sVolcanoLevel4", _sVolcanoLevel[3]);
    LAYOUT_BIND_MEMBER(this, "_sFireLevel3", _sFireLevel3);
    LAYOUT_BIND_MEMBER(this, "_sFireLevel4", _sFireLevel4);
    return false;
}

bool MapVolcano::assignCustomProperty(engine::Ref* target, const std::string& name,
                                      const engine::LayoutValue& value) {
    if (target != this || name != "VocalnoExplode") return false;
    const float delay = value.asFloat();
    if (delay < 0.0f) {
        engine::logWarning("MapVolcano: explosion delay %f below 0, taken as 0", static_cast<double>(delay));
    }
    m_explodeDelay = delay < 0.0f ? 0.0f : delay;
    return true;
}

void MapVolcano::onExit() {
    // A volcano that leaves the board takes its pending explosion with it.
    if (m_armed) unschedule(&MapVolcano::explode);
    m_armed = false;
    MapObject::onExit();
}

void MapVolcano::SetVolcanoLevel(int level) {
    for (engine::Sprite* sprite : _sVolcanoLevel) {
        if (sprite != nullptr) sprite->setVisible(false);
    }
    if (_sFireLevel3 != nullptr) _sFireLevel3->setVisible(false);
    if (_sFireLevel4 != nullptr) _sFireLevel4->setVisible(false);
    auto show = [](engine::Sprite* sprite) {
        if (sprite != nullptr) sprite->setVisible(true);
    };
    m_level = level;
    switch (level) {
        case 0:
            show(_sVolcanoLevel[0]);
            runTimeline("Default");
            break;
        case 1:
            show(_sVolcanoLevel[1]);
            runTimeline("Default");
            break;
        case 2:
            show(_sVolcanoLevel[2]);
            show(_sFireLevel3);
            runTimeline("level2");
            break;
        case 3:
            show(_sVolcanoLevel[3]);
            show(_sFireLevel3);
            show(_sFireLevel4);
            runTimeline("level3");
            m_player = m_listener != nullptr ? m_listener->CurrentPlayerIndex() : -1;
            if (m_listener != nullptr) m_listener->RunHudVolcano();
            if (m_armed) unschedule(&MapVolcano::explode);
            scheduleOnce(&MapVolcano::explode, m_explodeDelay);
            m_armed = true;
            break;
        default:
            break;
    }
}

void MapVolcano::explode(float) {
    m_armed = false;
    unschedule(&MapVolcano::explode);
    if (m_listener != nullptr) m_listener->ExplodePlayer(m_player);
}

void MapVolcano::onTimelineEnded(const std::string& name) {
    if (name == "level3") SetVolcanoLevel(2);
}
