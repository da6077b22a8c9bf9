// The title bar with a close button over a native web page: a screen's help page (scenes 1 to 15 of the
// "help" table, a local page in the current language), the options help page (16, the web server's
// customer centre) or the notice page (17, the web server's notices).
//
// Set(scene) replaces the page that shows (one native view at a time) with the scene's page at 3, 52
// (from the top-left) and 794 x 424 design points on the GL view's frame. The two server pages carry the
// session identity in their query, percent-encoded: they are shown only over https and are never written
// to a log (an address that is not https is not shown at all).
//
// Close() marks the page seen (a stored bool under the page's own keyword: the row's for a help page, the
// scene's own for a page without a row of its own, "NOTICE" for the notice page), takes the web view away,
// then tells the owner (CallbackType 14 with the bar; the owner removes it) or, without an owner, posts
// "close_help". While the bar is in the running scene the lobby service's web-page flag is set, so the
// lobby containers open nothing over the page.
//
// Layout "common/ccbi/HtmlTop.ccbi", loader "HtmlTop": "_tTitle", "_btnExit" ("onBtn_Exit").
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class QXWebView;

// _HELP_SCENE: the pages of the "help" table, then the two server pages.
namespace EHelpScene {
enum Type { None = 0, OptionHelp = 16, Notice = 17, Count = 18 };
}

class HtmlTopUI : public engine::Layer,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutNodeListener,
                  public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/HtmlTop.ccbi";
    static constexpr const char* kLoaderName = "HtmlTop";
    static constexpr const char* kCloseNotification = "close_help";
    static constexpr int kZOrder = 100;
    static constexpr CallbackType kClosedCallback = static_cast<CallbackType>(14);
    static constexpr float kPageX = 3.0f;
    static constexpr float kPageTop = 480.0f - 424.0f - 4.0f;
    static constexpr float kPageWidth = 794.0f;
    static constexpr float kPageHeight = 424.0f;

    static HtmlTopUI* create();
    static HtmlTopUI* Load(engine::Node* owner);
    ~HtmlTopUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Set(int scene);
    void Close();
    void onBtn_Exit(engine::Ref* sender, engine::ControlEvent event);
    void SetOwner(CallbackInterface* owner) { m_owner = owner; }

    // Whether the scene's page was seen (closed once).
    static bool CheckHelp(int scene);
    // The stored keyword of a scene's page (see above).
    static std::string HelpKey(int scene);
    // The address Set shows for the scene ("" when none may be shown); the title key it shows.
    static std::string PageUrl(int scene);
    static const char* TitleKey(int scene);

    int GetScene() const { return m_scene; }
    QXWebView* GetWebView() const { return m_webView; }
    engine::Label* GetTitleLabel() const { return _tTitle; }
    engine::ControlButton* GetExitButton() const { return _btnExit; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    HtmlTopUI();
    void RemoveWebView();

    QXWebView* m_webView = nullptr;  // retained between Set and Close
    int m_scene = EHelpScene::None;
    CallbackInterface* m_owner = nullptr;
    MemberTable m_members;
    engine::Label* _tTitle = nullptr;
    engine::ControlButton* _btnExit = nullptr;
};
