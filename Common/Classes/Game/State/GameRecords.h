// The records of a running match: one per fortress, per general card in play, per seat and per seat's
// lord. The match container (GamePlayingData) stores them by value and binds each to itself when it is
// added (AddPlayerData, AddFortressData, AddGeneralData, BindRecords); a bound record reaches the
// other records and the tables through the container. An unbound record reads every table value as 0
// and finds no owner.
//
// Values clamp instead of failing: soldiers never go below 0, abilities stay in 0..200, HP in
// 0..max HP. Changes go through WritableGameDataAccessor; the records only keep themselves
// consistent. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/State/GameDataTypes.h"

class GamePlayingData;
class GamePlayerData;
struct _FORTRESS_DATA;
struct GameLordRow;

class GameFortressData {
public:
    GameFortressData() = default;
    explicit GameFortressData(int fortressId) : m_fortressId(fortressId) {}
    virtual ~GameFortressData() = default;

    void Bind(GamePlayingData* match) { m_match = match; }

    int GetFortressID() const { return m_fortressId; }
    int GetOwnerPlayerIndex() const { return m_owner; }
    int GetSize() const { return m_size; }
    int GetMilitary() const { return m_soldiers; }
    int GetUnitedCount() const { return m_unitedCount; }
    bool IsStill() const { return m_still; }
    bool IsRecruitingTarget() const { return m_recruitingTarget; }

    void SetSize(int size) { m_size = size; }
    void SetUnitedCount(int count) { m_unitedCount = count; }
    void SetIsStill(bool still) { m_still = still; }
    void SetRecruitingTarget(bool target) { m_recruitingTarget = target; }

    // Owner 0, soldiers 0, united count 0, then ResetFortressSize(). The flags stay.
    void Reset();
    // With 0 soldiers the size becomes the row's initial size.
    void ResetFortressSize();

    int GetMilitaryTo(int size) const;
    int GetInsufficientPriceMilitary() const;
    int GetPriceMilitaryTo(int player, int size) const;
    int GetTaxValue() const;
    int GetTax() const;
    int GetInterestValue() const;
    int GetTributeMilitaryWithoutLordStatBonus() const;
    int GetTributeMilitary() const;
    // The important flag of the row.
    bool IsImportant() const;

    const GamePlayerData* GetOwnerPlayerData() const;
    GamePlayerData* GetOwnerPlayerData_NConst();
    void OffOwnersData();
    void OnOwnersData();
    void UpdateOwnersData(int delta);

    void ChangeOwnerPlayerIndex(int player);
    void UpdateFortressSize();
    // Returns the change actually applied. Only gains grow the size; an emptied fortress loses its owner.
    int AddMilitary(int delta);
    // Nothing below the minimum size; the owner is kept even at 0 soldiers.
    void Degrade(int minimum, int delta);

private:
    const _FORTRESS_DATA* Row() const;

    GamePlayingData* m_match = nullptr;
    int m_fortressId = 0;
    int m_owner = 0;
    int m_size = EFortressSize::None;
    int m_soldiers = 0;
    int m_unitedCount = 0;
    bool m_still = false;
    bool m_recruitingTarget = false;
};

class GameGeneralData {
public:
    GameGeneralData() = default;
    GameGeneralData(int generalId, int strength, int intellect, int hp, int maxHp, int cls = 0, int level = 0,
                    int lordPartner = 0)
        : m_generalId(generalId),
          m_strength(strength),
          m_intellect(intellect),
          m_hp(hp),
          m_maxHp(maxHp),
          m_class(cls),
          m_level(level),
          m_lordPartner(lordPartner) {}
    virtual ~GameGeneralData() = default;

    int GetGeneralID() const { return m_generalId; }
    int GetStrength() const { return m_strength; }
    int GetIntellect() const { return m_intellect; }
    int GetHP() const { return m_hp; }
    int GetMaxHP() const { return m_maxHp; }
    int GetClass() const { return m_class; }
    int GetLevel() const { return m_level; }
    int GetLordPartner() const { return m_lordPartner; }

