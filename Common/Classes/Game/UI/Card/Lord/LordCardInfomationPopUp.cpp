/*
 * Shows one lord's card in full: portrait, stats with bonus, deck generals, promotion generals and
 * passive skill. The constructor maps layout names to fields, the layout loader fills them through
 * assignMember, and SetPopUp then writes the content, so it has to run after loading. Touches go
 * through touchBegan, which opens a promotion general's card or the passive skill, closes an open
 * card, or removes the popup. The passive popup and the help page report back by notifications
 * observed from init until onExit. m_promotionsEnabled blocks promotion and passive touches while
 * the passive popup is up.
 */
#include "Common/Classes/Game/UI/Card/Lord/LordCardInfomationPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Help/HelpIcon.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Touch.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Prefixes of the layout's member names: "soldier" becomes "soldier_value", "soldier_gage" and so
// on in the constructor. The index is also the stat index into baseStat, statUpKey and CupBonus,
// so the order here has to match kStatTexts and those columns.
constexpr const char* kStatNames[LordCardInfomationPopUp::kStats] = {"soldier", "building", "life",
                                                                     "fortress", "dicecontrol"};
constexpr const char* kStatTexts[LordCardInfomationPopUp::kStats] = {
    "lord_stat_text_soldier", "lord_stat_text_building", "lord_stat_text_life", "lord_stat_text_fortress",
    "lord_stat_text_dicecontrol"};
constexpr float kCostumeHeight = 210.0f;
// Widest part of a promotion general's picture that is shown; SetPopUp crops wider pictures to it.
constexpr float kFaceWidth = 150.0f;
constexpr float kDeckNameDrop = 60.0f;  // below the centre of a deck holder
// Above kPassiveZ, so an opened general card is drawn over the passive popup.
constexpr int kGeneralCardZ = 10;
constexpr int kPassiveZ = 5;
const engine::Color3B kPromotionCaption(255, 200, 0);

template <class T>
const T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// Gives null for an id of zero or less without a lookup, for a table that is not there, and for a
// row whose own id differs from the one asked for. Callers can therefore treat any non-null result
// as the general they wanted.
const _GENERAL_DATA* GeneralRow(int id) {
    const auto* rows = Table<GeneralData>("general");
    const _GENERAL_DATA* row = id > 0 && rows != nullptr ? rows->GetData(id) : nullptr;
    return row != nullptr && row->id == id ? row : nullptr;
}

// A member the layout does not have stays null, so this and the two helpers below skip null
// instead of making each caller check.
void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The fill is a share of the full length, held between 0 and 1: a stat of 120 arrives as 1.2 and
// is drawn as a full gauge.
void Gauge(engine::Node* gauge, float fill) {
    if (gauge != nullptr) gauge->setScaleX(std::max(0.0f, std::min(1.0f, fill)));
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

}  // namespace

// Registers each field under its layout name; the fields are filled later, when the loader calls
// assignMember. Numbered layout names start at 1 and the arrays at 0, so "_nGeneral_1" lands in
// _nGeneral[0].
LordCardInfomationPopUp::LordCardInfomationPopUp() : PopUpBase(kKind, kOpenCode) {
    m_members.Add("_lord_back", _lord_back);
    m_members.Add("_lord_face", _lord_face);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_lord_frame", _lord_frame);
    m_members.Add("_lord_name", _lord_name);
    m_members.Add("_tLevelBack", _tLevelBack);
    m_members.Add("_tLevel", _tLevel);
    for (int k = 0; k < kStats; ++k) {
        const std::string stat = kStatNames[k];
        m_members.Add(stat + "_value", m_value[k]);
        m_members.Add(stat + "_value_plus", m_valuePlus[k]);
        m_members.Add(stat + "_text", m_text[k]);
        m_members.Add(stat + "_gage_plus", m_gagePlus[k]);
        m_members.Add(stat + "_gage", m_gage[k]);
    }
    m_members.Add("_btnHelp", _btnHelp);
    m_members.Add("_tPromoteGeneralTitle", _tPromoteGeneralTitle);
    for (int n = 0; n < kPromotions; ++n) {
        const std::string suffix = std::to_string(n + 1);
        m_members.Add("_nPromoteNation_" + suffix, _nPromoteNation[n]);
        m_members.Add("_sPromoteNation_" + suffix, _sPromoteNation[n]);
        m_members.Add("_sPromoteGeneral_" + suffix, _sPromoteGeneral[n]);
        m_members.Add("_tPromoteGeneral_" + suffix, _tPromoteGeneral[n]);
    }
    m_members.Add("_sPassive", _sPassive);
    m_members.Add("_tPassiveLevel", _tPassiveLevel);
    m_members.Add("_tPassiveDesc", _tPassiveDesc);
    m_members.Add("_tCombatPower", _tCombatPower);
    m_members.Add("_tCombatPowerValue", _tCombatPowerValue);
    for (int n = 0; n < kDeck; ++n)
        m_members.Add("_nGeneral_" + std::to_string(n + 1), _nGeneral[n]);
}

