/*
 * Presents one of three promotion packs and records what the player chose. Load() reads the
 * layout, during which assignMember() stores the named nodes in a map that the rest of the code
 * searches by name. onEnter() then uses m_kind to pick the pack and fills it from the text,
 * promotion and bonus tables and the store's product list, so the kind must be set before the
 * popup enters the scene. The button handlers neither buy nor close: they set flags for other code
 * to act on.
 */
#include "Common/Classes/Game/UI/PopUp/Promotion/EventPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The kind chooses what onEnter() shows and is also the row key in both promotion tables, so these
// numbers must agree with the table data.
constexpr int kStarterPack = 2;
constexpr int kGeneralPack = 3;
constexpr int kPicturePack = 1;
constexpr float kPictureLift = 22.0f;

// The members the popup binds, in the layout's order.
const char* const kMembers[] = {"_btnOK",          "_btnCheckBox",    "_tCheckBox",
                                "_layerColor",     "_nRoot",          "_btnImage",
                                "_nStarterPack",   "_btnStarter",     "_tStarterTitle",
                                "_tStarterDesc",   "_tStarter1",      "_tStarter2",
                                "_tStarter3",      "_tStarter4",      "_tStarter1_s",
                                "_tStarter2_s",    "_tStarter3_s",    "_tStarter4_s",
                                "_tStarterCount1", "_tStarterCount2", "_tStarterPurchase",
                                "_tStarterCost",   "_nGeneralPack",   "_btnGeneralUp",
                                "_tGeneralTitle",  "_tGeneralDesc",   "_tGeneral1",
                                "_tGeneral2",      "_tGeneral3",      "_tGeneral1_s",
                                "_tGeneral2_s",    "_tGeneral3_s",    "_tGeneralCount1",
                                "_tGeneralCount2", "_tGeneralCount3", "_tGeneralPurchase",
                                "_tGeneralCost"};

// These buttons share the touch priority given in onEnter() and are switched together by
// SetButtonsEnabled(). Names the layout did not bind are skipped.
const char* const kButtons[] = {"_btnOK", "_btnCheckBox", "_btnImage", "_btnStarter", "_btnGeneralUp"};

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
// Null when either the table or the row is missing, so callers test the result before reading
// columns.
const _PROMOTIONPOPUP_DATA* PackRow(int kind) {
    const auto* table = DataManager::Instance()->GetTable<PromotionPopUpData>("promotionpopup");
    return table != nullptr ? table->GetData(kind) : nullptr;
}
const _PROMOTION_BONUS_DATA* BonusRow(int kind) {
    const auto* table = DataManager::Instance()->GetTable<PromotionBonusData>("promotion_bonus");
    return table != nullptr ? table->GetData(kind) : nullptr;
}
// A value of 5 gives "x5", and a missing row gives "x0". The column is not range-checked, so it
// must be a valid index into values.
std::string Count(const _PROMOTION_BONUS_DATA* row, int column) {
    return "x" + std::to_string(row != nullptr ? row->values[column] : 0);
}

}  // namespace

EventPopUp::EventPopUp() = default;

EventPopUp::~EventPopUp() {
    // Balances the retain that assignMember() took for each stored node.
    for (auto& entry : m_nodes)
        engine::safeRelease(entry.second);
}

EventPopUp* EventPopUp::create() {
    auto* popup = new EventPopUp();
    if (!popup->init()) {
        // Deleted directly because the popup has not yet been handed to autorelease at this point.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool EventPopUp::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

EventPopUp* EventPopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<EventPopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both when the file cannot be read and when its root is not an
    // EventPopUp. The parent is only passed to the reader; this function does not add the popup to
    // it.
    auto* popup = dynamic_cast<EventPopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("promotion: %s could not be read", kLayoutFile);
    return popup;
}

void EventPopUp::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    // The buttons get a priority of their own, separate from the one the popup registers for
    // itself just above.
    for (const char* name : kButtons)
        if (engine::ControlButton* button = GetButton(name)) button->setTouchPriority(kButtonTouchPriority);
    // Both pack blocks are hidden first and the matching fill method shows its own again, so a
    // kind without a branch below shows neither.
    if (engine::Node* general = GetMember("_nGeneralPack")) general->setVisible(false);
    if (engine::Node* starter = GetMember("_nStarterPack")) starter->setVisible(false);
    SetControlButtonLabel(GetButton("_btnOK"), Text("eventpopup_ok"));
    SetLabel("_tCheckBox", Text("eventpopup_checkbox"));
    // The picture is the buy button of the picture pack only; the other packs have their own.
    if (engine::Node* image = GetMember("_btnImage")) image->setVisible(m_kind == kPicturePack);
    // Looked up for every kind, though only the starter and general packs display it. It is empty
    // when the store list has no matching product, which leaves the cost label blank.
    const std::string price = PriceText(m_kind);
    if (m_kind == kStarterPack) {
        FillStarter(price);
    } else if (m_kind == kGeneralPack) {
        FillGeneral(price);
    } else if (m_kind == kPicturePack) {
        FillPicture();
    }
}

