/*
 * Fills a general card's layout nodes from the account's owned card and the data tables, and
 * passes presses on to an owner. The constructor lists the node names, the layout loader hands the
 * nodes over through assignMember, and SetGeneralCard then draws the card. SetTargetLevel redraws
 * only the level label and the stats for the inventory id kept by SetGeneralCard, so it has to
 * come after it. A press goes through onSelect, which turns the stored style into a callback code.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"

#include <algorithm>
#include <cmath>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

const engine::Color3B kRageName(255, 200, 0);
const engine::Color3B kRageLevel(243, 215, 60);
const engine::Color3B kNormalName(255, 255, 255);
const engine::Color3B kNormalLevel(228, 228, 228);
// The drop is cut off the top of the portrait picture; the margin is how much shorter than the
// card the portrait has to be.
constexpr float kPortraitDrop = 15.0f;
constexpr float kPortraitMargin = 20.0f;

// The result can be null as far as the callers are concerned: they test it before asking for a
// row.
template <class T>
const T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// Show, Write and Tint skip null, so a node that the layout did not bind costs only its own part
// of the card.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Tint(engine::Node* node, const engine::Color3B& colour) {
    if (node != nullptr) node->setColor(colour);
}

}  // namespace

// The strings must match the names in the layout, because assignMember finds a field by them. A
// new bound field needs its line here.
CardGeneral::CardGeneral() {
    m_members.Add("_sGeneral", _sGeneral);
    m_members.Add("_tGeneralName", _tGeneralName);
    m_members.Add("_sPromoteCardBG", _sPromoteCardBG);
    m_members.Add("_sBClassCardBg", _sBClassCardBg);
    m_members.Add("_sBClass", _sBClass);
    m_members.Add("_tLevel", _tLevel);
    m_members.Add("_tLevelMark", _tLevelMark);
    m_members.Add("_sNation", _sNation);
    m_members.Add("_tHP", _tHP);
    m_members.Add("_tStr", _tStr);
    m_members.Add("_tInt", _tInt);
    m_members.Add("_sBattle", _sBattle);
    m_members.Add("_tBattle", _tBattle);
    m_members.Add("_btnSelect", _btnSelect);
    m_members.Add("_sSelectedCheckBox", _sSelectedCheckBox);
    m_members.Add("_sSelect", _sSelect);
    m_members.Add("_nEffect", _nEffect);
}

CardGeneral* CardGeneral::create() {
    return Autoreleased(new CardGeneral());
}

CardGeneral* CardGeneral::Create(engine::Ref* owner) {
    return LoadAs<CardGeneral>(kLoaderName, kLayoutFile, owner);
}

CardGeneral::~CardGeneral() {
    m_members.ReleaseAll();
}

// A name addressed to another target, such as the owner given to Create, is refused before the
// table is asked.
bool CardGeneral::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardGeneral::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onSelect", CardGeneral::onSelect);
    return {};
}

// Can be called again to reuse the widget for another card. It clears the check box, the frame and
// the battle mark, so a caller sets those afterwards. The callback target, the button state and a
// running effect are left as they are.
void CardGeneral::SetGeneralCard(int order, int inventoryId, int style) {
    m_order = order;
    m_inventoryId = inventoryId;
    m_style = style;
    Show(_sSelectedCheckBox, false);

    Account& account = LobbyServices::Get()->GetAccount();
    const std::shared_ptr<_InvenGeneralCardInfo> card = account.GetGeneralCardInfo(inventoryId);
    const GeneralData* generals = Table<GeneralData>("general");
    const GeneralTrainNewData* trains = Table<GeneralTrainNewData>("general_train_new");
    // The card is tested first, since an id that is not in the account gives an empty pointer.
    const _GENERAL_DATA* general = card && generals != nullptr ? generals->GetData(card->generalId) : nullptr;
    if (general == nullptr) {
        // Not a card of the account: nothing to show but an empty face.
        m_rage = false;
        SetText();
        SetFrame(false);
        SetBattle(false);
        return;
    }
    // The training row depends on grade and level together. Without a row the card shows its base
    // stats.
    const _GENERALTRAIN_NEW_DATA* train =
        trains != nullptr ? trains->GetData(card->grade, card->level) : nullptr;

    // Position and style are tested before the account is asked: the same general at position 2
    // can be a rage card in a deck slot but never in the sell list.
    m_rage = order != -1 && (style == CARDSTYLE_DECK || style == CARDSTYLE_LORD_INFO) &&
             account.CheckRageGeneral(order, general->id);
    int hp = m_rage ? general->rageHp : general->hp;
    int strength = m_rage ? general->rageStrength : general->strength;
    int intellect = m_rage ? general->rageIntellect : general->intellect;
    Tint(_tGeneralName, m_rage ? kRageName : kNormalName);
    Tint(_tLevel, m_rage ? kRageLevel : kNormalLevel);
    Tint(_tLevelMark, m_rage ? kRageLevel : kNormalLevel);
    if (_sGeneral != nullptr) {
        if (m_rage) {
            SetGeneralFaceImage(_sGeneral, 0, general->resourceName);
        } else {
            SetGeneralImage(_sGeneral, 2, general->resourceName);
        }
        // The portrait starts a little below the picture's top and ends above the card's foot; the crop
        // stays inside the picture.
        engine::Rect rect = _sGeneral->getTextureRect();
        // Worked example: a picture 200 high on a card 150 high gives room 185 and wanted 130, so
        // the crop starts 15 down and is 130 high. A picture only 10 high gives room 0, and the
        // start moves by 10, not 15.
        const float room = std::max(0.0f, rect.size.height - kPortraitDrop);
        const float wanted = std::max(0.0f, getContentSize().height - kPortraitMargin);
        rect.origin.y += std::min(kPortraitDrop, rect.size.height);
        rect.size.height = std::min(room, wanted);
        _sGeneral->setTextureRect(rect);
    }
    SetGeneralRageFrame(_sPromoteCardBG, m_rage);
    SetGeneralClassImage(_sBClass, _sBClassCardBg, card->grade);
    SetGeneralNationImage(_sNation, general->nation);

    Write(_tGeneralName, general->name);
    Write(_tLevel, std::to_string(card->level));
    // The training bonus goes on top of whichever columns were chosen: a rage hp of 500 with a
    // bonus of 40 shows 540.
    if (train != nullptr) {
        hp += train->hpBonus;
        strength += train->strengthBonus;
        intellect += train->intellectBonus;
    }
    ShowStats(hp, strength, intellect);
    SetText();
    SetFrame(false);
    SetBattle(false);
}

// The bonus row is looked up with the card's own grade and the level asked for, while the label
// keeps the card's present level. A level without a row shows the plain base stats.
void CardGeneral::SetTargetLevel(int level) {
    if (m_inventoryId == 0) return;
    const std::shared_ptr<_InvenGeneralCardInfo> card =
        LobbyServices::Get()->GetAccount().GetGeneralCardInfo(m_inventoryId);
    const GeneralData* generals = Table<GeneralData>("general");
    const GeneralTrainNewData* trains = Table<GeneralTrainNewData>("general_train_new");
    const _GENERAL_DATA* general = card && generals != nullptr ? generals->GetData(card->generalId) : nullptr;
    if (general == nullptr) return;
    Write(_tLevel, std::to_string(card->level));
    const _GENERALTRAIN_NEW_DATA* train = trains != nullptr ? trains->GetData(card->grade, level) : nullptr;
    ShowStats(general->hp + (train != nullptr ? train->hpBonus : 0),
              general->strength + (train != nullptr ? train->strengthBonus : 0),
              general->intellect + (train != nullptr ? train->intellectBonus : 0));
}

void CardGeneral::ShowStats(int hp, int strength, int intellect) {
    Write(_tHP, std::to_string(hp));
    Write(_tStr, std::to_string(strength));
    Write(_tInt, std::to_string(intellect));
}

void CardGeneral::SetButtonEnable(bool on) {
    if (_btnSelect != nullptr) _btnSelect->setEnabled(on);
}

bool CardGeneral::IsButtonEnabled() const {
    return _btnSelect != nullptr && _btnSelect->isEnabled();
}

void CardGeneral::SetFrame(bool on) {
    Show(_sSelect, on);
}

bool CardGeneral::IsFrameShown() const {
    return _sSelect != nullptr && _sSelect->isVisible();
}

void CardGeneral::SetStuffCheckBox(bool on) {
    Show(_sSelectedCheckBox, on);
}

bool CardGeneral::GetIsStuffCheckBox() const {
    return _sSelectedCheckBox != nullptr && _sSelectedCheckBox->isVisible();
}

void CardGeneral::SetBattle(bool on) {
    Show(_sBattle, on);
    Show(_tBattle, on);
}

bool CardGeneral::IsBattleShown() const {
    return _sBattle != nullptr && _sBattle->isVisible();
}

void CardGeneral::SetText() {
    Write(_tBattle, TextManager::Instance()->GetText("card_general_battle"));
}

// The flag is raised before the timeline starts, so an end reported during the start is not
// overwritten.
void CardGeneral::RunAnimation(const std::string& name) {
    m_animating = true;
    Show(_nEffect, true);
    SetStuffCheckBox(false);
    if (!runAnimation(name)) {
        // A layout without the timeline: the effect ends at once rather than never.
        m_animating = false;
        Show(_nEffect, false);
    }
}

// The name is ignored: the end of whichever timeline was running clears the flag and hides the
// effect.
void CardGeneral::onTimelineEnded(const std::string&) {
    m_animating = false;
    Show(_nEffect, false);
}

// The scale is taken without its sign, so a mirrored frame still has a positive size: 200 wide at
// scale -0.5 gives 100. Without a frame sprite the size is the default one.
engine::Size CardGeneral::GetCardSize() const {
    if (_sPromoteCardBG == nullptr) return engine::Size();
    const engine::Size size = _sPromoteCardBG->getContentSize();
    return engine::Size(size.width * std::fabs(_sPromoteCardBG->getScaleX()),
                        size.height * std::fabs(_sPromoteCardBG->getScaleY()));
}

// The code sent is 51 plus the style, so a sell card (4) reports 55. The range test keeps the
// silent styles 5 and 6 from producing 56 and 57, and 56 is the code CardGeneralAnimation uses for
// its closing.
void CardGeneral::onSelect(engine::Ref*, engine::ControlEvent) {
    if (m_target == nullptr || m_style < CARDSTYLE_DECK || m_style > CARDSTYLE_SELL) return;
    retain();  // the owner may take the card off (a deck card leaves its slot) while it hears the press
    m_target->Callback(static_cast<CallbackType>(CALLBACK_GENERAL_DECK_CARD + m_style), this);
    release();
}
