// The deck page: the five generals the player takes into a match. Five deck slots over the sideways list
// of every owned general card; a list card pressed goes into the lowest empty slot (never a second copy
// of a general already in the deck), a slot card pressed leaves its slot. The list filters by nation
// (dimming the other nations' cards), sorts by class or a stat, a deck can be recommended, and a full
// deck is saved to the lobby server (ChangeMyGeneral). Generals of the equipped lord's nation in the
// first slots (as many as the lord's grade opens) show their rage stats.
//
// A story challenge to change the deck (mission 5) runs the deck tutorial over the page once its list is
// up: the page's buttons are off and the lobby dimmed until the tutorial lets the player go on (its
// seventh step, or its end when the player passes it or it has fewer steps); the recommendation then
// leads on to the save tutorial, and saving ends it. A challenge to draw a general (mission 18) points at
// the shop button alone, the list still; passing it gives the page back. Whatever way the page goes, a
// dimmed lobby is undimmed.
//
// Slots are numbered 0 to 4 everywhere (the card's order, the deck entry, the rage check). A deck entry
// that names no owned card is left empty.
//
// Layout "common/ccbi/CardGeneralChange.ccbi", loader "CardGeneralChange". GL thread only.
#pragma once

#include <array>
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
class SystemTutorialUI;

class CardGeneralChange : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneralChange.ccbi";
    static constexpr const char* kLoaderName = "CardGeneralChange";
    static constexpr int kSlots = 5;
    static constexpr int kAllNations = 4;
    static constexpr int kSaveIdle = 4;
    static constexpr int kSaveWaiting = 0;
    static constexpr float kListScale = 0.55f;
    static constexpr float kRecommendStep = 0.25f;

    static CardGeneralChange* create();
    // Reads the page with owner as the file's owner; not added anywhere. Null when it cannot be read.
    static CardGeneralChange* Load(engine::Node* owner);
    ~CardGeneralChange() override;
    void onEnter() override;
    void onExit() override;

    // 51 a deck card (leaves its slot), 52 a list card (goes into the lowest empty slot).
    void Callback(CallbackType code, engine::Ref* object) override;

    void SortGeneralList(int sort);
    void SetGeneralNationSort(int filter);
    void SetEnableButton(bool on);
    void SetEnableSaveButton(bool on);

    void onBtnHP(engine::Ref*, engine::ControlEvent);
    void onBtnStr(engine::Ref*, engine::ControlEvent);
    void onBtnInt(engine::Ref*, engine::ControlEvent);
    void onBtnChangeNation(engine::Ref*, engine::ControlEvent);
    void onBtnRecommend(engine::Ref*, engine::ControlEvent);
    void onGoShop(engine::Ref*, engine::ControlEvent);
    void onBtnSave(engine::Ref*, engine::ControlEvent);

    // The tutorials (system tutorial types), the story missions that start them, the step after which the
    // deck tutorial lets the player go on, and the overlay's z-order.
    static constexpr int kChangeGeneralTutorial = 96;
    static constexpr int kSaveTutorial = 143;
    static constexpr int kGoGachaTutorial = 106;
    static constexpr int kChangeGeneralMission = 5;
    static constexpr int kGoGachaMission = 18;
    static constexpr int kReleaseStep = 6;
    static constexpr int kTutorialZOrder = 99;

    // ---- read by the tests
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    bool IsTutorialReleased() const { return m_tutorialReleased; }
    bool IsLobbyDimmed() const { return m_dimmed; }
    const std::array<int, kSlots>& GetDeck() const { return m_deck; }
    int GetNationFilter() const { return m_filter; }
    int GetSaveState() const { return m_saveState; }
    int GetRecommendCount() const { return m_recommendCount; }
    bool IsLoading() const { return m_loading; }
    bool IsRecommending() const { return m_delayRunning; }
    const std::vector<CardGeneral*>& GetListCards() const { return m_listCards; }
    // The card shown in slot 0-4, or null.
    CardGeneral* GetSlotCard(int slot) const;
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardGeneralChange();
    void InitializeUI();
    void LoadingStep(float);
    void UpdateStep(float dt);
    void DelayStep(float dt);
    void BuildLists();
    void BuildList();
    void CheckBattleMark();
    bool CheckBattleGeneral(int inventoryId) const;
    bool InDeck(int generalId) const;
    int NationOf(int generalId) const;
    void PutInSlot(int slot, int inventoryId);
    void ClearSlot(int slot);
    void Recommend();
    bool IsDeckFull() const;
    void Sort(std::vector<_InvenGeneralCardInfo>& cards, int sort) const;
    void StartTutorialIfAsked();
    void CheckTutorialRelease();
    void ReleaseTutorial();
    void RemoveTutorial(bool finish);
    bool GachaTutorialRunning() const;

    MemberTable m_members;
    engine::ScrollView* _scrollGeneralList = nullptr;
    engine::Node* _nDynamicGradation = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Node* _nStaticGradation = nullptr;
    engine::Label* _tStaticGeneral = nullptr;
    engine::Sprite* _sStaticGeneralCell[kSlots] = {};
    engine::Node* _nStaticPromoteNation[kSlots] = {};
    engine::Sprite* _sStaticPromoteNation[kSlots] = {};
    engine::Node* _nStaticGeneral[kSlots] = {};
    engine::ControlButton* _btnHP = nullptr;
    engine::ControlButton* _btnStr = nullptr;
    engine::ControlButton* _btnInt = nullptr;
    engine::Label* _tSort = nullptr;
    engine::Sprite* _sNationIcon[4] = {};
    engine::ControlButton* _btnChangeNation = nullptr;
    engine::ControlButton* _btnRecommend = nullptr;
    engine::ControlButton* _btnGoShop = nullptr;
    engine::ControlButton* _btnSave = nullptr;
    engine::Node* _nFreeGeneralCard = nullptr;

    std::vector<_InvenGeneralCardInfo> m_owned;
    std::vector<_InvenGeneralCardInfo> m_sameNation;
    std::vector<CardGeneral*> m_listCards;  // retained, in list order
    std::array<int, kSlots> m_deck{{-1, -1, -1, -1, -1}};
    int m_filter = kAllNations;
    int m_recommendCount = 3;
    int m_saveState = kSaveIdle;
    int m_rageCount = 0;
    int m_lordNation = 0;
    bool m_loading = false;
    bool m_delayRunning = false;
    bool m_delaySecondPhase = false;
    float m_delay = 0.0f;
    bool m_storyMapAsked = false;
    SystemTutorialUI* m_tutorial = nullptr;  // retained while it is up
    bool m_tutorialReleased = false;
    bool m_dimmed = false;  // the page sent 25 and owes 26
};
