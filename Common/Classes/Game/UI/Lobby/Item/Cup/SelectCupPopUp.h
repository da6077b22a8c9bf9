// The dice cup page, the cup tab of the item panel: every cup on offer in a horizontal strip (the
// default cup first, then the shop's cup rows; a cup the player owns appears once), the selected cup's
// name, five stat lines raised by its upgrade grade, its price or equip button and its upgrade step and
// cost. A cup is bought for coin or gold (a question first), an owned one equipped, and upgraded for coin
// and glaze (a question first); the upgrade ends in the upgrade result popup, whose close brings the
// page back. The preview shows the cup's glow looks over the page until it is closed.
//
// Requests go to the lobby service (GameLobby) and are polled every update. A page that works sends 25
// to its target and 26 when it is over. The questions and shortage notices are owner-polled dialogs:
// the page reads its own dialog's answer only, so no other dialog's OK buys or upgrades anything, and
// the OK of a shortage notice undims the lobby. While idle, in the story mode's update-message mode the
// page asks for the story area map (44).
//
// A story stage cleared whose challenge is a cup upgrade brings the cup upgrade tutorial over the page,
// its buttons off and the lobby dimmed, until the tutorial's last step is done.
//
// Layout "common/ccbi/CupPopupUI.ccbi", loader "SelectCupPopUp". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _SHOP_DATA;
class CupItem;
class CupPopupUpgradeResult;
class DiceCupPreviewUI;
class NoticePopUpUI;
class SystemTutorialUI;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class SelectCupPopUp : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CupPopupUI.ccbi";
    static constexpr const char* kLoaderName = "SelectCupPopUp";
    static constexpr int kDefaultCup = 1;
    static constexpr int kCupKind = 6;
    static constexpr int kCupShopType = 6;
    static constexpr int kVipShopType = 13;
    static constexpr int kStatLines = 5;
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kUpgradeCupTutorial = 99;  // "N_UPGRADE_CUP"
    static constexpr int kUpgradeCupMission = 8;    // the stage kind of a cup upgrade challenge

    struct ECup {
        enum Status {
            IDLE = 0,
            EQUIP_ASKED = 1,
            BUY_QUESTION = 2,
            BUY_ASKED = 3,
            UPGRADE_ASKED = 4,
            RESULT_SHOWN = 5,
            PREVIEW_SHOWN = 6,
            UPGRADE_QUESTION = 7,
        };
    };
    // checkAvailablePrice and checkAvailableLevelUp.
    enum ECheck { OK = 0, NO_GOLD = 1, NO_COIN = 2, LOW_LEVEL = 3, TOP_GRADE = 3, NO_GLAZE = 4, LOW_VIP = 5 };

    static SelectCupPopUp* create();
    ~SelectCupPopUp() override;
    bool init() override;
    static SelectCupPopUp* Load(engine::Node* parent);

    void onEnter() override;
    void onExit() override;

    void initializeUI();
    void initializeCupItemList();
    void refreshCupItemList();
    void setEquipedCup(int cup);
    void setSelectCup(int shopRow);
    void refreshSelectedCupInfo(int shopRow);
    void refreshCupStat(int cup, int grade);
    void refreshCupComposeCost(int cup, int grade);
    void refreshCupComposeStep(int cup, int grade);
    void focusScrollItem(int cup);
    CupItem* GetCupItem(int cup) const;
    bool isExistCupItem(int cup) const;
    void setEnableButton(bool enable);

    int checkAvailablePrice(int shopRow) const;
    int checkAvailableLevelUp(int cup, int grade) const;
    void tryBuyCup(int shopRow, int cup);
    void BuyCup(int shopRow);
    void EquipCup(int cup);
    void tryCupLevelUp(int cup);
    void CupLevelUp(int cup);
    void playLevelUpEventAnimation();
    void Update(float dt);

    void onBuy(engine::Ref* sender, engine::ControlEvent event);
    void onDoEquip(engine::Ref* sender, engine::ControlEvent event);
    void onCompose(engine::Ref* sender, engine::ControlEvent event);
    void onBtnDetail(engine::Ref* sender, engine::ControlEvent event);
    void onBtnHelp(engine::Ref* sender, engine::ControlEvent event);

    // The notice kind of a failed purchase or upgrade by the lobby service's result.
    static int FailureNotice(int result);

    int GetStatus() const { return m_status; }
    int GetSelectedCup() const { return m_selectedCup; }
    int GetSelectedShopRow() const { return m_selectedShopRow; }
    int GetEquippedCup() const { return m_equippedCup; }
    const std::vector<CupItem*>& GetCupItems() const { return m_items; }
    NoticePopUpUI* GetQuestion() const { return m_question; }
    CupPopupUpgradeResult* GetResultPopUp() const { return m_result; }
    DiceCupPreviewUI* GetPreview() const { return m_preview; }
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    SelectCupPopUp() = default;

    static const _SHOP_DATA* ShopRow(int shopRow);
    bool Owns(int cup) const;
    void OnTouchItem(CupItem* item);
    void Ask(int status, const std::string& title, const std::string& text);
    void ShowNotice(int kind);
    void TakeAnswer();
    void PollRequest();
    void ClearItems();
    void StartTutorialIfAsked();
    void CheckTutorial();
    void EndTutorial();

    std::vector<CupItem*> m_items;  // retained
    int m_equippedCup = kDefaultCup;
    int m_status = ECup::IDLE;
    int m_selectedCup = kDefaultCup;
    int m_selectedShopRow = 0;
    int m_boughtShopRow = 0;
    int m_gradeBeforeUpgrade = 0;
    NoticePopUpUI* m_question = nullptr;        // retained while shown
    CupPopupUpgradeResult* m_result = nullptr;  // retained while shown
    DiceCupPreviewUI* m_preview = nullptr;      // retained while shown
    SystemTutorialUI* m_tutorial = nullptr;     // retained while shown
    engine::Node* m_content = nullptr;          // the strip, retained
    bool m_scheduled = false;

    // Bound nodes, retained.
    engine::Node* _nBuy = nullptr;
    engine::ControlButton* _btnBuy = nullptr;
    engine::Label* _vPrice = nullptr;
    engine::Sprite* _sMoneyIcon = nullptr;
    engine::Label* _tLabelBuy = nullptr;
    engine::Node* _nNeedLevel = nullptr;
    engine::Label* _tStaticLabelNeed = nullptr;
    engine::Label* _vNeedLevel = nullptr;
    engine::Node* _nEquip = nullptr;
    engine::ControlButton* _btnEquip = nullptr;
    engine::Label* _tStaticTextEquipedNoticeLabel = nullptr;
    engine::Node* _nodeEquipedNotice = nullptr;
    engine::ScrollView* _scrollCupList = nullptr;
    engine::ControlButton* _btnCompose = nullptr;
    engine::Label* _tStaticComposeCost = nullptr;
    engine::Sprite* _sCostIcon = nullptr;
    engine::Label* _vValueComposeCost = nullptr;
    engine::Label* _vStuffAmount = nullptr;
    engine::Label* _tCupName = nullptr;
    engine::Label* _tCurrentEnchanceStep = nullptr;
    engine::Label* _tNextEnchanceStep = nullptr;
    engine::ControlButton* _btnDetail = nullptr;
    engine::ControlButton* _btnHelp = nullptr;
    engine::Label* _tStatDesc[kStatLines] = {};
    engine::Label* _vCupStatValue[kStatLines] = {};
    engine::Node* _nStatGage[kStatLines] = {};
};
