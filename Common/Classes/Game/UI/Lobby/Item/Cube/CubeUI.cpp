/*
 * Runs the lobby page where a player selects a cube, starts its opening, pays to shorten the wait
 * and takes the rewards. Everything hangs on m_status: a button puts up a question or sends a
 * request, and the scheduled Update polls for the answer, through TakeAnswer for a question and
 * PollRequest for the server. The page acts on a new press only while the status is idle, so the
 * selected slot stays the same until a request is answered. The slots are a local copy of the
 * lobby service's cube list, rebuilt by InitCubeList and counted down by UpdateTime. The lobby
 * behind the page is dimmed before a question or a take request, and each path out of them has to
 * undim it.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"

#include <cmath>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeRewardItem.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// The two notice kinds that ShowShortage passes to the notice popup.
constexpr int kNoticeNotEnoughCash = 13;
constexpr int kNoticeNotEnoughJade = 87;
// Must stay equal to the cash kind in CubeRewardItem.cpp, as both are compared with the same
// reward field.
constexpr int kCashReward = 1;

// The name colours of the colour grades 1 to 5.
const engine::Color3B kGradeColours[] = {
    {180, 140, 66}, {170, 240, 210}, {211, 211, 211}, {252, 214, 78}, {255, 138, 108}};

GameLobby& Lobby() {
    return ServiceSystem::Instance()->GetLobby();
}
Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}
const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}
void Enable(engine::ControlButton* button, bool on) {
    if (button != nullptr) button->setEnabled(on);
}
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}
void Title(engine::ControlButton* button, const char* key) {
    SetControlButtonLabel(button, Text(key));
}
// Searches depth first and returns the first match. A node that has the name but is not a button
// does not end the search: its own children are looked at next.
engine::ControlButton* FindButtonNamed(engine::Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (child->getName() == name) {
            if (auto* button = dynamic_cast<engine::ControlButton*>(child)) return button;
        }
        if (engine::ControlButton* found = FindButtonNamed(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

CubeUI* CubeUI::create() {
    auto* page = new CubeUI();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool CubeUI::init() {
    return UIPageBase::init();
}

// The slot buttons found in onEnter are not released here, because they are kept as plain pointers
// without a reference of their own.
CubeUI::~CubeUI() {
    engine::safeRelease(m_question);
    engine::safeRelease(m_rewardPopUp);
    engine::safeRelease(m_tutorial);
    for (Slot& slot : m_slots) {
        engine::safeRelease(slot.disabled);
        engine::safeRelease(slot.frameSelected);
        engine::safeRelease(slot.emptyCube);
        engine::safeRelease(slot.emptyText);
        engine::safeRelease(slot.existCube);
        engine::safeRelease(slot.cube);
        engine::safeRelease(slot.cubeName);
        engine::safeRelease(slot.openingNode);
        engine::safeRelease(slot.openingText);
    }
    engine::safeRelease(_scrollView);
    engine::safeRelease(_tTime);
    engine::safeRelease(_vTime);
    engine::safeRelease(_vJade);
    engine::safeRelease(_vCash);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_tOpeningText);
    engine::safeRelease(_vOpeningCount);
    engine::safeRelease(_btnJade);
    engine::safeRelease(_btnCash);
    engine::safeRelease(_btnCube);
    engine::safeRelease(_nDirectOpen);
    engine::safeRelease(_nCubeOpen);
}

CubeUI* CubeUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CubeUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<CubeUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("CubeUI: %s could not be read", kLayoutFile);
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Entering and leaving

void CubeUI::onEnter() {
    UIPageBase::onEnter();
    // The buttons are looked up by name, counted from 1: "_btnSlot1" goes to index 0. A button
    // that is not found leaves null, which GetSlotButton passes on.
    for (int k = 0; k < kSlots; ++k)
        m_slotButtons[static_cast<std::size_t>(k)] =
            FindButtonNamed(this, "_btnSlot" + std::to_string(k + 1));
    Init();
    schedule(&CubeUI::Update, kUpdateInterval);
    m_scheduled = true;
}

// The tutorial is ended before the base class leaves, while the page is still set up. The spinner
// is stopped only if a request is under way, as nothing will poll for its answer once Update is
// unscheduled.
void CubeUI::onExit() {
    EndTutorial();
    if (m_scheduled) unschedule(&CubeUI::Update);
    m_scheduled = false;
    if (m_status == ECube::LIST_ASKED || m_status == ECube::ACCELERATE_ASKED ||
        m_status == ECube::OPEN_ASKED || m_status == ECube::TAKE_ASKED)
        StopSpinner();
    UIPageBase::onExit();
}

// Asks for a fresh list, then draws the page from the list the lobby service holds at the moment,
// so the slots are not blank during the wait. The answer draws them again through PollRequest.
// Also run after a cube was taken; it drops the selection and empties the reward list.
void CubeUI::Init() {
    RequestCubeList();
    SetText();
    InitCubeList();
    ShowRewardList(-1);
}

void CubeUI::SetText() {
    for (Slot& slot : m_slots) {
        SetLabel(slot.emptyText, Text("cube_empty"));
        SetLabel(slot.openingText, Text("cube_opening"));
    }
    SetLabel(_tTime, Text("cube_need_time"));
    SetLabel(_vTime, "");
    SetLabel(_vJade, "0");
    SetLabel(_vCash, "0");
    SetLabel(_tDescription, Text("cube_description"));
    SetLabel(_tOpeningText, Text("cubeui_opening_present"));
}

// ---------------------------------------------------------------------------------------------------
// The slots

const _CUBE_DATA* CubeUI::CubeRow(int cubeId) const {
    if (cubeId < 0) return nullptr;
    const auto* table = DataManager::Instance()->GetTable<CubeData>("cube");
    return table != nullptr ? table->GetData(cubeId) : nullptr;
}

const _CUBE_DATA* CubeUI::SelectedRow() const {
    return m_selected >= 0 ? CubeRow(m_slots[static_cast<std::size_t>(m_selected)].cubeId) : nullptr;
}

// Gives the number the server knows the cube by, read from the service's list and not from the
// slot. Mind the names: the service's cubeId is this serial, while its cubeType is the table id
// that a slot stores as cubeId. With no selection, or one beyond the list, the result is 0.
std::uint32_t CubeUI::SelectedSerial() const {
    const auto& list = Lobby().cubeList;
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= list.size()) return 0;
    return static_cast<std::uint32_t>(list[static_cast<std::size_t>(m_selected)]->cubeId);
}

// Rebuilds every slot from the service's list and clears the selection, with all three action
// buttons off until a cube is selected. Slots beyond the end of the list, or with a null entry,
// become empty with cubeId -1, which onBtnCube refuses to select.
void CubeUI::InitCubeList() {
    m_openingCount = 0;
    Enable(_btnJade, false);
    Enable(_btnCash, false);
    m_selected = -1;
    Show(_nCubeOpen, true);
    Show(_nDirectOpen, false);
    Title(_btnCube, "cube_open");
    Enable(_btnCube, false);
    const auto& list = Lobby().cubeList;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (i < list.size() && list[i] != nullptr) {
            const _CubeInfo& info = *list[i];
            slot.cubeId = info.cubeType;
            // The server's seconds are never negative here, and the milliseconds stay in range.
            const std::int64_t seconds = std::max<std::int64_t>(0, info.remainSeconds);
            // The upper bound is about 49.7 days in milliseconds: 5,000,000 seconds would be
            // 5,000,000,000 ms and are cut to 4,294,967,295 instead of wrapping round.
            slot.remainMs = static_cast<std::uint32_t>(std::min<std::int64_t>(seconds * 1000, UINT32_MAX));
            slot.opening = false;
            slot.complete = false;
            Show(slot.existCube, true);
            Show(slot.emptyCube, false);
            Show(slot.disabled, false);
            Show(slot.frameSelected, false);
            if (const _CUBE_DATA* row = CubeRow(slot.cubeId)) {
                if (slot.cube != nullptr) {
                    engine::SpriteFrame* frame =
                        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(row->image + ".png");
                    if (frame != nullptr) slot.cube->setSpriteFrame(frame);
                }
                SetLabel(slot.cubeName, row->name);
                // A grade outside 1 to 5 keeps the label's present colour, as it has no entry in
                // the colour table.
                if (slot.cubeName != nullptr && row->grade >= 1 && row->grade <= 5)
                    slot.cubeName->setColor(kGradeColours[row->grade - 1]);
            }
            if (info.opened) {
                // A cube whose time is up but which has not been taken still counts here, so it
                // goes on holding one of the opening places.
                ++m_openingCount;
                Show(slot.openingNode, true);
                slot.opening = true;
                SetLabel(slot.openingText, Text("cube_opening"));
                if (slot.remainMs <= kCompleteMs) {
                    SetLabel(slot.openingText, Text("cube_complete"));
                    slot.complete = true;
                }
            } else {
                Show(slot.openingNode, false);
            }
        } else {
            slot.cubeId = -1;
            slot.opening = false;
            slot.complete = false;
            Show(slot.existCube, false);
            Show(slot.openingNode, false);
            Show(slot.disabled, false);
            Show(slot.frameSelected, false);
            Show(slot.emptyCube, true);
        }
    }
    SetLabel(_vOpeningCount, FormatString(Text("cubeui_opening_count"), m_openingCount, kMostOpening));
    // Needs the final count, hence a second pass over the slots. Once the limit is reached, the
    // cubes still waiting are covered as disabled; empty slots and cubes being opened are left
    // alone.
    if (m_openingCount >= kMostOpening) {
        for (Slot& slot : m_slots)
            if (!slot.opening && slot.cubeId >= 0) Show(slot.disabled, true);
    }
}

void CubeUI::onBtnCube(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // All slots share this handler and are told apart by the button's tag, which counts from 0,
    // unlike the button names.
    const int slot = button->getTag();
    if (slot < 0 || slot >= kSlots) return;
    if (m_status != ECube::IDLE) return;  // a request or a question of the page is under way
    if (m_slots[static_cast<std::size_t>(slot)].cubeId < 0 || slot == m_selected) return;
    SelectCube(slot);
    for (int k = 0; k < kSlots; ++k)
        if (k != slot) Show(m_slots[static_cast<std::size_t>(k)].frameSelected, false);
}

// Expects an index that holds a cube; onBtnCube checks that. It moves only the new slot's frame,
// and the caller hides the others. A cube not yet started offers the open button, a running one
// the two paid buttons, and a finished one the open button again under the title for completing.
void CubeUI::SelectCube(int index) {
    EndTutorial();
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    ShowRewardList(slot.cubeId);
    // Has to come before the prices below, which are worked out from the selected slot.
    m_selected = index;
    Show(slot.frameSelected, true);
    SetLabel(_vJade, std::to_string(GetCurrentCubeCostJade()));
    SetLabel(_vCash, std::to_string(GetCurrentCubeCostCash()));
    // For a running cube the label is only emptied here; the next UpdateTime writes the time left,
    // or the hours needed if the cube has not been started.
    SetLabel(_vTime, slot.remainMs <= kCompleteMs ? Text("cube_complete") : "");
    Title(_btnCube, "cube_open");
    if (slot.opening) {
        // A running cube first gets the paid buttons; the block for a finished cube then reverses
        // that.
        Show(_nDirectOpen, true);
        Show(_nCubeOpen, false);
        Enable(_btnCash, true);
        Enable(_btnJade, true);
        if (slot.complete) {
            Show(_nDirectOpen, false);
            Show(_nCubeOpen, true);
            Enable(_btnCube, true);
            Title(_btnCube, "cube_complete");
            Enable(_btnCash, false);
            Enable(_btnJade, false);
            SetLabel(_vTime, Text("cube_complete"));
        }
    } else {
        // A waiting cube can be started only while fewer than kMostOpening are being opened.
        Enable(_btnCube, m_openingCount < kMostOpening);
        Show(_nDirectOpen, false);
        Show(_nCubeOpen, true);
        Enable(_btnCash, false);
        Enable(_btnJade, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Prices and the count-down

int CubeUI::AccelerationPrice(std::uint32_t remainMs, int openSeconds, int price) {
    if (openSeconds <= 0) return 0;
    const float part = static_cast<float>(remainMs) / 1000.0f / static_cast<float>(openSeconds);
    return static_cast<int>(std::ceil(part * static_cast<float>(price)));
}

int CubeUI::GetCurrentCubeCostJade() const {
    const _CUBE_DATA* row = SelectedRow();
    if (row == nullptr) return 0;
    return AccelerationPrice(m_slots[static_cast<std::size_t>(m_selected)].remainMs, row->openSeconds,
                             row->jadePrice);
}

int CubeUI::GetCurrentCubeCostCash() const {
    const _CUBE_DATA* row = SelectedRow();
    if (row == nullptr) return 0;
    return AccelerationPrice(m_slots[static_cast<std::size_t>(m_selected)].remainMs, row->openSeconds,
                             row->goldPrice);
}

// Counts down every running slot, but refreshes the labels and detects the end only for the
// selected one. Another slot may stand at 0 without being marked complete; selecting it lets the
// next call finish it through Complete.
void CubeUI::UpdateTime(std::uint32_t elapsedMs) {
    const std::size_t listed = std::min<std::size_t>(Lobby().cubeList.size(), m_slots.size());
    for (std::size_t i = 0; i < listed; ++i) {
        Slot& slot = m_slots[i];
        if (!slot.opening || slot.complete) continue;
        // The values are unsigned, so a plain subtraction could wrap: with 300 ms left and 500
        // passed, the result must be 0.
        slot.remainMs = slot.remainMs > elapsedMs ? slot.remainMs - elapsedMs : 0;
    }
    if (m_selected < 0) return;
    Slot& slot = m_slots[static_cast<std::size_t>(m_selected)];
    // Complete has already set the labels and buttons, which must not be overwritten with a time
    // or a price.
    if (slot.complete) return;
    if (slot.opening) {
        if (slot.remainMs > kCompleteMs) {
            SetLabel(_vTime, secondToStringColon(static_cast<int>(slot.remainMs / 1000), 3));
        } else {
            Complete();
        }
    } else if (const _CUBE_DATA* row = SelectedRow()) {
        // Whole hours only, as the division drops the rest: 10,800 seconds show as 3 and 5,400 as
        // 1.
        SetLabel(_vTime, std::to_string(row->openSeconds / 3600) + Text("common_string_hour"));
    }
    SetLabel(_vJade, std::to_string(GetCurrentCubeCostJade()));
    SetLabel(_vCash, std::to_string(GetCurrentCubeCostCash()));
}

// Switches the selected slot to finished, either because its count-down ran out or because the
// server accepted the payment. In the second case remainMs keeps its value, so from here on the
// complete flag is what counts: it stops the count-down and makes onBtnCubeOpen take the cube.
void CubeUI::Complete() {
    if (m_selected < 0) return;
    Slot& slot = m_slots[static_cast<std::size_t>(m_selected)];
    SetLabel(_vTime, Text("cube_complete"));
    SetLabel(slot.openingText, Text("cube_complete"));
    slot.complete = true;
    Enable(_btnJade, false);
    Enable(_btnCash, false);
    Enable(_btnCube, true);
    Title(_btnCube, "cube_complete");
    Show(_nCubeOpen, true);
    Show(_nDirectOpen, false);
}

// ---------------------------------------------------------------------------------------------------
// The reward list

void CubeUI::ShowRewardList(int cubeId) {
    if (_scrollView == nullptr) return;
    const _CUBE_DATA* row = cubeId >= 0 ? CubeRow(cubeId) : nullptr;
    // No cube, or one without a row, replaces the old rows with an empty layer.
    if (row == nullptr) {
        engine::Layer* empty = engine::Layer::create();
        _scrollView->setContainer(empty);
        return;
    }
    const auto* config = DataManager::Instance()->GetTable<GameConfigData>("game_config");
    // Cash rewards are left out if the configuration value is 0, and also if the configuration
    // table is missing.
    const bool hideCash = config == nullptr || config->GetReviewExcept() == 0;
    ScrollLayer* layer = ScrollLayer::create();
    const engine::Size view = _scrollView->getViewSize();
    const int n = static_cast<int>(row->rewards.size());
    engine::Size rowSize;
    int shown = 0;
    for (const _CUBE_REWARD& reward : row->rewards) {
        if (hideCash && reward.kind == kCashReward) continue;
        CubeRewardItem* item = CubeRewardItem::Load(reward);
        if (item == nullptr) continue;
        rowSize = item->GetSize();
        // The y axis points up, so the first reward gets the highest position: with 4 rewards and
        // rows of 62 the first one lies at 186 and the fourth at 0. Counting the rows shown, not
        // the rewards visited, keeps a skipped reward from leaving a hole between two rows.
        item->setPosition(engine::Vec2((rowSize.width - view.width) / 2.0f,
                                       static_cast<float>(n - 1 - shown) * rowSize.height));
        layer->addChild(item);
        ++shown;
    }
    const float height = static_cast<float>(n) * rowSize.height;
    layer->setContentSize(engine::Size(rowSize.width, height));
    _scrollView->setContainer(layer);
    // Scrolls to the top of the list: content 248 high in a view of 150 needs an offset of -98. An
    // offset of 0 would show the bottom rows first.
    _scrollView->setContentOffset(engine::Vec2(0.0f, -(height - view.height)));
    _scrollView->setBounceable(false);
    layer->setScrollView(_scrollView);
}

// ---------------------------------------------------------------------------------------------------
// Requests

void CubeUI::StartSpinner() {
    // The spinner goes on the parent, or on the page itself if it has none.
    IndicatorManager::Instance()->Start(getParent() != nullptr ? getParent() : this);
}

void CubeUI::StopSpinner() {
    IndicatorManager::Instance()->Stop();
}

// Like the other requests below, it sets the status that makes Update call PollRequest; without it
// the answer would go unnoticed.
void CubeUI::RequestCubeList() {
    StartSpinner();
    m_status = ECube::LIST_ASKED;
    Lobby().RequestCubeList(TheAccount().userInfo.uid);
}

void CubeUI::RequestCubeOpen() {
    StartSpinner();
    m_status = ECube::OPEN_ASKED;
    Lobby().CubeOpen(TheAccount().userInfo.uid, static_cast<int>(SelectedSerial()));
}

// The amount is the price worked out by the caller, which has already compared it with the
// player's balance.
void CubeUI::RequestCubeAccelerate(int costType, int amount) {
    StartSpinner();
    m_status = ECube::ACCELERATE_ASKED;
    m_costType = costType;
    Lobby().CubeAccelerate(TheAccount().userInfo.uid, static_cast<int>(SelectedSerial()), costType, amount);
}

void CubeUI::RequestCubeComplete() {
    StartSpinner();
    m_status = ECube::TAKE_ASKED;
    Lobby().CubeComplete(TheAccount().userInfo.uid, static_cast<int>(SelectedSerial()));
}

// Needs the selected slot for the cube's id, so it has to run before Init clears the selection.
// The lobby stays dimmed while the popup is open; if there is no popup to show, it is undimmed at
// once.
void CubeUI::ShowRewardPopUp() {
    engine::Node* host = getParent() != nullptr ? getParent() : this;
    const Slot* slot = m_selected >= 0 ? &m_slots[static_cast<std::size_t>(m_selected)] : nullptr;
    engine::Node* popup = PopUpManager::Instance()->GetSpecificTypePopUp(CubeRewardPopUp::kKind, host);
    auto* reward = dynamic_cast<CubeRewardPopUp*>(popup);
    if (reward == nullptr || slot == nullptr) {
        SendToLobby_Background_Enable();  // nothing to wait for
        return;
    }
    reward->SetPopUp(slot->cubeId);
    host->addChild(reward);
    // Kept so that Update can see the popup lose its parent, which is the sign that it was closed.
    engine::safeAssign(m_rewardPopUp, popup);
}

void CubeUI::SetEnableButton(bool enable) {
    Enable(_btnJade, enable);
    Enable(_btnCash, enable);
    Enable(_btnCube, enable);
}

// ---------------------------------------------------------------------------------------------------
// The buttons and the questions

void CubeUI::Ask(int status, const std::string& text, engine::Node* parent) {
    NoticePopUpUI* question =
        NoticePopUpUI::Load("cube_open_popup_title", text, true, parent != nullptr ? parent : this);
    if (question == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    question->SetOwnerPolled(true);
    engine::safeAssign(m_question, question);
    m_status = status;
}

// One button with two uses: it asks before starting a waiting cube and takes a finished one
// without asking. For a cube still running it does nothing.
void CubeUI::onBtnCubeOpen(engine::Ref*, engine::ControlEvent) {
    if (m_status != ECube::IDLE) return;
    const _CUBE_DATA* row = SelectedRow();
    if (row == nullptr) return;  // nothing selected: nothing to dim either
    const Slot& slot = m_slots[static_cast<std::size_t>(m_selected)];
    if (!slot.opening) {
        SendToLobby_Background_Disable();
        Ask(ECube::OPEN_QUESTION, FormatString(Text("cube_open_popup_description"), row->openSeconds / 3600),
            this);
    } else if (slot.complete) {
        SendToLobby_Background_Disable();
        RequestCubeComplete();
    }
}

void CubeUI::onBtnOpenJade(engine::Ref*, engine::ControlEvent) {
    if (m_status != ECube::IDLE || SelectedRow() == nullptr) return;
    SendToLobby_Background_Disable();
    // The count-down goes on while the question is open, so the price quoted here can be higher
    // than the one TakeAnswer charges.
    Ask(ECube::JADE_QUESTION, FormatString(Text("cube_open_popup_jade"), GetCurrentCubeCostJade()),
        getParent());
}

void CubeUI::onBtnUseCash(engine::Ref*, engine::ControlEvent) {
    if (m_status != ECube::IDLE || SelectedRow() == nullptr) return;
    SendToLobby_Background_Disable();
    Ask(ECube::CASH_QUESTION, FormatString(Text("cube_open_popup_cash"), GetCurrentCubeCostCash()),
        getParent());
}

// A one-button notice the page waits for like its questions: its OK undims the hub (status idle).
void CubeUI::ShowShortage(int kind, engine::Node* host) {
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, false, host);
    if (notice == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_question, notice);
}

// Called by Update while no request is under way. It returns early as long as the popup is still
// attached and no button was pressed; a popup that vanished without a press is treated as
// cancelled.
void CubeUI::TakeAnswer() {
    if (m_question == nullptr) return;
    const int pressed = m_question->GetPressedButton();
    if (pressed == NoticePopUpUI::PRESSED_NONE && m_question->getParent() != nullptr) return;
    m_question->removeFromParentAndCleanup(true);
    engine::safeRelease(m_question);
    // Saved before the reset because the switch below needs it, while the requests started there
    // set a new status.
    const int status = m_status;
    m_status = ECube::IDLE;  // a cancelled (or lost) question leaves nothing pending
    if (pressed != NoticePopUpUI::PRESSED_OK) {
        SendToLobby_Background_Enable();
        return;
    }
    engine::Node* host = getParent() != nullptr ? getParent() : this;
    const Account& account = TheAccount();
    switch (status) {
        case ECube::OPEN_QUESTION:
            RequestCubeOpen();
            break;
        case ECube::JADE_QUESTION: {
            // The price is worked out again at the moment of the answer and compared with the
            // current balance. A player who has exactly the price can pay; only a higher price
            // leads to the shortage notice.
            const int price = GetCurrentCubeCostJade();
            if (static_cast<std::int64_t>(price) > account.userInfo.jade) {
                ShowShortage(kNoticeNotEnoughJade, host);
            } else {
                RequestCubeAccelerate(COST_JADE, price);
            }
            break;
        }
        case ECube::CASH_QUESTION: {
            const int price = GetCurrentCubeCostCash();
            if (static_cast<std::int64_t>(price) > account.userInfo.cash) {
                ShowShortage(kNoticeNotEnoughCash, host);
            } else {
                RequestCubeAccelerate(COST_GOLD, price);
            }
            break;
        }
        default:
            SendToLobby_Background_Enable();  // the OK of a shortage notice
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// The update

void CubeUI::PollRequest() {
    GameLobby& lobby = Lobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const bool ok = lobby.status == GameLobby::kSucceeded;
    const int status = m_status;
    // The spinner is stopped and the status reset before the result is handled, because a case may
    // send the next request. Done afterwards, this would remove the new request's spinner and lose
    // its status.
    StopSpinner();
    m_status = ECube::IDLE;
    switch (status) {
        case ECube::LIST_ASKED:
            if (ok) {
                // The list has to be drawn before the tutorial starts: it switches the action
                // buttons off, and the tutorial switches them on again.
                InitCubeList();
                sendChanged();
                StartTutorialIfAsked();
            }
            break;
        case ECube::ACCELERATE_ASKED:
            if (ok) {
                // Only the slot is switched to finished here, without a new list request. The
                // selection is still the one paid for, since slot presses are refused while a
                // request is pending.
                Complete();
                sendChanged();
            }
            SendToLobby_Background_Enable();
            break;
        case ECube::OPEN_ASKED:
            if (ok) {
                // A started cube shows as opening once the new list arrives, and that also clears
                // the selection.
                RequestCubeList();
                sendChanged();
            }
            SendToLobby_Background_Enable();
            break;
        case ECube::TAKE_ASKED:
            if (ok) {
                // The popup comes first, since Init clears the selection it reads. On success the
                // lobby is not undimmed here but when the popup closes.
                ShowRewardPopUp();
                Init();
                sendChanged();
            } else {
                SendToLobby_Background_Enable();
            }
            break;
        default:
            break;
    }
}

// Runs at kUpdateInterval while the page is on stage and drives the tutorial, the count-down, the
// popups and the requests, as none of these calls back into the page.
void CubeUI::Update(float dt) {
    CheckTutorial();
    const float ms = dt * 1000.0f;
    // A negative step counts as 0, and a huge one is cut to 4,000,000,000 ms, which still fits 32
    // bits; converting a larger float to the unsigned type would be undefined.
    UpdateTime(ms > 0.0f ? static_cast<std::uint32_t>(std::min(ms, 4.0e9f)) : 0u);
    if (m_rewardPopUp != nullptr && m_rewardPopUp->getParent() == nullptr) {
        engine::safeRelease(m_rewardPopUp);  // the reward popup closed: the lobby comes back
        SendToLobby_Background_Enable();
    }
    switch (m_status) {
        case ECube::LIST_ASKED:
        case ECube::ACCELERATE_ASKED:
        case ECube::OPEN_ASKED:
        case ECube::TAKE_ASKED:
            PollRequest();
            break;
        default:
            TakeAnswer();
            break;
    }
    // The question is tested as well as the status, because a shortage notice is open while the
    // status is idle.
    if (m_status == ECube::IDLE && m_question == nullptr && StoryModeManager::Instance()->GetUpdateMessage())
        SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
}

// ---------------------------------------------------------------------------------------------------
// The open-cube tutorial

void CubeUI::StartTutorialIfAsked() {
    StoryModeManager* story = StoryModeManager::Instance();
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* row = table != nullptr ? table->GetData(story->m_lobbyPageStage) : nullptr;
    if (row == nullptr || row->missionType != kOpenCubeMission) return;
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) return;
    addChild(overlay, kTutorialZOrder);
    engine::safeAssign(m_tutorial, static_cast<engine::Node*>(overlay));
    SystemTutorialUI::Start(kOpenCubeTutorial);
    overlay->Begin();
    // InitCubeList has just switched the buttons off. With no cube selected, pressing one has no
    // effect, as the handlers return when there is no row.
    SetEnableButton(true);
    SendToLobby_Background_Enable();
}

void CubeUI::CheckTutorial() {
    // The type, step and completion flag are static and so shared by all tutorials; the type test
    // keeps another tutorial's progress from ending this one.
    if (m_tutorial == nullptr || SystemTutorialUI::_tutorialType != kOpenCubeTutorial) return;
    // Ends the tutorial only when the last step has been reached and is itself complete.
    if (!SystemTutorialUI::_stepComplete ||
        SystemTutorialUI::_step < SystemTutorialUI::GetCountFromType(kOpenCubeTutorial))
        return;
    EndTutorial();
    SetEnableButton(true);
    SendToLobby_Background_Enable();
    // Follows the call that switches all three buttons on, so just the open button goes off again.
    Enable(_btnCube, false);
}

// Does nothing without a running tutorial, so it can be called on leaving and on every selection.
// Setting the stage to 0 keeps the next list answer from starting the tutorial again.
void CubeUI::EndTutorial() {
    if (m_tutorial == nullptr) return;
    SystemTutorialUI::Finish();
    m_tutorial->removeFromParentAndCleanup(true);
    engine::safeRelease(m_tutorial);
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* CubeUI::GetSlotButton(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slotButtons[static_cast<std::size_t>(slot)] : nullptr;
}

// Builds the whole member list on each call and searches it in order. An unknown name gives null,
// and so does a member that was not bound.
engine::Node* CubeUI::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool CubeUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names meant for another target are refused, so only the page's own members are bound.
    if (target != this) return false;
    LAYOUT_BIND_MEMBER(this, "_scrollView", _scrollView);
    LAYOUT_BIND_MEMBER(this, "_tTime", _tTime);
    LAYOUT_BIND_MEMBER(this, "_vTime", _vTime);
    LAYOUT_BIND_MEMBER(this, "_vJade", _vJade);
    LAYOUT_BIND_MEMBER(this, "_vCash", _vCash);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_tOpeningText", _tOpeningText);
    LAYOUT_BIND_MEMBER(this, "_vOpeningCount", _vOpeningCount);
    LAYOUT_BIND_MEMBER(this, "_btnJade", _btnJade);
    LAYOUT_BIND_MEMBER(this, "_btnCash", _btnCash);
    LAYOUT_BIND_MEMBER(this, "_btnCube", _btnCube);
    LAYOUT_BIND_MEMBER(this, "_nDirectOpen", _nDirectOpen);
    LAYOUT_BIND_MEMBER(this, "_nCubeOpen", _nCubeOpen);
    // Layout names count slots from 1 and the array from 0: "_sCube1" goes into m_slots[0]. The
    // names must match those in GetDeclaredMembers.
    for (int k = 1; k <= kSlots; ++k) {
        Slot& slot = m_slots[static_cast<std::size_t>(k - 1)];
        const std::string n = std::to_string(k);
        LAYOUT_BIND_MEMBER(this, "_sCubeDisabled" + n, slot.disabled);
        LAYOUT_BIND_MEMBER(this, "_sFrameSelected" + n, slot.frameSelected);
        LAYOUT_BIND_MEMBER(this, "_nEmptyCube" + n, slot.emptyCube);
        LAYOUT_BIND_MEMBER(this, "_tEmptyCube" + n, slot.emptyText);
        LAYOUT_BIND_MEMBER(this, "_nExistCube" + n, slot.existCube);
        LAYOUT_BIND_MEMBER(this, "_sCube" + n, slot.cube);
        LAYOUT_BIND_MEMBER(this, "_tCubeName" + n, slot.cubeName);
        LAYOUT_BIND_MEMBER(this, "_nOpening" + n, slot.openingNode);
        LAYOUT_BIND_MEMBER(this, "_tOpening" + n, slot.openingText);
    }
    return false;
}

// A single handler serves all the slot buttons. A name that is not listed gets an empty handler.
engine::Control::Handler CubeUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtnCube", CubeUI::onBtnCube);
    LAYOUT_BIND_HANDLER(this, "onBtnOpenJade", CubeUI::onBtnOpenJade);
    LAYOUT_BIND_HANDLER(this, "onBtnUseCash", CubeUI::onBtnUseCash);
    LAYOUT_BIND_HANDLER(this, "onBtnCubeOpen", CubeUI::onBtnCubeOpen);
    return {};
}

IBoundMemberList::Members CubeUI::GetDeclaredMembers() const {
    Members out = {{"_scrollView", _scrollView},
                   {"_tTime", _tTime},
                   {"_vTime", _vTime},
                   {"_vJade", _vJade},
                   {"_vCash", _vCash},
                   {"_tDescription", _tDescription},
                   {"_tOpeningText", _tOpeningText},
                   {"_vOpeningCount", _vOpeningCount},
                   {"_btnJade", _btnJade},
                   {"_btnCash", _btnCash},
                   {"_btnCube", _btnCube},
                   {"_nDirectOpen", _nDirectOpen},
                   {"_nCubeOpen", _nCubeOpen}};
    for (int k = 1; k <= kSlots; ++k) {
        const Slot& slot = m_slots[static_cast<std::size_t>(k - 1)];
        const std::string n = std::to_string(k);
        out.emplace_back("_sCubeDisabled" + n, slot.disabled);
        out.emplace_back("_sFrameSelected" + n, slot.frameSelected);
        out.emplace_back("_nEmptyCube" + n, slot.emptyCube);
        out.emplace_back("_tEmptyCube" + n, slot.emptyText);
        out.emplace_back("_nExistCube" + n, slot.existCube);
        out.emplace_back("_sCube" + n, slot.cube);
        out.emplace_back("_tCubeName" + n, slot.cubeName);
        out.emplace_back("_nOpening" + n, slot.openingNode);
        out.emplace_back("_tOpening" + n, slot.openingText);
    }
    return out;
}
