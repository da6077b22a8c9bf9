// The pieces of the scenario selection page (SelectScenarioUI): a row of its list, an icon on its map
// and one of the five rewards of the selected scenario. Each is read from its own layout file:
//   SelectScenarioButton  "common/ccbi/SelectScenarioButton.ccbi": the row's title and description, or
//                         its lock; pressing it posts "SelectScenarioButton" with the row id as text
//                         (locked rows too).
//   SelectScenarioIcon    "common/ccbi/SelectScenarioIcon.ccbi": the scenario's place on the map, its
//                         dice and name, its cleared mark and its focus.
//   SelectScenarioReward  "common/ccbi/SelectScenarioUiItem.ccbi": one reward group of the scenario's
//                         row, shown by its kind.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

struct _SINGLESCENARIO_DATA;

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

namespace SelectScenario {

// Row ids above this are tutorial rows.
constexpr int kLastScenarioId = 999;

// The "singlescenario" row of that id; null when there is none.
const _SINGLESCENARIO_DATA* Row(int id);
// The highest cleared scenario id of the account (0 when none is cleared).
int HighestCleared();
bool IsCleared(int id);

}  // namespace SelectScenario

class SelectScenarioButton : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/SelectScenarioButton.ccbi";
    static constexpr const char* kLoaderName = "SelectScenarioButton";
    static constexpr const char* kNotification = "SelectScenarioButton";
    static constexpr const char* kFrameOn = "frame_list_single.png";
    static constexpr const char* kFrameOff = "frame_list_single_dis.png";
    static constexpr const char* kFrameSelected = "frame_list_single_on.png";

    static SelectScenarioButton* create();
    // The row of that id, read with parent as the file's owner; null when the layout cannot be read.
    static SelectScenarioButton* Load(int id, engine::Node* parent);
    ~SelectScenarioButton() override;

    // Kind 0 (level): the value is negative or the player's level reaches it; kind 1 (order): the value is
    // negative or the highest cleared scenario id + 1 reaches it; any other kind: false.
    static bool IsOpenScenario(int kind, int value);

    void SetHighlightedButton(bool on);
    void SetEnableImege(bool on);
    engine::Size getButtonSize() const;

    int GetId() const { return m_id; }
    bool IsLocked() const { return m_locked; }
    bool IsHighlighted() const { return m_highlighted; }
    engine::ControlButton* GetButton() const { return _btnScenario_Item; }
    engine::Label* GetTitle() const { return _tScenarioList_Title; }
    engine::Label* GetDescription() const { return _tScenarioList_Description; }
    engine::Label* GetLockText() const { return _tLock; }
    engine::Node* GetLockNode() const { return _nLock; }

    void onBtn_scenario_item(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    SelectScenarioButton() = default;
    void SetUp(int id);

    int m_id = 0;
    bool m_locked = false;
    bool m_highlighted = false;
    engine::ControlButton* _btnScenario_Item = nullptr;
    engine::Label* _tScenarioList_Title = nullptr;
    engine::Label* _tScenarioList_Title_back = nullptr;
    engine::Label* _tScenarioList_Description = nullptr;
    engine::Node* _nLock = nullptr;
    engine::Label* _tLock = nullptr;
    engine::Label* _tLock_back = nullptr;
};

class SelectScenarioIcon : public engine::Layer,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutNodeListener,
                           public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/SelectScenarioIcon.ccbi";
    static constexpr const char* kLoaderName = "SelectScenarioIcon";

    static SelectScenarioIcon* create();
    static SelectScenarioIcon* Load(int id, engine::Node* parent);
    ~SelectScenarioIcon() override;

    void SetNode(int id);
    void ShowFocus();
    void HideFocus();

    int GetId() const { return m_id; }
    bool IsFocused() const;
    engine::Sprite* GetScenarioSprite() const { return _sScenario; }
    engine::Node* GetClearNode() const { return _nClear; }
    engine::Label* GetDiceName() const { return _tDiceName; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    SelectScenarioIcon() = default;

    int m_id = 0;
    engine::Sprite* _sScenario = nullptr;
    engine::Node* _nFocus = nullptr;
    engine::Node* _nScenarioInfo = nullptr;
    engine::Sprite* _sDiceImage = nullptr;
    engine::Label* _tDiceName = nullptr;
    engine::Label* _tScenarioName = nullptr;
    engine::Node* _nClear = nullptr;
    engine::Label* _tClear = nullptr;
};

class SelectScenarioReward : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/SelectScenarioUiItem.ccbi";
    static constexpr const char* kLoaderName = "SelectScenarioReward";

    static SelectScenarioReward* create();
    static SelectScenarioReward* Load(int id, int slot, engine::Node* parent);
    ~SelectScenarioReward() override;

    // Shows reward group slot (0-4) of the scenario's row by its kind; nothing for an empty group.
    void SetReward(int id, int slot);
    void SetGeneralCard(int generalId);

    // The group of the reward shown ("_nCardLord", "_nCardGeneral", "_nGameMoney", "_nCube"), or "".
    std::string GetShownGroup() const;
    engine::Label* GetCountLabel() const { return _tItemCount; }
    engine::Label* GetMoneyLabel() const { return _vGameMoney; }
    engine::Sprite* GetMoneySprite() const { return _sGameMoney; }
    engine::Label* GetCardCountLabel() const { return _tCardCount; }
    engine::Label* GetLordName() const { return _tName; }
    engine::Label* GetGeneralName() const { return _generalNameLabel; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    SelectScenarioReward() = default;
    void ShowAmount(const char* picture, int minimum, int maximum, int colour);

    int m_id = 0;
    int m_slot = 0;
    engine::Node* _nCardLord = nullptr;
    engine::Sprite* _sBack = nullptr;
    engine::Sprite* _sFace = nullptr;
    engine::Sprite* _sFrame = nullptr;
    engine::Label* _tName = nullptr;
    engine::Label* _tLevelBack = nullptr;
    engine::Label* _tLevel = nullptr;
    engine::Node* _nCube = nullptr;
    engine::Sprite* _sCube = nullptr;
    engine::Node* _nGameMoney = nullptr;
    engine::Sprite* _sGameMoney = nullptr;
    engine::Label* _vGameMoney = nullptr;
    engine::Node* _nCardGeneral = nullptr;
    engine::Sprite* _cardBgFrame = nullptr;
    engine::Sprite* _generalSprite = nullptr;
    engine::Sprite* _cardOutLineFrame = nullptr;
    engine::Label* _generalNameLabel = nullptr;
    engine::Label* _intLabel = nullptr;
    engine::Label* _strLabel = nullptr;
    engine::Label* _hpLabel = nullptr;
    engine::Label* _tCardCount = nullptr;
    engine::Label* _tItemCount = nullptr;
};
