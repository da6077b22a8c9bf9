/*
 * Runs the inquiry form: it binds the layout's nodes by name, lays edit boxes over the form and
 * keeps the chosen category. Load reads the layout, which fills the member pointers, and onEnter
 * then builds the boxes and sets the texts that depend on the language. The category buttons and
 * the drop-down button work on the same three option nodes and buttons, indexed by category.
 * Missing nodes are tolerated in most steps, so the pointers are checked before use.
 */
#include "Common/Classes/Game/UI/Lobby/Help/CustomerServicePopup.h"

#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The category texts' keys, by category.
const char* const kCategoryKeys[CustomerServicePopup::kCategories] = {"버그", "결제", "기타"};
// The sentence is itself the key for TextManager, like the category names above. Editing it here
// would change which text is looked up.
const char* const kContentPlaceholder = "내용을 입력해주세요.";

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

CustomerServicePopup::CustomerServicePopup() {
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_layerEmailAccount", _layerEmailAccount);
    m_members.Add("_tResultEmailAccount", _tResultEmailAccount);
    m_members.Add("_tStaticEmail", _tStaticEmail);
    m_members.Add("_layerTitle", _layerTitle);
    m_members.Add("_tResultTitle", _tResultTitle);
    m_members.Add("_tStaticTitle", _tStaticTitle);
    m_members.Add("_layerEmailAddress", _layerEmailAddress);
    m_members.Add("_tResultEmailAddress", _tResultEmailAddress);
    m_members.Add("_tStaticAtSymbol", _tStaticAtSymbol);
    m_members.Add("_tStaticCategory", _tStaticCategory);
    m_members.Add("_layerContent", _layerContent);
    m_members.Add("_tResultContent", _tResultContent);
    m_members.Add("_btnSelectCategory", _btnSelectCategory);
    m_members.Add("_sTriangle", _sTriangle);
    m_members.Add("_tDefaultCategory", _tDefaultCategory);
    // The layout counts its options from 1 and the arrays from 0, so "_btnCategory_1" and
    // "_nCategory_1" fill index 0, the first category.
    for (int k = 0; k < kCategories; ++k) {
        m_members.Add("_btnCategory_" + std::to_string(k + 1), m_categoryButtons[k]);
        m_members.Add("_nCategory_" + std::to_string(k + 1), m_categoryNodes[k]);
    }
    m_members.Add("_nEditEmail1", _nEditEmail1);
    m_members.Add("_nEditEmail2", _nEditEmail2);
    m_members.Add("_nEditTitle", _nEditTitle);
    m_members.Add("_nEditContent", _nEditContent);
}

// Gives back the form's own hold on each box, which MakeFields took in addition to the one the
// parent node has. Slots that were never filled are null.
CustomerServicePopup::~CustomerServicePopup() {
    for (engine::EditBox*& field : m_fields)
        engine::safeRelease(field);
}

// Until autorelease is called the form has no other owner, so a failed init must delete it
// directly. The caller gets an autoreleased form and has to retain it or add it to a parent to
// keep it.
CustomerServicePopup* CustomerServicePopup::create() {
    auto* form = new CustomerServicePopup();
    if (!form->init()) {
        delete form;
        return nullptr;
    }
    form->autorelease();
    return form;
}

CustomerServicePopup* CustomerServicePopup::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The reader can build only classes its library knows, so this form is registered under the
    // loader name before the file is read.
    library->registerClass<CustomerServicePopup>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast also turns a root node of another class into null, so both failures end in the same
    // log line and a null result.
    auto* form = dynamic_cast<CustomerServicePopup*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (form == nullptr) engine::logError("help: %s could not be read", kLayoutFile);
    return form;
}

bool CustomerServicePopup::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CustomerServicePopup::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", CustomerServicePopup::onBtn_OK);
    LAYOUT_BIND_HANDLER(this, "onBtn_SelectCategory", CustomerServicePopup::onBtn_SelectCategory);
    LAYOUT_BIND_HANDLER(this, "onBtn_Category", CustomerServicePopup::onBtn_Category);
    return {};
}

