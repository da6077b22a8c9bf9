// The tour's table: every screen the application has, one row each. A screen that lands adds its row
// here, in its section; a kind of the popup factory needs no row to be in the tour, but gets one to be
// filled the way the game fills it.
#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "Common/Classes/App/ScreenTour/ScreenTour.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Card/Lord/LordCardInfomationPopUp.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIItem.h"
#include "Common/Classes/Game/UI/GameRoom/InviteFriendUI.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/AchievementPopUpUI.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementUI.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopupRank.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedRewardPopups.h"
#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/GuideUI.h"
#include "Common/Classes/Game/UI/Lobby/Help/CustomerServicePopup.h"
#include "Common/Classes/Game/UI/Lobby/Help/HelpIcon.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/DiceCupPreviewUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/SelectDicePopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelfAchievementPopup.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryFriendPopUp.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryStagePopUp.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUp.h"
#include "Common/Classes/Game/UI/Login/HSPLoginUI.h"
#include "Common/Classes/Game/UI/Login/KakaoLoginUI.h"
#include "Common/Classes/Game/UI/Login/LoginLanguagePopUp.h"
#include "Common/Classes/Game/UI/Login/LoginUI.h"
#include "Common/Classes/Game/UI/Login/PatchGuideUI.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_MapWarp.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Upgrade.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleDefensePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleOffensePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"
#include "Common/Classes/Game/UI/PopUp/LoadingStatus.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LevelupPopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LoadingGame.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpBuff.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/EventPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"
#include "Common/Classes/Game/UI/PopUp/RSPPopUp.h"
#include "Common/Classes/Game/UI/PopUp/TutorialAlertPopup.h"
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialPopUp.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialQuiz.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialSummary.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialText.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Base/Value.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

namespace screen_tour {
namespace {

using Opener = std::function<Opened(Stage&)>;

Opened Failed(const std::string& why) {
    Opened opened;
    opened.failure = why;
    return opened;
}

// A mailbox of each kind of mail: a friend request, gifts from the game and from a friend, a text mail
// (their titles are text keys, as the server sends them).
std::vector<std::shared_ptr<_MailInfo>> TourMails() {
    std::vector<std::shared_ptr<_MailInfo>> mails;
    auto add = [&mails](int id, int kind, int sender, const char* name, int gift, int amount,
                        const char* title, int remain) {
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = id;
        mail->mailKind = static_cast<std::uint8_t>(kind);
        mail->senderUid = sender;
        mail->senderName = name;
        mail->senderLordId = 2;
        mail->giftType = static_cast<std::uint8_t>(gift);
        mail->amount = amount;
        mail->title = title;
        mail->remainSeconds = remain;
        mails.push_back(mail);
    };
    add(1, 0, 9101, "Borin", 0, 0, "mail_title_friend_request", 0);
    add(2, 1, 0, "Morvel", 2, 1500, "mail_title_daily_reward", 86400 * 3);
    add(3, 1, 9100, "Aster", 5, 10, "mail_title_friend_gift", 5400);
    add(4, 2, 0, "Morvel", 0, 0, "mail_title_season_notice", 0);
    return mails;
}

// The achievements or daily missions page over sample progress: for each type its first step in
// progress, one type a step further, and one achievement done.
Opened ShowAchievements(Stage& stage, bool daily) {
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    const auto keptDone = lobby.completedAchievements;
    const auto keptProgress = lobby.achievementProgress;
    lobby.completedAchievements = daily ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{1, 10};
    lobby.achievementProgress.clear();
    for (int type = 0; type < 42; ++type) {
        auto record = std::make_shared<_AchievementProgressInfo>();
        record->achievementType = type;
        record->progress = type == 33 ? 12 : type == 34 ? 1 : type == 41 ? 2 : type % 2;
        lobby.achievementProgress.push_back(record);
    }
    LobbyAchievementUI* page = LobbyAchievementUI::Load(stage.Layer());
    if (page != nullptr) {
        page->SetDaily(daily);
        stage.Layer()->addChild(page);
    }
    lobby.completedAchievements = keptDone;
    lobby.achievementProgress = keptProgress;
    return page != nullptr ? Opened() : Failed("the achievements page could not be read");
}

// Six friends of the sample player for the friend screens.
std::vector<std::shared_ptr<_FriendInfo>> TourFriends() {
    const char* names[] = {"Aster", "Borin", "Cyra", "Dalen", "Elin", "Faro"};
    std::vector<std::shared_ptr<_FriendInfo>> friends;
    for (int k = 0; k < 6; ++k) {
        auto entry = std::make_shared<_FriendInfo>();
        entry->uid = 9100 + k;
        entry->name = names[k];
        entry->points = 2400 - 230 * k;
        entry->lordId = static_cast<std::uint16_t>(1 + k % 3);
        entry->emblem = static_cast<std::uint8_t>(k % 3);
        entry->jadeDisabled = k == 2 ? 3600 : 0;
        entry->countryCode = k % 2 == 0 ? "CN" : "KR";
        entry->accessSeconds = 86400 * k + 600;
        friends.push_back(entry);
    }
    return friends;
}

// A handle of the match's popups, held while the popup is shown.
template <class H>
Opened Hold(std::shared_ptr<H> handle) {
    if (!handle) return Failed("the match's popups made nothing");
    Opened opened;
    opened.keep = std::move(handle);
    return opened;
}

// Holds a node while the screen is shown.
std::shared_ptr<void> Retained(engine::Node* node) {
    node->retain();
    return std::shared_ptr<void>(node, [](void* held) { static_cast<engine::Node*>(held)->release(); });
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// ---- the match backdrop's sample state

// The first player in the turn order who is not the local one.
int Rival(Stage& stage) {
    for (int position = 0; position < 4; ++position) {
        const int player = stage.PlayerAt(position);
        if (player != 0 && player != stage.LocalPlayer()) return player;
    }
    return 0;
}

const GamePlayerData* Seat(Stage& stage, int player) {
    return stage.Match() != nullptr ? stage.Match()->GetPlayerData(player) : nullptr;
}

int LordOf(Stage& stage, int player) {
    const GamePlayerData* seat = Seat(stage, player);
    return seat != nullptr ? seat->GetLordData().GetLordID() : 0;
}

int ColourOf(Stage& stage, int player) {
    const GamePlayerData* seat = Seat(stage, player);
    return seat != nullptr ? seat->GetColor() : 0;
}

// The n-th fortress of the board (0 when the board has fewer).
int FortressAt(Stage& stage, std::size_t n) {
    const std::vector<int> ids = stage.Fortresses();
    return n < ids.size() ? ids[n] : 0;
}

std::string FortressName(int fortressId) {
    const auto* table = DataManager::Instance()->GetTable<FortressData>("fortress");
    const _FORTRESS_DATA* row = table != nullptr ? table->GetDataByIndex(fortressId) : nullptr;
    return row != nullptr ? row->name : std::string();
}

std::string ArtificeName(int artifice) {
    const auto* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    const _ARTIFICE_DATA* row = table != nullptr ? table->GetData(artifice) : nullptr;
    return row != nullptr ? row->name : std::string();
}

// The n-th fortress of the board, given to the player at that size with a garrison.
int Owned(Stage& stage, std::size_t n, int player, int size, int soldiers) {
    const int id = FortressAt(stage, n);
    WritableGameDataAccessor* writer = stage.Writer();
    GameFortressData* fortress = writer != nullptr ? writer->GetGameFortressData(id) : nullptr;
    if (fortress == nullptr) return id;
    fortress->ChangeOwnerPlayerIndex(player);
    fortress->SetSize(size);
    if (fortress->GetMilitary() < soldiers) fortress->AddMilitary(soldiers - fortress->GetMilitary());
    return id;
}

// ---- rows

Screen Row(std::string name, Kind kind, std::string layout, Backdrop backdrop, Opener open,
           float settleSeconds = 0.0f) {
    Screen screen;
    screen.name = std::move(name);
    screen.kind = kind;
    screen.layoutFile = std::move(layout);
    screen.backdrop = backdrop;
    screen.open = std::move(open);
    screen.settleSeconds = settleSeconds;
    return screen;
}

// The row shows the factory's kind.
Screen OfKind(int kind, Screen screen) {
    screen.factoryKind = kind;
    return screen;
}

// A popup of the factory's kind shown as the match shows it, over the match.
Screen MatchPopUp(std::string name, int kind, Opener open, float settleSeconds = 0.0f,
                  std::string restAt = "") {
    Screen screen =
        Row(std::move(name), Kind::PopUp, std::string(), Backdrop::Match, std::move(open), settleSeconds);
    screen.factoryKind = kind;
    screen.restAt = std::move(restAt);
    return screen;
}

// A popup of the factory's kind made by the factory on the match's play layer, filled by the row and
// placed at the default position.
template <class T>
Screen FactoryPopUp(std::string name, int kind, std::function<void(T&, Stage&)> fill,
                    float settleSeconds = 0.0f) {
    return MatchPopUp(
        std::move(name), kind,
        [kind, fill](Stage& stage) {
            engine::Node* node = PopUpManager::Instance()->GetSpecificTypePopUp(kind, stage.Layer());
            T* popup = dynamic_cast<T*>(node);
            if (popup == nullptr)
                return Failed("the popup factory made no popup of kind " + std::to_string(kind));
            if (fill) fill(*popup, stage);
            popup->setParentWithDefaultPosition(stage.Layer());
            return Opened();
        },
        settleSeconds);
}

// The factory's lord information popup (kind 20), which no screen opens: the equipped lord with the cup
// bonus, the deck's names and the promotion slots. The lobby library installs the kind at launch; the
// row installs it too, so that the table and the factory agree whatever launched the tour.
Screen LordInformationRow() {
    LordCardInfomationPopUp::InstallKind();
    return OfKind(
        POPUP_LORD_CARD_INFORMATION,
        Row(
            "lord_card_information_popup", Kind::PopUp, LordCardInfomationPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                auto* popup =
                    dynamic_cast<LordCardInfomationPopUp*>(PopUpManager::Instance()->GetSpecificTypePopUp(
                        POPUP_LORD_CARD_INFORMATION, stage.Layer()));
                if (popup == nullptr) return Failed("the popup factory made no lord information popup");
                stage.Layer()->addChild(popup, PopUpBase::kPopUpZOrder);
                popup->SetPopUp(1, 5, false, false);
                return Opened();
            },
            0.5f));
}

// A screen of a class outside the factory, read from its layout file with its loader on the layer.
template <class T>
Opened ReadOnto(Stage& stage, const char* loader, const char* file, const std::function<void(T&)>& fill,
                bool centred) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    T* screen = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, stage.Layer()));
    if (screen == nullptr) return Failed(std::string("the layout ") + file + " gave no " + loader);
    if (fill) fill(*screen);
    if (centred) {
        const engine::Size win = engine::Director::getInstance().getWinSize();
        screen->setPosition(engine::Vec2(-win.width / 2.0f, -win.height / 2.0f));
    }
    stage.Layer()->addChild(screen, PopUpBase::kPopUpZOrder);
    return Opened();
}

