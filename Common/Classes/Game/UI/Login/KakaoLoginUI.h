// The login screen of the Kakao platform login: the terms on the first start, the platform's login, the web
// and lobby logins (platform login, automatic login, join with a nickname), the starting lord through
// named timelines, then the lobby. An update every 1/30 s polls the platform login status
// (PlatformLoginState::Platform(): 4 idle, 0 running, 1 done, 2 failed) and the account and lobby:
//
//   1  status 4 -> lobby connection dropped, the login panel, Kakao as the platform; 2
//   2  status 1 -> 3; status 2 -> 11 and notice 28 (its OK starts again at 1)
//   3  status 4 -> the token (none: failed); 1 -> 4; 2 -> 1
//   4, 6  status 4 -> the account's details (nothing started: failed); 1 -> 7 and the web login (4) or 9
//         and the saved session's lobby login (6); 2 -> 1
//   5  -> 6
//   7  account done -> 11; user id "0" -> the nickname panel, else 9 and the lobby login; refused 4 -> 30,
//      5 -> 28, other 2
//   8  account done -> 11; joined -> 9 and the lobby login; refused 2 -> 35, 3 -> 34, 4 -> 30, 5 -> 28,
//      6 -> 2, 7 -> 62, other 2; then state 9's check in the same frame
//   9  account done -> 11; the lobby or the lord panel; refused 5 -> notice 28 and 1 again, 6 -> 29,
//      7 -> 62, 10 -> the terms, any other -> notice 28 (its OK starts again at 1)
//   10 lobby done -> 11 and the lobby, or notice 37
//   11 idle
// Refusing the terms ends the application. A step of the platform that starts nothing counts as failed
// at once. Only the notices this screen opened answer it.
//
// Layout "common/ccbi/KakaoLoginUI.ccbi", loader "KakaoLoginUI" (members and handlers in the .cpp),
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

class KakaoLoginUI : public engine::Layer,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutNodeListener,
                     public engine::EditBoxDelegate,
                     public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/KakaoLoginUI.ccbi";
    static constexpr const char* kLoaderName = "KakaoLoginUI";
    static constexpr const char* kCountry = "CN";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kLords = 3;
    static constexpr int kIdle = 11;

    static KakaoLoginUI* create();
    static KakaoLoginUI* Load(engine::Node* owner);
    ~KakaoLoginUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void Update(float dt);

    int GetAutoLoginStringForKey();
    void SetAutoLoginStringForKey();
    void TermsNoti(engine::Ref* object);
    void ShowTerms();
    void ShowSelectLoginTypeUI();
    void ShowNickNameUI();
    void ShowSelectLordUI();
    void SetSelectLordUI(int index);

    void onKakaoLogin(engine::Ref* sender, engine::ControlEvent event);
    void onNickName(engine::Ref* sender, engine::ControlEvent event);
    void onSelect(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_1(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_2(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_3(engine::Ref* sender, engine::ControlEvent event);
    void editBoxReturn(engine::EditBox*) override {}

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetChosenLord() const { return m_chosenLord; }
    const std::string& GetCurrentTimeline() const { return m_timeline; }
    engine::EditBox* GetNicknameBox() const { return m_nickNameBox; }
    NoticePopUpUI* GetRetryNotice() const { return m_retryNotice; }
    engine::Node* GetLoginPanel() const { return _kakaoLoginNode; }
    engine::Node* GetNicknamePanel() const { return _nickNameNode; }
    engine::Node* GetLordPanel() const { return _selectNode; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    KakaoLoginUI();
    void SetKakaoLoginUI();
    void RunAnimation(const std::string& name);
    void AnimationCallBack(const std::string& ended);
    void EnterLobby();
    void ShowNotice(int kind);
    void ShowRetryNotice(int kind);
    void TakeRetryAnswer();
    static std::string Language();

    MemberTable m_members;
    engine::Node* _kakaoLoginNode = nullptr;
    engine::ControlButton* _kakaoLoginButton = nullptr;
    engine::Node* _nickNameNode = nullptr;
    engine::Label* _nickNameLabel = nullptr;
    engine::Label* _nickNameWarningLabel = nullptr;
    engine::Node* _nickNameEditBoxLayer = nullptr;
    engine::ControlButton* _nickNameConfirmButton = nullptr;
    engine::Node* _nBG = nullptr;
    engine::Node* _selectNode = nullptr;
    engine::Sprite* _sLordImage[kLords] = {};
    engine::Label* _vLordName[kLords] = {};
    engine::Sprite* _sSelectFrame[kLords] = {};
    engine::Label* _tSelectLord = nullptr;
    engine::ControlButton* _selectConfirmButton = nullptr;
    engine::EditBox* m_nickNameBox = nullptr;  // retained
    NoticePopUpUI* m_retryNotice = nullptr;    // retained while open
    engine::LayoutAnimationManager* m_animations = nullptr;
    std::string m_timeline;
    int m_state = kIdle;
    int m_chosenLord = 0;
};
