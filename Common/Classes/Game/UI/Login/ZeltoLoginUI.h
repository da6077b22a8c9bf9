// The login screen: from the end of the start-up to the lobby. It reads the stored login kind and either
// signs in again with the saved session or starts the platform's login (the U8 SDK), exchanges the
// platform login for a game session on the web server, logs in to the lobby server, asks a new player for
// a nickname and a starting lord, and changes scene to the lobby. A polling state machine runs every 1/30 s:
//
//   1 start platform login  login status 4 -> lobby connection dropped, the U8 kind chosen (status 1);
//                           status 1 -> 2
//   2 platform login        status 4 -> spinner, status 0, the SDK login (nothing started: status 2);
//                           1 -> 5 and the web login; 2 -> 9, notice 28 (its OK starts again at 1)
//   4 saved session         -> 7 and the lobby login of the saved session; no usable session -> 1
//   5 web login             account done -> 9; user id "0" -> the nickname panel, else 7 and the lobby
//                           login; a failure: notice 30, 28 or 2 (28 and 2: OK starts again)
//   6 web join              account done -> 7 and the lobby login, or the join's notice (the nickname
//                           panel stays for another name)
//   7 lobby login           account done -> the lobby (a starting lord is set) or the lord panel; result 5:
//                           notice 28 and at once 1 again; 6 notice 29; 7 notice 62; 10 the terms; any
//                           other: notice 28 (OK starts again)
//   8 starting lord         lobby done -> the lobby, or notice 37 (the lord panel stays)
//   9 resting               (3 unused)
// Each update acts on the state it starts with. Every wait ends: the account's and the lobby's requests
// have their own time-outs, and the SDK login reports or has started nothing.
//
// Stored settings: "LoginType" and "AccessToken" (LoginSettings.h) after a web login or join and after the
// lobby login. While the screen is up the account of the servers is the screens' account
// (NetworkAccount.h).
//
// Layout "common/ccbi/ZeltoLoginUI.ccbi", loader "ZeltoLoginUI" (members and handlers in the .cpp),
// timelines "LoginIntro", "LoginOutro", "Intro", "Default", "Select1" to "Select3". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class NoticePopUpUI;

