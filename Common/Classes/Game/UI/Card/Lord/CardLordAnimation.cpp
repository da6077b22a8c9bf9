/*
 * Plays a chain of timelines in which the end of one starts the next. InitCardAni stores the ids,
 * fills the spread and runs "Start"; from then on AnimationCallBack looks at m_position and either
 * reveals the next lord through SetAnimation or ends with ShowCard10. The skip button jumps
 * straight to that end. m_finished marks the last picture: it stops the chain and lets touchBegan
 * close the layer. The layer has to be loaded before InitCardAni, since slots and timelines come
 * from the layout.
 */
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"

#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr float kCostumeHeight = 210.0f;

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

// The value travels as an engine::String object, because a notification carries an object and not
// plain text.
void Post(const char* value) {
    engine::NotificationCenter::getInstance().postNotification(CardLordAnimation::kShopTouchNotification,
                                                               engine::String::create(value));
}

// The portrait shows its middle: 24 points off the bottom, 40 off its height.
void Crop(engine::Sprite* sprite) {
    if (sprite == nullptr) return;
    // Works from the current rectangle, so cropping twice cuts twice: y 0 and height 300 become 24
    // and 260, then 48 and 220.
    engine::Rect rect = sprite->getTextureRect();
    rect.origin.y += 24.0f;
    rect.size.height -= 40.0f;
    // A picture 40 points high or less would be left with nothing, so it keeps its full rectangle.
    if (rect.size.height > 0.0f) sprite->setTextureRect(rect);
}

}  // namespace

CardLordAnimation* CardLordAnimation::create() {
    auto* layer = new CardLordAnimation();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The nodes are bound during the read. The caller still has to attach the layer and then call
// InitCardAni to start the reveal.
CardLordAnimation* CardLordAnimation::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardLordAnimation>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* layer = dynamic_cast<CardLordAnimation*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (layer == nullptr) engine::logError("lord reveal: %s could not be read", kLayoutFile);
    return layer;
}

CardLordAnimation::~CardLordAnimation() {
    engine::releaseAll(_cardNode);
    engine::safeRelease(_nCard10);
    engine::safeRelease(_aniNode);
    engine::safeRelease(_aniCharacter);
    engine::safeRelease(_aniCardBack);
    engine::safeRelease(_aniFrame);
    engine::safeRelease(_aniName);
    engine::safeRelease(_aniLevel);
    engine::safeRelease(_aniLevelShadow);
    engine::safeRelease(_skipButton);
    engine::safeRelease(_nCharacterUpgrade);
    engine::safeRelease(_sCharacterUpgradeHat);
    engine::safeRelease(_sCharacterUpgradeCloth);
    engine::safeRelease(_nodeCount);
    engine::safeRelease(_sCount);
}

void CardLordAnimation::onEnter() {
    engine::Layer::onEnter();
    Post("0");
}

void CardLordAnimation::onExit() {
    // The callback holds a bare this, so it is cleared before the layer leaves; a timeline ending
    // later must not call into a layer that may be gone.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    Post("1");
    engine::Layer::onExit();
}

// Slots count from 1 while the vector counts from 0. Before the first slot is bound the vector is
// empty, and every k gives null.
engine::Node* CardLordAnimation::GetSlot(int k) const {
    if (k < 1 || k > static_cast<int>(_cardNode.size())) return nullptr;
    return _cardNode[static_cast<std::size_t>(k - 1)];
}

