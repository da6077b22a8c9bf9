/*
 * Fills one popup with any of several match endings and turns its buttons into a way out. Each
 * SetPopUp overload picks a half of the layout, multiplayer or scenario, writes labels and
 * pictures into members the layout has bound through m_members, and so must run after the layout
 * is loaded. The multiplayer and leaver forms then play a timeline whose end shows the
 * lobby-target buttons. Buttons funnel into onBtn_ok, which closes at once, except for tutorial
 * 1002: there Update polls a login and then a reward request, with a retry notice on failure.
 * m_requestState carries that sequence, and m_closed lets the popup close only once.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultCards.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// These names are both started by SetAnimation and compared in AnimationCallBack, so a timeline
// renamed in the layout has to be renamed here too, or its end no longer brings the buttons back.
constexpr const char* kTimelineWin = "BattlePopupResult";
constexpr const char* kTimelineLose = "BattlePopupResultLose";
constexpr int kSoundConfirm = 0;
constexpr int kSoundWon = 4;
constexpr int kSoundLost = 5;
constexpr float kPortraitHeight = 185.0f;
// The leaver's portrait is cropped to four fifths of a ranking row's: 185 * 0.8 = 148. The same
// height goes to SetCharacterUpgradeSet, so that the clothing follows the smaller picture.
constexpr float kLeaverPortraitHeight = 148.0f;
constexpr int kFirstTutorial = 1001;
// The only tutorial id whose OK button sends requests; 1001 fills its reward list locally, and
// other ids just close.
constexpr int kSecondTutorial = 1002;

// The caller must handle a null table as well as a missing row, which is why the lookups below
// test both.
template <typename T>
T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// Null when either the table or the lord's row is missing; callers then leave the portrait as the
// layout drew it.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = Table<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

// For example 50 gives "50 Exp"; a caller that wants a sign puts it in front, as SetTextForSingle
// does for "+50 Exp".
std::string ExpText(int exp) {
    return IntToString(exp) + " Exp";
}

}  // namespace

// The popup is handed back autoreleased, so a caller that keeps it past the current frame has to
// retain it or add it to a parent. A failed init deletes it directly, because it has not been
// given to the autorelease pool yet.
GameResultPopUp* GameResultPopUp::create() {
    auto* popup = new GameResultPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The notice may still be held here if the popup goes away while a question is open, and the bound
// layout members are given up through the same table that bound them.
GameResultPopUp::~GameResultPopUp() {
    engine::safeRelease(m_notice);
    m_members.ReleaseAll();
}

// The member table has to be filled before a layout binds its nodes, since assignMember can only
// bind names that are already registered.
bool GameResultPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    RegisterMembers();
    return true;
}

// Ties each layout name to the field that receives its node. The strings are lookup keys, so their
// spelling has to match the layout even where it looks odd, and a new bound field needs an entry
// here or it stays null.
void GameResultPopUp::RegisterMembers() {
    m_members.Add("_nMultiResult", _nMultiResult);
    m_members.Add("_nScenarioResult", _nScenarioResult);
    m_members.Add("_rootSprite", _rootSprite);
    for (int r = 0; r < kRows; ++r) {
        // Layout names count from 1 and the array from 0: r = 0 gives "_1", so "_sLordImage_1"
        // lands in m_rows[0], and r = 3 gives "_4".
        const std::string n = "_" + std::to_string(r + 1);
        Row& row = m_rows[r];
        m_members.Add("_nRank" + n, row.rank);
        m_members.Add("_sLordImage" + n, row.lordImage);
        m_members.Add("_tUserName" + n, row.userName);
        m_members.Add("_vUserTotalRankPoint" + n, row.totalRankPoint);
        m_members.Add("_vRewardRankPoint" + n, row.rankPoint);
        m_members.Add("_vRewardCoin" + n, row.coin);
        m_members.Add("_vRewardExp" + n, row.exp);
        m_members.Add("_vExpBoost" + n, row.expBoost);
        m_members.Add("_sUserCurrentRankFrame" + n, row.rankFrame);
    }
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_btnExit", _btnExit);
    m_members.Add("_btnSingleExit", _btnSingleExit);
    m_panels.Register(m_members);
    m_members.Add("_sSingelResult", _sSingelResult);
    m_members.Add("_tReward", _tReward);
    m_members.Add("_tExpBoost", _tExpBoost);
    m_members.Add("_tResult", _tResult);
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_nScenario_win", _nScenario_win);
    m_members.Add("_nScenario_lose", _nScenario_lose);
    m_members.Add("_nScenario_lose_lord", _nScenario_lose_lord);
    m_members.Add("_nScenario_lose_text", _nScenario_lose_text);
    m_members.Add("_nResult_GameLife", _nResult_GameLife);
    m_members.Add("_nResult_GameMoney", _nResult_GameMoney);
    m_members.Add("_nResult_GameCash", _nResult_GameCash);
    m_members.Add("_nResult_GameLord", _nResult_GameLord);
    m_members.Add("_nResult_Cube", _nResult_Cube);
    m_members.Add("_nResult_GamePeach", _nResult_GamePeach);
    m_members.Add("_vGameLife", _vGameLife);
    m_members.Add("_vGameMoney", _vGameMoney);
    m_members.Add("_vGameCash", _vGameCash);
    m_members.Add("_vGamePeach", _vGamePeach);
    m_members.Add("_nResult_Tutorial", _nResult_Tutorial);
    m_members.Add("_btnSingleOK", _btnSingleOK);
    m_members.Add("_sGameCube", _sGameCube);
    m_members.Add("_nExit", _nExit);
    m_members.Add("_sThirdRank", _sThirdRank);
    m_members.Add("_sFourthRank", _sFourthRank);
    // The leaver's row reuses the Row struct with the suffix "_exit", but has no rank node or rank
    // frame, so m_exit.rank and m_exit.rankFrame stay null.
    m_members.Add("_sLordImage_exit", m_exit.lordImage);
    m_members.Add("_tUserName_exit", m_exit.userName);
    m_members.Add("_vUserTotalRankPoint_exit", m_exit.totalRankPoint);
    m_members.Add("_vRewardRankPoint_exit", m_exit.rankPoint);
    m_members.Add("_vRewardCoin_exit", m_exit.coin);
    m_members.Add("_vRewardExp_exit", m_exit.exp);
    m_members.Add("_vExpBoost_exit", m_exit.expBoost);
    m_members.Add("_nCharacterUpgrade_exit", _nCharacterUpgrade_exit);
    m_members.Add("_sCharacterUpgradeHat_exit", _sCharacterUpgradeHat_exit);
    m_members.Add("_sCharacterUpgradeCloth_exit", _sCharacterUpgradeCloth_exit);
    m_members.Add("_nMaxInventory", _nMaxInventory);
    m_members.Add("_tMaxInventory", _tMaxInventory);
    m_members.Add("_tStrong", _tStrong);
    m_members.Add("_tStrengthen", _tStrengthen);
    m_members.Add("_tLord", _tLord);
    m_members.Add("_tGeneral", _tGeneral);
    m_members.Add("_tMultiStrong", _tMultiStrong);
    m_members.Add("_tMultiGeneral", _tMultiGeneral);
    m_members.Add("_tMultiLord", _tMultiLord);
    m_members.Add("_tMultiStrengthen", _tMultiStrengthen);
    m_members.Add("_nMultiStrengthen", _nMultiStrengthen);
    m_members.Add("_tReturnLobby", _tReturnLobby);
    m_members.Add("_tOneMoreGame", _tOneMoreGame);
    m_members.Add("_btnLord", _btnLord);
    m_members.Add("_btnGeneral", _btnGeneral);
    m_members.Add("_btnStrengthenItem", _btnStrengthenItem);
    m_members.Add("_btnReturnLobby", _btnReturnLobby);
    m_members.Add("_btnOneMoreGame", _btnOneMoreGame);
    m_members.Add("_nodeNeedGameLife", _nodeNeedGameLife);
}

// Also covers the popup being removed from outside in the middle of a request. m_spinning pairs
// the indicator's Stop with the Start in onBtn_ok, so whichever of this and LeaveForLobby comes
// first stops it and the other does nothing. The completed callback captures this popup as a bare
// pointer, so it is cleared before the popup can be destroyed.
void GameResultPopUp::onExit() {
    unschedule(&GameResultPopUp::Update);
    if (m_spinning) {
        m_spinning = false;
        IndicatorManager::Instance()->Stop();
    }
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

// ---------------------------------------------------------------------------------------------------
// The forms

void GameResultPopUp::SetText() {
    // Only the fixed captions are set here; texts that depend on the result are written by the
    // form being shown.
    m_panels.SetTexts();
    ResultTexts::SetLabel(_tStrong, ResultTexts::Text("gameresult_popup_single_strong"));
    ResultTexts::SetLabel(_tStrengthen, ResultTexts::Text("gameresult_popup_strengthen_item"));
    ResultTexts::SetLabel(_tLord, ResultTexts::Text("gameresult_popup_strengthen_lord"));
    ResultTexts::SetLabel(_tGeneral, ResultTexts::Text("gameresult_popup_strengthen_general"));
    ResultTexts::SetLabel(_tMultiStrong, ResultTexts::Text("gameresult_popup_strong"));
    ResultTexts::SetLabel(_tMultiStrengthen, ResultTexts::Text("gameresult_popup_strengthen_item"));
    ResultTexts::SetLabel(_tMultiLord, ResultTexts::Text("gameresult_popup_strengthen_lord"));
    ResultTexts::SetLabel(_tMultiGeneral, ResultTexts::Text("gameresult_popup_strengthen_general"));
    ResultTexts::SetLabel(_tOneMoreGame, ResultTexts::Text("gameresult_popup_onemore_desc"));
    ResultTexts::SetLabel(_tReturnLobby, ResultTexts::Text("gameresult_popup_returnlobby_desc"));
    ResultTexts::SetLabel(_tMaxInventory, ResultTexts::Text("ui_gameresult_single_maxinventory"));
}

void GameResultPopUp::SetBackground(bool won) {
    ResultTexts::SetFrame(_rootSprite, won ? "UI_popup_result_bg_win.png" : "UI_popup_result_bg_lose.png");
}

void GameResultPopUp::ShowMultiButtons(bool shown) {
    ResultTexts::SetVisible(_btnLord, shown);
    ResultTexts::SetVisible(_btnGeneral, shown);
    ResultTexts::SetVisible(_btnStrengthenItem, shown);
}

// The index of the local player among at most kRows rows, found by user id. Callers treat a
// negative index as "not in the ranking" and must test for it before indexing.
int GameResultPopUp::LocalRow(const std::vector<ResultRow>& rows) const {
    return LocalRowIndex(rows, OnlineServices::Account()->GetUserId(), kRows);
}

// The multiplayer ranking. The target buttons are hidden before SetAnimation runs, because
// SetAnimation may show them again at once when no timeline can play; hiding them afterwards would
// leave them hidden for good.
void GameResultPopUp::SetPopUp(int kind, const std::vector<RANKLIST>& in, bool needGameLife) {
    const std::vector<ResultRow> rows = ToResultRows(in);
    ResultTexts::SetVisible(_nMultiResult, true);
    ResultTexts::SetVisible(_nScenarioResult, false);
    ShowMultiButtons(false);
    SetText();
    SetLanking(rows);
    // The panels are cleared first so that only what Fill shows for this winning kind remains.
    m_panels.HideAll();
    m_panels.Fill(kind, rows);
    SetCubeReward(rows);
    SetAnimation(rows);
    ResultTexts::SetVisible(_nodeNeedGameLife, needGameLife);
    // While the player lacks what another game needs, the hint is shown and the button for one
    // more game is disabled; the two always take opposite values.
    ResultTexts::SetEnabled(_btnOneMoreGame, !needGameLife);
}

// Fills the ranking rows and plays the result sound. With three rows, slots 0 to 2 are filled and
// slot 3 is hidden and skipped, so its labels keep their old text unseen. Index 0 counts as the
// win, so the rows must arrive ordered with the winner first.
void GameResultPopUp::SetLanking(const std::vector<ResultRow>& rows) {
    const int local = LocalRow(rows);
    for (int r = 0; r < kRows; ++r) {
        Row& slot = m_rows[r];
        ResultTexts::SetVisible(slot.rank, r < static_cast<int>(rows.size()));
        ResultTexts::SetVisible(slot.rankFrame, r == local);
        if (r >= static_cast<int>(rows.size())) continue;
        const ResultRow& row = rows[static_cast<std::size_t>(r)];
        ResultTexts::SetLabel(slot.userName, row.name);
        ResultTexts::SetLabel(slot.totalRankPoint, IntToString(row.totalRankPoint));
        ResultTexts::SetLabel(slot.rankPoint, "+" + IntToString(row.rankPoint));
        ResultTexts::SetLabel(slot.coin, IntToString(row.coin));
        ResultTexts::SetLabel(slot.exp, ExpText(row.exp));
        ResultTexts::SetVisible(slot.expBoost, row.boosted);
        if (const _LORD_DATA* lord = LordRow(row.lordId))
            ResultTexts::CropFrameHeight(slot.lordImage, SetGeneralSprite(lord->resourceName),
                                         kPortraitHeight);
    }
    // Only the local player's lord is dressed in the upgrade set; if the player is not in the
    // list, nothing is indexed and the losing sound plays.
    if (local >= 0) {
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth,
                               rows[static_cast<std::size_t>(local)].lordId);
    }
    SoundManager::Instance()->PlayEffectSound(local == 0 ? kSoundWon : kSoundLost);
}

// The prize is only remembered here. onBtn_ok opens it when the popup is confirmed, and without a
// local row an empty prize replaces any earlier one.
void GameResultPopUp::SetCubeReward(const std::vector<ResultRow>& rows) {
    const int local = LocalRow(rows);
    m_cube = local >= 0 ? ResultCubePrize::Of(rows[static_cast<std::size_t>(local)]) : ResultCubePrize();
}

// Plays the winning timeline only for a local player at index 0; an empty list or an unlisted
// player gets the losing one.
void GameResultPopUp::SetAnimation(const std::vector<ResultRow>& rows) {
    ResultTexts::SetVisible(_nMultiResult, true);
    const bool won = !rows.empty() && LocalRow(rows) == 0;
    const char* timeline = won ? kTimelineWin : kTimelineLose;
    engine::LayoutAnimationManager* animations = GetAnimations();
    // Without an animation manager, or when the sequence cannot start, no completion would ever
    // arrive, so the callback is called by hand and the buttons still appear.
    if (animations == nullptr || !animations->runSequence(timeline)) AnimationCallBack(timeline);
}

void GameResultPopUp::AnimationCallBack(const std::string& name) {
    // Either timeline's end brings the buttons back, so that a winner gets them too.
    if (name == kTimelineWin || name == kTimelineLose) ShowMultiButtons(true);
}

// The result of a player who left early, always presented as a loss. The reply supplies the
// points, coins and experience, while the name and lord come from the local account.
void GameResultPopUp::SetPopUp(const GameRewardReplyData& reward) {
    const LeaverReward leaver = ReadLeaverReward(reward);
    SetText();
    ResultTexts::SetVisible(_nMultiResult, true);
    ResultTexts::SetVisible(_nScenarioResult, false);
    ResultTexts::SetVisible(_nExit, true);
    // Only third and fourth place have a picture here; for any other rank both stay hidden.
    ResultTexts::SetVisible(_sThirdRank, leaver.row.rank == 3);
    ResultTexts::SetVisible(_sFourthRank, leaver.row.rank == 4);
    const AccountLordCard card = OnlineServices::Account()->GetSelectedLordCard();
    ResultTexts::SetLabel(m_exit.userName, OnlineServices::Account()->GetNickname());
    if (const _LORD_DATA* lord = LordRow(card.lordId))
        ResultTexts::CropFrameHeight(m_exit.lordImage, SetGeneralSprite(lord->resourceName),
                                     kLeaverPortraitHeight);
    SetCharacterUpgradeSet(_nCharacterUpgrade_exit, _sCharacterUpgradeHat_exit, _sCharacterUpgradeCloth_exit,
                           card.lordId, kLeaverPortraitHeight);
    ResultTexts::SetLabel(m_exit.totalRankPoint, IntToString(leaver.row.totalRankPoint));
    ResultTexts::SetLabel(m_exit.rankPoint, "+" + IntToString(leaver.row.rankPoint));
    ResultTexts::SetLabel(m_exit.coin, IntToString(leaver.row.coin));
    ResultTexts::SetLabel(m_exit.exp, ExpText(leaver.row.exp));
    ResultTexts::SetVisible(m_exit.expBoost, leaver.row.boosted);
    // Only the first-play cube can be won by leaving, so the other part of the prize is set to 0.
    m_cube = ResultCubePrize{0, leaver.row.firstPlayCube};
    SetBackground(false);
    SoundManager::Instance()->PlayEffectSound(kSoundLost);
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->runSequence(kTimelineLose)) AnimationCallBack(kTimelineLose);
}

// A plain loss. This overload and the single-game one differ only in the type of the third
// argument: an int selects this one and a bool the other, so passing 1 instead of true would show
// a loss.
void GameResultPopUp::SetPopUp(int points, int experience, int reward) {
    ResultTexts::SetVisible(_nMultiResult, false);
    ResultTexts::SetVisible(_nScenarioResult, true);
    SetBackground(false);
    ResultTexts::SetLabel(_tReward, ResultTexts::Format("ui_gameresult_multi_point", points));
    ResultTexts::SetLabel(_tExpBoost, ResultTexts::Format("ui_gameresult_multi_exp", experience));
    ResultTexts::SetLabel(_tResult, ResultTexts::Text("popup_battleresult_lose"));
    SoundManager::Instance()->PlayEffectSound(kSoundLost);
    // The coins go through the same path as a scenario reward: 120 shows the money group with
    // "x120".
    SetWinningType(SERVER_REWARD_TYPE::Coin, 0, reward, false);
}

// A single game. Tutorial games return early from their own branch; a scenario stage goes on to
// the shared texts and then its win or lose details.
void GameResultPopUp::SetPopUp(int kind, int id, bool won) {
    ResultTexts::SetVisible(_nMultiResult, false);
    ResultTexts::SetVisible(_nScenarioResult, true);
    ResultTexts::SetVisible(_nScenario_win, won);
    ResultTexts::SetVisible(_nScenario_lose, !won);
    if (kind == kTutorialKind) {
        // From here on onBtn_ok takes the tutorial path, and m_mapId decides whether it sends
        // requests.
        m_tutorialMode = true;
        m_mapId = id;
        if (id == kFirstTutorial) {
            // The list must be filled before SetTextForSingle, which reads it to show the rewards.
            RewardServices::Lobby()->FillTutorialRewardTemporary(true);
            SetText();
            SetTextForSingle(id);
            SetBackground(true);
            ResultTexts::SetLabel(_tResult, ResultTexts::Text("ui_gameresult_single_win"));
        } else {
            ResultTexts::SetLabel(_tTitle, ResultTexts::Text("tutorial_gameresult_title"));
            ResultTexts::SetLabel(_tResult, ResultTexts::Text("tutorial_gameresult_content"));
            SetControlButtonLabel(_btnSingleOK, ResultTexts::Text("ui_text_btnok").c_str());
            // Update runs every frame from now on, but does nothing while the state is NONE, that
            // is until OK is pressed on stage 1002.
            schedule(&GameResultPopUp::Update);
            // Keeps the result marked as pending until onBtn_ok or LeaveForLobby clears it.
            ResultSession::Get()->SetResultPending(true);
        }
        return;
    }
    SetText();
    SetTextForSingle(id);
    if (won) {
        SetBackground(true);
        ResultTexts::SetLabel(_tResult, ResultTexts::Text("ui_gameresult_single_win"));
    } else {
        SetBackground(false);
        ResultTexts::SetLabel(_tResult, ResultTexts::Text("ui_gameresult_single_lose"));
        SoundManager::Instance()->PlayEffectSound(kSoundLost);
        SetLosingType(id);
    }
}

// Shows the stage title and every reward in the lobby's list. An unknown stage leaves the title
// unchanged but still shows the rewards.
void GameResultPopUp::SetTextForSingle(int id) {
    const auto* scenarios = Table<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* stage = scenarios != nullptr ? scenarios->GetDataByIndex(id) : nullptr;
    if (stage != nullptr) ResultTexts::SetLabel(_tTitle, stage->title);
    const std::vector<_rewardInfo>& rewards = RewardServices::Lobby()->GetRewardList();
    // This label has to be written before the loop, because a cube reward appends its name to the
    // text already there.
    ResultTexts::SetLabel(_tReward, ResultTexts::Text(rewards.empty() ? "ui_gameresult_single_reward_not"
                                                                      : "ui_gameresult_single_reward"));
    int userExp = 0;
    for (const _rewardInfo& reward : rewards) {
        // Experience has no group of its own in SetWinningType, where it falls to the default
        // case; it is collected here for the label below. Several entries are not added up: the
        // last one counts, and none gives "+0 Exp".
        if (reward.kind == SERVER_REWARD_TYPE::UserExp) userExp = reward.amount;
        SetWinningType(reward.kind, reward.itemId, reward.amount, reward.rewardFlag);
    }
    ResultTexts::SetLabel(_tExpBoost, "+" + ExpText(userExp));
}

// The losing lord's picture and line come from the stage's row; the picture's file name is built
// from text42, so a value of "7" asks for "UI_char_2_7.png".
void GameResultPopUp::SetLosingType(int id) {
    const auto* scenarios = Table<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* stage = scenarios != nullptr ? scenarios->GetDataByIndex(id) : nullptr;
    if (stage == nullptr) return;
    ResultTexts::SetFrame(_nScenario_lose_lord, "UI_char_2_" + stage->text42 + ".png");
    ResultTexts::SetLabel(_nScenario_lose_text, stage->text43);
}

// Reveals the group for one reward, and can be called several times to show different kinds
// together. Two rewards of the same countable kind share one label, so the later amount replaces
// the earlier. Unknown kinds are ignored.
void GameResultPopUp::SetWinningType(int kind, int id, int amount, bool full) {
    auto shown = [amount](engine::Node* group, engine::Label* label, int color) {
        ResultTexts::SetVisible(group, true);
        ResultTexts::SetLabel(label, "x" + IntToString(amount));
        SetItemBMFontColor(label, color);
    };
    switch (kind) {
        case SERVER_REWARD_TYPE::LordCard:
        case SERVER_REWARD_TYPE::GeneralCard: {
            ResultTexts::SetVisible(_nResult_GameLord, true);
            engine::Node* card = kind == SERVER_REWARD_TYPE::LordCard ? ResultCards::MakeLordCard(this, id, 1)
                                                                      : ResultCards::MakeGeneralCard(this);
            // The card becomes a child of the group, which then owns it; order -1 places it
            // beneath the group's ordinary children.
            if (card != nullptr && _nResult_GameLord != nullptr) _nResult_GameLord->addChild(card, -1);
            // The full-inventory hint is tied to card rewards; the flag is ignored for the other
            // kinds.
            if (full) ResultTexts::SetVisible(_nMaxInventory, true);
            break;
        }
        case SERVER_REWARD_TYPE::Coin:
            shown(_nResult_GameMoney, _vGameMoney, 1);
            break;
        case SERVER_REWARD_TYPE::Cash:
            shown(_nResult_GameCash, _vGameCash, 0);
            break;
        case SERVER_REWARD_TYPE::Energy:
            shown(_nResult_GameLife, _vGameLife, 2);
            break;
        case SERVER_REWARD_TYPE::Peach:
            shown(_nResult_GamePeach, _vGamePeach, 4);
            break;
        case SERVER_REWARD_TYPE::RewardCube: {
            const auto* cubes = Table<CubeData>("cube");
            // Id 0 means no cube and is not looked up; like an unknown id it shows nothing.
            const _CUBE_DATA* cube = cubes != nullptr && id != 0 ? cubes->GetData(id) : nullptr;
            if (cube == nullptr) break;
            ResultTexts::SetVisible(_nResult_Cube, true);
            ResultTexts::SetFrame(_sGameCube, cube->image);
            // Appends to the current caption, so "Reward" becomes "Reward : " followed by the
            // cube's name.
            if (_tReward != nullptr)
                ResultTexts::SetLabel(_tReward, _tReward->getString() + " : " + cube->name);
            break;
        }
        default:
            break;
    }
}

// Only stored here and sent later by RequestReward, so it has to be called before the login reply
// is handled; otherwise the request carries false, 0 and an empty list.
void GameResultPopUp::SetTutorialInfo(bool flag, int value, const std::vector<int>& list) {
    m_tutorialFlag = flag;
    m_tutorialValue = value;
    m_tutorialList = list;
}

// ---------------------------------------------------------------------------------------------------
// Buttons, the tutorial reward and closing

void GameResultPopUp::onBtn_lord(engine::Ref* sender, engine::ControlEvent event) {
    // The target is stored before onBtn_ok, because that call may close the popup straight away.
    // The other target buttons follow the same order.
    RewardServices::Account()->SetAutoMovingTarget(EAutoMovingTarget::LordCard);
    onBtn_ok(sender, event);
}
void GameResultPopUp::onBtn_general(engine::Ref* sender, engine::ControlEvent event) {
    RewardServices::Account()->SetAutoMovingTarget(EAutoMovingTarget::GeneralCard);
    onBtn_ok(sender, event);
}
void GameResultPopUp::onBtn_StrengthenItem(engine::Ref* sender, engine::ControlEvent event) {
    RewardServices::Account()->SetAutoMovingTarget(EAutoMovingTarget::StrengthenItem);
    onBtn_ok(sender, event);
}
void GameResultPopUp::onBtn_OneMoreGame(engine::Ref* sender, engine::ControlEvent event) {
    RewardServices::Account()->SetAutoMovingTarget(EAutoMovingTarget::OneMoreGame);
    onBtn_ok(sender, event);
}
// Sets no target of its own; it does exactly what OK does.
void GameResultPopUp::onBtn_ReturnLobby(engine::Ref* sender, engine::ControlEvent event) {
    onBtn_ok(sender, event);
}

// The common end of all buttons. A press after closing is ignored, and for tutorial 1002 so is a
// press once a request has begun, since the state has left NONE; retries come from the notice, not
// from this button.
void GameResultPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    if (m_closed) return;
    if (m_tutorialMode) {
        if (m_mapId == kSecondTutorial) {
            if (m_requestState != NONE) return;
            SetPayload(GetCloseCode());
            IndicatorManager::Instance()->Start(this);
            m_spinning = true;
            RequestLogin();
            return;
        }
        // The first tutorial, and any other (which has no reward of its own to claim).
        ResultSession::Get()->SetResultPending(false);
        Close();
        return;
    }
    // The result stays pending exactly when the call reports that a cube popup is open, as that
    // popup then has to clear the flag.
    ResultSession::Get()->SetResultPending(m_cube.OpenOnPlayLayer());
    Close();
}

// Marks the popup closed before anything else, so a repeated or nested call has no effect, and
// sets the close code before doClose so that the code is in place when closing begins.
void GameResultPopUp::Close() {
    if (m_closed) return;
    m_closed = true;
    SetPayload(GetCloseCode());
    SoundManager::Instance()->PlayEffectSound(kSoundConfirm);
    doClose();
}

// Also the retry entry after a failed login. The status is reset before the call, or Update could
// take the outcome of an earlier command for this one's, and the timer restarts so each attempt
// has its full time.
void GameResultPopUp::RequestLogin() {
    m_requestState = WAIT_LOGIN;
    m_waited = 0.0f;
    IRewardAccount* account = RewardServices::Account();
    account->ResetStatus();
    account->QuickLogin(TextManager::Instance()->GetLanguageCodeToString());
}

// Reached after a successful login, or directly from the notice when only the reward failed, so
// that a retry need not log in again.
void GameResultPopUp::RequestReward() {
    m_requestState = WAIT_REWARD;
    m_waited = 0.0f;
    IRewardLobby* lobby = RewardServices::Lobby();
    lobby->ResetStatus();
    lobby->GetTutorialReward(m_tutorialFlag, m_tutorialValue, m_tutorialList);
}

// Steps the tutorial claim by polling: login, reward, then the lobby, with FAILED waiting for the
// player's answer. NONE and DONE fall to the default and do nothing.
void GameResultPopUp::Update(float dt) {
    switch (m_requestState) {
        case WAIT_LOGIN: {
            const IRewardAccount* account = RewardServices::Account();
            m_waited += dt;
            const bool done = account->GetCommand() == IRewardAccount::kCommandDone;
            // Waits on only while there is neither a reply nor a timeout. At 30 seconds without a
            // reply done is still false, so the test below takes the failure branch.
            if (!done && m_waited < kReplyTimeout) return;
            if (done && account->GetStatus() == EServiceStatus::Succeeded) {
                RequestReward();
            } else {
                // Remembers which step failed, so that the retry repeats that step alone.
                m_failedState = WAIT_LOGIN;
                ShowFailure();
            }
            return;
        }
        case WAIT_REWARD: {
            const IRewardLobby* lobby = RewardServices::Lobby();
            m_waited += dt;
            const bool done = lobby->GetCommand() == IRewardLobby::kCommandDone;
            if (!done && m_waited < kReplyTimeout) return;
            if (done && lobby->GetStatus() == EServiceStatus::Succeeded) {
                // The tutorial start flag is cleared only after the reward is granted; leaving by
                // Cancel does not touch it.
                RewardServices::Account()->SetSystemTutorialStart(false);
                LeaveForLobby();
            } else {
                m_failedState = WAIT_REWARD;
                ShowFailure();
            }
            return;
        }
        case FAILED: {
            if (m_notice == nullptr) return;
            int answer = m_notice->GetAnswer();
            // A notice that has left the scene without an answer counts as Cancel; otherwise this
            // state would wait forever.
            if (answer == NoticePopUpUI::ANSWER_NONE && m_notice->getParent() == nullptr)
                answer = NoticePopUpUI::ANSWER_CANCEL;
            if (answer == NoticePopUpUI::ANSWER_NONE) return;
            // The answer has already been copied, since this release may destroy the notice.
            engine::safeRelease(m_notice);
            if (answer != NoticePopUpUI::ANSWER_OK) {
                LeaveForLobby();
            } else if (m_failedState == WAIT_LOGIN) {
                RequestLogin();
            } else {
                RequestReward();
            }
            return;
        }
        default:
            return;
    }
}

// The state changes first, so Update stops polling the failed request. If the notice cannot be
// loaded there is no one to ask, and the popup leaves for the lobby rather than trap the player.
void GameResultPopUp::ShowFailure() {
    m_requestState = FAILED;
    NoticePopUpUI* notice =
        NoticePopUpUI::Load("ui_notice_common_title", "tutorial_gameresult_fail", true, this);
    if (notice == nullptr) {
        LeaveForLobby();
        return;
    }
    // Keeps a reference of its own, so the notice's answer and parent can still be read after it
    // has been taken off the scene.
    engine::safeAssign(m_notice, notice);
}

// The single exit of the tutorial claim, with or without the reward. DONE is set and Update
// unscheduled before leaving, so no further step can run during the teardown.
void GameResultPopUp::LeaveForLobby() {
    m_requestState = DONE;
    unschedule(&GameResultPopUp::Update);
    if (m_spinning) {
        m_spinning = false;
        IndicatorManager::Instance()->Stop();
    }
    retain();  // leaving the match takes the popup's layer with it
    IResultSession* session = ResultSession::Get();
    // The pending flag is cleared before LeaveMatch, so the match is not left with a result still
    // marked as open.
    session->SetResultPending(false);
    session->LeaveMatch();
    Close();
    release();
}

// ---------------------------------------------------------------------------------------------------
// Layout hooks

bool GameResultPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Takes only names aimed at this popup; returning false reports that the member was not bound
    // here.
    return target == this && m_members.Bind(name, node);
}

// Maps the layout's handler names to methods; a name that matches none gets an empty handler. A
// new button needs its line here as well as its method.
engine::Control::Handler GameResultPopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", GameResultPopUp::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_lord", GameResultPopUp::onBtn_lord);
    LAYOUT_BIND_HANDLER(this, "onBtn_general", GameResultPopUp::onBtn_general);
    LAYOUT_BIND_HANDLER(this, "onBtn_StrengthenItem", GameResultPopUp::onBtn_StrengthenItem);
    LAYOUT_BIND_HANDLER(this, "onBtn_ReturnLobby", GameResultPopUp::onBtn_ReturnLobby);
    LAYOUT_BIND_HANDLER(this, "onBtn_OneMoreGame", GameResultPopUp::onBtn_OneMoreGame);
    return {};
}

void GameResultPopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // Layouts nested inside this one can report here too; only the popup's own root carries the
    // timelines that matter.
    if (node != this || animations == nullptr) return;
    // The lambda holds a bare pointer to the popup, without a retain that would keep it alive in a
    // cycle; onExit removes it.
    animations->setCompletedCallback([this](const std::string& name) { AnimationCallBack(name); });
}