// The result is autoreleased: a caller that does not add it to a parent or retain it loses it.
// Null when init fails.
LordCardInfomationPopUp* LordCardInfomationPopUp::create() {
    auto* popup = new LordCardInfomationPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives the popup manager what it needs to build this kind by itself: loader name, layout file and
// a factory that goes through create.
void LordCardInfomationPopUp::InstallKind() {
    PopUpManager::RegisterKind({kKind, kLoaderName, kLayoutFile, []() -> engine::Node* { return create(); }});
}

// Observers are added in init, before the popup is on the scene, so one that never entered has to
// drop them here. Both help page references are given up too, as a page may still wait for
// ReleaseClosedHelp.
LordCardInfomationPopUp::~LordCardInfomationPopUp() {
    StopObserving();
    engine::safeRelease(m_helpPage);
    engine::safeRelease(m_closedHelpPage);
    m_members.ReleaseAll();
}

bool LordCardInfomationPopUp::init() {
    // The layer alone: no dimming layer, no count-down.
    if (!engine::Layer::init()) return false;
    // Added once per object, while onExit removes them, so the popup hears these three
    // notifications for one stay on the scene.
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, &LordCardInfomationPopUp::OnRequestHelp, HelpIcon::kRequestNotification);
    centre.addObserver(this, &LordCardInfomationPopUp::OnCloseHelp, HtmlTopUI::kCloseNotification);
    centre.addObserver(this, &LordCardInfomationPopUp::OnPassiveClosed, LordSkillPopUp::kNotification);
    return true;
}

void LordCardInfomationPopUp::onEnter() {
    // Announced on its own notification only: the popup base's opening post is skipped.
    engine::Layer::onEnter();
    engine::NotificationCenter::getInstance().postNotification(kStageNotification,
                                                               engine::String::create("0"));
    // The help icon is built once and takes the place of the layout's plain button, which is only
    // hidden and disabled because its position and parent are still needed.
    if (m_helpIcon == nullptr && _btnHelp != nullptr && _btnHelp->getParent() != nullptr) {
        m_helpIcon = HelpIcon::Load(this, kHelpPage);
        if (m_helpIcon != nullptr) {
            m_helpIcon->setPosition(_btnHelp->getPosition());
            // One step off the popup's own priority: the popup swallows touches and closes on
            // those it has no use for, so an icon served after it would never be reached.
            m_helpIcon->SetTouchPriorityValue(kTouchPriority - 1);
            // Added to the button's parent, not to the popup, because the copied position is in
            // that parent's coordinates.
            _btnHelp->getParent()->addChild(m_helpIcon);
            _btnHelp->setVisible(false);
            _btnHelp->setEnabled(false);
        }
    }
}

void LordCardInfomationPopUp::onExit() {
    // "1" marks leaving and pairs with the "0" posted by onEnter.
    engine::NotificationCenter::getInstance().postNotification(kStageNotification,
                                                               engine::String::create("1"));
    StopObserving();
    PopUpBase::onExit();
}

// Has to name the same three notifications as init. It runs from onExit and again from the
// destructor, where normally nothing is left to remove.
void LordCardInfomationPopUp::StopObserving() {
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.removeObserver(this, HelpIcon::kRequestNotification);
    centre.removeObserver(this, HtmlTopUI::kCloseNotification);
    centre.removeObserver(this, LordSkillPopUp::kNotification);
}

