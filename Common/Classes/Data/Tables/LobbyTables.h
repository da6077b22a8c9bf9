// Achievements, attendance rewards, the unification campaign and the story maps, countries, help pages,
// guides, loading tips and images, terms and the collection book shelves.
#pragma once

#include <string>

#include "Common/Classes/Data/DataAccessor.h"

// ---------------------------------------------------------------------------------------------------
// "achievement" (style A)
struct _ACHIEVEMENT_DATA {
    int id = 0;
    int type = -1;
    int step = 0;
    std::string name;         // 2
    std::string description;  // 4
    int target = 0;           // 5
    int rewardType = -1;      // 6
    int rewardId = 0;         // 7
    int rewardAmount = 0;     // 8
    bool hasFormat = true;    // false when the description starts with "%%d"
    bool daily = false;       // 9
    std::string platformId;   // 10
    bool listed = false;      // 11
};

class AchievementData : public DataAccessor<_ACHIEVEMENT_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ACHIEVEMENT_DATA* GetData(int key) const override { return ByPosition(key); }
    // The id of the first record of that kind and step, else 0.
    int GetDataIndex(int type, int step) const;
    // Among the records of the kind with a step above step and a target above progress, the id of the
    // one with the smallest target (earliest on a tie); else GetDataIndex(type, 1).
    int GetLastCompleteFromProgress(int type, int progress, int step) const;
    // The first record of kind 41 ("dailyMissionComplete"), else the first record.
    const _ACHIEVEMENT_DATA* GetDailyData() const;
    static bool DoHaveFormatChar(const std::string& description);
    static int GetType(const std::string& word);
    // "LORD_CARD" 0, "COIN" 2, "CASH" 3, "CUBE" 7, "PEACH" 9, "JADE" 12; otherwise -1.
    static int GetRewardType(const std::string& word);
};

// "attendancereward" (style A): seven days.
struct _ATTENDANCE_REWARD_DATA {
    int id = 0;
    int kind[7] = {};
    int value1[7] = {};
    int value2[7] = {};
};

class AttendanceRewardData : public DataAccessor<_ATTENDANCE_REWARD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ATTENDANCE_REWARD_DATA* GetData(int key) const override { return ByPosition(key); }
    // "COIN" 0 ... "LORD_RANDOM" 8; otherwise 14.
    static int GetAttendanceRewardType(const std::string& word);
};

// "attendance28" and "attendance_special" (style D on the day)
struct _ATTENDANCE_DATA {
    int day = 0;
    int rewardType = 14;
    int detail = 0;
    int amount = 0;
    int vipDoubleRank = 0;
};

class Attendance28Data : public DataAccessor<_ATTENDANCE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ATTENDANCE_DATA* GetData(int key) const override;
    // "COIN" 0 ... "FLAG" 13; otherwise 14.
    static int GetAttendanceRewardType(const std::string& word);
};

class Attendance_specialData : public DataAccessor<_ATTENDANCE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ATTENDANCE_DATA* GetData(int key) const override;
    static int GetAttendanceRewardType(const std::string& word) {
        return Attendance28Data::GetAttendanceRewardType(word);
    }
};

// ---------------------------------------------------------------------------------------------------
// "conquest" (style A): the unification campaign, one record per region.
struct _CONQUEST_DATA {
    int id = 0;
    int step = 0;
    std::string name;
    int actorType = -1;        // 3
    int actorId = 0;           // 4: the lord
    int missionValue[3] = {};  // 5..7
    bool flag8 = false;        // positive flag
    int missionType = -1;      // 9
    int goal = 0;              // 10
    int rewardType = -1;       // 11
    int rewardId = 0;          // 12
    int rewardAmount = 0;      // 13
    int reward2Type = -1;      // 14
    int reward2Id = 0;         // 15
    int reward2Amount = 0;     // 16
    int decoration = 0;        // 17
    int uiPosition = 0;        // 18
};

class ConquestData : public DataAccessor<_CONQUEST_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CONQUEST_DATA* GetData(int key) const override { return ByPosition(key); }
    // The id of the first record of that step whose actor is lord (kind 0) lord, else 0.
    int GetDataFromStepAndLord(int step, int lord) const;
    // The id of the first record at that campaign-screen position, else 0.
    int GetIndexFromUiIndex(int position) const;
    static int GetActorType(const std::string& word);
    static int GetMissionType(const std::string& word);
    static int GetRewardType(const std::string& word);
};

