// The lord card container's first tab (lobby page 6): the player's lords (material-only ones left out)
// in one sideways row with the equipped lord always first, the equipped lord and a selected one side by
// side as big cards with their five stats, passive skill, nation and same-nation general count, each
// stat of the selected lord marked with its gain or loss against the equipped one, and the selected lord
// equipped through the lobby service. The passive-skill popup explains either big card's skill.
//
// A failed equip shows notice 25 on the page; the page dims the lobby for it and lights it again when
// that notice (the page's own) is answered. In the story's update-message mode the page asks its owner
// once to open the story area map (44).
//
// Two story challenges run a tutorial over the page: choosing a lord (mission 17: the change tutorial,
// the choose tutorial once a lord of the row is touched; the page is given back when the change
// tutorial's text is read) and drawing a lord (mission 16: the shop button alone, the lobby dimmed). The
// sort, help, passive, equip and shop buttons take the overlay away; a dimmed lobby is undimmed however
// the page goes.
//
// Layout "common/ccbi/CardLordChange.ccbi", loader "LordCardChange". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Util/AccountRecords.h"

class CardLord;
class LordSkillPopUp;
class NoticePopUpUI;
class SystemTutorialUI;
struct _LORD_DATA;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class ChangeLordUI : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardLordChange.ccbi";
    static constexpr const char* kLoaderName = "LordCardChange";
    static constexpr float kCardScale = 0.55f;
    static constexpr float kGaugeLength = 147.0f;  // a full gauge, in units of the one-unit gauge picture
    static constexpr int kNoticeNotEquipped = 25;

    struct SortType {
        enum Type { Grade = 0, Level = 1, InventoryId = 2 };
    };
    struct StatType {
        enum Type { Soldier = 0, Building = 1, Life = 2, Fortress = 3, DiceControl = 4, Count = 5 };
    };

    static ChangeLordUI* create();
    // Reads the page with owner as the file's owner; null when unreadable.
    static ChangeLordUI* Load(engine::Node* owner);
    ~ChangeLordUI() override;

    void onEnter() override;
    void onExit() override;

    // Stat k of a lord at a level: the base column plus the "lord_stat_up" bonus; 0 for another type.
    static int getLordStat(const _LORD_DATA& lord, int level, int statType);
    // A gauge's horizontal scale for a stat value: 100 fills it, nothing below 0.
    static float GaugeScale(int value);

    void onDoEquipLord(engine::Ref* sender, engine::ControlEvent event);
    void onGoShop(engine::Ref* sender, engine::ControlEvent event);
    void onSort(engine::Ref* sender, engine::ControlEvent event);
    void onSelectedPassiveSkill(engine::Ref* sender, engine::ControlEvent event);
    void onEquipedPassiveSkill(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);
    void onTouchLordCard(engine::Ref* card);
    void onPassivePopUp(engine::Ref* value);

    // The tutorials (system tutorial types), the story missions that start them, the change tutorial's
    // step that gives the page back and the overlay's z-order.
    static constexpr int kChangeTutorial = 101;
    static constexpr int kChooseTutorial = 102;
    static constexpr int kGoGachaTutorial = 100;
    static constexpr int kChangeMission = 17;
    static constexpr int kGoGachaMission = 16;
    static constexpr int kReleaseStep = 2;
    static constexpr int kTutorialZOrder = 99;

    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    bool IsTutorialReleased() const { return m_tutorialReleased; }
    bool IsLobbyDimmed() const { return m_dimmed; }
    int GetSortType() const { return m_sortType; }
    bool IsLoading() const { return m_loading; }
    bool IsRequestPending() const { return m_pending; }
    std::int32_t GetEquippedId() const { return m_equipped; }
    std::int32_t GetSelectedId() const { return m_selected; }
    const std::vector<_InvenLordCardInfo>& GetLordList() const { return m_list; }
    const std::vector<CardLord*>& GetPlacedCards() const { return m_placed; }
    CardLord* GetEquippedCard() const { return m_equippedCard; }
    CardLord* GetSelectedCard() const { return m_selectedCard; }
    LordSkillPopUp* GetSkillPopUp() const { return m_skillPopUp; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    engine::ScrollView* GetScrollView() const { return _scrollLordList; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    ChangeLordUI() = default;
    void guidedMissionCheck(bool afterLoading);
    void releaseTutorial();
    void removeTutorial();
    void buildList();
    void loadStep(float dt);
    void update(float dt) override;
    void sortLordList(int type);
    void refreshLordScroll();
    void refreshTags();
    void selectLord(std::int32_t id);
    void refreshEquipedLord();
    void refreshEquipedLordStat();
    void refreshSelectedLord();
    void refreshSelectedLordStat();
    void showLordBox(bool equipped, std::int32_t id);
    void openSkillPopUp(const CardLord* card);
    void SetEnableButton(bool on);

    std::vector<_InvenLordCardInfo> m_list;
    std::vector<CardLord*> m_pool;  // retained
    std::vector<CardLord*> m_placed;
    CardLord* m_equippedCard = nullptr;  // retained
    CardLord* m_selectedCard = nullptr;  // retained
    LordSkillPopUp* m_skillPopUp = nullptr;
    NoticePopUpUI* m_notice = nullptr;  // retained while the failure notice is open
    std::vector<unsigned char> m_cardLayout;
    std::int32_t m_equipped = 0;
    std::int32_t m_selected = 0;
    int m_equippedStats[StatType::Count] = {};
    int m_sortType = SortType::Grade;
    bool m_pending = false;
    bool m_loading = false;
    bool m_storyMapAsked = false;
    SystemTutorialUI* m_tutorial = nullptr;  // retained while it is up
    bool m_tutorialReleased = false;
    bool m_dimmed = false;  // the page sent 25 for a tutorial and owes 26

    engine::ScrollView* _scrollLordList = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::ControlButton* _btnSortButton = nullptr;
    engine::ControlButton* _btnDoEquipButton = nullptr;
    engine::ControlButton* _btnGoShopButton = nullptr;
    engine::Label* _tCurrentCardCount = nullptr;
    engine::Label* _tMaxCardCount = nullptr;
    engine::Node* _nLordCount = nullptr;
    engine::Node* _nFreeLordCard = nullptr;
    engine::Label* _tValueEquiped[StatType::Count] = {};
    engine::Label* _tStaticEquiped[StatType::Count] = {};
    engine::Label* _tStaticSelected[StatType::Count] = {};
    engine::Sprite* _sGageEquiped[StatType::Count] = {};
    engine::Label* _tValueSelected[StatType::Count] = {};
    engine::Sprite* _sGageSelected[StatType::Count] = {};
    engine::Sprite* _sGageDeltaSelected[StatType::Count] = {};
    engine::Node* _link_equiped_lord = nullptr;
    engine::Node* _link_selected_lord = nullptr;
    engine::Node* _nEquipedPassive = nullptr;
    engine::Node* _nSelectedPassive = nullptr;
    engine::Sprite* _sEquipedPassiveSkill = nullptr;
    engine::Sprite* _sSelectedPassiveSkill = nullptr;
    engine::Label* _tEquipedPassiveLevel = nullptr;
    engine::Label* _tSelectedPassiveLevel = nullptr;
    engine::ControlButton* _btnEquipedPassiveSkill = nullptr;
    engine::ControlButton* _btnSelectedPassiveSkill = nullptr;
    engine::Label* _tEquipedLv = nullptr;
    engine::Label* _tSelectedLv = nullptr;
    engine::Label* _tEquipedPassiveSkillName = nullptr;
    engine::Label* _tSelectedPassiveSkillName = nullptr;
    engine::Sprite* _sArrow = nullptr;
    engine::ControlButton* _btnEquipedHelp = nullptr;
    engine::ControlButton* _btnSelectedHelp = nullptr;
    engine::Sprite* _sEquipedPromoteNation = nullptr;
    engine::Sprite* _sSelectedPromoteNation = nullptr;
    engine::Label* _tEquipedPromoteNation = nullptr;
    engine::Label* _tSelectedPromoteNation = nullptr;
};