// Accepts only members meant for this popup as the layout's owner; false tells the loader that the
// name was not taken here.
bool LordCardInfomationPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// An empty handler is the answer for a name that matches none of these.
engine::Control::Handler LordCardInfomationPopUp::resolveControlHandler(engine::Ref* target,
                                                                        const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onPromoteGeneral1", LordCardInfomationPopUp::onPromoteGeneral1);
    LAYOUT_BIND_HANDLER(this, "onPromoteGeneral2", LordCardInfomationPopUp::onPromoteGeneral2);
    LAYOUT_BIND_HANDLER(this, "onPromoteGeneral3", LordCardInfomationPopUp::onPromoteGeneral3);
    LAYOUT_BIND_HANDLER(this, "onPassive", LordCardInfomationPopUp::onPassive);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", LordCardInfomationPopUp::onBtn_Help);
    return {};
}

void LordCardInfomationPopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    // Nested layouts report here as well; only the popup's own root sets up touches and labels,
    // otherwise the labels would be made twice.
    if (node != this) return;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The deck generals' names, which the shared layout has no labels for, below the deck holders.
    for (int i = 0; i < kDeck; ++i) {
        // A missing holder or label leaves m_deckName of that slot unset, which Write later passes
        // over.
        if (_nGeneral[i] == nullptr || _nGeneral[i]->getParent() == nullptr) continue;
        engine::Label* name = engine::Label::createWithSystemFont("", "Helvetica-Bold", 13.0f);
        if (name == nullptr) continue;
        name->setName("_tGeneralName_" + std::to_string(i + 1));
        name->setPosition(_nGeneral[i]->getPosition() - engine::Vec2(0.0f, kDeckNameDrop));
        // The label goes beside the holder, not into it, because SetPopUp clears all children of
        // the holder each time it fills the deck.
        _nGeneral[i]->getParent()->addChild(name, 1);
        m_deckName[i] = name;
    }
}

engine::Node* LordCardInfomationPopUp::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

// An index outside the deck gives 0, the value that also stands for no general.
int LordCardInfomationPopUp::GetDeckGeneral(int i) const {
    return i >= 0 && i < kDeck ? m_deckGeneral[i] : 0;
}

int LordCardInfomationPopUp::GetPromotionGeneral(int k) const {
    return k >= 0 && k < kPromotions ? m_promotionGeneral[k] : 0;
}

engine::Label* LordCardInfomationPopUp::GetDeckName(int i) const {
    return i >= 0 && i < kDeck ? m_deckName[i] : nullptr;
}

// Searches the holder's children instead of keeping a pointer, so it cannot return a card that
// SetPopUp has already removed. Null for a slot filled by the lord's default general, which gets a
// name but no card.
CardGeneral* LordCardInfomationPopUp::GetDeckCard(int i) const {
    if (i < 0 || i >= kDeck || _nGeneral[i] == nullptr) return nullptr;
    for (engine::Node* child : _nGeneral[i]->getChildren())
        if (auto* card = dynamic_cast<CardGeneral*>(child)) return card;
    return nullptr;
}

