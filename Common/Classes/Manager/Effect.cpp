/*
 * Implements the life of a board effect and the classes that put numbers, texts, directions or
 * movement on it. An effect is built empty by its loader, receives its layout nodes through
 * assignMember, is filled by a setter, and then waits in Update until Start runs the timeline
 * whose end leads to End. Bound nodes are held until the destructor releases them, and setters
 * skip those the layout did not supply. Classes that write their text in onEnter need their values
 * before they are added to the scene.
 */
#include "Common/Classes/Manager/Effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Two-step construction: an effect whose init fails is deleted directly, because it is not in the
// autorelease pool yet. A good one comes back autoreleased, so a caller that keeps it must retain
// it.
template <typename T>
T* createEffect() {
    T* effect = new T();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

// Same ownership as createEffect, but a loader has no init step that could fail.
template <typename T>
T* makeLoader() {
    T* loader = new T();
    loader->autorelease();
    return loader;
}

// A text of TextManager, "" when there is none yet.
std::string textOf(const char* key) {
    // GetText may give null, and building a std::string from null is undefined, so both missing
    // cases end as an empty string.
    const char* text = TextManager::HasInstance() ? TextManager::Instance()->GetText(key) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

// "_label01".."_label<count>": the 1-based index, 0 for any other name.
int labelIndex(const std::string& name, int count) {
    int index = 0;
    char tail = 0;
    // Eight characters are "_label" plus two. sscanf must convert exactly one item: "_label07"
    // gives 7, while "_label1a" also fills tail, returns 2 and is refused.
    if (name.size() != 8 || std::sscanf(name.c_str(), "_label%2d%c", &index, &tail) != 1) return 0;
    // The range check also drops "_label00", and "_label11" when count is 10.
    return index >= 1 && index <= count ? index : 0;
}

// Stores a label in slot index - 1. A node of another type is logged with the caller's function
// and line, and the slot is left as it was.
void placeLabel(std::vector<engine::Label*>& labels, int index, engine::Node* node, const char* func,
                int line) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (label == nullptr) {
        engine::logLayoutBindingFailure(__FILE__, func, line);
        return;
    }
    // Labels may arrive in any order: binding "_label03" first makes three slots, two of them
    // null. This is why setAll checks each entry.
    if (labels.size() < static_cast<std::size_t>(index)) labels.resize(index, nullptr);
    engine::safeAssign(labels[index - 1], label);
}

// Walks the slots by reference and then empties the vector, so no released pointer stays behind.
void releaseLabels(std::vector<engine::Label*>& labels) {
    for (engine::Label*& label : labels)
        engine::safeRelease(label);
    labels.clear();
}

void setAll(const std::vector<engine::Label*>& labels, const std::string& text) {
    for (engine::Label* label : labels)
        if (label != nullptr) label->setString(text);
}

}  // namespace

// EffectCastleSoldier starts with colour 4, which falls to the default, so its text is white until
// SetSoldier gives a player colour.
engine::Color3B EffectPlayerColour(int colour) {
    switch (colour) {
        case 0:
            return engine::Color3B(255, 80, 80);
        case 1:
            return engine::Color3B(0, 252, 255);
        case 2:
            return engine::Color3B(242, 210, 29);
        case 3:
            return engine::Color3B(66, 230, 21);
        default:
            return engine::Color3B(255, 255, 255);
    }
}

// ---- Effect ----

Effect* Effect::create() {
    return createEffect<Effect>();
}

// Resetting the elapsed time matters for effects the manager plays again from its reserve: they
// would otherwise carry the time of their last run and skip the delay.
void Effect::Play(float delay) {
    setVisible(false);
    m_delay = delay;
    m_elapsed = 0.0f;
    m_pending = true;
}

// Time keeps adding up after the start, because EffectSoldierMove measures its flight from it.
// With a delay of 0.5 and steps of 0.25, Start runs on the second update.
void Effect::Update(float dt) {
    m_elapsed += dt;
    if (m_pending && m_elapsed >= m_delay) Start();
}

void Effect::Start() {
    // Cleared first, so later updates do not start the same play again.
    m_pending = false;
    setVisible(true);
    runAnimation(kPlayTimeline);
}

void Effect::onTimelineEnded(const std::string& name) {
    // The end counts only while "play" is also the current timeline. End clears that, so a
    // repeated notice for the same run stops here.
    if (name != kPlayTimeline || GetCurrentTimeline() != kPlayTimeline) return;
    End();
}

