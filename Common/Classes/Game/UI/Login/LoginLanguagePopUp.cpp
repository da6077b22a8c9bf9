/*
 * Shows a dropdown of languages and records which one was pressed. The layout reader binds the
 * nodes through the member table, onLayoutLoaded hides the rows, and onEnter writes the texts. A
 * press then runs from onLanguage through SetPopUp to the delayed LanguageCallback, which sets the
 * flag that ends the choice. The open state of the list lives in m_listOpen, which HideNode flips
 * together with the arrow and the rows.
 */
#include "Common/Classes/Game/UI/Login/LoginLanguagePopUp.h"

#include <string>

#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

LoginLanguagePopUp::LoginLanguagePopUp() {
    m_members.Add("_tChangeLanguage", _tChangeLanguage);
    m_members.Add("_tLanguageTip", _tLanguageTip);
    m_members.Add("_tDefaultLanguage", _tDefaultLanguage);
    m_members.Add("_sTriangle", _sTriangle);
    // Layout names count from 1 and the arrays from 0: "_nLanguage_1" is bound to _nLanguage[0]
    // and "_btnLanguage_5" to _btnLanguage[4].
    for (int d = 1; d <= kLanguages; ++d) {
        m_members.Add("_nLanguage_" + std::to_string(d), _nLanguage[d - 1]);
        m_members.Add("_btnLanguage_" + std::to_string(d), _btnLanguage[d - 1]);
    }
}

LoginLanguagePopUp* LoginLanguagePopUp::create() {
    return CreateScreen(new LoginLanguagePopUp());
}

LoginLanguagePopUp* LoginLanguagePopUp::Load(engine::Node* owner) {
    return ReadScreen<LoginLanguagePopUp>(kLoaderName, kLayoutFile, owner);
}

LoginLanguagePopUp::~LoginLanguagePopUp() {
    m_members.ReleaseAll();
}

bool LoginLanguagePopUp::init() {
    return engine::Layer::init();
}

void LoginLanguagePopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    // Only the popup's own root is of interest; by then its rows are bound. Hiding them matches
    // m_listOpen, which starts false.
    if (node != this) return;
    for (engine::Node* row : _nLanguage)
        if (row != nullptr) row->setVisible(false);
}

void LoginLanguagePopUp::onEnter() {
    engine::Layer::onEnter();
    SetText();
}

std::string LoginLanguagePopUp::LanguageName(int code) {
    const std::string key =
        std::string("languagecode_") + TextManager::GetNationalPath(static_cast<NOTIONALCODE>(code));
    return TextManager::Instance()->GetText(key.c_str());
}

void LoginLanguagePopUp::SetText() {
    TextManager* texts = TextManager::Instance();
    if (_tChangeLanguage != nullptr) _tChangeLanguage->setString(texts->GetText("loginlanguage_change"));
    if (_tLanguageTip != nullptr) _tLanguageTip->setString(texts->GetText("loginlanguage_tip"));
    // Button d is labelled with language code d - 1, so the first button shows code 0. The tags in
    // the layout must follow the same order, or a press would choose a different language from the
    // one on the label.
    for (int d = 1; d <= kLanguages; ++d)
        SetControlButtonLabel(_btnLanguage[d - 1], LanguageName(d - 1).c_str());
    if (_tDefaultLanguage != nullptr) _tDefaultLanguage->setVisible(false);
}

// Despite its name this is a toggle: a call on a closed list opens it.
void LoginLanguagePopUp::HideNode() {
    m_listOpen = !m_listOpen;
    if (_sTriangle != nullptr) _sTriangle->setRotation(m_listOpen ? 180.0f : 0.0f);
    for (engine::Node* row : _nLanguage)
        if (row != nullptr) row->setVisible(m_listOpen);
}

void LoginLanguagePopUp::onSelect(engine::Ref*, engine::ControlEvent) {
    if (!m_done) HideNode();
}

void LoginLanguagePopUp::onLanguage(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || m_done) return;
    SetPopUp(button->getTag());
}

void LoginLanguagePopUp::SetPopUp(int code) {
    // Accepts codes 0 to 4; kNone, which is 5, is refused and leaves the earlier choice alone.
    if (code < 0 || code >= kLanguages) return;
    m_chosen = code;
    if (_tDefaultLanguage != nullptr) {
        _tDefaultLanguage->setString(LanguageName(code));
        _tDefaultLanguage->setVisible(true);
    }
    // This closes the list only because a language button can be pressed just while its row is
    // showing; called with the list closed, it would open it.
    HideNode();
    // A press within the second chooses again and starts the second again.
    unschedule(&LoginLanguagePopUp::LanguageCallback);
    // With presses at 0 s and 0.6 s the popup is done at 1.6 s, not at 1.0 s.
    scheduleOnce(&LoginLanguagePopUp::LanguageCallback, kDoneDelay);
}

void LoginLanguagePopUp::LanguageCallback(float) {
    // Nothing sets this back, so from here on both press handlers ignore input and the chosen code
    // stays fixed for whoever polls it.
    m_done = true;
    unschedule(&LoginLanguagePopUp::LanguageCallback);
}

bool LoginLanguagePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LoginLanguagePopUp::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onSelect", LoginLanguagePopUp::onSelect);
    LAYOUT_BIND_HANDLER(this, "onLanguage", LoginLanguagePopUp::onLanguage);
    return {};
}
