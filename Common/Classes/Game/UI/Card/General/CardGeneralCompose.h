// The compose page: a target card chosen from the sideways list of owned cards is levelled up by up to
// ten material cards (any card but the target and the deck's cards, in rows of eight). The expected
// level, its gauge (wrapping when the level changes) and the coin cost follow the ticked materials; the
// compose goes to the lobby server (ComposeGeneralCard) after a question when a copy of the target's
// general or a card above the lowest class is fed. On success the cards play "ComposeAni" and the same
// target is chosen again with its new level.
//
// The card widgets are pooled: two per owned card, made one frame after entering; a list longer than
// the pools (cards gained since) shows only what the pools hold.
//
// Layout "common/ccbi/CardGeneralCompose.ccbi", loader "CardGeneralCompose". GL thread only.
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
class Sprite;
}  // namespace engine
class CardGeneral;
class NoticePopUpUI;

class CardGeneralCompose : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneralCompose.ccbi";
    static constexpr const char* kLoaderName = "CardGeneralCompose";
    static constexpr int kMaxMaterials = 10;
    static constexpr int kColumns = 8;
    static constexpr int kAllNations = 4;
    static constexpr float kListScale = 0.55f;
    static constexpr float kMaterialScaleX = 0.395f;
    static constexpr float kMaterialScaleY = 0.4f;
    static constexpr float kMaterialGap = 1.2f;
    enum State { STATE_WAIT_REPLY = 0, STATE_ANIMATING = 1, STATE_ASKING = 2, STATE_IDLE = 3 };

    static CardGeneralCompose* create();
    static CardGeneralCompose* Load(engine::Node* owner);
    ~CardGeneralCompose() override;
    void onEnter() override;
    void onExit() override;

    // 53 a list card or the target (choose it), 54 a material (tick or untick it).
    void Callback(CallbackType code, engine::Ref* object) override;
    void SortGeneral(int sort);
    void SetEnableButton(bool on);

    // A material card's experience: the class's base experience, 20 % more for each level above 1,
    // truncated.
    static int MaterialExp(int generalClass, int level);

    void onBtn_HpButton(engine::Ref*, engine::ControlEvent);
    void onBtn_StrButton(engine::Ref*, engine::ControlEvent);
    void onBtn_IntButton(engine::Ref*, engine::ControlEvent);
    void onBtn_National(engine::Ref*, engine::ControlEvent);
    void onBtn_Compose(engine::Ref*, engine::ControlEvent);
    void onBtn_GoShop(engine::Ref*, engine::ControlEvent);

    // ---- read by the tests
    int GetState() const { return m_state; }
    int GetMaterialCount() const { return m_materialCount; }
    int GetCost() const { return m_cost; }
    float GetExpectedExp() const { return m_expectedExp; }
    int GetShownLevel() const { return m_shownLevel; }
    bool IsWrapping() const { return m_wrap; }
    bool IsWrapUp() const { return m_wrapUp; }
    bool IsGaugeMoving() const { return m_gaugeMoving; }
    float GetGaugeTarget() const { return m_gaugeTarget; }
    int GetNationFilter() const { return m_filter; }
    int GetCurrentSort() const { return m_sort; }
    bool IsLoaded() const { return m_loadingStage == 3; }
    CardGeneral* GetTarget() const { return m_target; }
    bool HasTarget() const;
    const std::vector<CardGeneral*>& GetListCards() const { return m_listShown; }
    const std::vector<CardGeneral*>& GetMaterials() const { return m_materialShown; }
    NoticePopUpUI* GetWarning() const { return m_warning; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardGeneralCompose();
    void LoadingStep(float);
    void UpdateStep(float);
    void GaugeStep(float dt);
    void BuildList();
    void SetNationFilter(int filter);
    void ChooseTarget(int inventoryId, bool again);
    void ClearTarget();
    void BuildMaterials();
    void SetGageRate(int generalClass, float exp);
    void Send();
    void DropWarning();
    int TargetCost() const;

    MemberTable m_members;
    engine::ScrollView* _scrollGeneralList = nullptr;
    engine::ScrollView* _scrollStuffList = nullptr;
    engine::ControlButton* _btnInt = nullptr;
    engine::ControlButton* _btnHp = nullptr;
    engine::ControlButton* _btnStr = nullptr;
    engine::Label* _tsort = nullptr;
    engine::ControlButton* _btnNational = nullptr;
    engine::Sprite* _sNational[4] = {};
    engine::Node* _nStuffFrame = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Sprite* _sGeneralFrame2 = nullptr;
    engine::Label* _tStaticCardEmpty = nullptr;
    engine::Node* _nGageExpectedLevel = nullptr;
    engine::Label* _tValueExpectedLevelRate = nullptr;
    engine::Label* _tTargetCardLevel = nullptr;
    engine::Label* _tValueComposeCost = nullptr;
    engine::Node* _nComposeCost = nullptr;
    engine::ControlButton* _btnCompose = nullptr;
    engine::ControlButton* _btnGoShop = nullptr;
    engine::Node* _nFreeGeneralCard = nullptr;
    engine::Node* _nSelectGeneral = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;

    std::vector<_InvenGeneralCardInfo> m_owned;
    std::vector<CardGeneral*> m_listPool;      // retained
    std::vector<CardGeneral*> m_materialPool;  // retained
    std::vector<CardGeneral*> m_listShown;
    std::vector<CardGeneral*> m_materialShown;
    CardGeneral* m_target = nullptr;  // retained
    int m_targetId = 0;
    int m_filter = kAllNations;
    int m_sort = 0;
    int m_state = STATE_IDLE;
    int m_loadingStage = 1;
    int m_materialCount = 0;
    float m_expectedExp = 0.0f;
    int m_cost = 0;
    bool m_gaugeMoving = false;
    bool m_wrap = false;
    bool m_wrapUp = true;
    float m_gaugeValue = 0.0f;
    float m_gaugeTarget = 0.0f;
    int m_shownLevel = 1;
    int m_computedLevel = 1;
    NoticePopUpUI* m_warning = nullptr;  // retained while it asks
    std::vector<std::int32_t> m_sent;
};
