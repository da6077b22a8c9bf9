/*
 * Asks a localised question and only records which button was pressed: it neither closes itself
 * nor tells anyone, so the owner has to poll the flags and remove the layer. Load reads the
 * layout, which builds the popup through create, and the reader binds nodes and handlers by name
 * through assignMember and resolveControlHandler. onEnter then writes the texts into the bound
 * nodes.
 */
#include "Common/Classes/Game/UI/PopUp/TutorialAlertPopup.h"

#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

// The same three keys that onEnter looks up; keep the two in step.
const NamedTextList kNamedTexts("TutorialAlertPopup",
                                {"tutorial_skip", "ui_text_btnok", "ui_text_btncancel"});

}  // namespace

TutorialAlertPopup* TutorialAlertPopup::create() {
    auto* popup = new TutorialAlertPopup();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The loader has to be registered before the file is read, since the reader finds the class by
// that name. The result is null when reading fails or the root is another type, so callers must
// check it.
TutorialAlertPopup* TutorialAlertPopup::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName,
                            [] { return static_cast<engine::Node*>(TutorialAlertPopup::create()); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<TutorialAlertPopup*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (popup == nullptr) engine::logError("TutorialAlertPopup: the layout could not be read");
    return popup;
}

// Gives up the references held on the nodes bound in assignMember.
TutorialAlertPopup::~TutorialAlertPopup() {
    engine::safeRelease(_tQuestion);
    engine::safeRelease(_btnOK);
    engine::safeRelease(_btnCancel);
}

// A node the layout did not supply is null and is skipped, so the rest still gets its text.
void TutorialAlertPopup::onEnter() {
    engine::Layer::onEnter();
    TextManager* texts = TextManager::Instance();
    if (_tQuestion != nullptr) _tQuestion->setString(texts->GetText("tutorial_skip"));
    if (_btnOK != nullptr) SetControlButtonLabel(_btnOK, texts->GetText("ui_text_btnok"));
    if (_btnCancel != nullptr) SetControlButtonLabel(_btnCancel, texts->GetText("ui_text_btncancel"));
}

// The flag is never cleared, and pressing one button does not block the other, so both flags can
// end up set.
void TutorialAlertPopup::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    m_ok = true;
}

void TutorialAlertPopup::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    m_cancel = true;
}

bool TutorialAlertPopup::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tQuestion", _tQuestion);
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_btnCancel", _btnCancel);
    return false;
}

engine::Control::Handler TutorialAlertPopup::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", TutorialAlertPopup::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", TutorialAlertPopup::onBtn_cancel);
    return {};
}

// Pairs each layout name with its current pointer, so a null shows a node that was not bound. A
// new member belongs here, in assignMember and in the destructor.
IBoundMemberList::Members TutorialAlertPopup::GetDeclaredMembers() const {
    return {{"_tQuestion", _tQuestion}, {"_btnOK", _btnOK}, {"_btnCancel", _btnCancel}};
}