void Effect::End() {
    // The manager may drop the last reference; keep the node until the end of this frame.
    retain();
    // Balances the retain above at the end of the frame instead of now; the setVisible call below
    // still uses this object after PlayEnd has given up the manager's reference.
    autorelease();
    // Done before the hand-over, so an effect that goes into the reserve carries no finished
    // timeline with it.
    clearCurrentTimeline();
    EffectManager::Instance()->PlayEnd(this);
    setVisible(false);
}

// Goes down the tree recursively, the node before its children. An effect's delay and flight time
// are counted in Update, which EffectManager calls, so they do not depend on the node's own
// scheduler.
void Effect::PauseAllChildren(engine::Node* node, bool pause) {
    if (node == nullptr) return;
    if (pause)
        node->pauseSchedulerAndActions();
    else
        node->resumeSchedulerAndActions();
    for (engine::Node* child : node->getChildren())
        PauseAllChildren(child, pause);
}

// ---- EffectWithLabel ----

EffectWithLabel* EffectWithLabel::create() {
    return createEffect<EffectWithLabel>();
}
EffectWithLabel::~EffectWithLabel() {
    engine::safeRelease(_tCount);
}

// Binds the name this class knows and passes the rest up to the base class; the other assignMember
// overrides work the same way.
bool EffectWithLabel::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tCount", _tCount);
    return Effect::assignMember(target, name, node);
}

void EffectWithLabel::SetLabel(const char* text) {
    // A null text clears the label instead of reaching setString.
    if (_tCount != nullptr) _tCount->setString(text != nullptr ? text : "");
}

// ---- EffectWithImageNumber ----

EffectWithImageNumber* EffectWithImageNumber::create() {
    return createEffect<EffectWithImageNumber>();
}

EffectWithImageNumber::~EffectWithImageNumber() {
    for (engine::Sprite*& digit : _sNum)
        engine::safeRelease(digit);
}

bool EffectWithImageNumber::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // rfind with position 0 tests for the prefix "_sNum", whose five characters are skipped before
    // the number is read.
    if (target == this && name.rfind("_sNum", 0) == 0) {
        int index = 0;
        char tail = 0;
        // Rebuilding the name from the parsed index refuses other spellings of the same number:
        // "_sNum3" binds slot 2, but "_sNum03" and "_sNum+3" go on to the base class.
        if (std::sscanf(name.c_str() + 5, "%d%c", &index, &tail) == 1 && index >= 1 && index <= kDigits &&
            name == "_sNum" + std::to_string(index))
            return engine::bindLayoutMember(_sNum[index - 1], node, __FILE__, __func__, __LINE__);
    }
    return Effect::assignMember(target, name, node);
}

// For 305 the sprites show 5, 0 and 3 from the units up, and the fourth is hidden because nothing
// is left. Ten sprites are enough for the largest 32-bit int, 2147483647.
void EffectWithImageNumber::SetNumber(int n) {
    m_number = n;
    if (n < 0)
        engine::logWarning("effect %d: no digits for the negative number %d", static_cast<int>(m_kind), n);
    // Digits from the units up; a negative number shows none.
    long long rest = n;
    for (int i = 0; i < kDigits; ++i) {
        engine::Sprite* digit = _sNum[i];
        // The units sprite shows for every number from 0 up, so 0 is drawn as a single "0" and not
        // as nothing.
        const bool shown = n >= 0 && (i == 0 || rest > 0);
        if (digit != nullptr) {
            digit->setVisible(shown);
            if (shown) SetMoveCountNumber(digit, static_cast<int>(rest % 10));
        }
        // Divides even when a sprite is missing, so the remaining sprites keep their decimal
        // places.
        rest /= 10;
    }
}

engine::Sprite* EffectWithImageNumber::GetDigit(int index) const {
    return index >= 1 && index <= kDigits ? _sNum[index - 1] : nullptr;
}

// ---- EffectAcquireSoldier ----

EffectAcquireSoldier* EffectAcquireSoldier::create() {
    return createEffect<EffectAcquireSoldier>();
}

EffectAcquireSoldier::~EffectAcquireSoldier() {
    engine::safeRelease(_sIcon);
    engine::safeRelease(_vNumber);
    engine::safeRelease(_vBonusNumber);
}

bool EffectAcquireSoldier::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sIcon", _sIcon);
    LAYOUT_BIND_MEMBER(this, "_vNumber", _vNumber);
    LAYOUT_BIND_MEMBER(this, "_vBonusNumber", _vBonusNumber);
    return EffectWithImageNumber::assignMember(target, name, node);
}

