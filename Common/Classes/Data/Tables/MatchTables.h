// Tables a match reads: board fortresses, artifices, fortune events and dice, battle patterns and values,
// scenario stages and the tutorial scripts.
//
// Each class fills one record per raw row in ConstructFrom() (cells by position, short rows read the
// missing cells as empty) and answers GetData(key) with the lookup style noted beside it
// (see DataAccessor.h). Keyword cells go through the class's own map; an unknown word takes the map's
// fallback value.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Data/DataAccessor.h"

// ---------------------------------------------------------------------------------------------------
// "game_config" (style A)
struct _GAME_CONFIG_DATA {
    int id = 0;
    int energyChargeSeconds = 0;  // seconds per energy point
    int value2 = 0;
    std::string text3;
    std::string text4;
    int value5 = 0;
    int reviewExcept = 0;
};

class GameConfigData : public DataAccessor<_GAME_CONFIG_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GAME_CONFIG_DATA* GetData(int key) const override { return ByPosition(key); }
    const _GAME_CONFIG_DATA* GetData() const { return First(); }
    // The review-exception value of the first record (0 for an empty table).
    int GetReviewExcept() const;
};

// ---------------------------------------------------------------------------------------------------
// "fortress" (style A). Sizes 0..3.
struct _FORTRESS_DATA {
    int id = 0;
    std::string name;
    int toll[4] = {};            // columns 2, 4, 6, 8
    int tributePercent[4] = {};  // columns 3, 5, 7, 9
    int soldiersNeeded[4] = {};  // columns 10..13: soldiers to bring the fortress to that size
    bool important = false;
    int initialSize = 0;  // EFortressSize::Type
    int color = 4;        // EPlayerColor::Type, 4 = none
};

class FortressData : public DataAccessor<_FORTRESS_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _FORTRESS_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record with that fortress id, else the first record.
    virtual const _FORTRESS_DATA* GetDataByIndex(int id) const;
    // "RED" 0, "BLUE" 1, "YELLOW" 2, "GREEN" 3; otherwise 4.
    static int GetUserColorType(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "artifice" (style A)
struct _ARTIFICE_DATA {
    int id = 0;
    int kind = 3;  // EArtificeKind::Type
    std::string name;
    std::string description;
    std::string message;  // question or message format
    int value5 = 0;
    int invocationTime = 8;  // EInvocationTime::Type
    std::string image;       // sprite-frame name without ".png"
};

class ArtificeData : public DataAccessor<_ARTIFICE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ARTIFICE_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record of that kind and invocation time, else the first record.
    const _ARTIFICE_DATA* GetDataFromInvocationTime(int kind, int time) const;
    // "defence" 0, "offence" 1, "support" 2; otherwise 3.
    static int GetArtificeKind(const std::string& word);
    // "immediately" 0, "artificeDefence" 1, "fortressDefense" 2, "confliction" 3, "afterAction" 4,
    // "revival" 5, "absoluteDefence" 6, "volcanoDefence" 7; otherwise 8.
    static int GetInvocationTime(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "goodfortune" and "misfortune" (style A). Good fortune has four values, misfortune five.
struct _FORTUNE_DATA {
    int id = 0;
    std::string name;
    int effect = 4;
    int values[5] = {};
};

class GoodFortuneData : public DataAccessor<_FORTUNE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _FORTUNE_DATA* GetData(int key) const override { return ByPosition(key); }
    // "military" 0, "interest" 1, "hp" 2, "general_hp" 3; otherwise 4.
    static int GetEffectType(const std::string& word);
};

class MisfortuneData : public DataAccessor<_FORTUNE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _FORTUNE_DATA* GetData(int key) const override { return ByPosition(key); }
    static int GetEffectType(const std::string& word) { return GoodFortuneData::GetEffectType(word); }
};

// ---------------------------------------------------------------------------------------------------
// "fortunedice" (style A). Faces 0..5.
struct _FORTUNEDICE_DATA {
    int id = 0;
    std::string image;        // column 19
    std::string name;         // column 20
    std::string description;  // column 21
    int faceKind[6] = {};
    int faceValue[6] = {};
    float faceChance[6] = {};
    int cupBoostFace = 0;  // 0-based face that a cup raises
    std::string caption;   // column 23
    int firstCostType = 10;
    int firstPrice = 0;
    int secondCostType = 10;
    int secondPrice = 0;
};

