#include "Common/Classes/Game/Models/Map/MapMarkers.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Models/Map/MapObjectTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

void SetFrame(engine::Sprite* sprite, const std::string& frame) {
    if (sprite != nullptr && engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame))
        sprite->setSpriteFrame(frame);
}

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void Tint(engine::Node* node, const engine::Color3B& color) {
    if (node != nullptr) node->setColor(color);
}

int TableIcon(int chestId) {
    const auto* table = DataManager::Instance()->GetTable<TreasureChestData>("treasurechest");
    if (table == nullptr) return -1;
    for (const auto& row : table->GetContainer()) {
        if (row != nullptr && row->id == chestId) return row->icon;
    }
    return -1;
}

MapTreasureChestIcon::IconLookup& IconLookupSlot() {
    static MapTreasureChestIcon::IconLookup lookup;
    return lookup;
}

}  // namespace

// ---- MapRecruiting

MapRecruiting* MapRecruiting::create() {
    return Autoreleased(new MapRecruiting());
}

MapRecruiting* MapRecruiting::Load(engine::Ref* owner) {
    return LoadAs<MapRecruiting>("MapRecruiting", "common/ccbi/Z_MapRecruiting.ccbi", owner);
}

MapRecruiting::~MapRecruiting() {
    engine::safeRelease(_sRecruiting);
}

bool MapRecruiting::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sRecruiting", _sRecruiting);
    return false;
}

void MapRecruiting::RunAnimation(const std::string& name, int colour) {
    if (getCurrentTimeline() == "MapCastleSolOut") return;
    setVisible(true);
    SetRecruitingColor(name == "MapCastleSolOut" ? m_colour : colour);
    m_colour = colour;
    runTimeline(name);
}

void MapRecruiting::SetRecruitingColor(int colour) {
    m_image = MapObjectTables::RecruitingImage(colour);
    SetFrame(_sRecruiting, m_image);
    if (_sRecruiting != nullptr) _sRecruiting->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
}

void MapRecruiting::onTimelineEnded(const std::string& name) {
    if (name == "MapCastleSolOut") setVisible(false);
}

// ---- MapGarden

MapGarden* MapGarden::create() {
    return Autoreleased(new MapGarden());
}

MapGarden* MapGarden::Load(engine::Ref* owner) {
    return LoadAs<MapGarden>("MapGarden", "common/ccbi/MapGarden.ccbi", owner);
}

void MapGarden::onEnter() {
    MapObject::onEnter();
    runTimeline("idle");
}

void MapGarden::onTimelineEnded(const std::string& name) {
    if (name == "clean") runTimeline("idle");
    if (name == "contaminate") runTimeline("poison");
}

// ---- MapTreasureChestIcon

void MapTreasureChestIcon::SetIconLookup(IconLookup lookup) {
    IconLookupSlot() = std::move(lookup);
}

MapTreasureChestIcon* MapTreasureChestIcon::create() {
    return Autoreleased(new MapTreasureChestIcon());
}

MapTreasureChestIcon* MapTreasureChestIcon::Load(engine::Ref* owner) {
    return LoadAs<MapTreasureChestIcon>("MapTreasureChestIcon", "common/ccbi/InGameBox.ccbi", owner);
}

MapTreasureChestIcon::~MapTreasureChestIcon() {
    engine::safeRelease(_sChestIcon);
}

bool MapTreasureChestIcon::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sChestIcon", _sChestIcon);
    return false;
}

void MapTreasureChestIcon::onEnter() {
    MapObject::onEnter();
    const IconLookup& lookup = IconLookupSlot();
    const int icon = lookup ? lookup(m_chestId) : TableIcon(m_chestId);
    if (icon >= 0 && _sChestIcon != nullptr) SetTreasureChestIcon(_sChestIcon, icon);
}

void MapTreasureChestIcon::Set(int cellIndex, int chestId) {
    m_cellIndex = cellIndex;
    m_chestId = chestId;
}

void MapTreasureChestIcon::Getting() {
    runTimeline("get");
}

void MapTreasureChestIcon::onTimelineEnded(const std::string& name) {
    if (name == "get") removeFromParentAndCleanup(true);
}

// ---- MapDiceCount

MapDiceCount* MapDiceCount::create() {
    return Autoreleased(new MapDiceCount());
}

MapDiceCount* MapDiceCount::Load(engine::Ref* owner) {
    MapDiceCount* object = LoadAs<MapDiceCount>("MapDiceCount", "common/ccbi/MapDiceCount.ccbi", owner);
    if (object == nullptr) return nullptr;
    object->m_fileText = object->_vCount != nullptr ? object->_vCount->getString() : std::string();
    object->setVisible(true);
    object->runTimeline("MapDiceCount");
    return object;
}

void MapDiceCount::Restart() {
    if (_vCount != nullptr) _vCount->setString(m_fileText);
    setVisible(true);
    runTimeline("MapDiceCount");
}

MapDiceCount::~MapDiceCount() {
    engine::safeRelease(_vCount);
}

bool MapDiceCount::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_vCount", _vCount);
    return false;
}

void MapDiceCount::SetCount(int n) {
    if (_vCount != nullptr) _vCount->setString(std::to_string(n));
}

// ---- MapBookIcon

MapBookIcon* MapBookIcon::create() {
    return Autoreleased(new MapBookIcon());
}