class ZeltoLoginUI : public engine::Layer,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutNodeListener,
                     public engine::EditBoxDelegate,
                     public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ZeltoLoginUI.ccbi";
    static constexpr const char* kLoaderName = "ZeltoLoginUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kLords = 3;

    enum State {
        STATE_START_PLATFORM_LOGIN = 1,
        STATE_PLATFORM_LOGIN = 2,
        STATE_UNUSED = 3,
        STATE_SAVED_SESSION = 4,
        STATE_WEB_LOGIN = 5,
        STATE_WEB_JOIN = 6,
        STATE_LOBBY_LOGIN = 7,
        STATE_STARTING_LORD = 8,
        STATE_REST = 9,
    };

    static ZeltoLoginUI* create();
    // Reads the screen with owner as the reader's owner; not added anywhere (null when unreadable).
    static ZeltoLoginUI* Load(engine::Node* owner);
    ~ZeltoLoginUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Update(float dt);

    // The stored login kind (0 to 3, 5, or 6 for anything else); a known kind becomes the platform kind.
    int GetAutoLoginStringForKey();
    // Stores the platform kind's "LoginType" and its token.
    void SetAutoLoginStringForKey();

    void ShowNickNameUI();
    void ShowTerms();
    void ShowSelectLoginTypeUI();
    void ShowSelectLordUI();
    void SetSelectLordUI(int index);
    void TermsNoti(engine::Ref* object);

    void onGuest(engine::Ref* sender, engine::ControlEvent event);
    void onFacebook(engine::Ref* sender, engine::ControlEvent event);
    void onGoogle(engine::Ref* sender, engine::ControlEvent event);
    void onGameCenter(engine::Ref* sender, engine::ControlEvent event);
    void onNickName(engine::Ref* sender, engine::ControlEvent event);
    void onSelect(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_1(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_2(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_3(engine::Ref* sender, engine::ControlEvent event);
    void onGuestCancel(engine::Ref* sender, engine::ControlEvent event);
    void onGuestConfirm(engine::Ref* sender, engine::ControlEvent event);

    void editBoxReturn(engine::EditBox*) override {}

    int GetState() const { return m_state; }
    int GetChosenLord() const { return m_chosenLord; }
    const std::string& GetCurrentTimeline() const { return m_timeline; }
    engine::EditBox* GetNicknameBox() const { return m_nickNameBox; }
    // The notice whose OK starts the login again (null when none is open).
    NoticePopUpUI* GetRetryNotice() const { return m_retryNotice; }
    engine::Node* GetLoginTypePanel() const { return _zeltoLoginNode; }
    engine::Node* GetNicknamePanel() const { return _nickNameNode; }
    engine::Node* GetLordPanel() const { return _selectNode; }
    engine::Node* GetLordBackground() const { return _nBG; }
    engine::Node* GetGuestWarning() const { return _guestWarningNode; }
    engine::ControlButton* GetNicknameButton() const { return _nickNameConfirmButton; }
    engine::ControlButton* GetSelectButton() const { return _selectConfirmButton; }
    engine::Node* GetLordNode(int n) const { return n >= 1 && n <= kLords ? _nLord[n - 1] : nullptr; }
    engine::Sprite* GetLordFrame(int n) const {
        return n >= 1 && n <= kLords ? _sSelectFrame[n - 1] : nullptr;
    }
    engine::Label* GetLordName(int n) const { return n >= 1 && n <= kLords ? _vLordName[n - 1] : nullptr; }
    engine::Sprite* GetLordImage(int n) const { return n >= 1 && n <= kLords ? _sLordImage[n - 1] : nullptr; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    ZeltoLoginUI();
    void SetText();
    void SetZeltoLoginUI();
    void RunAnimation(const std::string& name);
    void AnimationCallBack(const std::string& ended);
    void SendDataEye();
    void EnterLobby();
    void ShowNotice(int kind);
    // A notice whose OK starts the platform login again.
    void ShowRetryNotice(int kind);
    void TakeRetryAnswer();
    void StartSpinner();
    void StopSpinner();
    static std::string Language();
    static std::string Country();

    MemberTable m_members;
    engine::Node* _zeltoLoginNode = nullptr;
    engine::ControlButton* _guestButton = nullptr;
    engine::ControlButton* _facebookButton = nullptr;
    engine::ControlButton* _googleButton = nullptr;
    engine::ControlButton* _gamecenterButton = nullptr;
    engine::Node* _nickNameNode = nullptr;
    engine::Label* _nickNameLabel = nullptr;
    engine::Label* _nickNameWarningLabel = nullptr;
    engine::Node* _nickNameEditBoxLayer = nullptr;
    engine::ControlButton* _nickNameConfirmButton = nullptr;
    engine::EditBox* m_nickNameBox = nullptr;  // retained
    engine::Node* _nBG = nullptr;
    engine::Node* _selectNode = nullptr;
    engine::Node* _nLord[kLords] = {};
    engine::Sprite* _sLordImage[kLords] = {};
    engine::Label* _vLordName[kLords] = {};
    engine::Sprite* _sSelectFrame[kLords] = {};
    engine::Label* _tSelectLord = nullptr;
    engine::ControlButton* _selectConfirmButton = nullptr;
    engine::Node* _guestWarningNode = nullptr;
    engine::Label* _guestWarningTitleLabel = nullptr;
    engine::Label* _guestWarningLabel = nullptr;
    engine::ControlButton* _guestWarningCancelButton = nullptr;
    engine::ControlButton* _guestWarningConfirmButton = nullptr;

    int m_chosenLord = 0;
    int m_state = STATE_REST;
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    NoticePopUpUI* m_retryNotice = nullptr;                  // retained while open
    bool m_attached = false;
};
