// The login screen of the HSP platform: the HSP terms, an automatic login or the choice of guest, Google or
// Facebook, the HSP member's login to the game server, a nickname and a starting lord for a new player,
// then the lobby. An update every frame polls the HSP state (PlatformLoginState::HSP(): process 0 idle,
// 1 running, 2 done, 3 failed; it is set back to 0 after acting on 2 or 3) and the account and lobby:
//
//   0 terms            process 0 -> the terms; 2 -> 1; 3 -> notice 28, whose OK asks for them again
//   1 automatic login  process 0 -> spinner, the HSP login; 2 -> 4 and the game login; 3 -> 2
//   2 choose a login   process 0 -> lobby connection dropped, the login-type panel (process 1); 2 -> 3
//   3 chosen login     process 0 -> spinner, the chosen kind's login; 2 -> 4 and the game login; 3 -> 2
//   4 game login       account done -> 8: the lord panel or the lobby; refused 5 -> 28, 6 -> 29, 7 -> 62,
//                      10 -> the nickname panel, any other -> notice 28 whose OK goes back to 2
//   5 join             account done -> 8; joined -> 6; refused 1 -> 36, 2 -> 35, 3 -> 34, other 33
//   6 report nickname  process 0 -> HSP's nickname change; 2 -> 4 and the game login; 3 -> notice 33,
//                      whose OK reports it again
//   7 starting lord    lobby done -> 8 and the lobby, or notice 37
//   8 idle
// An HSP step that has nothing to start on this device counts as failed (process 3) at once. "CheckTerms"
// true starts at 1, otherwise at 0.
//
// Layout "common/ccbi/HSPLoginUI.ccbi", loader "HSPLoginUI" (members and handlers in the .cpp).
// GL thread only.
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

class HSPLoginUI : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeListener,
                   public engine::EditBoxDelegate,
                   public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/HSPLoginUI.ccbi";
    static constexpr const char* kLoaderName = "HSPLoginUI";
    static constexpr const char* kCountry = "CN";
    static constexpr int kLords = 3;
    static constexpr int kDeckSlots = 5;

    enum State {
        STATE_TERMS = 0,
        STATE_AUTO_LOGIN = 1,
        STATE_CHOOSE_LOGIN = 2,
        STATE_CHOSEN_LOGIN = 3,
        STATE_GAME_LOGIN = 4,
        STATE_JOIN = 5,
        STATE_REPORT_NICKNAME = 6,
        STATE_STARTING_LORD = 7,
        STATE_IDLE = 8,
    };

    static HSPLoginUI* create();
    static HSPLoginUI* Load(engine::Node* owner);
    ~HSPLoginUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void Update(float dt);

    void ShowSelectLoginTypeUI();
    void ShowNickNameUI();
    void ShowSelectLordUI();
    void SetSelectLordUI(int index);

    void onGuest(engine::Ref* sender, engine::ControlEvent event);
    void onGuestCancel(engine::Ref* sender, engine::ControlEvent event);
    void onGuestConfirm(engine::Ref* sender, engine::ControlEvent event);
    void onGameCenter(engine::Ref* sender, engine::ControlEvent event);
    void onGoogle(engine::Ref* sender, engine::ControlEvent event);
    void onFacebook(engine::Ref* sender, engine::ControlEvent event);
    void onNickName(engine::Ref* sender, engine::ControlEvent event);
    void onSelect(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_1(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_2(engine::Ref* sender, engine::ControlEvent event);
    void onSelectLord_3(engine::Ref* sender, engine::ControlEvent event);
    void editBoxReturn(engine::EditBox*) override {}

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetChosenKind() const { return m_chosenKind; }
    int GetChosenLord() const { return m_chosenLord; }
    engine::EditBox* GetNicknameBox() const { return m_nickNameBox; }
    NoticePopUpUI* GetRetryNotice() const { return m_retryNotice; }
    engine::Node* GetLoginTypePanel() const { return _loginTypeNode; }
    engine::Node* GetNicknamePanel() const { return _nickNameNode; }
    engine::Node* GetLordPanel() const { return _selectNode; }
    engine::Node* GetGuestWarning() const { return _guestWarningNode; }
    engine::Label* GetDeckName(int k) const {
        return k >= 1 && k <= kDeckSlots ? _tDeckName[k - 1] : nullptr;
    }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    HSPLoginUI();
    void SetText();
    void SetHSPLoginUI();
    void Choose(int kind);
    void StartGameLogin();
    void EnterLobby();
    void ShowNotice(int kind);
    void ShowRetryNotice(int kind, int retryState);
    bool TakeRetryAnswer();

    MemberTable m_members;
    engine::Node* _loginTypeNode = nullptr;
    engine::ControlButton* _guestButton = nullptr;
    engine::ControlButton* _facebookButton = nullptr;
    engine::ControlButton* _googleButton = nullptr;
    engine::ControlButton* _gamecenterButton = nullptr;
    engine::Node* _guestWarningNode = nullptr;
    engine::Label* _guestWarningLabel = nullptr;
    engine::ControlButton* _guestWarningCancelButton = nullptr;
    engine::ControlButton* _guestWarningConfirmButton = nullptr;
    engine::Node* _nickNameNode = nullptr;
    engine::Label* _nickNameLabel = nullptr;
    engine::Label* _nickNameWarningLabel = nullptr;
    engine::Node* _nickNameEditBoxLayer = nullptr;
    engine::ControlButton* _nickNameConfirmButton = nullptr;
    engine::Node* _selectNode = nullptr;
    engine::Label* _tSelectLord = nullptr;
    engine::ControlButton* _selectConfirmButton = nullptr;
    engine::Sprite* _sLordImage[kLords] = {};
    engine::Label* _tLordName[kLords] = {};
    engine::Label* _tLordLevel[kLords] = {};
    engine::Sprite* _sLordBg[kLords] = {};
    engine::Sprite* _sLordCard[kLords] = {};
    engine::Sprite* _sSelectFrame[kLords] = {};
    engine::Sprite* _sDeckImage[kDeckSlots] = {};
    engine::Label* _tDeckName[kDeckSlots] = {};
    engine::EditBox* m_nickNameBox = nullptr;  // retained
    NoticePopUpUI* m_retryNotice = nullptr;    // retained while open
    int m_retryState = STATE_IDLE;
    int m_state = STATE_IDLE;
    int m_chosenKind = 0;
    int m_chosenLord = 0;
    std::string m_nickname;
};
