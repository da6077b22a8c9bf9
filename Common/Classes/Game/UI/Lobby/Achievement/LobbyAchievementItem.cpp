/*
 * Fills one list row from the achievement table, using one of two groups of nodes: Set shows the
 * ordinary group and SetDaily the daily one, and each hides the other. Both look the row up first
 * and return false before touching a node if the id is unknown. Both also store the row's type,
 * which onBtn_Mission later turns into a lobby page and sends to the callback target. The fixed
 * texts are written separately, when the row enters the scene.
 */
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The first five are values of a row's rewardType; the last is compared with the row's type
// instead, so the two sets must not be mixed.
constexpr int kRewardLordCard = 0;
constexpr int kRewardCoin = 2;
constexpr int kRewardCash = 3;
constexpr int kRewardCube = 7;
constexpr int kRewardJade = 12;
constexpr int kDailyMissionComplete = 41;

const _ACHIEVEMENT_DATA* Row(int id) {
    if (!DataManager::HasInstance()) return nullptr;
    const auto* rows = DataManager::Instance()->GetTable<AchievementData>("achievement");
    const _ACHIEVEMENT_DATA* row = rows != nullptr ? rows->GetData(id) : nullptr;
    // The table's lookup gives its first row for an id it lacks.
    return row != nullptr && row->id == id ? row : nullptr;
}

std::string Description(const _ACHIEVEMENT_DATA& row) {
    return row.hasFormat ? FormatString(row.description, row.target) : row.description;
}

// With target 10 and progress 4, an unfinished row fills "format_progress" with 4 and then 10,
// while a completed one shows just "10" and ignores the progress passed in.
std::string Progress(const _ACHIEVEMENT_DATA& row, bool completed, int progress) {
    if (completed) return IntToString(row.target);
    return FormatString(SocialTexts::Text("format_progress"), progress, row.target);
}

}  // namespace

// Types 35 and 36 lie inside the range onBtn_Mission accepts but have no page, so they end in the
// default here.
int LobbyAchievementItem::ShortcutPage(int type) {
    switch (type) {
        case 34:
            return SCENEINDEX_QUICK_MATCH;
        case 37:
            return SCENEINDEX_SHOP_25;
        case 38:
            return SCENEINDEX_GENERAL_COMPOSE;
        case 39:
            return SCENEINDEX_SHOP_LORD_CARD;
        case 40:
            return SCENEINDEX_LORD_COMPOSE;
        default:
            return SCENEINDEX_NONE;
    }
}

// Every node of both groups is registered, since one layout serves ordinary and daily rows alike.
// The names, including their spelling, are the keys that assignMember binds by.
LobbyAchievementItem::LobbyAchievementItem() {
    m_members.Add("_nodeAchivement", _nodeAchivement);
    m_members.Add("_tAchievementName", _tAchievementName);
    m_members.Add("_tAchievementDesc", _tAchievementDesc);
    m_members.Add("_tProgress", _tProgress);
    m_members.Add("_nodeRewardCube", _nodeRewardCube);
    m_members.Add("_sRewardCube", _sRewardCube);
    m_members.Add("_nodeRewardCash", _nodeRewardCash);
    m_members.Add("_tRewardCashCount", _tRewardCashCount);
    m_members.Add("_nodeComplete", _nodeComplete);
    m_members.Add("_tStaticCompleteDesc", _tStaticCompleteDesc);
    m_members.Add("_nodeDailyAchivement", _nodeDailyAchivement);
    m_members.Add("_tDailyAchievementName", _tDailyAchievementName);
    m_members.Add("_tDailyAchievementDesc", _tDailyAchievementDesc);
    m_members.Add("_tDailyProgress", _tDailyProgress);
    m_members.Add("_nodeDailyRewardCube", _nodeDailyRewardCube);
    m_members.Add("_sDailyRewardCube", _sDailyRewardCube);
    m_members.Add("_nodeDailyRewardCash", _nodeDailyRewardCash);
    m_members.Add("_tDailyRewardCashCount", _tDailyRewardCashCount);
    m_members.Add("_sGold", _sGold);
    m_members.Add("_nodeDailyComplete", _nodeDailyComplete);
    m_members.Add("_tStaticDailyCompleteDesc", _tStaticDailyCompleteDesc);
    m_members.Add("_btnMission", _btnMission);
}

LobbyAchievementItem* LobbyAchievementItem::create() {
    return CreateScreen(new LobbyAchievementItem());
}

LobbyAchievementItem* LobbyAchievementItem::Load(engine::Node* parent) {
    return ReadScreen<LobbyAchievementItem>(kLoaderName, kLayoutFile, parent);
}

LobbyAchievementItem::~LobbyAchievementItem() {
    m_members.ReleaseAll();
}

bool LobbyAchievementItem::init() {
    return engine::Layer::init();
}

void LobbyAchievementItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

void LobbyAchievementItem::onEnter() {
    engine::Layer::onEnter();
    refreshStaticTexts();
}

