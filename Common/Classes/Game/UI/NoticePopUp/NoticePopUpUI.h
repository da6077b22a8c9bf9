// The one modal message box: every user-visible failure and most yes/no questions, chosen by a numbered
// message kind (NOTICE_TYPE 0-105, whose title, text and button labels come from the text table) or a
// custom title and text (kind 106).
//
// The answer is announced on "NoticePopUpUI" ("0" when shown, "1" OK, "2" cancel), or on
// "NoticeSkipTutorial", "NoticeAskTutorialComplete" or "NoticeAskLogoutKakao" for kinds 88, 89 and 105.
// A system message announces nothing and owns the back key while it is shown. An owner-polled dialog only
// records the answer and the pressed button and stays until its owner removes it.
//
// Some kinds perform their follow-up themselves: ending the application, changing scene, logging out,
// leaving the service, joining the room of an invitation. Those that wait for a server reply poll the
// services every 1/30 s: the service's status is reset before each request (so a done command left over
// from an earlier request never passes the poll) and a poll that gets no reply within kPollTimeout
// seconds counts as failed. Nothing touches the dialog after it has closed.
//
// Layout "common/ccbi/NoticePopUpUI.ccbi", loader "NoticePopUpUI". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Base/Context.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

using NOTICE_TYPE = int;

enum NOTICE_BUTTONTYPE : int { NOTICE_BUTTON_OKCANCEL = 0, NOTICE_BUTTON_YESNO = 1 };

