/*
 * Provides the empty page and the empty popup the lobby shows in place of a real screen. Each is
 * read from a layout file, which binds its labels and buttons by name, and only then gets its
 * title text. The page passes a tab switch on as a change of scene index. The popup reports its
 * first showing and its close through two functions given at load, each at most once.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"

#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kSoundBack = 2;

// Reads a layout whose root is a T, registered under the loader name the file uses. Null, with a
// log line, when the file cannot be read or its root is of another type.
template <class T>
T* Read(const char* loader, const char* file, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* screen = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
    if (screen == nullptr) engine::logError("lobby: %s could not be read", file);
    return screen;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The empty page

LobbyEmptyPage* LobbyEmptyPage::create() {
    // The page is handed out autoreleased, so a caller that wants to keep it must retain it or add
    // it to a parent.
    auto* page = new LobbyEmptyPage();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// One class serves two layouts, each with its own loader name; cardPage picks the pair. A layout
// without the title label still gives a usable page.
LobbyEmptyPage* LobbyEmptyPage::Load(engine::Node* owner, const std::string& titleKey, bool cardPage) {
    LobbyEmptyPage* page = cardPage ? Read<LobbyEmptyPage>("LobbyEmptyCardPage", kCardPageLayout, owner)
                                    : Read<LobbyEmptyPage>("LobbyEmptyPage", kPageLayout, owner);
    if (page == nullptr) return nullptr;
    page->m_titleKey = titleKey;
    // The label is bound while the file is read, so the text can only be set afterwards.
    if (page->_tTitle != nullptr)
        page->_tTitle->setString(TextManager::Instance()->GetText(titleKey.c_str()));
    return page;
}

LobbyEmptyPage::~LobbyEmptyPage() {
    engine::safeRelease(_tTitle);
}

// Reacts only to a tab switch that carries an Integer; a null or other object is ignored and the
// index stays as it was.
void LobbyEmptyPage::Callback(CallbackType code, engine::Ref* object) {
    if (code != CALLBACK_SWITCH_SHOP_TAB) return;
    auto* index = dynamic_cast<engine::Integer*>(object);
    if (index == nullptr) return;
    // The index is stored before the callback goes out, so a receiver that reads it back sees the
    // new one.
    SetSceneIndex(static_cast<SCENEINDEX>(index->getValue()));
    SendCallback(CALLBACK_SCENE_INDEX_CHANGED);
}

bool LobbyEmptyPage::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    return false;
}

// A member the layout did not bind is listed with null. The names must match those in
// assignMember.
IBoundMemberList::Members LobbyEmptyPage::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle}};
}

// ---------------------------------------------------------------------------------------------------
// The empty popup

LobbyEmptyPopUp* LobbyEmptyPopUp::create() {
    auto* popup = new LobbyEmptyPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The two functions are stored before the caller can add the popup, because the first onEnter
// already reports the opening. Either may be empty.
LobbyEmptyPopUp* LobbyEmptyPopUp::Load(engine::Node* owner, const std::string& titleKey,
                                       std::function<void()> opened,
                                       std::function<void(engine::Node*)> closed) {
    auto* popup = Read<LobbyEmptyPopUp>("LobbyEmptyPopUp", kLayoutFile, owner);
    if (popup == nullptr) return nullptr;
    popup->m_titleKey = titleKey;
    popup->m_onOpened = std::move(opened);
    popup->m_onClosed = std::move(closed);
    TextManager* texts = TextManager::Instance();
    if (popup->_tTitle != nullptr) popup->_tTitle->setString(texts->GetText(titleKey.c_str()));
    if (popup->_tClose != nullptr) popup->_tClose->setString(texts->GetText("ui_text_btnclose"));
    return popup;
}

LobbyEmptyPopUp::~LobbyEmptyPopUp() {
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tClose);
    engine::safeRelease(_btnClose);
}

bool LobbyEmptyPopUp::init() {
    return engine::Layer::init();
}

// Can run more than once, since a popup taken off and added again enters again; m_opened keeps the
// opening report to the first time. The touch delegate is registered on each entry and paired with
// the removal in onExit.
void LobbyEmptyPopUp::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    if (_btnClose != nullptr) _btnClose->setTouchPriority(kButtonTouchPriority);
    if (!m_opened) {
        m_opened = true;
        if (m_onOpened) m_onOpened();
    }
}

void LobbyEmptyPopUp::onExit() {
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

// The close is reported on the next frame, as a popup's closing animation would.
void LobbyEmptyPopUp::Close() {
    // The flag is never cleared, so a popup closes once; the button and the hub may both ask
    // without a second report.
    if (m_closed) return;
    m_closed = true;
    scheduleOnce(&LobbyEmptyPopUp::ReportClose, 0.0f);
}

// The function being run is itself a member of the popup. Without the extra reference, a report
// that drops the last one would destroy both in the middle of the call.
void LobbyEmptyPopUp::ReportClose(float) {
    retain();  // the report may take the popup off its owner
    if (m_onClosed) m_onClosed(this);
    release();
}

void LobbyEmptyPopUp::onBtn_close(engine::Ref*, engine::ControlEvent) {
    // Tested here as well as in Close, so that a second tap in the frame before the report plays
    // no sound.
    if (m_closed) return;
    SoundManager::Instance()->PlayEffectSound(kSoundBack);
    Close();
}

bool LobbyEmptyPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tClose", _tClose);
    LAYOUT_BIND_MEMBER(this, "_btnClose", _btnClose);
    return false;
}

// A name other than the close button's gets an empty handler.
engine::Control::Handler LobbyEmptyPopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_close", LobbyEmptyPopUp::onBtn_close);
    return {};
}

IBoundMemberList::Members LobbyEmptyPopUp::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle}, {"_tClose", _tClose}, {"_btnClose", _btnClose}};
}
