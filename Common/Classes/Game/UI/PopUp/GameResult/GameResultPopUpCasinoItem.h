// One covered bowl of the reward casino: it shows the reward it is given (a picture and an amount) and
// reports a touch of its button to its owner with Callback(33, boxed bowl index), only while the button
// is on. Timelines "close" (then "idle"), "idle", "wait" and "open".
// Layout "common/ccbi/GameResultPopUpCasinoItem.ccbi", loader "GameResultPopUpCasinoItem". GL thread only.
#pragma once

#include <cstdint>

#include "Common/Classes/Game/Communication/RewardRecords.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class GameResultPopUpCasinoItem : public engine::Layer,
                                  public engine::LayoutMemberAssigner,
                                  public engine::LayoutSelectorResolver,
                                  public engine::LayoutNodeListener,
                                  public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameResultPopUpCasinoItem.ccbi";
    static constexpr const char* kLoaderName = "GameResultPopUpCasinoItem";

    static GameResultPopUpCasinoItem* create();
    // Reads a bowl with the node as the layout's owner; null when it cannot be read.
    static GameResultPopUpCasinoItem* Load(engine::Node* parent);
    ~GameResultPopUpCasinoItem() override;
    void onExit() override;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetOwner(CallbackInterface* owner) { m_owner = owner; }

    // Shows the reward: its picture by kind (a cube shows its "cube" row's picture and no amount; a flag
    // is shown at half scale) and its amount as "x<n>".
    void Set(const _RewardItem& item);
    // Shows no reward (one the server named that is not among the items).
    void SetEmpty();
    // Button on, timeline "wait".
    void Wait();
    // Button off, timeline "open".
    void Open();
    // Button off, timeline "idle".
    void Stop();
    // Timeline "close", then "idle".
    void Close();
    void SetEnableButton(bool on);
    bool IsButtonEnabled() const;

    void onBtn_Select(engine::Ref*, engine::ControlEvent);

    int GetKind() const { return m_kind; }
    int GetAmount() const { return m_amount; }
    const std::string& GetTimeline() const { return m_timeline; }
    engine::Node* GetRewardNode() const { return _nReward; }
    engine::Sprite* GetRewardSprite() const { return _sReward; }
    engine::Label* GetAmountLabel() const { return _vAmount; }
    engine::ControlButton* GetSelectButton() const { return _btnSelect; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    GameResultPopUpCasinoItem() = default;
    void Run(const char* timeline);
    void onTimelineEnded(const std::string& name);

    engine::Node* _nReward = nullptr;
    engine::Sprite* _sReward = nullptr;
    engine::Label* _vAmount = nullptr;
    engine::ControlButton* _btnSelect = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;
    std::string m_timeline;
    int m_kind = -1;
    int m_amount = 0;
    int m_index = 0;
    CallbackInterface* m_owner = nullptr;
};