void EventPopUp::onExit() {
    // Pairs with the registration in onEnter(), so that the dispatcher sends no touches to a popup
    // that has left the scene.
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

// Disabling the buttons also stops the back key, because keyBackClicked() checks whether the OK
// button is enabled.
void EventPopUp::SetButtonsEnabled(bool enabled) {
    for (const char* name : kButtons)
        if (engine::ControlButton* button = GetButton(name)) button->setEnabled(enabled);
}

std::string EventPopUp::PriceText(int kind) {
    const _PROMOTIONPOPUP_DATA* row = PackRow(kind);
    if (row == nullptr) return std::string();
    // The text columns start at table column 4, so texts[1] is column 5 and texts[i] is column i +
    // 4.
    const std::string& key = row->texts[1];  // the product key, column 5
    // The product list pairs a key with its price text. The first matching entry is returned
    // unchanged, so formatting and currency come from the list.
    for (const auto& entry : PurchaseManager::Instance()->GetProductInfo())
        if (entry.first == key) return entry.second;
    return std::string();
}

std::string EventPopUp::PictureFile(int language) {
    const _PROMOTIONPOPUP_DATA* row = PackRow(kPicturePack);
    if (row == nullptr) return std::string();
    // Columns 6 Korean, 7 English, 8 simplified Chinese, 9 traditional Chinese, 10 Japanese.
    switch (language) {
        case 0:
            return row->texts[2];
        case 1:
            return row->texts[4];
        case 2:
            return row->texts[5];
        // Language codes do not follow the column order: code 3 takes texts[3], column 7, for
        // English, while code 1 takes texts[4], column 8, for simplified Chinese. Keep the pairs
        // together when adding a language.
        case 3:
            return row->texts[3];
        case 4:
            return row->texts[6];
        default:
            // An unknown language yields an empty name, which makes FillPicture() leave the
            // picture out.
            return std::string();
    }
}

void EventPopUp::FillStarter(const std::string& price) {
    if (engine::Node* starter = GetMember("_nStarterPack")) starter->setVisible(true);
    SetLabel("_tStarterTitle", Text("promotion_starterpack"));
    SetLabel("_tStarterDesc", Text("promotion_starterpack_desc"));
    // The order matters: entry k goes to the labels numbered k + 1, so the first name lands in
    // "_tStarter1" and the last in "_tStarter4".
    const char* const names[] = {"dicename_type03", "cupname_type05", "materialname_type04", "ui_shop_cash"};
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        SetLabel("_tStarter" + n, Text(names[k]));
        // The "_s" label is a second node showing the same text, so both must change together.
        SetLabel("_tStarter" + n + "_s", Text(names[k]));
    }
    const _PROMOTION_BONUS_DATA* bonus = BonusRow(kStarterPack);
    // Only the first two of the four items have a count label; their amounts come from bonus
    // columns 3 and 4.
    SetLabel("_tStarterCount1", Count(bonus, 3));
    SetLabel("_tStarterCount2", Count(bonus, 4));
    SetLabel("_tStarterPurchase", Text("ui_selectdice_do_buy"));
    SetLabel("_tStarterCost", price);
}

void EventPopUp::FillGeneral(const std::string& price) {
    if (engine::Node* general = GetMember("_nGeneralPack")) general->setVisible(true);
    SetLabel("_tGeneralTitle", Text("promotion_generalpack"));
    SetLabel("_tGeneralDesc", Text("promotion_generalpack_desc"));
    const char* const names[] = {"materialname_type02", "materialname_type01", "ui_shop_cash"};
    const _PROMOTION_BONUS_DATA* bonus = BonusRow(kGeneralPack);
    // One index drives name, labels and amount: k = 0 fills "_tGeneral1" and takes bonus column 1,
    // and k = 2 fills "_tGeneral3" and takes column 3. Reordering the names would therefore pair
    // them with the wrong amounts.
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        SetLabel("_tGeneral" + n, Text(names[k]));
        SetLabel("_tGeneral" + n + "_s", Text(names[k]));
        SetLabel("_tGeneralCount" + n, Count(bonus, k + 1));
    }
    SetLabel("_tGeneralPurchase", Text("ui_selectdice_do_buy"));
    SetLabel("_tGeneralCost", price);
}

