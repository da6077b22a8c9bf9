// The sell page: every owned general card outside the deck, in rows of eight; up to twenty ticked, their
// price (level times the class's price per level) shown, a question first when a card above the lowest
// class is among them, then the sale sent to the lobby server (SellGeneralCard). The sold cards play
// "SellAni" and the page is built again from the account.
//
// Layout "common/ccbi/CardGeneralSell.ccbi", loader "CardGeneralSell". GL thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Util/AccountRecords.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
}  // namespace engine
class CardGeneral;
class NoticePopUpUI;

class CardGeneralSell : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneralSell.ccbi";
    static constexpr const char* kLoaderName = "CardGeneralSell";
    static constexpr int kMaxTicks = 20;
    static constexpr int kColumns = 8;
    static constexpr float kCardScale = 0.5f;
    enum State { STATE_WAIT_REPLY = 1, STATE_ANIMATING = 2, STATE_ASKING = 3, STATE_IDLE = 4 };

    static CardGeneralSell* create();
    static CardGeneralSell* Load(engine::Node* owner);
    ~CardGeneralSell() override;
    void onEnter() override;
    void onExit() override;

    // 55: a card of the list ticked or unticked.
    void Callback(CallbackType code, engine::Ref* object) override;
    void SortGeneralList(int sort);

    void onBtn_Sort(engine::Ref*, engine::ControlEvent);
    void onBtn_Sell(engine::Ref*, engine::ControlEvent);

    // ---- read by the tests
    int GetState() const { return m_state; }
    int GetSort() const { return m_sort; }
    int GetTickCount() const { return m_ticks; }
    bool IsLoading() const { return m_loading; }
    const std::vector<CardGeneral*>& GetCards() const { return m_cards; }
    NoticePopUpUI* GetWarning() const { return m_warning; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardGeneralSell();
    void InitializeUI();
    void LoadingStep(float);
    void UpdateStep(float);
    void BuildList();
    void UpdatePrice();
    void Send();
    void SetEnableButtons(bool on);
    void DropWarning();

    MemberTable m_members;
    engine::ScrollView* _scrollGeneralList = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Label* _vSellCost = nullptr;
    engine::ControlButton* _btnSort = nullptr;
    engine::ControlButton* _btnSell = nullptr;

    std::vector<_InvenGeneralCardInfo> m_list;
    std::vector<CardGeneral*> m_cards;  // retained, in list order
    std::vector<std::int32_t> m_sent;
    int m_ticks = 0;
    int m_sort = 0;
    int m_state = STATE_IDLE;
    std::int64_t m_coinBefore = 0;
    bool m_loading = false;
    NoticePopUpUI* m_warning = nullptr;  // retained while it asks
};
