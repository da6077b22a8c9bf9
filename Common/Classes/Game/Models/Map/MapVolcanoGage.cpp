#include "Common/Classes/Game/Models/Map/MapVolcanoGage.h"

#include <algorithm>

#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"

MapVolcanoGage* MapVolcanoGage::create() {
    return Autoreleased(new MapVolcanoGage());
}

MapVolcanoGage* MapVolcanoGage::Load(engine::Ref* owner) {
    return LoadAs<MapVolcanoGage>("MapVolcanoGage", "common/ccbi/MapVolcanoGage.ccbi", owner);
}

MapVolcanoGage::~MapVolcanoGage() {
    engine::safeRelease(_gageLayer);
    engine::safeRelease(_sBoom);
}

bool MapVolcanoGage::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_gageLayer", _gageLayer);
    LAYOUT_BIND_MEMBER(this, "_sBoom", _sBoom);
    return false;
}

void MapVolcanoGage::onEnter() {
    MapObject::onEnter();
    m_fill = 0.0f;
    if (_gageLayer != nullptr) {
        _gageLayer->setScaleY(0.0f);
        _gageLayer->setVisible(true);
    }
    scheduleUpdate();
}

void MapVolcanoGage::SetVolcanoLevel(int level) {
    const int step = level % 3;
    m_target = std::min(1.0f, std::max(0.0f, static_cast<float>(step) * 0.5f));
    if (_gageLayer != nullptr) m_fill = _gageLayer->getScaleY();
    m_rising = m_fill < m_target;
    m_animating = m_fill != m_target;
    if (level == 0 || level == 1) {
        runTimeline("Default");
    } else if (level == 2) {
        runTimeline("level2");
    } else if (level == 3) {
        runTimeline("level3");
    }
}

void MapVolcanoGage::update(float dt) {
    if (!m_animating) return;
    if (m_rising) {
        m_fill += dt * kFillPerSecond;
        if (m_fill >= m_target) {
            m_fill = m_target;
            m_animating = false;
        }
    } else {
        m_fill -= dt * kFillPerSecond;
        if (m_fill <= 0.0f) {
            m_fill = 0.0f;
            m_animating = false;
        }
    }
    if (_gageLayer != nullptr) _gageLayer->setScaleY(m_fill);
}
