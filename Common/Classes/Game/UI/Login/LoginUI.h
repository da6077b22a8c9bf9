// The login screen of accounts identified by e-mail address and password: a login panel, a join panel and
// the choice of a starting lord, talking to the lobby server through Account::Login and Account::Join.
//
// Validation, first failing rule first (its notice, and nothing is sent):
//   login  e-mail empty 0; password empty 1; e-mail without "@" or "." 2
//   join   e-mail empty 0; nickname empty 3; e-mail without "@" or "." 2; password or confirmation empty
//          1; password shorter than 4 or longer than 12 characters 4; password and confirmation differ 5
// A polling update (every 1/30 s) takes the answers:
//   0 login           deck lord set -> the lobby scene; else the lord panel. Refused: 5 -> notice 31,
//                     6 -> 29, 7 -> 62, 8 -> 28, 9 -> 30, other 28
//   1 password mail   the login panel and notice 85 (86 refused); the lobby connection dropped and the
//                     account cleared
//   2 join            -> 3 and the login with the joined address. Refused: 2 -> 35, 3 -> 34, 1 -> 36,
//                     other 33
//   3 login after join  the lord panel. Refused: 5 no notice, 6 -> 29, 7 -> 62, 8 -> 28, 9 -> 30, other 28
//   4 starting lord   the lobby scene, or notice 37
//   5 server message  (notice 62 shown once whatever the state)
//   6 idle
// Layout "common/ccbi/LoginUI.ccbi", loader "LoginUI" (members and handlers in the .cpp). GL thread only.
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

class LoginUI : public engine::LayerColor,
                public engine::LayoutMemberAssigner,
                public engine::LayoutSelectorResolver,
                public engine::LayoutNodeListener,
                public engine::EditBoxDelegate,
                public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LoginUI.ccbi";
    static constexpr const char* kLoaderName = "LoginUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kLords = 3;
    static constexpr int kDeckSlots = 5;
    static constexpr int kEMailLength = 50;
    static constexpr int kFieldLength = 12;

    enum State {
        STATE_LOGIN = 0,
        STATE_PASSWORD_MAIL = 1,
        STATE_JOIN = 2,
        STATE_LOGIN_AFTER_JOIN = 3,
        STATE_STARTING_LORD = 4,
        STATE_SERVER_MESSAGE = 5,
        STATE_IDLE = 6,
    };
    enum Panel { PANEL_LOGIN = 0, PANEL_JOIN = 1, PANEL_LORD = 2 };
    // The edit boxes: the login panel's e-mail and password, the join panel's four.
    enum Field {
        LOGIN_EMAIL,
        LOGIN_PASSWORD,
        JOIN_EMAIL,
        JOIN_NICKNAME,
        JOIN_PASSWORD,
        JOIN_CONFIRMATION,
        kFields
    };

    static LoginUI* create();
    static LoginUI* Load(engine::Node* owner);
    ~LoginUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Update(float dt);
    void ShowUI(int panel);
    void ShowSelectLord();
    void SelectLord(int n);

    // The notice kind of the first rule a login or a join breaks; -1 when none does.
    static int ValidateLogin(const std::string& email, const std::string& password);
    static int ValidateJoin(const std::string& email, const std::string& nickname,
                            const std::string& password, const std::string& confirmation);

    void onJoin_Login(engine::Ref* sender, engine::ControlEvent event);
    void onCancel_Join(engine::Ref* sender, engine::ControlEvent event);
    void onLogin_Login(engine::Ref* sender, engine::ControlEvent event);
    void onConfirm_Join(engine::Ref* sender, engine::ControlEvent event);
    void onLord_1_Select(engine::Ref* sender, engine::ControlEvent event);
    void onLord_2_Select(engine::Ref* sender, engine::ControlEvent event);
    void onLord_3_Select(engine::Ref* sender, engine::ControlEvent event);
    void onConfirm_Select(engine::Ref* sender, engine::ControlEvent event);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetChosenLord() const { return m_chosenLord; }
    engine::EditBox* GetField(int field) const {
        return field >= 0 && field < kFields ? m_fields[field] : nullptr;
    }
    engine::Node* GetPanel(int panel) const;
    engine::Sprite* GetLordFrame(int n) const { return n >= 1 && n <= kLords ? _sLordFrame[n - 1] : nullptr; }
    engine::Label* GetDeckName(int k) const {
        return k >= 1 && k <= kDeckSlots ? _tDeckName[k - 1] : nullptr;
    }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LoginUI();
    void SetText();
    void MakeFields();
    void EnterLobby();
    void ShowNotice(int kind);
    static bool IsEMail(const std::string& text);

    MemberTable m_members;
    engine::Node* _loginNode = nullptr;
    engine::Node* _joinNode = nullptr;
    engine::Node* _selectNode = nullptr;
    engine::ControlButton* _btnJoin = nullptr;         // login panel: to the join panel
    engine::ControlButton* _btnLogin = nullptr;        // login panel: log in
    engine::ControlButton* _btnBack = nullptr;         // join panel: back
    engine::ControlButton* _btnJoinConfirm = nullptr;  // join panel: join
    engine::Label* _tSelectLord = nullptr;
    engine::ControlButton* _btnSelectConfirm = nullptr;
    engine::Node* _nField[kFields] = {};  // the places of the edit boxes
    engine::Sprite* _sLordImage[kLords] = {};
    engine::Label* _tLordName[kLords] = {};
    engine::Label* _tLordLevel[kLords] = {};
    engine::Sprite* _sLordBg[kLords] = {};
    engine::Sprite* _sLordCard[kLords] = {};
    engine::Sprite* _sLordFrame[kLords] = {};
    engine::Sprite* _sDeckImage[kDeckSlots] = {};
    engine::Label* _tDeckName[kDeckSlots] = {};
    engine::EditBox* m_fields[kFields] = {};  // retained
    // The four texts: e-mail, nickname, password, confirmation.
    std::string m_email;
    std::string m_nickname;
    std::string m_password;
    std::string m_confirmation;
    int m_chosenLord = 1;
    int m_state = STATE_IDLE;
};
