/*
 * Builds the card that presents one player of the turn order: name, lord, colour tag and a
 * five-axis stat graph. Load is the entry point; it has the layout reader create the card, bind
 * its nodes through assignMember and hand over the animation manager, and then fills the card from
 * the match record. The graph draws two polygons, the lord's own stats and the same stats with the
 * cup's bonus, at a scale set by the caller's maximum. m_ended records that an animation has
 * finished or could not start.
 */
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnItem.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/DrawNode.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Stat indices of the lord row and of the graph's axes.
enum Stat { kSoldier = 0, kBuilding = 1, kLife = 2, kFortress = 3, kDice = 4 };

}  // namespace

DecideTurnItem* DecideTurnItem::create() {
    auto* item = new DecideTurnItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The strings are the keys that assignMember looks up, so keep them as they stand, "_sOredrResult"
// included.
DecideTurnItem::DecideTurnItem() {
    m_members.Declare("_rootNode", _rootNode);
    m_members.Declare("_nodeStatGraph", _nodeStatGraph);
    m_members.Declare("_tStaticSoldier", _tStaticSoldier);
    m_members.Declare("_tStaticBuilding", _tStaticBuilding);
    m_members.Declare("_tStaticDice", _tStaticDice);
    m_members.Declare("_tStaticFortress", _tStaticFortress);
    m_members.Declare("_tStaticLife", _tStaticLife);
    m_members.Declare("_nodeSoldierMax", _nodeSoldierMax);
    m_members.Declare("_nodeBuildingMax", _nodeBuildingMax);
    m_members.Declare("_nodeLifeMax", _nodeLifeMax);
    m_members.Declare("_nodeFortressMax", _nodeFortressMax);
    m_members.Declare("_nodeDiceMax", _nodeDiceMax);
    m_members.Declare("_sLordImage", _sLordImage);
    m_members.Declare("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Declare("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Declare("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Declare("_sOredrResult", _sOredrResult);
    m_members.Declare("_vOrderNum_1", _vOrderNum_1);
    m_members.Declare("_vOrderNum_234", _vOrderNum_234);
    m_members.Declare("_tFirst", _tFirst);
    m_members.Declare("_sUserNameCard", _sUserNameCard);
    m_members.Declare("_sGrade", _sGrade);
    m_members.Declare("_tUserName", _tUserName);
}

// Gives back the references that SetLordStatGraph keeps on the two polygons.
DecideTurnItem::~DecideTurnItem() {
    engine::safeRelease(m_cupGraph);
    engine::safeRelease(m_ownGraph);
}

void DecideTurnItem::onExit() {
    // The callback captures this, so it is removed before the card leaves the scene; a sequence
    // ending later could otherwise write to a deleted card.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// Names meant for another target, such as the owner given to the reader, are refused here.
bool DecideTurnItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Assign(name, node);
}

void DecideTurnItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
    // The sequence name is ignored: the end of any sequence sets the flag.
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string&) { m_ended = true; });
}

// Returns null only if the layout could not be read as a card. A position without a match or a
// record still gives a card, left as laid out.
DecideTurnItem* DecideTurnItem::Load(int orderPosition, int graphMaximum, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // Must come before the read: the reader needs the loader name to create a DecideTurnItem, and
    // the cast below would otherwise give null.
    library->registerClass<DecideTurnItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* item = dynamic_cast<DecideTurnItem*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (item == nullptr) {
        engine::logError("DecideTurnItem: the card could not be read");
        return nullptr;
    }
    item->m_orderPosition = orderPosition;
    const GamePlayingData* match = MatchPopUpBase::Match();
    const GamePlayerData* record = match != nullptr ? match->GetPlayerDataFromOrder(orderPosition) : nullptr;
    if (record == nullptr) return item;
    item->m_player = record->GetPlayerIndex();
    item->m_lordId = record->GetLordData().GetLordID();
    MatchPopUpBase::SetLabel(item->_tUserName, record->GetName());
    const _LORD_DATA* lord = MatchPopUpBase::LordRow(item->m_lordId);
    if (lord != nullptr) {
        SetGradeSprite(item->_sGrade, IntToString(lord->grade));
        SetGeneralImage(item->_sLordImage, 2, lord->resourceName);
    }
    // Colours count from 0 and the tag frames from 1, so colour 0 shows "UI_game_tag_1.png".
    MatchPopUpBase::ShowFrame(item->_sUserNameCard,
                              "UI_game_tag_" + std::to_string(record->GetColor() + 1) + ".png");
    SetCharacterUpgradeSet(item->_nCharacterUpgrade, item->_sCharacterUpgradeHat,
                           item->_sCharacterUpgradeCloth, item->m_lordId);
    item->SetLordStatGraph(item->m_player, graphMaximum);
    // An end reported while the card was being loaded must not pass for the end of a later
    // animation.
    item->m_ended = false;
    return item;
}

