// One tab of the shop: the on-sale rows of one shop type as product buttons side by side in a scroll
// view, and the selected product's panel with its texts, price and buy button. The buy button starts the
// purchase on the selected product's button (ShopButton); while a purchase runs the list is disabled
// ("ShopTouchEnable" "0"/"1" and the popups' even/odd "PopUpUI" codes switch it) and the lobby dimmed
// (25, then 26 when the purchase is over).
//
// The rows are ordered by their sort order (ties keep the table's order). A cash row that is the
// promotion pack is listed only while the account still offers it; its buy button, and the pack's daily
// popup when the shop has slid in, hand the purchase to a promotion layer the list drives every tick
// (nothing else is selected meanwhile), and a bought pack rebuilds the list without it.
//
// The detail button opens the lord information popup of a lord row over the list (23 ... 24 to the
// owner for the top bar). In the story's update-message mode an idle list asks once for the story map
// (44).
//
// Layout "common/ccbi/ShopListUI.ccbi", loader "ShopListUI". GL thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _SHOP_DATA;
class CardThumbnail;
class SystemTutorialUI;
class PromotionPopUpLayer;
class ShopButton;

class ShopListUI : public UIPageBase {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ShopListUI.ccbi";
    static constexpr const char* kLoaderName = "ShopListUI";
    static constexpr int kUnlistedPlace = 3;
    static constexpr int kPromotion = 1;
    static constexpr int kPromotionZOrder = 100;
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    // A story challenge of drawing a lord (16) or a general (18) runs its tutorial over the list.
    static constexpr int kDrawLordMission = 16;
    static constexpr int kDrawGeneralMission = 18;
    static constexpr int kDrawLordTutorial = 103;
    static constexpr int kDrawGeneralTutorial = 104;

    static ShopListUI* create();
    ~ShopListUI() override;
    bool init() override;
    static ShopListUI* Load(engine::Node* owner);

    void onEnter() override;
    void onExit() override;

    // Keeps both, builds the list and selects its first product.
    void InitShop(int shopType, int pageIndex);
    // The row ids a list of that shop type shows, in order.
    static std::vector<int> ListedRows(int shopType);
    // The platform price of a cash row: "wait" without a price list, else its price text, a blank and
    // the buy symbol.
    static std::string PlatformPriceText(const _SHOP_DATA& row);

    void select(ShopButton* button);
    void Callback_Select(ShopButton* button) { select(button); }
    ShopButton* getShopButton(int rowId) const;
    const std::vector<ShopButton*>& GetButtons() const { return m_buttons; }
    int GetSelected() const { return m_selected; }
    int GetShopType() const { return m_shopType; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnableButton(bool on);
    engine::Node* GetMember(const std::string& name) const;

    // The pack's daily popup, when the account offers promotion 1 and it was not put off for today.
    bool SetPromotionPopUp();
    bool IsPromotionBusy() const { return m_promotionBusy; }
    PromotionPopUpLayer* GetPromotion() const { return m_promotion; }
    CardThumbnail* GetDetail() const { return m_detail; }
    // Whether a row is the promotion pack (a cash row of promotion 1's product).
    static bool IsPromotionRow(const _SHOP_DATA& row);
    void Update(float dt);
    // Takes the tutorial overlay away and forgets the story challenge that brought the player here.
    void RemoveTutorialUI();
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    bool IsTutorialPassed() const { return m_tutorialPassed; }
    // Hears the lord information popup: 5 closed, 10 the hub's back while it holds the top bar.
    void Callback(CallbackType code, engine::Ref* object) override;

    void onBtn_Buy(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Detail(engine::Ref* sender, engine::ControlEvent event);
    // The daily free lord draw of a single-card lord row (the button's tag is the free pay kind).
    void onBtn_FreeLord(engine::Ref* sender, engine::ControlEvent event);
    static bool IsFreeLordRow(const _SHOP_DATA& row);
    // A general-card draw: the pressed button's tag is its pay kind (0 gold, 1 jade, 2 free).
    void onBtn_BuyGeneralCard(engine::Ref* sender, engine::ControlEvent event);
    static bool IsFreeGeneralRow(const _SHOP_DATA& row);
    void onBtn_Ignored(engine::Ref* sender, engine::ControlEvent event) {}
    // The detail panel's stat lines for a cup of that upgrade grade: each of its six stats above 0, in
    // kind order, takes the next of the five lines; lines left over are blank.
    void refreshCupStat(int cup, int grade);
    static constexpr int kStatLines = 5;
    static constexpr int kDiceFaces = 6;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    ShopListUI() = default;
    void InitScrollView();
    void refreshInfomation();
    void refreshProduct();
    void refreshPrice();
    void refreshLordStat(int lordId);
    void refreshDiceInfo(int dice);
    void SetStatLine(int line, const char* caption, int value);
    void Select(ShopButton* button, bool byPlayer);
    void DrivePromotion(float dt);
    void StartTutorialIfAsked();
    void CloseDetail();
    void onTouchEnable(engine::Ref* value);
    void onPopUp(engine::Ref* value);
    void onRefreshPossession(engine::Ref* button);
    void Show(const char* member, bool on) const;
    void SetText(const char* member, const std::string& text) const;

    int m_shopType = -1;
    int m_pageIndex = 0;
    int m_selected = 0;
    bool m_enabled = true;
    bool m_observing = false;
    bool m_touchEnabled = true;  // the last "ShopTouchEnable"
    bool m_scheduled = false;
    bool m_promotionBusy = false;
    bool m_storyMapAsked = false;
    PromotionPopUpLayer* m_promotion = nullptr;  // retained; a child at kPromotionZOrder
    CardThumbnail* m_detail = nullptr;           // retained while open
    SystemTutorialUI* m_tutorial = nullptr;      // retained while attached
    bool m_tutorialPassed = false;
    std::vector<ShopButton*> m_buttons;            // children of the scroll view's container
    std::map<std::string, engine::Node*> m_nodes;  // the bound nodes, retained
};