class NoticePopUpUI : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeListener,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/NoticePopUpUI.ccbi";
    static constexpr const char* kLoaderName = "NoticePopUpUI";
    static constexpr const char* kNotification = "NoticePopUpUI";
    static constexpr const char* kSkipTutorialNotification = "NoticeSkipTutorial";
    static constexpr const char* kAskTutorialCompleteNotification = "NoticeAskTutorialComplete";
    static constexpr const char* kAskLogoutNotification = "NoticeAskLogoutKakao";
    static constexpr const char* kFacebookInviteNotification = "NoticeFacebookInvite";
    static constexpr int kCustomKind = 106;
    static constexpr int kLastKind = 105;
    static constexpr int kZOrder = 100;
    static constexpr int kYesOrNoZOrder = 5;
    static constexpr int kButtonTouchPriority = -128;
    static constexpr float kPollInterval = 1.0f / 30.0f;
    static constexpr float kPollTimeout = 30.0f;

    enum Pending {
        PENDING_NONE = 0,
        PENDING_INVITE_LOOKUP = 1,
        PENDING_JOIN_ROOM = 2,
        PENDING_LOGOUT = 3,
        PENDING_ACCOUNT_LINK = 4,
        PENDING_LEAVE = 5,
        PENDING_LEAVE_CANCEL = 6,
        PENDING_HSP_WITHDRAW = 7,
    };
    enum Answer { ANSWER_OK = 0, ANSWER_CANCEL = 1, ANSWER_NONE = 2 };
    enum Pressed { PRESSED_NONE = 0, PRESSED_OK = 1, PRESSED_CANCEL = 2 };

    // Set while a system message is shown: every screen's back-key handler ignores the back key.
    static inline engine::ContextValue<bool> isExistSystemMessage{false};

    static NoticePopUpUI* create();

    // A custom dialog (kind 106 unless given): the title and text keys (shown as their texts, or as
    // given when they are no keys), OK labels "ui_text_btnok", cancel "ui_text_btncancel"; z-order 100.
    static NoticePopUpUI* Load(const std::string& title, const std::string& text, bool twoButtons,
                               engine::Node* parent, NOTICE_TYPE kind = kCustomKind,
                               bool systemMessage = false);
    static NoticePopUpUI* LoadForSystemMessage(const std::string& title, const std::string& text,
                                               bool twoButtons, engine::Node* parent,
                                               NOTICE_TYPE kind = kCustomKind);
    // A numbered dialog with OK and cancel labels; z-order 100.
    static NoticePopUpUI* Load(NOTICE_TYPE kind, bool twoButtons, engine::Node* parent, int keyA = 0,
                               int keyB = 0, int gameId = 0, int roomValue = 0,
                               const std::string& name = std::string(), int value = 0);
    // A numbered dialog with yes and no labels; z-order 5.
    static NoticePopUpUI* LoadYesOrNo(NOTICE_TYPE kind, bool twoButtons, engine::Node* parent);
    // A room invitation (kind 57) as a system message; z-order 100.
    static NoticePopUpUI* Load_Invite(engine::Node* parent, int keyA, int keyB, int gameId, int roomValue,
                                      const std::string& name, int extraKey);

    ~NoticePopUpUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetInviteInfo(int keyA, int keyB, int gameId, int roomValue, const std::string& name, int extraKey);
    void SetText(NOTICE_TYPE kind, NOTICE_BUTTONTYPE buttons);
    void ChangeText(const std::string& title, const std::string& text, bool twoButtons);
    void refreshButton(bool twoButtons);
    void SetCancleButtonDisable();

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_center(engine::Ref* sender, engine::ControlEvent event);
    void onSelect(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;
    void Update(float dt);

    bool touchBegan(engine::Touch*) override { return true; }

    // The text key a kind shows (for the plain kinds; the formatted kinds give their format key).
    static const char* TextKeyOf(NOTICE_TYPE kind);

    NOTICE_TYPE GetKind() const { return m_kind; }
    int GetPending() const { return m_pending; }
    int GetAnswer() const { return m_answer; }
    int GetPressedButton() const { return m_pressed; }
    bool IsTwoButtons() const { return m_twoButtons; }
    bool IsChecked() const { return m_tick; }
    bool IsSystemMessage() const { return m_systemMessage; }
    bool IsFinished() const { return m_finished; }
    int GetJoinResult() const { return m_joinResult; }
    bool IsClosed() const { return m_closed; }
    void SetOwnerPolled(bool polled) { m_ownerPolled = polled; }
    bool IsOwnerPolled() const { return m_ownerPolled; }
    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }

    engine::Label* GetTitleLabel() const { return _tTitle; }
    engine::Label* GetDescriptionLabel() const { return _tDescription; }
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::ControlButton* GetCenterButton() const { return _btnCenter; }
    engine::ControlButton* GetCancelButton() const { return _btnCancel; }
    engine::ControlButton* GetCenterOkButton() const { return _btnCenterOK; }
    engine::Node* GetTutorialNode() const { return _tutorialNode; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    NoticePopUpUI() = default;
    static NoticePopUpUI* Read(engine::Node* parent);
    void ResetValues();
    void Close();
    void EndApplication();
    void StartIndicator();
    void StopIndicator();
    void BeginPending(int pending);
    void Post(const char* name, const char* code);
    void ShowFollowUpNotice(NOTICE_TYPE kind);
    void FailPending();
    std::string BlockedText() const;
    void SetLabels(const std::string& ok, const std::string& cancel);

    engine::Label* _tTitle = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnCenter = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::ControlButton* _btnCenterOK = nullptr;
    engine::Node* _tutorialNode = nullptr;
    engine::Label* _tutorialContent = nullptr;
    engine::Label* _tutorialWarning = nullptr;
    engine::Sprite* _checkbox = nullptr;
    engine::ControlButton* _selectButton = nullptr;

    NOTICE_TYPE m_kind = kCustomKind;
    int m_pending = PENDING_NONE;
    float m_pendingTime = 0.0f;
    int m_answer = ANSWER_NONE;
    bool m_twoButtons = false;
    bool m_tick = false;
    bool m_systemMessage = false;
    int m_keyA = 0;
    int m_keyB = 0;
    int m_extraKey = 0;
    int m_gameId = 0;
    int m_roomValue = 0;
    std::string m_name;
    int m_value = 0;
    bool m_finished = false;
    int m_joinResult = 0;
    bool m_ownerPolled = false;
    int m_pressed = PRESSED_NONE;
    bool m_closed = false;
};
