// The screens that stand in for the lobby's pages and popups that are not built yet (LobbyScreens.h): an
// empty page that shows its title, and an empty popup that shows its title and a close button. They
// report as the screens they stand for do, so that the lobby's flow runs whole: the page slides in and
// out and reports 16 and 17 (UISceneBase), follows a shop-tab switch (28) by taking the tab's index and
// telling its owner (22); the popup runs the close it was given, once, on the frame after its close
// button was pressed (or Close() called).
//
// Layouts "common/ccbi/LobbyEmptyPage.ccbi" (a lobby page under the top bar), "LobbyEmptyCardPage.ccbi"
// (a card page under a card container's tabs) and "LobbyEmptyPopUp.ccbi"; loaders of the same names.
// GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class LobbyEmptyPage : public UISceneBase, public IBoundMemberList {
public:
    static constexpr const char* kPageLayout = "common/ccbi/LobbyEmptyPage.ccbi";
    static constexpr const char* kCardPageLayout = "common/ccbi/LobbyEmptyCardPage.ccbi";

    static LobbyEmptyPage* create();
    // The page, read with owner as the file's owner and showing the text of titleKey; cardPage: the
    // card-page layout. Null when the layout cannot be read.
    static LobbyEmptyPage* Load(engine::Node* owner, const std::string& titleKey, bool cardPage);
    ~LobbyEmptyPage() override;

    // 28 (the shop shows another tab): the index boxed in the object becomes the page's, and the owner
    // hears 22.
    void Callback(CallbackType code, engine::Ref* object) override;

    const std::string& GetTitleKey() const { return m_titleKey; }
    engine::Label* GetTitleLabel() const { return _tTitle; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

private:
    LobbyEmptyPage() = default;
    std::string m_titleKey;
    engine::Label* _tTitle = nullptr;
};

class LobbyEmptyPopUp : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutNodeListener,
                        public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyEmptyPopUp.ccbi";
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    static LobbyEmptyPopUp* create();
    // The popup, read with owner as the file's owner, titled with the text of titleKey; opened runs
    // when it is first shown, closed when its close button is pressed (or Close() is called), once.
    static LobbyEmptyPopUp* Load(engine::Node* owner, const std::string& titleKey,
                                 std::function<void()> opened, std::function<void(engine::Node*)> closed);
    ~LobbyEmptyPopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Close();
    // Closing (the close is reported on the next frame).
    bool IsClosed() const { return m_closed; }
    const std::string& GetTitleKey() const { return m_titleKey; }
    engine::ControlButton* GetCloseButton() const { return _btnClose; }

    void onBtn_close(engine::Ref* sender, engine::ControlEvent event);
    // Modal: every touch is taken (the close button comes first).
    bool touchBegan(engine::Touch*) override { return true; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    LobbyEmptyPopUp() = default;
    void ReportClose(float);
    std::string m_titleKey;
    std::function<void()> m_onOpened;
    std::function<void(engine::Node*)> m_onClosed;
    bool m_opened = false;
    bool m_closed = false;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tClose = nullptr;
    engine::ControlButton* _btnClose = nullptr;
};
