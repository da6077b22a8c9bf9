// The fortune dice page, the dice tab of the item panel: every die on offer in a horizontal strip (the
// default die first, then the shop's dice rows; a die the player owns appears once, a rented one under
// each of its rows), the selected die's name, description and six faces (the face with the die's special
// effect animated), and its price, rental or equip panel. A die is bought for good (a question first),
// rented for a day or a week with gold (the choice popup, then a question), or equipped when owned or
// rented; each rental shows the time it has left and ends on the strip when it runs out.
//
// On entering, the page may show the starter pack's popup (promotion 2) once a day, unless the player
// owns both its die and its cup; while it is up the page's buttons are hidden. It is offered once the
// panel has slid in, as the hub gives its buttons back at the end of the slide. Inside the "GOTOITEM"
// system tutorial the page shows the overlay that leads on to the cube tab (32 to the panel) and takes
// no touches.
//
// Requests go to the lobby service (GameLobby) and are polled every update. A page that works sends 25
// to its target and 26 when it is over. The questions and notices are owner-polled dialogs: the page
// reads its own dialog's answer only, and the OK of a shortage notice undims the lobby. Buying, renting
// and equipping are taken only while the page is idle, so that a reply under way is always handled.
//
// Layout "common/ccbi/DicePopupUI.ccbi", loader "SelectDicePopUp". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _SHOP_DATA;
class CardChargePopUp;
class DiceItem;
class NoticePopUpUI;
class PromotionPopUpLayer;
class SystemTutorialUI;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class SelectDicePopUp : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/DicePopupUI.ccbi";
    static constexpr const char* kLoaderName = "SelectDicePopUp";
    static constexpr int kDefaultDice = 1;
    static constexpr int kDiceKind = 5;
    static constexpr int kDiceShopType = 5;
    static constexpr int kVipShopType = 13;
    static constexpr int kFaces = 6;
    static constexpr int kPromotion = 2;
    static constexpr int kGotoItemTutorial = 38;
    static constexpr int kGotoCubeTutorial = 39;
    static constexpr int kTutorialZOrder = 99;
    static constexpr int kPromotionZOrder = 100;
    static constexpr float kUpdateInterval = 1.0f / 30.0f;

    struct EDice {
        enum Status {
            IDLE = 0,
            EQUIP_ASKED = 1,
            BUY_QUESTION = 2,
            BUY_ASKED = 3,
            RENTAL_QUESTION = 4,
            RENTAL_CHOICE = 5,
            RENTAL_ASKED = 6,
            PROMOTION_SHOWN = 7,
        };
    };
    // checkAvailablePrice.
    enum ECheck { OK = 0, NO_GOLD = 1, NO_COIN = 2, LOW_LEVEL = 3, LOW_VIP = 5 };
    // Which panel the selected die shows.
    enum EPanel { PANEL_EQUIP = 0, PANEL_BUY = 1, PANEL_RENTAL = 2 };

    static SelectDicePopUp* create();
    ~SelectDicePopUp() override;
    bool init() override;
    static SelectDicePopUp* Load(engine::Node* parent);

    void onEnter() override;
    void onExit() override;

    void initializeUI();
    void initializeDiceItemList();
    void refreshDiceItemList();
    void setEquipedDice(int dice);
    void setSelectDice(int shopRow);
    void refreshSelectedDiceInfo(int shopRow);
    void focusScrollItem(int dice);
    DiceItem* GetDiceItem(int dice) const;
    bool isExistDiceItem(int dice) const;
    void SetbuttonEnable(bool enable);

    int checkAvailablePrice(int shopRow) const;
    void tryBuyDice(int shopRow, int dice);
    void BuyDice(int shopRow);
    void EquipDice(int dice);
    void TryRentalDice(int dice, int days);
    void RentalDice();
    // Shows the starter pack's popup when the account offers it, the player lacks its die or cup, and
    // it was not put off for today; true when shown.
    bool SetPromotionPopUp();
    void SetSystemTutorialUI();
    void Update(float dt);

    void onBuy(engine::Ref* sender, engine::ControlEvent event);
    void onDoEquip(engine::Ref* sender, engine::ControlEvent event);
    void onBtnRental(engine::Ref* sender, engine::ControlEvent event);
    void onBtnHelp(engine::Ref* sender, engine::ControlEvent event);

    // The notice kind of a failed purchase or rental by the lobby service's result.
    static int FailureNotice(int result);
    // The price of a rental of that many days (1: a day, otherwise a week).
    static int RentalPrice(int dice, int days);

    int GetStatus() const { return m_status; }
    int GetSelectedDice() const { return m_selectedDice; }
    int GetSelectedShopRow() const { return m_selectedShopRow; }
    int GetEquippedDice() const { return m_equippedDice; }
    int GetPanel() const { return m_panel; }
    int GetRentalDays() const { return m_rentalDays; }
    bool IsPromotionShown() const { return m_promotionShown; }
    const std::vector<DiceItem*>& GetDiceItems() const { return m_items; }
    NoticePopUpUI* GetQuestion() const { return m_question; }
    CardChargePopUp* GetRentalChoice() const { return m_rentalChoice; }
    PromotionPopUpLayer* GetPromotion() const { return m_promotion; }
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    SelectDicePopUp() = default;

    static const _SHOP_DATA* ShopRow(int shopRow);
    bool Owns(int dice) const;
    bool Rents(int dice) const;
    bool Blocked() const;
    void OnTouchItem(DiceItem* item);
    void Ask(int status, const std::string& title, const std::string& text);
    void ShowNotice(int kind);
    void TakeAnswer();
    void TakeRentalChoice();
    void DrivePromotion(float dt);
    void PollRequest();
    void ClearItems();
    void ReportSpend(int costType, int price) const;

    std::vector<DiceItem*> m_items;  // retained
    int m_equippedDice = kDefaultDice;
    int m_status = EDice::IDLE;
    int m_selectedDice = kDefaultDice;
    int m_selectedShopRow = 0;
    int m_boughtShopRow = 0;
    int m_rentalDice = 0;
    int m_rentalDays = 1;
    int m_panel = PANEL_EQUIP;
    bool m_promotionShown = false;
    bool m_promotionPending = false;             // to be offered once the panel has slid in
    NoticePopUpUI* m_question = nullptr;         // retained while shown
    CardChargePopUp* m_rentalChoice = nullptr;   // retained while shown
    PromotionPopUpLayer* m_promotion = nullptr;  // retained while shown
    SystemTutorialUI* m_tutorial = nullptr;      // retained while shown
    engine::Node* m_content = nullptr;           // the strip, retained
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
    engine::Node* _nodeEquipedNotice = nullptr;
    engine::Label* _tStaticTextEquipedNoticeLabel = nullptr;
    engine::ScrollView* _scrollDiceList = nullptr;
    engine::Label* _tDiceName = nullptr;
    engine::Label* _tDiceDesc = nullptr;
    engine::Sprite* _sFortuneDice[kFaces] = {};
    engine::Sprite* _sFortuneDiceAni[kFaces] = {};
    engine::Node* _nEffect[kFaces] = {};
    engine::Node* _nRewardUnification = nullptr;
    engine::Label* _tStaticRewardUnification = nullptr;
    engine::Node* _nRental = nullptr;
    engine::Node* _nAlways = nullptr;
    engine::ControlButton* _btnAlways = nullptr;
    engine::Label* _tAlwaysPrice = nullptr;
    engine::Label* _tAlways = nullptr;
    engine::Node* _nOneDay = nullptr;
    engine::ControlButton* _btnOneDay = nullptr;
    engine::Label* _tOneDayPrice = nullptr;
    engine::Label* _tOneDay = nullptr;
    engine::ControlButton* _btnRentalEquip = nullptr;
    engine::ControlButton* _btnHelp = nullptr;
};