// Writes the text labels and leaves the inherited digit sprites alone; m_number is still set so
// that GetNumber agrees.
void EffectAcquireSoldier::SetNumber(int n, int bonus) {
    m_number = n;
    if (_vNumber != nullptr) _vNumber->setString(IntToManString(n));
    if (_vBonusNumber != nullptr) {
        // Set both ways on each call, because an effect from the manager's reserve still has the
        // bonus state of its last play.
        _vBonusNumber->setVisible(bonus != 0);
        _vBonusNumber->setString(bonus != 0 ? "+" + IntToManString(bonus) : std::string());
    }
    if (_sIcon != nullptr) _sIcon->setVisible(false);
}

// The counterpart for the layout shared with the two-argument SetNumber: here the icon shows and
// the bonus is hidden, its old text left in place.
void EffectAcquireSoldier::SetNumberWithIcon(int n) {
    m_number = n;
    if (_vNumber != nullptr) _vNumber->setString(IntToManString(n));
    if (_vBonusNumber != nullptr) _vBonusNumber->setVisible(false);
    if (_sIcon != nullptr) _sIcon->setVisible(true);
}

// ---- EffectLifeDown ----

EffectLifeDown* EffectLifeDown::create() {
    return createEffect<EffectLifeDown>();
}
EffectLifeDown::~EffectLifeDown() {
    engine::safeRelease(_vDownNumber);
}

bool EffectLifeDown::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_vDownNumber", _vDownNumber);
    return Effect::assignMember(target, name, node);
}

// Writes n as given; no sign is added.
void EffectLifeDown::SetDown(int n) {
    if (_vDownNumber != nullptr) _vDownNumber->setString(IntToString(n));
}

// ---- EffectLifeUp ----

EffectLifeUp* EffectLifeUp::create() {
    return createEffect<EffectLifeUp>();
}

EffectLifeUp::~EffectLifeUp() {
    engine::safeRelease(_nodeNormal);
    engine::safeRelease(_nodeBonus);
    engine::safeRelease(_vBonusNumber);
    engine::safeRelease(_vNormalBonusNumber);
}

bool EffectLifeUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nodeNormal", _nodeNormal);
    LAYOUT_BIND_MEMBER(this, "_nodeBonus", _nodeBonus);
    LAYOUT_BIND_MEMBER(this, "_vBonusNumber", _vBonusNumber);
    LAYOUT_BIND_MEMBER(this, "_vNormalBonusNumber", _vNormalBonusNumber);
    return Effect::assignMember(target, name, node);
}

// Node and label follow the same flag: 2 shows the normal pair and 3 the bonus pair. The label of
// the other pair keeps its old text.
void EffectLifeUp::SetBonus(int n) {
    const bool bonus = n > 2;
    if (_nodeBonus != nullptr) _nodeBonus->setVisible(bonus);
    if (_nodeNormal != nullptr) _nodeNormal->setVisible(!bonus);
    const std::string text = FormatString(textOf("effect_lifeup_bonus"), n);
    engine::Label* label = bonus ? _vBonusNumber : _vNormalBonusNumber;
    if (label != nullptr) label->setString(text);
}

// ---- EffectCloseFortress ----

EffectCloseFortress* EffectCloseFortress::create() {
    return createEffect<EffectCloseFortress>();
}
EffectCloseFortress::~EffectCloseFortress() {
    releaseLabels(m_labels);
}

bool EffectCloseFortress::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target == this) {
        // The index is never 0 for a valid name, so it serves as the test too. A matching name
        // counts as handled even if placeLabel finds the wrong node type.
        if (const int index = labelIndex(name, 10)) {
            placeLabel(m_labels, index, node, __func__, __LINE__);
            return true;
        }
    }
    return Effect::assignMember(target, name, node);
}

// The text is made once, on entering the scene, so SetNumber must come before addChild; a later
// call changes m_number but not the labels.
void EffectCloseFortress::onEnter() {
    Effect::onEnter();
    setAll(m_labels, FormatString(textOf("effect_static_text_closefortress"), m_number, m_number));
}

// ---- EffectCastleSoldier ----

EffectCastleSoldier* EffectCastleSoldier::create() {
    return createEffect<EffectCastleSoldier>();
}

EffectCastleSoldier::~EffectCastleSoldier() {
    engine::safeRelease(_labelColor);
    releaseLabels(m_labels);
}

bool EffectCastleSoldier::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_labelColor", _labelColor);
    if (target == this) {
        if (const int index = labelIndex(name, 8)) {
            placeLabel(m_labels, index, node, __func__, __LINE__);
            return true;
        }
    }
    return Effect::assignMember(target, name, node);
}

// Reads number and colour at this moment, so SetSoldier has to come first. Only _labelColor is
// tinted; the numbered labels keep the colour from the layout.
void EffectCastleSoldier::onEnter() {
    Effect::onEnter();
    // The text comes from data: formatted safely, of any length.
    const std::string text = FormatString(textOf("effect_static_text_castlesoldier"), m_number);
    setAll(m_labels, text);
    if (_labelColor != nullptr) {
        _labelColor->setString(text);
        _labelColor->setColor(EffectPlayerColour(m_colour));
    }
}