// A container's note once it has settled: whether it holds its screen.
template <class L>
Opened HoldingItsScreen(L* layer, const char* screenClass) {
    Opened opened;
    opened.keep = Retained(layer);
    opened.settledNote = [layer, screenClass]() {
        return layer->GetScreen() != nullptr
                   ? std::string()
                   : std::string("holds no screen yet (no ") + screenClass + " is built)";
    };
    return opened;
}

// A container layer in its own scene; its screen is the one registered under its class name.
template <class S, class L>
Opened ShowContainerScene(Stage& stage, const char* screenClass) {
    S* scene = S::create();
    L* layer = L::create();
    if (scene == nullptr || layer == nullptr) return Failed("the scene could not be made");
    scene->SetLayer(layer);
    scene->addChild(layer);
    stage.ShowScene(scene);
    return HoldingItsScreen(layer, screenClass);
}

// A container page (a layer the lobby's scenes show) in a scene of its own.
template <class L>
Opened ShowContainerPage(Stage& stage, const char* screenClass) {
    engine::Scene* scene = engine::Scene::create();
    L* layer = L::create();
    if (layer == nullptr) return Failed("the page could not be made");
    scene->addChild(layer);
    stage.ShowScene(scene);
    return HoldingItsScreen(layer, screenClass);
}

// A login or settings screen read with its own loader and added to the layer, filled by the row. A screen
// that polls the platform and the servers rests as it first shows: its polling is stopped, so that no
// login starts in the tour.
template <class T>
Opened ShowStill(Stage& stage, T* screen, const std::function<void(T&)>& fill = {}) {
    if (screen == nullptr) return Failed("the screen could not be read");
    stage.Layer()->addChild(screen, PopUpBase::kPopUpZOrder);
    screen->unschedule(&T::Update);
    if (fill) fill(*screen);
    return Opened();
}

// A screen without polling, read with its own loader, added to the layer and filled by the row.
template <class T>
Opened ShowPlain(Stage& stage, T* screen, const std::function<void(T&)>& fill = {}) {
    if (screen == nullptr) return Failed("the screen could not be read");
    stage.Layer()->addChild(screen, PopUpBase::kPopUpZOrder);
    if (fill) fill(*screen);
    return Opened();
}

