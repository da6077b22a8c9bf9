// One line of the winning-condition popup: a description, or a text cut into two or three labels,
// placed by language. Read from "common/ccbi/WinningConditionItem.ccbi" (loader
// "WinningConditionItem") for the popup. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
}

class WinningConditionItem : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/WinningConditionItem.ccbi";
    static constexpr const char* kLoaderName = "WinningConditionItem";

    static WinningConditionItem* create();
    static WinningConditionItem* Load(engine::Node* owner);

    // One, two or three pieces: the description, or the two- or three-label form.
    void SetText(const std::vector<std::string>& pieces);
    void SetTextposition();
    void runAnimation(const std::string& name);

    void SetSlot(int slot) { m_slot = slot; }
    int GetSlot() const { return m_slot; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.List(); }

private:
    WinningConditionItem();

    LayoutMembers m_members;
    engine::Label* _tDescription = nullptr;
    engine::Node* _nTwoText = nullptr;
    engine::Label* _tTwoText_1 = nullptr;
    engine::Label* _tTwoText_2 = nullptr;
    engine::Node* _nThreeText = nullptr;
    engine::Label* _tthreeText_1 = nullptr;
    engine::Label* _tthreeText_2 = nullptr;
    engine::Label* _tthreeText_3 = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;
    int m_slot = 0;
};
