/*
 * Shows the terms page in a native web view over a popup and reports the player's choice by
 * notification. The layout reader fills the fields and handlers first; the caller then runs
 * SetPopUp, which builds the view. After that the toggles decide whether OK is enabled, and both
 * buttons end in Answer, which works once.
 */
#include "Common/Classes/Game/UI/Login/TermsUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/Login/WebPages.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

// Layout names count from 1 and the arrays from 0: "_tTerms_2" is bound to _tTerms[1].
TermsUI::TermsUI() {
    m_members.Add("_btnOk", _btnOk);
    m_members.Add("_btnCancel", _btnCancel);
    m_members.Add("_rootNode_1", _rootNode[0]);
    m_members.Add("_tTerms_1", _tTerms[0]);
    m_members.Add("_btnTerms_1", _btnTerms[0]);
    m_members.Add("_rootNode_2", _rootNode[1]);
    m_members.Add("_tTerms_2", _tTerms[1]);
    m_members.Add("_btnTerms_2", _btnTerms[1]);
    m_members.Add("_scrollView1", _scrollView1);
    m_members.Add("_scrollView2", _scrollView2);
    m_members.Add("_bgLayer", _bgLayer);
}

TermsUI* TermsUI::create() {
    return CreateScreen(new TermsUI());
}

TermsUI* TermsUI::Load(engine::Node* owner) {
    return ReadScreen<TermsUI>(kLoaderName, kLayoutFile, owner);
}

// Covers a popup that is destroyed without an answer: its native view is not left on the screen.
TermsUI::~TermsUI() {
    RemoveWebView();
    m_members.ReleaseAll();
}

bool TermsUI::init() {
    return engine::Layer::init();
}

void TermsUI::onEnter() {
    engine::Layer::onEnter();
    SetText();
}

void TermsUI::onExit() {
    engine::Layer::onExit();
}

void TermsUI::SetText() {
    TextManager* texts = TextManager::Instance();
    SetControlButtonLabel(_btnCancel, texts->GetText("ui_text_btncancel"));
    SetControlButtonLabel(_btnOk, texts->GetText("ui_text_btnok"));
    for (engine::Label* label : _tTerms)
        if (label != nullptr) label->setString(texts->GetText("ui_term_agree"));
}

// The address is empty when the table or its row is absent, and SetPopUp takes that as "no page".
std::string TermsUI::TermsPageUrl() {
    const auto* terms = DataManager::Instance()->GetTable<TermsData>("terms");
    const _TERMS_DATA* row = terms != nullptr ? terms->GetData(kTermsId) : nullptr;
    if (row == nullptr) return std::string();
    const std::string file = WebPages::LocalFileName(
        row->baseName, TextManager::Instance()->GetLanguageCodeToString(), row->extension);
    return WebPages::LocalPageUrl(row->folder, file);
}

void TermsUI::SetPopUp() {
    // A second call takes the earlier view away first, so m_webView refers to one view at a time.
    RemoveWebView();
    const std::string url = TermsPageUrl();
    if (url.empty()) {
        engine::logWarning("terms: no \"terms\" row to show");
    } else {
        m_webView = QXWebView::create();
        m_webView->retain();
        // With an 800 x 480 window on a 1600 x 960 frame both factors are 2: 58, 47, 684 x 297
        // becomes 116, 94, 1368 x 594.
        const WebPages::PixelRect rect = WebPages::ScreenRect(kPageX, kPageTop, kPageWidth, kPageHeight);
        m_webView->showWebView(url.c_str(), rect.x, rect.y, rect.width, rect.height, rect.frameWidth,
                               rect.frameHeight, false);
    }
    if (_btnOk != nullptr) _btnOk->setEnabled(false);
}

void TermsUI::RemoveWebView() {
    if (m_webView == nullptr) return;
    m_webView->removeWebView();
    engine::safeRelease(m_webView);
}

void TermsUI::onBtn_Terms(engine::Ref* sender, engine::ControlEvent) {
    auto* toggle = dynamic_cast<engine::ControlButton*>(sender);
    if (toggle == nullptr) return;
    const int group = toggle->getTag();
    // The tag indexes m_agreed, which has two entries, so other tags are ignored. Tag 1 flips
    // m_agreed[1].
    if (group < 0 || group > 1) return;
    m_agreed[group] = !m_agreed[group];
    toggle->setHighlighted(m_agreed[group]);
    if (_btnOk != nullptr) _btnOk->setEnabled(m_agreed[0] && m_agreed[1]);
}

void TermsUI::Answer(const char* value) {
    // A second press, or one made while the observers run, neither posts nor removes again.
    if (m_answered) return;
    m_answered = true;
    RemoveWebView();
    // Removal from the parent can drop the last other reference, so the popup holds itself until
    // the final line; no member may be used after release().
    retain();
    engine::NotificationCenter::getInstance().postNotification(kNotification, engine::String::create(value));
    removeFromParentAndCleanup(true);
    release();
}

void TermsUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    Answer("1");
}

void TermsUI::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    Answer("0");
}

// Nodes meant for another target are refused before the table is asked.
bool TermsUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler TermsUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", TermsUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", TermsUI::onBtn_cancel);
    LAYOUT_BIND_HANDLER(this, "onBtn_Terms", TermsUI::onBtn_Terms);
    return {};
}

void TermsUI::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {}
