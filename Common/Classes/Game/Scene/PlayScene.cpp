#include "Common/Classes/Game/Scene/PlayScene.h"

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Scene/Director.h"
#include "Engine/TileMap/TMXTiledMap.h"

PlayLayer* PlayLayer::create() {
    auto* layer = new PlayLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PlayLayer::~PlayLayer() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    removeAllChildrenWithCleanup(true);
}

bool PlayLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    scheduleUpdate();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
    GameManager* session = GameManager::Instance();
    Camera::Instance()->Initialize();
    session->LoadGameResource(this);
    SoundManager::Instance()->SetBGM(SOUND_BGM_GAME, true);
    PopUpBase::AddToNotification(this, &PlayLayer::onPopUp);
    m_popUpOpen = false;
    return true;
}

void PlayLayer::onExit() {
    engine::Layer::onExit();
    PopUpBase::RemoveFromNotification(this);
    unscheduleUpdate();
    OnlineServices::Lobby()->ClearMailList();
    OnlineServices::Lobby()->ClearFriendList();
}

void PlayLayer::update(float dt) {
    OnlineServices::Update(dt);
    GameManager* session = GameManager::Instance();
    const int result = session->UpdateGame(dt);
    if (result == GameManager::UPDATE_LOADED) {
        ConstructResource();
        session->StartGame();
    } else if (result == GameManager::UPDATE_ABORTED) {
        ShowBoardFailure();
    }
    EffectManager::Instance()->Update(dt);
    Camera::Instance()->Update(dt);
    SpeechManager::Instance()->Update(dt);
}

void PlayLayer::ConstructResource() {
    GameManager* session = GameManager::Instance();
    const _GAMEOBJECT_SET* objects = session->GetObjectSet();
    m_mapLayer = dynamic_cast<MapTileLayer*>(objects->mapLayer);
    engine::Node* hud = objects->inGameUI != nullptr ? objects->inGameUI->GetNode() : nullptr;
    engine::Node* dice = objects->diceBoard != nullptr ? objects->diceBoard->GetNode() : nullptr;
    if (m_mapLayer != nullptr) addChild(m_mapLayer, kMapZOrder);
    if (hud != nullptr) addChild(hud, kHudZOrder);
    if (dice != nullptr) addChild(dice, kDiceZOrder);
    if (objects->alertGuideUI != nullptr) addChild(objects->alertGuideUI, kGuideZOrder);
    SpeechManager::Instance()->SetLayer(this);
    EffectManager::Instance()->SetScreenLayer(this);
    const MapLogic* board = objects->mapLogic;
    if (m_mapLayer != nullptr && board != nullptr) {
        // Fit: the path area; centre: the board map; panning over the background picture (the map
        // when the board has none).
        const engine::Size centre = m_mapLayer->getContentSize();
        const engine::Size background = board->getBackgroundSize();
        const bool hasBackground = background.width > 0.0f && background.height > 0.0f;
        const GamePlayingData* match = session->GetPlayingData();
        const int players =
            match != nullptr ? static_cast<int>(match->GetGameStatus().GetTurnOrder().size()) : 0;
        Camera::Instance()->Init(m_mapLayer, engine::Director::getInstance().getWinSize(),
                                 board->getPathAreaSize(), centre, hasBackground ? background : centre,
                                 players);
    }
}

void PlayLayer::ShowBoardFailure() {
    if (m_boardFailureShown) return;
    m_boardFailureShown = true;
    engine::NotificationCenter::getInstance().addObserver(this, &PlayLayer::onFailureNotice,
                                                          NoticePopUpUI::kNotification);
    NoticePopUpUI::Load("ui_notice_common_title", "notice_board_load_fail", false, this);
}

void PlayLayer::onFailureNotice(engine::Ref* payload) {
    if (PopUpBase::CodeOf(payload) != 1) return;  // "0" is the dialog appearing
    engine::NotificationCenter::getInstance().removeObserver(this, NoticePopUpUI::kNotification);
    GameManager::Instance()->ChangeScene(NEXT_SCENE_LOBBY, true);
}

void PlayLayer::touchesBegan(const engine::TouchSet& touches) {
    GameManager* session = GameManager::Instance();
    session->DeliveryTouchesBegan(touches);
    if (!session->IsResourceLoaded()) return;
    Camera::Instance()->TouchesBegan(touches);
    if (m_mapLayer != nullptr) m_mapLayer->touchesBegan(touches);
}

void PlayLayer::touchesMoved(const engine::TouchSet& touches) {
    GameManager* session = GameManager::Instance();
    session->DeliveryTouchesMoved(touches);
    if (!session->IsResourceLoaded()) return;
    Camera::Instance()->TouchesMoved(touches);
    if (m_mapLayer != nullptr) m_mapLayer->touchesMoved(touches);
}

void PlayLayer::touchesEnded(const engine::TouchSet& touches) {
    GameManager* session = GameManager::Instance();
    session->DeliveryTouchesEnded(touches);
    if (!session->IsResourceLoaded()) return;
    Camera::Instance()->TouchesEnded(touches);
    if (m_mapLayer != nullptr) m_mapLayer->touchesEnded(touches);
}

void PlayLayer::onPopUp(engine::Ref* payload) {
    const int code = PopUpBase::CodeOf(payload);
    if (code % 2 == 0 || code < 0) {
        m_popUpOpen = true;
    } else {
        m_popUpOpen = false;
    }
}
