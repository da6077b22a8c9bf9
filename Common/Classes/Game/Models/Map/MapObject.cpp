#include "Common/Classes/Game/Models/Map/MapObject.h"

#include "Engine/Layout/LayoutAnimationManager.h"

bool MapObject::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

engine::Control::Handler MapObject::resolveControlHandler(engine::Ref*, const std::string&) {
    return {};
}

void MapObject::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node == this) m_animations = animations;
}

void MapObject::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

std::string MapObject::getRunningTimeline() const {
    return m_animations != nullptr ? m_animations->getRunningSequenceName() : std::string();
}

bool MapObject::runTimeline(const std::string& name, bool hearEnd) {
    if (m_animations == nullptr || !m_animations->hasSequence(name)) {
        engine::logWarning("map object: no timeline %s", name.c_str());
        return false;
    }
    m_timeline = name;
    if (hearEnd)
        m_animations->setCompletedCallback([this](const std::string& ended) { onTimelineEnded(ended); });
    else
        m_animations->clearCompletedCallback();
    return m_animations->runSequence(name);
}

void MapObject::onTimelineEnded(const std::string&) {}