// ---- EffectSoldierMove ----

EffectSoldierMove* EffectSoldierMove::create() {
    return createEffect<EffectSoldierMove>();
}

// The board point is converted when the delay is over, not in SetPoints, so a board that moved in
// the meantime still gives the right start on screen. It also replaces the position given at
// launch.
void EffectSoldierMove::Start() {
    Effect::Start();
    m_start = EffectManager::Instance()->WorldToScreen(m_world);
    setPosition(m_start);
}

void EffectSoldierMove::Update(float dt) {
    // Runs first because it may call Start, which sets m_start; the movement below then begins in
    // the same update.
    Effect::Update(dt);
    if (m_pending || !isVisible()) return;
    const float t = m_elapsed - m_delay;
    // Squaring makes the flight speed up: 0.5 seconds after the start it is a quarter of the way,
    // and at 1 second it arrives. The cap stops it from passing the target.
    const float k = std::min(t * t, 1.0f);
    setPosition(m_start + (m_target - m_start) * k);
}

// ---- EffectWithDirection ----

EffectWithDirection* EffectWithDirection::create() {
    return createEffect<EffectWithDirection>();
}

EffectWithDirection::~EffectWithDirection() {
    for (engine::Node*& node : m_nodes)
        engine::safeRelease(node);
}

bool EffectWithDirection::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // The slots are indexed by the enum values, which lets SetDirection compare a slot number
    // directly with the direction.
    LAYOUT_BIND_MEMBER(this, "_nUpLeft", m_nodes[PATH_DIRECTION_UP_LEFT]);
    LAYOUT_BIND_MEMBER(this, "_nUpRight", m_nodes[PATH_DIRECTION_UP_RIGHT]);
    LAYOUT_BIND_MEMBER(this, "_nDownLeft", m_nodes[PATH_DIRECTION_DOWN_LEFT]);
    LAYOUT_BIND_MEMBER(this, "_nDownRight", m_nodes[PATH_DIRECTION_DOWN_RIGHT]);
    return Effect::assignMember(target, name, node);
}

void EffectWithDirection::SetDirection(PATH_DIRECTION_TYPE direction) {
    if (direction < PATH_DIRECTION_UP_LEFT || direction > PATH_DIRECTION_NONE)
        engine::logWarning("effect %d: no footprint direction %d", static_cast<int>(m_kind),
                           static_cast<int>(direction));
    // PATH_DIRECTION_NONE is 4 and equals no slot, so hiding all the nodes needs no separate
    // branch.
    for (int i = 0; i < 4; ++i)
        if (m_nodes[i] != nullptr) m_nodes[i]->setVisible(i == static_cast<int>(direction));
}

engine::Node* EffectWithDirection::GetDirectionNode(int direction) const {
    return direction >= 0 && direction < 4 ? m_nodes[direction] : nullptr;
}

// ---- loaders ----

EffectLoader* EffectLoader::loader() {
    return makeLoader<EffectLoader>();
}
// Neither argument is needed to build the effect. It comes back autoreleased, so it lasts only if
// something retains it.
engine::Node* EffectLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return Effect::create();
}

// Each loader class needs its own static loader(): the inherited one would build an EffectLoader
// and so a plain Effect, without the members of the special class.
EffectWithLabelLoader* EffectWithLabelLoader::loader() {
    return makeLoader<EffectWithLabelLoader>();
}
EffectWithImageNumberLoader* EffectWithImageNumberLoader::loader() {
    return makeLoader<EffectWithImageNumberLoader>();
}
EffectAcquireSoldierLoader* EffectAcquireSoldierLoader::loader() {
    return makeLoader<EffectAcquireSoldierLoader>();
}
EffectLifeDownLoader* EffectLifeDownLoader::loader() {
    return makeLoader<EffectLifeDownLoader>();
}
EffectLifeUpLoader* EffectLifeUpLoader::loader() {
    return makeLoader<EffectLifeUpLoader>();
}
EffectCloseFortressLoader* EffectCloseFortressLoader::loader() {
    return makeLoader<EffectCloseFortressLoader>();
}
EffectCastleSoldierLoader* EffectCastleSoldierLoader::loader() {
    return makeLoader<EffectCastleSoldierLoader>();
}
EffectSoldierMoveLoader* EffectSoldierMoveLoader::loader() {
    return makeLoader<EffectSoldierMoveLoader>();
}
EffectWithDirectionLoader* EffectWithDirectionLoader::loader() {
    return makeLoader<EffectWithDirectionLoader>();
}
