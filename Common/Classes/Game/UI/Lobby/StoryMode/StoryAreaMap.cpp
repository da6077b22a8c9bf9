/*
 * Builds the map of one story world from the stage table and turns the callbacks of its cells and
 * popups into further popups, server requests and scene changes. onEnter fills the story data and
 * InitAreaMap makes the cells from it; a pressed cell leaves its step in StoryModeManager, where
 * the popups opened by Callback pick it up. Callback merely starts a request: Update polls for the
 * reply and goes on from m_request. LeaveTo ends the screen's work, and after it neither cells nor
 * a stage popup are built.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMap.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMapItem.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryFriendPopUp.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryStagePopUp.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
// Sent with the address request and again with the quick match itself, so that both name the same
// map.
constexpr int kQuickMatchMap = 101;

// Dereferenced without a check: the lobby services must exist before this screen is entered and
// for as long as it updates.
ILobbyServices& Services() {
    return *LobbyServices::Get();
}
}  // namespace

StoryAreaMap::StoryAreaMap() {
    m_members.Add("_tAreaTitle", _tAreaTitle);
    m_members.Add("_tAreaTitleBack", _tAreaTitleBack);
    // The layout counts from 1 and the arrays from 0: "_nSpot10" fills _nSpot[9], "_sLine13" fills
    // _sLine[12].
    for (int n = 0; n < kSpots; ++n)
        m_members.Add("_nSpot" + std::to_string(n + 1), _nSpot[n]);
    for (int n = 0; n < kLines; ++n)
        m_members.Add("_sLine" + std::to_string(n + 1), _sLine[n]);
}

StoryAreaMap* StoryAreaMap::create() {
    return CreateScreen(new StoryAreaMap());
}

// Releases what this screen retained itself. The top bar, the tutorial and the cells are held by
// the node tree as children, so releasing them here would be one release too many.
StoryAreaMap::~StoryAreaMap() {
    engine::safeRelease(m_stagePopUp);
    engine::safeRelease(m_friendPopUp);
    engine::safeRelease(m_energy);
    m_members.ReleaseAll();
}

bool StoryAreaMap::init() {
    return engine::Layer::init();
}

bool StoryAreaMap::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void StoryAreaMap::onEnter() {
    engine::Layer::onEnter();
    schedule(&StoryAreaMap::Update);
    SetUserInfoUI();
    // Spots and lines start hidden; InitAreaMap shows those that a stage row names, so a world
    // with fewer stages than spots leaves the others unseen.
    for (engine::Node* spot : _nSpot)
        StoryMode::Show(spot, false);
    for (engine::Sprite* line : _sLine)
        StoryMode::Show(line, false);
    // Comes before InitAreaMap, which may open the progress popup and switch the buttons off. In
    // the other order they would come back on underneath that popup.
    SetEnableButton(true);
    // The cells compare themselves with the current stage, world and area held by the manager, so
    // the data is filled before they are built.
    StoryModeManager::Instance()->FillStoryModeData();
    InitAreaMap(StoryModeManager::Instance()->GetClickedWorldIndex());
    // InitAreaMap may already have left for the world screen; no tutorial is started over a scene
    // that is being replaced.
    if (!m_leaving && Services().GetAccount().systemTutorialStart) {
        SetSystemTutorial();
        SystemTutorialUI::Start(kTutorialEnter);
        if (m_tutorial != nullptr) m_tutorial->Begin();
        // Everything goes off and then the first cell alone comes back on, which leaves opening
        // that stage as the way forward. The order matters, since SetEnableButton reaches all
        // cells.
        SetEnableButton(false);
        if (!m_cells.empty()) m_cells.front()->SetEnableButton(true);
    }
}

void StoryAreaMap::onExit() {
    unschedule(&StoryAreaMap::Update);
    engine::Layer::onExit();
}

void StoryAreaMap::SetUserInfoUI() {
    // The bar is made once; entering the screen again keeps the one already there.
    if (m_topBar != nullptr) return;
    UserInfoUI* bar = UserInfoUI::Load(this);
    if (bar == nullptr) return;
    bar->SetSceneIndex(SCENEINDEX_STORY_AREA_MAP);
    bar->SetCallbackTarget(this);
    addChild(bar, kTopBarZOrder);
    bar->SetEnableButton(false);
    bar->SetEnableBack(true);
    m_topBar = bar;
    UserInfoManager::Instance()->SetUserInfoUI(bar);
}

// Searches by step because the position in m_cells is not step - 1: InitAreaMap skips stages
// without a usable spot. With step 2 skipped, step 3 sits at index 1. Returns nullptr for a step
// without a cell.
StoryAreaMapItem* StoryAreaMap::GetCell(int step) const {
    for (StoryAreaMapItem* cell : m_cells)
        if (cell->GetStep() == step) return cell;
    return nullptr;
}

// The cells are not retained here, so removing them from their spots can free them. The list is
// emptied in the same call, and a cell pointer obtained earlier must not be used after a rebuild.
void StoryAreaMap::ClearCells() {
    for (StoryAreaMapItem* cell : m_cells)
        cell->removeFromParent();
    m_cells.clear();
}

// The single way out of this screen: the first call wins and later ones do nothing, so two
// callbacks in a row cannot replace the scene twice. The flag is set before go() so that whatever
// go() sets off already finds it.
void StoryAreaMap::LeaveTo(void (*go)()) {
    if (m_leaving) return;
    m_leaving = true;
    ++m_sceneChanges;
    go();
}

// Rebuilds the cells from nothing, on entry and again after a stage was completed or finished for
// gold. The world passed in is the clicked one in all of these calls, which the cells rely on when
// they look for the player's own stage.
void StoryAreaMap::InitAreaMap(int world) {
    if (m_leaving) return;
    const std::string name = StoryMode::WorldName(world);
    StoryMode::SetLabel(_tAreaTitle, name);
    StoryMode::SetLabel(_tAreaTitleBack, name);
    ClearCells();
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    StoryModeManager* story = StoryModeManager::Instance();
    // Without the table there are zero steps: the title is set and the map stays empty.
    const int steps = stages != nullptr ? stages->GetRegionSize(world) : 0;
    const auto& friends = Services().GetLobby().friendList;
    for (int step = 1; step <= steps; ++step) {
        const int stageId = StoryMode::StageId(world, step);
        const _STORY_AREA_DATA* row = StoryMode::StageRow(stageId);
        // The table numbers spots from 1 to 10. A missing row, a number outside that range or a
        // spot the layout did not bind costs this one stage; the loop goes on with the next.
        if (row == nullptr || row->spot < 1 || row->spot > kSpots || _nSpot[row->spot - 1] == nullptr) {
            engine::logWarning("story area: stage %d of world %d has no spot", step, world);
            continue;
        }
        // Holds positions in friendList, not the friends themselves. SetFriendPosition looks them
        // up in the same list further down, so the list must not change in between.
        std::vector<int> here;
        for (std::size_t i = 0; i < friends.size(); ++i)
            if (friends[i] != nullptr && StoryMode::FriendStandsOn(*friends[i], world, step))
                here.push_back(static_cast<int>(i));
        engine::Node* spot = _nSpot[row->spot - 1];
        StoryAreaMapItem* cell = StoryAreaMapItem::Load(spot);
        if (cell == nullptr) continue;
        cell->SetCallbackTarget(this);
        // Strictly below the current stage: with m_currentStage at 7, stage 6 is cleared and 7
        // itself is not.
        const bool cleared = stageId < story->m_currentStage;
        // Must come before the figure and friend calls: it stores the step and decoration they
        // read, and it sets the lock that they may lift again.
        cell->SetAreaMapItem(world, step, cleared);
        // The figure has three cases. With an update message waiting, the progress popup opens
        // after the loop, and the figure stays hidden if the stage was reported done. After a
        // completion on this screen (m_stageDone), the player's cell plays its unlock. Otherwise
        // the figure is simply placed.
        if (story->GetUpdateMessage()) {
            if (story->m_reportedDone) {
                cell->SetChracterPositionHide();
            } else {
                cell->SetChracterPosition();
            }
        } else if (m_stageDone) {
            // The comparison does not depend on the step, so a player who has moved on is sent
            // away at the first cell and the rest of the map is not built.
            if (story->GetClickedWorldIndex() == story->m_world) {
                cell->RefreshChracterPosition();
            } else {
                // The player has moved on to another world: its screen, once.
                LeaveTo(&StoryMode::GoToStoryWorld);
                return;
            }
        } else {
            cell->SetChracterPosition();
        }
        cell->SetFriendPosition(here);
        m_cells.push_back(cell);
        spot->addChild(cell);
        spot->setVisible(true);
        // A line number outside 1 to 13 means that this stage draws no line. The line takes its
        // opacity from this stage: 255 when cleared, 150 when not.
        if (row->line >= 1 && row->line <= kLines && _sLine[row->line - 1] != nullptr) {
            _sLine[row->line - 1]->setOpacity(cleared ? kClearedLineOpacity : kLineOpacity);
            _sLine[row->line - 1]->setVisible(true);
        }
    }
    // After the loop, because opening the popup switches off the buttons of the cells in m_cells,
    // and by now all of them are there.
    if (story->GetUpdateMessage()) SetStoryStagePopUpWithProgress();
}

void StoryAreaMap::OpenStagePopUp(bool withProgress) {
    if (m_stagePopUp != nullptr || m_leaving) return;
    SetEnableButton(false);
    StoryStagePopUp* popup = StoryStagePopUp::Load(this);
    // The buttons went off before the load, so a failed load has to switch them on again or the
    // map would stay dead.
    if (popup == nullptr) {
        SetEnableButton(true);
        return;
    }
    addChild(popup, kPopUpZOrder);
    engine::safeAssign(m_stagePopUp, popup);
    const StoryModeManager* story = StoryModeManager::Instance();
    popup->SetPopUp(story->GetClickedWorldIndex(), story->GetClickedAreaIndex(), withProgress);
    popup->SetCallbackTarget(this);
}

// The first two steps run even without an open popup. Clearing the update message matters: a
// rebuild that still found it set would open the progress popup again.
void StoryAreaMap::ReleaseStoryStagePopUp() {
    SetEnableButton(true);
    StoryModeManager::Instance()->ChangeUpdateMessage(false);
    if (m_stagePopUp == nullptr) return;
    m_stagePopUp->removeFromParent();
    engine::safeRelease(m_stagePopUp);
}

void StoryAreaMap::SetStoryFriendPopUp() {
    if (m_friendPopUp != nullptr) return;
    const StoryModeManager* story = StoryModeManager::Instance();
    // Looked up before the buttons go off, so that a stage that is not there leaves them on.
    const int stageId = StoryMode::StageId(story->GetClickedWorldIndex(), story->GetClickedAreaIndex());
    if (stageId == 0) return;
    StoryFriendPopUp* popup = StoryFriendPopUp::Load(this);
    if (popup == nullptr) return;
    SetEnableButton(false);
    addChild(popup, kPopUpZOrder);
    engine::safeAssign(m_friendPopUp, popup);
    popup->Set(stageId);
    popup->SetCallbackTarget(this);
}

void StoryAreaMap::ReleaseStoryFriendPopUp() {
    SetEnableButton(true);
    if (m_friendPopUp == nullptr) return;
    m_friendPopUp->removeFromParent();
    engine::safeRelease(m_friendPopUp);
}

void StoryAreaMap::SetChargeEnergyPopUp() {
    if (m_energy != nullptr) return;
    LobbyScreens::StandIn standIn;
    standIn.closed = [this](engine::Node*) { Callback(CALLBACK_ENERGY_CLOSED, nullptr); };
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyScreens::LobbyPopUp::Energy, this, {}, std::move(standIn));
    if (popup == nullptr) return;
    // At 21 it lies over the stage popup at 20, which may still be open beneath it.
    addChild(popup, kPopUpZOrder + 1);
    engine::safeAssign(m_energy, popup);
    SetEnableButton(false);
}

void StoryAreaMap::RemoveChargeEnergyPopUp() {
    if (m_energy == nullptr) return;
    m_energy->removeFromParent();
    engine::safeRelease(m_energy);
    SetEnableButton(true);
}

// First half of starting a match: this asks for the address, and Update sends the quick match once
// that reply has succeeded.
void StoryAreaMap::RequestMultiGame() {
    m_request = REQUEST_ADDRESS;
    IndicatorManager::Instance()->Start(this);
    Services().GetQuickMatchInfo(kQuickMatchMap, StoryMode::QuickMatchPlayers());
}

// Callback releases the stage popup first, which switches the buttons on; they go off again here
// so that the map cannot be used while the gold request is out. Update switches them back on with
// the reply.
void StoryAreaMap::SkipUnification() {
    m_request = REQUEST_GOLD;
    SetEnableButton(false);
    IndicatorManager::Instance()->Start(this);
    Services().GetLobby().SkipUnification();
}

// Reaches the top bar and the cells that exist now. Popups keep their own buttons, and cells built
// later do not take over the state set here.
void StoryAreaMap::SetEnableButton(bool on) {
    if (m_topBar != nullptr) {
        m_topBar->SetEnableButton(on);
        m_topBar->SetEnableBack(on);
    }
    for (StoryAreaMapItem* cell : m_cells)
        cell->SetEnableButton(on);
}

void StoryAreaMap::SetSystemTutorial() {
    if (m_tutorial != nullptr) return;
    m_tutorial = SystemTutorialUI::Load(this, false);
    if (m_tutorial != nullptr) addChild(m_tutorial, SystemTutorialUI::kTopZOrder);
}

void StoryAreaMap::Notice(int kind) {
    NoticePopUpUI::Load(kind, false, this);
}

void StoryAreaMap::Callback(CallbackType code, engine::Ref*) {
    // Compared as int because the codes come from several enums: the general callback codes and
    // those of the cell and the two popups.
    switch (static_cast<int>(code)) {
        case CALLBACK_BACK:
            LeaveTo(&StoryMode::GoToStoryWorld);
            break;
        case StoryAreaMapItem::kOpenStage:
            SetStoryStagePopUp();
            // The tutorial's opening type ends with the first stage opened. Type 93 then locks the
            // map and the popup until Update sees its step complete.
            if (SystemTutorialUI::_tutorialType == kTutorialEnter) {
                SystemTutorialUI::Start(kTutorialStage);
                if (m_tutorial != nullptr) m_tutorial->Begin();
                SetEnableButton(false);
                if (m_stagePopUp != nullptr) m_stagePopUp->SetEnableButton(false);
            }
            break;
        case StoryAreaMapItem::kOpenFriends:
            SetStoryFriendPopUp();
            break;
        case StoryFriendPopUp::kClose:
            ReleaseStoryFriendPopUp();
            break;
        case StoryStagePopUp::kExit:
            // Leaving the stage popup ends the tutorial too. Removing it also lets Update poll
            // requests again, which it does not do while m_tutorial is set.
            if (m_tutorial != nullptr) {
                SystemTutorialUI::Finish();
                m_tutorial->removeFromParent();
                m_tutorial = nullptr;
            }
            ReleaseStoryStagePopUp();
            break;
        case StoryStagePopUp::kExitAfterCompletion:
            // Set before the rebuild, and the release below clears the update message, so
            // InitAreaMap takes the unlock case for the player's cell. The flag is not reset on
            // this screen.
            m_stageDone = true;
            ReleaseStoryStagePopUp();
            StoryModeManager::Instance()->FillStoryModeData();
            InitAreaMap(StoryModeManager::Instance()->GetClickedWorldIndex());
            break;
        case StoryStagePopUp::kPlay:
            ReleaseStoryStagePopUp();
            RequestMultiGame();
            break;
        case StoryStagePopUp::kCompleteWithGold:
            ReleaseStoryStagePopUp();
            SkipUnification();
            break;
        case StoryStagePopUp::kGoToLobby:
            ReleaseStoryStagePopUp();
            LeaveTo(&StoryMode::GoToLobby);
            break;
        case CALLBACK_OPEN_ENERGY:
            SetChargeEnergyPopUp();
            break;
        case CALLBACK_ENERGY_CLOSED:
            RemoveChargeEnergyPopUp();
            ReleaseStoryStagePopUp();
            break;
        case CALLBACK_ENERGY_BOUGHT:
            RemoveChargeEnergyPopUp();
            ReleaseStoryStagePopUp();
            if (m_topBar != nullptr) m_topBar->SetEnableChargeButton(false);
            break;
        default:
            break;
    }
}

void StoryAreaMap::Update(float dt) {
    Services().Update(dt);  // the replies that came since the last frame, as the hub takes them in
    if (m_tutorial != nullptr) {
        // Moves on from type 93 alone; starting type 94 keeps this branch from running again on
        // the next frame.
        if (SystemTutorialUI::_stepComplete && SystemTutorialUI::_tutorialType == kTutorialStage) {
            SystemTutorialUI::Start(kTutorialEnd);
            m_tutorial->Begin();
            if (m_stagePopUp != nullptr) m_stagePopUp->SetEnableButton(true);
            Services().GetAccount().SetSystemTutorialStart(false);
            // The new player's way into the story is done: the lobby does not lead there again.
            Services().GetAccount().storyReturn = false;
            SetEnableButton(true);
        }
        // While the tutorial is up, the replies below are not looked at.
        return;
    }
    GameLobby& lobby = Services().GetLobby();
    GameRoom& room = Services().GetRoom();
    switch (m_request) {
        case REQUEST_ADDRESS:
            if (lobby.command != GameLobbyType::kDoneCommand) return;
            IndicatorManager::Instance()->Stop();
            // The address was the first of two waits: the indicator is stopped and started again
            // for the match, whose reply is looked at from the next frame on.
            if (lobby.status == GameLobby::kSucceeded) {
                m_request = REQUEST_MATCH;
                IndicatorManager::Instance()->Start(this);
                // The room service's quick match, as the hub's quick match sends it.
                Services().QuickMatch(kQuickMatchMap, StoryMode::QuickMatchPlayers());
            } else {
                m_request = REQUEST_NONE;
                Notice(kNoticeAddressRefused);
            }
            break;
        case REQUEST_MATCH:
            if (room.command != GameRoomType::kDoneCommand) return;
            IndicatorManager::Instance()->Stop();
            m_request = REQUEST_NONE;
            if (room.status == GameRoom::kSucceeded) {
                // Marked before the scene change, so that the waiting room finds the flag already
                // set.
                room.storyMode = true;
                LeaveTo(&StoryMode::GoToWaitingRoom);
            } else {
                Notice(kNoticeMatchRefused);
            }
            break;
        case REQUEST_GOLD:
            if (lobby.command != GameLobbyType::kDoneCommand) return;
            IndicatorManager::Instance()->Stop();
            if (lobby.status == GameLobby::kSucceeded) {
                StoryModeManager::Instance()->FillStoryModeData();
                InitAreaMap(StoryModeManager::Instance()->GetClickedWorldIndex());
            } else {
                Notice(kNoticeGoldRefused);
            }
            // Reached on success and on refusal alike, to undo the switch-off made by
            // SkipUnification.
            SetEnableButton(true);
            m_request = REQUEST_NONE;
            break;
        default:
            break;
    }
}
