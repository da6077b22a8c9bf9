/*
 * Runs the ranking page: its tabs, the requests behind them, the scrolling lists and the player's
 * own emblems and scores. A tab button goes through TabButton to setTap, which hides the lists and
 * either shows data already held or calls Ask; Update then polls the lobby until the command is
 * done and hands the result to BuildList. m_pending joins these steps: it holds the tab or the
 * emblem switch being waited for, and while it is set no button or country row starts another
 * request. Rows report back through Callback, which opens a country's ranking or the player
 * information. Texts and emblems come from the lobby's rankingInfo and the data tables.
 */
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingUI.h"

#include <algorithm>
#include <memory>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingItems.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;
const engine::Color3B kHistoryColour{245, 231, 197};
const engine::Color3B kNoHistoryColour{110, 83, 51};

using TableRows::Table;

GameLobby& Lobby() {
    return LobbyServices::Get()->GetLobby();
}

std::int32_t Uid() {
    return LobbyServices::Get()->GetAccount().userInfo.uid;
}

// Unlike an empty name, the result can be shown as it is: id 0, a missing table and an unknown id
// all give the "none" text.
std::string EmblemName(int id) {
    if (id == 0) return SocialTexts::Text("rank_emblem_name_none");
    const auto* emblems = Table<EmblemData>("emblem");
    const _EMBLEM_DATA* row = emblems != nullptr ? emblems->GetData(id) : nullptr;
    return row != nullptr && row->id == id ? row->name : SocialTexts::Text("rank_emblem_name_none");
}

// The last "rank_reward" row of that grade; null when none has it.
const _RANK_REWARD_DATA* RewardOfGrade(int grade) {
    const auto* rewards = Table<RankRewardData>("rank_reward");
    if (rewards == nullptr) return nullptr;
    const _RANK_REWARD_DATA* row = rewards->GetDataFromGrade(grade);
    // The grade is compared again, so a row of another grade counts as none. BuildList relies on
    // this to notice that there is no grade above the current one.
    return row != nullptr && row->grade == grade ? row : nullptr;
}

}  // namespace

// Win rate in whole percent, rounded down: 2 wins and 1 loss give 200 / 3 = 66.67, so 66. No games
// at all give 0, which also keeps the division away from zero. Doubles are used so that neither
// the product nor the sum can overflow an int.
int LobbyRankingUI::Rate(int wins, int losses) {
    if (wins == 0 && losses == 0) return 0;
    if (losses == 0) return 100;
    return static_cast<int>(static_cast<double>(wins) * 100.0 / (static_cast<double>(wins) + losses));
}