std::vector<Screen> Table() {
    std::vector<Screen> rows = {
        // ---- scenes
        Row(
            "login_startup", Kind::Scene, PatchGuideUI::kLayoutFile, Backdrop::None,
            [](Stage& stage) {
        stage.ShowScene(LoginScene::Scene());
        return Opened();
            },
            1.0f),
        Row("scene_change", Kind::Scene, LoadingStatus::kLayoutFile, Backdrop::None,
            [](Stage& stage) {
        // The transition to a match, held at the frame it shows (it would build the next scene).
        RefreshCacheScene* scene = RefreshCacheScene::create();
        RefreshCacheLayer* layer = RefreshCacheLayer::create();
        layer->SetNextScene(NEXT_SCENE_PLAY, true);
        layer->unscheduleUpdate();
        scene->SetLayer(layer);
        scene->addChild(layer);
        stage.ShowScene(scene);
        return Opened();
            }),
        Row("lobby", Kind::Scene, "common/ccbi/LobbyUI.ccbi", Backdrop::None,
            [](Stage& stage) {
        return ShowContainerScene<LobbyScene, LobbyLayer>(stage, "LobbyUI"); }),
        Row("game_room", Kind::Scene, "common/ccbi/GameRoomUI.ccbi", Backdrop::None,
            [](Stage& stage) {
        return ShowContainerScene<GameRoomScene, GameRoomLayer>(stage, "GameRoomUI");
            }),
        Row("unification", Kind::Scene, "common/ccbi/LobbyDadivEdUI.ccbi", Backdrop::None,
            [](Stage& stage) {
        return ShowContainerScene<LobbyDadivEdScene, LobbyDadivEdLayer>(stage, "LobbyDadivEdUI");
            }),
        Row("scenario_intro", Kind::Scene, "common/ccbi/SelectScenarioIntro.ccbi", Backdrop::None,
            [](Stage& stage) {
        IntroScene* scene = IntroScene::Scene();
        if (scene == nullptr) return Failed("the intro scene could not be made");
        scene->GetLayer()->InitIntro(stage.StageId());
        stage.ShowScene(scene);
        Opened opened;
        IntroLayer* layer = scene->GetLayer();
        opened.settledNote = [layer]() {
            return layer->GetScreen() != nullptr ? std::string()
                                                 : std::string("holds no screen (no SelectScenarioIntro)");
        };
        return opened;
            }),
        Row("play", Kind::Scene, "common/ccbi/Z_InGameUI.ccbi", Backdrop::Match,
            [](Stage& stage) {
        Opened opened;
        opened.screen = stage.Layer();
        if (opened.screen == nullptr) opened.failure = "the match has no play layer";
        return opened;
            }),

        // ---- pages
        Row("book_shelf", Kind::Page, "common/ccbi/LobbyBookShelf.ccbi", Backdrop::None,
            [](Stage& stage) {
        return ShowContainerPage<LobbyBookShelfLayer>(stage, "LobbyBookShelf"); }),
        Row("story_world", Kind::Page, "common/ccbi/StoryWorldUI.ccbi", Backdrop::None,
            [](Stage& stage) {
        return ShowContainerPage<StoryWorldLayer>(stage, "StoryWorldUI"); }),
        Row("story_area_map", Kind::Page, "common/ccbi/StoryAreaMap.ccbi", Backdrop::None,
            [](Stage& stage) {
        StoryModeManager::Instance()->SetClickedWorldIndex(1);  // the first world's stages
        return ShowContainerPage<StoryAreaMapLayer>(stage, "StoryAreaMap");
            }),
        Row("startup_patch_panel", Kind::Page, PatchGuideUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        PatchGuideUI* panel = PatchGuideUI::Load(stage.Layer());
        if (panel == nullptr) return Failed("the patch panel could not be read");
        // As the start-up shows it while the third of seven patches downloads.
        stage.Layer()->addChild(panel);
        panel->Set(FormatString(Text("updater_msg_progressing_format"), 3, 7, 42), 0.42f);
        return Opened();
            }),

        // The lobby's top bar over a page, the card containers and the stand-ins of the lobby's pages and
        // popups that other areas build.
        Row("lobby_top_bar", Kind::Page, UserInfoUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        UserInfoUI* bar = UserInfoUI::Load(stage.Layer());
        if (bar == nullptr) return Failed("the top bar could not be read");
        bar->SetSceneIndex(SCENEINDEX_ITEM_DICE);
        stage.Layer()->addChild(bar, 3);
        return Opened();
            }),
        Row("general_menu", Kind::Page, GeneralMenuUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        GeneralMenuUI* menu = GeneralMenuUI::Load(stage.Layer());
        if (menu == nullptr) return Failed("the general card container could not be read");
        menu->SetSceneIndex(SCENEINDEX_GENERAL_COMPOSE);
        stage.Layer()->addChild(menu);
        return Opened();
            }),
        Row("card_general_deck", Kind::Page, CardGeneralChange::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        CardGeneralChange* page = CardGeneralChange::Load(stage.Layer());
        if (page == nullptr) return Failed("the deck page could not be read");
        stage.Layer()->addChild(page);
        return Opened();
            }),
        Row("card_general_compose", Kind::Page, CardGeneralCompose::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        CardGeneralCompose* page = CardGeneralCompose::Load(stage.Layer());
        if (page == nullptr) return Failed("the compose page could not be read");
        stage.Layer()->addChild(page);
        return Opened();
            }),
        Row("card_general_sell", Kind::Page, CardGeneralSell::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        CardGeneralSell* page = CardGeneralSell::Load(stage.Layer());
        if (page == nullptr) return Failed("the sell page could not be read");
        stage.Layer()->addChild(page);
        return Opened();
            }),
        Row("card_general_class_up", Kind::Page, CardGeneralClassUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        CardGeneralClassUp* page = CardGeneralClassUp::Load(stage.Layer());
        if (page == nullptr) return Failed("the class-up page could not be read");
        stage.Layer()->addChild(page);
        return Opened();
            }),
        Row("lord_menu", Kind::Page, LordMenuUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        LordMenuUI* menu = LordMenuUI::Load(stage.Layer());
        if (menu == nullptr) return Failed("the lord card container could not be read");
        menu->SetSceneIndex(SCENEINDEX_LORD_SELL);
        stage.Layer()->addChild(menu);
        return Opened();
            }),
        Row("cube_page", Kind::Page, CubeUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                CubeUI* page = CubeUI::Load(stage.Layer());
                if (page == nullptr) return Failed("the reward cube page could not be read");
                stage.Layer()->addChild(page);
                return Opened();
            }),
        Row("cup_page", Kind::Page, SelectCupPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                SelectCupPopUp* page = SelectCupPopUp::Load(stage.Layer());
                if (page == nullptr) return Failed("the dice cup page could not be read");
                stage.Layer()->addChild(page);
                return Opened();
            }),
        Row("cup_preview", Kind::Page, DiceCupPreviewUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                DiceCupPreviewUI* preview = DiceCupPreviewUI::Load(stage.Layer());
                if (preview == nullptr) return Failed("the cup preview could not be read");
                preview->Set(3);
                stage.Layer()->addChild(preview);
                return Opened();
            }),
        Row("dice_page", Kind::Page, SelectDicePopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                SelectDicePopUp* page = SelectDicePopUp::Load(stage.Layer());
                if (page == nullptr) return Failed("the fortune dice page could not be read");
                stage.Layer()->addChild(page);
                return Opened();
            }),
        Row("promotion_starter_pack", Kind::Page, EventPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                EventPopUp* popup = EventPopUp::Load(stage.Layer());
                if (popup == nullptr) return Failed("the promotion pack popup could not be read");
                popup->SetKind(PromotionPopUpLayer::PROMOTION_STARTER);
                stage.Layer()->addChild(popup);
                return Opened();
            }),
        Row("promotion_picture_pack", Kind::Page, EventPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                EventPopUp* popup = EventPopUp::Load(stage.Layer());
                if (popup == nullptr) return Failed("the promotion pack popup could not be read");
                popup->SetKind(PromotionPopUpLayer::PROMOTION_PICTURE);
                stage.Layer()->addChild(popup);
                return Opened();
            }),
        Row("item_menu", Kind::Page, ItemMenuUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                ItemMenuUI* menu = ItemMenuUI::Load(stage.Layer());
                if (menu == nullptr) return Failed("the item panel could not be read");
                menu->SetSceneIndex(SCENEINDEX_ITEM_CUBE);
                stage.Layer()->addChild(menu);
                return Opened();
            }),
        Row("shop_cash", Kind::Page, ShopMenuUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                ShopMenuUI* shop = ShopMenuUI::Load(stage.Layer());
                if (shop == nullptr) return Failed("the shop could not be read");
                shop->SetSceneIndex(SCENEINDEX_SHOP_CASH);
                stage.Layer()->addChild(shop);
                return Opened();
            }),
        Row("shop_general", Kind::Page, ShopMenuUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                ShopMenuUI* shop = ShopMenuUI::Load(stage.Layer());
                if (shop == nullptr) return Failed("the shop could not be read");
                shop->SetSceneIndex(SCENEINDEX_SHOP_25);
                stage.Layer()->addChild(shop);
                return Opened();
            }),
        // ---- the lord cards: the card in its states, a three-card reveal at its end, the collection toast
        Row("lord_cards", Kind::Page, CardLord::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                struct Shown {
                    int lordId, level;
                    LORDCARD_LABEL label;
                    bool ticked, dimmed;
                };
                const Shown cards[] = {{1, 1, LORDCARD_LABEL_EQUIPED, false, false},
                                       {8, 12, LORDCARD_LABEL_SELECTED, false, false},
                                       {16, 20, LORDCARD_LABEL_NONE, false, false},
                                       {25, 60, LORDCARD_LABEL_NONE, true, false},
                                       {61, 3, LORDCARD_LABEL_NONE, false, true}};
                for (std::size_t k = 0; k < 5; ++k) {
                    CardLord* card = CardLord::CreateCard(stage.Layer());
                    if (card == nullptr) return Failed("the lord card could not be read");
                    _InvenLordCardInfo record;
                    record.uid = static_cast<std::int32_t>(900 + k);
                    record.lordId = static_cast<std::uint16_t>(cards[k].lordId);
                    record.level = static_cast<std::uint8_t>(cards[k].level);
                    card->Set(record);
                    card->SetState(cards[k].label);
                    card->setScale(0.8f);
                    card->setPosition(engine::Vec2(96.0f + 152.0f * static_cast<float>(k), 240.0f));
                    stage.Layer()->addChild(card);
                    card->SetCheckBoxVisible(cards[k].ticked);
                    card->SetDownLight(cards[k].dimmed);
                }
                return Opened();
            }),
        Row("lord_reveal", Kind::PopUp, CardLordAnimation::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                return ShowPlain<CardLordAnimation>(stage, CardLordAnimation::Load(stage.Layer()),
                                                    [](CardLordAnimation& reveal) {
                                                        reveal.InitCardAni({2, 23, 39}, 3);
                                                        reveal.onBtn_Skip(nullptr, engine::control_event::kTouchUpInside);
                                                    });
            },
            1.0f),
        Row("general_reveal", Kind::PopUp, CardGeneralAnimation::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                return ShowPlain<CardGeneralAnimation>(
                    stage, CardGeneralAnimation::Load(stage.Layer()), [](CardGeneralAnimation& reveal) {
                        // One card of class A at level 5, shown as the first timeline leaves it.
                        auto& gained = LobbyServices::Get()->GetLobby().gainedGenerals;
                        auto card = std::make_shared<_InvenGeneralCardInfo>();
                        card->uid = 1;
                        card->generalId = 12;
                        card->grade = 3;
                        card->level = 5;
                        gained[card->uid] = card;
                        reveal.InitCardAni(0);
                    });
            },
            2.0f),
        Row("collection_toast", Kind::PopUp, LobbyBookShelfAchievementPopup::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                return ShowPlain<LobbyBookShelfAchievementPopup>(
                    stage, LobbyBookShelfAchievementPopup::Load(stage.Layer()),
                    [](LobbyBookShelfAchievementPopup& toast) {
                        toast.Set(25);
                        toast.setVisible(true);  // as it stands while its timeline holds it
                    });
            }),
        Row("lobby_empty_page", Kind::Page, LobbyEmptyPage::kPageLayout, Backdrop::Plain,
            [](Stage& stage) {
        LobbyEmptyPage* page = LobbyEmptyPage::Load(stage.Layer(), "scene_title_friend", false);
        if (page == nullptr) return Failed("the empty page could not be read");
        stage.Layer()->addChild(page);
        return Opened();
            }),
        // The friend page and the friend search over sample friends (the lobby's lists as a login leaves
        // them), without their polling.
        Row("friend_page", Kind::Page, LobbyUIFriend::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        GameLobby& lobby = LobbyServices::Get()->GetLobby();
        const auto kept = lobby.friendList;
        lobby.friendList = TourFriends();
        LobbyUIFriend* page = LobbyUIFriend::Load(stage.Layer());
        if (page != nullptr) stage.Layer()->addChild(page);
        lobby.friendList = kept;
        if (page == nullptr) return Failed("the friend page could not be read");
        page->unschedule(&LobbyUIFriend::Update);
        return Opened();
            }),
        Row("mailbox", Kind::PopUp, MailBoxUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        GameLobby& lobby = LobbyServices::Get()->GetLobby();
        const auto kept = lobby.mailList;
        lobby.mailList = TourMails();
        MailBoxUI* popup = MailBoxUI::Load(stage.Layer());
        if (popup != nullptr) stage.Layer()->addChild(popup, PopUpBase::kPopUpZOrder);
        lobby.mailList = kept;
        if (popup == nullptr) return Failed("the mailbox could not be read");
        popup->unschedule(&MailBoxUI::Update);
        return Opened();
            }),
        Row("ranking", Kind::Page, LobbyRankingUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        // The sample player's neighbourhood as the ranking reply leaves it.
        GameLobby& lobby = LobbyServices::Get()->GetLobby();
        const _RankingInfo kept = lobby.rankingInfo;
        _RankingInfo& ranking = lobby.rankingInfo;
        ranking.score = 3150;
        ranking.rankValue = 13;
        ranking.grade = 3;
        ranking.currentEmblem = 2;
        ranking.bestEmblem = 3;
        ranking.weekWins = 6;
        ranking.weekLosses = 4;
        ranking.totalWins = 48;
        ranking.totalLosses = 30;
        ranking.periodSeconds = 3 * 86400;
        ranking.neighbours.clear();
        for (const auto& f : TourFriends()) {
            auto entry = std::make_shared<_TopRankingInfo>();
            entry->name = f->name;
            entry->score = f->points;
            entry->rank = 10 + static_cast<int>(ranking.neighbours.size());
            entry->lordId = f->lordId;
            entry->emblem = f->emblem;
            entry->countryCode = f->countryCode;
            ranking.neighbours.push_back(entry);
        }
        LobbyRankingUI* page = LobbyRankingUI::Load(stage.Layer());
        if (page != nullptr) stage.Layer()->addChild(page);
        lobby.rankingInfo = kept;
        if (page == nullptr) return Failed("the ranking page could not be read");
        page->unschedule(&LobbyRankingUI::Update);
        return Opened();
            }),
        Row("achievements", Kind::Page, LobbyAchievementUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowAchievements(stage, false); }),
        Row("daily_missions", Kind::Page, LobbyAchievementUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowAchievements(stage, true); }),
        Row("achievement_banner", Kind::PopUp, AchievementPopUpUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        AchievementPopUpUI* banner = AchievementPopUpUI::Load(stage.Layer());
        if (banner == nullptr) return Failed("the achievement banner could not be read");
        stage.Layer()->addChild(banner, PopUpBase::kPopUpZOrder);
        banner->Set(1);
        banner->Play();
        return Opened();
            },
            1.0f),
        Row("friend_search", Kind::Page, FindFriendUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        FindFriendUI* page = FindFriendUI::Load(stage.Layer());
        if (page == nullptr) return Failed("the friend search could not be read");
        stage.Layer()->addChild(page);
        page->unschedule(&FindFriendUI::Update);
        IndicatorManager::Instance()->Stop();
        // As the recommendations' answer fills it.
        GameLobby& lobby = LobbyServices::Get()->GetLobby();
        lobby.candidateList = TourFriends();
        lobby.candidateList.resize(4);
        page->addFriend();
        page->SetEnableButton(true);
        lobby.candidateList.clear();
        return Opened();
            }),
        Row("select_scenario", Kind::Page, SelectScenarioUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        SelectScenarioUI* page = SelectScenarioUI::Load(stage.Layer());
        if (page == nullptr) return Failed("the scenario page could not be read");
        page->SetSceneIndex(SCENEINDEX_SELECT_SCENARIO);
        stage.Layer()->addChild(page);
        // The first stage selected, as its row's press selects it.
        page->OnScenarioButton(engine::String::create("1"));
        return Opened();
            }),
        // ---- the login screens and the settings (the login screen itself shows its panels only: the
        // platform's own login takes the place of its login-type buttons)
        Row("login_nickname", Kind::Page, ZeltoLoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<ZeltoLoginUI>(stage, ZeltoLoginUI::Load(stage.Layer()),
                                       [](ZeltoLoginUI& screen) { screen.ShowNickNameUI(); });
            }),
        Row("login_lord", Kind::Page, ZeltoLoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<ZeltoLoginUI>(stage, ZeltoLoginUI::Load(stage.Layer()), [](ZeltoLoginUI& screen) {
            screen.ShowSelectLordUI();
            screen.SetSelectLordUI(1);
        });
            },
            2.0f),
        Row("login_email", Kind::Page, LoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<LoginUI>(stage, LoginUI::Load(stage.Layer())); }),
        Row("login_email_join", Kind::Page, LoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<LoginUI>(stage, LoginUI::Load(stage.Layer()),
                                  [](LoginUI& screen) { screen.ShowUI(LoginUI::PANEL_JOIN); });
            }),
        Row("login_hsp", Kind::Page, HSPLoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<HSPLoginUI>(stage, HSPLoginUI::Load(stage.Layer()),
                                     [](HSPLoginUI& screen) { screen.ShowSelectLoginTypeUI(); });
            }),
        Row("login_kakao", Kind::Page, KakaoLoginUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        // As it shows once the terms it opens first (the "terms" row) are accepted.
        return ShowStill<KakaoLoginUI>(stage, KakaoLoginUI::Load(stage.Layer()),
                                       [&stage](KakaoLoginUI& screen) {
                                           std::vector<engine::Node*> terms;
                                           for (engine::Node* child : stage.Layer()->getChildren())
                                               if (dynamic_cast<TermsUI*>(child) != nullptr)
                                                   terms.push_back(child);
                                           for (engine::Node* popup : terms)
                                               popup->removeFromParentAndCleanup(true);
                                           screen.ShowSelectLoginTypeUI();
                                       });
            }),
        Row("terms", Kind::PopUp, TermsUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<TermsUI>(stage, TermsUI::Load(stage.Layer()),
                                  [](TermsUI& popup) { popup.SetPopUp(); });
            }),
        Row("login_language", Kind::PopUp, LoginLanguagePopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<LoginLanguagePopUp>(stage, LoginLanguagePopUp::Load(stage.Layer()),
                                             [](LoginLanguagePopUp& popup) { popup.SetPopUp(NOTIONAL_ENG); });
            }),
        Row("options", Kind::PopUp, OptionUIU8::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<OptionUIU8>(stage, OptionUIU8::Load(stage.Layer())); }),
        Row("options_full", Kind::PopUp, OptionUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<OptionUI>(stage, OptionUI::Load(stage.Layer())); }),
        Row("help_page", Kind::PopUp, HtmlTopUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<HtmlTopUI>(stage, HtmlTopUI::Load(stage.Layer()),
                                    [](HtmlTopUI& bar) { bar.Set(1); });
            }),
        Row("help_icon", Kind::PopUp, HelpIcon::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<HelpIcon>(stage, HelpIcon::Load(stage.Layer(), 1)); }),
        Row("guide", Kind::PopUp, GuideUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<GuideUI>(stage, GuideUI::Load(GuideUI::Lobby1, stage.Layer())); },
            1.0f),

        // ---- popups outside a match
        Row("lobby_empty_popup", Kind::PopUp, LobbyEmptyPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        LobbyEmptyPopUp* popup = LobbyEmptyPopUp::Load(stage.Layer(), "ui_mailbox_title", nullptr, nullptr);
        if (popup == nullptr) return Failed("the empty popup could not be read");
        stage.Layer()->addChild(popup, PopUpBase::kPopUpZOrder);
        return Opened();
            }),
        Row("lord_card_info", Kind::PopUp, CardThumbnail::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        CardThumbnail* popup = CardThumbnail::Load(stage.Layer());
        if (popup == nullptr) return Failed("the lord card information popup could not be read");
        stage.Layer()->addChild(popup, PopUpBase::kPopUpZOrder);
        popup->SetPopUp(1, 1, false);
        return Opened();
            },
            0.5f),
        LordInformationRow(),
        Row("attendance_month", Kind::PopUp, AttendancePopUp28::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<AttendancePopUp28>(stage, AttendancePopUp28::Load(stage.Layer()),
                                            [](AttendancePopUp28& popup) { popup.SetPopUp(12); });
            },
            1.5f),
        Row("attendance_special", Kind::PopUp, AttendancePopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<AttendancePopUp>(stage, AttendancePopUp::Load(stage.Layer()),
                                          [](AttendancePopUp& popup) { popup.SetPopUp(3); });
            },
            1.5f),
        Row("national_buff", Kind::PopUp, LobbyPopUpBuff::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        // As a signed-in player of the second nation sees it (it fills itself as it enters).
        _UserInfoDetail& user = ServiceSystem::Instance()->GetAccount().userInfo;
        const _UserInfoDetail kept = user;
        user.nationId = 2;
        user.nationValue = 3;
        Opened opened = ShowPlain<LobbyPopUpBuff>(stage, LobbyPopUpBuff::Load(stage.Layer()));
        user = kept;
        return opened;
            }),
        Row("energy_refill", Kind::PopUp, LobbyPopUpEnergy::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowStill<LobbyPopUpEnergy>(stage, LobbyPopUpEnergy::Load(stage.Layer())); }),
        Row("vip", Kind::PopUp, LobbyVipPopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        // As a player of rank 1 sees it (it reads the account as it is made).
        _UserInfoDetail& user = ServiceSystem::Instance()->GetAccount().userInfo;
        const _UserInfoDetail kept = user;
        user.vipLevel = 1;
        user.vipPoint = 1500;
        Opened opened = ShowPlain<LobbyVipPopUp>(stage, LobbyVipPopUp::Load(stage.Layer()));
        user = kept;
        return opened;
            }),
        Row("card_charge", Kind::PopUp, CardChargePopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<CardChargePopUp>(stage, CardChargePopUp::Load(stage.Layer()),
                                          [](CardChargePopUp& popup) { popup.SetPromotion(3); });
            }),
        Row("level_up", Kind::PopUp, LevelupPopUpUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        // It adds itself to its parent (and takes itself away when its timeline ends).
        return LevelupPopUpUI::Load(5, stage.Layer()) != nullptr
                   ? Opened()
                   : Failed("the level-up popup could not be read");
            },
            0.6f),
        Row("customer_service", Kind::PopUp, CustomerServicePopup::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<CustomerServicePopup>(stage, CustomerServicePopup::Load(stage.Layer()),
                                               [](CustomerServicePopup& form) { form.setCategory(1); });
            }),
        Row("player_information", Kind::PopUp, LobbyFriendInfo::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<LobbyFriendInfo>(stage, LobbyFriendInfo::Load(stage.Layer()),
                                          [](LobbyFriendInfo& page) {
                                              _TopRankingInfo row;
                                              row.name = "Bera";
                                              row.score = 12500;
                                              row.lordId = 1;
                                              row.countryCode = "cn";
                                              row.totalWins = 14;
                                              row.totalLosses = 9;
                                              row.weekWins = 3;
                                              row.weekLosses = 1;
                                              row.winChain = 2;
                                              row.bestWinChain = 6;
                                              row.accessSeconds = 3 * 86400;
                                              row.diceId = 1;
                                              row.cupId = 1;
                                              row.level = 12;
                                              page.SetPopUp(row);
                                          });
            }),
        OfKind(POPUP_LOBBY_RANKING_REWARD,
               Row("ranking_reward", Kind::PopUp, LobbyRankingRewardPopUp::kLayoutFile, Backdrop::Plain,
                   [](Stage& stage) {
                       auto* popup = dynamic_cast<LobbyRankingRewardPopUp*>(PopUpManager::Instance()->GetSpecificTypePopUp(
                           POPUP_LOBBY_RANKING_REWARD, stage.Layer()));
                       return ShowPlain<LobbyRankingRewardPopUp>(
                           stage, popup, [](LobbyRankingRewardPopUp& reward) { reward.Set(3, 12500, 7, 0); });
                   })),
        Row("cup_upgrade_result", Kind::PopUp, CupPopupUpgradeResult::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                return ShowPlain<CupPopupUpgradeResult>(stage, CupPopupUpgradeResult::Load(stage.Layer()),
                                                        [](CupPopupUpgradeResult& popup) {
                                                            popup.Set(1, 2, 4, 5, true);
                                                        });
            },
            0.6f),
        Row("loading_game", Kind::Page, LoadingGame::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
        return ShowPlain<LoadingGame>(stage, LoadingGame::Load(stage.Layer()),
                                      [](LoadingGame& page) { page.SetPopUp(); });
            }),
        Row("story_stage_popup", Kind::PopUp, StoryStagePopUp::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                return ShowPlain<StoryStagePopUp>(
                    stage, StoryStagePopUp::Load(stage.Layer()),
                    [](StoryStagePopUp& popup) { popup.SetPopUp(1, 1, false); });
            }),
            Row("story_friends", Kind::PopUp, StoryFriendPopUp::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    return ShowPlain<StoryFriendPopUp>(stage, StoryFriendPopUp::Load(stage.Layer()),
                                                       [](StoryFriendPopUp& popup) { popup.Set(1); });
                }),
            Row("unification_mission", Kind::PopUp, LobbyDadivedPopup::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    return ShowPlain<LobbyDadivedPopup>(
                        stage, LobbyDadivedPopup::Load(stage.Layer()),
                        [](LobbyDadivedPopup& popup) { popup.Set(2, 1, false, false, true); });
                }),
            Row("unification_ranking", Kind::PopUp, LobbyDadivedPopupRank::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    return ShowPlain<LobbyDadivedPopupRank>(stage,
                                                            LobbyDadivedPopupRank::Load(stage.Layer()));
                }),
            Row("unification_reward", Kind::PopUp, LobbyDadivedPopupAlert::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    return ShowPlain<LobbyDadivedPopupAlert>(
                        stage, LobbyDadivedPopupAlert::Load(stage.Layer()),
                        [](LobbyDadivedPopupAlert& popup) { popup.SetPopUp(12, 0, false); });
                }),
            Row("unification_complete", Kind::PopUp, LobbyDadivedEventWin::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    return ShowPlain<LobbyDadivedEventWin>(
                        stage, LobbyDadivedEventWin::Load(stage.Layer()),
                        [](LobbyDadivedEventWin& popup) { popup.Set(1, 13, 2, 12500); });
                }),
            Row("notice", Kind::PopUp, NoticePopUpUI::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    NoticePopUpUI* notice = NoticePopUpUI::Load(
                        "ui_notice_common_title", "notice_board_load_fail", false, stage.Layer());
                    return notice != nullptr ? Opened() : Failed("the notice could not be read");
                }),
            Row("notice_question", Kind::PopUp, NoticePopUpUI::kLayoutFile, Backdrop::Plain,
                [](Stage& stage) {
                    NoticePopUpUI* notice = NoticePopUpUI::Load(81, true, stage.Layer());
                    return notice != nullptr ? Opened() : Failed("the notice could not be read");
                }),

            // ---- the match's popups, as the rules show them
            MatchPopUp(
                "battle_mantoman", POPUP_BATTLE_MANTOMAN,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int fortress = Owned(stage, 0, rival, 2, 6000);
                    const ManToManBattleResultReplyData duel(stage.LocalPlayer(), fortress, 0, 0, 30, 45, 82,
                                                             67, 1, 1800, 94000, 87000, {1, 4, 2}, 0);
                    return Hold(stage.MatchPopUps()->ShowManToManBattle(duel, stage.LocalPlayer(), rival));
                },
                1.0f, "Result"),
            MatchPopUp(
                "battle_siege", POPUP_BATTLE_SIEGE,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int fortress = Owned(stage, 0, rival, 2, 6000);
                    const SiegeBattleResultReplyData siege(stage.LocalPlayer(), fortress, 0, 0, 20, 35, 78,
                                                           64, 1, 2400, 6000, 91000, 87000, 0, 3,
                                                           {900, 700, 800}, 0);
                    return Hold(
                        stage.MatchPopUps()->ShowSiegeBattle(siege, {}, stage.LocalPlayer(), rival, 1));
                },
                0.8f, "BattleWin"),
            MatchPopUp(
                "fortress_management", POPUP_FORTRESS_MANAGEMENT,
                [](Stage& stage) {
                    const int fortress = FortressAt(stage, 1);
                    return Hold(stage.SeatPopUps()->ShowFortressManagement(stage.LocalPlayer(), fortress, 0));
                }),
            FactoryPopUp<FortressInformationPopUp>("fortress_information", POPUP_FORTRESS_INFORMATION,
                                                   [](FortressInformationPopUp& popup, Stage& stage) {
                                                       popup.setPopUp(Owned(stage, 2, Rival(stage), 3, 9000));
                                                   }),
            MatchPopUp("fortress_pay", POPUP_FORTRESS_PAY,
                       [](Stage& stage) {
                           const int fortress = Owned(stage, 0, Rival(stage), 2, 6000);
                           return Hold(stage.SeatPopUps()->ShowFortressPay(fortress, stage.LocalPlayer(), 0));
                       }),
            FactoryPopUp<UserInformationPopUp>(
                "user_information", POPUP_USER_INFORMATION,
                [](UserInformationPopUp& popup, Stage& stage) { popup.setPopUp(Rival(stage)); }),
            MatchPopUp("casino", POPUP_CASINO,
                       [](Stage& stage) {
                           const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
                           const _LORD_DATA* lord = lords != nullptr
                                                        ? lords->GetData(LordOf(stage, stage.LocalPlayer()))
                                                        : nullptr;
                           return Hold(stage.MatchPopUps()->ShowCasino(
                               true, lord != nullptr ? lord->resourceName : "", 0));
                       }),
            MatchPopUp(
                "alert_text", POPUP_ALERT_TEXT,
                [](Stage& stage) {
                    return Hold(
                        stage.MatchPopUps()->ShowAlertText(Text("scenario_answer_addturn_fail"), 3.0f));
                },
                1.0f),
            FactoryPopUp<AlertPopUp_Image>(
                "alert_image", POPUP_ALERT_IMAGE,
                [](AlertPopUp_Image& popup, Stage&) {
                    popup.SetPopUp_ImageAlert(Text("artifice_name_7"), Text("artifice_desc_7"),
                                              "icon_artifice_07.png", 3.0f);
                },
                1.0f),
            MatchPopUp(
                "alert_library_result", POPUP_ALERT_LIBRARY_RESULT,
                [](Stage& stage) {
                    return Hold(
                        stage.MatchPopUps()->ShowLibraryResult(stage.LocalPlayer(), 0, 5, 0, 3, 0, 0, 3.0f));
                },
                1.0f),
            MatchPopUp(
                "alert_artifice", POPUP_ALERT_ARTIFICE,
                [](Stage& stage) {
                    return Hold(
                        stage.MatchPopUps()->ShowArtificeAlert(7, LordOf(stage, stage.LocalPlayer())));
                },
                1.0f),
            MatchPopUp(
                "alert_artifice_swap_castle", POPUP_ALERT_ARTIFICE_SWAP_CASTLE,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int theirs = Owned(stage, 0, rival, 3, 8000);
                    const int mine = Owned(stage, 1, stage.LocalPlayer(), 1, 3000);
                    return Hold(stage.MatchPopUps()->ShowArtificeSwapCastle(
                        LordOf(stage, stage.LocalPlayer()), LordOf(stage, rival),
                        ColourOf(stage, stage.LocalPlayer()), ColourOf(stage, rival), 1, 3,
                        FortressName(mine), FortressName(theirs)));
                },
                1.0f),
            MatchPopUp(
                "alert_artifice_take_castle", POPUP_ALERT_ARTIFICE_TAKE_CASTLE,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int fortress = Owned(stage, 0, rival, 2, 6000);
                    return Hold(stage.MatchPopUps()->ShowArtificeTakeCastle(
                        LordOf(stage, stage.LocalPlayer()), LordOf(stage, rival),
                        ColourOf(stage, stage.LocalPlayer()), ColourOf(stage, rival), 2,
                        FortressName(fortress)));
                },
                1.0f),
            MatchPopUp(
                "alert_artifice_degrade_castle", POPUP_ALERT_ARTIFICE_DEGRADE_CASTLE,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int fortress = Owned(stage, 0, rival, 2, 6000);
                    return Hold(stage.MatchPopUps()->ShowArtificeDegradeCastle(
                        LordOf(stage, stage.LocalPlayer()), LordOf(stage, rival),
                        ColourOf(stage, stage.LocalPlayer()), ColourOf(stage, rival), 1,
                        FortressName(fortress)));
                },
                1.0f),
            FactoryPopUp<AlertPopUp_MapWarp>(
                "alert_map_warp", POPUP_ALERT_MAP_WARP,
                [](AlertPopUp_MapWarp& popup, Stage& stage) {
                    popup.SetPopUp_MapWarp(LordOf(stage, stage.LocalPlayer()));
                },
                1.0f),
            FactoryPopUp<AlertPopUp_Upgrade>(
                "alert_upgrade", POPUP_ALERT_UPGRADE,
                [](AlertPopUp_Upgrade& popup, Stage&) { popup.SetPopUp_Upgrade(2); }, 1.0f),
            MatchPopUp("artifice_question", POPUP_TWO_BUTTON,
                       [](Stage& stage) {
                           const std::string text =
                               FormatString(Text("artifice_replace_question"), ArtificeName(3).c_str(),
                                            ArtificeName(7).c_str());
                           return Hold(stage.MatchPopUps()->ShowArtificeQuestion(3, 7, text, -1));
                       }),
            FactoryPopUp<GameResultPopUp>(
                "game_result", POPUP_GAME_RESULT,
                [](GameResultPopUp& popup, Stage& stage) { popup.SetPopUp(2, stage.StageId(), true); }),
            FactoryPopUp<BattleResultPopUp>(
                "battle_result", POPUP_BATTLE_RESULT,
                [](BattleResultPopUp& popup, Stage& stage) {
                    const int rival = Rival(stage);
                    const GamePlayerData* mine = Seat(stage, stage.LocalPlayer());
                    const GamePlayerData* theirs = Seat(stage, rival);
                    popup.SetPopUp(mine != nullptr ? mine->GetName() : "",
                                   theirs != nullptr ? theirs->GetName() : "", "gen01", "gen02", 1200, 0, 70,
                                   60, 800, ColourOf(stage, stage.LocalPlayer()), ColourOf(stage, rival), 1,
                                   1, BattleResultPopUp::kOffence, 0);
                },
                1.0f),
            MatchPopUp("select_artifice_target", POPUP_SELECT_ARTIFICE_TARGET,
                       [](Stage& stage) { return Hold(stage.MatchPopUps()->ShowSelectArtificeTarget(7)); }),
            MatchPopUp(
                "decide_turn", POPUP_DECIDE_TURN,
                [](Stage& stage) { return Hold(stage.MatchPopUps()->ShowDecideTurn(stage.PlayerAt(0), 0)); },
                2.5f),
            FactoryPopUp<RSPPopUp>(
                "rock_scissors_paper", POPUP_RSP,
                [](RSPPopUp& popup, Stage& stage) {
                    popup.setPopUp(stage.LocalPlayer(), Rival(stage), RSPPopUp::kLeft);
                },
                1.5f),
            FactoryPopUp<TutorialSummary>("tutorial_summary", POPUP_TUTORIAL_SUMMARY,
                                          [](TutorialSummary& popup, Stage&) { popup.SetPopUp(1); }),
            FactoryPopUp<TutorialText>(
                "tutorial_text", POPUP_TUTORIAL_TEXT,
                [](TutorialText& popup, Stage&) {
                    popup.SetPopUp(true, 1, Text("ui_popup_notice_title"), Text("tutorial_new_text_9"), true,
                                   engine::Vec2(400.0f, 300.0f), 0.0f, false, engine::Vec2());
                }),
            MatchPopUp("winning_condition", POPUP_WINNING_CONDITION,
                       [](Stage& stage) {
                           return Hold(stage.InfoPopUps()->ShowWinningCondition(5.0f, stage.StageId(), true,
                                                                                {}, false));
                       }),
            FactoryPopUp<IngamePopUpMessage>(
                "ingame_message", POPUP_INGAME_MESSAGE,
                [](IngamePopUpMessage& popup, Stage&) {
                    // The stage's offer of ten more rounds.
                    popup.SetPopUp(Text("ui_popup_notice_title"),
                                   FormatString(Text("scenario_answer_addturn"), 1200), true);
                }),
            MatchPopUp("user_betting", POPUP_USER_BETTING,
                       [](Stage& stage) { return Hold(stage.InfoPopUps()->ShowUserBetting()); }),
            FactoryPopUp<TutorialPopUp>("tutorial_help", POPUP_TUTORIAL,
                                        [](TutorialPopUp& popup, Stage& stage) {
                                            TutorialPopUp::SetMatch(stage.Match());
                                            popup.SetPopUp(1);
                                        }),
            MatchPopUp(
                "defeat", POPUP_DEFEAT,
                [](Stage& stage) { return Hold(stage.MatchPopUps()->ShowDefeat(Rival(stage))); }, 1.5f),
            MatchPopUp("battle_select", POPUP_BATTLE_SELECT,
                       [](Stage& stage) {
                           const int fortress = Owned(stage, 0, Rival(stage), 2, 6000);
                           return Hold(stage.SeatPopUps()->ShowBattleSelect(stage.LocalPlayer(), fortress,
                                                                            EBattle::Siege));
                       }),
            // The cube a multiplayer match won, as its result shows it (the lobby's cube page shows what
            // the lobby server drew from one).
            FactoryPopUp<CubeRewardPopUp>(
                "cube_reward", POPUP_CUBE_REWARD,
                [](CubeRewardPopUp& popup, Stage&) { popup.SetMultiRewardPopUp(1, false); }),
            MatchPopUp(
                "game_result_event", POPUP_GAME_RESULT_EVENT,
                [](Stage& stage) { return Hold(stage.MatchPopUps()->ShowGameResultEvent()); }, 1.0f),
            FactoryPopUp<TutorialQuiz>("tutorial_quiz", POPUP_TUTORIAL_QUIZ,
                                       [](TutorialQuiz& popup, Stage&) { popup.SetQuizPopUp(1); }),
            OfKind(POPUP_ALERT_INPUT, Row("alert_input", Kind::PopUp, std::string(), Backdrop::Plain,
                                          [](Stage& stage) {
                                              // The coupon input of the lobby's options, made by the
                                              // factory.
                                              engine::Node* input =
                                                  PopUpManager::Instance()->GetSpecificTypePopUp(
                                                      POPUP_ALERT_INPUT, stage.Layer());
                                              if (input == nullptr)
                                                  return Failed("the popup factory made no coupon input");
                                              stage.Layer()->addChild(input, PopUpBase::kPopUpZOrder);
                                              return Opened();
                                          })),
            FactoryPopUp<LoadingDicePopUp>(
                "loading_dice", POPUP_LOADING_DICE,
                [](LoadingDicePopUp& popup, Stage& stage) { popup.SetPopUp(stage.StageId()); }, 1.0f),
            MatchPopUp(
                "game_result_multi", POPUP_GAME_RESULT_MULTI,
                [](Stage& stage) {
                    std::vector<RANKLIST> rows;
                    for (int position = 0; position < 4; ++position) {
                        const GamePlayerData* seat = Seat(stage, stage.PlayerAt(position));
                        if (seat == nullptr) continue;
                        RANKLIST row;
                        row.rank = static_cast<int>(rows.size()) + 1;
                        row.name = seat->GetName();
                        row.lord = seat->GetLordData().GetLordID();
                        row.colour = seat->GetColor();
                        row.player = seat->GetPlayerIndex();
                        row.coin = 300 - 60 * row.rank;
                        row.score.rankPoint = 40 - 10 * row.rank;
                        rows.push_back(row);
                    }
                    return Hold(stage.MatchPopUps()->ShowGameResultMulti(0, rows, false, 0, 0, {}, 0, false));
                }),
            MatchPopUp("game_result_single_won", POPUP_GAME_RESULT_SINGLE,
                       [](Stage& stage) {
                           return Hold(stage.MatchPopUps()->ShowGameResultSingle(1, stage.StageId(), true));
                       }),
            MatchPopUp("game_result_single_lost", POPUP_GAME_RESULT_SINGLE,
                       [](Stage& stage) {
                           return Hold(stage.MatchPopUps()->ShowGameResultSingle(1, stage.StageId(), false));
                       }),
            MatchPopUp(
                "alert_garden_result", POPUP_ALERT_GARDEN_RESULT,
                [](Stage& stage) {
                    return Hold(stage.MatchPopUps()->ShowGardenResult(stage.LocalPlayer(), 10, 3.0f));
                },
                1.0f),
            MatchPopUp(
                "alert_exhausted_all", POPUP_ALERT_EXHAUSTED_ALL,
                [](Stage& stage) {
                    return Hold(stage.MatchPopUps()->ShowExhaustedAll(stage.LocalPlayer(), 1500));
                },
                1.5f),

            // ---- the result screens' own panels and the earlier battle screens, outside the factory
            Row("result_casino", Kind::PopUp, GameResultPopUpCasino::kLayoutFile, Backdrop::Match,
                [](Stage& stage) {
                    return ReadOnto<GameResultPopUpCasino>(
                        stage, GameResultPopUpCasino::kLoaderName, GameResultPopUpCasino::kLayoutFile,
                        [](GameResultPopUpCasino& casino) {
                            casino.Set(0, 0, {{2, 0, 500}, {3, 0, 20}, {6, 1, 1}});
                        },
                        true);
                }),
            Row("result_rank_up", Kind::PopUp, GameResultRankUp::kLayoutFile, Backdrop::Match,
                [](Stage& stage) {
                    return ReadOnto<GameResultRankUp>(
                        stage, GameResultRankUp::kLoaderName, GameResultRankUp::kLayoutFile,
                        [](GameResultRankUp& notice) { notice.SetPopUp(2); }, true);
                }),
            Row("tutorial_skip_question", Kind::PopUp, TutorialAlertPopup::kLayoutFile, Backdrop::Match,
                [](Stage& stage) {
                    return ReadOnto<TutorialAlertPopup>(stage, TutorialAlertPopup::kLoaderName,
                                                        TutorialAlertPopup::kLayoutFile, {}, true);
                }),
            Row("battle_defense", Kind::PopUp, "common/ccbi/BattleDefensePopUp.ccbi", Backdrop::Match,
                [](Stage& stage) {
                    const int rival = Rival(stage);
                    const int fortress = Owned(stage, 1, stage.LocalPlayer(), 2, 6000);
                    const GamePlayerData* attacker = Seat(stage, rival);
                    const std::vector<int> generals =
                        attacker != nullptr ? attacker->GetGeneralList() : std::vector<int>();
                    return ReadOnto<BattleDefensePopUp>(
                        stage, "BattleDefensePopUp", "common/ccbi/BattleDefensePopUp.ccbi",
                        [&](BattleDefensePopUp& popup) {
                            popup.SetPopUp(fortress, stage.LocalPlayer(), rival,
                                           generals.empty() ? 0 : generals[0], EBattle::ManToMan);
                        },
                        true);
                }),
            Row("battle_offense", Kind::PopUp, "common/ccbi/BattleOffensePopUp.ccbi", Backdrop::Match,
                [](Stage& stage) {
                    return ReadOnto<BattleOffensePopUp>(
                        stage, "BattleOffensePopUp", "common/ccbi/BattleOffensePopUp.ccbi",
                        [&](BattleOffensePopUp& popup) {
                            popup.SetPopUp(stage.LocalPlayer(), EBattle::Siege);
                        },
                        true);
                }),
        // ---- the waiting room's cup chooser and invitation list, over the room
        Row("game_room_cup_chooser", Kind::Page, GameRoomUIItem::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                GameRoomUI* room = GameRoomUI::Load(stage.Layer());
                if (room == nullptr) return Failed("the waiting room could not be read");
                stage.Layer()->addChild(room);
                room->onBtn_ChangeCup(nullptr, engine::ControlEvent());
                return Opened();
            }),
        Row("game_room_invitations", Kind::Page, InviteFriendUI::kLayoutFile, Backdrop::Plain,
            [](Stage& stage) {
                GameRoomUI* room = GameRoomUI::Load(stage.Layer());
                if (room == nullptr) return Failed("the waiting room could not be read");
                stage.Layer()->addChild(room);
                room->SetInviteFriendUI();
                return Opened();
            }),
    };
    return rows;
}

