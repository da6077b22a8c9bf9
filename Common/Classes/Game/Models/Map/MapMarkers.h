// The smaller map objects: the recruiting marker over a fortress, the garden, the treasure chest, the
// dice-count bubble, the library's bonus icon and the plain markers (arrows, close, warp, warp click).
// GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Classes/Game/Models/Map/MapObject.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// Shows "MapCastleSolIn" in the owner colour; after "MapCastleSolOut" it hides and ignores every request.
class MapRecruiting : public MapObject {
public:
    static MapRecruiting* create();
    static MapRecruiting* Load(engine::Ref* owner);  // "common/ccbi/Z_MapRecruiting.ccbi"
    ~MapRecruiting() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    void RunAnimation(const std::string& name, int colour);
    void SetRecruitingColor(int colour);
    int getColour() const { return m_colour; }
    engine::Sprite* getSprite() const { return _sRecruiting; }
    const std::string& getImage() const { return m_image; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapRecruiting() = default;
    engine::Sprite* _sRecruiting = nullptr;
    int m_colour = 4;
    std::string m_image;
};

// The recovery centre's garden: "idle", and the poison changes "contaminate" (then "poison") and "clean"
// (then "idle").
class MapGarden : public MapObject {
public:
    static MapGarden* create();
    static MapGarden* Load(engine::Ref* owner);  // "common/ccbi/MapGarden.ccbi"
    void onEnter() override;
    void RunAnimation(const std::string& name) { runTimeline(name); }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapGarden() = default;
};

// A treasure chest on a cell: its icon comes from the chest's row when it enters the scene; "get" plays
// when it is taken, after which it removes itself.
class MapTreasureChestIcon : public MapObject {
public:
    // The icon number of a chest id, or -1 when unknown. The default reads the "treasurechest" table.
    using IconLookup = std::function<int(int chestId)>;
    static void SetIconLookup(IconLookup lookup);

    static MapTreasureChestIcon* create();
    static MapTreasureChestIcon* Load(engine::Ref* owner);  // "common/ccbi/InGameBox.ccbi"
    ~MapTreasureChestIcon() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;

    void Set(int cellIndex, int chestId);
    void Getting();
    int getCellIndex() const { return m_cellIndex; }
    int getChestId() const { return m_chestId; }
    engine::Sprite* getIcon() const { return _sChestIcon; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapTreasureChestIcon() = default;
    engine::Sprite* _sChestIcon = nullptr;
    int m_cellIndex = -1;
    int m_chestId = 0;
};

// The number of steps shown on a cell ahead of the player.
class MapDiceCount : public MapObject {
public:
    static MapDiceCount* create();
    static MapDiceCount* Load(engine::Ref* owner);  // "common/ccbi/MapDiceCount.ccbi"
    ~MapDiceCount() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void SetCount(int n);
    // Taken off the board and shown again: as Load leaves a new one (no count, shown, its timeline
    // started).
    void Restart();
    engine::Label* getLabel() const { return _vCount; }

private:
    MapDiceCount() = default;
    engine::Label* _vCount = nullptr;
    std::string m_fileText;  // the count's text as the file gives it
};

// The library cell's bonus icon: one or two bonuses (kind 0 strength, 1 intellect; a second kind 3 means
// none); a change on a visible icon plays the select timeline and shows the next bonus when it ends.
class MapBookIcon : public MapObject {
public:
    static MapBookIcon* create();
    static MapBookIcon* Load(engine::Ref* owner);  // "common/ccbi/MapBookIcon.ccbi"
    ~MapBookIcon() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    void setBookInfo(int kind1, int amount1, int nextKind, int nextAmount, int kind2, int amount2);
    void setColor(const engine::Color3B&) override {}
    int getNextKind() const { return m_nextKind; }
    int getNextAmount() const { return m_nextAmount; }

    engine::Node* _nInt1 = nullptr;
    engine::Node* _nStr1 = nullptr;
    engine::Node* _nInt2 = nullptr;
    engine::Node* _nStr2 = nullptr;
    engine::Sprite* _sCount1 = nullptr;
    engine::Sprite* _sPlus1 = nullptr;
    engine::Sprite* _sCount2 = nullptr;
    engine::Sprite* _sPlus2 = nullptr;
    engine::Node* _nSecond = nullptr;
    engine::Node* _nSecondValue = nullptr;

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapBookIcon() = default;
    void showBonus(int kind, int amount, engine::Node* intNode, engine::Node* strNode, engine::Sprite* count,
                   engine::Sprite* plus);
    int m_nextKind = 0;
    int m_nextAmount = 0;
};

// The plain markers: shown running "MapCastleDefault"; RunAnimation shows and runs it again.
class MapPlainMarker : public MapObject {
public:
    void RunAnimation();
};

#define MORVEL_PLAIN_MARKER(NAME)              \
    class NAME : public MapPlainMarker {       \
    public:                                    \
        static NAME* create();                 \
        static NAME* Load(engine::Ref* owner); \
        static const char* LayoutFile();       \
                                               \
    private:                                   \
        NAME() = default;                      \
    }

MORVEL_PLAIN_MARKER(MapArrowEffect);        // "common/ccbi/Z_MapArrowEffect.ccbi"
MORVEL_PLAIN_MARKER(MapArrowBottomEffect);  // "common/ccbi/MapArrowBottomEffect.ccbi"
MORVEL_PLAIN_MARKER(MapCloseEffect);        // "common/ccbi/Z_MapCloseEffect.ccbi"
MORVEL_PLAIN_MARKER(MapDankiEffect);        // "common/ccbi/Z_MapDankiEffect.ccbi"
MORVEL_PLAIN_MARKER(MapDankiClickEffect);   // "common/ccbi/Z_MapDankiClick.ccbi"

#undef MORVEL_PLAIN_MARKER