// Works out each stat twice: own is the lord's base plus the increase for his level, full adds the
// cup's bonus. Without a match, record, tables or lord row the default Stats come back; a missing
// cup or upgrade row only means less bonus.
DecideTurnItem::Stats DecideTurnItem::StatsOf(int player) {
    Stats stats;
    const GamePlayingData* match = MatchPopUpBase::Match();
    const GamePlayerData* record = match != nullptr ? match->GetPlayerData(player) : nullptr;
    const IGameTableSource* tables = match != nullptr ? match->Tables() : nullptr;
    if (record == nullptr || tables == nullptr) return stats;
    const GameLordData& lordData = record->GetLordData();
    const GameLordRow* lord = tables->GetLord(lordData.GetLordID());
    if (lord == nullptr) return stats;
    const GameCupRow* cup = tables->GetCup(record->GetCupID());
    const GameCupUpgradeRow* upgrade = tables->GetCupUpgrade(record->GetCupUpgradeLevel());
    for (int s = 0; s < kStats; ++s) {
        int own = lord->baseStat[s];
        if (const GameLordStatUpRow* up = tables->GetLordStatUp(lord->statUpKey[s], lordData.GetLordLevel()))
            own += up->increase;
        int bonus = 0;
        if (cup != nullptr && cup->statBonus[s] > 0) {
            const int percent = upgrade != nullptr ? upgrade->percent : 0;
            // The upgrade's percent comes on top of the whole bonus: a bonus of 10 with an upgrade
            // of 20 percent is taken at 120 percent and gives 12, so an own value of 50 becomes
            // 62. Without an upgrade row it stays at 100 percent.
            bonus = GetRoundingUpValueFromPercent(cup->statBonus[s], percent + 100);
        }
        stats.own[s] = own;
        stats.full[s] = own + bonus;
    }
    return stats;
}

// Fits the largest stat to the graph. Above 100 it is shrunk to 100 (125 gives 0.8), from 71 to
// 100 it keeps its true size, and up to 70 it is enlarged to 70 (50 gives 1.4). Cards are
// comparable only if they get the same maximum.
float DecideTurnItem::GraphScale(int maximum) {
    // A match without stats draws nothing at its true scale rather than dividing by zero.
    if (maximum <= 0) return 1.0f;
    if (maximum > 100) return 100.0f / static_cast<float>(maximum);
    if (maximum > 70) return 1.0f;
    return 70.0f / static_cast<float>(maximum);
}

void DecideTurnItem::SetLordStatGraph(int player, int graphMaximum) {
    const Stats stats = StatsOf(player);
    const float k = GraphScale(graphMaximum);
    // The polygon's corners are joined in this order, which differs from the order of the stat
    // indices, so each axis node carries its own index.
    const std::array<std::pair<engine::Node*, int>, kStats> axes = {
        std::make_pair(_nodeSoldierMax, static_cast<int>(kSoldier)),
        std::make_pair(_nodeDiceMax, static_cast<int>(kDice)),
        std::make_pair(_nodeFortressMax, static_cast<int>(kFortress)),
        std::make_pair(_nodeLifeMax, static_cast<int>(kLife)),
        std::make_pair(_nodeBuildingMax, static_cast<int>(kBuilding))};
    m_ownPoints.clear();
    m_cupPoints.clear();
    for (const auto& axis : axes) {
        // The axis node marks the value 100, and a corner lies at value * k / 100 of the way to
        // it: with a maximum of 125 (k 0.8), a stat of 50 lies at 0.4. A missing axis node puts
        // its corner at the origin.
        const engine::Vec2 tip = axis.first != nullptr ? axis.first->getPosition() : engine::Vec2();
        const float own = static_cast<float>(stats.own[axis.second]) * k * 0.01f;
        const float full = static_cast<float>(stats.full[axis.second]) * k * 0.01f;
        m_ownPoints.emplace_back(tip.x * own, tip.y * own);
        m_cupPoints.emplace_back(tip.x * full, tip.y * full);
    }
    if (_nodeStatGraph != nullptr) {
        engine::DrawNode* cup = engine::DrawNode::create();
        cup->drawPolygon(m_cupPoints, engine::Color4F(1.0f, 0.5f, 0.0f, 0.6f), 0.5f,
                         engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
        engine::DrawNode* own = engine::DrawNode::create();
        own->drawPolygon(m_ownPoints, engine::Color4F(1.0f, 0.78f, 0.31f, 0.9f), 0.5f,
                         engine::Color4F(1.0f, 0.78f, 0.31f, 1.0f));
        // The cup polygon goes in first so that the own one is drawn over it; as full is at least
        // own, the cup's share shows as a rim around it.
        _nodeStatGraph->addChild(cup);
        _nodeStatGraph->addChild(own);
        // The card holds its own references beside the parent's; the destructor releases them.
        engine::safeAssign(m_cupGraph, cup);
        engine::safeAssign(m_ownGraph, own);
    }
    refreshStaticTexts();
}

// Writes only wording that depends on no player, so it can run again without touching the name,
// the pictures or the graph.
void DecideTurnItem::refreshStaticTexts() {
    MatchPopUpBase::SetLabel(_tStaticSoldier, MatchPopUpBase::Text("graph_static_text_soldier"));
    MatchPopUpBase::SetLabel(_tStaticBuilding, MatchPopUpBase::Text("graph_static_text_building"));
    MatchPopUpBase::SetLabel(_tStaticDice, MatchPopUpBase::Text("graph_static_text_dice"));
    MatchPopUpBase::SetLabel(_tStaticFortress, MatchPopUpBase::Text("graph_static_text_fortress"));
    MatchPopUpBase::SetLabel(_tStaticLife, MatchPopUpBase::Text("graph_static_text_life"));
    MatchPopUpBase::SetLabel(_tFirst, MatchPopUpBase::Text("decideturnitem_first"));
    MatchPopUpBase::SetLabel(_vOrderNum_1, "1");
}

void DecideTurnItem::runAnimation(const std::string& name) {
    // Without a manager or a sequence of that name no completed callback would come, so the end is
    // reported at once and nobody waits for it in vain.
    if (m_animations == nullptr || !m_animations->runSequence(name)) m_ended = true;
}

void DecideTurnItem::SetOrderResult(const std::string& frameName) {
    MatchPopUpBase::ShowFrame(_sOredrResult, frameName);
}
