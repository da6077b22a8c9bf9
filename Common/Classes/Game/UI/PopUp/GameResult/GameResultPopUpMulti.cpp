/*
 * Fills the nodes of a layout from the rows of a finished match and then steps the player through
 * what follows: a timeline, the experience gauge, an optional rank-up notice, the casino and
 * finally the buttons. Both SetPopUp overloads end in SetResult, which fills everything and starts
 * the timeline last. From there AnimationCallBack, Update and Callback hand control on, and flags
 * for what was already shown keep a stage from opening twice. The filling steps share m_localRow
 * and m_page, which SetLanking sets, so it has to run before the cube and timeline steps. The
 * layout must be bound before anything is filled.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// These names select the sequence to run and are compared again when a sequence ends, so both uses
// have to share the same constants.
constexpr const char* kTimelineWin = "BattlePopupResult";
constexpr const char* kTimelineLose = "BattlePopupResultLose";
constexpr const char* kTimelineLeave = "BattlePopupResultLoseMe";
constexpr int kSoundConfirm = 0;
constexpr int kSoundWon = 4;
constexpr int kSoundLost = 5;
constexpr std::uint8_t kGreyedOpacity = 80;
const engine::Color3B kGreyedFrame(200, 200, 200);
const engine::Color3B kWhite(255, 255, 255);

template <typename T>
T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// Gives null when the lord table is missing, so callers test the result and fall back, for example
// to grade 0 or nation 0.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = Table<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

// Dims by transparency alone: opacity 80 of 255 is a little under a third, and a white tint leaves
// the node's own colours as they are. The gauge frames are darkened with kGreyedFrame instead.
void Grey(engine::Node* node) {
    if (node == nullptr) return;
    node->setOpacity(kGreyedOpacity);
    node->setColor(kWhite);
}

}  // namespace

// Two-step construction: a popup whose init fails is deleted at once, a good one is handed to the
// autorelease pool. The caller gets no reference of its own and must retain it or add it to a
// parent to keep it.
GameResultPopUpMulti* GameResultPopUpMulti::create() {
    auto* popup = new GameResultPopUpMulti();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The casino and the notice are held with a reference besides the one their parent has, so a popup
// destroyed while either is still open has to give that reference back here.
GameResultPopUpMulti::~GameResultPopUpMulti() {
    engine::safeRelease(m_casino);
    engine::safeRelease(m_rankUp);
    m_members.ReleaseAll();
}

bool GameResultPopUpMulti::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // The names have to be in m_members before the layout is read, because assignMember answers
    // for the popup's nodes through that table.
    RegisterMembers();
    return true;
}

// Ties each node name of the layout to the pointer field it fills. The names are put together at
// run time, so a renamed node in the layout needs the same change here, or its field stays null.
void GameResultPopUpMulti::RegisterMembers() {
    // Covers the four ranking pages only; the leave page has names of another pattern and is
    // registered after the loop.
    for (int p = 0; p < kPages - 1; ++p) {
        Page& page = m_pages[p];
        // Pages and rows count from 0 in the arrays but from 1 in the layout. Page index 1 with
        // row index 2 gives "_nRank2_3", and a node that exists once per page, such as the
        // level-up sprite of page index 1, is "_sLevelup2".
        const std::string n = std::to_string(p + 1);
        auto row = [&n](const char* base, int r) { return base + n + "_" + std::to_string(r + 1); };
        auto one = [&n](const char* base) { return base + n; };
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_nRank", r), page.rank[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sLordImage", r), page.lordImage[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tUserName", r), page.userName[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tRewardRankPoint", r), page.rankPoint[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tRewardCoin", r), page.coin[r]);
        m_members.Add(one("_tRewardExp"), page.rewardExp);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_nCharacterUpgrade", r), page.upgrade[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sCharacterUpgradeHat", r), page.upgradeHat[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sCharacterUpgradeCloth", r), page.upgradeCloth[r]);
        m_members.Add(one("_sLevelup"), page.levelUp);
        m_members.Add(one("_lordExpGage"), page.lordGauge);
        m_members.Add(one("_tLordExpGage"), page.lordGaugeText);
        m_members.Add(one("_expBoostGage"), page.boostGauge);
        m_members.Add(one("_boostGageDisable"), page.boostDisable);
        m_members.Add(one("_tBoostGage"), page.boostText);
        m_members.Add(one("_vipGage"), page.vipGauge);
        m_members.Add(one("_vipGageDisable"), page.vipDisable);
        m_members.Add(one("_tVipGage"), page.vipText);
        m_members.Add(one("_bonusGage"), page.bonusGauge);
        m_members.Add(one("_bonusDisable"), page.bonusDisable);
        m_members.Add(one("_tBonusGage"), page.bonusText);
        m_members.Add(one("_sBoostGageFrame"), page.boostFrame);
        m_members.Add(one("_sVipGageFrame"), page.vipFrame);
        m_members.Add(one("_sBonusFrame"), page.bonusFrame);
        m_members.Add(one("_sBoostIcon"), page.boostIcon);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sEmblem", r), page.emblem[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sFlag", r), page.flag[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tBoostScore", r), page.boostScore[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tCountryScore", r), page.countryScore[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sCountryIcon", r), page.countryIcon[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_sBoostScore", r), page.boostScoreMark[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_nOak", r), page.oak[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_tOak", r), page.oakCount[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_nBoost", r), page.boost[r]);
        for (int r = 0; r < kRows; ++r)
            m_members.Add(row("_nCountry", r), page.country[r]);
    }
    // The leave page shows a single player, so only row 0 of its arrays is registered. Rows 1 to 3
    // stay null, and code that walks all rows of a page must cope with that.
    Page& leave = m_pages[kLeavePage];
    m_members.Add("_nLeave", leave.rank[0]);
    m_members.Add("_sLeaveLordImage", leave.lordImage[0]);
    m_members.Add("_tLeaveUserName", leave.userName[0]);
    m_members.Add("_tLeaveRewardRankPoint", leave.rankPoint[0]);
    m_members.Add("_tLeaveRewardCoin", leave.coin[0]);
    m_members.Add("_tLeaveRewardExp", leave.rewardExp);
    m_members.Add("_nLeaveCharacterUpgrade", leave.upgrade[0]);
    m_members.Add("_sLeaveCharacterUpgradeHat", leave.upgradeHat[0]);
    m_members.Add("_sLeaveCharacterUpgradeCloth", leave.upgradeCloth[0]);
    m_members.Add("_sLeaveLevelup", leave.levelUp);
    m_members.Add("_leavelordExpGage", leave.lordGauge);
    m_members.Add("_tLeaveLordExpGage", leave.lordGaugeText);
    m_members.Add("_leaveExpBoostGage", leave.boostGauge);
    m_members.Add("_leaveBoostGageDisable", leave.boostDisable);
    m_members.Add("_tLeaveBoostGage", leave.boostText);
    m_members.Add("_leaveVipGage", leave.vipGauge);
    m_members.Add("_leaveVipGageDisable", leave.vipDisable);
    m_members.Add("_tLeaveVipGage", leave.vipText);
    m_members.Add("_leaveBonusGage", leave.bonusGauge);
    m_members.Add("_leaveBonusDisable", leave.bonusDisable);
    m_members.Add("_tLeaveBonusGage", leave.bonusText);
    m_members.Add("_sLeaveBoostGageFrame", leave.boostFrame);
    m_members.Add("_sLeaveVipGageFrame", leave.vipFrame);
    m_members.Add("_sLeaveBonusFrame", leave.bonusFrame);
    m_members.Add("_sLeaveBoostIcon", leave.boostIcon);
    m_members.Add("_sLeaveEmblem", leave.emblem[0]);
    m_members.Add("_sLeaveFlag", leave.flag[0]);
    m_members.Add("_tLeaveBoostScore", leave.boostScore[0]);
    m_members.Add("_tLeaveCountryScore", leave.countryScore[0]);
    m_members.Add("_sLeaveCountryIcon", leave.countryIcon[0]);
    m_members.Add("_sLeaveBoostScore", leave.boostScoreMark[0]);
    m_members.Add("_nLeaveOak", leave.oak[0]);
    m_members.Add("_tLeaveOak", leave.oakCount[0]);
    m_members.Add("_nLeaveBoost", leave.boost[0]);
    m_members.Add("_nLeaveCountry", leave.country[0]);

    m_members.Add("_tReturnLobby", _tReturnLobby);
    m_members.Add("_tOneMoreGame", _tOneMoreGame);
    m_members.Add("_tMultiLord", _tMultiLord);
    m_members.Add("_tMultiGeneral", _tMultiGeneral);
    m_members.Add("_tMultiStrengthen", _tMultiStrengthen);
    m_members.Add("_tMultiStrong", _tMultiStrong);
    m_members.Add("_btnReturnLobby", _btnReturnLobby);
    m_members.Add("_btnOneMoreGame", _btnOneMoreGame);
    m_members.Add("_btnLord", _btnLord);
    m_members.Add("_btnGeneral", _btnGeneral);
    m_members.Add("_btnStrengthenItem", _btnStrengthenItem);
    m_members.Add("_nMultiStrengthen", _nMultiStrengthen);
    m_members.Add("_nodeNeedGameLife", _nodeNeedGameLife);
    // Holds the entries for places 2 to 4: array index 0 is "_nLoseList1" and belongs to the row
    // with index 1. The winner has none.
    for (int i = 0; i < 3; ++i)
        m_members.Add("_nLoseList" + std::to_string(i + 1), _nLoseList[i]);
    m_members.Add("_nWinSpeech", _nWinSpeech);
    m_members.Add("_tWinSpeech", _tWinSpeech);
    m_members.Add("_sLeaveRank", _sLeaveRank);
    m_members.Add("_sLordEffect", _sLordEffect);
    m_members.Add("_sGeneralEffect", _sGeneralEffect);
    m_members.Add("_sItemEffect", _sItemEffect);
    // The winning panels add their own nodes to the same table, so one Bind call serves both.
    m_panels.Register(m_members);
}

// What is registered here is undone in onExit. The notification lets another part of the game push
// the result on to its next stage.
void GameResultPopUpMulti::onEnter() {
    PopUpBase::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &GameResultPopUpMulti::doNotiUsePopUp,
                                                          kGeneralUseNotification);
    // Runs from the moment the popup enters, but Update returns at once until the timeline has
    // ended and a gauge is running.
    schedule(&GameResultPopUpMulti::Update);
}

void GameResultPopUpMulti::onExit() {
    unschedule(&GameResultPopUpMulti::Update);
    engine::NotificationCenter::getInstance().removeObserver(this, kGeneralUseNotification);
    // The completion callback captures this popup as a bare pointer, so it is dropped before the
    // popup leaves the scene and a late end of a sequence cannot reach it.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

// ---------------------------------------------------------------------------------------------------
// Filling

void GameResultPopUpMulti::SetPopUp(int kind, const std::vector<RANKLIST>& rows, bool needGameLife,
                                    std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
                                    const std::vector<_RewardItem>& items, int newGrade, bool oakMode) {
    SetResult(kind, ToResultRows(rows), needGameLife, firstRewardIndex, secondRewardId, items, newGrade,
              oakMode);
}

// Builds a one-row ranking for the leaver. The reward figures come from the reply, the identity
// from the account. A single row makes SetLanking choose the leave page, and the grade of 0 passed
// on means that no rank-up notice opens.
void GameResultPopUpMulti::SetPopUp(const GameRewardReplyData& reward) {
    LeaverReward leaver = ReadLeaverReward(reward);
    // A reference into leaver, so the fields set below are part of the row that is copied into the
    // list for SetResult.
    ResultRow& row = leaver.row;
    const IAccountService* account = OnlineServices::Account();
    const IRewardAccount* figures = RewardServices::Account();
    // Rows are matched to the local player by this id, so setting it makes this row the local one,
    // and the gauges are filled from it.
    row.player = account->GetUserId();
    row.name = account->GetNickname();
    row.lordId = account->GetSelectedLordCard().lordId;
    row.color = 0;
    row.winCube = 0;
    row.emblemId = figures->GetEmblemId();
    row.countryCode = figures->GetCountryCode();
    SetResult(EResultWinning::None, {row}, leaver.needGameLife, leaver.firstRewardIndex,
              leaver.secondRewardId, leaver.items, 0, leaver.oakMode);
}

// The order of the steps matters. The flags are stored before the filling that reads them,
// SetLanking finds the local row before SetCubeReward and SetAnimation use it, and SetAnimation
// comes last because it can go straight on to the later stages.
void GameResultPopUpMulti::SetResult(int kind, const std::vector<ResultRow>& rows, bool needGameLife,
                                     std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
                                     const std::vector<_RewardItem>& items, int newGrade, bool oakMode) {
    ResultTexts::SetEnabled(_btnStrengthenItem, false);
    ResultTexts::SetEnabled(_btnLord, false);
    ResultTexts::SetEnabled(_btnGeneral, false);
    m_needGameLife = needGameLife;
    m_newGrade = newGrade;
    // FillRow reads this to choose between oak counts and rank points, so it has to be set before
    // SetLanking.
    m_oakMode = oakMode;
    SetText();
    SetLanking(rows);
    SetWinningType(kind, rows);
    SetCubeReward(rows);
    if (needGameLife) {
        ResultTexts::SetVisible(_nodeNeedGameLife, true);
        // SetEnalbeButton leaves this button alone while the game life is missing, so the state
        // set here also holds after the casino has finished.
        ResultTexts::SetEnabled(_btnOneMoreGame, false);
    } else {
        ResultTexts::SetVisible(_nodeNeedGameLife, false);
    }
    // The casino's values are only kept here; setRewardCasino uses them when its turn comes, which
    // can be as early as inside SetAnimation below.
    m_firstRewardIndex = firstRewardIndex;
    m_secondRewardId = secondRewardId;
    m_items = items;
    // Must come before SetAnimation. If the timeline cannot run and there are no gauge, notice or
    // reward items, that call switches the buttons on before it returns, and switching them off
    // afterwards would leave the player without a way out.
    SetEnalbeButton(false);
    SetAnimation(rows);
}

void GameResultPopUpMulti::SetText() {
    m_panels.SetTexts();
    ResultTexts::SetLabel(_tMultiStrong, ResultTexts::Text("gameresult_popup_strong"));
    ResultTexts::SetLabel(_tMultiStrengthen, ResultTexts::Text("gameresult_popup_strengthen_item"));
    ResultTexts::SetLabel(_tMultiLord, ResultTexts::Text("gameresult_popup_strengthen_lord"));
    ResultTexts::SetLabel(_tMultiGeneral, ResultTexts::Text("gameresult_popup_strengthen_general"));
    ResultTexts::SetLabel(_tOneMoreGame, ResultTexts::Text("gameresult_popup_onemore_desc"));
    ResultTexts::SetLabel(_tReturnLobby, ResultTexts::Text("gameresult_popup_returnlobby_desc"));
    // Hidden while the popup is being filled; SetAnimation shows it again just before the timeline
    // starts.
    ResultTexts::SetVisible(_nMultiStrengthen, false);
}

// The search is given kRows as its limit because the index is used on arrays of that size: it
// picks a page and, less one, an entry of _nLoseList.
int GameResultPopUpMulti::FindLocalRow(const std::vector<ResultRow>& rows) const {
    return LocalRowIndex(rows, OnlineServices::Account()->GetUserId(), kRows);
}

// Picks one page by the local player's place and fills it with all the shown rows. The pages
// differ in which place they stand for, not in which players they list.
void GameResultPopUpMulti::SetLanking(const std::vector<ResultRow>& rows) {
    // All rank nodes and level-up marks are hidden first, so only the rows filled below appear and
    // the mark waits for a real level-up in Update.
    for (int p = 0; p < kPages; ++p) {
        for (engine::Node* node : m_pages[p].rank)
            ResultTexts::SetVisible(node, false);
        ResultTexts::SetVisible(m_pages[p].levelUp, false);
    }
    for (engine::Node* node : _nLoseList)
        ResultTexts::SetVisible(node, false);

    // Set before any row is filled, since FillRow compares against it to decide whose nation to
    // show.
    m_localRow = FindLocalRow(rows);
    if (m_localRow < 0) {
        engine::logWarning("GameResultPopUpMulti: no row is the local player's (user %d)",
                           OnlineServices::Account()->GetUserId());
    }
    if (rows.size() > static_cast<std::size_t>(kRows))
        engine::logWarning("GameResultPopUpMulti: %zu rows, the first %d shown", rows.size(), kRows);
    SoundManager* sound = SoundManager::Instance();
    // A page has four rows: with six players the first four are filled, with three players only
    // three, and the fourth stays hidden.
    int shown = static_cast<int>(std::min<std::size_t>(rows.size(), kRows));
    // Two or more rows are a real ranking. A local player at index 2, in third place, gets page
    // index 2 and _nLoseList[1], with the losing sound. With no local row the first page is used,
    // also with the losing sound.
    if (rows.size() >= 2) {
        m_page = m_localRow >= 0 ? m_localRow : 0;
        if (m_localRow > 0) ResultTexts::SetVisible(_nLoseList[m_localRow - 1], true);
        sound->PlayEffectSound(m_localRow == 0 ? kSoundWon : kSoundLost);
    } else {
        // One row or none means the leave page. With an empty list nothing is filled, and the
        // stages still follow.
        m_page = kLeavePage;
        shown = static_cast<int>(rows.size());
        if (!rows.empty()) {
            // Only places 3 and 4 swap the picture; for another place the sprite keeps the frame
            // it has from the layout.
            const int place = rows[0].rank;
            if (place == 3) ResultTexts::SetFrame(_sLeaveRank, "icon_game_3rd.png");
            if (place == 4) ResultTexts::SetFrame(_sLeaveRank, "icon_game_4th.png");
        }
        sound->PlayEffectSound(kSoundLost);
    }
    Page& page = m_pages[m_page];
    for (int r = 0; r < shown; ++r)
        FillRow(page, r, rows[static_cast<std::size_t>(r)]);
    // Idle is the default, and FillGauges alone changes it. Without a local row it stays idle, and
    // the end of the timeline then leads directly to the next stage.
    m_gaugePhase = GAUGE_IDLE;
    if (m_localRow >= 0 && m_localRow < shown) FillGauges(page, rows[static_cast<std::size_t>(m_localRow)]);
}

// Writes one player into row r of the page. Labels are set in either mode and visibility decides:
// oak mode shows the oak count and hides rank points, country and boost.
void GameResultPopUpMulti::FillRow(Page& page, int r, const ResultRow& row) {
    ResultTexts::SetVisible(page.rank[r], true);
    ResultTexts::SetLabel(page.userName[r], row.name);
    ResultTexts::SetLabel(page.coin[r], IntToString(row.coin));
    ResultTexts::SetLabel(page.rankPoint[r], IntToString(row.rankPoint));
    ResultTexts::SetLabel(page.boostScore[r], "+" + IntToString(row.boostScore));
    ResultTexts::SetLabel(page.countryScore[r], "+" + IntToString(row.countryScore));
    ResultTexts::SetLabel(page.oakCount[r], "x" + IntToStringComma(row.oakCount));
    ResultTexts::SetVisible(page.oak[r], m_oakMode);
    ResultTexts::SetVisible(page.rankPoint[r], !m_oakMode);
    ResultTexts::SetVisible(page.country[r], !m_oakMode);
    ResultTexts::SetVisible(page.boost[r], !m_oakMode);

    const _LORD_DATA* lord = LordRow(row.lordId);
    // The row's own player's nation: the account's for the local player; the match records carry none
    // for the others, whose lord's nation stands for it.
    const bool local = r == m_localRow;
    const int nation = local ? RewardServices::Account()->GetNation() : (lord != nullptr ? lord->nation : 0);
    SetCountryIcon(page.countryIcon[r], nation);
    // Only lowers the opacity and does not raise it for a boosted row, which relies on the page
    // being filled once.
    if (!row.boosted && page.boostScoreMark[r] != nullptr) page.boostScoreMark[r]->setOpacity(kGreyedOpacity);

    // Without a lord row the portrait from the layout stays.
    if (lord != nullptr)
        ResultTexts::CropFrameHeight(page.lordImage[r], SetGeneralSprite(lord->resourceName),
                                     kPortraitHeight);
    // The flag needs both the table and a row for the country code; if either is missing, the
    // sprite is left as it is.
    if (const auto* countries = Table<CountryData>("countrycode")) {
        if (const _COUNTRY_DATA* country = countries->GetData(row.countryCode))
            SetNationalFlagImage(page.flag[r], country->flagCode);
    }
    SetEmblemImage(page.emblem[r], row.emblemId, false);
    SetCharacterUpgradeSet(page.upgrade[r], page.upgradeHat[r], page.upgradeCloth[r], row.lordId,
                           kPortraitHeight);
}

// Fills the parts of the page that concern the local player alone. A bonus whose table or row is
// missing counts as 0, and a bonus of 0 is shown greyed, so missing data looks the same as having
// no bonus.
void GameResultPopUpMulti::FillGauges(Page& page, const ResultRow& row) {
    int vipBonus = 0;
    if (const auto* vips = Table<VipData>("vip")) {
        if (const _VIP_DATA* vip = vips->GetData(row.vipLevel)) vipBonus = vip->values[1];
    }
    // The gauge describes the card selected in the account, not the lord in the row: level, grade
    // and experience all come from the card, and only the experience gained comes from the row.
    const AccountLordCard card = OnlineServices::Account()->GetSelectedLordCard();
    const IRewardAccount* figures = RewardServices::Account();
    const _LORD_DATA* lord = LordRow(card.lordId);
    const int grade = lord != nullptr ? lord->grade : 0;
    const int cardExp = figures->GetLordCardExperience(card.cardId);
    int userBonus = 0;
    if (const auto* users = Table<ExpUserData>("exp_user")) {
        if (const _EXP_USER_DATA* user = users->GetData(figures->GetUserLevel())) userBonus = user->values[5];
    }
    // Works out where the gauge starts, where it stops and how many level-ups lie between, from
    // the card's present experience and the gain. Update only plays this plan.
    const LordExpGauge::Plan plan =
        LordExpGauge::Make(Table<ExpLordData>("exp_lord"), grade, card.level, cardExp, row.lordExp);
    // The boost has its own label, so it is taken out of the main figure. A boosted row with 1000
    // experience shows 600 here and 400 beside it; without a boost all 1000 are shown here.
    const int shownExp = row.boosted && row.exp > 0 ? row.exp - kBoostExp : row.exp;

    ResultTexts::SetLabel(page.rewardExp, ResultTexts::Format("gameresult_popup_exp", shownExp));
    ResultTexts::SetLabel(page.boostText, ResultTexts::Format("gameresult_popup_exp", kBoostExp));
    ResultTexts::SetLabel(page.lordGaugeText, ResultTexts::Format("text_format_plus", row.lordExp));
    ResultTexts::SetLabel(page.bonusText, ResultTexts::Format("gameresultmulti_popup_userbonus", userBonus));
    ResultTexts::SetLabel(page.vipText, ResultTexts::Format("gameresultmulti_popup_vip", vipBonus));

    // The covering sprites are cleared first and put back below for each bonus that does not
    // apply.
    ResultTexts::SetVisible(page.vipDisable, false);
    ResultTexts::SetVisible(page.bonusDisable, false);
    ResultTexts::SetVisible(page.boostDisable, false);
    // Placed at its starting fill now, because Update does not move it until the timeline has
    // ended.
    if (page.lordGauge != nullptr) page.lordGauge->setScaleX(LordGaugeRun::Scale(plan.start, kGaugeScale));
    if (vipBonus == 0) {
        ResultTexts::SetVisible(page.vipDisable, true);
        ResultTexts::SetVisible(page.vipGauge, false);
        if (page.vipFrame != nullptr) page.vipFrame->setColor(kGreyedFrame);
        Grey(page.vipText);
    }
    if (!row.boosted) {
        ResultTexts::SetVisible(page.boostDisable, true);
        if (page.boostFrame != nullptr) page.boostFrame->setColor(kGreyedFrame);
        if (page.boostIcon != nullptr) page.boostIcon->setOpacity(kGreyedOpacity);
        Grey(page.boostText);
    }
    if (userBonus == 0) {
        if (page.bonusFrame != nullptr) page.bonusFrame->setColor(kGreyedFrame);
        ResultTexts::SetVisible(page.bonusDisable, true);
        Grey(page.bonusText);
    }
    m_maxLevel = plan.topReached;
    // No gain means no gauge run, and the phase decides who opens the next stage:
    // AnimationCallBack when idle, Update when running. Start only prepares the run; the first
    // step waits for the timeline.
    if (row.lordExp != 0) {
        m_gaugePhase = GAUGE_RUNNING;
        m_gauge.Start(plan.start, plan.target, plan.levelUps, m_maxLevel);
    } else {
        m_gaugePhase = GAUGE_IDLE;
    }
}

// Clears the panels before filling the one for this kind. The filling returns a text key for the
// speech, and with no key the speech node stays hidden.
void GameResultPopUpMulti::SetWinningType(int kind, const std::vector<ResultRow>& rows) {
    m_panels.HideAll();
    ResultTexts::SetVisible(_nWinSpeech, false);
    const std::string title = m_panels.Fill(kind, rows);
    if (!title.empty()) {
        ResultTexts::SetLabel(_tWinSpeech, ResultTexts::Text(title.c_str()));
        ResultTexts::SetVisible(_nWinSpeech, true);
    }
}

// Without a local row the prize is reset to an empty one, so another player's cube is not taken
// for his.
void GameResultPopUpMulti::SetCubeReward(const std::vector<ResultRow>& rows) {
    m_cube =
        m_localRow >= 0 ? ResultCubePrize::Of(rows[static_cast<std::size_t>(m_localRow)]) : ResultCubePrize();
}

void GameResultPopUpMulti::SetAnimation(const std::vector<ResultRow>& rows) {
    ResultTexts::SetVisible(_nMultiStrengthen, true);
    // Fewer than two rows is tested first, because a leaver's row has index 0 and would otherwise
    // run the winner's timeline. A missing local row, index -1, runs the losing one.
    const char* timeline = rows.size() < 2 ? kTimelineLeave : m_localRow == 0 ? kTimelineWin : kTimelineLose;
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->runSequence(timeline)) {
        // Without its timeline the result goes straight on, as at the timeline's end.
        engine::logWarning("GameResultPopUpMulti: timeline %s cannot run", timeline);
        AnimationCallBack(timeline);
    }
}

// ---------------------------------------------------------------------------------------------------
// The stages after the timeline

void GameResultPopUpMulti::AnimationCallBack(const std::string& name) {
    // The animation manager reports other sequences through this callback as well; only the three
    // result timelines may move the popup on.
    if (name != kTimelineWin && name != kTimelineLose && name != kTimelineLeave) return;
    if (m_timelineEnded) return;
    // With a gauge still to run, only the flag is set and Update takes over from the next frame.
    // With an idle gauge Update does nothing, so the next stage is opened here.
    if (m_gaugePhase == GAUGE_IDLE) OpenNextStage();
    m_timelineEnded = true;
}

// Plays the gauge after the timeline and opens the next stage when it stops. Both conditions on
// the first line are needed: the gauge must not move under the running timeline, and an idle phase
// means there is nothing left to do.
void GameResultPopUpMulti::Update(float dt) {
    if (!m_timelineEnded || m_gaugePhase == GAUGE_IDLE) return;
    if (m_page != 0) {
        // The angle comes from the summed time, not from the last angle, so frame length does not
        // matter: after 2 seconds the sprites stand at 60 degrees.
        m_effectTime += dt;
        for (engine::Node* effect :
             {static_cast<engine::Node*>(_sLordEffect), static_cast<engine::Node*>(_sGeneralEffect),
              static_cast<engine::Node*>(_sItemEffect)})
            if (effect != nullptr) effect->setRotation(m_effectTime * kEffectTurnRate);
    }
    Page& page = m_pages[m_page];
    if (m_gaugePhase == GAUGE_RUNNING) {
        const LordGaugeRun::Step step = m_gauge.Advance(dt);
        // Shown at the first level-up and left on, however many more follow in the same run.
        if (step.levelUp) ResultTexts::SetVisible(page.levelUp, true);
        if (step.stopped) {
            if (m_maxLevel && m_gauge.GetValue() >= 1.0f) m_maxLevel = false;
            // The gauge is still drawn at its final value below, and the next stage then opens
            // within this same frame.
            m_gaugePhase = GAUGE_DONE;
        }
        if (page.lordGauge != nullptr)
            page.lordGauge->setScaleX(LordGaugeRun::Scale(m_gauge.GetValue(), kGaugeScale));
    }
    if (m_gaugePhase == GAUGE_DONE) {
        OpenNextStage();
        // Going idle is what keeps the next frame from opening the stage again.
        m_gaugePhase = GAUGE_IDLE;
    }
}

// Reached from the timeline's end, from the gauge's end and from the notification, so it may be
// called more than once. The two stages it can open check for themselves whether they were already
// shown.
void GameResultPopUpMulti::OpenNextStage() {
    if (m_newGrade != 0) {
        SetGradeUp();
    } else {
        setRewardCasino();
    }
}

void GameResultPopUpMulti::SetGradeUp() {
    // Two tests for two moments: the pointer covers a notice that is open, the flag one that was
    // already closed. A repeated call must not start the casino under an open notice.
    if (m_rankUp != nullptr || m_rankUpShown) return;
    GameResultRankUp* notice = GameResultRankUp::Load(this);
    if (notice == nullptr) {
        // Without the notice the casino comes next, as after its OK.
        setRewardCasino();
        return;
    }
    m_rankUpShown = true;
    // Keeps a reference of its own besides the parent's, so the notice outlives its removal from
    // the tree until Callback releases it.
    engine::safeAssign(m_rankUp, notice);
    addChild(notice, notice->getZOrder());
    // The owner is set so that the notice can report its closing to Callback, which is what leads
    // on to the casino.
    notice->SetOwner(this);
    notice->SetPopUp(m_newGrade);
}

void GameResultPopUpMulti::setRewardCasino() {
    // One casino per result: a second call neither stacks another nor lets the player pick again.
    if (m_casino != nullptr || m_casinoShown) return;
    // Set before loading, so a casino that is absent or fails to load also counts as done, and a
    // later call does not switch the buttons on a second time.
    m_casinoShown = true;
    // A result without rewards to draw (an offline match) has no casino.
    GameResultPopUpCasino* casino = m_items.empty() ? nullptr : GameResultPopUpCasino::Load(this);
    if (casino == nullptr) {
        // Without the casino the buttons come on, as when it finishes.
        SetEnalbeButton(true);
        return;
    }
    engine::safeAssign(m_casino, casino);
    addChild(casino, casino->getZOrder());
    casino->SetOwner(this);
    casino->Set(m_firstRewardIndex, m_secondRewardId, m_items);
}

// Takes the same path as the gauge's end; the stages' own checks make a notification that arrives
// late harmless to the order.
void GameResultPopUpMulti::doNotiUsePopUp(engine::Ref*) {
    OpenNextStage();
}

void GameResultPopUpMulti::Callback(CallbackType type, engine::Ref*) {
    if (type == CALLBACK_RANKUP_CLOSED) {
        // With no notice held, the report is a repeat and is dropped; otherwise the casino step
        // would be asked for again.
        if (m_rankUp == nullptr) return;
        // Removal gives up the parent's reference while m_rankUp still keeps the object alive.
        // Releasing comes second, and only then does the casino open, so the two are not on screen
        // together.
        m_rankUp->removeFromParentAndCleanup(true);
        engine::safeRelease(m_rankUp);
        setRewardCasino();
    } else if (type == CALLBACK_CASINO_END) {
        if (m_casino == nullptr) return;
        m_casino->removeFromParentAndCleanup(true);
        engine::safeRelease(m_casino);
        // The normal way for the buttons to come on: the player can leave only after the casino
        // has reported its end.
        SetEnalbeButton(true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons and closing

void GameResultPopUpMulti::SetEnalbeButton(bool on) {
    ResultTexts::SetEnabled(_btnGeneral, on);
    ResultTexts::SetEnabled(_btnLord, on);
    ResultTexts::SetEnabled(_btnReturnLobby, on);
    ResultTexts::SetEnabled(_btnStrengthenItem, on);
    // Left out while the game life is missing, in both directions, so the button stays disabled as
    // SetResult set it.
    if (!m_needGameLife) ResultTexts::SetEnabled(_btnOneMoreGame, on);
}

std::string GameResultPopUpMulti::GetBankruptcyPlayerColor(int color) {
    if (color < 0 || color > 3) return std::string();
    return "_color" + std::to_string(color + 1);
}

void GameResultPopUpMulti::ClosePopUp(int target) {
    // A second press, or another button pressed during closing, must not replace the target
    // already stored or close the popup twice.
    if (m_closed) return;
    m_closed = true;
    // With no cube popup to wait for, the end of the match must not wait for one.
    ResultSession::Get()->SetResultPending(m_cube.OpenOnPlayLayer());
    // Stored before doClose, so the target is already in the account when closing begins.
    RewardServices::Account()->SetAutoMovingTarget(target);
    // Replaces the open code set in init, so the popup carries its close code when doClose runs.
    SetPayload(GetCloseCode());
    SoundManager::Instance()->PlayEffectSound(kSoundConfirm);
    doClose();
}

// The five handlers differ only in their target; the work, including the check against a second
// press, is in ClosePopUp.
void GameResultPopUpMulti::onBtn_lord(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::LordCard);
}
void GameResultPopUpMulti::onBtn_general(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::GeneralCard);
}
void GameResultPopUpMulti::onBtn_StrengthenItem(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::StrengthenItem);
}
void GameResultPopUpMulti::onBtn_OneMoreGame(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::OneMoreGame);
}
void GameResultPopUpMulti::onBtn_ReturnLobby(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::Lobby);
}

// The reverse of the handlers above: it gives the button for a target, or null for a target
// without one. A new button needs an entry in both places.
engine::ControlButton* GameResultPopUpMulti::GetButton(int target) const {
    switch (target) {
        case EAutoMovingTarget::LordCard:
            return _btnLord;
        case EAutoMovingTarget::GeneralCard:
            return _btnGeneral;
        case EAutoMovingTarget::StrengthenItem:
            return _btnStrengthenItem;
        case EAutoMovingTarget::OneMoreGame:
            return _btnOneMoreGame;
        case EAutoMovingTarget::Lobby:
            return _btnReturnLobby;
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Layout hooks

bool GameResultPopUpMulti::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Nodes addressed to another object are refused before the table is asked, so equal names in a
    // nested layout cannot overwrite this popup's fields.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler GameResultPopUpMulti::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    // The strings must match the handler names in the layout exactly. A name that matches none
    // falls through to the empty handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_lord", GameResultPopUpMulti::onBtn_lord);
    LAYOUT_BIND_HANDLER(this, "onBtn_general", GameResultPopUpMulti::onBtn_general);
    LAYOUT_BIND_HANDLER(this, "onBtn_StrengthenItem", GameResultPopUpMulti::onBtn_StrengthenItem);
    LAYOUT_BIND_HANDLER(this, "onBtn_ReturnLobby", GameResultPopUpMulti::onBtn_ReturnLobby);
    LAYOUT_BIND_HANDLER(this, "onBtn_OneMoreGame", GameResultPopUpMulti::onBtn_OneMoreGame);
    return {};
}

void GameResultPopUpMulti::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // Reacts only to its own root node, not to others the loader may report, and does without the
    // callback when there is no animation manager; SetAnimation then moves on by itself.
    if (node != this || animations == nullptr) return;
    animations->setCompletedCallback([this](const std::string& name) { AnimationCallBack(name); });
}
