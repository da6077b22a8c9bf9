/*
 * Four widgets follow one life cycle: Load reads the layout file, assignMember binds named nodes
 * to fields, and the destructor releases them. The show and set methods then change only
 * visibility, text, colour or the running timeline. A widget that comes from create() alone has no
 * bound nodes yet, so those methods skip the parts they cannot find.
 */
#include "Common/Classes/Game/UI/InGame/HudBanners.h"

#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

// ---------------------------------------------------------------------------------------------------
// AlertGuideUI

AlertGuideUI* AlertGuideUI::create() {
    // The result is autoreleased, so a caller that keeps it must retain it.
    return Autoreleased(new AlertGuideUI());
}

AlertGuideUI* AlertGuideUI::Load(engine::Ref* owner) {
    return LoadAs<AlertGuideUI>(kLoaderName, kLayoutFile, owner);
}

// A bound field counts as a reference held by the widget, so a field added to assignMember needs
// its release here too.
AlertGuideUI::~AlertGuideUI() {
    engine::safeRelease(_tGuideDesc);
}

bool AlertGuideUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tGuideDesc", _tGuideDesc);
    return false;
}

// A second call while the banner is visible replaces the text and runs the timeline again. Without
// a label the timeline still runs and the banner still appears.
void AlertGuideUI::Show(const std::string& text) {
    if (_tGuideDesc != nullptr) _tGuideDesc->setString(text);
    runAnimation(kTimeline);
    setVisible(true);
}

// ---------------------------------------------------------------------------------------------------
// InGameIndicator

InGameIndicator* InGameIndicator::create() {
    return Autoreleased(new InGameIndicator());
}

InGameIndicator* InGameIndicator::Load(engine::Ref* owner) {
    return LoadAs<InGameIndicator>(kLoaderName, kLayoutFile, owner);
}

InGameIndicator::~InGameIndicator() {
    engine::safeRelease(_nWait);
    engine::safeRelease(_sWaitDice);
    engine::safeRelease(_sWaitManagement);
    engine::safeRelease(_sWaitBattle);
    engine::safeRelease(_sWaitArtifice);
}

bool InGameIndicator::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nWait", _nWait);
    LAYOUT_BIND_MEMBER(this, "_sWaitDice", _sWaitDice);
    LAYOUT_BIND_MEMBER(this, "_sWaitManagement", _sWaitManagement);
    LAYOUT_BIND_MEMBER(this, "_sWaitBattle", _sWaitBattle);
    LAYOUT_BIND_MEMBER(this, "_sWaitArtifice", _sWaitArtifice);
    return false;
}

// Null means either an unknown type or a picture the layout lacks. Show uses this lookup both to
// hide and to show, so a new kind needs a case here.
engine::Sprite* InGameIndicator::GetPicture(int type) const {
    switch (type) {
        case kWaitDice:
            return _sWaitDice;
        case kWaitManagement:
            return _sWaitManagement;
        case kWaitBattle:
            return _sWaitBattle;
        case kWaitArtifice:
            return _sWaitArtifice;
        default:
            return nullptr;
    }
}

void InGameIndicator::Show(int type) {
    // Nothing in this class hides this node again; that is left to the code that holds the
    // indicator.
    if (_nWait != nullptr) _nWait->setVisible(true);
    // Counting through the enum relies on its values being contiguous from kWaitDice to
    // kWaitArtifice. After Show(0), Show(2) hides pictures 0 to 3 and then shows only the battle
    // one; Show(7) leaves no picture visible.
    for (int kind = kWaitDice; kind <= kWaitArtifice; ++kind) {
        if (engine::Sprite* picture = GetPicture(kind)) picture->setVisible(false);
    }
    if (engine::Sprite* picture = GetPicture(type)) picture->setVisible(true);
}

// ---------------------------------------------------------------------------------------------------
// InGameSoldierCountUI

InGameSoldierCountUI* InGameSoldierCountUI::create() {
    return Autoreleased(new InGameSoldierCountUI());
}

InGameSoldierCountUI* InGameSoldierCountUI::Load(engine::Ref* owner) {
    return LoadAs<InGameSoldierCountUI>(kLoaderName, kLayoutFile, owner);
}

InGameSoldierCountUI::~InGameSoldierCountUI() {
    for (int i = 0; i < 2; ++i) {
        engine::safeRelease(_node[i]);
        engine::safeRelease(_vTurn[i]);
    }
}

bool InGameSoldierCountUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Layout names count from 1 and the arrays from 0: "_node1" is index 0, the Large frame, and
    // "_node2" is index 1, the Small one. The labels pair up in the same way.
    LAYOUT_BIND_MEMBER(this, "_node1", _node[0]);
    LAYOUT_BIND_MEMBER(this, "_node2", _node[1]);
    LAYOUT_BIND_MEMBER(this, "_vTurn1", _vTurn[0]);
    LAYOUT_BIND_MEMBER(this, "_vTurn2", _vTurn[1]);
    return false;
}

// The size is used as an array index, so -1 or 2 yields null instead of reading past the two
// entries.
engine::Node* InGameSoldierCountUI::GetFrame(int size) const {
    return size >= 0 && size < 2 ? _node[size] : nullptr;
}

engine::Label* InGameSoldierCountUI::GetTurnLabel(int size) const {
    return size >= 0 && size < 2 ? _vTurn[size] : nullptr;
}

void InGameSoldierCountUI::initSoldierCount(NodeSize::Type size) {
    // Any value other than Small becomes Large, which keeps m_size at 0 or 1. The round is not
    // carried over: the newly shown frame keeps its own label text until the next setSoldierTurn.
    m_size = size == NodeSize::Small ? NodeSize::Small : NodeSize::Large;
    for (engine::Node* frame : _node) {
        if (frame != nullptr) frame->setVisible(false);
    }
    if (engine::Node* frame = GetFrame(m_size)) frame->setVisible(true);
}

void InGameSoldierCountUI::setSoldierTurn(int round) {
    engine::Label* label = GetTurnLabel(m_size);
    // Leaving before the round is recorded keeps a missing label from being marked as written.
    if (label == nullptr) return;
    // Set each frame by the HUD: the label is written when the round it shows changes.
    const int size = static_cast<int>(m_size);
    // The flag tells a label never written from one showing round 0; without it a first call with
    // 0 would match the zeroed array and be skipped. Each size has its own record: 5 on Large is
    // written once, a repeated 5 returns here, and after a switch to Small 5 is written again.
    if (m_roundSet[size] && m_roundShown[size] == round) return;
    m_roundSet[size] = true;
    m_roundShown[size] = round;
    label->setString(std::to_string(round));
}

// ---------------------------------------------------------------------------------------------------
// InGameUIMainPlayerTurn

InGameUIMainPlayerTurn* InGameUIMainPlayerTurn::create() {
    return Autoreleased(new InGameUIMainPlayerTurn());
}

InGameUIMainPlayerTurn* InGameUIMainPlayerTurn::Load(engine::Ref* owner) {
    return LoadAs<InGameUIMainPlayerTurn>(kLoaderName, kLayoutFile, owner);
}

InGameUIMainPlayerTurn::~InGameUIMainPlayerTurn() {
    engine::safeRelease(_sColor);
}

bool InGameUIMainPlayerTurn::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sColor", _sColor);
    return false;
}

void InGameUIMainPlayerTurn::Set(const engine::Color3B& colour) {
    if (_sColor != nullptr) _sColor->setColor(colour);
}
