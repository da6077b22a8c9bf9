// The base of the popups a match (and the end of a match) raises.
//
// A popup dims the screen behind it (except kinds 3, 4, 12 and 47), announces itself on the notification
// "PopUp" with a pair of codes (an even opening code and the odd closing code opening + 1), may show a
// count-down on the HUD, and keeps the answer its owner reads after it closed (0 yes or OK, 1 no, cancel
// or timed out).
//
// When the codes are posted:
//   - the opening code when the popup is first shown (enters the running scene), not when it is made,
//     so that a popup made and dropped before it was shown announces nothing;
//   - the closing code from doClose() (subclasses set their payload to it first, see CloseWithOwnCode);
//   - "1" instead when the popup's own count-down expires (answer 1);
//   - a popup that was shown and leaves the screen without having announced its close (its parent was
//     removed, the scene changed) announces its closing code then, with answer 1, so that no owner waits
//     for a popup that is gone. doCloseWithoutNoti() closes silently on purpose.
// A popup whose open was announced on "PopUp" and whose close was not (a silent close, or a close
// announced on the popup's own notification) posts "PopUpGone" with its opening code when it leaves the
// screen, so that the lists of open popups forget it whichever way it closed; owners waiting for a close
// do not observe it.
// Owners take their popup's closing code or the time-out code "1" as the close (IsClosingCode).
//
// The count-down expiry ("CountDown" with "0") is taken only from this popup's own count-down widget:
// another popup's expiry closes nothing here.
//
// Layout binding: a popup is read from its layout file by the popup factory or its owner; it is the
// file's member assigner, selector resolver and node-loaded listener. Subclasses bind their members with
// LAYOUT_BIND_MEMBER, list them in GetDeclaredMembers(), and release them in their destructors. A missing
// member is logged by the reader and stays null; every use of a member checks it.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class LayerColor;
class LayoutAnimationManager;
}  // namespace engine
class CountDownWidget;

class PopUpBase : public engine::Layer,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutNodeListener,
                  public IBoundMemberList {
public:
    static constexpr const char* kNotification = "PopUp";
    static constexpr const char* kGoneNotification = "PopUpGone";
    static constexpr const char* kCountDownNotification = "CountDown";
    static constexpr const char* kTouchNotification = "touch";
    static constexpr const char* kCountDownLayoutFile = "common/ccbi/Z_ingameUiCountdown.ccbi";
    static constexpr const char* kCountDownLoaderName = "CountDownUI";
    static constexpr int kTimeOutCode = 1;
    static constexpr int kPopUpZOrder = 5;
    static constexpr float kBattleRaise = 160.0f;
    static constexpr std::uint8_t kDimValue = 120;
    enum Answer { ANSWER_YES = 0, ANSWER_NO = 1 };

    ~PopUpBase() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Announces the close (PostClose) and removes the popup from its parent with cleanup.
    virtual void doClose();
    // Removes the popup from its parent with cleanup; announces nothing, now or later.
    void doCloseWithoutNoti();
    // Announces the close and removes the popup's parent from its own parent (a popup inside a holder).
    void doCloseWithParent();
    // Sets the payload to the closing code, then doClose().
    void CloseWithOwnCode();
    // Posts "touch" with "1" (enable) or "0" (disable).
    void doTouchEnabled(bool enable);

    // Places the popup at (-width / 2, -height / 2) of the window (160 points higher for the battle
    // position) and adds it to the layer at z-order 5.
    void setParentWithDefaultPosition(engine::Node* layer);
    void setParentWithBattlePosition(engine::Node* layer);

    // Shows a count-down on the HUD's holder of the player (-1: the default holder) and starts it. Nothing
    // in a tutorial game, outside a match (no holder), or when the widget cannot be made.
    void setCountDownUI(float seconds, int type, int player);
    void setCountDownUI(float seconds, int player) { setCountDownUI(seconds, 0, player); }
    void setCountDownUI(float seconds) { setCountDownUI(seconds, 0, -1); }
    // Hides the count-down; nothing without one.
    void HideCountDownUI();

    // Subscribes an observer's method to "PopUp", and unsubscribes it.
    template <class T>
    static void AddToNotification(T* observer, void (T::*method)(engine::Ref*)) {
        engine::NotificationCenter::getInstance().addObserver(observer, method, kNotification);
    }
    static void RemoveFromNotification(engine::Ref* observer);
    // The code a "PopUp" post carries (0 for a payload that is not a decimal text).
    static int CodeOf(const engine::Ref* payload);
    // Whether a "PopUp" code closes the popup of that opening code: its closing code, or "1".
    static bool IsClosingCode(int code, int openCode) { return code == openCode + 1 || code == kTimeOutCode; }

    // The notification the close is announced on ("PopUp", or the popup's own).
    virtual const char* GetCloseNotification() const { return kNotification; }

    int GetPopUpKind() const { return m_kind; }
    int GetOpenCode() const { return m_openCode; }
    int GetCloseCode() const { return m_openCode + 1; }
    int GetAnswer() const { return m_answer; }
    void SetAnswer(int answer) { m_answer = answer; }
    const std::string& GetPayload() const { return m_payload; }
    bool HasAnnouncedOpen() const { return m_openPosted; }
    bool HasAnnouncedClose() const { return m_closePosted; }
    engine::LayerColor* GetDimmingLayer() const { return m_dimming; }
    CountDownWidget* GetCountDownUI() const { return m_countDown; }
    engine::LayoutAnimationManager* GetAnimations() const { return m_animations; }
    // Kinds without a dimming layer.
    static bool IsUndimmedKind(int kind) { return kind == 3 || kind == 4 || kind == 12 || kind == 47; }

    // Layout hooks: no members or handlers of its own; the node-loaded hook switches touch on.
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return {}; }

protected:
    // kind: the popup's kind number (0 none); openCode: its even opening code.
    PopUpBase(int kind, int openCode);

    void SetPayload(int code);
    void SetPayload(const std::string& code) { m_payload = code; }
    // Announces the close: posts "PopUp" with the payload. Subclasses that announce differently override
    // it (and the base marks the close announced either way).
    virtual void PostClose();
    // Whether the popup's close is announced. A popup whose owner turned the announcement off closes
    // without a word, and so leaves the screen without one when it goes before its own close.
    virtual bool AnnouncesClose() const { return true; }
    // The "CountDown" observer.
    void onCountDown(engine::Ref* payload);

private:
    void AnnounceClose();
    void ForgetCountDown();

    int m_kind;
    int m_openCode;
    int m_answer = ANSWER_YES;
    std::string m_payload;
    engine::Size m_windowSize;
    engine::LayerColor* m_dimming = nullptr;  // a child
    CountDownWidget* m_countDown = nullptr;   // retained
    engine::LayoutAnimationManager* m_animations = nullptr;
    bool m_openPosted = false;
    bool m_closePosted = false;
    bool m_gonePosted = false;
    bool m_silent = false;
};