LobbyRankingUI::LobbyRankingUI() {
    m_members.Add("_scrollViewTopRank", _scrollViewTopRank);
    m_members.Add("_scrollViewMyRank", _scrollViewMyRank);
    m_members.Add("_scrollViewReward", _scrollViewReward);
    m_members.Add("_scrollViewCountryRank", _scrollViewCountryRank);
    m_members.Add("_scrollViewHonorRank", _scrollViewHonorRank);
    m_members.Add("_scrollViewWorldRank", _scrollViewWorldRank);
    m_members.Add("_nodeGradation", _nodeGradation);
    m_members.Add("_btnMyRank", _btnMyRank);
    m_members.Add("_btnTopRank", _btnTopRank);
    m_members.Add("_btnRewardList", _btnRewardList);
    m_members.Add("_btnWorldRank", _btnWorldRank);
    m_members.Add("_btnHonorRank", _btnHonorRank);
    m_members.Add("_tRankAnnouncement", _tRankAnnouncement);
    m_members.Add("_sUsingEmblem", _sUsingEmblem);
    m_members.Add("_tUsingEmblemName", _tUsingEmblemName);
    m_members.Add("_tUsingEmblemRemainTime", _tUsingEmblemRemainTime);
    m_members.Add("_btnCheckVisible", _btnCheckVisible);
    m_members.Add("_tStaticVisibleEmblem", _tStaticVisibleEmblem);
    // The layout counts these members from 1 and the arrays from 0, so "_sHistoryEmblem1" is bound
    // to _sHistoryEmblem[0].
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        m_members.Add("_sHistoryEmblem" + n, _sHistoryEmblem[i]);
        m_members.Add("_tHistoryEmblemName" + n, _tHistoryEmblemName[i]);
        m_members.Add("_tHistoryEmblemRemainTime" + n, _tHistoryEmblemRemainTime[i]);
    }
    m_members.Add("_sHistoryEmblemBest", _sHistoryEmblemBest);
    m_members.Add("_tHistoryEmblemNameBest", _tHistoryEmblemNameBest);
    m_members.Add("_tStaticBestRecord", _tStaticBestRecord);
    m_members.Add("_nodeMyRank", _nodeMyRank);
    m_members.Add("_tStaticMyRank", _tStaticMyRank);
    m_members.Add("_tMyPosition", _tMyPosition);
    m_members.Add("_sMyRankEmblem", _sMyRankEmblem);
    m_members.Add("_vMyRankScore", _vMyRankScore);
    m_members.Add("_tHistoricScore", _tHistoricScore);
    m_members.Add("_tHistoricText", _tHistoricText);
    m_members.Add("_nodeMyInfo", _nodeMyInfo);
    m_members.Add("_sCurEmblem", _sCurEmblem);
    m_members.Add("_sNextEmblem", _sNextEmblem);
    m_members.Add("_tCurGrad", _tCurGrad);
    m_members.Add("_tCurValue", _tCurValue);
    m_members.Add("_tNextGrad", _tNextGrad);
    m_members.Add("_tNextValue", _tNextValue);
    m_members.Add("_tNeedValue", _tNeedValue);
}

LobbyRankingUI* LobbyRankingUI::create() {
    return CreateScreen(new LobbyRankingUI());
}

LobbyRankingUI* LobbyRankingUI::Load(engine::Node* parent) {
    return ReadScreen<LobbyRankingUI>(kLoaderName, kLayoutFile, parent);
}

LobbyRankingUI::~LobbyRankingUI() {
    // Gives back the reference that SetFriendInfo took on the information page.
    engine::safeRelease(m_friendInfo);
    m_members.ReleaseAll();
}

namespace {

LobbyRankingUI::FriendInfoMaker& InfoMaker() {
    // A static inside the function is built on first use, so a maker can be set at any time, even
    // before a page exists. It is shared by all ranking pages.
    static LobbyRankingUI::FriendInfoMaker maker;
    return maker;
}

}  // namespace

void LobbyRankingUI::SetFriendInfoMaker(FriendInfoMaker maker) {
    InfoMaker() = std::move(maker);
}

bool LobbyRankingUI::init() {
    return engine::Layer::init();
}

void LobbyRankingUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    // The reader's notice is acted on only for the page's own node, not for another one that is
    // passed in.
    if (node == this) setTouchEnabled(true);
}

// Opens on TAB_MY_INFO, which sends no request: everything is drawn from the rankingInfo the lobby
// already holds. On a first entry there are no rows yet, so setTap leaves the list hidden and
// updateMyRankScroll shows it at the end if it gets any. The reward list depends only on a table
// and is built here once per entry.
void LobbyRankingUI::onEnter() {
    UISceneBase::onEnter();
    schedule(&LobbyRankingUI::Update, kUpdateInterval);
    setTap(TAB_MY_INFO, "");
    refreshStaticTexts();
    refreshUsingEmblem();
    refreshHistoryEmblem();
    refreshMyRanking();
    refreshHistoricScore();
    updateRewardScroll();
    updateMyRankScroll();
}

void LobbyRankingUI::onExit() {
    // Counterpart of the schedule in onEnter; from here on an answer is no longer polled for.
    unschedule(&LobbyRankingUI::Update);
    UISceneBase::onExit();
}

