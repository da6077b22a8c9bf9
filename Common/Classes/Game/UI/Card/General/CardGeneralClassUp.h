// The class-up page: a target card at the top level of its class (below the top class) is raised to the
// next class with four other copies of the same general at the same class (never deck cards), paid in
// coin or cash through the two-price choice. The class-up goes to the lobby server (ClassUpGeneralCard);
// on success the card-draw reveal shows the raised card, and when it closes the list is read again in
// the account's order, scrolled to the old target, with no target chosen.
//
// The reveal is opened through a seam (SetRevealOpener): the opener shows it on the page and makes it
// report 56 to the page when it closes. Without an opener the page goes on as if the reveal had closed,
// one frame later.
//
// The card widgets are pooled: two per owned card, made one frame after entering.
//
// Layout "common/ccbi/CardGeneralClassUp.ccbi", loader "CardGeneralClassUp". GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Util/AccountRecords.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine
class CardChargePopUp;
class CardGeneral;

class CardGeneralClassUp : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneralClassUp.ccbi";
    static constexpr const char* kLoaderName = "CardGeneralClassUp";
    static constexpr int kMaterials = 4;
    static constexpr int kColumns = 6;
    static constexpr int kTopClass = 4;
    static constexpr int kAllNations = 4;
    static constexpr int kRevealClosedCode = 56;
    static constexpr float kListScale = 0.55f;
    static constexpr float kMaterialScaleX = 0.398f;
    static constexpr float kMaterialScaleY = 0.38f;
    static constexpr float kMaterialGap = 2.0f;
    enum State { STATE_WAIT_REPLY = 0, STATE_REVEAL = 1, STATE_IDLE = 2 };

    // Shows the reveal of the lobby's newly gained general cards on the page, made to report 56 to the
    // page when it closes; returns it, or null when there is none to show.
    using RevealOpener = std::function<engine::Node*(CardGeneralClassUp* page)>;
    static void SetRevealOpener(RevealOpener opener);

    static CardGeneralClassUp* create();
    static CardGeneralClassUp* Load(engine::Node* owner);
    ~CardGeneralClassUp() override;
    void onEnter() override;
    void onExit() override;

    // 53 a list card or the target (choose it), 54 a material (tick or untick it), 15 the currency
    // choice, 56 the reveal closed.
    void Callback(CallbackType code, engine::Ref* object) override;
    void SortGeneral(int sort);
    void SetEnableButton(bool on);

    // Whether a card may be a class-up target: at the top level of its class, below the top class.
    static bool CanClassUp(int generalClass, int level);

    void onBtn_HpButton(engine::Ref*, engine::ControlEvent);
    void onBtn_StrButton(engine::Ref*, engine::ControlEvent);
    void onBtn_IntButton(engine::Ref*, engine::ControlEvent);
    void onBtn_National(engine::Ref*, engine::ControlEvent);
    void onBtn_ClassUp(engine::Ref*, engine::ControlEvent);
    void onBtn_GoShop(engine::Ref*, engine::ControlEvent);

    // ---- read by the tests
    int GetState() const { return m_state; }
    int GetMaterialCount() const { return m_materialCount; }
    int GetNationFilter() const { return m_filter; }
    int GetCostType() const { return m_costType; }
    bool IsLoaded() const { return m_loadingStage == 3; }
    CardGeneral* GetTarget() const { return m_target; }
    bool HasTarget() const;
    const std::vector<CardGeneral*>& GetListCards() const { return m_listShown; }
    const std::vector<CardGeneral*>& GetMaterials() const { return m_materialShown; }
    CardChargePopUp* GetChargePopUp() const { return m_charge; }
    engine::Node* GetReveal() const { return m_reveal; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardGeneralClassUp();
    void LoadingStep(float);
    void UpdateStep(float);
    void BuildList();
    void SetNationFilter(int filter);
    void ChooseTarget(int inventoryId);
    void BuildMaterials();
    void ShowCount();
    void Chosen(int choice);
    void Send();
    void RevealClosed();
    void DropCharge();

    MemberTable m_members;
    engine::ScrollView* _scrollGeneralList = nullptr;
    engine::ScrollView* _scrollStuffList = nullptr;
    engine::ControlButton* _btnHp = nullptr;
    engine::ControlButton* _btnStr = nullptr;
    engine::ControlButton* _btnInt = nullptr;
    engine::Label* _tsort = nullptr;
    engine::ControlButton* _btnNational = nullptr;
    engine::Sprite* _sNational[4] = {};
    engine::Node* _nStuffFrame = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Node* _nGemeralCount = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Label* _tStaticCardEmpty = nullptr;
    engine::ControlButton* _btnClassUp = nullptr;
    engine::ControlButton* _btnGoShop = nullptr;
    engine::Node* _nFreeGeneralCard = nullptr;
    engine::Label* _tExplain = nullptr;
    engine::Node* _nSelectGeneral = nullptr;
    engine::Label* _tGeneralCount = nullptr;

    std::vector<_InvenGeneralCardInfo> m_owned;
    std::vector<CardGeneral*> m_listPool;      // retained
    std::vector<CardGeneral*> m_materialPool;  // retained
    std::vector<CardGeneral*> m_listShown;
    std::vector<CardGeneral*> m_materialShown;
    CardGeneral* m_target = nullptr;  // retained
    int m_targetId = 0;
    int m_filter = kAllNations;
    int m_state = STATE_IDLE;
    int m_loadingStage = 1;
    int m_materialCount = 0;
    int m_costType = 0;
    std::int64_t m_balanceBefore = 0;
    CardChargePopUp* m_charge = nullptr;  // retained while it asks
    engine::Node* m_reveal = nullptr;     // retained while it shows
    bool m_revealPending = false;         // no reveal to show: closed on the next update
};
