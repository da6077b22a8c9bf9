#include "Common/Classes/Manager/IndicatorManager.h"

#include <cstdio>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Animation.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

engine::Vec2 WindowCentre() {
    const engine::Size size = engine::Director::getInstance().getWinSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

ActivityIndicator* ActivityIndicator::create() {
    auto* indicator = new ActivityIndicator();
    if (!indicator->initIndicator()) {
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

ActivityIndicator::~ActivityIndicator() {
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    for (engine::SpriteFrame* frame : m_frames)
        frame->release();
}

bool ActivityIndicator::initIndicator() {
    if (!Node::init()) return false;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (!cache.addSpriteFramesWithFile(kAtlasFile)) return false;
    engine::SpriteFrame* first = cache.getSpriteFrameByName("indicator_ani_01.png");
    if (first == nullptr) return false;
    setTexture(first->getTexture());
    for (int i = 1; i <= kFrameCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, i < 10 ? "indicator_ani_0%d.png" : "indicator_ani_%d.png", i);
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (frame == nullptr) return false;
        frame->retain();
        m_frames.push_back(frame);
    }
    m_sprite = engine::Sprite::createWithSpriteFrame(first);
    m_sprite->setPosition(WindowCentre());
    m_sprite->setScale(kSpriteScale);
    addChild(m_sprite);
    setZOrder(kZOrder);
    return true;
}

void ActivityIndicator::startAnimating() {
    if (m_animating) return;
    m_animating = true;
    m_sprite->setVisible(true);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(m_frames, kFrameDelay);
    m_sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

void ActivityIndicator::stopAnimating() {
    if (!m_animating) return;
    m_animating = false;
    m_sprite->stopAllActions();
    if (m_hidesWhenStopped) m_sprite->setVisible(false);
}

void ActivityIndicator::setIndicatorPosition(const engine::Vec2& position) {
    m_sprite->setPosition(position);
}

const engine::Vec2& ActivityIndicator::getIndicatorPosition() const {
    return m_sprite->getPosition();
}

engine::Size ActivityIndicator::GetContentSize() const {
    return m_sprite->getContentSize();
}

void ActivityIndicator::onEnter() {
    SpriteBatchNode::onEnter();
    if (m_hidesWhenStopped && !m_animating) m_sprite->setVisible(false);
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
}

void ActivityIndicator::onExit() {
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    SpriteBatchNode::onExit();
}

IndicatorManager::~IndicatorManager() {
    Destroy();
}

void IndicatorManager::Destroy() {
    if (m_indicator == nullptr) return;
    Stop();
    engine::safeRelease(m_indicator);
}

void IndicatorManager::Start(engine::Node* parent) {
    ENGINE_ASSERT_GL_THREAD();
    if (parent == nullptr) {
        engine::logWarning("IndicatorManager: Start without a parent");
        return;
    }
    if (m_indicator == nullptr) {
        m_indicator = ActivityIndicator::create();
        if (m_indicator == nullptr) {
            engine::logWarning("IndicatorManager: the spinner atlas %s is missing",
                               ActivityIndicator::kAtlasFile);
            return;
        }
        m_indicator->retain();
    }
    if (m_indicator->isAnimating()) {
        if (m_indicator->getParent() != nullptr) return;
        // Its parent went away without a Stop (the screen was torn down): show it again here.
        m_indicator->stopAnimating();
    }
    m_indicator->startAnimating();
    // A spinner stopped by hand (stopAnimating without Stop) may still hang on its old parent.
    if (m_indicator->getParent() != nullptr) m_indicator->removeFromParentAndCleanup(true);
    parent->addChild(m_indicator, ActivityIndicator::kZOrder);
}

void IndicatorManager::Stop() {
    ENGINE_ASSERT_GL_THREAD();
    if (m_indicator == nullptr) return;
    m_indicator->stopAnimating();
    if (m_indicator->getParent() != nullptr) m_indicator->removeFromParentAndCleanup(true);
}

bool IndicatorManager::IsPlaying() const {
    return m_indicator != nullptr && m_indicator->isAnimating();
}

void IndicatorManager::SetPosition(const engine::Vec2& point) {
    if (m_indicator == nullptr) return;
    m_indicator->setIndicatorPosition(point);
}

void IndicatorManager::SetDefultPosition() {
    if (m_indicator == nullptr) return;
    m_indicator->setIndicatorPosition(WindowCentre());
}