// Can be called again to show another lord. The stat captions are written before the lord is
// looked up; with an unknown id only those change, a warning is logged and the rest stays as it
// was. noCupBonus leaves out the account's stat bonus, notOwn makes the promotion slots show the
// lord's defaults.
void LordCardInfomationPopUp::SetPopUp(int lordId, int level, bool noCupBonus, bool notOwn) {
    m_lordId = lordId;
    m_notOwn = notOwn;
    TextManager* texts = TextManager::Instance();
    for (int k = 0; k < kStats; ++k)
        Write(m_text[k], texts->GetText(kStatTexts[k]));
    Write(_tPromoteGeneralTitle, texts->GetText("general_promote"));
    // The shared layout's combat power belongs to the other information popup.
    Show(_tCombatPower, false);
    Show(_tCombatPowerValue, false);

    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordId) : nullptr;
    if (lord == nullptr || lord->id != lordId) {
        engine::logWarning("lord information: no lord %d", lordId);
        return;
    }
    Account& account = LobbyServices::Get()->GetAccount();

    SetLordDeckImage(_lord_face, _lord_back, _lord_frame, lord->resourceName, lord->grade);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lord->id,
                           kCostumeHeight);
    Write(_lord_name, lord->name);
    const auto* ups = Table<LordStatUpData>("lord_stat_up");
    for (int k = 0; k < kStats; ++k) {
        // The increase is looked up by the stat's own key and the level; without a row the base
        // value stands alone.
        const _LORD_STATUP_DATA* up = ups != nullptr ? ups->GetData(lord->statUpKey[k], level) : nullptr;
        const int value = lord->baseStat[k] + (up != nullptr ? up->increase : 0);
        Write(m_value[k], std::to_string(value));
        // 100 is a full gauge: base 40 with an increase of 5 gives 45 and a fill of 0.45.
        Gauge(m_gage[k], static_cast<float>(value) * 0.01f);
        const int bonus = noCupBonus ? 0 : CardThumbnail::CupBonus(account, k);
        if (bonus < 1) {
            Write(m_valuePlus[k], "");
            Gauge(m_gagePlus[k], 0.0f);
        } else {
            Write(m_valuePlus[k], FormatString("+%2d", bonus));
            // This gauge covers value and bonus together, not the bonus alone: 45 with a bonus of
            // 3 reads "+ 3" and fills to 0.48.
            Gauge(m_gagePlus[k], static_cast<float>(value + bonus) * 0.01f);
        }
    }
    Write(_tLevelBack, std::to_string(level));
    Write(_tLevel, std::to_string(level));
    if (_tLevel != nullptr) _tLevel->setColor(GetGradeColor(lord->grade));

    // The deck holds inventory ids: an owned card names its general; an empty entry, or a card the
    // account does not own, the lord's own general of that slot.
    for (int i = 0; i < kDeck; ++i) {
        const std::uint32_t uid = CardGeneralLists::DeckEntry(account, i);
        const auto card = uid != 0 ? account.GetGeneralCardInfo(static_cast<std::int32_t>(uid)) : nullptr;
        // m_deckGeneral always holds a general id, never an inventory id: for an owned card the
        // card's generalId, otherwise the default of the same slot.
        m_deckGeneral[i] = card ? static_cast<int>(card->generalId) : lord->defaultGeneral[i];
        const _GENERAL_DATA* general = GeneralRow(m_deckGeneral[i]);
        Write(m_deckName[i], general != nullptr ? general->name : std::string());
        if (_nGeneral[i] == nullptr) continue;
        // Clears the card of an earlier call, also when this slot gets none now, so cards do not
        // pile up.
        _nGeneral[i]->removeAllChildrenWithCleanup(true);
        _nGeneral[i]->setZOrder(1);
        if (!card) continue;
        CardGeneral* widget = CardGeneral::Create(this);
        if (widget == nullptr) continue;
        // The widget is given the inventory id, since it shows the player's own card and not just
        // the general.
        widget->SetGeneralCard(i, static_cast<int>(uid), CARDSTYLE_LORD_INFO);
        _nGeneral[i]->addChild(widget);
    }

    // The promotion slots: the player's equipped lord card's generals (unless the lord is not the
    // player's own), each empty one the lord's default.
    const auto own = account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord));
    // Listed in slot order: an empty slot 0 takes voiceType, slot 1 value20 and slot 2 value21.
    const int defaults[kPromotions] = {lord->voiceType, lord->value20, lord->value21};
    for (int k = 0; k < kPromotions; ++k) {
        int id = !notOwn && own ? static_cast<int>(own->promote[k]) : 0;
        // Each slot falls back by itself: with promotions 0, 12, 0 the middle slot keeps 12 and
        // the outer two take their defaults.
        if (id == 0) id = defaults[k];
        const _GENERAL_DATA* general = GeneralRow(id);
        // An id without a general row is stored as 0, which hides the slot here and makes
        // touchBegan pass over it.
        m_promotionGeneral[k] = general != nullptr ? id : 0;
        Show(_sPromoteGeneral[k], general != nullptr);
        Show(_nPromoteNation[k], general != nullptr);
        Show(_tPromoteGeneral[k], general != nullptr);
        if (general == nullptr) continue;
        if (_sPromoteGeneral[k] != nullptr) {
            SetGeneralImage(_sPromoteGeneral[k], 2, general->resourceName);
            engine::Rect rect = _sPromoteGeneral[k]->getTextureRect();
            if (rect.size.width > kFaceWidth) {
                // Keeps the middle of the picture: at a width of 200 the left edge moves in by 25
                // and the width becomes 150.
                rect.origin.x += (rect.size.width - kFaceWidth) / 2.0f;
                rect.size.width = kFaceWidth;
                _sPromoteGeneral[k]->setTextureRect(rect);
            }
        }
        SetCountryIcon(_sPromoteNation[k], general->nation);
        Write(_tPromoteGeneral[k], general->name);
        if (_tPromoteGeneral[k] != nullptr) _tPromoteGeneral[k]->setColor(kPromotionCaption);
    }

    SetPassiveSkill(_sPassive, lord->resourceName);
    Write(_tPassiveDesc, texts->GetText("lordpassive_level"));
    Write(_tPassiveLevel, std::to_string(lord->lapBonusKind));
}

