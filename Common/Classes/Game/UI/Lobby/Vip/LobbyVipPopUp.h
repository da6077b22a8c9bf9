// The VIP popup: the player's VIP rank (0-4), the cash bought so far, what is missing for the next rank,
// and page by page for the ranks 1 to 4 the benefits of that rank as a list (left and right turn the
// page, from 4 round to 1 and back). OK reports CallbackType 61 to its target, the shop button 60.
//
// Layout "common/ccbi/LobbyVipPopUp.ccbi", loader "LobbyVipPopUp". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class LobbyVipPopUpItem;
class ScrollLayer;

class LobbyVipPopUp : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeListener,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyVipPopUp.ccbi";
    static constexpr const char* kLoaderName = "LobbyVipPopUp";
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 4;

    static LobbyVipPopUp* create();
    static LobbyVipPopUp* Load(engine::Node* parent);
    ~LobbyVipPopUp() override;
    bool init() override;
    void keyBackClicked() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetText();
    void SetButtonText();
    void SetVipInformation();
    void RefreshScroll();

    void onBtn_Left(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Right(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_GoShop(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_OK(engine::Ref* sender, engine::ControlEvent event);

    // The total cash a rank needs ("vip": the last row of that rank, else the first row).
    static int CashForRank(int rank);
    int GetPage() const { return m_page; }
    const std::vector<int>& GetPageRows() const { return m_ids; }
    const std::vector<LobbyVipPopUpItem*>& GetRows() const { return m_rows; }
    engine::ScrollView* GetScrollView() const { return _scrollView; }
    engine::ControlButton* GetButton(const std::string& member) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyVipPopUp();
    void InitScrollData();
    void SetScrollView();
    void Report(CallbackType code);
    engine::Node* GetMember(const std::string& name) const;

    CallbackInterface* m_target = nullptr;
    int m_page = kFirstPage;
    std::vector<int> m_ids;
    std::vector<LobbyVipPopUpItem*> m_rows;  // owned by the list's container
    MemberTable m_members;
    engine::ScrollView* _scrollView = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_b = nullptr;
    engine::Sprite* _sVipMark = nullptr;
    engine::Label* _tVipRank = nullptr;
    engine::Label* _tVipRank_b = nullptr;
    engine::Label* _tTotalCash = nullptr;
    engine::Label* _tNextVipRank = nullptr;
    engine::Label* _tRequestVip = nullptr;
    engine::Label* _tVipTip = nullptr;
    engine::ControlButton* _btnLeft = nullptr;
    engine::ControlButton* _btnRight = nullptr;
    engine::ControlButton* _btnGoShop = nullptr;
    engine::ControlButton* _btnOK = nullptr;
};
