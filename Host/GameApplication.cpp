// The application the host runs: the game's application delegate.
#include <cstdio>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/Lord/LordCardInfomationPopUp.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyAlarmToasts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelf.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/LoginLayer.h"
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioIntro.h"
#include "Common/Classes/Network/HttpDownloader.h"
#include "Host/ApplicationFactory.h"

std::unique_ptr<engine::Application> createApplication() {
    // The login scene starts with the start-up layer; the host runs headless, so it prints what the
    // patch panel shows.
    LoginLayer::InstallAsStartupLayer();
    LoginLayer::SetProgressListener([](const std::string& text, float ratio) {
        std::printf("start-up: %s (%d%%)\n", text.c_str(), static_cast<int>(ratio * 100.0f + 0.5f));
        std::fflush(stdout);
    });
    // The login screen the start-up hands over to.
    LoginLayer::SetLoginScreenFactory(
        [](LoginLayer* owner) -> engine::Node* { return ZeltoLoginUI::Load(owner); });
    // The container screens the application has: the lobby hub, the waiting room, the story maps, the
    // unification map, the collection book and the scenario intro.
    ContainerScreens::Register(LobbyUI::kLoaderName,
                               [] { return static_cast<engine::Node*>(LobbyUI::create()); });
    ContainerScreens::Register(GameRoomUI::kLoaderName,
                               [] { return static_cast<engine::Node*>(GameRoomUI::create()); });
    ContainerScreens::Register(LobbyBookShelf::kLoaderName,
                               [] { return static_cast<engine::Node*>(LobbyBookShelf::create()); });
    StoryMode::RegisterScreens();
    LobbyDadivEdUI::RegisterScreen();
    // A class-up ends in the card-draw reveal, whose spread shows the general cards gained.
    CardGeneralAnimation::SetSlotCardMaker([](engine::Node* slot, int inventoryId) -> engine::Node* {
        CardGeneral* card = CardGeneral::Create(slot);
        if (card == nullptr) return nullptr;
        card->SetGeneralCard(0, inventoryId, CARDSTYLE_CARD_REVEAL);
        card->SetButtonEnable(false);
        return card;
    });
    CardGeneralClassUp::SetRevealOpener([](CardGeneralClassUp* page) -> engine::Node* {
        CardGeneralAnimation* reveal = CardGeneralAnimation::Load(page);
        if (reveal == nullptr) return nullptr;
        page->addChild(reveal, 10);
        reveal->InitCardAni(0);
        reveal->SetCallbackTarget(page);
        return reveal;
    });
    ContainerScreens::Register(SelectScenarioIntro::kLoaderName,
                               [] { return static_cast<engine::Node*>(SelectScenarioIntro::create()); });
    // The popup factory's lord information popup (kind 20) is a lobby screen.
    LordCardInfomationPopUp::InstallKind();
    // The toasts the lobby-family screens play: a finished achievement's banner, a collected lord's toast.
    LobbyToastFactory::Install();
    AppDelegate::SetManager("HttpDownloader", nullptr, [] { HttpDownloader::DestroyInstance(); });
    return std::make_unique<AppDelegate>();
}