// A node's visible flag says nothing about its parents, so the whole chain is checked; a sprite
// inside a hidden node is not hit. The bounding box is in the parent's space, which is why the
// parent converts the point.
bool LordCardInfomationPopUp::Hits(const engine::Node* node, const engine::Vec2& world) {
    if (node == nullptr || node->getParent() == nullptr) return false;
    for (const engine::Node* up = node; up != nullptr; up = up->getParent())
        if (!up->isVisible()) return false;
    return node->boundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

// The order decides what a touch means: an open help page comes first, then an open general card,
// which the touch only closes, then the promotion pictures and the passive icon. A touch that
// meets none of them closes the popup.
bool LordCardInfomationPopUp::touchBegan(engine::Touch* touch) {
    if (m_helpPage != nullptr) return false;  // the help page's bar takes it
    if (m_generalCard != nullptr) {
        CloseGeneralCard();
        return true;
    }
    const engine::Vec2 world = touch->getLocation();
    // False while the passive popup is up, so the pictures beneath it do not react.
    if (m_promotionsEnabled) {
        for (int k = 0; k < kPromotions; ++k) {
            if (m_promotionGeneral[k] != 0 && Hits(_sPromoteGeneral[k], world)) {
                PromoteGeneral(k);
                return true;
            }
        }
        if (Hits(_sPassive, world)) {
            onPassive(nullptr, engine::control_event::kTouchUpInside);
            return true;
        }
    }
    // The parent may hold the last reference, so the popup keeps itself alive until the removal
    // has returned.
    retain();
    removeFromParentAndCleanup(true);
    release();
    return true;
}

void LordCardInfomationPopUp::onPromoteGeneral1(engine::Ref*, engine::ControlEvent) {
    PromoteGeneral(0);
}

void LordCardInfomationPopUp::onPromoteGeneral2(engine::Ref*, engine::ControlEvent) {
    PromoteGeneral(1);
}

void LordCardInfomationPopUp::onPromoteGeneral3(engine::Ref*, engine::ControlEvent) {
    PromoteGeneral(2);
}

// Reached from the three button handlers and from touchBegan, hence the checks here. An open
// general card is closed first, so there is one at most.
void LordCardInfomationPopUp::PromoteGeneral(int k) {
    if (k < 0 || k >= kPromotions || !m_promotionsEnabled) return;
    CloseGeneralCard();
    CardGeneral* card = CardGeneral::Create(this);
    if (card == nullptr) return;
    // The player's best card of the slot's general, when the player owns one; else an empty card.
    const Account& account = LobbyServices::Get()->GetAccount();
    int best = 0;
    int bestLevel = -1;
    for (const auto& owned : CardGeneralLists::OwnedCards(account)) {
        if (static_cast<int>(owned.generalId) != m_promotionGeneral[k]) continue;
        // Grade outweighs level as long as levels stay below 100: grade 4 level 30 gives 430 and
        // beats grade 3 level 99 with 399. On a tie the card found first stays.
        const int rank = owned.grade * 100 + owned.level;
        if (rank > bestLevel) {
            bestLevel = rank;
            best = owned.uid;
        }
    }
    // best is still 0 when the player owns no card of this general; -1 stands where the deck cards
    // pass their slot.
    card->SetGeneralCard(-1, best, CARDSTYLE_CARD_REVEAL);
    const engine::Size size = getContentSize();
    card->setPosition(engine::Vec2(0.4f * size.width, 0.2f * size.height));
    addChild(card, kGeneralCardZ);
    // A plain pointer: the child list keeps the card alive, so whoever removes the card has to
    // clear this too, as CloseGeneralCard does.
    m_generalCard = card;
}

void LordCardInfomationPopUp::CloseGeneralCard() {
    if (m_generalCard == nullptr) return;
    m_generalCard->removeFromParentAndCleanup(true);
    // touchBegan takes a non-null pointer as an open card, so it must not outlive the removal.
    m_generalCard = nullptr;
}

void LordCardInfomationPopUp::onPassive(engine::Ref*, engine::ControlEvent) {
    // Built on first use, then only hidden and shown again; the lord is set on each opening
    // because SetPopUp may have changed it.
    if (m_passive == nullptr) {
        m_passive = LordSkillPopUp::Create(this);
        if (m_passive == nullptr) return;
        addChild(m_passive, kPassiveZ);
    }
    m_passive->SetPopUp(m_lordId);
    m_passive->setVisible(true);
    // Stays off until OnPassiveClosed receives "1".
    m_promotionsEnabled = false;
}

void LordCardInfomationPopUp::OnPassiveClosed(engine::Ref* payload) {
    const auto* value = dynamic_cast<const engine::String*>(payload);
    // Other payloads, including none at all, are ignored, as is a closing that arrives before this
    // popup has opened its own passive popup.
    if (value == nullptr || value->getString() != "1" || m_passive == nullptr) return;
    m_promotionsEnabled = true;
    m_passive->setVisible(false);
}

void LordCardInfomationPopUp::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    OpenHelp();
}