// Writes the completed text into both groups, so it does not matter whether Set or SetDaily is
// used, or whether that happens before or after onEnter.
void LobbyAchievementItem::refreshStaticTexts() {
    const std::string complete = SocialTexts::Text("cube_complete");
    SocialTexts::SetLabel(_tStaticCompleteDesc, complete);
    SocialTexts::SetLabel(_tStaticDailyCompleteDesc, complete);
    SetControlButtonLabel(_btnMission, SocialTexts::Text("unification_shortcut").c_str());
}

// The caller decides whether the row counts as completed; progress is not compared with the target
// here.
bool LobbyAchievementItem::Set(int id, bool completed, int progress) {
    const _ACHIEVEMENT_DATA* row = Row(id);
    if (row == nullptr) return false;
    SocialTexts::SetVisible(_nodeAchivement, true);
    SocialTexts::SetVisible(_nodeDailyAchivement, false);
    m_type = row->type;
    SocialTexts::SetLabel(_tAchievementName, row->name);
    SocialTexts::SetLabel(_tAchievementDesc, Description(*row));
    SocialTexts::SetVisible(_nodeComplete, completed);
    SocialTexts::SetLabel(_tProgress, Progress(*row, completed, progress));
    // Only cash and cube rewards are handled in the ordinary group; another reward type leaves
    // both reward nodes as they were.
    if (row->rewardType == kRewardCash) {
        SocialTexts::SetVisible(_nodeRewardCash, true);
        SocialTexts::SetVisible(_nodeRewardCube, false);
        SocialTexts::SetLabel(_tRewardCashCount, IntToString("x%d", row->rewardAmount));
    } else if (row->rewardType == kRewardCube) {
        SocialTexts::SetVisible(_nodeRewardCash, false);
        SocialTexts::SetVisible(_nodeRewardCube, true);
        SetCubeImage(_sRewardCube, row->rewardId);
    }
    return true;
}

bool LobbyAchievementItem::SetDaily(int id, bool completed, int progress) {
    const _ACHIEVEMENT_DATA* row = Row(id);
    if (row == nullptr) return false;
    SocialTexts::SetVisible(_nodeAchivement, false);
    SocialTexts::SetVisible(_nodeDailyAchivement, true);
    m_type = row->type;
    SocialTexts::SetLabel(_tDailyAchievementName, row->name);
    SocialTexts::SetLabel(_tDailyAchievementDesc, Description(*row));
    // The mission of this type has no shortcut page, so its button is hidden even while it is
    // unfinished.
    if (row->type == kDailyMissionComplete) SocialTexts::SetVisible(_btnMission, false);
    SocialTexts::SetVisible(_nodeDailyComplete, completed);
    SocialTexts::SetLabel(_tDailyProgress, Progress(*row, completed, progress));
    // A finished mission needs no shortcut to the place where it is done.
    if (completed) SocialTexts::SetVisible(_btnMission, false);
    // Both reward nodes start hidden and the matching branch below shows one again, so an unknown
    // reward type shows neither.
    SocialTexts::SetVisible(_nodeDailyRewardCash, false);
    SocialTexts::SetVisible(_nodeDailyRewardCube, false);
    SocialTexts::SetLabel(_tDailyRewardCashCount, IntToString("x%d", row->rewardAmount));
    // Links a reward type to the icon index for SetRewardIcon and the font colour index for the
    // count; a colour of -1 means the label keeps its present colour.
    struct Look {
        int reward, icon, colour;
    };
    static const Look looks[] = {
        {kRewardLordCard, 0, -1}, {kRewardCoin, 2, 1}, {kRewardCash, 3, 0}, {kRewardJade, 5, 3}};
    // The reward types in the table differ, so at most one entry matches. A jade row (12) with
    // amount 5 gets icon 5, colour 3 and the count "x5"; a lord card row (0) gets icon 0 and no
    // recolouring.
    for (const Look& look : looks) {
        if (row->rewardType != look.reward) continue;
        SetRewardIcon(_sGold, look.icon);
        if (look.colour >= 0) SetItemBMFontColor(_tDailyRewardCashCount, look.colour);
        SocialTexts::SetVisible(_nodeDailyRewardCash, true);
    }
    // A cube is missing from the table above because it uses its own node and an image chosen by
    // rewardId, not an icon with a count.
    if (row->rewardType == kRewardCube) {
        SocialTexts::SetVisible(_nodeDailyRewardCube, true);
        SocialTexts::SetVisible(_sGold, false);
        SetCubeImage(_sDailyRewardCube, row->rewardId);
    }
    return true;
}

void LobbyAchievementItem::onBtn_Mission(engine::Ref*, engine::ControlEvent) {
    // Also stops a press on a row that was never filled, whose type is still -1.
    if (m_type < 34 || m_type > 40) return;
    const int page = ShortcutPage(m_type);
    // Type 34 goes on with the quick match page, while 35 passes the range check and stops here
    // for lack of a page. A row without a target ignores the press.
    if (page == SCENEINDEX_NONE || m_target == nullptr) return;
    // The page number is wrapped in an Integer because the callback carries an object, not a plain
    // int.
    m_target->Callback(kShortcutCallback, engine::Integer::create(page));
}

engine::Node* LobbyAchievementItem::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool LobbyAchievementItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Refuses names meant for another target, so only this row's own members reach the table.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyAchievementItem::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Mission", LobbyAchievementItem::onBtn_Mission);
    return {};
}
