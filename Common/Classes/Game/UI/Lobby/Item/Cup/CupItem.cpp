/*
 * Loads a cup widget from its layout, fills it from the shop and cup tables, and keeps its labels
 * in step with three flags. Load comes first, because reading the layout binds the nodes through
 * assignMember; Set then turns a shop row into a cup and draws it. The owned, equipped and
 * selected setters each store one flag and call RefreshLabels, which derives the visibility from
 * all three, so they may come in any order. Nodes absent from the layout stay null and are
 * skipped.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Cup/CupItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

}  // namespace

// The new widget is autoreleased, so a caller has to retain it or add it to a parent to keep it.
// If init fails it is deleted directly, since it has not reached the autorelease pool yet.
CupItem* CupItem::create() {
    auto* item = new CupItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CupItem::init() {
    return engine::Layer::init();
}

// Balances the retain taken when each node was bound; a node added to assignMember needs a release
// here as well.
CupItem::~CupItem() {
    engine::safeRelease(_tCupName);
    engine::safeRelease(_sFrameSelected);
    engine::safeRelease(_sGlowImage);
    engine::safeRelease(_nEnchance);
    engine::safeRelease(_sCupImage);
    engine::safeRelease(_tEquipedLabel);
    engine::safeRelease(_nodeEquipedLabel);
    engine::safeRelease(_tPossesionLabel);
    engine::safeRelease(_nodePossesionLabel);
    engine::safeRelease(_layerSize);
    engine::safeRelease(_layerDisable);
    engine::safeRelease(_btn);
}

CupItem* CupItem::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CupItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both for a failed read and for a root node of another type, so one test
    // covers both.
    auto* item = dynamic_cast<CupItem*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (item == nullptr) {
        engine::logError("CupItem: %s could not be read", kLayoutFile);
        return nullptr;
    }
    if (item->_layerSize != nullptr) item->setContentSize(item->_layerSize->getContentSize());
    // Only the frame and the equipped label are hidden here; the owned label and the dimming layer
    // keep their layout state until RefreshLabels first runs.
    Show(item->_sFrameSelected, false);
    Show(item->_nodeEquipedLabel, false);
    TextManager* texts = TextManager::Instance();
    if (item->_tEquipedLabel != nullptr)
        item->_tEquipedLabel->setString(texts->GetText("ui_selectdice_equiped_label"));
    if (item->_tPossesionLabel != nullptr)
        item->_tPossesionLabel->setString(texts->GetText("ui_shop_possession"));
    return item;
}

void CupItem::Set(int shopRow, int grade) {
    m_shopRow = shopRow;
    // Set before the lookup so that row 0, a missing shop table or an unknown row all end with the
    // default cup.
    m_cup = kDefaultCup;
    if (shopRow != 0) {
        const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
        const _SHOP_DATA* row = shop != nullptr ? shop->GetDataFromIndex(shopRow) : nullptr;
        // The id comes from a different column for type 13: a row with vipItemId 5 and productId
        // 900 gives cup 5 if its shopType is 13, otherwise 900.
        if (row != nullptr) m_cup = row->shopType == 13 ? row->vipItemId : row->productId;
    }
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    const _CUP_DATA* cup = cups != nullptr ? cups->GetData(m_cup) : nullptr;
    if (cup != nullptr) {
        if (_tCupName != nullptr) _tCupName->setString(cup->name);
        // Image number 3 gives "UI_game_cup3_02.png". A frame that is not in the cache leaves the
        // previous picture in place, as an unknown cup leaves both name and picture.
        const std::string frame = "UI_game_cup" + std::to_string(cup->imageNumber) + "_02.png";
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        if (_sCupImage != nullptr && cache.hasSpriteFrame(frame))
            _sCupImage->setSpriteFrame(cache.getSpriteFrameByName(frame));
    }
    refreshCupGlow(grade);
    RefreshLabels();
}

// The grade is not stored, so the caller passes it again whenever it changes.
void CupItem::refreshCupGlow(int grade) {
    if (_nEnchance != nullptr && _sGlowImage != nullptr) SetGlowImage(_nEnchance, _sGlowImage, grade);
}

// Equipped wins over owned, so the two labels never show together. Selecting a cup that is not
// owned lifts its dimming: owned false and selected true shows the frame without the layer.
void CupItem::RefreshLabels() {
    Show(_nodeEquipedLabel, m_equipped);
    Show(_nodePossesionLabel, !m_equipped && m_owned);
    Show(_layerDisable, !m_owned && !m_selected);
    Show(_sFrameSelected, m_selected);
}

void CupItem::Equipe(bool equipped) {
    m_equipped = equipped;
    RefreshLabels();
}

void CupItem::SetPossession(bool owned) {
    m_owned = owned;
    RefreshLabels();
}

void CupItem::Select(bool selected) {
    m_selected = selected;
    RefreshLabels();
}

void CupItem::SetEnableButton(bool enable) {
    if (_btn != nullptr) _btn->setEnabled(enable);
}

void CupItem::onTouchItem(engine::Ref*, engine::ControlEvent) {
    // Calling an empty std::function throws, so a touch before SetTouchHandler is ignored.
    if (m_onTouch) m_onTouch(this);
}

// Null means either an unknown name or a node that was not bound.
engine::Node* CupItem::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool CupItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names addressed to another owner are refused, so this widget takes only its own nodes.
    if (target != this) return false;
    LAYOUT_BIND_MEMBER(this, "_tCupName", _tCupName);
    LAYOUT_BIND_MEMBER(this, "_sFrameSelected", _sFrameSelected);
    LAYOUT_BIND_MEMBER(this, "_sGlowImage", _sGlowImage);
    LAYOUT_BIND_MEMBER(this, "_nEnchance", _nEnchance);
    LAYOUT_BIND_MEMBER(this, "_sCupImage", _sCupImage);
    LAYOUT_BIND_MEMBER(this, "_tEquipedLabel", _tEquipedLabel);
    LAYOUT_BIND_MEMBER(this, "_nodeEquipedLabel", _nodeEquipedLabel);
    LAYOUT_BIND_MEMBER(this, "_tPossesionLabel", _tPossesionLabel);
    LAYOUT_BIND_MEMBER(this, "_nodePossesionLabel", _nodePossesionLabel);
    LAYOUT_BIND_MEMBER(this, "_layerSize", _layerSize);
    LAYOUT_BIND_MEMBER(this, "_layerDisable", _layerDisable);
    LAYOUT_BIND_MEMBER(this, "_btn", _btn);
    return false;
}

engine::Control::Handler CupItem::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onTouchItem", CupItem::onTouchItem);
    return {};
}

// Built anew on each call, so it reflects the current pointers. The names must match those in
// assignMember for GetMember to find them.
IBoundMemberList::Members CupItem::GetDeclaredMembers() const {
    return {{"_tCupName", _tCupName},
            {"_sFrameSelected", _sFrameSelected},
            {"_sGlowImage", _sGlowImage},
            {"_nEnchance", _nEnchance},
            {"_sCupImage", _sCupImage},
            {"_tEquipedLabel", _tEquipedLabel},
            {"_nodeEquipedLabel", _nodeEquipedLabel},
            {"_tPossesionLabel", _tPossesionLabel},
            {"_nodePossesionLabel", _nodePossesionLabel},
            {"_layerSize", _layerSize},
            {"_layerDisable", _layerDisable},
            {"_btn", _btn}};
}