void LordCardInfomationPopUp::OnRequestHelp(engine::Ref*) {
    // Every help icon posts the request, and switches itself off right after: the request is this
    // popup's when its own icon is off once the post is over.
    if (m_helpIcon != nullptr) scheduleOnce(&LordCardInfomationPopUp::CheckHelpRequest, 0.0f);
}

void LordCardInfomationPopUp::CheckHelpRequest(float) {
    // A button that is still enabled means another screen's icon asked.
    if (m_helpIcon == nullptr || m_helpIcon->GetButton() == nullptr || m_helpIcon->GetButton()->isEnabled())
        return;
    OpenHelp();
}

void LordCardInfomationPopUp::OpenHelp() {
    // One page at a time, and none once the popup has been taken off its parent.
    if (m_helpPage != nullptr || getParent() == nullptr) return;
    HtmlTopUI* page = HtmlTopUI::Load(this);
    if (page == nullptr) return;
    page->Set(kHelpPage);
    addChild(page, HtmlTopUI::kZOrder);
    m_helpPage = page;
    // The extra reference keeps the pointer valid after the page has left the child list;
    // OnCloseHelp moves it to m_closedHelpPage.
    m_helpPage->retain();
}

void LordCardInfomationPopUp::OnCloseHelp(engine::Ref*) {
    if (m_helpPage == nullptr) return;  // another screen's page
    // The page posts from its own exit: it is let go on the next frame, not inside its handler.
    m_helpPage->removeFromParentAndCleanup(true);
    // Lets go of a page closed earlier whose release has not run yet, since the field has room for
    // one.
    engine::safeRelease(m_closedHelpPage);
    // The reference taken in OpenHelp moves along with the pointer, so no retain is needed, and
    // clearing m_helpPage lets touches and a new help page through again.
    m_closedHelpPage = m_helpPage;
    m_helpPage = nullptr;
    scheduleOnce(&LordCardInfomationPopUp::ReleaseClosedHelp, 0.0f);
    if (m_helpIcon != nullptr) {
        // The icon has to be on again: CheckHelpRequest takes a disabled button as its own
        // request, so one left off would also answer other icons' requests.
        m_helpIcon->SetEnable(true);
        m_helpIcon->SetState(HelpIcon::Seen);
    }
}

// Runs after the closing notification has returned, when no code of the page is still executing in
// that handler.
void LordCardInfomationPopUp::ReleaseClosedHelp(float) {
    engine::safeRelease(m_closedHelpPage);
}