// The factory's layout file of a kind, with ".ccbi" as the reader adds it.
std::string FactoryLayout(int kind) {
    const PopUpManager::Kind* row = PopUpManager::Find(kind);
    if (row == nullptr) return std::string();
    std::string file = row->layoutFile;
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".ccbi") != 0) file += ".ccbi";
    return file;
}

// "GameResultPopUpMulti" -> "game_result_pop_up_multi".
std::string SnakeName(const std::string& className) {
    std::string out;
    for (std::size_t i = 0; i < className.size(); ++i) {
        const char c = className[i];
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (i > 0 && className[i - 1] != '_') out.push_back('_');
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> rows = Table();
        std::set<int> kinds;
        for (Screen& row : rows) {
            if (row.factoryKind == 0) continue;
            kinds.insert(row.factoryKind);
            if (row.layoutFile.empty()) row.layoutFile = FactoryLayout(row.factoryKind);
        }
        // A kind the factory makes that no row shows: opened bare, at the default position of the match.
        for (const PopUpManager::Kind& kind : PopUpManager::Kinds()) {
            if (kinds.count(kind.type) != 0) continue;
            const int type = kind.type;
            Screen screen;
            screen.name = "popup_" + std::to_string(type) + "_" + SnakeName(kind.className);
            screen.kind = Kind::PopUp;
            screen.layoutFile = FactoryLayout(type);
            screen.backdrop = Backdrop::Match;
            screen.factoryKind = type;
            screen.open = [type](Stage& stage) {
                auto* popup = dynamic_cast<PopUpBase*>(
                    PopUpManager::Instance()->GetSpecificTypePopUp(type, stage.Layer()));
                if (popup == nullptr)
                    return Failed("the popup factory made no popup of kind " + std::to_string(type));
                popup->setParentWithDefaultPosition(stage.Layer());
                Opened opened;
                opened.note = "opened bare: no row fills it";
                return opened;
            };
            rows.push_back(std::move(screen));
        }
        return rows;
    }();
    return screens;
}

}  // namespace screen_tour