class FortuneDiceData : public DataAccessor<_FORTUNEDICE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _FORTUNEDICE_DATA* GetData(int key) const override { return ByPosition(key); }
    // "draw" 0, "movement" 1, "onemore" 2, "goodfortune" 3, "misfortune" 4, "artifice" 5, "volunteer" 6,
    // "poison" 7; otherwise 8.
    static int GetType(const std::string& word);
    // "CASH" 1; otherwise 10.
    static int GetCostType(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "battlepattern" (style A): columns 1..5 up to the first empty cell.
struct _BATTLEPATTERN_SIEGE_DATA {
    std::vector<std::string> patterns;
};

class BattlePatternSiegeData : public DataAccessor<_BATTLEPATTERN_SIEGE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _BATTLEPATTERN_SIEGE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "battlepattern_mantoman" (style A): columns 4..7 up to the first empty cell.
struct _BATTLEPATTERN_MANTOMAN_DATA {
    int id = 0;
    int gapLevel = 0;    // 0..5
    std::string result;  // "win" or "lose"
    int value3 = 0;
    std::vector<std::string> patterns;  // hit words
};

class BattlePatternManToManData : public DataAccessor<_BATTLEPATTERN_MANTOMAN_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _BATTLEPATTERN_MANTOMAN_DATA* GetData(int key) const override { return ByPosition(key); }
};

// ---------------------------------------------------------------------------------------------------
// "battle_vars" (style A); a match reads the first record.
struct _BATTLE_VARS_DATA {
    int volcanoDamagePercent = 0;
    int lapSalary = 0;
    int value2 = 0;
    int value3 = 0;
};

class BattleVarsData : public DataAccessor<_BATTLE_VARS_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _BATTLE_VARS_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "evenodd_price" (style A)
struct _EVENODDPRICE_DATA {
    int id = 0;
    int price = 0;
};

class EvenOddPriceData : public DataAccessor<_EVENODDPRICE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _EVENODDPRICE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "treasurechest" (style A)
struct _TREASURECHEST_DATA {
    int id = 0;
    int icon = 0;
};

class TreasureChestData : public DataAccessor<_TREASURECHEST_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _TREASURECHEST_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "national_buff" (style A)
struct _NATIONALBUFF_DATA {
    int id = 0;
    int generalCount = 0;
    int bonusPercent = 0;
};

class NationalbuffData : public DataAccessor<_NATIONALBUFF_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _NATIONALBUFF_DATA* GetData(int key) const override { return ByPosition(key); }
    // n not above the first record's count: the first record; else the first record whose count is n,
    // the first record when none is.
    virtual const _NATIONALBUFF_DATA* GetDataToGneralCount(int n) const;
};

// "voice_type" (style A): the five voice sound effects.
struct _VOICE_TYPE_DATA {
    int id = 0;
    int happy = 0;
    int sad = 0;
    int please = 0;
    int angry = 0;
    int surprise = 0;
};

class VoiceTypeData : public DataAccessor<_VOICE_TYPE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _VOICE_TYPE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "room_emoticon" (style A)
struct _ROOM_EMOTICON_DATA {
    int id = 0;
    std::string name;
};

class RoomEmoticonData : public DataAccessor<_ROOM_EMOTICON_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ROOM_EMOTICON_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "bg_image" (style C)
struct _BGIMAGE_DATA {
    int id = 0;
    int mapId = 0;
    std::string image;
};

class BGImageData : public DataAccessor<_BGIMAGE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _BGIMAGE_DATA* GetData(int) const override { return First(); }
    // The last record of that map id, else the first record.
    const _BGIMAGE_DATA* GetDataFromMapID(int mapId) const;
};

// ---------------------------------------------------------------------------------------------------
// "scenario_artificechance" (style G): every cell after the id is one chance.
struct _SCENARIO_ARTIFICECHANCE_DATA {
    int id = 0;
    std::vector<float> chances;
};

class ScenarioArtificeChanceData : public DataAccessor<_SCENARIO_ARTIFICECHANCE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SCENARIO_ARTIFICECHANCE_DATA* GetData(int key) const override;
    // The single-precision sum, in list order, of the chances of GetData(id); 0 for an empty table.
    float GetMaxPercent(int id) const;
};

// "scenario_third_dicechance" (style G): six chances.
struct _SCENARIO_THIRDDICECHANCE_DATA {
    int id = 0;
    std::vector<float> chances;
};

class ScenarioThirdDiceChanceData : public DataAccessor<_SCENARIO_THIRDDICECHANCE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SCENARIO_THIRDDICECHANCE_DATA* GetData(int key) const override;
};

