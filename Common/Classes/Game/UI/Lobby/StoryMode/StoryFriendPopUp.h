// The story friends popup: the player's friends who stand on the pressed friend marker's stage, one row
// each (lord portrait, grade stars, upgrade costume, emblem, national flag, name), the first friend on
// top. While it is open any touch that ends anywhere on the screen asks the target to close it (37).
// StoryFriendPopUpItem is one row.
//
// Layouts "common/ccbi/StoryFriendPopUp.ccbi" and "common/ccbi/StoryFriendPopUpItem.ccbi" (loaders of
// the same names). GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class StoryFriendPopUpItem : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryFriendPopUpItem.ccbi";
    static constexpr const char* kLoaderName = "StoryFriendPopUpItem";

    static StoryFriendPopUpItem* create();
    static StoryFriendPopUpItem* Load(engine::Node* owner);
    ~StoryFriendPopUpItem() override;
    // The row of the friend at that position of the lobby's friend list.
    void Set(int friendIndex);
    // The row's size: its background's.
    const engine::Size& getContentSize() const;
    int GetFriendIndex() const { return m_index; }
    engine::Label* GetName() const { return _tUserName; }
    engine::Sprite* GetFlag() const { return _sFlag; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryFriendPopUpItem();
    int m_index = -1;
    MemberTable m_members;
    engine::Node* _sListItemBG = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sEmblem = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::Sprite* _sFlag = nullptr;
    engine::Sprite* _sGrade = nullptr;
};

class StoryFriendPopUp : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryFriendPopUp.ccbi";
    static constexpr const char* kLoaderName = "StoryFriendPopUp";
    static constexpr CallbackType kClose = static_cast<CallbackType>(37);
    // Ahead of every button and list of the screen: the popup takes all touches while it is open.
    static constexpr int kTouchPriority = -256;

    static StoryFriendPopUp* create();
    static StoryFriendPopUp* Load(engine::Node* owner);
    ~StoryFriendPopUp() override;
    bool init() override;
    void onEnter() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    // Collects the friends on the clicked world's area and builds the list.
    void Set(int stageId);
    bool touchBegan(engine::Touch*) override { return true; }
    void touchEnded(engine::Touch*) override;

    int GetStageId() const { return m_stageId; }
    const std::vector<int>& GetFriends() const { return m_friends; }
    const std::vector<StoryFriendPopUpItem*>& GetRows() const { return m_rows; }
    engine::ScrollView* GetScroll() const { return _scroll; }
    engine::Label* GetTitle() const { return _tTitle; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryFriendPopUp();
    void BuildList();

    CallbackInterface* m_target = nullptr;
    int m_stageId = 0;
    std::vector<int> m_friends;
    std::vector<StoryFriendPopUpItem*> m_rows;  // children of the scroll layer
    MemberTable m_members;
    engine::ScrollView* _scroll = nullptr;
    engine::Label* _tStaticNoRecorder = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Label* _tTitle = nullptr;
};