// "conquest_complete" (style A): values[i] is column i.
struct _CONQUEST_COMPLETE_DATA {
    int values[6] = {};
};

class ConquestCompleteData : public DataAccessor<_CONQUEST_COMPLETE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CONQUEST_COMPLETE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "conquest_new_world" (style A)
struct _STORY_WORLD_DATA {
    int id = 0;
    int value1 = 0;
    std::string name;
};

class StoryWorldData : public DataAccessor<_STORY_WORLD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _STORY_WORLD_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "conquest_new_stage" (style A)
struct _STORY_AREA_DATA {
    int id = 0;
    int region = 0;
    int step = 0;
    int spot = 0;        // 3
    int line = 0;        // 4
    int decoration = 0;  // 5
    int missionType = 30;
    std::string missionText;   // 7
    int missionTarget = 0;     // 8
    int rewardType = 255;      // 9, GIFTTYPE numbering
    int rewardId = 0;          // 10
    int rewardAmount = 0;      // 11
    int rewardClass = 0;       // 12
    std::string buttonText;    // 13
    int lordId = 0;            // 14
    bool rewardTitle = false;  // 15
    int goldPrice = 0;         // 16
    bool menuLock[4] = {};     // 17..20
};

class StoryAreaData : public DataAccessor<_STORY_AREA_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _STORY_AREA_DATA* GetData(int key) const override { return ByPosition(key); }
    int GetIndexFromRegionAndStep(int region, int step) const;
    int GetRegionSize(int region) const;
    // The last record of that region and mission, else the first record.
    const _STORY_AREA_DATA* GetDataFromRegionAndMission(int region, int mission) const;
    static int GetMissionType(const std::string& word);
    static int GetRewardType(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "countrycode" (style C)
struct _COUNTRY_DATA {
    std::string code;
    std::string flagCode;
    std::string text2;
    int nationCode = 5;  // NOTIONALCODE
};

class CountryData : public DataAccessor<_COUNTRY_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _COUNTRY_DATA* GetData(int) const override { return First(); }
    // The last record of that country code, else the first record.
    const _COUNTRY_DATA* GetData(const std::string& code) const;
    // The last record of that language, else the first record.
    const _COUNTRY_DATA* GetcsStr(int language) const;
    static int GetNationCode(const std::string& word);
};

// "help" (style C)
struct _HELP_DATA {
    int scene = 0;  // _HELP_SCENE from the page word
    std::string keyword;
    std::string folder;
    std::string baseName;
    std::string extension;
};

class HelpData : public DataAccessor<_HELP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _HELP_DATA* GetData(int) const override { return First(); }
    // The last record of that page, else the first record.
    const _HELP_DATA* GetDataFromScene(int scene) const;
    static int GetSceneFromID(const std::string& word);
};

// "guide" (style A)
struct _GUIDE_DATA {
    int id = 0;
    int next = 0;
    std::string key;
};

class GuideData : public DataAccessor<_GUIDE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GUIDE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "loadingtip" (style A)
struct _LOADINGTIP_DATA {
    int id = 0;
    int loadingType = 6;
    std::string title;
    std::string text;
    int weight = 0;
    int altWeight = 0;
};

class LoadingTipData : public DataAccessor<_LOADINGTIP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _LOADINGTIP_DATA* GetData(int key) const override { return ByPosition(key); }
    static int GetLoadingType(const std::string& word);
};

// "loadingimage" (style A)
struct _LOADINGIMAGE_DATA {
    int id = 0;
    std::string file;
};

class LoadingImageData : public DataAccessor<_LOADINGIMAGE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _LOADINGIMAGE_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "terms" (style D on the id)
struct _TERMS_DATA {
    int id = 0;
    std::string folder;
    std::string baseName;
    std::string extension;
};

class TermsData : public DataAccessor<_TERMS_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _TERMS_DATA* GetData(int key) const override;
};

// "shelf_lord" (style F on the lord id)
struct _SHELF_LORD_DATA {
    int id = 0;
    int order = 0;
    int value2 = 0;
    int value3 = 0;
};

class ShelfLordData : public DataAccessor<_SHELF_LORD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SHELF_LORD_DATA* GetData(int key) const override;
};

// "shelf_general" (style F on the general id)
struct _SHELF_GENERAL_DATA {
    int id = 0;
    int order = 0;
};

class ShelfGeneralData : public DataAccessor<_SHELF_GENERAL_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SHELF_GENERAL_DATA* GetData(int key) const override;
};
