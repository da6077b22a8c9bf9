// The terms-of-service popup: the terms page in the native web view over the game screen, two agreement
// toggles and OK and cancel buttons. OK is enabled exactly while both toggles are on. Either button takes
// the web view away first, then posts "TermsUI" with "1" (OK) or "0" (cancel) and removes the popup; the
// popup keeps no result.
//
// The page: the "terms" row with id 1 (WebPages.h for its file name and address), shown at 58, 47 (from
// the top-left) and 684 x 297 design points, scaled to the GL view's frame.
//
// Layout "common/ccbi/TermsUI.ccbi", loader "TermsUI": the buttons "_btnOk" ("onBtn_ok"), "_btnCancel"
// ("onBtn_cancel"), per group n = 1, 2 "_rootNode_n", "_tTerms_n" and the toggle "_btnTerms_n"
// ("onBtn_Terms", tag n - 1), the scroll views "_scrollView1" and "_scrollView2" and "_bgLayer".
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayerColor;
class ScrollView;
}  // namespace engine

class QXWebView;

class TermsUI : public engine::Layer,
                public engine::LayoutMemberAssigner,
                public engine::LayoutSelectorResolver,
                public engine::LayoutNodeListener,
                public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/TermsUI.ccbi";
    static constexpr const char* kLoaderName = "TermsUI";
    static constexpr const char* kNotification = "TermsUI";
    static constexpr int kTermsId = 1;
    // The page's rectangle in design points from the top-left corner.
    static constexpr float kPageX = 58.0f;
    static constexpr float kPageTop = 480.0f - 297.0f - 136.0f;
    static constexpr float kPageWidth = 684.0f;
    static constexpr float kPageHeight = 297.0f;

    static TermsUI* create();
    // Reads the popup with owner as the reader's owner; not added anywhere (null when unreadable).
    static TermsUI* Load(engine::Node* owner);
    ~TermsUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Builds and shows the page; OK disabled.
    void SetPopUp();
    // The address SetPopUp shows.
    static std::string TermsPageUrl();

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Terms(engine::Ref* sender, engine::ControlEvent event);

    bool IsAgreed(int group) const { return group >= 1 && group <= 2 && m_agreed[group - 1]; }
    engine::ControlButton* GetOkButton() const { return _btnOk; }
    engine::ControlButton* GetCancelButton() const { return _btnCancel; }
    engine::ControlButton* GetToggle(int group) const {
        return group >= 1 && group <= 2 ? _btnTerms[group - 1] : nullptr;
    }
    QXWebView* GetWebView() const { return m_webView; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    TermsUI();
    void SetText();
    void RemoveWebView();
    void Answer(const char* value);

    QXWebView* m_webView = nullptr;  // retained while the page shows
    MemberTable m_members;
    engine::ControlButton* _btnOk = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::Node* _rootNode[2] = {nullptr, nullptr};
    engine::Label* _tTerms[2] = {nullptr, nullptr};
    engine::ControlButton* _btnTerms[2] = {nullptr, nullptr};
    bool m_agreed[2] = {false, false};
    engine::ScrollView* _scrollView1 = nullptr;
    engine::ScrollView* _scrollView2 = nullptr;
    engine::LayerColor* _bgLayer = nullptr;
    bool m_answered = false;
};
