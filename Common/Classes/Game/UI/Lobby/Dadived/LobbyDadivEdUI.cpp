/*
 * Runs the unification map as a per-frame state machine in one of three modes: browsing, a replay
 * of the account's progress list, or a tutorial that ends in a quick match. onEnter picks the
 * mode, builds the map and schedules Update, which polls the notice and then acts on m_state.
 * Opening a popup or sending a request turns the buttons off; its closing or the reply is noticed
 * later and normally turns them on again. In the replay m_step leads from region to region: glide,
 * progress, completion popup or short delay, next entry, and at the end the victory popup if the
 * account's flag asks for it.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdRules.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopupRank.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedRewardPopups.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
constexpr int kButtonSound = 1;
// The view opens this far beyond the top of the map's container (the container is as much taller).
constexpr float kTopMargin = 3.0f;
constexpr int kDiceInventoryKind = 5;
constexpr int kHelpZOrder = 100;
constexpr int kPopupZOrder = 50;
// The user record's unification values: the best record and the current progress.
constexpr int kBestRecord = 0;
constexpr int kCurrentProgress = 1;

ILobbyServices& Services() {
    return *LobbyServices::Get();
}
Account& TheAccount() {
    return Services().GetAccount();
}
const ConquestData* Conquest() {
    return DataManager::Instance()->GetTable<ConquestData>("conquest");
}
// Ids count from 1 and are checked against the table's size before the lookup: with 2 rows, 1 and
// 2 reach GetData while 0 and 3 give null. The callers take null as having no reward row.
const _CONQUEST_COMPLETE_DATA* CompleteRow(int id) {
    const auto* table = DataManager::Instance()->GetTable<ConquestCompleteData>("conquest_complete");
    if (table == nullptr || id < 1 || static_cast<std::size_t>(id) > table->GetContainer().size())
        return nullptr;
    return table->GetData(id);
}
// This one test decides the reset notice, whether the best record is shown, which completion row
// the reward popup uses and what the mission popup is told.
bool UnifiedOnce() {
    return TheAccount().userInfo.unificationProgress != 0;
}
// Without a table or a row for the user's VIP level the limit is 0. No count of used resets is
// below that, so a user who has unified gets the limit notice and not the question.
int ResetsPerDay() {
    const auto* table = DataManager::Instance()->GetTable<VipData>("vip");
    const _VIP_DATA* row = table != nullptr ? table->GetData(TheAccount().userInfo.vipLevel) : nullptr;
    return row != nullptr ? row->values[6] : 0;
}
std::string Format(const char* key, std::initializer_list<FormatArg> args) {
    return StoryMode::FormatChecked(StoryMode::Text(key), args, key);
}
}  // namespace

// Ties the names used in the layout to this screen's fields. assignMember fills the fields through
// this table while the layout is read, and GetNode searches the same table, so a name here has to
// match the layout's spelling.
LobbyDadivEdUI::LobbyDadivEdUI() {
    m_members.Add("_scrollWithoutFrame", _scrollWithoutFrame);
    m_members.Add("_scrollWithFrame", _scrollWithFrame);
    m_members.Add("_nFrame", _nFrame);
    m_members.Add("_btnReset", _btnReset);
    m_members.Add("_btnRank", _btnRank);
    m_members.Add("_btnBack", _btnBack);
    m_members.Add("_btnReward", _btnReward);
    m_members.Add("_btnForHook", _btnForHook);
    m_members.Add("_tStaticResetDesc", _tStaticResetDesc);
    m_members.Add("_tResetCount", _tResetCount);
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tProgressDesc", _tProgressDesc);
    m_members.Add("_nPresentationFrame", _nPresentationFrame);
    // The layout counts these labels from 1 and the array from 0: _tPresentationState1 goes to
    // index 0 and _tPresentationState6 to index 5.
    for (int i = 0; i < 6; ++i)
        m_members.Add("_tPresentationState" + std::to_string(i + 1), _tPresentationState[i]);
    m_members.Add("_sHelpAlarm", _sHelpAlarm);
    m_members.Add("_btnHelp", _btnHelp);
}

LobbyDadivEdUI* LobbyDadivEdUI::create() {
    return CreateScreen(new LobbyDadivEdUI());
}

void LobbyDadivEdUI::RegisterScreen() {
    // Stores a factory under the loader name, so the container can build the screen by name. The
    // cast makes the lambda return the base node pointer.
    ContainerScreens::Register(kLoaderName,
                               [] { return static_cast<engine::Node*>(LobbyDadivEdUI::create()); });
}

LobbyDadivEdUI::~LobbyDadivEdUI() {
    // These five fields took a reference of their own through safeAssign, which is given back
    // here. The map, the help page and the tutorial overlay are plain pointers to nodes held by
    // their parents, so they are not released.
    engine::safeRelease(m_missionPopup);
    engine::safeRelease(m_rewardAlert);
    engine::safeRelease(m_rankPopup);
    engine::safeRelease(m_eventWin);
    engine::safeRelease(m_notice);
    m_members.ReleaseAll();
}

bool LobbyDadivEdUI::init() {
    if (!engine::Layer::init()) return false;
    // Needed for keyBackClicked to be called at all.
    setKeypadEnabled(true);
    return true;
}

bool LobbyDadivEdUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names meant for another target are turned down, so only the members addressed to this screen
    // reach the table.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyDadivEdUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Reset", LobbyDadivEdUI::onBtn_Reset);
    LAYOUT_BIND_HANDLER(this, "onBtn_Rank", LobbyDadivEdUI::onBtn_Rank);
    LAYOUT_BIND_HANDLER(this, "onBtn_Back", LobbyDadivEdUI::onBtn_Back);
    LAYOUT_BIND_HANDLER(this, "onBtn_Reward", LobbyDadivEdUI::onBtn_Reward);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", LobbyDadivEdUI::onBtn_Help);
    LAYOUT_BIND_HANDLER(this, "onBtn_Hook", LobbyDadivEdUI::onBtn_Hook);
    return {};
}

engine::Node* LobbyDadivEdUI::GetNode(const std::string& name) const {
    // A name that was never added and a member the layout has not filled both come back as null.
    // The cast is needed because the declared list holds pointers to const nodes.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Entering and leaving

void LobbyDadivEdUI::onEnter() {
    engine::Layer::onEnter();
    // A mode set beforehand wins. Otherwise the parent's tag decides, and a tag that is neither
    // replay nor tutorial means browsing. This has to be settled before InitializeWorldMap, which
    // chooses the scroll view by the mode.
    if (!m_modeSet && getParent() != nullptr) {
        const int tag = getParent()->getTag();
        m_mode = tag == MODE_REPLAY || tag == MODE_TUTORIAL ? tag : MODE_BROWSE;
    }
    StoryMode::SetLabel(_tStaticResetDesc, StoryMode::Text("ui_unification_button_desc_reset"));
    SetControlButtonLabel(_btnRank, StoryMode::Text("ui_unification_button_desc_rank").c_str());
    SetControlButtonLabel(_btnReward, StoryMode::Text("ui_unification_button_desc_reward").c_str());
    // The map is built before the mode's own setup, because the three Init methods below focus its
    // cells, switch its buttons and move its container.
    InitializeWorldMap();
    switch (m_mode) {
        case MODE_REPLAY:
            InitPresentation();
            break;
        case MODE_TUTORIAL:
            InitTutorial();
            break;
        default:
            InitDefault();
            break;
    }
    schedule(&LobbyDadivEdUI::Update);
}

void LobbyDadivEdUI::onExit() {
    // Pairs with the schedule in onEnter, so no frame step runs while the screen is out of the
    // scene and entering again does not depend on an old schedule.
    unschedule(&LobbyDadivEdUI::Update);
    engine::Layer::onExit();
}

void LobbyDadivEdUI::InitializeWorldMap() {
    // Entering the screen a second time keeps the map that is already in place.
    if (m_map != nullptr) return;
    // Browsing uses the view that leaves room for the frame; the replay and the tutorial use the
    // one without it.
    m_scroll = m_mode == MODE_BROWSE ? _scrollWithFrame : _scrollWithoutFrame;
    // The other view stays empty and out of the way.
    engine::ScrollView* other = m_scroll == _scrollWithFrame ? _scrollWithoutFrame : _scrollWithFrame;
    StoryMode::Show(other, false);
    // Giving up here or below leaves m_map null. The methods that use the map test for that, or
    // rely on a region that was checked against the map earlier.
    if (m_scroll == nullptr) return;
    ScrollLayer* container = ScrollLayer::create();
    LobbyDadivedMap* map = LobbyDadivedMap::Load(m_scroll);
    if (container == nullptr || map == nullptr) return;
    map->SetCallbackTarget(this);
    container->addChild(map);
    const engine::Size size = map->getContentSize();
    container->setContentSize(engine::Size(size.width, size.height + kTopMargin));
    m_scroll->setContainer(container);
    const float viewHeight = m_scroll->getViewSize().height;
    // With a map 1000 high and a view of 600, the container is 1003 high and the offset is -(1003
    // + 3 - 600) = -406, which is 3 past the -403 that would line up the two tops. The mode's
    // setup may then move it to a cell.
    m_scroll->setContentOffset(
        engine::Vec2(0.0f, -(container->getContentSize().height + kTopMargin - viewHeight)), false);
    container->setScrollView(m_scroll);
    m_map = map;
    m_lastPosition = container->getPosition();
}

void LobbyDadivEdUI::InitDefault() {
    RefreshFrameInfo();
    StoryMode::Show(_nFrame, true);
    StoryMode::Show(_nPresentationFrame, false);
    for (engine::ControlButton* button : {_btnRank, _btnBack, _btnReward, _btnReset, _btnHelp})
        if (button != nullptr) button->setTouchPriority(kButtonTouchPriority);
    if (_btnForHook != nullptr) _btnForHook->setTouchPriority(kHookTouchPriority);
    // Cells count from 1, so 0 names no region here; the same value is passed to SetRecommend when
    // there is nothing to recommend.
    if (m_map != nullptr) m_map->SetFocus(0);
    StoryMode::Show(_sHelpAlarm, !HtmlTopUI::CheckHelp(kHelpPage));
    const int recommended = TheAccount().unificationRecommend;
    // A recommended region is used only when it has a cell on the map. Otherwise the view goes to
    // the average height of the cells and the recommendation is cleared.
    if (recommended != 0 && m_map != nullptr && m_map->GetCellItem(recommended) != nullptr) {
        FocusRecommend(recommended);
    } else {
        FocusCenter();
        if (m_map != nullptr) m_map->SetRecommend(0);
    }
}

void LobbyDadivEdUI::InitPresentation() {
    StoryMode::Show(_nFrame, false);
    // Besides the taps this stops the back key: keyBackClicked wants a visible frame and an
    // enabled back button, and the replay has neither.
    SetButtonEnable(false);
    StoryMode::Show(_nPresentationFrame, true);
    if (m_map != nullptr) m_map->SetRecommend(0);
    // The replay walks this list by m_progressIndex. With an empty list, Focus below goes straight
    // on to UnifyAll.
    m_entries = TheAccount().unificationProgressList;
    m_progressIndex = 0;
    Focus();
}

void LobbyDadivEdUI::InitTutorial() {
    RefreshFrameInfo();
    StoryMode::Show(_nFrame, true);
    StoryMode::Show(_nPresentationFrame, false);
    SetButtonEnable(false);
    // The type is set before the overlay is loaded and begun. UpdateTutorial keeps the same order,
    // Start and then Begin, whenever it moves on to another type.
    SystemTutorialUI::Start(kTutorialUnify);
    m_tutorial = SystemTutorialUI::Load(this, false);
    if (m_tutorial != nullptr) addChild(m_tutorial, SystemTutorialUI::kTopZOrder);
    SetButtonEnable(false);
    if (m_tutorial != nullptr) m_tutorial->Begin();
    const ConquestData* table = Conquest();
    const int region = table != nullptr ? table->GetDataFromStepAndLord(1, StoryMode::EquippedLordId()) : 0;
    // The region is kept only if the map exists and has a cell for it. So a nonzero
    // m_tutorialRegion also proves that m_map is set, while 0 makes UpdateTutorial skip the region
    // steps.
    m_tutorialRegion = m_map != nullptr && m_map->GetCellItem(region) != nullptr ? region : 0;
}

void LobbyDadivEdUI::RefreshFrameInfo() {
    const _UserInfoDetail& user = TheAccount().userInfo;
    // The cast drops the fraction, so a rate of 99.9 is shown as 99 and is not rounded up to a
    // finished campaign.
    StoryMode::SetLabel(_tTitle,
                        Format("ui_unification_total_progress", {static_cast<int>(TotalProgressRate())}));
    const std::string current = IntToStringComma(static_cast<int>(user.unificationValues[kCurrentProgress]));
    if (UnifiedOnce()) {
        const std::string best = IntToStringComma(static_cast<int>(user.unificationValues[kBestRecord]));
        StoryMode::SetLabel(_tProgressDesc, Format("ui_unification_detail_progress_and_bestrdcord",
                                                   {current.c_str(), best.c_str()}));
    } else {
        StoryMode::SetLabel(_tProgressDesc, Format("ui_unification_detail_progress", {current.c_str()}));
    }
    // unificationStep is the count of used resets that TryResetUnification tests against the same
    // limit, so the label and the notice agree: with 1 used of 3 the label gets 1 and 3, and a
    // press asks the question.
    StoryMode::SetLabel(_tResetCount,
                        Format("format_progress", {static_cast<int>(user.unificationStep), ResetsPerDay()}));
}

float LobbyDadivEdUI::TotalProgressRate() {
    return DadivEd::TotalProgressRate(TheAccount().unificationInfos, Conquest());
}

bool LobbyDadivEdUI::IsAllClear() {
    const ConquestData* table = Conquest();
    if (table == nullptr) return false;
    const Account& account = TheAccount();
    const int rows = static_cast<int>(table->GetContainer().size());
    // The position from 1 to the row count serves both as the table index and as the region asked
    // of the account. The first missing row, or the first value that differs from its goal, ends
    // the search with false.
    for (int position = 1; position <= rows; ++position) {
        const _CONQUEST_DATA* row = table->GetData(position);
        if (row == nullptr || row->goal != account.GetUnificationData(position)) return false;
    }
    return true;
}

// Switches the frame's buttons, the scrolling and the map's cells together. Popups, requests and
// the replay rely on this to keep the screen beneath them still, so a new button belongs in this
// list too.
void LobbyDadivEdUI::SetButtonEnable(bool on) {
    for (engine::ControlButton* button : {_btnReset, _btnRank, _btnBack, _btnReward, _btnForHook, _btnHelp})
        if (button != nullptr) button->setEnabled(on);
    if (m_scroll != nullptr) m_scroll->setTouchEnabled(on);
    if (m_map != nullptr) m_map->SetButtonEnable(on);
}

// ---------------------------------------------------------------------------------------------------
// Placing a region in view

void LobbyDadivEdUI::PlaceAt(float cellY) {
    engine::Node* container = m_scroll != nullptr ? m_scroll->getContainer() : nullptr;
    if (container == nullptr || m_map == nullptr) return;
    const float y =
        DadivEd::PlacedContainerY(cellY, m_scroll->getViewSize().height, m_map->getContentSize().height);
    // Jumps there at once and keeps x. FocusCell computes the same y but lets UpdateMove glide to
    // it.
    container->setPosition(engine::Vec2(container->getPosition().x, y));
}

void LobbyDadivEdUI::FocusRecommend(int region) {
    if (m_map == nullptr) return;
    m_map->SetFocus(region);
    m_map->SetRecommend(region);
    PlaceAt(m_map->GetCellPosition(region).y);
}

void LobbyDadivEdUI::TutorialCell() {
    if (m_map == nullptr || m_tutorialRegion == 0) return;
    m_map->SetFocus(m_tutorialRegion);
    m_map->SetRecommend(m_tutorialRegion);
    // The tutorial step has just switched off the whole map, so the one cell the player has to tap
    // is switched on again.
    if (LobbyDadivedItem* cell = m_map->GetCellItem(m_tutorialRegion)) cell->SetButtonEnable(true);
    PlaceAt(m_map->GetCellPosition(m_tutorialRegion).y);
}

void LobbyDadivEdUI::FocusCenter() {
    if (m_map == nullptr) return;
    float sum = 0.0f;
    int count = 0;
    for (int region = 1; region <= m_map->GetCellCount(); ++region) {
        // Regions without a cell count neither in the sum nor in the divisor. Cells at 200, 400
        // and 900 give a middle of 500.
        if (m_map->GetCellItem(region) == nullptr) continue;
        sum += m_map->GetCellPosition(region).y;
        ++count;
    }
    // With no cell at all, 0 avoids a division by zero, and PlaceAt then shows the bottom of the
    // map.
    PlaceAt(count > 0 ? sum / static_cast<float>(count) : 0.0f);
}

void LobbyDadivEdUI::FocusCell(int region) {
    if (m_map == nullptr) return;
    const _CONQUEST_DATA* row = StoryMode::RowById(Conquest(), region);
    // A region without a table row still gets its caption, with an empty name in it.
    const std::string caption =
        Format("ui_unification_progressing_region", {row != nullptr ? row->name.c_str() : ""});
    for (engine::Label* label : _tPresentationState)
        StoryMode::SetLabel(label, caption);
    m_map->SetFocus(region);
    engine::Node* container = m_scroll != nullptr ? m_scroll->getContainer() : nullptr;
    if (container == nullptr) return;
    // Only the start, the target and the step are set here; UpdateMove does the moving on later
    // frames. m_state is left alone, so that MoveEnd can tell a replay's glide from one begun by a
    // tap.
    m_moveStart = container->getPosition();
    const float y = DadivEd::PlacedContainerY(m_map->GetCellPosition(region).y,
                                              m_scroll->getViewSize().height, m_map->getContentSize().height);
    m_moveTarget = engine::Vec2(m_moveStart.x, y);
    m_step = STEP_MOVE;
    m_elapsed = 0.0f;
}

void LobbyDadivEdUI::UpdateMove(float dt) {
    engine::Node* container = m_scroll != nullptr ? m_scroll->getContainer() : nullptr;
    m_elapsed += dt;
    // The position is computed from the start and the share of time passed, not added up frame by
    // frame. At half of kMoveSeconds the container is halfway: from -100 to -300 it stands at
    // -200.
    if (m_elapsed < kMoveSeconds) {
        if (container != nullptr)
            container->setPosition(m_moveStart + (m_moveTarget - m_moveStart) * (m_elapsed / kMoveSeconds));
        return;
    }
    // A frame seldom ends exactly on kMoveSeconds, so the last step sets the target itself.
    // Without a container the time still runs out and MoveEnd is reached, so the step cannot hang.
    if (container != nullptr) container->setPosition(m_moveTarget);
    m_moveStart = engine::Vec2(0.0f, 0.0f);
    m_moveTarget = engine::Vec2(0.0f, 0.0f);
    m_elapsed = 0.0f;
    MoveEnd();
}

void LobbyDadivEdUI::MoveEnd() {
    // In the replay the arrival starts the region's progress; after a tap there is nothing more to
    // do and the step is cleared.
    if (m_state == STATE_PRESENTATION) {
        StartProgress();
    } else {
        Finish();
    }
}

void LobbyDadivEdUI::Finish() {
    m_state = STATE_IDLE;
    m_step = STEP_NONE;
}

void LobbyDadivEdUI::StartProgress() {
    // The map is told which region to run, and STEP_WAIT_PROGRESS then updates it on each frame
    // until it reports that region done.
    if (m_map != nullptr) m_map->SetProgressStart(m_region);
    m_step = STEP_WAIT_PROGRESS;
}

// ---------------------------------------------------------------------------------------------------
// Region taps and popups

void LobbyDadivEdUI::Callback(CallbackType type, engine::Ref* object) {
    // The sender is compared with the page this screen opened, so the closing of another page is
    // ignored. The null test keeps a null sender from matching when no help is open.
    if (type == HtmlTopUI::kClosedCallback && object == m_help && m_help != nullptr) {
        CloseHelp();
        return;
    }
    // m_scrolled is set by UpdateIdle when the container moved between two frames, so a tap that
    // comes with a drag or a glide does not open a region.
    if (type != LobbyDadivedItem::kTapped || m_scrolled) return;
    auto* cell = dynamic_cast<LobbyDadivedItem*>(object);
    if (cell == nullptr) return;
    // In the tutorial the tap also moves the overlay on, and the popup opens with closing by tap
    // blocked. The view is not moved, since TutorialCell has already placed this region.
    if (SystemTutorialUI::_tutorialType == kTutorialSelect) {
        if (m_tutorial != nullptr) m_tutorial->Next(true);
        PopCellInfo(cell->GetRegion(), cell->GetProgress(), true, false);
        return;
    }
    FocusCell(cell->GetRegion());
    PopCellInfo(cell->GetRegion(), cell->GetProgress(), false, false);
}

void LobbyDadivEdUI::PopCellInfo(int region, int progress, bool tapCloseBlocked, bool completed) {
    // A popup of the same kind that is still up is taken down first. Otherwise the field would be
    // overwritten and the old popup would stay on screen with nothing to remove it.
    RemovePopupOf(m_missionPopup);
    LobbyDadivedPopup* popup = LobbyDadivedPopup::Load(this);
    if (popup == nullptr) return;
    popup->Set(region, progress, UnifiedOnce(), completed, false);
    popup->SetTapCloseBlocked(tapCloseBlocked);
    addChild(popup, kPopupZOrder);
    // The field takes its own reference beside the parent's, so the popup can still be asked
    // IsClosed on later frames whatever happens to it in the scene. RemovePopup gives up both.
    engine::safeAssign(m_missionPopup, popup);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::PopRankInfo() {
    RemovePopupOf(m_rankPopup);
    LobbyDadivedPopupRank* popup = LobbyDadivedPopupRank::Load(this);
    if (popup == nullptr) return;
    addChild(popup, kPopupZOrder);
    engine::safeAssign(m_rankPopup, popup);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::PopRewardInfo() {
    RemovePopupOf(m_rewardAlert);
    LobbyDadivedPopupAlert* popup = LobbyDadivedPopupAlert::Load(this);
    if (popup == nullptr) return;
    if (UnifiedOnce()) {
        // After the first unification the second row counts. Its columns 1 to 4 name four items,
        // and each must be held with a count above zero; if the third is missing the loop ends
        // there and the dice are offered. With all four held, the cube in column 5 is.
        const _CONQUEST_COMPLETE_DATA* row = CompleteRow(2);
        bool ownsAll = row != nullptr;
        for (int column = 1; ownsAll && column <= 4; ++column) {
            const auto item =
                TheAccount().GetInventoryInfoFromItemID(kDiceInventoryKind, row->values[column]);
            ownsAll = item != nullptr && item->count != 0;
        }
        if (ownsAll) {
            // ownsAll starts as false when there is no row, so the row is known to exist here.
            popup->SetPopUp(LobbyDadivedPopupAlert::kCube, row->values[5], IsAllClear());
        } else {
            popup->SetPopUp(LobbyDadivedPopupAlert::kDice, 0, IsAllClear());
        }
    } else {
        const _CONQUEST_COMPLETE_DATA* row = CompleteRow(1);
        // Before the first unification the popup shows the first row's item, or 0 when that row
        // cannot be found.
        popup->SetPopUp(LobbyDadivedPopupAlert::kDice, row != nullptr ? row->values[1] : 0, IsAllClear());
    }
    addChild(popup, kPopupZOrder);
    engine::safeAssign(m_rewardAlert, popup);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::RemovePopup(engine::Node*& popup) {
    if (popup == nullptr) return;
    // Leaves the parent while the field's reference still holds the popup, and gives that
    // reference up last. The parameter is a reference so that the caller's own field is handled
    // and not a copy.
    popup->removeFromParent();
    engine::safeRelease(popup);
}

// ---------------------------------------------------------------------------------------------------
// The frame's buttons

void LobbyDadivEdUI::onBtn_Reset(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    TryResetUnification();
}

void LobbyDadivEdUI::TryResetUnification() {
    const DadivEd::ResetNotice which =
        DadivEd::ResetNoticeFor(UnifiedOnce(), TheAccount().userInfo.unificationStep, ResetsPerDay());
    // Drops an earlier notice and its tag first. If the new one then fails to load, no tag is left
    // behind and no later answer can count as a reset.
    ReleaseNotice();
    NoticePopUpUI* notice = NoticePopUpUI::Load("ui_popup_notice_title", which.textKey, which.buttons == 2,
                                                this, NoticePopUpUI::kCustomKind);
    if (notice == nullptr) return;
    // The screen reads the answer of its own notice, never another dialog's.
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_notice, notice);
    m_noticeTag = which.tag;
    SetButtonEnable(false);
}

void LobbyDadivEdUI::PollNotice() {
    if (m_notice == nullptr) return;
    const int answer = m_notice->GetPressedButton();
    // The reset is sent before the notice is released, because ReleaseNotice clears the tag that
    // both tests need. OK on the question sends, closes and leaves the buttons off; cancel closes
    // and turns them on; an answer other than 1 or 2 leaves the notice open.
    if (DadivEd::AnswerSendsReset(m_noticeTag, answer)) ResetUnification();
    if (!DadivEd::AnswerClosesNotice(m_noticeTag, answer)) return;
    ReleaseNotice();
    // A reset on its way keeps the buttons off until its reply, so that it is never sent twice.
    if (m_state != STATE_WAIT_RESPONSE) SetButtonEnable(true);
}

void LobbyDadivEdUI::ReleaseNotice() {
    if (m_notice == nullptr) return;
    m_notice->removeFromParent();
    engine::safeRelease(m_notice);
    m_noticeTag = DadivEd::kNoResetNotice;
}

void LobbyDadivEdUI::ResetUnification() {
    Services().GetLobby().RequestInitUnification();
    m_state = STATE_WAIT_RESPONSE;
    // Both requests of this screen wait in the same state, so m_pending tells UpdateWaitResponse
    // which reply it has in hand.
    m_pending = PENDING_RESET;
    IndicatorManager::Instance()->Start(this);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::onBtn_Rank(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // Rows the lobby already holds are shown at once without asking the server again. Only an
    // empty list leads to a request, and UpdateWaitResponse then opens the popup.
    if (!Services().GetLobby().unificationRanking.empty()) {
        PopRankInfo();
        return;
    }
    Services().GetLobby().RequestUnificationRankingInfo();
    m_state = STATE_WAIT_RESPONSE;
    m_pending = PENDING_RANKING;
    IndicatorManager::Instance()->Start(this);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::onBtn_Reward(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    PopRewardInfo();
}

void LobbyDadivEdUI::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    if (m_help == nullptr) {
        m_help = HtmlTopUI::Load(this);
        if (m_help == nullptr) return;
        // The page tells this screen when it closes (not every listener of the close notification).
        m_help->SetOwner(this);
        addChild(m_help, kHelpZOrder);
    }
    // The buttons stay off until the page reports its closing through Callback, which calls
    // CloseHelp.
    SetButtonEnable(false);
    m_help->Set(kHelpPage);
    StoryMode::Show(_sHelpAlarm, false);
}

void LobbyDadivEdUI::CloseHelp() {
    if (m_help == nullptr) return;
    m_help->removeFromParent();
    // The page was held by its parent alone, so the pointer must not be used after the removal.
    // Clearing it lets the back key work again and makes the next press load a new page.
    m_help = nullptr;
    SetButtonEnable(true);
}

void LobbyDadivEdUI::onBtn_Back(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // At the tutorial's last type the back button does not leave the screen. It moves the overlay
    // on, and once that step is complete UpdateTutorial starts the quick match.
    if (m_tutorial != nullptr && SystemTutorialUI::_tutorialType == kTutorialEnd) {
        m_tutorial->Next(true);
        return;
    }
    StoryMode::GoToLobby();
}

void LobbyDadivEdUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage || m_help != nullptr) return;
    // The key does what a tap on the back button could do at that moment. Since open popups and
    // pending requests disable that button, the key is ignored then as well.
    if (_nFrame == nullptr || !_nFrame->isVisible() || _btnBack == nullptr || !_btnBack->isEnabled()) return;
    onBtn_Back(_btnBack, engine::control_event::kTouchUpInside);
}

// ---------------------------------------------------------------------------------------------------
// The per-frame steps

void LobbyDadivEdUI::Update(float dt) {
    Services().Update(dt);  // the replies that came since the last frame, as the hub takes them in
    // Polled before the switch, so that an OK given to the reset question has already changed
    // m_state when the branch for this frame is chosen.
    PollNotice();
    switch (m_state) {
        case STATE_WAIT_RESPONSE:
            UpdateWaitResponse();
            break;
        case STATE_PRESENTATION:
            UpdatePresentation(dt);
            break;
        default:
            if (m_mode == MODE_TUTORIAL) {
                UpdateTutorial();
            } else {
                UpdateIdle(dt);
            }
            break;
    }
}

void LobbyDadivEdUI::UpdateIdle(float dt) {
    if (engine::Node* container = m_scroll != nullptr ? m_scroll->getContainer() : nullptr) {
        const engine::Vec2 position = container->getPosition();
        // Compares with the position of the frame before; Callback reads the result to tell a tap
        // from a scroll.
        m_scrolled = !(position == m_lastPosition);
        m_lastPosition = position;
    }
    // A tapped region's glide runs while the state is idle, so the step has to be driven here as
    // well as in the replay.
    UpdateWaitInterface(dt);
    if (m_missionPopup != nullptr && m_missionPopup->IsClosed()) {
        RemovePopupOf(m_missionPopup);
    } else if (m_rewardAlert != nullptr && m_rewardAlert->IsClosed()) {
        RemovePopupOf(m_rewardAlert);
    } else if (m_rankPopup != nullptr && m_rankPopup->IsClosed()) {
        RemovePopupOf(m_rankPopup);
    } else {
        // With nothing closed in this frame the buttons are left as they are. Turning them on
        // regardless would undo what the help page, a notice or an open popup switched off.
        return;
    }
    SetButtonEnable(true);
}

void LobbyDadivEdUI::UpdateWaitInterface(float dt) {
    switch (m_step) {
        case STEP_MOVE:
            UpdateMove(dt);
            break;
        case STEP_WAIT_PROGRESS:
            if (m_map == nullptr) {
                // Without a map there is no progress to wait for, so the entry is passed over.
                FindNext();
                break;
            }
            m_map->Update(dt);
            if (!m_map->IsProgressDone(m_region)) break;
            m_map->SetProgressStop();
            if (m_map->IsComplete(m_region)) {
                // The cell is not tested again because Focus accepts a region only if the map has
                // a cell for it. A region that is now complete shows its popup first; one still in
                // progress just gets a short pause.
                PopCellInfo(m_region, m_map->GetCellItem(m_region)->GetProgress(), false, true);
                m_step = STEP_WAIT_MISSION_COMPLETE_POPUP;
                m_elapsed = 0.0f;
            } else {
                m_step = STEP_PROGRESS_DELAY;
                m_elapsed = 0.0f;
            }
            break;
        case STEP_PROGRESS_DELAY:
            m_elapsed += dt;
            if (m_elapsed > kProgressDelaySeconds) FindNext();
            break;
        case STEP_WAIT_MISSION_COMPLETE_POPUP:
            // The replay stands still here until the player closes the popup. Only then is the
            // region marked as complete on the map and the next entry taken up.
            if (m_missionPopup == nullptr || !m_missionPopup->IsClosed()) break;
            RemovePopupOf(m_missionPopup);
            if (m_map != nullptr) m_map->MissionComplete(m_region);
            FindNext();
            break;
        case STEP_UNIFY_ALL:
            if (m_eventWin == nullptr || !m_eventWin->IsClosed()) break;
            RemovePopupOf(m_eventWin);
            // A dice reward is entered into the account from the progress numbers before
            // PresentationDone runs, because that method has the progress data cleared.
            if (TheAccount().unificationProgressValue == LobbyDadivedEventWin::kDice)
                TheAccount().FillUnificationReward(
                    LobbyDadivedEventWin::kDice, static_cast<int>(TheAccount().unificationProgressNumbers[0]),
                    static_cast<int>(TheAccount().unificationProgressNumbers[1]));
            PresentationDone();
            break;
        default:
            break;
    }
}

void LobbyDadivEdUI::UpdateWaitResponse() {
    GameLobby& lobby = Services().GetLobby();
    // Nothing changes until the lobby reports the command done, whether it succeeded or not. From
    // there on the indicator is stopped and the state is idle again in both cases.
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    IndicatorManager::Instance()->Stop();
    const bool succeeded = lobby.status == GameLobby::kSucceeded;
    // Kept in a local because the field is cleared before the reply is handled.
    const int pending = m_pending;
    m_state = STATE_IDLE;
    m_pending = PENDING_NONE;
    if (pending == PENDING_RESET) {
        // A failed reset leaves the figures and the map as they were, but the buttons come back
        // either way so that the player can go on.
        if (succeeded) {
            RefreshFrameInfo();
            if (m_map != nullptr) m_map->UpdateProgressData();
        }
        SetButtonEnable(true);
    } else if (pending == PENDING_RANKING) {
        // With or without the reply, the popup shows the rows the lobby holds.
        PopRankInfo();
    }
}

void LobbyDadivEdUI::UpdatePresentation(float dt) {
    UpdateWaitInterface(dt);
}

// ---------------------------------------------------------------------------------------------------
// The replay

void LobbyDadivEdUI::Focus() {
    // An entry whose region has no cell on the map is passed over; with none left the replay ends.
    while (m_progressIndex < static_cast<int>(m_entries.size())) {
        const int region = m_entries[static_cast<std::size_t>(m_progressIndex)].words[0];
        if (m_map != nullptr && m_map->GetCellItem(region) != nullptr) {
            m_region = region;
            // Set before the glide begins, since MoveEnd starts the region's progress only in this
            // state.
            m_state = STATE_PRESENTATION;
            m_step = STEP_NONE;
            FocusCell(region);
            return;
        }
        ++m_progressIndex;
    }
    UnifyAll();
}

void LobbyDadivEdUI::FindNext() {
    // With 3 entries, the index becomes 3 after the last one and the replay goes on to its end.
    // Otherwise Focus starts at the new index and may skip further.
    ++m_progressIndex;
    if (m_progressIndex >= static_cast<int>(m_entries.size())) {
        UnifyAll();
    } else {
        Focus();
    }
}

void LobbyDadivEdUI::UnifyAll() {
    StoryMode::Show(_nPresentationFrame, false);
    const Account& account = TheAccount();
    // Without the flag the campaign was not finished by this progress, so the replay ends with no
    // victory popup.
    if (!account.unificationProgressFlag) {
        PresentationDone();
        return;
    }
    m_state = STATE_PRESENTATION;
    m_step = STEP_UNIFY_ALL;
    RemovePopupOf(m_eventWin);
    LobbyDadivedEventWin* popup = LobbyDadivedEventWin::Load(this);
    if (popup == nullptr) {
        // If the popup cannot be loaded the replay ends at once, since STEP_UNIFY_ALL would
        // otherwise wait for a popup that does not exist.
        PresentationDone();
        return;
    }
    popup->Set(StoryMode::EquippedLordId(), account.unificationProgressValue,
               static_cast<int>(account.unificationProgressNumbers[0]),
               static_cast<int>(account.unificationProgressNumbers[2]));
    addChild(popup, kPopupZOrder);
    engine::safeAssign(m_eventWin, popup);
    SetButtonEnable(false);
}

void LobbyDadivEdUI::PresentationDone() {
    m_state = STATE_IDLE;
    m_step = STEP_NONE;
    Account& account = TheAccount();
    // The account's region records are updated before the progress container is cleared, and both
    // are done before the screen is left, so that the same progress is not replayed later.
    account.UpdateUnificationInfoContainer();
    account.ClearUnificationProgressContainer();
    StoryMode::GoToLobby();
}

// ---------------------------------------------------------------------------------------------------
// The tutorial and its quick match

void LobbyDadivEdUI::UpdateTutorial() {
    // The overlay is dropped when the last type is done, and from then on each idle frame of the
    // tutorial mode goes to the quick match.
    if (m_tutorial == nullptr) {
        UpdateQuickMatch();
        return;
    }
    const int type = SystemTutorialUI::_tutorialType;
    // A mission popup closed by its OK while the tutorial runs is taken away at once: hidden, it would
    // still hold every touch and the overlay's text could never be tapped on.
    if (m_missionPopup != nullptr && m_missionPopup->IsClosed()) RemovePopupOf(m_missionPopup);
    // Waits until the overlay reports its step complete, and ignores types outside this screen's
    // range.
    if (type < kTutorialUnify || type > kTutorialEnd || !SystemTutorialUI::_stepComplete) return;
    switch (type) {
        case kTutorialUnify:
            if (m_tutorialRegion == 0) {
                // No region of the equipped lord to show: straight to the tutorial's last type.
                SystemTutorialUI::Start(kTutorialEnd);
                m_tutorial->Begin();
                SetButtonEnable(false);
                // The back button is the one control left on, because its press is what moves the
                // last type on.
                if (_btnBack != nullptr) _btnBack->setEnabled(true);
                break;
            }
            SystemTutorialUI::Start(kTutorialSelect);
            m_tutorial->Begin();
            SetButtonEnable(false);
            TutorialCell();
            // m_map needs no test here: m_tutorialRegion is nonzero only when InitTutorial found
            // the region's cell on it.
            if (LobbyDadivedItem* cell = m_map->GetCellItem(m_tutorialRegion)) {
                cell->SetGuide();
                cell->SetButtonEnable(true);
            }
            break;
        case kTutorialSelect:
            SystemTutorialUI::Start(kTutorialGuide);
            m_tutorial->Begin();
            if (m_map != nullptr) m_map->SetFocus(m_tutorialRegion);
            break;
        case kTutorialGuide:
            // The mission popup opened by the tutorial tap may still be up, and it has to go
            // before the last type begins.
            RemovePopupOf(m_missionPopup);
            SystemTutorialUI::Start(kTutorialEnd);
            m_tutorial->Begin();
            if (_btnBack != nullptr) _btnBack->setEnabled(true);
            break;
        case kTutorialEnd:
            SystemTutorialUI::Finish();
            m_tutorial->removeFromParent();
            // Clearing the pointer is what sends the following frames to UpdateQuickMatch.
            m_tutorial = nullptr;
            RequestQuickMatch();
            break;
        default:
            break;
    }
}

void LobbyDadivEdUI::RequestQuickMatch() {
    // The quick match takes two replies in turn: first the lobby's, with the match information,
    // then the room's. This marks the first wait.
    m_quickMatch = QUICK_MATCH_WAIT_SERVER_ADDRESS;
    IndicatorManager::Instance()->Start(this);
    Services().GetQuickMatchInfo(kQuickMatchMap, StoryMode::QuickMatchPlayers());
}

void LobbyDadivEdUI::UpdateQuickMatch() {
    switch (m_quickMatch) {
        case QUICK_MATCH_WAIT_SERVER_ADDRESS: {
            GameLobby& lobby = Services().GetLobby();
            if (lobby.command != GameLobbyType::kDoneCommand) return;
            IndicatorManager::Instance()->Stop();
            if (lobby.status == GameLobby::kSucceeded) {
                // The first request's indicator has just been stopped, so the second one starts
                // its own, which the room's reply stops.
                IndicatorManager::Instance()->Start(this);
                Services().QuickMatch(kQuickMatchMap, StoryMode::QuickMatchPlayers());
                m_quickMatch = QUICK_MATCH_WAIT_ROOM;
            } else {
                m_quickMatch = QUICK_MATCH_NONE;
                // The reward flag is cleared on each way out of the quick match, whether it failed
                // here, failed at the room or succeeded.
                TheAccount().userInfo.tutorialRewardFlag = false;
                StoryMode::GoToLobby();
            }
            break;
        }
        case QUICK_MATCH_WAIT_ROOM: {
            GameRoom& room = Services().GetRoom();
            if (room.command != GameRoomType::kDoneCommand) return;
            m_quickMatch = QUICK_MATCH_NONE;
            TheAccount().userInfo.tutorialRewardFlag = false;
            IndicatorManager::Instance()->Stop();
            if (room.status == GameRoom::kSucceeded) {
                // The room's story mode is cleared before the waiting room opens, so that the
                // match is not taken for a story one.
                Services().ClearRoomStoryMode();
                StoryMode::GoToWaitingRoom();
            } else {
                StoryMode::GoToLobby();
            }
            break;
        }
        default:
            break;
    }
}