// ---------------------------------------------------------------------------------------------------
// "singlescenario" (style A): stages of every kind. Seats 0..3, winning conditions 0..2, rewards 0..4.
struct _SINGLESCENARIO_DATA {
    int id = 0;
    std::string title;        // 1
    std::string description;  // 2
    std::string mapFile;      // 3: the board's tile map
    std::string text4;
    std::string text5;
    std::string text6;
    int kind = 0;                  // 7: 0 multiplayer, 1 single player, 2 tutorial
    int recommendPlayerNum = 0;    // 8
    int playerNum = 0;             // 9
    int matchPlayerNum = 0;        // 10: compared by GetDataByPlayerNum
    int turnLimit = 0;             // 11
    int userColor = 4;             // 12: EPlayerColor::Type, the local user's seat
    int seatLord[4] = {};          // 13 + 4s
    int seatSoldiers[4] = {};      // 14 + 4s
    int seatDice[4] = {};          // 15 + 4s
    int seatUiPosition[4] = {};    // 16 + 4s: EUiPosition::Type
    int openCondition = 2;         // 29
    int openValue = 0;             // 30
    int winningCondition[3] = {};  // 31, 33, 35
    int winningValue[3] = {};      // 32, 34, 36
    int value37 = 0;
    int thirdDiceChanceId = 0;      // 38
    int userArtificeChanceId = 0;   // 39
    int otherArtificeChanceId = 0;  // 40
    int aiPolicy = 0;               // 41: computer policy + 1
    std::string text42;
    std::string text43;
    std::string text44;
    std::string text45;
    int value46 = 0;
    int value47 = 0;
    int rewardKind[5] = {};    // 48 + 5g
    int rewardValue1[5] = {};  // 49 + 5g
    int rewardValue2[5] = {};  // 50 + 5g
    int rewardValue3[5] = {};  // 51 + 5g
    int value73 = 0;
    std::string text74;
    int value75 = 0;
};

class SingleScenarioData : public DataAccessor<_SINGLESCENARIO_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SINGLESCENARIO_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record with that id, else the first record.
    virtual const _SINGLESCENARIO_DATA* GetDataByIndex(int id) const;
    // The first multiplayer record (kind 0) whose column 10 is n, else the first record.
    virtual const _SINGLESCENARIO_DATA* GetDataByPlayerNum(int n) const;
    // The first multiplayer record whose column 8 is n, else the first record.
    virtual const _SINGLESCENARIO_DATA* GetDataByRecommendPlayerNum(int n) const;
    int GetSingleScenarioCount() const;
    int GetTutorialScenarioCount() const;

    static int GetUserColorType(const std::string& word) { return FortressData::GetUserColorType(word); }
    // "LORD" 0, "GENERAL" 1, "COIN" 2, "CASH" 3, "ENERGY" 4, "LORD_PACK" 5, "CUBE" 6, "PEACH" 7,
    // "GLAZE" 8, "ELIXIR" 9, "FLAG" 10; otherwise 11.
    static int GetRewardType(const std::string& word);
    // "LEFTTOP" 0, "RIGHTTOP" 1, "RIGHTBOTTOM" 2, "LEFTBOTTOM" 3; otherwise 4.
    static int GetUiPosition(const std::string& word);
    // "BANKRUPTCY" 0 ... "BANKRUPTCYTARGET" 14; otherwise 16.
    static int GetWinningCondition(const std::string& word);
    // "LEVEL" 0; otherwise 2.
    static int GetOpenCondition(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "systemtutorial" (style A)
struct _SYSTEMTUTORIAL_DATA {
    int id = 0;
    int type = -1;  // ESystemTutorialType::Type
    int step = 0;
    int displayMode = 0;
    bool textBox = false;  // positive flag
    float pointX = 0.0f;   // column 5, "x,y" (braces allowed)
    float pointY = 0.0f;
    int pictureNumber = 0;
    std::string title;
    std::string content;
};

class SystemTutorialData : public DataAccessor<_SYSTEMTUTORIAL_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SYSTEMTUTORIAL_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record of that tutorial step and step number, else the first record.
    const _SYSTEMTUTORIAL_DATA* GetData(int type, int step) const;
    int GetCountFromType(int type) const;
    // The 148 step words; otherwise -1.
    static int GetTutorialType(const std::string& word);
};

// "tutorialquiz" (style A)
struct _TUTORIALQUIZ_DATA {
    int id = 0;
    std::string question;
    int gold = 0;
    std::string answer[3];
    int rightAnswer = 0;  // 1..3
};

class TutorialQuizData : public DataAccessor<_TUTORIALQUIZ_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _TUTORIALQUIZ_DATA* GetData(int key) const override { return ByPosition(key); }
};
