// One tab of the shop: the on-sale rows of one shop type as product buttons side by side in a scroll
// view, and the selected product's panel with its texts, price and buy button. The buy button starts the
// purchase on the selected product's button (ShopButton); while a purchase runs the list is disabled
// ("ShopTouchEnable" "0"/"1" and the popups' even/odd "PopUpUI" codes switch it) and the lobby dimmed
// (25, then 26 when the purchase is over).
//
// The rows are ordered by their sort order (ties keep the table's order). A cash row that is the
// promotion pack is listed only while the account still offers it.
//
// Layout "common/ccbi/ShopListUI.ccbi", loader "ShopListUI". GL thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _SHOP_DATA;
class ShopButton;

class ShopListUI : public UIPageBase {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ShopListUI.ccbi";
    static constexpr const char* kLoaderName = "ShopListUI";
    static constexpr int kUnlistedPlace = 3;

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

    void onBtn_Buy(engine::Ref* sender, engine::ControlEvent event);
    // The daily free lord draw of a single-card lord row (the button's tag is the free pay kind).
    void onBtn_FreeLord(engine::Ref* sender, engine::ControlEvent event);
    static bool IsFreeLordRow(const _SHOP_DATA& row);
    void onBtn_Ignored(engine::Ref* sender, engine::ControlEvent event) {}

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    ShopListUI() = default;
    void InitScrollView();
    void refreshInfomation();
    void refreshProduct();
    void refreshPrice();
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
    std::vector<ShopButton*> m_buttons;            // children of the scroll view's container
    std::map<std::string, engine::Node*> m_nodes;  // the bound nodes, retained
};
