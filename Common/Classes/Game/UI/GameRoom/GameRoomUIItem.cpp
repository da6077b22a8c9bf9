/*
 * Fills one chooser cell from a kind and an id, and takes its selection marks from the equipment
 * the room service reports. Loading binds the layout's nodes to the fields; SetPopUp then stores
 * the pair that the marks, the press and the getters read, so before it runs the kind is kNone and
 * a press only plays its sound. Whether the item is equipped is not stored: RefreshSelect has to
 * run again after the equipment changes.
 */
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"

#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
constexpr int kButtonSound = 1;

template <class Table>
std::string RowName(const char* name, int id) {
    // A missing table and a missing row both give an empty name. The scan is linear and the first
    // row with the id wins.
    const auto* table = DataManager::Instance()->GetTable<Table>(name);
    if (table == nullptr) return std::string();
    for (const auto& row : table->GetContainer())
        if (row->id == id) return row->name;
    return std::string();
}
}  // namespace

std::string GameRoomUIItem::NameOf(int kind, int id) {
    if (kind == kCup) return RowName<CupData>("cup", id);
    if (kind == kDice) return RowName<FortuneDiceData>("fortunedice", id);
    return std::string();
}

GameRoomUIItem* GameRoomUIItem::create() {
    return Autoreleased(new GameRoomUIItem());
}

GameRoomUIItem* GameRoomUIItem::Load(engine::Ref* parent) {
    return LoadAs<GameRoomUIItem>(kLoaderName, kLayoutFile, parent);
}

GameRoomUIItem::~GameRoomUIItem() {
    // Gives back the references the bound fields hold. m_owner is a plain pointer and is not
    // released.
    engine::safeRelease(_sEffect);
    engine::safeRelease(_sCheckIcon);
    engine::safeRelease(_sCup);
    engine::safeRelease(_sDice);
    engine::safeRelease(_tItemName);
    engine::safeRelease(_btnItem);
}

void GameRoomUIItem::SetPopUp(int kind, int id) {
    m_kind = kind;
    m_id = id;
    // Both pictures go off first, so an entry filled again with the other kind does not show two.
    // A kind other than 5 or 6 leaves both hidden and the name empty.
    if (_sCup != nullptr) _sCup->setVisible(false);
    if (_sDice != nullptr) _sDice->setVisible(false);
    if (_tItemName != nullptr) _tItemName->setString(NameOf(kind, id));
    if (kind == kCup && _sCup != nullptr) {
        SetShopCupImage(_sCup, id);
        _sCup->setVisible(true);
    } else if (kind == kDice && _sDice != nullptr) {
        SetDiceItemImage(_sDice, id, 0);
        _sDice->setVisible(true);
    }
    RefreshSelect();
}

bool GameRoomUIItem::IsMarked() const {
    // The kNone test comes first: an entry not yet filled has id 0, which must not count as a
    // match with an equipped 0.
    return m_kind != kNone && WaitingRoomServices::Get()->GetEquipped(m_kind) == m_id;
}

void GameRoomUIItem::RefreshSelect() {
    const bool marked = IsMarked();
    if (_sEffect != nullptr) _sEffect->setVisible(marked);
    if (_sCheckIcon != nullptr) _sCheckIcon->setVisible(marked);
}

engine::Size GameRoomUIItem::GetItemSize() const {
    return _btnItem != nullptr ? _btnItem->getContentSize() : engine::Size();
}

void GameRoomUIItem::onBtn_Item(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (m_owner == nullptr || m_kind == kNone) return;
    m_owner->Callback(static_cast<CallbackType>(m_kind == kCup ? kCupChosen : kDiceChosen), this);
}

bool GameRoomUIItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sEffect", _sEffect);
    LAYOUT_BIND_MEMBER(this, "_sCheckIcon", _sCheckIcon);
    LAYOUT_BIND_MEMBER(this, "_sCup", _sCup);
    LAYOUT_BIND_MEMBER(this, "_sDice", _sDice);
    LAYOUT_BIND_MEMBER(this, "_tItemName", _tItemName);
    LAYOUT_BIND_MEMBER(this, "_btnItem", _btnItem);
    return false;
}

engine::Control::Handler GameRoomUIItem::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Item", GameRoomUIItem::onBtn_Item);
    return {};
}