    // Reconnect snapshots set the values as reported (clamped like the changes).
    void SetValues(int strength, int intellect, int hp, int maxHp);

    void AddHP(int delta);
    void AddAbility(int kind, int delta);

private:
    int m_generalId = 0;
    int m_strength = 0;
    int m_intellect = 0;
    int m_hp = 0;
    int m_maxHp = 0;
    int m_class = 0;
    int m_level = 0;
    int m_lordPartner = 0;
};

class GameLordData {
public:
    GameLordData() = default;
    GameLordData(int lordId, int level, int cupId, int cupUpgrade)
        : m_lordId(lordId), m_level(level), m_cupId(cupId), m_cupUpgrade(cupUpgrade) {}
    virtual ~GameLordData() = default;

    void Bind(const GamePlayingData* match) { m_match = match; }

    int GetLordID() const { return m_lordId; }
    int GetLordLevel() const { return m_level; }
    int GetCupID() const { return m_cupId; }
    int GetCupUpgradeLevel() const { return m_cupUpgrade; }

    // ELordPassiveKind::Type of the lord row; ELordPassiveKind::None without a row.
    int GetPassiveType() const;
    // Column 29 of the lord row (the lap bonus kind), 0 without a row.
    int GetLapBonusKind() const;

    // The five combined stats: lord base + stat-up growth + cup part (0 without a lord row).
    enum Stat { Soldier = 0, Building = 1, Life = 2, Fortress = 3, DiceControl = 4 };
    int GetCombinedStat(Stat stat) const;

    double GetTributeMilitaryRate() const;
    int GetVolcanoDamage(int base) const;
    int GetCasinoPercent(bool flag) const;
    int GetLibraryBonus() const;  // 0, 1 or 2, one draw
    int GetRecruiting(int amount) const;
    int GetGeneralRecoveryAdditionalValue() const;
    double GetForessReqMilitaryBonus() const;
    int GetReqToFortressSize(int soldiers) const;
    int GetAutoDiceRate() const;
    double GetDiceControllBonusRate() const;

    int GetDiceMilitaryBonus() const;
    int GetInterestBonus() const;
    int GetPropertyBonus() const;
    int GetSiegeDamageBonus() const;
    int GetLastInterestBonus() const;
    bool IgnoreMisfortune() const;  // draws once on every call
    int GetIncreaseHealthDiceFortuneBonus() const;
    int GetRecruitingBonus() const;
    bool GetLibraryDoubleBonus() const;  // draws once on every call
    int GetCasinoBonus() const { return 0; }

private:
    const GameLordRow* Row() const;
    int PassiveValueIf(int kind) const;

    const GamePlayingData* m_match = nullptr;
    int m_lordId = 0;
    int m_level = 0;
    int m_cupId = 1;
    int m_cupUpgrade = 1;
};

class GamePlayerData {
public:
    GamePlayerData() = default;
    GamePlayerData(int player, int type, int soldiers, int colour, int position)
        : m_playerIndex(player),
          m_type(type),
          m_colour(colour),
          m_uiPosition(position),
          m_soldiers(soldiers),
          m_totalSoldiers(soldiers) {}
    virtual ~GamePlayerData() = default;

    void Bind(GamePlayingData* match) {
        m_match = match;
        m_lord.Bind(match);
    }

