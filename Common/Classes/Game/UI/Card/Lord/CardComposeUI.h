// The lord card container's compose tab (lobby page 7): the player picks one lord of the row as the
// target, then up to ten other lords of the material grid (the leading lord is never offered, nor the
// target); the page previews the coin cost, the level the target reaches with its experience gauge and
// the target's stats at that level, and composes through the lobby service: the materials go, their
// experience goes to the target. A target at the top level of its grade offers promotion instead (the
// button enabled for the grades that can be promoted and lords that are not material-only), paid with
// coin or cash as the player chooses.
//
// The questions and failures are the page's own dialogs; the target after a compose is read again from
// the account, so that its new level and experience show. In the story's update-message mode the page
// asks its owner once to open the story area map (44).
//
// A story challenge to compose a lord (mission 4) runs the compose tutorial over the page, its buttons
// off and the lobby dimmed until the tutorial's steps are done; leaving the page meanwhile undims the
// lobby all the same.
//
// Layout "common/ccbi/CardLordCompose.ccbi", loader "CardLordComposeUI". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Util/AccountRecords.h"

class CardChargePopUp;
class CardLord;
class CardLordAnimation;
class NoticePopUpUI;
class SystemTutorialUI;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
}  // namespace engine

class CardComposeUI : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardLordCompose.ccbi";
    static constexpr const char* kLoaderName = "CardLordComposeUI";
    static constexpr const char* kCheckBoxSetting = "CardCompose";
    static constexpr int kColumns = 5;
    static constexpr int kMaxMaterials = 10;
    static constexpr float kRowScale = 0.55f;
    static constexpr float kMaterialScale = 0.4482f;

    enum State {
        STATE_COMPOSE_WAIT = 1,
        STATE_COMPOSE_ASK = 2,
        STATE_PROMOTE_WAIT = 3,
        STATE_PROMOTE_ASK = 4,
        STATE_PROMOTE_CHOOSE = 5,
        STATE_IDLE = 6
    };
    struct SortType {
        enum Type { Grade = 0, Level = 1, InventoryId = 2 };
    };

    static CardComposeUI* create();
    static CardComposeUI* Load(engine::Node* owner);
    ~CardComposeUI() override;

    void onEnter() override;
    void onExit() override;

    // The materials offered for a target, in display order: lords of the target's unique id, then
    // material-only lords, then (with the check box) all others; each group by grade descending, level
    // ascending, inventory id ascending. Neither the leading lord nor the target.
    static std::vector<_InvenLordCardInfo> Materials(const std::vector<_InvenLordCardInfo>& lords,
                                                     const _InvenLordCardInfo& target, std::int32_t equipped,
                                                     bool all);
    // The coin of a compose: material level times the grade's cost per level.
    static int StuffCost(const std::vector<_InvenLordCardInfo>& materials);
    // The experience the materials give the target, with the user level's bonus.
    static int StuffExp(const _InvenLordCardInfo& target, const std::vector<_InvenLordCardInfo>& materials,
                        int userLevel);

    void onCompose(engine::Ref* sender, engine::ControlEvent event);
    void onPromotion(engine::Ref* sender, engine::ControlEvent event);
    void onGoShop(engine::Ref* sender, engine::ControlEvent event);
    void onSort(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_AllLordCard(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);
    void onTouchLordCard(engine::Ref* card);
    void onShopTouchEnable(engine::Ref* value);
    // Where the reveal of a promoted lord goes (not retained; null: the page itself).
    void SetRevealHost(engine::Node* host) { m_revealHost = host; }

    // The compose tutorial (system tutorial type) and the story mission that starts it.
    static constexpr int kComposeTutorial = 95;
    static constexpr int kComposeMission = 4;

    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    int GetState() const { return m_state; }
    bool IsBusy() const { return m_busy; }
    int GetLoadingState() const { return m_loading; }
    bool GetCheckBox() const { return m_checkBox; }
    int GetSortType() const { return m_sortType; }
    bool HasTarget() const { return m_hasTarget; }
    const _InvenLordCardInfo& GetTarget() const { return m_target; }
    int GetPreviewLevel() const { return m_previewLevel; }
    float GetGaugeGoal() const { return m_gaugeGoal; }
    float GetGaugeValue() const { return m_gaugeValue; }
    bool IsGaugeWrapping() const { return m_wrap; }
    const std::vector<CardLord*>& GetPlacedCards() const { return m_placed; }
    const std::vector<CardLord*>& GetShownMaterials() const { return m_shownStuff; }
    std::vector<_InvenLordCardInfo> GetSelectedMaterials() const;
    CardLord* GetTargetCard() const { return m_targetCard; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    CardChargePopUp* GetChargePopUp() const { return m_charge; }
    bool IsPayingWithCash() const { return m_payCash; }
    engine::ScrollView* GetRowView() const { return _scrollLordList; }
    engine::ScrollView* GetStuffView() const { return _scrollStuffList; }
    engine::Node* GetMember(const std::string& name) const;
    // Advances the gauge animation by dt (run every frame while it animates).
    void gaugeStep(float dt);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    CardComposeUI() = default;
    void runTutorialIfAsked();
    void endTutorialIfDone();
    void removeTutorial();
    void buildList();
    void loadStep(float dt);
    void update(float dt) override;
    void sortLordList(int type);
    void refreshLordScroll();
    void refreshLordState();
    void setTargetCard(const _InvenLordCardInfo& record);
    void refreshStuffs();
    void refreshCheckMarks();
    void refreshComposeInfo();
    void refreshTargetCardStats(int level);
    void setGaugeGoal(float goal);
    void compose();
    void promote();
    void readPromotionChoice();
    void closeChargePopUp();
    void endCompleteAnimation();
    void showNotice(int kind, bool twoButtons);
    void showCheckBox();
    void SetEnableButton(bool on);

    std::vector<_InvenLordCardInfo> m_list;
    std::vector<CardLord*> m_rowPool;    // retained
    std::vector<CardLord*> m_stuffPool;  // retained, under m_holder
    std::vector<CardLord*> m_placed;
    std::vector<CardLord*> m_shownStuff;
    engine::Node* m_holder = nullptr;     // retained
    CardLord* m_targetCard = nullptr;     // retained
    NoticePopUpUI* m_notice = nullptr;    // retained while open
    CardChargePopUp* m_charge = nullptr;  // retained while open
    engine::Node* m_revealHost = nullptr;
    CardLordAnimation* m_reveal = nullptr;  // retained while the promoted lord is shown
    std::vector<unsigned char> m_cardLayout;
    _InvenLordCardInfo m_target;
    bool m_hasTarget = false;
    int m_state = STATE_IDLE;
    bool m_busy = false;
    int m_loading = 0;
    bool m_checkBox = false;
    int m_sortType = SortType::Grade;
    int m_previewLevel = 0;
    float m_gaugeValue = 0.0f;
    float m_gaugeGoal = 0.0f;
    bool m_gaugeAnimating = false;
    bool m_wrap = false;
    bool m_wrapUp = true;
    std::uint32_t m_keptCoin = 0;  // the balance before a request: coin, or cash for a cash promotion
    bool m_payCash = false;
    bool m_storyMapAsked = false;
    SystemTutorialUI* m_tutorial = nullptr;  // retained while it is up
    bool m_tutorialDimmed = false;           // the tutorial sent 25 and owes 26

    engine::ScrollView* _scrollLordList = nullptr;
    engine::ScrollView* _scrollStuffList = nullptr;
    engine::ControlButton* _btnSort = nullptr;
    engine::Label* _tStaticCardEmpty = nullptr;
    engine::Node* _nGageExpectedLevel = nullptr;
    engine::Label* _tTargetCardLevel = nullptr;
    engine::Label* _tValueExpectedLevelRate = nullptr;
    engine::Node* _nodeTargetCard = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Label* _tValue[5] = {};
    engine::Label* _tStatic[5] = {};
    engine::Node* _nGage[5] = {};
    engine::ControlButton* _btnCompose = nullptr;
    engine::Label* _tValueComposeCost = nullptr;
    engine::ControlButton* _btnGoShop = nullptr;
    engine::Node* _nFreeGeneralCard = nullptr;
    engine::Label* _tAllLordCard = nullptr;
    engine::ControlButton* _btnAllLordCard = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Node* _nStuffFrame = nullptr;
    engine::ControlButton* _btnHelp = nullptr;
    engine::Node* _nComposeCost = nullptr;
    engine::ControlButton* _btnPromotion = nullptr;
};
