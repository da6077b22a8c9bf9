// One row of the reward cube page's reward list: a reward of a "cube" row with its icon (or the lord's
// card for a lord), its description and its amount in the reward kind's colour.
// Layout "common/ccbi/LobbyCubeItem.ccbi", loader "CubeRewardItem". GL thread only.
#pragma once

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

class CubeRewardItem : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyCubeItem.ccbi";
    static constexpr const char* kLoaderName = "CubeRewardItem";

    static CubeRewardItem* create();
    ~CubeRewardItem() override;
    bool init() override;
    // Reads a row and fills it from the reward; null when the file cannot be read.
    static CubeRewardItem* Load(const _CUBE_REWARD& reward);
    void Init(const _CUBE_REWARD& reward);
    // The size of "_layerSize", 2 points higher.
    engine::Size GetSize() const;

    // The picture frame and the item colour (EItemColorType) of a reward kind; "" and -1 for a kind
    // drawn otherwise (a lord, a lord pack, a cube) or not at all.
    static const char* IconOf(int kind);
    static int ColourOf(int kind, int id);

    engine::Node* GetItemNode() const { return _nItem; }
    engine::Node* GetLordNode() const { return _nLord; }
    engine::Sprite* GetItemSprite() const { return _sItem; }
    engine::Label* GetAmountLabel() const { return _vAmount; }
    engine::Label* GetLongAmountLabel() const { return _vAmountLong; }
    engine::Label* GetDescriptionLabel() const { return _tDescription; }
    int GetColour() const { return m_colour; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    CubeRewardItem() = default;

    int m_colour = -1;
    // Retained.
    engine::Node* _layerSize = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::Label* _vAmount = nullptr;
    engine::Label* _vAmountLong = nullptr;
    engine::Node* _nItem = nullptr;
    engine::Sprite* _sItem = nullptr;
    engine::Node* _nLord = nullptr;
    engine::Sprite* _sBack = nullptr;
    engine::Sprite* _sFace = nullptr;
    engine::Sprite* _sFrame = nullptr;
    engine::Label* _tName = nullptr;
    engine::Label* _tLevelBack = nullptr;
    engine::Label* _tLevel = nullptr;
};
