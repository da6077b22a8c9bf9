// The full options popup: what the options popup of the top bar offers (sounds, the national flag, coupons,
// the member number, the version, the options help page) and account linking with an outside login
// platform (Facebook, Google, Game Center) with the choice between two accounts, the text language,
// account deletion and its cancellation, a credits panel, the Kakao logout question, and two tabs
// (settings and information). OK saves the sound settings and asks the owner to close it (CallbackType 7).
//
// Operations (one at a time; the buttons are off while one is out):
//   0 linking login    the platform's login for the kind (nothing started: failed) -> 1, or 9 when it
//                      failed
//   1 linking request  the web "pmapping" -> 9: linked (the linked platform shown, "LoginType" stored), or
//                      the account-choice panel when the platform account belongs to another game account
//   2 linking choice   the web "pmapping_select" with one of the two accounts that last answer offered ->
//                      a new login scene (the player logs in again with the chosen account), or notice 2
//   3 national flag, 5 another account's details, 6 coupon: the lobby's answer
//   7 the Kakao logout question (notice 105): either answer brings the buttons back
//   9 none
// A deletion's notice (65, or 70 to cancel a pending one) sends the request on OK; the account keeps its
// "deletion requested" mark until the server has answered.
//
// Layout "common/ccbi/OptionUI.ccbi", loader "OptionUI". The node names follow the project's layouts
// (members and handlers in the .cpp). GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class HtmlTopUI;
class NoticePopUpUI;