// Searches the declared members by name. The list hands out const pointers, so the const is cast
// away for callers that need the node itself. An unknown name and a member that was not bound both
// give null.
engine::Node* CustomerServicePopup::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// A name that is unknown, unbound or not a label gives an empty string, which cannot be told from
// a label with no text.
std::string CustomerServicePopup::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

void CustomerServicePopup::onEnter() {
    UIPageBase::onEnter();
    MakeFields();
    SetControlButtonLabel(_btnOK, TextManager::Instance()->GetText("ui_text_btnok"));
    // The drop-down's options name their categories.
    for (int k = 0; k < kCategories; ++k)
        SetControlButtonLabel(m_categoryButtons[k], TextManager::Instance()->GetText(kCategoryKeys[k]));
    // Whatever text the layout gave these result labels is cleared, so that it does not show
    // together with the edit boxes.
    for (engine::Label* label : {_tResultContent, _tResultEmailAccount, _tResultEmailAddress, _tResultTitle})
        SetLabel(label, std::string());
}

void CustomerServicePopup::MakeFields() {
    // onEnter can run more than once for the same form. A filled first slot means the boxes were
    // made on an earlier entry, and leaving here keeps them and what was typed.
    if (m_fields[0] != nullptr) return;
    LoginForms::EditBoxStyle style;
    style.fontSize = 24.0f;
    style.backgroundOpacity = 255;
    style.maxLength = 64;
    // Both arrays and m_fields share one order: account, address, title, content. Each box is made
    // from the area in places but becomes a child of the node in holders.
    const engine::Node* places[] = {_layerEmailAccount, _layerEmailAddress, _layerTitle, _layerContent};
    engine::Node* holders[] = {_nEditEmail1, _nEditEmail2, _nEditTitle, _nEditContent};
    for (int k = 0; k < 4; ++k) {
        // The style object is shared by all passes, so the content must stay last: its limit of
        // 1000 characters and its input mode would otherwise carry over to the single-line fields,
        // which are limited to 64.
        if (k == 3) {
            // The content: several lines, from the top left, a placeholder of its own.
            style.inputMode = engine::EditBoxInputMode::Any;
            style.maxLength = 1000;
        }
        engine::EditBox* box = LoginForms::MakeEditBox(places[k], style, this);
        // Without a box or a holder the slot stays null, and GetField returns null for it.
        if (box == nullptr || holders[k] == nullptr) continue;
        if (k == 3) {
            // The placeholder is looked up as the category names are, so that it reads in the language shown.
            box->setPlaceHolder(TextManager::Instance()->GetText(kContentPlaceholder));
            box->setTag(kContentTag);
        }
        engine::safeAssign(m_fields[k], box);
        holders[k]->addChild(box);
    }
}

// Each option is flipped by its own state, so one press opens the list and the next closes it as
// long as all options start alike.
void CustomerServicePopup::onBtn_SelectCategory(engine::Ref*, engine::ControlEvent) {
    for (engine::Node* option : m_categoryNodes)
        if (option != nullptr) option->setVisible(!option->isVisible());
}

// The category is the pressed button's tag, so the layout has to tag the options 0 to 2 in the
// order of kCategoryKeys.
void CustomerServicePopup::onBtn_Category(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button != nullptr) setCategory(button->getTag());
}

void CustomerServicePopup::setCategory(int category) {
    // The range check guards the array lookup below: 2 picks the last key, while 3 or -1 shows an
    // empty text. The option nodes are not touched, so choosing a category does not fold the list.
    const bool known = category >= 0 && category < kCategories;
    SetLabel(_tDefaultCategory, known ? TextManager::Instance()->GetText(kCategoryKeys[category]) : "");
    m_category = category;
}

void CustomerServicePopup::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    SendCallback(kClose);
}
