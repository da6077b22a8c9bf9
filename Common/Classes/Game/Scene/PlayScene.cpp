#include "Common/Classes/Game/Scene/PlayScene.h"

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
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
    if (IBoardCamera* camera = session->GetCamera()) camera->Initialize();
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
    if (IBoardCamera* camera = session->GetCamera()) camera->Update(dt);
    SpeechManager::Instance()->Update(dt);
}

void PlayLayer::ConstructResource() {
    GameManager* session = GameManager::Instance();
    const _GAMEOBJECT_SET* objects = session->GetObjectSet();
    m_hud = objects->inGameUI;
    m_mapLayer = objects->mapTileLayer;
    m_mapLogic = objects->mapLogic;
    m_pieces = objects->gamePlayers;
    m_diceBoard = objects->diceBoard;
    m_guide = objects->alertGuideUI;
    if (m_mapLayer != nullptr) addChild(m_mapLayer, kMapZOrder);
    if (m_hud != nullptr && m_hud->GetNode() != nullptr) addChild(m_hud->GetNode(), kHudZOrder);
    if (m_diceBoard != nullptr) addChild(m_diceBoard, kDiceZOrder);
    if (m_guide != nullptr) addChild(m_guide, kGuideZOrder);
    SpeechManager::Instance()->SetLayer(this);
    EffectManager::Instance()->SetScreenLayer(this);
    IBoardCamera* camera = session->GetCamera();
    if (camera != nullptr && m_mapLayer != nullptr && m_mapLogic != nullptr) {
        const engine::TMXTiledMap* map = m_mapLayer->getTileMap();
        camera->Init(m_mapLayer, engine::Director::getInstance().getWinSize(),
                     m_mapLogic->getBackgroundSize(), m_mapLogic->getPathAreaSize(),
                     map != nullptr ? m_mapLayer->getContentSize() : engine::Size());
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
    if (IBoardCamera* camera = session->GetCamera()) camera->TouchesBegan(touches);
    if (m_mapLayer != nullptr) m_mapLayer->touchesBegan(touches);
}

void PlayLayer::touchesMoved(const engine::TouchSet& touches) {
    GameManager* session = GameManager::Instance();
    session->DeliveryTouchesMoved(touches);
    if (!session->IsResourceLoaded()) return;
    if (IBoardCamera* camera = session->GetCamera()) camera->TouchesMoved(touches);
    if (m_mapLayer != nullptr) m_mapLayer->touchesMoved(touches);
}

void PlayLayer::touchesEnded(const engine::TouchSet& touches) {
    GameManager* session = GameManager::Instance();
    session->DeliveryTouchesEnded(touches);
    if (!session->IsResourceLoaded()) return;
    if (IBoardCamera* camera = session->GetCamera()) camera->TouchesEnded(touches);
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
