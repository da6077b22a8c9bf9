// One player's card of the turn-order show: the lord's portrait, name tag, grade and a five-axis graph
// of his stats (his own and with the cup's bonus), with the card's timelines. Read from
// "common/ccbi/DecideTurnItem.ccbi" (loader "DecideTurnItem") for the turn-order popup. GL thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class DrawNode;
class Label;
class Sprite;
}  // namespace engine

class DecideTurnItem : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/DecideTurnItem.ccbi";
    static constexpr const char* kLoaderName = "DecideTurnItem";
    static constexpr int kStats = 5;

    // A lord's five stats (soldier, building, life, fortress, dice): his own, and with the cup.
    struct Stats {
        std::array<int, kStats> own{};
        std::array<int, kStats> full{};
    };

    static DecideTurnItem* create();
    ~DecideTurnItem() override;
    void onExit() override;

    // The card of the player at that turn-order position, read for the owner; null when it cannot be
    // read.
    static DecideTurnItem* Load(int orderPosition, int graphMaximum, engine::Node* owner);
    // The stats of a player's lord (zero without a match or its tables).
    static Stats StatsOf(int player);
    // The scale of the graph for the match's largest stat m: 100/m above 100, 1 for 71-100, 70/m up to
    // 70, and 1 when m is 0 or less.
    static float GraphScale(int maximum);

    void SetLordStatGraph(int player, int graphMaximum);
    void refreshStaticTexts();
    void runAnimation(const std::string& name);
    void SetOrderResult(const std::string& frameName);

    int GetOrderPosition() const { return m_orderPosition; }
    int GetPlayerIndex() const { return m_player; }
    int GetLordId() const { return m_lordId; }
    bool IsEnded() const { return m_ended; }
    void ClearEnded() { m_ended = false; }
    // The graph's points (soldier, dice, fortress, life, building): with the cup, and the lord's own.
    const std::vector<engine::Vec2>& GetCupPolygon() const { return m_cupPoints; }
    const std::vector<engine::Vec2>& GetOwnPolygon() const { return m_ownPoints; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.List(); }

private:
    DecideTurnItem();

    LayoutMembers m_members;
    engine::Node* _rootNode = nullptr;
    engine::Node* _nodeStatGraph = nullptr;
    engine::Label* _tStaticSoldier = nullptr;
    engine::Label* _tStaticBuilding = nullptr;
    engine::Label* _tStaticDice = nullptr;
    engine::Label* _tStaticFortress = nullptr;
    engine::Label* _tStaticLife = nullptr;
    engine::Node* _nodeSoldierMax = nullptr;
    engine::Node* _nodeBuildingMax = nullptr;
    engine::Node* _nodeLifeMax = nullptr;
    engine::Node* _nodeFortressMax = nullptr;
    engine::Node* _nodeDiceMax = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Sprite* _sOredrResult = nullptr;
    engine::Label* _vOrderNum_1 = nullptr;
    engine::Label* _vOrderNum_234 = nullptr;
    engine::Label* _tFirst = nullptr;
    engine::Sprite* _sUserNameCard = nullptr;
    engine::Sprite* _sGrade = nullptr;
    engine::Label* _tUserName = nullptr;

    engine::LayoutAnimationManager* m_animations = nullptr;
    int m_orderPosition = 0;
    int m_player = 0;
    int m_lordId = 0;
    engine::DrawNode* m_cupGraph = nullptr;  // retained
    engine::DrawNode* m_ownGraph = nullptr;  // retained
    std::vector<engine::Vec2> m_cupPoints;
    std::vector<engine::Vec2> m_ownPoints;
    bool m_ended = false;
};
