/*
 * Builds the screen in onEnter: the top bar, then the map inside the bound scroll view, then
 * everything is switched off until the map reports the end of its opening. After that control
 * comes back through Callback, which turns codes from the bar, the map and the energy popup into
 * calls on this screen. Each builder returns early when its pointer is already set, so entering
 * twice builds nothing twice. The layout must have bound the scroll view before onEnter, or no map
 * is built.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldUI.h"

#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldMap.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Common/Classes/Network/Account.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"

namespace {
// A map 1000 high gives a scroll layer with a content height of 800.
constexpr float kContentShare = 0.8f;
}

StoryWorldUI::StoryWorldUI() {
    m_members.Add("_scrollView", _scrollView);
}

StoryWorldUI* StoryWorldUI::create() {
    return CreateScreen(new StoryWorldUI());
}

StoryWorldUI::~StoryWorldUI() {
    engine::safeRelease(m_energy);
    m_members.ReleaseAll();
}

bool StoryWorldUI::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool StoryWorldUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void StoryWorldUI::onEnter() {
    engine::Layer::onEnter();
    SetUserInfoUI();
    InitWorldMap();
    // Comes after both builders so that it reaches the bar and the map alike; it also takes back
    // the Back button that SetUserInfoUI has just turned on.
    SetEnableButton(false);
    schedule(&StoryWorldUI::Update);
}

void StoryWorldUI::onExit() {
    unschedule(&StoryWorldUI::Update);
    engine::Layer::onExit();
}

void StoryWorldUI::Update(float dt) {
    LobbyServices::Get()->Update(dt);
}

// The tutorial flag wins over progress: a player in world 4 gets 1 while it is set and 4
// otherwise.
int StoryWorldUI::OpenWorldCount() {
    if (LobbyServices::Get()->GetAccount().systemTutorialStart) return 1;
    return StoryModeManager::Instance()->m_world;
}

void StoryWorldUI::SetUserInfoUI() {
    if (m_topBar != nullptr) return;
    UserInfoUI* bar = UserInfoUI::Load(this);
    if (bar == nullptr) return;
    bar->SetSceneIndex(SCENEINDEX_UNIFICATION);
    bar->SetCallbackTarget(this);
    addChild(bar, kTopBarZOrder);
    bar->SetEnableButton(false);
    bar->SetEnableBack(true);
    m_topBar = bar;
    UserInfoManager::Instance()->SetUserInfoUI(bar);
}

void StoryWorldUI::InitWorldMap() {
    if (_scrollView == nullptr || m_map != nullptr) return;
    ScrollLayer* layer = ScrollLayer::create();
    StoryModeManager::Instance()->FillStoryModeData();
    StoryWorldMap* map = StoryWorldMap::Load(_scrollView, OpenWorldCount());
    if (layer == nullptr || map == nullptr) return;
    layer->addChild(map);
    const engine::Size size = map->getContentSize();
    layer->setContentSize(engine::Size(size.width, size.height * kContentShare));
    _scrollView->setContainer(layer);
    // The offset is the negated stage position, so a position of 300 gives -300.
    _scrollView->setContentOffset(engine::Vec2(0.0f, -map->GetStagePositionY()), false);
    layer->setScrollView(_scrollView);
    m_map = map;
    map->SetCallbackTarget(this);
    // Started last: the target must be set so that code 41 has somewhere to go, and m_map so that
    // its handler can reach the map.
    map->RunAnimation();
}

void StoryWorldUI::SetEnableButton(bool on) {
    if (_scrollView != nullptr) _scrollView->setTouchEnabled(on);
    if (m_topBar != nullptr) {
        m_topBar->SetEnableButton(on);
        m_topBar->SetEnableBack(on);
    }
    if (m_map != nullptr) m_map->SetButtonEnable(on);
}

void StoryWorldUI::SetSystemTutorial() {
    if (m_tutorial != nullptr) return;
    m_tutorial = SystemTutorialUI::Load(this, false);
    if (m_tutorial != nullptr) addChild(m_tutorial, SystemTutorialUI::kTopZOrder);
}

void StoryWorldUI::SetChargeEnergyPopUp() {
    if (m_energy != nullptr) return;
    LobbyScreens::StandIn standIn;
    standIn.closed = [this](engine::Node*) { Callback(CALLBACK_ENERGY_CLOSED, nullptr); };
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyScreens::LobbyPopUp::Energy, this, {}, std::move(standIn));
    if (popup == nullptr) return;
    addChild(popup, kTopBarZOrder + 1);
    engine::safeAssign(m_energy, popup);
    SetEnableButton(false);
}

void StoryWorldUI::RemoveChargeEnergyPopUp() {
    if (m_energy == nullptr) return;
    // The screen's own reference keeps the popup alive while the parent lets go of it.
    m_energy->removeFromParent();
    engine::safeRelease(m_energy);
    SetEnableButton(true);
}

void StoryWorldUI::Callback(CallbackType code, engine::Ref*) {
    switch (static_cast<int>(code)) {
        case CALLBACK_BACK:
            StoryMode::GoToLobby();
            break;
        case StoryWorldMap::kOpeningEnded:
            SetEnableButton(true);
            if (LobbyServices::Get()->GetAccount().systemTutorialStart) {
                SetSystemTutorial();
                SystemTutorialUI::Start(kStoryTutorialType);
                if (m_tutorial != nullptr) m_tutorial->Begin();
                // Everything goes off before world 1 is turned on; the other way round, this call
                // would switch world 1 off too.
                SetEnableButton(false);
                if (m_map != nullptr) m_map->SetButtonEnable(true, 1);
            }
            break;
        case CALLBACK_OPEN_ENERGY:
            SetChargeEnergyPopUp();
            break;
        case CALLBACK_ENERGY_CLOSED:
            RemoveChargeEnergyPopUp();
            break;
        case CALLBACK_ENERGY_BOUGHT:
            RemoveChargeEnergyPopUp();
            // Follows the removal, because that turns the bar's buttons back on.
            if (m_topBar != nullptr) m_topBar->SetEnableChargeButton(false);
            break;
        default:
            break;
    }
}
