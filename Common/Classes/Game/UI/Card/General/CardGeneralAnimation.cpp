/*
 * Plays the card-draw reveal as a chain of timelines, where the end of one starts the next.
 * InitCardAni copies the gained ids and starts the chain; AnimationCallBack then calls
 * SetAnimation while ids remain and ShowCard10 after the last. m_position is the index of the next
 * card to reveal, and m_finished stops the chain and lets a touch close the layer. The layout has
 * to be loaded before InitCardAni, because onLayoutLoaded supplies the animation manager that the
 * chain runs on.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"

#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/GameLobby.h"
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

// One maker shared by all reveals. As a local static it is built on first use, so it can be set at
// any point of the program's start.
CardGeneralAnimation::SlotCardMaker& Maker() {
    static CardGeneralAnimation::SlotCardMaker maker;
    return maker;
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The value travels as a string: "0" when the layer enters and "1" when it leaves. The two belong
// together, so a change to one needs the other.
void Post(const char* value) {
    engine::NotificationCenter::getInstance().postNotification(CardLordAnimation::kShopTouchNotification,
                                                               engine::String::create(value));
}

GameLobby& Lobby() {
    return LobbyServices::Get()->GetLobby();
}

}  // namespace

void CardGeneralAnimation::SetSlotCardMaker(SlotCardMaker maker) {
    Maker() = std::move(maker);
}

// An object whose init fails was never given to the autorelease pool, so it is deleted directly.
CardGeneralAnimation* CardGeneralAnimation::create() {
    auto* layer = new CardGeneralAnimation();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The cast gives null both when the read fails and when the root node is of another class, so
// callers must test the result. InitCardAni is left to the caller.
CardGeneralAnimation* CardGeneralAnimation::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardGeneralAnimation>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* layer = dynamic_cast<CardGeneralAnimation*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (layer == nullptr) engine::logError("general reveal: %s could not be read", kLayoutFile);
    return layer;
}

// Gives back the references held on the bound nodes; for the slots these are the ones taken in
// assignMember. A newly bound member needs its line here too.
CardGeneralAnimation::~CardGeneralAnimation() {
    engine::releaseAll(_cardNode);
    engine::safeRelease(_rootNode);
    engine::safeRelease(_generalSprite);
    engine::safeRelease(_generalNameLabel);
    engine::safeRelease(_sBg);
    engine::safeRelease(_sGeneralClass);
    engine::safeRelease(_sFrame);
    engine::safeRelease(_sGeneralNation);
    engine::safeRelease(_strLabel);
    engine::safeRelease(_intLabel);
    engine::safeRelease(_hpLabel);
    engine::safeRelease(_nCount);
    engine::safeRelease(_sCount);
    engine::safeRelease(_nCard10);
    engine::safeRelease(_btnClose);
}

void CardGeneralAnimation::onEnter() {
    engine::Layer::onEnter();
    Post("0");
}

void CardGeneralAnimation::onExit() {
    // The completion callback holds a bare pointer to this layer, so it is cleared before the
    // layer can go away.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    Post("1");
    engine::Layer::onExit();
}

// Slots are numbered from 1: slot 3 is index 2. The result is null for a number out of range, and
// for a slot the layout did not bind.
engine::Node* CardGeneralAnimation::GetSlot(int k) const {
    if (k < 1 || k > static_cast<int>(_cardNode.size())) return nullptr;
    return _cardNode[static_cast<std::size_t>(k - 1)];
}

// Only the ids are copied here; SetAnimation looks each record up again at its turn. The count is
// just a caption and does not limit the cards: with 12 gained cards the first ten ids are kept,
// whatever count says.
void CardGeneralAnimation::InitCardAni(int count) {
    m_ids.clear();
    m_position = 0;
    Show(_nCard10, false);
    const auto& gained = Lobby().gainedGenerals;
    if (gained.size() > static_cast<std::size_t>(kSlots))
        engine::logWarning("general reveal: %zu cards, the spread shows the first %d", gained.size(), kSlots);
    for (const auto& entry : gained) {  // ascending inventory id
        if (m_ids.size() == static_cast<std::size_t>(kSlots)) break;
        engine::Node* slot = GetSlot(static_cast<int>(m_ids.size()) + 1);
        if (slot != nullptr && Maker()) {
            if (engine::Node* card = Maker()(slot, entry.first)) slot->addChild(card);
        }
        // The id is kept even when no widget was made, so an empty slot does not cost the card its
        // own reveal.
        m_ids.push_back(entry.first);
    }
    if (count != 0) {
        Show(_nCount, true);
        Write(_sCount, "x" + std::to_string(count));
    } else {
        Show(_nCount, false);
    }
    // A single card has no spread to skip to, so the button is hidden; otherwise it is labelled as
    // the skip button.
    if (m_ids.size() == 1) {
        Show(_btnClose, false);
    } else {
        SetControlButtonLabel(_btnClose, TextManager::Instance()->GetText("ui_text_btnskip"));
    }
    RunAnimation("Cardstart");
}

// The name is recorded before the run, so m_timelines lists the timelines in the order they were
// started. Without a manager nothing is recorded or run, and no callback follows to move the chain
// on.
void CardGeneralAnimation::RunAnimation(const std::string& name) {
    if (m_animations == nullptr) return;
    m_timelines.push_back(name);
    m_animations->setCompletedCallback([this](const std::string&) { AnimationCallBack(); });
    m_animations->runSequence(name);
}

// With two cards the chain is "Cardstart", card 0, card 1, then ShowCard10. The m_finished test
// ends it there: the end of "Cardopen10", or of a timeline cut short by the skip button, starts
// nothing more.
void CardGeneralAnimation::AnimationCallBack() {
    if (m_finished) return;
    if (m_position < static_cast<int>(m_ids.size())) {
        SetAnimation();
    } else {
        ShowCard10();
    }
}

void CardGeneralAnimation::SetAnimation() {
    DataManager* data = DataManager::Instance();
    const auto* generals = data->GetTable<GeneralData>("general");
    const auto* trains = data->GetTable<GeneralTrainNewData>("general_train_new");
    const auto& gained = Lobby().gainedGenerals;
    // A card that left the lobby's list (or a general the tables do not know) counts as revealed.
    std::shared_ptr<_InvenGeneralCardInfo> record;
    const _GENERAL_DATA* general = nullptr;
    while (m_position < static_cast<int>(m_ids.size())) {
        const auto found = gained.find(m_ids[static_cast<std::size_t>(m_position)]);
        record = found != gained.end() ? found->second : nullptr;
        general = record != nullptr && generals != nullptr ? generals->GetData(record->generalId) : nullptr;
        // The row's own id is compared as well, so a row for a different general is treated like a
        // missing one.
        if (general != nullptr && general->id == record->generalId) break;
        engine::logWarning("general reveal: card %d is gone", m_ids[static_cast<std::size_t>(m_position)]);
        // Reset on every failed pass, so that running out of ids leaves null and the test below
        // goes on to the spread.
        general = nullptr;
        ++m_position;
    }
    if (general == nullptr) {
        ShowCard10();
        return;
    }
    // As on the card widget, a missing training row means no bonus. The stats are the normal
    // columns and the rage frame is off.
    const _GENERALTRAIN_NEW_DATA* train =
        trains != nullptr ? trains->GetData(record->grade, record->level) : nullptr;
    SetGeneralImage(_generalSprite, 2, general->resourceName);
    SetGeneralRageFrame(_sFrame, false);
    SetGeneralClassImage(_sGeneralClass, _sBg, record->grade);
    SetGeneralNationImage(_sGeneralNation, general->nation);
    Write(_generalNameLabel, general->name);
    Write(_strLabel, std::to_string(general->strength + (train != nullptr ? train->strengthBonus : 0)));
    Write(_intLabel, std::to_string(general->intellect + (train != nullptr ? train->intellectBonus : 0)));
    Write(_hpLabel, std::to_string(general->hp + (train != nullptr ? train->hpBonus : 0)));
    if (_generalSprite != nullptr) {
        engine::Rect rect = _generalSprite->getTextureRect();
        // Takes 24 off the top and 16 off the bottom: a picture 300 high is shown from 24 to 284.
        // At a height of 40 or less nothing would remain, so the picture stays uncropped.
        rect.origin.y += 24.0f;
        rect.size.height -= 40.0f;
        if (rect.size.height > 0.0f) _generalSprite->setTextureRect(rect);
    }
    // Moved on before the timeline starts, so its completion callback already sees the next card.
    ++m_position;
    // Grade 2 and above use "CardopenA", grade 1 and below "CardopenBC".
    RunAnimation(record->grade >= 2 ? "CardopenA" : "CardopenBC");
}

// Reached from the end of the chain, from SetAnimation when no card is left to show, and from the
// skip button. m_finished is set first, so that the callback of "Cardopen10" does nothing. A
// single card stops here with its own picture still on screen, waiting for the closing touch.
void CardGeneralAnimation::ShowCard10() {
    m_finished = true;
    if (m_ids.size() == 1) return;
    Show(_btnClose, false);
    // After a skip the remaining cards count as revealed: skipping at position 3 of 8 sets it to
    // 8.
    m_position = static_cast<int>(m_ids.size());
    Show(_nCard10, true);
    RunAnimation("Cardopen10");
}

void CardGeneralAnimation::onBtn_Close(engine::Ref*, engine::ControlEvent) {
    if (m_finished) return;
    ShowCard10();
}

// Touches are refused until the reveal has finished. They are accepted from then on, even while
// "Cardopen10" is still running.
bool CardGeneralAnimation::touchBegan(engine::Touch*) {
    if (!m_finished || m_closed) return false;
    // Set before the callback, so a second touch arriving while the target reacts cannot report
    // the closing twice.
    m_closed = true;
    retain();  // alive until the touch is over
    if (m_target != nullptr) m_target->Callback(static_cast<CallbackType>(kClosedCode), this);
    removeFromParentAndCleanup(true);
    // Balances the retain above, but later: a plain release could destroy the layer while this
    // function and the touch handling still use it.
    autorelease();
    return true;
}

// Null means either an unknown name or a known member that is not bound; the two cannot be told
// apart here.
engine::Node* CardGeneralAnimation::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool CardGeneralAnimation::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target == this && name.rfind("_cardNode_", 0) == 0) {
        // The prefix is 10 characters long, so the number starts there: "_cardNode_7" gives 7 and
        // index 6. A suffix that is not a number gives 0 and falls through to the names below.
        const int k = std::atoi(name.c_str() + 10);
        if (k >= 1 && k <= kSlots) {
            // The list gets its full length at the first slot, with nulls, so the layout may
            // deliver the slots in any order.
            if (_cardNode.size() < static_cast<std::size_t>(kSlots)) _cardNode.resize(kSlots, nullptr);
            // Retained before the old one is released, so binding the same node twice cannot
            // destroy it in between.
            node->retain();
            engine::safeRelease(_cardNode[static_cast<std::size_t>(k - 1)]);
            _cardNode[static_cast<std::size_t>(k - 1)] = node;
            return true;
        }
    }
    LAYOUT_BIND_MEMBER(this, "_rootNode", _rootNode);
    LAYOUT_BIND_MEMBER(this, "_generalSprite", _generalSprite);
    LAYOUT_BIND_MEMBER(this, "_generalNameLabel", _generalNameLabel);
    LAYOUT_BIND_MEMBER(this, "_sBg", _sBg);
    LAYOUT_BIND_MEMBER(this, "_sGeneralClass", _sGeneralClass);
    LAYOUT_BIND_MEMBER(this, "_sFrame", _sFrame);
    LAYOUT_BIND_MEMBER(this, "_sGeneralNation", _sGeneralNation);
    LAYOUT_BIND_MEMBER(this, "_strLabel", _strLabel);
    LAYOUT_BIND_MEMBER(this, "_intLabel", _intLabel);
    LAYOUT_BIND_MEMBER(this, "_hpLabel", _hpLabel);
    LAYOUT_BIND_MEMBER(this, "_nCount", _nCount);
    LAYOUT_BIND_MEMBER(this, "_sCount", _sCount);
    LAYOUT_BIND_MEMBER(this, "_nCard10", _nCard10);
    LAYOUT_BIND_MEMBER(this, "_btnClose", _btnClose);
    return false;
}

engine::Control::Handler CardGeneralAnimation::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Close", CardGeneralAnimation::onBtn_Close);
    return {};
}

// Touch is switched on from loading, so touchBegan is what holds presses back until the reveal is
// over. The manager pointer is kept without a retain.
void CardGeneralAnimation::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    m_animations = animations;
    setTouchMode(engine::TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

IBoundMemberList::Members CardGeneralAnimation::GetDeclaredMembers() const {
    Members members;
    // All ten slots are listed, with null for the unbound ones, so the list has the same names and
    // order whatever the layout supplied.
    for (int k = 1; k <= kSlots; ++k)
        members.emplace_back("_cardNode_" + std::to_string(k), GetSlot(k));
    const Members rest = {{"_rootNode", _rootNode},
                          {"_generalSprite", _generalSprite},
                          {"_generalNameLabel", _generalNameLabel},
                          {"_sBg", _sBg},
                          {"_sGeneralClass", _sGeneralClass},
                          {"_sFrame", _sFrame},
                          {"_sGeneralNation", _sGeneralNation},
                          {"_strLabel", _strLabel},
                          {"_intLabel", _intLabel},
                          {"_hpLabel", _hpLabel},
                          {"_nCount", _nCount},
                          {"_sCount", _sCount},
                          {"_nCard10", _nCard10},
                          {"_btnClose", _btnClose}};
    members.insert(members.end(), rest.begin(), rest.end());
    return members;
}