MapBookIcon* MapBookIcon::Load(engine::Ref* owner) {
    MapBookIcon* object = LoadAs<MapBookIcon>("MapBookIcon", "common/ccbi/MapBookIcon.ccbi", owner);
    if (object == nullptr) return nullptr;
    object->setScale(1.3f);
    object->runTimeline("MapBookDefault");
    object->setVisible(false);
    return object;
}

MapBookIcon::~MapBookIcon() {
    for (engine::Node** node : {&_nInt1, &_nStr1, &_nInt2, &_nStr2, &_nSecond, &_nSecondValue})
        engine::safeRelease(*node);
    for (engine::Sprite** sprite : {&_sCount1, &_sPlus1, &_sCount2, &_sPlus2})
        engine::safeRelease(*sprite);
}

bool MapBookIcon::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nInt1", _nInt1);
    LAYOUT_BIND_MEMBER(this, "_nStr1", _nStr1);
    LAYOUT_BIND_MEMBER(this, "_nInt2", _nInt2);
    LAYOUT_BIND_MEMBER(this, "_nStr2", _nStr2);
    LAYOUT_BIND_MEMBER(this, "_sCount1", _sCount1);
    LAYOUT_BIND_MEMBER(this, "_sPlus1", _sPlus1);
    LAYOUT_BIND_MEMBER(this, "_sCount2", _sCount2);
    LAYOUT_BIND_MEMBER(this, "_sPlus2", _sPlus2);
    LAYOUT_BIND_MEMBER(this, "_nSecond", _nSecond);
    LAYOUT_BIND_MEMBER(this, "_nSecondValue", _nSecondValue);
    return false;
}

void MapBookIcon::showBonus(int kind, int amount, engine::Node* intNode, engine::Node* strNode,
                            engine::Sprite* count, engine::Sprite* plus) {
    SetFrame(count, "UI_game_num_" + std::to_string(amount) + ".png");
    Show(intNode, false);
    Show(strNode, false);
    if (kind == 0) {
        Show(strNode, true);
        Tint(count, engine::Color3B(232, 200, 72));
        Tint(plus, engine::Color3B(232, 200, 72));
    } else if (kind == 1) {
        Show(intNode, true);
        Tint(count, engine::Color3B(0, 146, 243));
        Tint(plus, engine::Color3B(0, 146, 243));
    }
}

void MapBookIcon::setBookInfo(int kind1, int amount1, int nextKind, int nextAmount, int kind2, int amount2) {
    const bool second = kind2 != 3;
    Show(_nSecond, second);
    Show(_nSecondValue, second);
    showBonus(kind1, amount1, _nInt1, _nStr1, _sCount1, _sPlus1);
    if (second) showBonus(kind2, amount2, _nInt2, _nStr2, _sCount2, _sPlus2);
    if (isVisible()) {
        m_nextKind = nextKind;
        m_nextAmount = nextAmount;
        runTimeline(second ? "MapBookDefaultSelectDouble" : "MapBookDefaultSelect");
    } else {
        setVisible(true);
    }
}

void MapBookIcon::onTimelineEnded(const std::string& name) {
    if (name == "MapBookDefaultSelect" || name == "MapBookDefaultSelectDouble") {
        Show(_nSecond, false);
        Show(_nSecondValue, false);
        SetFrame(_sCount1, "UI_game_num_" + std::to_string(m_nextAmount) + ".png");
        Show(_nInt1, false);
        Show(_nStr1, false);
        if (m_nextKind == 1) {
            Show(_nInt1, true);
            Tint(_sCount1, engine::Color3B(0, 146, 243));
        } else if (m_nextKind == 2) {
            Tint(_sCount1, engine::Color3B(232, 50, 72));
            Tint(_sPlus1, engine::Color3B(232, 50, 72));
        } else if (m_nextKind == 0) {
            Show(_nStr1, true);
            Tint(_sCount1, engine::Color3B(232, 200, 72));
        }
        runTimeline("MapBookDefaultSelectIn");
    } else if (name == "MapBookDefaultSelectIn") {
        clearCurrentTimeline();
    }
}

// ---- the plain markers

void MapPlainMarker::RunAnimation() {
    setVisible(true);
    // It loops, and nothing follows its end: a hidden marker then sleeps through its rounds.
    runTimeline("MapCastleDefault", false);
}

#define MORVEL_PLAIN_MARKER_IMPL(NAME, FILE)             \
    NAME* NAME::create() {                               \
        return Autoreleased(new NAME());                 \
    }                                                    \
    const char* NAME::LayoutFile() {                     \
        return FILE;                                     \
    }                                                    \
    NAME* NAME::Load(engine::Ref* owner) {               \
        NAME* object = LoadAs<NAME>(#NAME, FILE, owner); \
        if (object != nullptr) object->RunAnimation();   \
        return object;                                   \
    }

MORVEL_PLAIN_MARKER_IMPL(MapArrowEffect, "common/ccbi/Z_MapArrowEffect.ccbi")
MORVEL_PLAIN_MARKER_IMPL(MapArrowBottomEffect, "common/ccbi/MapArrowBottomEffect.ccbi")
MORVEL_PLAIN_MARKER_IMPL(MapCloseEffect, "common/ccbi/Z_MapCloseEffect.ccbi")
MORVEL_PLAIN_MARKER_IMPL(MapDankiEffect, "common/ccbi/Z_MapDankiEffect.ccbi")
MORVEL_PLAIN_MARKER_IMPL(MapDankiClickEffect, "common/ccbi/Z_MapDankiClick.ccbi")
