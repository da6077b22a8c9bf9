#include "Common/Classes/Manager/Speech.h"

#include "Common/Classes/Manager/SpeechManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

Speech* Speech::create() {
    auto* speech = new Speech();
    if (!speech->init()) {
        delete speech;
        return nullptr;
    }
    speech->autorelease();
    return speech;
}

Speech::~Speech() {
    engine::safeRelease(m_owner);
    for (int i = 0; i < 4; ++i) {
        engine::safeRelease(_sBubble[i]);
        engine::safeRelease(_tSpeech[i]);
        engine::safeRelease(_nInfo[i]);
        engine::safeRelease(_nAlert[i]);
        engine::safeRelease(_nSpeech[i]);
    }
}

bool Speech::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sBubble1", _sBubble[0]);
    LAYOUT_BIND_MEMBER(this, "_sBubble2", _sBubble[1]);
    LAYOUT_BIND_MEMBER(this, "_sBubble3", _sBubble[2]);
    LAYOUT_BIND_MEMBER(this, "_sBubble4", _sBubble[3]);
    LAYOUT_BIND_MEMBER(this, "_tSpeech1", _tSpeech[0]);
    LAYOUT_BIND_MEMBER(this, "_tSpeech2", _tSpeech[1]);
    LAYOUT_BIND_MEMBER(this, "_tSpeech3", _tSpeech[2]);
    LAYOUT_BIND_MEMBER(this, "_tSpeech4", _tSpeech[3]);
    LAYOUT_BIND_MEMBER(this, "_nInfo1", _nInfo[0]);
    LAYOUT_BIND_MEMBER(this, "_nInfo2", _nInfo[1]);
    LAYOUT_BIND_MEMBER(this, "_nInfo3", _nInfo[2]);
    LAYOUT_BIND_MEMBER(this, "_nInfo4", _nInfo[3]);
    LAYOUT_BIND_MEMBER(this, "_nAlert1", _nAlert[0]);
    LAYOUT_BIND_MEMBER(this, "_nAlert2", _nAlert[1]);
    LAYOUT_BIND_MEMBER(this, "_nAlert3", _nAlert[2]);
    LAYOUT_BIND_MEMBER(this, "_nAlert4", _nAlert[3]);
    LAYOUT_BIND_MEMBER(this, "_nSpeech1", _nSpeech[0]);
    LAYOUT_BIND_MEMBER(this, "_nSpeech2", _nSpeech[1]);
    LAYOUT_BIND_MEMBER(this, "_nSpeech3", _nSpeech[2]);
    LAYOUT_BIND_MEMBER(this, "_nSpeech4", _nSpeech[3]);
    return false;
}

void Speech::SetOwner(engine::Node* owner) {
    engine::safeAssign(m_owner, owner);
}

void Speech::SetSpeechText(const std::string& text) {
    for (engine::Label* label : _tSpeech)
        if (label != nullptr) label->setString(text);
}

void Speech::Start(bool autoClose, float duration, float delay) {
    m_autoClose = autoClose;
    m_duration = duration;
    m_delay = delay;
    m_timer = 0.0f;
    m_waiting = delay > 0.0f;
    if (m_waiting)
        setVisible(false);
    else
        show();
}

void Speech::Update(float dt) {
    if (m_waiting) {
        m_timer += dt;
        if (m_timer >= m_delay) {
            m_waiting = false;
            m_timer = 0.0f;
            show();
        }
        return;
    }
    if (m_autoClose) {
        m_timer += dt;
        if (m_timer >= m_duration) {
            m_autoClose = false;
            Stop();
            return;
        }
    }
    UpdatePosition();
}

void Speech::Stop() {
    runAnimation(kEndTimeline);
}

void Speech::show() {
    UpdatePosition();
    setVisible(true);
    runAnimation(kStartTimeline);
}

void Speech::UpdatePosition() {
    if (m_owner == nullptr) return;
    engine::Node* parent = m_owner->getParent();
    const engine::Vec2 window =
        parent != nullptr ? parent->convertToWorldSpace(m_owner->getPosition()) : m_owner->getPosition();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setPosition(window - engine::Vec2(win.width / 2, win.height / 2));
    refreshBubbleDirection();
}

int Speech::QuadrantOf(const engine::Vec2& p) {
    if (p.y <= 0) return p.x > 0 ? 1 : 2;
    return p.x > 0 ? 3 : 4;
}

int Speech::GetQuadrant() const {
    return QuadrantOf(getPosition());
}

void Speech::refreshBubbleDirection() {
    const int quadrant = GetQuadrant();
    auto showOnly = [quadrant](engine::Node* const(&nodes)[4], bool any) {
        for (int i = 0; i < 4; ++i)
            if (nodes[i] != nullptr) nodes[i]->setVisible(any && i + 1 == quadrant);
    };
    if (m_kind == ESpeechType::Info || m_kind == ESpeechType::Alert) {
        showOnly(_nInfo, m_kind == ESpeechType::Info);
        showOnly(_nAlert, m_kind == ESpeechType::Alert);
        showOnly(_nSpeech, true);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (_sBubble[i] != nullptr) _sBubble[i]->setVisible(i + 1 == quadrant);
}

engine::Label* Speech::GetTextLabel(int quadrant) const {
    return quadrant >= 1 && quadrant <= 4 ? _tSpeech[quadrant - 1] : nullptr;
}

engine::Sprite* Speech::GetBubble(int quadrant) const {
    return quadrant >= 1 && quadrant <= 4 ? _sBubble[quadrant - 1] : nullptr;
}

engine::Node* Speech::GetInfoNode(int quadrant) const {
    return quadrant >= 1 && quadrant <= 4 ? _nInfo[quadrant - 1] : nullptr;
}

engine::Node* Speech::GetAlertNode(int quadrant) const {
    return quadrant >= 1 && quadrant <= 4 ? _nAlert[quadrant - 1] : nullptr;
}

engine::Node* Speech::GetSpeechNode(int quadrant) const {
    return quadrant >= 1 && quadrant <= 4 ? _nSpeech[quadrant - 1] : nullptr;
}

void Speech::onTimelineEnded(const std::string& name) {
    if (name != kEndTimeline || GetCurrentTimeline() != kEndTimeline) return;
    // The manager drops its reference; keep the node until the end of this frame.
    retain();
    autorelease();
    clearCurrentTimeline();
    setVisible(false);
    SpeechManager::Instance()->Remove(this);
}

SpeechLoader* SpeechLoader::loader() {
    auto* loader = new SpeechLoader();
    loader->autorelease();
    return loader;
}

engine::Node* SpeechLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return Speech::create();
}
