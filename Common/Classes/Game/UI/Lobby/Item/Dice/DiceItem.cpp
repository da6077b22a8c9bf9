/*
 * Fills one die widget and keeps its marks right. Load reads the layout and sets the fixed texts,
 * and Set turns a shop row into a die with its name, caption, picture and rental state. Equipe,
 * SetPossession and Select each store one flag and then go through RefreshLabels, which works out
 * the visible nodes from all the flags together. The widget keeps no clock of its own: its owner
 * must keep calling SetRentalTime for the time to count down and the rental to end.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Dice/DiceItem.h"

#include <algorithm>
#include <cstdint>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// A bound node stays null when the layout has none of its name, so visibility is set through this
// check.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

}  // namespace

DiceItem* DiceItem::create() {
    auto* item = new DiceItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    // Before this point the widget has a plain owner and is deleted by hand when init fails;
    // afterwards a caller that keeps it must retain it.
    item->autorelease();
    return item;
}

bool DiceItem::init() {
    return engine::Layer::init();
}

DiceItem::~DiceItem() {
    engine::safeRelease(_tDiceName);
    engine::safeRelease(_sFrameSelected);
    engine::safeRelease(_sDiceImage);
    engine::safeRelease(_nodeEquipedLabel);
    engine::safeRelease(_tEquipedLabel);
    engine::safeRelease(_nodePossesionLabel);
    engine::safeRelease(_tPossesionLabel);
    engine::safeRelease(_layerSize);
    engine::safeRelease(_nCaption);
    engine::safeRelease(_tDiceCaption);
    engine::safeRelease(_layerDisable);
    engine::safeRelease(_nEquipedTime);
    engine::safeRelease(_tEquipedTime);
    engine::safeRelease(_btnTouchItem);
}

DiceItem* DiceItem::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<DiceItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* item = dynamic_cast<DiceItem*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (item == nullptr) {
        engine::logError("DiceItem: %s could not be read", kLayoutFile);
        return nullptr;
    }
    // Copied while loading, so the size is already right when the page lays out its strip.
    if (item->_layerSize != nullptr) item->setContentSize(item->_layerSize->getContentSize());
    Show(item->_sFrameSelected, false);
    Show(item->_nodeEquipedLabel, false);
    TextManager* texts = TextManager::Instance();
    if (item->_tEquipedLabel != nullptr)
        item->_tEquipedLabel->setString(texts->GetText("ui_selectdice_equiped_label"));
    if (item->_tPossesionLabel != nullptr)
        item->_tPossesionLabel->setString(texts->GetText("ui_shop_possession"));
    return item;
}

void DiceItem::Set(int shopRow) {
    m_shopRow = shopRow;
    // The default die is set first, so row 0 and a row that cannot be found both leave a valid
    // die. The owned, equipped and selected flags are not touched here; the page sets them.
    m_dice = kDefaultDice;
    m_rented = false;
    Show(_nEquipedTime, false);
    if (shopRow != 0) {
        const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
        const _SHOP_DATA* row = shop != nullptr ? shop->GetDataFromIndex(shopRow) : nullptr;
        // A row that comes back with another id than the one asked for counts as not found.
        if (row != nullptr && row->id == shopRow) {
            m_dice = row->shopType == kVipShopType ? row->vipItemId : row->productId;
            if (ServiceSystem::Instance()->GetAccount().IsRentalDice(static_cast<std::uint64_t>(m_dice))) {
                m_rented = true;
                Show(_nEquipedTime, true);
            }
        }
    }
    const auto* dice = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* row = dice != nullptr ? dice->GetData(m_dice) : nullptr;
    if (row != nullptr) {
        if (_tDiceName != nullptr) _tDiceName->setString(row->name);
        if (_tDiceCaption != nullptr) _tDiceCaption->setString(row->caption);
        if (_sDiceImage != nullptr) SetShopDiceImage(_sDiceImage, m_dice);
    }
    // Fills the time at once instead of waiting for the owner's next call; it returns directly for
    // a die that is not rented.
    SetRentalTime();
    RefreshLabels();
}

void DiceItem::SetRentalTime() {
    if (!m_rented) return;
    const std::int64_t seconds =
        ServiceSystem::Instance()->GetAccount().RenTalDicTime(static_cast<std::uint64_t>(m_dice));
    if (seconds > 0) {
        // The formatter takes an int, so longer times are capped: 3,000,000,000 seconds are shown
        // as 2,147,483,647 instead of wrapping to a negative number.
        if (_tEquipedTime != nullptr)
            _tEquipedTime->setString(
                secondToStringColonORday(static_cast<int>(std::min<std::int64_t>(seconds, INT32_MAX)), 3));
        return;
    }
    // With the flag cleared, later calls return at the top, so the end of a rental is handled
    // once. An owner can notice it by comparing IsRented before and after the call.
    m_rented = false;
    m_equipped = false;
    Show(_nEquipedTime, false);
    RefreshLabels();
}

// Equipped wins over owned, so the two labels are never up together. An owned, equipped,
// unselected die shows the equipped label alone; selecting a die that is not owned lifts its
// dimming and brings up frame and caption.
void DiceItem::RefreshLabels() {
    Show(_nodeEquipedLabel, m_equipped);
    Show(_nodePossesionLabel, !m_equipped && m_owned);
    Show(_layerDisable, !m_owned && !m_selected);
    Show(_sFrameSelected, m_selected);
    Show(_nCaption, m_selected);
}

void DiceItem::Equipe(bool equipped) {
    m_equipped = equipped;
    RefreshLabels();
}

void DiceItem::SetPossession(bool owned) {
    m_owned = owned;
    RefreshLabels();
}

void DiceItem::Select(bool selected) {
    m_selected = selected;
    RefreshLabels();
}

void DiceItem::setButtonEnable(bool enable) {
    if (_btnTouchItem != nullptr) _btnTouchItem->setEnabled(enable);
}

// The widget does not select itself: the page may refuse the touch, and it has to deselect the
// other widgets as well.
void DiceItem::onTouchItem(engine::Ref*, engine::ControlEvent) {
    if (m_onTouch) m_onTouch(this);
}

engine::Node* DiceItem::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// The strings must match the names in the layout. The closing false is for a name that none of the
// lines took.
bool DiceItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    LAYOUT_BIND_MEMBER(this, "_tDiceName", _tDiceName);
    LAYOUT_BIND_MEMBER(this, "_sFrameSelected", _sFrameSelected);
    LAYOUT_BIND_MEMBER(this, "_sDiceImage", _sDiceImage);
    LAYOUT_BIND_MEMBER(this, "_nodeEquipedLabel", _nodeEquipedLabel);
    LAYOUT_BIND_MEMBER(this, "_tEquipedLabel", _tEquipedLabel);
    LAYOUT_BIND_MEMBER(this, "_nodePossesionLabel", _nodePossesionLabel);
    LAYOUT_BIND_MEMBER(this, "_tPossesionLabel", _tPossesionLabel);
    LAYOUT_BIND_MEMBER(this, "_layerSize", _layerSize);
    LAYOUT_BIND_MEMBER(this, "_nCaption", _nCaption);
    LAYOUT_BIND_MEMBER(this, "_tDiceCaption", _tDiceCaption);
    LAYOUT_BIND_MEMBER(this, "_layerDisable", _layerDisable);
    LAYOUT_BIND_MEMBER(this, "_nEquipedTime", _nEquipedTime);
    LAYOUT_BIND_MEMBER(this, "_tEquipedTime", _tEquipedTime);
    LAYOUT_BIND_MEMBER(this, "_btnTouchItem", _btnTouchItem);
    return false;
}

engine::Control::Handler DiceItem::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onTouchItem", DiceItem::onTouchItem);
    return {};
}

// A node added to assignMember needs an entry here for GetMember to find it, and its own release
// in the destructor, which does not walk this list.
IBoundMemberList::Members DiceItem::GetDeclaredMembers() const {
    return {{"_tDiceName", _tDiceName},
            {"_sFrameSelected", _sFrameSelected},
            {"_sDiceImage", _sDiceImage},
            {"_nodeEquipedLabel", _nodeEquipedLabel},
            {"_tEquipedLabel", _tEquipedLabel},
            {"_nodePossesionLabel", _nodePossesionLabel},
            {"_tPossesionLabel", _tPossesionLabel},
            {"_layerSize", _layerSize},
            {"_nCaption", _nCaption},
            {"_tDiceCaption", _tDiceCaption},
            {"_layerDisable", _layerDisable},
            {"_nEquipedTime", _nEquipedTime},
            {"_tEquipedTime", _tEquipedTime},
            {"_btnTouchItem", _btnTouchItem}};
}