// Serves one draw per layer: m_finished is not reset, so a layer that has reached its last picture
// does not start revealing again.
void CardLordAnimation::InitCardAni(const std::vector<int>& lordIds, int count) {
    m_ids.clear();
    m_position = 0;
    Show(_nCard10, false);
    if (lordIds.size() > static_cast<std::size_t>(kSlots))
        engine::logWarning("lord reveal: %zu lords, the spread shows the first %d", lordIds.size(), kSlots);
    for (int id : lordIds) {
        if (m_ids.size() == static_cast<std::size_t>(kSlots)) break;
        // The id is stored after this, so the current size plus 1 is its slot: the first id goes
        // to slot 1, the tenth to slot 10.
        engine::Node* slot = GetSlot(static_cast<int>(m_ids.size()) + 1);
        if (slot != nullptr) {
            if (CardLord* card = CardLord::CreateCard(slot)) {
                card->SetCardIndex(id);
                // The spread is for looking at; with the button off, its cards post no card
                // touches to other pages.
                card->SetButtonEnable(false);
                slot->addChild(card);
            }
        }
        // Stored even when the slot or its card is missing, since the single reveals need just the
        // id.
        m_ids.push_back(id);
    }
    // The count is the caller's own number and is not compared with the ids; 0 hides its node.
    if (count != 0) {
        Show(_nodeCount, true);
        if (_sCount != nullptr) _sCount->setString("x" + std::to_string(count));
    } else {
        Show(_nodeCount, false);
    }
    // With a single lord there is no spread to skip to. An empty list keeps the button and goes
    // from "Start" straight to the spread.
    if (m_ids.size() == 1) {
        Show(_skipButton, false);
    } else {
        SetControlButtonLabel(_skipButton, TextManager::Instance()->GetText("ui_text_btnskip"));
    }
    RunAnimation("Start");
}

void CardLordAnimation::RunAnimation(const std::string& name) {
    if (m_animations == nullptr) return;
    m_timelines.push_back(name);
    // Set anew for each run. The callback ignores the timeline's name, because the next step
    // depends on m_position and m_finished alone.
    m_animations->setCompletedCallback([this](const std::string&) { AnimationCallBack(); });
    m_animations->runSequence(name);
}

// With two known lords, "Start" ends at position 0 and reveals the first, its end at position 1
// reveals the second, and the end at position 2 opens the spread.
void CardLordAnimation::AnimationCallBack() {
    // Keeps the end of "Open10", or of a reveal cut short by the skip button, from starting
    // another step.
    if (m_finished) return;
    if (m_position < static_cast<int>(m_ids.size())) {
        SetAnimation();
    } else {
        ShowCard10();
    }
}

void CardLordAnimation::SetAnimation() {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // Lords the tables do not know are passed over, so that the reveal still reaches its end.
    const _LORD_DATA* lord = nullptr;
    // With ids 5, 999 and 7, where 999 is unknown, the second call starts at position 1, logs 999,
    // moves to 2 and shows 7.
    while (m_position < static_cast<int>(m_ids.size())) {
        const int id = m_ids[static_cast<std::size_t>(m_position)];
        lord = lords != nullptr && id > 0 ? lords->GetData(id) : nullptr;
        // The row must carry the requested id, so a lookup that answers with some other row counts
        // as unknown.
        if (lord != nullptr && lord->id == id) break;
        engine::logWarning("lord reveal: no lord %d", id);
        // Cleared so that running off the end of the list leaves null here, not a row that was
        // just refused.
        lord = nullptr;
        ++m_position;
    }
    if (lord == nullptr) {
        ShowCard10();
        return;
    }
    Show(_aniNode, true);
    if (_aniName != nullptr) _aniName->setString(lord->name);
    if (_aniLevel != nullptr) {
        _aniLevel->setString("1");
        _aniLevel->setColor(GetGradeColor(lord->grade));
    }
    if (_aniLevelShadow != nullptr) _aniLevelShadow->setString("1");
    SetLordDeckImage(_aniCharacter, _aniCardBack, _aniFrame, lord->resourceName, lord->grade);
    // Has to follow SetLordDeckImage, because the crop starts from the rectangle of the picture
    // now in the sprite.
    Crop(_aniCharacter);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lord->id,
                           kCostumeHeight);
    // Moved on before the timeline runs, so its end finds the next lord and does not repeat this
    // one.
    ++m_position;
    // Grade 3 and above opens with the high-grade timeline, grades up to 2 with the low one.
    RunAnimation(lord->grade >= 3 ? "Open_HighGrade" : "Open_LowGrade");
}

void CardLordAnimation::ShowCard10() {
    // Set before the early return, so a single lord's picture stays up and the next touch can
    // close it.
    m_finished = true;
    if (m_ids.size() == 1) return;
    Show(_skipButton, false);
    // After a skip the unrevealed lords count as revealed, so GetRevealPosition reports the end.
    m_position = static_cast<int>(m_ids.size());
    Show(_nCard10, true);
    RunAnimation("Open10");
}