void EventPopUp::FillPicture() {
    engine::Node* area = GetMember("_layerColor");
    engine::Node* root = GetMember("_nRoot");
    const std::string file = PictureFile(static_cast<int>(TextManager::Instance()->GetLocationCode()));
    // Both nodes and a file name are needed: the area gives size and place, and the root receives
    // the sprite. Without one of them the popup stays usable but has no picture.
    if (area == nullptr || root == nullptr || file.empty()) return;
    engine::Sprite* picture = engine::Sprite::create(file);
    if (picture == nullptr) {
        engine::logWarning("promotion: the pack picture %s could not be read", file.c_str());
        return;
    }
    const engine::Rect rect = picture->getTextureRect();
    // Keeps the sprite's starting point in the texture and takes a piece as large as the area, so
    // a larger image is cut to fit and not scaled down.
    picture->setTextureRect(engine::Rect(rect.origin.x, rect.origin.y, area->getContentSize().width,
                                         area->getContentSize().height));
    // The area's position is used directly for a child of the root, so the area must be placed in
    // the root's coordinates. An area at y = 100 puts the picture at y = 122.
    picture->setPosition(engine::Vec2(area->getPosition().x, area->getPosition().y + kPictureLift));
    root->addChild(picture);
    m_picture = picture;
}

// The first choice wins: once buying or closing has been requested, later presses of either button
// do nothing, so these two handlers cannot leave both flags set.
void EventPopUp::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    if (m_buy || m_close) return;
    m_close = true;
}

void EventPopUp::onBtn_Image(engine::Ref*, engine::ControlEvent) {
    if (m_buy || m_close) return;
    m_buy = true;
}

void EventPopUp::onBtn_CheckBox(engine::Ref*, engine::ControlEvent) {
    // Unlike the other two handlers this one has no guard, so the choice can still be changed
    // after a buy or close request. The highlight is set from the flag to keep the box in step
    // with it.
    m_notToday = !m_notToday;
    if (engine::ControlButton* box = GetButton("_btnCheckBox")) box->setHighlighted(m_notToday);
}

// The back key acts as a press of OK, but not while a system message is up or the button is
// disabled or missing. Going through onBtn_OK() applies the same guard as a real press.
void EventPopUp::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    engine::ControlButton* ok = GetButton("_btnOK");
    if (ok != nullptr && ok->isEnabled()) onBtn_OK(ok, engine::control_event::kTouchUpInside);
}

void EventPopUp::SetLabel(const std::string& member, const std::string& text) {
    // The cast gives null for a missing member as well as for a node that is not a label, and in
    // both cases nothing is written.
    if (auto* label = dynamic_cast<engine::Label*>(GetMember(member))) label->setString(text);
}

std::string EventPopUp::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

engine::ControlButton* EventPopUp::GetButton(const std::string& member) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(member));
}

engine::Node* EventPopUp::GetMember(const std::string& name) const {
    const auto found = m_nodes.find(name);
    return found != m_nodes.end() ? found->second : nullptr;
}

bool EventPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Only nodes meant for this popup are taken, but any non-empty name is stored, whether or not
    // kMembers lists it.
    if (target != this || node == nullptr || name.empty()) return false;
    // A new name creates a null slot here, while a repeated name finds the earlier node, whose
    // reference is given up before the new one is stored.
    auto& slot = m_nodes[name];
    if (slot != nullptr) slot->release();
    node->retain();
    slot = node;
    return true;
}

engine::Control::Handler EventPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", EventPopUp::onBtn_OK);
    LAYOUT_BIND_HANDLER(this, "onBtn_CheckBox", EventPopUp::onBtn_CheckBox);
    LAYOUT_BIND_HANDLER(this, "onBtn_Image", EventPopUp::onBtn_Image);
    // Reached for names that none of the bindings above matched; the empty handler means that this
    // popup has no method for them.
    return {};
}

IBoundMemberList::Members EventPopUp::GetDeclaredMembers() const {
    Members out;
    for (const char* name : kMembers)
        out.emplace_back(name, GetMember(name));
    return out;
}
