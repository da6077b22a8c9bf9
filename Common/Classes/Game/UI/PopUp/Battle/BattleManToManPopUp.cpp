/*
 * Plays a duel between two generals as a chain of timelines with draining HP bars. SetPopUp fills
 * both sides, turns the hit kinds into a pattern of parallel lists, builds the bars and starts the
 * first step. From there OnAnimationEnd moves m_index on as timelines end, running the next step,
 * then a result timeline, then the close. The per-frame bar updates share m_index and read the
 * loss to reach and the speed of the current step from the pattern. The outcome is fixed when the
 * pattern is built; the animation only shows it.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleManToManPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/ProgressTimer.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

constexpr int kHelmetLord = 13;
constexpr float kSoldierInterval = 0.1f;

// One row of the hit-kind table: the timeline and the loss step of each side.
struct HitRow {
    const char* name;
    // Points out of 100 taken from each side's bar. The same numbers serve as speeds in points per
    // second, so a loss of 20 drains in one second.
    int left;
    int right;
    // 1 marks a blow that ends the right side, 2 one that ends the left.
    int result;  // 0: none
};

// Kinds 0-11 as the rules send them, then the highest-grade deciding blows 12 and 13.
constexpr HitRow kHits[] = {
    {"battle", 0, 10, 0},
    {"left", 0, 20, 0},
    {"leftCritical", 0, 40, 0},
    {"leftCritical", 0, 50, 0},
    {"rightEnd", 0, 100, 1},
    {"rightEndCritical", 0, 100, 1},
    {"battle", 10, 0, 0},
    {"right", 20, 0, 0},
    {"rightCritical", 40, 0, 0},
    {"rightCritical", 50, 0, 0},
    {"leftEnd", 100, 0, 2},
    {"leftEndCritical", 100, 0, 2},
    {"rightEndCritical", 0, 100, 1},
    {"leftEndCritical", 100, 0, 2},
};
constexpr int kHitKinds = static_cast<int>(sizeof(kHits) / sizeof(kHits[0]));

// Adds one step to all five lists at once, so that a single index reads name, speeds and losses
// together. Speeds belong to the step; losses are the totals reached by its end.
void Append(_MANTOMAN_PATTERN& p, const char* name, int leftSpeed, int rightSpeed, int leftLoss,
            int rightLoss) {
    p.names.emplace_back(name);
    p.leftSpeed.push_back(leftSpeed);
    p.rightSpeed.push_back(rightSpeed);
    p.leftLoss.push_back(leftLoss);
    p.rightLoss.push_back(rightLoss);
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

BattleManToManPopUp* BattleManToManPopUp::create() {
    auto* popup = new BattleManToManPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BattleManToManPopUp::~BattleManToManPopUp() {
    for (engine::ProgressTimer*& gauge : m_gauges)
        engine::safeRelease(gauge);
}

void BattleManToManPopUp::DeclareMembers() {
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        Side& s = m_sides[i];
        Declare("_playerNode_" + n, s.player);
        Declare("_characterSprite_" + n, s.character);
        Declare("_weaponSprite_" + n, s.weapon);
        Declare("_soldierSprite_" + n, s.soldier);
        Declare("_nameLabel_" + n, s.name);
        Declare("_strLabel_" + n, s.str);
        Declare("_hpSprite_" + n, s.hp);
        Declare("_userNameNode_" + n, s.userNameNode);
        Declare("_userNameLabel_" + n, s.userName);
        Declare("_tPlayername_" + n, s.playerName);
        Declare("_sGeneral_" + n, s.face);
        Declare("_horseSprite" + n + "_1", s.horse1);
        Declare("_horseSprite" + n + "_2", s.horse2);
    }
    Declare("_resultLabel", _resultLabel);
    Declare("_resultMilitaryLabel", _resultMilitaryLabel);
    Declare("_staticLostLabel", _staticLostLabel);
}

bool BattleManToManPopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void BattleManToManPopUp::onExit() {
    // Stops bar updates and soldier steps that are still scheduled if the popup leaves before its
    // last timeline ends.
    unscheduleAllSelectors();
    MatchPopUpBase::onExit();
}

// Builds one step per valid hit kind behind an opening "start" step, adding up losses with a cap
// of 100. Kinds 1, 6, 4 give "start", "left", "battle", "rightEnd", with right losses 0, 20, 20,
// 100 (120 capped) and left losses 0, 0, 10, 10; kind 4 sets the result to 1. An empty list gives
// "start" alone and kNoResult.
_MANTOMAN_PATTERN BattleManToManPopUp::BattlePatternManToMan(const std::vector<int>& hitKinds, int* result) {
    _MANTOMAN_PATTERN p;
    int outcome = kNoResult;
    Append(p, "start", 0, 0, 0, 0);
    int left = 0;
    int right = 0;
    for (int kind : hitKinds) {
        // Kinds outside 0 to 13 are dropped without a step, which also keeps the table index in
        // range.
        if (kind < 0 || kind >= kHitKinds) continue;
        const HitRow& row = kHits[kind];
        left = std::min(100, left + row.left);
        right = std::min(100, right + row.right);
        Append(p, row.name, row.left, row.right, left, right);
        if (row.result != 0) outcome = row.result;
    }
    if (result != nullptr) *result = outcome;
    return p;
}

_MANTOMAN_PATTERN BattleManToManPopUp::BattlePatternManToManOnePunch(int hitKind, int* result) {
    _MANTOMAN_PATTERN p;
    // A single deciding blow of the left general (4, 5 or the top grade 12) ends the right side.
    const bool leftWins = hitKind == 4 || hitKind == 5 || hitKind == 12;
    // Both loss totals are 100, but the winner's speed is 0, so his bar stays full while the
    // loser's drains at 100 points a second.
    if (leftWins) {
        Append(p, "starttoEndRight", 0, 100, 100, 100);
    } else {
        Append(p, "starttoEndLeft", 100, 0, 100, 100);
    }
    if (result != nullptr) *result = leftWins ? kLeftWins : kLeftLoses;
    return p;
}

_MANTOMAN_PATTERN BattleManToManPopUp::BattlePatternManToManExhaustion(int* result) {
    _MANTOMAN_PATTERN p;
    // Only names are filled; m_exhausted keeps Run from scheduling the bars, so the empty loss and
    // speed lists are not read.
    p.names = {"startNo", "rightEndNo"};
    if (result != nullptr) *result = kLeftWins;
    return p;
}

// The slot is a place in the player's general list, not a general's id. When no row is found, the
// general's pictures are left as they are, while player name, soldier and bar are still set.
void BattleManToManPopUp::FillSide(Side& side, int player, int slot, bool lookUpGeneral) {
    const GamePlayerData* record = Player(player);
    const _GENERAL_DATA* row = nullptr;
    if (record != nullptr && lookUpGeneral) {
        const std::vector<int>& generals = record->GetGeneralList();
        if (slot >= 0 && slot < static_cast<int>(generals.size())) row = GeneralRow(generals[slot]);
    }
    // Kept in the side, with the helmet flag, because the soldier callbacks redraw the soldier
    // from them about ten times a second.
    side.colour = record != nullptr ? record->GetColor() : 4;
    const _LORD_DATA* lord = record != nullptr ? LordRow(record->GetLordData().GetLordID()) : nullptr;
    side.helmet = lord != nullptr && lord->uniqueId == kHelmetLord;
    SetLabel(side.playerName, record != nullptr ? record->GetName() : std::string());
    if (row != nullptr) {
        SetGeneralImage(side.character, 1, row->resourceName);
        SetWeapon(side.weapon, row->weapon);
        SetHorse(side.horse1, row->horse, 0);
        SetHorse(side.horse2, row->horse, 1);
        SetGeneralFaceImage(side.face, 0, row->resourceName);
    }
    SetSoldier(side.soldier, side.colour, 1, side.helmet);
    SetHPGauge(side.hp, side.colour);
}

void BattleManToManPopUp::SetPopUp(int leftPlayer, int rightPlayer, int leftSlot, int rightSlot,
                                   int leftValue, int rightValue, int military,
                                   const std::vector<int>& hitKinds, bool rightExhausted) {
    m_military = military;
    Side& left = m_sides[0];
    Side& right = m_sides[1];
    FillSide(left, leftPlayer, leftSlot, true);
    // Without a defending general there is nobody to look up on the right.
    FillSide(right, rightPlayer, rightSlot, !rightExhausted);

    const GamePlayerData* leftRecord = Player(leftPlayer);
    const GamePlayerData* rightRecord = Player(rightPlayer);
    auto generalName = [](const GamePlayerData* record, int slot) -> std::string {
        if (record == nullptr) return std::string();
        const std::vector<int>& generals = record->GetGeneralList();
        if (slot < 0 || slot >= static_cast<int>(generals.size())) return std::string();
        const _GENERAL_DATA* row = GeneralRow(generals[slot]);
        return row != nullptr ? row->name : std::string();
    };
    SetLabel(left.name, generalName(leftRecord, leftSlot));
    SetLabel(left.str, IntToString(leftValue));
    if (left.str != nullptr) left.str->setColor(SetHPColor(leftValue));

    if (rightExhausted) {
        SetLabel(right.name, std::string());
        SetLabel(right.str, std::string());
        if (right.str != nullptr) right.str->setColor(SetHPColor(rightValue));
        m_exhausted = true;
        m_pattern = BattlePatternManToManExhaustion(&m_result);
    } else {
        SetLabel(right.name, generalName(rightRecord, rightSlot));
        SetLabel(right.str, IntToString(rightValue));
        if (right.str != nullptr) right.str->setColor(SetHPColor(rightValue));
        // A single hit takes the short pattern whatever its kind: apart from 4, 5 and 12 it counts
        // as a loss for the left.
        if (hitKinds.size() == 1) {
            m_onePunch = true;
            m_pattern = BattlePatternManToManOnePunch(hitKinds.front(), &m_result);
        } else {
            m_pattern = BattlePatternManToMan(hitKinds, &m_result);
        }
    }

    const GamePlayingData* match = Match();
    const int local = match != nullptr ? match->GetLocalUserId() : -1;
    SetShown(left.userNameNode, local == leftPlayer);
    // If the local user is on both sides, only the left marker shows.
    SetShown(right.userNameNode, local == rightPlayer && local != leftPlayer);
    for (Side& side : m_sides)
        SetLabel(side.userName, Text("BattleManToManPopUp_UserName"));

    SetLabel(_staticLostLabel, Text("BattleManToManPopUp_MtoMResult"));
    if (m_result == kLeftWins || m_result == kLeftLoses) {
        SetLabel(_resultLabel,
                 Text(m_result == kLeftWins ? "BattleManToManPopUp_Success" : "BattleManToManPopUp_Failed"));
        SetLabel(_resultMilitaryLabel, IntToManString(military));
    }
    // The bars copy the HP sprites' frame and colour, so they are built after FillSide has set
    // those sprites up, and before Run, which schedules the bar updates.
    SetProgress();
    m_index = 0;
    if (!m_pattern.names.empty()) Run(m_pattern.names.front());
}

// Replaces each HP sprite with a progress bar at the same place and hides the sprite. A side whose
// bar exists already is skipped, so a second call changes nothing there.
void BattleManToManPopUp::SetProgress() {
    for (int i = 0; i < 2; ++i) {
        Side& side = m_sides[i];
        if (side.hp == nullptr || side.hp->getParent() == nullptr || m_gauges[i] != nullptr) continue;
        engine::Sprite* bar = nullptr;
        if (side.hp->displayFrame() != nullptr) {
            bar = engine::Sprite::createWithSpriteFrame(side.hp->displayFrame());
        } else {
            bar = engine::Sprite::createWithTexture(side.hp->getTexture(), side.hp->getTextureRect(),
                                                    side.hp->isTextureRectRotated());
        }
        if (bar == nullptr) continue;
        bar->setColor(side.hp->getColor());
        engine::ProgressTimer* gauge = engine::ProgressTimer::create(bar);
        gauge->setType(engine::ProgressTimer::Type::Bar);
        gauge->setMidpoint(engine::Vec2(0.0f, 0.0f));
        // The change rate lets the bar shrink in width only, with its midpoint at the left edge;
        // the -1 scale below mirrors the left side's bar, so the two drain in opposite directions.
        gauge->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
        gauge->setPercentage(100.0f);
        gauge->setPosition(side.hp->getPosition());
        gauge->setScale(i == 0 ? -1.0f : 1.0f, 1.0f);
        side.hp->setVisible(false);
        side.hp->getParent()->addChild(gauge, 0);
        engine::safeAssign(m_gauges[i], gauge);
        if (side.name != nullptr) side.name->setZOrder(gauge->getZOrder() + 1);
    }
}

float BattleManToManPopUp::GetLeftGauge() const {
    return m_gauges[0] != nullptr ? m_gauges[0]->getPercentage() : 100.0f;
}

float BattleManToManPopUp::GetRightGauge() const {
    return m_gauges[1] != nullptr ? m_gauges[1]->getPercentage() : 100.0f;
}

// Restarts both bar updates for a new step, since an update that reached its target has
// unscheduled itself. The closing timelines get none: m_index is then past the pattern and there
// is no loss to read.
void BattleManToManPopUp::Run(const std::string& name) {
    RunAnimation(name);
    if (m_exhausted) return;
    unschedule(&BattleManToManPopUp::UpdateLeftHealth);
    unschedule(&BattleManToManPopUp::UpdateRightHealth);
    if (OneOf(name, {"Result", "starttoEndRightEnd", "starttoEndLeftEnd"})) return;
    schedule(&BattleManToManPopUp::UpdateLeftHealth);
    schedule(&BattleManToManPopUp::UpdateRightHealth);
}

// Ignores which timeline ended and counts instead. With four names, the first three ends start
// steps 1 to 3, the fourth sets m_index to 4 and plays the result, and the fifth closes the popup.
void BattleManToManPopUp::OnAnimationEnd(const std::string&) {
    const int n = static_cast<int>(m_pattern.names.size());
    if (m_index < n - 1) {
        ++m_index;
        Run(m_pattern.names[m_index]);
        SoldierAnimation(m_pattern.names[m_index]);
    } else if (m_index == n - 1) {
        m_index = n;
        if (m_onePunch) {
            if (m_result == kLeftWins) Run("starttoEndRightEnd");
            if (m_result == kLeftLoses) Run("starttoEndLeftEnd");
        } else {
            // The loser's node is hidden before the result timeline starts; with no result both
            // stay.
            if (m_result == kLeftWins) SetShown(m_sides[1].player, false);
            if (m_result == kLeftLoses) SetShown(m_sides[0].player, false);
            Run(m_exhausted ? "ResultNo" : "Result");
        }
    } else {
        unscheduleAllSelectors();
        CloseWithCode();
    }
}

void BattleManToManPopUp::SoldierAnimation(const std::string& name) {
    unschedule(&BattleManToManPopUp::SoldierLeftAnimationCallBack);
    unschedule(&BattleManToManPopUp::SoldierRightAnimationCallBack);
    // The side that strikes marches: "left" and "rightEnd" move the left soldier. "battle" is in
    // neither list, so both stand still.
    if (OneOf(name, {"left", "leftCritical", "rightEnd", "rightEndCritical", "starttoEndRight"})) {
        schedule(&BattleManToManPopUp::SoldierLeftAnimationCallBack, kSoldierInterval);
    } else if (OneOf(name, {"right", "rightCritical", "leftEnd", "leftEndCritical", "starttoEndLeft"})) {
        schedule(&BattleManToManPopUp::SoldierRightAnimationCallBack, kSoldierInterval);
    }
}

void BattleManToManPopUp::SoldierLeftAnimationCallBack(float) {
    ++m_soldierFrame;
    // Both sides share the counter; odd counts give frame 2 and even counts frame 1.
    SetSoldier(m_sides[0].soldier, m_sides[0].colour, m_soldierFrame % 2 + 1, m_sides[0].helmet);
}

void BattleManToManPopUp::SoldierRightAnimationCallBack(float) {
    ++m_soldierFrame;
    SetSoldier(m_sides[1].soldier, m_sides[1].colour, m_soldierFrame % 2 + 1, m_sides[1].helmet);
}

void BattleManToManPopUp::UpdateLeftHealth(float dt) {
    if (!UpdateHealth(0, dt)) unschedule(&BattleManToManPopUp::UpdateLeftHealth);
}

void BattleManToManPopUp::UpdateRightHealth(float dt) {
    if (!UpdateHealth(1, dt)) unschedule(&BattleManToManPopUp::UpdateRightHealth);
}

// Moves one bar toward the current step's total and tells the caller whether to go on. With a loss
// of 20 the target is 80; at 20 points a second and ticks of half a second the bar goes 100, 90,
// 80, and the call that reaches 80 returns false, which unschedules the update.
bool BattleManToManPopUp::UpdateHealth(int side, float dt) {
    engine::ProgressTimer* gauge = m_gauges[side];
    if (gauge == nullptr || m_index < 0 || m_index >= static_cast<int>(m_pattern.names.size())) return false;
    const std::vector<int>& losses = side == 0 ? m_pattern.leftLoss : m_pattern.rightLoss;
    const std::vector<int>& speeds = side == 0 ? m_pattern.leftSpeed : m_pattern.rightSpeed;
    if (m_index >= static_cast<int>(losses.size()) || m_index >= static_cast<int>(speeds.size()))
        return false;
    const float target = static_cast<float>(100 - losses[m_index]);
    float g = gauge->getPercentage();
    if (g <= target) return false;
    g -= static_cast<float>(speeds[m_index]) * dt;
    // The bar stops at the loss reached, never below it.
    if (g < target) g = target;
    gauge->setPercentage(g);
    return g > target;
}