void CardLordAnimation::onBtn_Skip(engine::Ref*, engine::ControlEvent) {
    if (m_finished) return;
    ShowCard10();
}

bool CardLordAnimation::touchBegan(engine::Touch*) {
    // Returning false leaves the touch to others. m_closed lets one touch close the layer, even if
    // another arrives before the object is gone.
    if (!m_finished || m_closed) return false;
    m_closed = true;
    retain();  // alive until the touch is over
    removeFromParentAndCleanup(true);
    // Balances the retain above, but later, so that removing the layer from its parent cannot
    // destroy it while this method is still running.
    autorelease();
    return true;
}

engine::Node* CardLordAnimation::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool CardLordAnimation::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target == this && name.rfind("_cardNode_", 0) == 0) {
        // Skips the ten characters of "_cardNode_": "_cardNode_7" gives 7 and lands at index 6. A
        // suffix that is not a number gives 0 and fails the range test.
        const int k = std::atoi(name.c_str() + 10);
        if (k >= 1 && k <= kSlots) {
            // Grows to full size at the first slot, so the layout may name the slots in any order.
            if (_cardNode.size() < static_cast<std::size_t>(kSlots)) _cardNode.resize(kSlots, nullptr);
            // Retained before the old node is released, so binding the same node again cannot free
            // it in between.
            node->retain();
            engine::safeRelease(_cardNode[static_cast<std::size_t>(k - 1)]);
            _cardNode[static_cast<std::size_t>(k - 1)] = node;
            return true;
        }
    }
    LAYOUT_BIND_MEMBER(this, "_nCard10", _nCard10);
    LAYOUT_BIND_MEMBER(this, "_aniNode", _aniNode);
    LAYOUT_BIND_MEMBER(this, "_aniCharacter", _aniCharacter);
    LAYOUT_BIND_MEMBER(this, "_aniCardBack", _aniCardBack);
    LAYOUT_BIND_MEMBER(this, "_aniFrame", _aniFrame);
    LAYOUT_BIND_MEMBER(this, "_aniName", _aniName);
    LAYOUT_BIND_MEMBER(this, "_aniLevel", _aniLevel);
    LAYOUT_BIND_MEMBER(this, "_aniLevelShadow", _aniLevelShadow);
    LAYOUT_BIND_MEMBER(this, "_skipButton", _skipButton);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    LAYOUT_BIND_MEMBER(this, "_nodeCount", _nodeCount);
    LAYOUT_BIND_MEMBER(this, "_sCount", _sCount);
    return false;
}

engine::Control::Handler CardLordAnimation::resolveControlHandler(engine::Ref* target,
                                                                  const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Skip", CardLordAnimation::onBtn_Skip);
    return {};
}

void CardLordAnimation::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    m_animations = animations;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    // Swallowing concerns the touch that touchBegan accepts, which is the closing one; refused
    // touches go on to the screen below.
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

IBoundMemberList::Members CardLordAnimation::GetDeclaredMembers() const {
    Members members;
    // Slots are listed through GetSlot, so all ten names appear even while none is bound.
    for (int k = 1; k <= kSlots; ++k)
        members.emplace_back("_cardNode_" + std::to_string(k), GetSlot(k));
    const Members rest = {{"_nCard10", _nCard10},
                          {"_aniNode", _aniNode},
                          {"_aniCharacter", _aniCharacter},
                          {"_aniCardBack", _aniCardBack},
                          {"_aniFrame", _aniFrame},
                          {"_aniName", _aniName},
                          {"_aniLevel", _aniLevel},
                          {"_aniLevelShadow", _aniLevelShadow},
                          {"_skipButton", _skipButton},
                          {"_nCharacterUpgrade", _nCharacterUpgrade},
                          {"_sCharacterUpgradeHat", _sCharacterUpgradeHat},
                          {"_sCharacterUpgradeCloth", _sCharacterUpgradeCloth},
                          {"_nodeCount", _nodeCount},
                          {"_sCount", _sCount}};
    members.insert(members.end(), rest.begin(), rest.end());
    return members;
}
