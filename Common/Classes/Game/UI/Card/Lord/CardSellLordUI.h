// The lord card container's sale tab (lobby page 11): every owned lord card but the equipped one in a
// grid of eight a row; up to twenty ticked, the coin they bring shown; a confirmation (a stronger warning
// when a card above level 1 or grade 2 is ticked) answered on the page's own dialog; the sale sent to the
// lobby service, the sold cards' animation, then the grid rebuilt from the account.
//
// Layout "common/ccbi/CardLordSell.ccbi", loader "CardSellLordUI". GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Util/AccountRecords.h"

class CardLord;
class NoticePopUpUI;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
}  // namespace engine

class CardSellLordUI : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardLordSell.ccbi";
    static constexpr const char* kLoaderName = "CardSellLordUI";
    static constexpr int kColumns = 8;
    static constexpr int kMaxTicks = 20;
    static constexpr float kCardScale = 0.5f;

    struct SortType {
        enum Type { Grade = 0, Level = 1, InventoryId = 2 };
    };

    static CardSellLordUI* create();
    // Reads the page with owner as the file's owner; null when unreadable.
    static CardSellLordUI* Load(engine::Node* owner);
    ~CardSellLordUI() override;

    void onEnter() override;
    void onExit() override;

    void onBtn_Sort(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Sell(engine::Ref* sender, engine::ControlEvent event);
    void onTouchLordCard(engine::Ref* card);

    // The sale total of the ticked cards: level times the grade's sale price per level.
    static int SaleTotal(const std::vector<_InvenLordCardInfo>& ticked);
    // Whether a sale of these cards asks with the warning (a card above level 1 or above grade 2).
    static bool NeedsWarning(const std::vector<_InvenLordCardInfo>& ticked);

    int GetSortType() const { return m_sortType; }
    int GetLoadingState() const { return m_loading; }
    int GetSaleTotal() const { return m_total; }
    bool IsRequestPending() const { return m_pending; }
    bool IsAnimating() const { return m_animating; }
    const std::vector<_InvenLordCardInfo>& GetLordList() const { return m_list; }
    const std::vector<CardLord*>& GetShownCards() const { return m_shown; }
    std::vector<_InvenLordCardInfo> GetTicked() const;
    NoticePopUpUI* GetConfirmation() const { return m_confirm; }
    engine::ControlButton* GetSortButton() const { return _btnSort; }
    engine::ControlButton* GetSellButton() const { return _btnSell; }
    engine::Label* GetCostLabel() const { return _vSellCost; }
    engine::ScrollView* GetScrollView() const { return _scrollLordList; }
    engine::Node* GetGridLayer() const { return m_layer; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    CardSellLordUI() = default;
    void buildList();
    void loadStep(float dt);
    void update(float dt) override;
    void sortLordList(int type);
    void refreshLordScroll();
    void refreshCheckMarks();
    void refreshCost();
    void sendSale();
    void playSale();
    void setButtons(bool on);

    std::vector<_InvenLordCardInfo> m_list;
    std::vector<CardLord*> m_pool;  // retained
    std::vector<CardLord*> m_shown;
    engine::Node* m_layer = nullptr;  // the grid, inside the scroll view
    int m_sortType = SortType::Grade;
    int m_total = 0;
    bool m_pending = false;
    bool m_animating = false;
    int m_loading = 0;
    NoticePopUpUI* m_confirm = nullptr;  // retained while open

    engine::ScrollView* _scrollLordList = nullptr;
    engine::ControlButton* _btnSort = nullptr;
    engine::ControlButton* _btnSell = nullptr;
    engine::Label* _vSellCost = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Node* _nGradation = nullptr;
};