// Receives the taps of the rows and the closing of the information page. The casts turn a null or
// unexpected object into a null row, which is ignored.
void LobbyRankingUI::Callback(CallbackType type, engine::Ref* object) {
    if (type == LobbyRankingCutlineItem::kCountryCallback) {
        auto* row = dynamic_cast<LobbyRankingCutlineItem*>(object);
        // Checked here as well as in TabButton, because a tap on a country does not pass through a
        // tab button. A second request would overwrite m_pending and lose track of the first.
        if (row != nullptr && m_pending == PENDING_NONE) setTap(TAB_COUNTRY, row->GetCountryCode());
    } else if (type == LobbyRankingTopRankItem::kInfoCallback) {
        auto* row = dynamic_cast<LobbyRankingTopRankItem*>(object);
        if (row != nullptr && !IsFriendInfoShown()) SetFriendInfo(row->GetRankInfo());
    } else if (type == kFriendInfoClosed) {
        // Only the page currently held may switch the list back on; a notice from a page replaced
        // in the meantime has no effect.
        if (object != nullptr && object == m_friendInfo) SetEnableFriendInfo(true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Player information

bool LobbyRankingUI::IsFriendInfoShown() const {
    return m_friendInfo != nullptr && m_friendInfo->isVisible();
}

// Opens the information of one player. The maker is given the page held so far and may return that
// same page, which is then only shown again, or a new one. Without a maker, or when it returns
// null, the list simply stays usable.
void LobbyRankingUI::SetFriendInfo(const _TopRankingInfo& record) {
    if (!InfoMaker()) return;
    UIPageBase* page = InfoMaker()(this, m_friendInfo, record);
    if (page == nullptr) return;
    if (page != m_friendInfo) {
        // The old page is only detached here; the member still holds its reference until
        // safeAssign swaps it for the new page.
        if (m_friendInfo != nullptr) m_friendInfo->removeFromParentAndCleanup(true);
        addChild(page, kFriendInfoZOrder);
        engine::safeAssign(m_friendInfo, page);
        page->SetCallbackTarget(this);
    }
    SetEnableFriendInfo(false);
}

// Switches between list and information page: true makes the list react to touches and hides the
// page, false does the reverse. Scrolling and the rows' buttons have to be switched separately.
void LobbyRankingUI::SetEnableFriendInfo(bool on) {
    // The reward and world tabs are left out because their lists contain no player rows to open
    // information from.
    const bool listed = m_tab == TAB_MY_INFO || m_tab == TAB_MY_RANK || m_tab == TAB_TOP ||
                        m_tab == TAB_COUNTRY || m_tab == TAB_HONOR;
    if (listed) {
        // TAB_MY_INFO has no rows of its own; it shows the list stored under TAB_MY_RANK.
        const int list = m_tab == TAB_MY_INFO ? TAB_MY_RANK : m_tab;
        if (engine::ScrollView* view = ViewOf(list)) view->setTouchEnabled(on);
        for (LobbyRankingRow* row : m_rows[list])
            if (auto* player = dynamic_cast<LobbyRankingTopRankItem*>(row)) player->TouchEnable(on);
    }
    if (m_friendInfo != nullptr) m_friendInfo->setVisible(!on);
}

// ---------------------------------------------------------------------------------------------------
// Tabs and requests

engine::ScrollView* LobbyRankingUI::ViewOf(int tab) const {
    // Two tabs share one view: TAB_MY_INFO shows the player's ranking as it is held, TAB_MY_RANK
    // asks for it anew. A tab without a list gives null.
    switch (tab) {
        case TAB_MY_INFO:
        case TAB_MY_RANK:
            return _scrollViewMyRank;
        case TAB_TOP:
            return _scrollViewTopRank;
        case TAB_REWARD:
            return _scrollViewReward;
        case TAB_COUNTRY:
            return _scrollViewCountryRank;
        case TAB_HONOR:
            return _scrollViewHonorRank;
        case TAB_WORLD:
            return _scrollViewWorldRank;
        default:
            return nullptr;
    }
}

void LobbyRankingUI::HideLists() {
    SocialTexts::SetVisible(_nodeMyRank, false);
    // Relies on the tabs from TAB_MY_RANK to TAB_WORLD being numbered without a gap. TAB_MY_INFO
    // needs no turn, since its view is that of TAB_MY_RANK.
    for (int tab = TAB_MY_RANK; tab <= TAB_WORLD; ++tab)
        SocialTexts::SetVisible(ViewOf(tab), false);
}

// Sends the request of a tab and puts the page into its waiting state, which Update ends. The
// country code matters only for TAB_COUNTRY.
void LobbyRankingUI::Ask(int tab, const std::string& countryCode) {
    GameLobby& lobby = Lobby();
    switch (tab) {
        case TAB_MY_RANK:
            lobby.RequestRanking(Uid());
            break;
        case TAB_TOP:
            lobby.RequestTopRanking(Uid());
            break;
        case TAB_COUNTRY:
            lobby.RequestCountryRanking(Uid(), countryCode);
            break;
        case TAB_HONOR:
            lobby.RequestHonorRanking(Uid());
            break;
        // Stands for TAB_WORLD: setTap calls this for the five tabs with a request, and the other
        // four have their own case.
        default:
            lobby.RequestWorldRanking(Uid());
            break;
    }
    IndicatorManager::Instance()->Start(this);
    // Tab numbers double as pending values, so Update can pass this straight to BuildList.
    // PENDING_NONE and PENDING_EMBLEM must therefore stay different from every tab that is
    // requested.
    m_pending = tab;
    SendToLobby_Background_Disable();
}

// Changes the tab. Choosing the current tab again does nothing, so it neither flickers nor sends a
// request. For a requested tab all lists stay hidden until its answer arrives and BuildList shows
// the view.
void LobbyRankingUI::setTap(int tab, const std::string& countryCode) {
    if (tab == m_tab) return;
    HideLists();
    const _RankingInfo& ranking = Lobby().rankingInfo;
    // Formatted before any request goes out, so it describes the ranking period as the lobby held
    // it at the moment of the tap.
    const std::string announcement =
        FormatString(SocialTexts::Text("rankingui_announcement"), secondToPeriod(ranking.periodSeconds),
                     ranking.announcementValue);
    switch (tab) {
        case TAB_MY_INFO:
            SocialTexts::SetVisible(_nodeMyRank, true);
            // The view is shown only if an earlier build left rows in it; a player without a
            // neighbourhood sees _nodeMyRank alone.
            SocialTexts::SetVisible(_scrollViewMyRank, !m_rows[TAB_MY_RANK].empty());
            SocialTexts::SetLabel(_tRankAnnouncement, announcement);
            break;
        case TAB_MY_RANK:
            Ask(tab, countryCode);
            SocialTexts::SetVisible(_nodeMyRank, true);
            SocialTexts::SetLabel(_tRankAnnouncement, announcement);
            break;
        case TAB_TOP:
            Ask(tab, countryCode);
            SocialTexts::SetLabel(_tRankAnnouncement, announcement);
            break;
        case TAB_REWARD:
            SocialTexts::SetVisible(_scrollViewReward, true);
            SocialTexts::SetLabel(_tRankAnnouncement, SocialTexts::Text("rankingui_country_reward_desc"));
            break;
        case TAB_COUNTRY:
            Ask(tab, countryCode);
            SocialTexts::SetLabel(_tRankAnnouncement, SocialTexts::Text("rankingui_country_reward_desc"));
            break;
        case TAB_HONOR:
            Ask(tab, countryCode);
            SocialTexts::SetLabel(_tRankAnnouncement, SocialTexts::Text("rankingui_honor_rank_announcement"));
            break;
        case TAB_WORLD:
            Ask(tab, countryCode);
            SocialTexts::SetLabel(_tRankAnnouncement, SocialTexts::Text("rankingui_world_rank_announcement"));
            break;
        default:
            break;
    }
    m_tab = tab;
}

// Common start of the tab buttons: the click is heard even while a request is out, but the false
// result then keeps the tab from changing.
bool LobbyRankingUI::TabButton() {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    return m_pending == PENDING_NONE;
}

void LobbyRankingUI::onBtn_MyRank(engine::Ref*, engine::ControlEvent) {
    // TAB_MY_INFO already shows the player's ranking, so the button does not ask for it again from
    // there.
    if (TabButton() && m_tab != TAB_MY_INFO) setTap(TAB_MY_RANK, "");
}

void LobbyRankingUI::onBtn_TopRank(engine::Ref*, engine::ControlEvent) {
    if (TabButton()) setTap(TAB_TOP, "");
}

void LobbyRankingUI::onBtn_RewardList(engine::Ref*, engine::ControlEvent) {
    if (TabButton()) setTap(TAB_REWARD, "");
}

void LobbyRankingUI::onBtn_WorldRank(engine::Ref*, engine::ControlEvent) {
    if (TabButton()) setTap(TAB_WORLD, "");
}

void LobbyRankingUI::onBtn_HonorRank(engine::Ref*, engine::ControlEvent) {
    if (TabButton()) setTap(TAB_HONOR, "");
}

void LobbyRankingUI::onBtn_CheckVisible(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (m_pending != PENDING_NONE) return;
    IndicatorManager::Instance()->Start(this);
    // Asks for the opposite of the present state. m_emblemShown itself changes only in Update,
    // once the lobby has accepted the switch.
    Lobby().ChangeEmblemVislble(!m_emblemShown);
    m_pending = PENDING_EMBLEM;
    SendToLobby_Background_Disable();
    // The highlight set here lasts only for the wait; Update replaces it with the real state in
    // either case.
    if (_btnCheckVisible != nullptr) _btnCheckVisible->setHighlighted(true);
}

// Polls for the end of the one request that can be out. Nothing is done until the lobby reports
// its command as done; then the waiting state is ended first and the result handled after it.
void LobbyRankingUI::Update(float) {
    if (m_pending == PENDING_NONE) return;
    GameLobby& lobby = Lobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    // Copied because m_pending is cleared before the result is handled, and the kind of request is
    // still needed below.
    const int pending = m_pending;
    const bool succeeded = lobby.status == GameLobby::kSucceeded;
    m_pending = PENDING_NONE;
    IndicatorManager::Instance()->Stop();
    SendToLobby_Background_Enable();
    if (pending == PENDING_EMBLEM) {
        if (succeeded) m_emblemShown = !m_emblemShown;
        // A refused switch shows the flag as it still is.
        if (_btnCheckVisible != nullptr) _btnCheckVisible->setHighlighted(m_emblemShown);
        return;
    }
    if (succeeded) {
        // This answer also renews the player's position, score and win counts, so those texts are
        // redrawn along with the list.
        if (pending == TAB_MY_RANK) {
            refreshMyRanking();
            refreshHistoricScore();
        }
        BuildList(pending);
        return;
    }
    // The failed list stays hidden: the player's ranking as the page has it, with no new request.
    m_tab = TAB_NONE;
    setTap(TAB_MY_INFO, "");
}

// ---------------------------------------------------------------------------------------------------
// The player's emblems and ranking

void LobbyRankingUI::refreshStaticTexts() {
    SocialTexts::SetLabel(_tStaticVisibleEmblem, SocialTexts::Text("rankingui_visible_emblem"));
    SocialTexts::SetLabel(_tStaticMyRank, SocialTexts::Text("rankingui_myrank_desc"));
    SocialTexts::SetLabel(_tStaticBestRecord, SocialTexts::Text("rankingui_mybest_rank_desc"));
    SetControlButtonLabel(_btnMyRank, SocialTexts::Text("rankingui_myrank_desc").c_str());
    SetControlButtonLabel(_btnTopRank, SocialTexts::Text("rankingui_toprank_desc").c_str());
    SetControlButtonLabel(_btnRewardList, SocialTexts::Text("rankingui_rewardlist_desc").c_str());
    SetControlButtonLabel(_btnWorldRank, SocialTexts::Text("rankingui_world_rank_desc").c_str());
    SetControlButtonLabel(_btnHonorRank, SocialTexts::Text("rankingui_honor_rank_desc").c_str());
    SocialTexts::SetLabel(_tNextGrad, SocialTexts::Text("rankingui_next_grade"));
    SocialTexts::SetLabel(_tCurGrad, SocialTexts::Text("rankingui_current_grade"));
}

void LobbyRankingUI::refreshUsingEmblem() {
    const _RankingInfo& ranking = Lobby().rankingInfo;
    // Starting value for the visibility switch, which from here on works on this copy.
    m_emblemShown = ranking.emblemVisible;
    if (_btnCheckVisible != nullptr) _btnCheckVisible->setHighlighted(m_emblemShown);
    SetEmblemImage(_sUsingEmblem, ranking.currentEmblem, false);
    // Emblem 0 means none is in use: it gets the "none" text and an empty remaining time.
    if (ranking.currentEmblem != 0) {
        SocialTexts::SetLabel(_tUsingEmblemName, EmblemName(ranking.currentEmblem));
        SocialTexts::SetLabel(_tUsingEmblemRemainTime,
                              secondToExpireTime(ranking.currentEmblemSeconds, true));
    } else {
        SocialTexts::SetLabel(_tUsingEmblemName, SocialTexts::Text("rank_emblem_name_none"));
        SocialTexts::SetLabel(_tUsingEmblemRemainTime, "");
    }
}

void LobbyRankingUI::refreshHistoryEmblem() {
    const _RankingInfo& ranking = Lobby().rankingInfo;
    SetEmblemImage(_sHistoryEmblemBest, ranking.bestEmblem, false);
    SocialTexts::SetLabel(_tHistoryEmblemNameBest, EmblemName(ranking.bestEmblem));
    // The page has three history places whatever the lobby sends: further entries are not shown,
    // and places beyond the history get emblem 0, the darker colour and no time.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Label* name = _tHistoryEmblemName[i];
        engine::Label* time = _tHistoryEmblemRemainTime[i];
        if (i < ranking.emblemHistory.size()) {
            const _EmblemInfo& entry = ranking.emblemHistory[i];
            SetEmblemImage(_sHistoryEmblem[i], entry.emblem, false);
            if (entry.emblem != 0) {
                SocialTexts::SetLabel(name, EmblemName(entry.emblem));
                if (name != nullptr) name->setColor(kHistoryColour);
                SocialTexts::SetLabel(time, secondToExpireTime(entry.seconds, false));
                SocialTexts::SetVisible(time, true);
            } else {
                SocialTexts::SetLabel(name, SocialTexts::Text("rank_emblem_name_none"));
                SocialTexts::SetLabel(time, SocialTexts::Text("rank_emblem_name_none"));
            }
        } else {
            SetEmblemImage(_sHistoryEmblem[i], 0, false);
            SocialTexts::SetLabel(name, SocialTexts::Text("rank_emblem_name_none"));
            if (name != nullptr) name->setColor(kNoHistoryColour);
            SocialTexts::SetVisible(time, false);
        }
    }
}

void LobbyRankingUI::refreshMyRanking() {
    const _RankingInfo& ranking = Lobby().rankingInfo;
    SocialTexts::SetLabel(_tMyPosition, RankDataToString(ranking.rankKind, ranking.rankValue));
    const _RANK_REWARD_DATA* grade = RewardOfGrade(ranking.grade);
    // A grade without a reward row is drawn as emblem 0.
    SetEmblemImage(_sMyRankEmblem, grade != nullptr ? grade->emblemId : 0, false);
    SocialTexts::SetLabel(_vMyRankScore, IntToStringComma(ranking.score));
}

// Joins the week, total and streak lines into one label. With 6 wins and 3 losses in the week, the
// first line gets 6, 3 and a rate of 66.
void LobbyRankingUI::refreshHistoricScore() {
    const _RankingInfo& r = Lobby().rankingInfo;
    const std::string lines[3] = {
        FormatString(SocialTexts::Text("rankingui_current_week_format"), r.weekWins, r.weekLosses,
                     Rate(r.weekWins, r.weekLosses)),
        FormatString(SocialTexts::Text("rankingui_current_total_format"), r.totalWins, r.totalLosses,
                     Rate(r.totalWins, r.totalLosses)),
        FormatString(SocialTexts::Text("rankingui_current_winchain_format"), r.winChain, r.bestWinChain),
    };
    std::string text;
    for (const std::string& line : lines) {
        // An empty line is skipped and the break is added only between lines, so a missing text
        // leaves no blank row.
        if (line.empty()) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    SocialTexts::SetLabel(_tHistoricScore, text);
    SocialTexts::SetLabel(_tHistoricText, SocialTexts::Text("rankingui_historic_text"));
}

// ---------------------------------------------------------------------------------------------------
// The lists

const std::vector<LobbyRankingRow*>& LobbyRankingUI::GetRows(int tab) const {
    // Returned by reference for a tab number out of range, so it has to outlive the call.
    static const std::vector<LobbyRankingRow*> none;
    if (tab == TAB_MY_INFO) tab = TAB_MY_RANK;
    return tab >= 0 && tab < 7 ? m_rows[tab] : none;
}

void LobbyRankingUI::updateMyRankScroll() {
    BuildList(TAB_MY_RANK);
}

// Rebuilds the list of one tab from what the lobby holds, without a request. The view is shown
// only if at least one row was made; an empty answer leaves it as setTap left it, hidden. Reward
// rows come from a table and are built by updateRewardScroll instead.
void LobbyRankingUI::BuildList(int tab) {
    engine::ScrollView* view = ViewOf(tab);
    if (view == nullptr || tab == TAB_REWARD) return;
    std::vector<LobbyRankingRow*>& rows = m_rows[tab];
    // The vector holds plain pointers to rows that belong to the old container, so it is emptied
    // before that container is replaced.
    rows.clear();
    ScrollLayer* container = ScrollLayer::create();
    view->setContainer(container);
    GameLobby& lobby = Lobby();
    std::vector<std::shared_ptr<_TopRankingInfo>> entries;
    if (tab == TAB_MY_RANK) {
        SocialTexts::SetVisible(_nodeMyInfo, false);
        const _RankingInfo& ranking = lobby.rankingInfo;
        if (ranking.rankKind != 0) {
            // No position: how far the next grade is, instead of the neighbourhood.
            const _RANK_REWARD_DATA* current = RewardOfGrade(ranking.grade);
            const _RANK_REWARD_DATA* next = RewardOfGrade(ranking.grade + 1);
            if (next == nullptr) next = current;  // the top grade: nothing further
            SocialTexts::SetVisible(_nodeMyInfo, true);
            SetEmblemImage(_sCurEmblem, current != nullptr ? current->emblemId : 0, false);
            SetEmblemImage(_sNextEmblem, next != nullptr ? next->emblemId : 0, false);
            SocialTexts::SetLabel(_tCurValue, IntToString(ranking.score));
            // At the top grade the bound is the current grade's own, and with no reward row at all
            // it is the score itself. A score of 1500 with a next bound of 1800 needs 300; a score
            // already above the bound needs 0 rather than a negative number.
            const int nextValue = next != nullptr ? next->bound : ranking.score;
            SocialTexts::SetLabel(_tNextValue, IntToString(nextValue));
            SocialTexts::SetLabel(_tNeedValue, FormatString(SocialTexts::Text("rankingui_need_score"),
                                                            std::max(0, nextValue - ranking.score)));
        } else {
            // Sorts a copy, so the order inside the lobby's rankingInfo is not touched. The other
            // lists are shown in the order they were received.
            entries = ranking.neighbours;
            std::sort(entries.begin(), entries.end(),
                      [](const std::shared_ptr<_TopRankingInfo>& a,
                         const std::shared_ptr<_TopRankingInfo>& b) { return a->rank < b->rank; });
        }
    } else {
        entries = tab == TAB_TOP       ? lobby.topRanking
                  : tab == TAB_COUNTRY ? lobby.countryRanking
                  : tab == TAB_HONOR   ? lobby.honorRanking
                                       : lobby.worldRanking;
    }
    const std::size_t n = entries.size();
    engine::Size rowSize;
    for (std::size_t i = 0; i < n; ++i) {
        if (entries[i] == nullptr) continue;
        LobbyRankingRow* row = nullptr;
        if (tab == TAB_WORLD) {
            auto* country = LobbyRankingCutlineItem::Load(this);
            if (country != nullptr) country->Set(static_cast<int>(i), *entries[i]);
            row = country;
        } else {
            auto* player = LobbyRankingTopRankItem::Load(this);
            if (player != nullptr) player->Set(static_cast<int>(i), *entries[i]);
            row = player;
        }
        if (row == nullptr) continue;
        row->SetCallbackTarget(this);
        rowSize = row->getRowSize();
        // The first entry gets the highest position. With 3 entries and a row height of 100, the
        // rows lie at 200, 100 and 0.
        row->setPosition(engine::Vec2(0.0f, static_cast<float>(n - i - 1) * rowSize.height));
        container->addChild(row);
        rows.push_back(row);
    }
    if (!rows.empty()) {
        // The height counts the same n as the positions above, so the first row ends exactly at
        // the container's top edge. The row size is the last row's, which is enough because one
        // list uses a single row class.
        container->setContentSize(engine::Size(rowSize.width, static_cast<float>(n) * rowSize.height));
        // Scrolls to the first entry: a content height of 1000 in a view of 400 gives an offset of
        // -600, which moves the container down until its top edge meets the view's.
        view->setContentOffset(
            engine::Vec2(0.0f, -(container->getContentSize().height - view->getViewSize().height)), false);
        view->setVisible(true);
    }
    container->setScrollView(view);
    if (tab == TAB_MY_RANK) {
        // Keeps the gradation and the player's own ranking drawn above the rows that scroll
        // beneath them.
        if (_nodeGradation != nullptr) _nodeGradation->setZOrder(view->getZOrder() + 1);
        if (_nodeMyRank != nullptr) _nodeMyRank->setZOrder(view->getZOrder() + 1);
    }
}

// Makes one row per entry of the reward table. It does not show the view; setTap does that when
// the reward tab is chosen.
void LobbyRankingUI::updateRewardScroll() {
    std::vector<LobbyRankingRow*>& rows = m_rows[TAB_REWARD];
    rows.clear();
    const auto* rewards = Table<RankRewardData>("rank_reward");
    if (_scrollViewReward == nullptr || rewards == nullptr) return;
    ScrollLayer* container = ScrollLayer::create();
    _scrollViewReward->setContainer(container);
    const int count = static_cast<int>(rewards->GetContainer().size());
    engine::Size rowSize;
    // The loop counter is the reward id itself, so ids are expected to run from 1 to the number of
    // rows. With 5 rewards, id 1 lies four row heights up and id 5 at 0.
    for (int i = 1; i <= count; ++i) {
        LobbyRankingRewardItem* row = LobbyRankingRewardItem::Load(this);
        if (row == nullptr) continue;
        row->Set(i);
        rowSize = row->getRowSize();
        row->setPosition(engine::Vec2(0.0f, static_cast<float>(count - i) * rowSize.height));
        container->addChild(row);
        rows.push_back(row);
    }
    if (!rows.empty()) {
        container->setContentSize(engine::Size(rowSize.width, static_cast<float>(count) * rowSize.height));
        // Same rule as in BuildList: the list starts at its top, with reward 1 in sight.
        _scrollViewReward->setContentOffset(engine::Vec2(0.0f, -(container->getContentSize().height -
                                                                 _scrollViewReward->getViewSize().height)),
                                            false);
    }
    container->setScrollView(_scrollViewReward);
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* LobbyRankingUI::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* LobbyRankingUI::GetButton(const std::string& name) const {
    // Null also when the member exists but is not a button.
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool LobbyRankingUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Members addressed to another target are refused, so a row read with this page as its parent
    // does not bind into the page by mistake.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyRankingUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The strings are the handler names used in the layout and must match them exactly; a name not
    // listed here ends in the empty handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_MyRank", LobbyRankingUI::onBtn_MyRank);
    LAYOUT_BIND_HANDLER(this, "onBtn_TopRank", LobbyRankingUI::onBtn_TopRank);
    LAYOUT_BIND_HANDLER(this, "onBtn_RewardList", LobbyRankingUI::onBtn_RewardList);
    LAYOUT_BIND_HANDLER(this, "onBtn_WorldRank", LobbyRankingUI::onBtn_WorldRank);
    LAYOUT_BIND_HANDLER(this, "onBtn_HonorRank", LobbyRankingUI::onBtn_HonorRank);
    LAYOUT_BIND_HANDLER(this, "onBtn_CheckVisible", LobbyRankingUI::onBtn_CheckVisible);
    return {};
}