    int GetPlayerIndex() const { return m_playerIndex; }
    int GetType() const { return m_type; }
    int GetColor() const { return m_colour; }
    int GetUiPosition() const { return m_uiPosition; }
    const std::string& GetName() const { return m_name; }
    int GetMilitary() const { return m_soldiers; }
    int GetTotalMilitary() const { return m_totalSoldiers; }
    int GetArtifice() const { return m_artifice; }
    int GetPassOutCount() const { return m_passOutCount; }
    int GetDiceID() const { return m_diceId; }
    int GetCupID() const { return m_cupId; }
    int GetCupUpgradeLevel() const { return m_cupUpgrade; }
    bool HasGinSeng() const { return m_ginseng; }
    bool HasManifesto() const { return m_manifesto; }
    bool HasDoubleLapBonus() const { return m_doubleLap; }
    const GameLordData& GetLordData() const { return m_lord; }
    bool IsBankruptcy() const { return m_bankrupt; }
    const std::vector<int>& GetFortressList() const { return m_fortresses; }
    const std::vector<int>& GetGeneralList() const { return m_generals; }
    const std::string& GetClientText() const { return m_clientText; }
    int GetClientValue() const { return m_clientValue; }
    bool IsAutoDice() const { return m_autoDice; }
    int GetSnapshotValue() const { return m_snapshotValue; }
    int GetEvenOddRestCount() const { return m_evenOddRestCount; }

    void SetType(int type) { m_type = type; }
    void SetColor(int colour) { m_colour = colour; }
    void SetUiPosition(int position) { m_uiPosition = position; }
    void SetName(const std::string& name) { m_name = name; }
    void SetMilitary(int soldiers) { m_soldiers = soldiers < 0 ? 0 : soldiers; }
    void SetTotalMilitary(int total) { m_totalSoldiers = total < 0 ? 0 : total; }
    void SetArtifice(int id) { m_artifice = id; }
    void SetPassOutCount(int count) { m_passOutCount = count; }
    void SetDiceID(int id) { m_diceId = id; }
    void SetCup(int id, int upgrade) {
        m_cupId = id;
        m_cupUpgrade = upgrade;
    }
    void SetGinSeng(bool on) { m_ginseng = on; }
    void SetManifesto(bool on) { m_manifesto = on; }
    void SetDoubleLapBonus(bool on) { m_doubleLap = on; }
    void SetLordData(const GameLordData& lord) {
        m_lord = lord;
        m_lord.Bind(m_match);
    }
    void SetClient(const std::string& text, int value) {
        m_clientText = text;
        m_clientValue = value;
    }
    void SetAutoDice(bool on) { m_autoDice = on; }
    void SetSnapshotValue(int value) { m_snapshotValue = value; }
    void SetEvenOddRestCount(int count) { m_evenOddRestCount = count; }

    int AddMilitary(int delta);
    int AddTotalMilitary(int delta);
    bool IsEmptyMilitary() const { return m_soldiers == 0; }
    bool UpdateBankruptcy();
    bool DecreasePassOutCount();
    int GetProperty() const { return static_cast<int>(m_fortresses.size()); }
    int GetFortressCount(int size) const;
    void AddFortressIndex(int id) { m_fortresses.push_back(id); }
    void RemoveFortressIndex(int id);
    void AddGeneralIndex(int id) { m_generals.push_back(id); }
    void RemoveGeneralIndex(int id);
    int GetGeneralInvenIndex(int id) const;

private:
    GamePlayingData* m_match = nullptr;
    int m_playerIndex = 0;
    int m_type = EPlayerType::None;
    int m_colour = EPlayerColor::None;
    int m_uiPosition = EUiPosition::None;
    std::string m_name;
    int m_soldiers = 0;
    int m_totalSoldiers = 0;
    int m_artifice = 0;
    int m_passOutCount = 0;
    int m_diceId = 1;
    int m_cupId = 0;
    int m_cupUpgrade = 0;
    bool m_ginseng = false;
    bool m_manifesto = false;
    bool m_doubleLap = false;
    GameLordData m_lord;
    bool m_bankrupt = false;
    std::vector<int> m_fortresses;
    std::vector<int> m_generals;
    std::string m_clientText;
    int m_clientValue = 0;
    bool m_autoDice = false;
    int m_snapshotValue = 0;
    int m_evenOddRestCount = 0;
};