class OptionUI : public engine::Layer,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutSelectorResolver,
                 public engine::LayoutNodeListener,
                 public engine::EditBoxDelegate,
                 public CallbackInterface,
                 public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/OptionUI.ccbi";
    static constexpr const char* kLoaderName = "OptionUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kClosedCallback = static_cast<CallbackType>(7);
    static constexpr CallbackType kHelpClosedCallback = static_cast<CallbackType>(14);
    static constexpr CallbackType kPopupClosedCallback = static_cast<CallbackType>(19);
    static constexpr CallbackType kLanguageCallback = static_cast<CallbackType>(20);
    static constexpr int kLanguages = 5;

    enum Operation {
        OP_LINK_LOGIN = 0,
        OP_LINK_REQUEST = 1,
        OP_LINK_CHOICE = 2,
        OP_FLAG = 3,
        OP_ACCOUNT_INFO = 5,
        OP_COUPON = 6,
        OP_KAKAO_LOGOUT = 7,
        OP_NONE = 9,
    };

    static OptionUI* create();
    static OptionUI* Load(engine::Node* owner);
    ~OptionUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool touchBegan(engine::Touch* touch) override;

    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    void Callback(CallbackType type, engine::Ref* object) override;
    void Update(float dt);

    // Also called by the lobby after a language change.
    void SetText();
    void SetButtonEnable(bool on);
    // The linked platform's icon and text, by the platform kind and by the HSP login type.
    void SetZeltoMappingButtons();
    void SetHSPMappingButtons();
    void SetHSPMappingPopup();
    void RequestPrevAccountInfo(long long memberNumber);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_effect(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_bgm(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_help(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_leave(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Facebook(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Google(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_GameCenter(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Language(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_SelectLanguage(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_PrevMapping(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CurrentMapping(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_credit(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_flag(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CouponOK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CouponCancel(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Setting(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Info(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_LogoutKakao(engine::Ref* sender, engine::ControlEvent event);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox*) override {}

    int GetOperation() const { return m_operation; }
    int GetChosenLanguage() const { return m_language; }
    bool IsInfoTab() const { return m_infoTab; }
    bool IsLanguageListOpen() const { return m_languageListOpen; }
    bool IsCreditShown() const;
    bool IsChoiceShown() const;
    HtmlTopUI* GetHelpPage() const { return m_help; }
    engine::EditBox* GetCouponBox() const { return m_couponBox; }
    engine::Node* GetMember(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    OptionUI();
    void SetSoundBGM();
    void SetSoundEffect();
    void SetCoupon();
    void SetCouponText(int code);
    void StartLinking(int kind);
    void StoreLinkedLogin();
    void ShowChoice(bool shown);
    void ShowMapping(const char* icon, const char* textKey, bool connected);
    void HideCredit();
    void SetLangauge();
    void EndOperation();
    void Choose(std::int32_t userId);
    void TakeQuestionAnswer();

    CallbackInterface* m_owner = nullptr;
    HtmlTopUI* m_help = nullptr;             // retained while open
    engine::Node* m_auxiliary = nullptr;     // an auxiliary popup (closed with CallbackType 19); retained
    NoticePopUpUI* m_question = nullptr;     // the Kakao logout question; retained while open
    engine::EditBox* m_couponBox = nullptr;  // retained
    bool m_infoTab = false;
    int m_language = 5;
    bool m_languageListOpen = false;
    int m_operation = OP_NONE;
    int m_linkingKind = 6;
    // The two accounts the last linking answer offered (0: no choice offered).
    std::int32_t m_offeredPrevious = 0;
    std::int32_t m_offeredCurrent = 0;
    bool m_choiceOffered = false;

    MemberTable m_members;
    engine::ControlButton* _btnSetting = nullptr;
    engine::ControlButton* _btnInfo = nullptr;
    engine::Node* _nSettingTab = nullptr;
    engine::Node* _nInfoTab = nullptr;
    engine::Label* _tEffect = nullptr;
    engine::Label* _tBGM = nullptr;
    engine::ControlButton* _btnEffect = nullptr;
    engine::ControlButton* _btnBgm = nullptr;
    engine::Label* _tFlag = nullptr;
    engine::ControlButton* _btnFlag = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::Node* _editBoxLayer = nullptr;
    engine::Node* _nEditBox = nullptr;
    engine::Label* _tResultText = nullptr;
    engine::ControlButton* _btnCouponOK = nullptr;
    engine::ControlButton* _btnCouponCancel = nullptr;
    engine::Label* _tHelp_Tip = nullptr;
    engine::ControlButton* _btnHelp = nullptr;
    engine::Label* _tMemberTitle = nullptr;
    engine::Label* _tMemberNumber = nullptr;
    engine::Label* _tVersion = nullptr;
    engine::Label* _tContact = nullptr;
    engine::ControlButton* _btnOk = nullptr;
    engine::Node* _nAccountPanel = nullptr;
    engine::Label* _tAccountSetting = nullptr;
    engine::Label* _tConnectAccount = nullptr;
    engine::Sprite* _sConnectIcon = nullptr;
    engine::Label* _tConnectState = nullptr;
    engine::ControlButton* _btnFacebook = nullptr;
    engine::ControlButton* _btnGoogle = nullptr;
    engine::ControlButton* _btnGameCenter = nullptr;
    engine::Label* _tFacebookTip = nullptr;
    engine::Label* _tGoogleTip = nullptr;
    engine::Node* _nKakaoPanel = nullptr;
    engine::Label* _tKakaoAccount = nullptr;
    engine::Label* _tKakaoMember = nullptr;
    engine::ControlButton* _btnLogoutKakao = nullptr;
    engine::ControlButton* _btnLeave = nullptr;
    engine::Label* _tLeaveTip = nullptr;
    engine::Label* _tChangeLanguage = nullptr;
    engine::Label* _tLanguageTip = nullptr;
    engine::ControlButton* _btnSelectLanguage = nullptr;
    engine::Label* _tCurrentLanguage = nullptr;
    engine::Sprite* _sLanguageArrow = nullptr;
    engine::Node* _nLanguageList = nullptr;
    engine::ControlButton* _btnLanguage[kLanguages] = {};
    engine::ControlButton* _btnCredit = nullptr;
    engine::Node* _nCreditPanel = nullptr;
    engine::Node* _nMappingPanel = nullptr;
    engine::Label* _tMappingTitle = nullptr;
    engine::Label* _tPrevDescription = nullptr;
    engine::Label* _tCurrentDescription = nullptr;
    engine::ControlButton* _btnPrevMapping = nullptr;
    engine::ControlButton* _btnCurrentMapping = nullptr;
};
