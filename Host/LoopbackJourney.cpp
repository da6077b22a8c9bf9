#include "Host/LoopbackJourney.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "Common/Classes/App/Journey/JourneySteps.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/Match/NewPlayerHand.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/PlayScene.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelf.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopButton.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMap.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMapItem.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryStagePopUp.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldMap.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/NodeSearch.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Host/ApplicationFactory.h"
#include "Host/LoopbackStartup.h"
#include "Support/LobbyServer.h"
#include "Support/OnlineClient.h"
#include "Support/OnlineOpponent.h"

namespace {

using journey::Step;
using journey::Walk;

constexpr std::uint64_t kSecond = 45;  // frames of the fixed step
// The steps of the start-up and the login, which every walk takes; and the returning player's uid.
constexpr long kLoginSteps = 2;
constexpr std::uint32_t kReturningUid = 4100;
// The shop table's item type of an experience boost, and the shop byte of its purchase request.
constexpr int kExpBoostItem = 7;
constexpr int kBoostRequestShop = 10;
// The seed of the matches' random source.
constexpr long kMatchSeed = 20240601;

bool Shown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

bool Pressable(const engine::ControlButton* button) {
    return button != nullptr && Shown(button) && button->isEnabled();
}

engine::Scene* Running() {
    return engine::Director::getInstance().getRunningScene();
}

// The shown button bound to that member by a screen read from a layout, at or below root; of several, the
// last in drawing order.
engine::ControlButton* ShownMember(engine::Node* root, const std::string& member) {
    if (root == nullptr) return nullptr;
    engine::ControlButton* found = nullptr;
    if (const auto* screen = dynamic_cast<const IBoundMemberList*>(root)) {
        for (const auto& bound : screen->GetDeclaredMembers()) {
            if (bound.first != member || bound.second == nullptr) continue;
            auto* button = dynamic_cast<engine::ControlButton*>(const_cast<engine::Node*>(bound.second));
            if (button != nullptr && Shown(button)) found = button;
        }
    }
    for (engine::Node* child : root->getChildren())
        if (engine::ControlButton* below = ShownMember(child, member)) found = below;
    return found;
}

// A tap at a point of the design resolution, through touch dispatch as a finger gives it.
void TapAt(Walk& walk, const engine::Vec2& design, const std::string& name) {
    const engine::Vec2 window = engine::Director::getInstance().convertToUI(design);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    const std::vector<engine::TouchPoint> points{engine::TouchPoint{0, window}};
    touches.handleTouches(engine::TouchPhase::Began, points);
    touches.handleTouches(engine::TouchPhase::Ended, points);
    walk.Say("tap " + name);
}

// A tap at the middle of the node.
void TapNode(Walk& walk, const engine::Node* node, const std::string& name) {
    const engine::Size size = node->getContentSize();
    TapAt(walk, node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)), name);
}

// The middle of the node in the design resolution.
engine::Vec2 NodeCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// How far the middle of the node lies beyond the scroll view's left or right edge (negative on the left);
// 0 when it is within the view.
float OffView(const engine::ScrollView& view, const engine::Node& node) {
    const float left = view.convertToWorldSpace(engine::Vec2(0.0f, 0.0f)).x;
    const float right = view.convertToWorldSpace(engine::Vec2(view.getViewSize().width, 0.0f)).x;
    const float x = NodeCentre(node).x;
    if (x < left) return x - left;
    if (x > right) return x - right;
    return 0.0f;
}

// Taps the button once it can be pressed and the phase has given a person time to see it; true when it
// was tapped.
bool TapWhenReady(Walk& walk, const engine::ControlButton* button, const std::string& name) {
    if (!Pressable(button) ||
        walk.PhaseFrames() < static_cast<std::uint64_t>(LoopbackJourney::kReactionFrames))
        return false;
    TapNode(walk, button, name);
    return true;
}

// The session's play layer, when the running scene shows it. The session keeps the address of a play layer
// it has left, which a node made later may take: only a play layer found in the running scene is looked at.
engine::Node* ShownPlayLayer() {
    GameManager* session = GameManager::Instance();
    PlayLayer* shown = engine::findBelow<PlayLayer>(Running());
    return session != nullptr && shown != nullptr && shown == session->GetPlayLayer() ? shown : nullptr;
}

// The session has a match on its play layer.
bool InMatch() {
    return dynamic_cast<LobbyScene*>(Running()) == nullptr && ShownPlayLayer() != nullptr;
}

// A match of the device's own rules (a tutorial or a scenario) in play, before its end.
bool InOfflinePlay() {
    if (!InMatch()) return false;
    GameManager* session = GameManager::Instance();
    const int type = session->GetGameType();
    if (type != IGameSession::EGameType::Tutorial && type != IGameSession::EGameType::Scenario) return false;
    const std::shared_ptr<GameLogicBase> rules = session->GetRules();
    return rules != nullptr && rules->GetStatus() != GameLogicBase::EGameStatus::End &&
           rules->GetStatus() != GameLogicBase::EGameStatus::CheckGameFinish;
}

LobbyUI* Hub() {
    engine::Scene* scene = Running();
    return dynamic_cast<LobbyScene*>(scene) != nullptr ? engine::findBelow<LobbyUI>(scene) : nullptr;
}

// The hub with its start-up over, no request out, no page open and its buttons on.
LobbyUI* IdleHub() {
    LobbyUI* hub = Hub();
    if (hub == nullptr || hub->GetInitStep() != LOBBY_INIT_DONE || hub->GetLobbyState() != LOBBY_STATE_IDLE ||
        !hub->IsReady() || hub->IsPageOpen() || hub->IsPagePending() || hub->IsRoomScenePending())
        return nullptr;
    return hub;
}

engine::ControlButton* HubButton(LobbyUI& hub, const std::string& member) {
    return dynamic_cast<engine::ControlButton*>(hub.GetMember(member));
}

// The notice on top of the running scene, if one is shown.
NoticePopUpUI* ShownNotice() {
    NoticePopUpUI* notice = engine::findLastBelow<NoticePopUpUI>(Running());
    return Shown(notice) ? notice : nullptr;
}

std::string NoticeText(const NoticePopUpUI& notice) {
    const engine::Label* text = notice.GetDescriptionLabel();
    return text != nullptr ? text->getString() : std::string();
}

engine::ControlButton* NoticeOk(const NoticePopUpUI& notice) {
    return notice.IsTwoButtons() ? notice.GetOkButton() : notice.GetCenterOkButton();
}

// The system tutorial's overlay, when one is shown over the running scene.
SystemTutorialUI* ShownTutorial() {
    SystemTutorialUI* tutorial = engine::findLastBelow<SystemTutorialUI>(Running());
    return Shown(tutorial) ? tutorial : nullptr;
}

// A player who knows the game passes each system tutorial as it comes (its pass button), and follows one
// that cannot be passed: a text box by a tap on it, a confirm button, a pointer by a tap where it points.
// True while one is shown (the frame belongs to it).
bool PassTutorial(Walk& walk) {
    // In a match the tutorial's lessons are the new player's hand's.
    if (InMatch()) return false;
    SystemTutorialUI* tutorial = ShownTutorial();
    if (tutorial == nullptr) return false;
    walk.Screen("system tutorial");
    if (walk.PhaseFrames() < static_cast<std::uint64_t>(LoopbackJourney::kReactionFrames)) return true;
    const int step = SystemTutorialUI::_step;
    if (TapWhenReady(walk, tutorial->GetPassButton(), "the tutorial's pass button") ||
        TapWhenReady(walk, tutorial->GetConfirmButton(), "the tutorial's confirm button")) {
        walk.SetPhase(walk.Phase());
        return true;
    }
    switch (tutorial->GetKind()) {
        case SystemTutorialUI::kTextBox:
            TapAt(walk, engine::Vec2(400.0f, 240.0f),
                  "the tutorial's text (step " + std::to_string(step) + ")");
            walk.SetPhase(walk.Phase());
            break;
        case SystemTutorialUI::kPointer:
        case SystemTutorialUI::kBlinkArrow:
        case SystemTutorialUI::kBlinkHand:
            TapAt(walk, tutorial->GetPoint(),
                  "where the tutorial points (step " + std::to_string(step) + ")");
            walk.SetPhase(walk.Phase());
            break;
        default:
            break;
    }
    return true;
}

// The data's review setting (the "game_config" table): while it is 0 the hub keeps the achievement and
// daily-mission buttons off.
int ReviewExcept() {
    const auto* config = DataManager::Instance()->GetTable<GameConfigData>("game_config");
    return config != nullptr ? config->GetReviewExcept() : 0;
}

// A page of the hub opened by a button of its main screen and closed by the top bar's back button; a
// button the data's review setting keeps off (gated) opens nothing while it is 0.
Step PageStep(const std::string& title, const std::string& member, bool gated = false) {
    Step step;
    step.name = "lobby page " + title + " and back";
    step.timeoutFrames = 30 * kSecond;
    step.frame = [title, member, gated](Walk& walk) {
        switch (walk.Phase()) {
            case 0: {
                LobbyUI* hub = IdleHub();
                if (hub != nullptr && gated && ReviewExcept() == 0) {
                    // The data keeps this button off (its review setting): there is no page to open.
                    walk.Say(member + " is off in this data (its review setting is 0): no page to open");
                    return true;
                }
                if (hub != nullptr && TapWhenReady(walk, HubButton(*hub, member), member)) walk.SetPhase(1);
                return false;
            }
            case 1: {
                LobbyUI* hub = Hub();
                if (NoticePopUpUI* notice = ShownNotice()) {
                    walk.Fail("the page was answered with a notice: \"" + NoticeText(*notice) + "\"");
                    return false;
                }
                if (hub == nullptr || !hub->IsPageOpen() || hub->GetCurrentPage() == nullptr ||
                    hub->GetCurrentPage()->getPositionX() != 0.0f)
                    return false;
                walk.Screen("page " + title + " (index " +
                            std::to_string(hub->GetCurrentPage()->GetSceneIndex()) + ")");
                if (TapWhenReady(walk, hub->GetTopBar()->GetBackButton(), "the top bar's back button"))
                    walk.SetPhase(2);
                return false;
            }
            default:
                if (IdleHub() == nullptr) return false;
                walk.Screen("lobby");
                return true;
        }
    };
    return step;
}

// A scene the hub's button changes to, left by its back button (the top bar's, or the screen's own).
template <class SceneType>
Step SceneStep(const std::string& name, const std::string& screen, const std::string& member) {
    Step step;
    step.name = name;
    step.timeoutFrames = 30 * kSecond;
    step.frame = [screen, member](Walk& walk) {
        switch (walk.Phase()) {
            case 0: {
                LobbyUI* hub = IdleHub();
                if (hub != nullptr && TapWhenReady(walk, HubButton(*hub, member), member)) walk.SetPhase(1);
                return false;
            }
            case 1: {
                auto* scene = dynamic_cast<SceneType*>(Running());
                if (scene == nullptr) return false;
                walk.Screen(screen);
                engine::ControlButton* back = ShownMember(scene, "_btnBack");
                if (back == nullptr) {
                    // The collection book keeps its members itself.
                    if (const LobbyBookShelf* shelf = engine::findBelow<LobbyBookShelf>(scene))
                        back = shelf->Get<engine::ControlButton>("_btnBack");
                }
                if (TapWhenReady(walk, back, "the back button")) walk.SetPhase(2);
                return false;
            }
            default:
                if (IdleHub() == nullptr) return false;
                walk.Screen("lobby");
                return true;
        }
    };
    return step;
}

// The first product of the list that is an experience boost paid in coin and within that much coin.
ShopButton* AffordableBoost(const ShopListUI& list, std::uint32_t coin) {
    for (ShopButton* button : list.GetButtons()) {
        const _SHOP_DATA* row = button->Row();
        if (row != nullptr && row->itemType == kExpBoostItem && row->costType == ECostType::Coin &&
            row->price > 0.0f && row->price <= static_cast<float>(coin))
            return button;
    }
    return nullptr;
}

struct Journey {
    LoopbackStartup* loopback = nullptr;
    ResultScreenTapper tapper;
    std::unique_ptr<NewPlayerHand> hand;
    bool autoTapped = false;
    bool ended = false;  // the rules of the match played have ended it
    bool lessonMatch = false;
    std::uint64_t lessonFrames = 0;
    std::unique_ptr<NewPlayerHand> lessonHand;
    // The account before the shop's purchase, and the price it pays.
    std::uint32_t purchaseCoin = 0;
    std::uint32_t purchaseBoosts = 0;
    std::uint32_t purchasePrice = 0;

    // The person at the end of a match: once the rules have ended it, the result screens' buttons,
    // tapped as they come.
    void PassResults() {
        GameManager* session = GameManager::Instance();
        if (session == nullptr || session->GetPlayLayer() == nullptr) return;
        const std::shared_ptr<GameLogicBase> rules = session->GetRules();
        if (rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End ||
            rules->GetStatus() == GameLogicBase::EGameStatus::CheckGameFinish) {
            if (engine::Node* layer = ShownPlayLayer()) tapper.Update(layer);
        }
    }

    // The local seat on automatic play by its switch; the match plays to its end and its result shows.
    bool PlayToResult(Walk& walk) {
        GameManager* session = GameManager::Instance();
        if (walk.StepFrames() == 1) {
            autoTapped = false;
            ended = false;
            hand = std::make_unique<NewPlayerHand>();
        }
        const std::shared_ptr<GameLogicBase> rules = session != nullptr ? session->GetRules() : nullptr;
        if (dynamic_cast<const TutorialGameLogic*>(rules.get()) != nullptr) {
            // A tutorial match: the new player's hand does what its lessons ask.
            if (walk.StepFrames() == 1) walk.Say("the tutorial match is played by a new player's hand");
            hand->Step(walk.StepFrames());
        } else if (!autoTapped && session != nullptr && session->GetObjectSet() != nullptr) {
            auto* hud = dynamic_cast<InGameUI*>(session->GetObjectSet()->inGameUI);
            InGameUiItem* local = hud != nullptr ? hud->GetLocalItem() : nullptr;
            if (local != nullptr && local->IsAutoActive()) {
                autoTapped = true;
            } else if (local != nullptr && TapWhenReady(walk, local->GetAutoPlayButton(), "auto play")) {
                autoTapped = true;
            }
        }
        if (rules != nullptr && rules->GetStatus() == GameLogicBase::EGameStatus::End) ended = true;
        PassResults();
        if (tapper.Taps() == 0) {
            // A tutorial shows no result of its own: its end goes straight back to the lobby.
            if (!ended || InMatch() || Hub() == nullptr) return false;
            walk.Say("the match ended without a result screen");
            return true;
        }
        walk.Screen("result");
        return true;
    }

    // The rest of the result screens passed, until the hub is idle with nothing over it.
    bool BackInLobby(Walk& walk) {
        PassResults();

        LobbyUI* hub = IdleHub();
        if (hub == nullptr || (hub->GetPopupKind() != LobbyUI::LobbyPopup::None && !Lesson(*hub)))
            return false;
        walk.Screen("lobby");
        tapper.Reset();
        return true;
    }

    // The hub holds a lesson of the story: its overlay gone, one button of its main screen left on.
    static bool Lesson(const LobbyUI& hub) {
        return hub.GetPopupKind() == LobbyUI::LobbyPopup::SystemTutorial && ShownTutorial() == nullptr;
    }

    // The lessons the story gives after its first stage, followed as a new player does until the hub is
    // free: the one button the hub leaves on, the stage the story map leads to, its match played to its
    // end (a tutorial's by the new player's hand, another on automatic play), and back.
    bool FollowLessons(Walk& walk) {
        if (InMatch()) {
            if (!lessonMatch) {
                lessonMatch = true;
                lessonFrames = 0;
                lessonHand = std::make_unique<NewPlayerHand>();
                walk.Screen("match");
            }
            ++lessonFrames;
            GameManager* session = GameManager::Instance();
            const std::shared_ptr<GameLogicBase> rules = session->GetRules();
            if (dynamic_cast<const TutorialGameLogic*>(rules.get()) != nullptr) {
                lessonHand->Step(lessonFrames);
            } else if (session->GetObjectSet() != nullptr) {
                auto* hud = dynamic_cast<InGameUI*>(session->GetObjectSet()->inGameUI);
                InGameUiItem* local = hud != nullptr ? hud->GetLocalItem() : nullptr;
                if (local != nullptr && !local->IsAutoActive())
                    TapWhenReady(walk, local->GetAutoPlayButton(), "auto play");
            }
            PassResults();
            return false;
        }
        PassResults();
        if (lessonMatch && Hub() != nullptr) {
            lessonMatch = false;
            tapper.Reset();
            walk.Say("a lesson's match ended");
        }
        if (PassTutorial(walk)) return false;
        if (auto* world = dynamic_cast<StoryWorldScene*>(Running())) {
            walk.Screen("story map");
            StoryWorldMap* map = engine::findBelow<StoryWorldMap>(world);
            if (map != nullptr && TapWhenReady(walk, map->GetWorldButton(1), "world 1")) walk.SetPhase(1);
            return false;
        }
        if (auto* area = dynamic_cast<StoryAreaMapScene*>(Running())) {
            StoryAreaMap* map = engine::findBelow<StoryAreaMap>(area);
            if (map == nullptr) return false;
            walk.Screen("story area map");
            if (map->GetStagePopUp() != nullptr && Shown(map->GetStagePopUp())) {
                // A stage shown with the story's progress (cleared, nothing to start) is closed; the
                // closing ends the progress's showing.
                StoryStagePopUp* popup = map->GetStagePopUp();
                engine::ControlButton* start = popup->GetButton("_btnOneButton");
                if (!StoryModeManager::Instance()->GetUpdateMessage()
                        ? TapWhenReady(walk, start, "the stage's start")
                        : !Pressable(start) &&
                              TapWhenReady(walk, popup->GetButton("_btnExit"), "the stage's exit"))
                    walk.SetPhase(1);
                return false;
            }
            // The player's current stage (every stage of the world shows its popup, only those reached
            // can be started); on another world the last stage open.
            engine::ControlButton* cell = nullptr;
            const StoryModeManager* story = StoryModeManager::Instance();
            const std::vector<StoryAreaMapItem*>& cells = map->GetCells();
            if (story->GetClickedWorldIndex() == story->m_world && story->m_area >= 1 &&
                story->m_area <= static_cast<int>(cells.size()))
                cell = ShownMember(cells[static_cast<std::size_t>(story->m_area - 1)], "_btnCell");
            if (!Pressable(cell)) {
                cell = nullptr;
                for (StoryAreaMapItem* item : cells)
                    if (engine::ControlButton* button = ShownMember(item, "_btnCell"); Pressable(button))
                        cell = button;
            }
            if (TapWhenReady(walk, cell, "the current stage")) walk.SetPhase(1);
            return false;
        }
        LobbyUI* hub = Hub();
        if (hub == nullptr) return false;
        if (hub->IsPageOpen()) {
            if (hub->GetCurrentPage() != nullptr && hub->GetCurrentPage()->getPositionX() == 0.0f &&
                TapWhenReady(walk, hub->GetTopBar()->GetBackButton(), "the top bar's back button"))
                walk.SetPhase(1);
            return false;
        }
        if (IdleHub() == nullptr) return false;
        // The story's progress waits to be shown on its map: the player goes there to see it.
        if (StoryModeManager::Instance()->GetUpdateMessage() && !Lesson(*hub)) {
            if (hub->GetPopupKind() == LobbyUI::LobbyPopup::None &&
                TapWhenReady(walk, HubButton(*hub, "_btnUnification"), "_btnUnification"))
                walk.SetPhase(1);
            return false;
        }
        if (!Lesson(*hub)) {
            if (hub->GetPopupKind() != LobbyUI::LobbyPopup::None) return false;
            walk.Screen("lobby");
            return true;
        }
        for (const char* member : {"_btnUnification", "_btnLordMenu", "_btnGeneralMenu", "_btnItemMenu"}) {
            if (TapWhenReady(walk, HubButton(*hub, member), member)) {
                walk.SetPhase(1);
                break;
            }
        }
        return false;
    }

    // The online match: the game server and the second client, from the quick match until the journey's
    // player is back in the hub after it.
    std::unique_ptr<OnlineOpponent> opponent;
    bool lobbySilent = false;
    std::vector<std::string> roomSeats;
    bool QuickMatch(Walk& walk);
    bool OnlineMatch(Walk& walk);
    bool OnlineResult(Walk& walk);
    void AfterFrame(Walk& walk);

    std::vector<Step> Steps();
};

std::vector<Step> Journey::Steps() {
    std::vector<Step> steps;

    // The version page offers a patch: its question is answered yes, the archive is fetched and
    // installed, and the login screen follows.
    steps.push_back(
        {"start-up with a resource patch", 120 * kSecond, [](Walk& walk) {
             if (walk.Phase() == 0) {
                 if (NoticePopUpUI* notice = ShownNotice(); notice != nullptr && notice->IsTwoButtons()) {
                     walk.Screen("patch question: " + NoticeText(*notice));
                     if (TapWhenReady(walk, notice->GetOkButton(), "OK")) walk.SetPhase(1);
                 }
             }
             if (engine::findBelow<ZeltoLoginUI>(Running()) == nullptr) return false;
             if (walk.Phase() == 0) {
                 walk.Fail("the login screen came without the patch question");
                 return false;
             }
             const int version = engine::UserDefault::getInstance().getIntegerForKey("res_ver", 0);
             const std::string patched =
                 engine::FileUtils::getInstance().getWritablePath() + LoopbackJourney::kPatchFile;
             if (version != LoopbackJourney::kPatchVersion ||
                 !engine::FileUtils::getInstance().isFileExist(patched)) {
                 walk.Fail("the login screen came but the patch was not installed");
                 return false;
             }
             walk.Say("resource version " + std::to_string(version) + ", " + LoopbackJourney::kPatchFile +
                      " installed");
             walk.Screen("login");
             return true;
         }});

    // The start-up's hand types the nickname, picks the first lord and closes the lobby's web page.
    steps.push_back({"login with a new account", 180 * kSecond, [this](Walk& walk) {
                         if (!loopback->LobbyIdle() || IdleHub() == nullptr) return false;
                         walk.Screen("lobby");
                         return true;
                     }});

    // The first system tutorial the hub starts for a new player: its texts read, and the one button it
    // leaves usable, the story map's, tapped.
    steps.push_back({"the new player's tutorial followed to the story map", 60 * kSecond, [](Walk& walk) {
                         if (dynamic_cast<StoryWorldScene*>(Running()) != nullptr) {
                             walk.Screen("story map");
                             return true;
                         }
                         if (PassTutorial(walk)) return false;
                         LobbyUI* hub = Hub();
                         if (hub != nullptr && walk.Phase() == 0 &&
                             TapWhenReady(walk, HubButton(*hub, "_btnUnification"), "_btnUnification"))
                             walk.SetPhase(1);
                         return false;
                     }});

    // On the story map the tutorial leaves the first world usable, on its area map the first stage, and
    // on the stage's popup its start: the story match begins.
    steps.push_back(
        {"the first story stage started from the story map", 90 * kSecond, [](Walk& walk) {
             if (InMatch()) {
                 walk.Screen("match");
                 return true;
             }
             if (PassTutorial(walk)) return false;
             if (auto* world = dynamic_cast<StoryWorldScene*>(Running())) {
                 StoryWorldMap* map = engine::findBelow<StoryWorldMap>(world);
                 if (walk.Phase() == 0 && map != nullptr &&
                     TapWhenReady(walk, map->GetWorldButton(1), "world 1"))
                     walk.SetPhase(1);
                 return false;
             }
             auto* area = dynamic_cast<StoryAreaMapScene*>(Running());
             StoryAreaMap* map = area != nullptr ? engine::findBelow<StoryAreaMap>(area) : nullptr;
             if (map == nullptr) return false;
             walk.Screen("story area map");
             if (NoticePopUpUI* notice = ShownNotice()) {
                 walk.Fail("the story match was answered with a notice: \"" + NoticeText(*notice) + "\"");
                 return false;
             }
             if (walk.Phase() <= 1 && !map->GetCells().empty() &&
                 TapWhenReady(walk, ShownMember(map->GetCells().front(), "_btnCell"), "the first stage")) {
                 walk.SetPhase(2);
             } else if (walk.Phase() == 2 && map->GetStagePopUp() != nullptr) {
                 walk.Screen("stage popup");
                 if (TapWhenReady(walk, map->GetStagePopUp()->GetButton("_btnOneButton"),
                                  "the stage's start"))
                     walk.SetPhase(3);
             }
             return false;
         }});

    steps.push_back({"the story stage played to its result", 600 * kSecond,
                     [this](Walk& walk) { return PlayToResult(walk); }});
    steps.push_back({"back in the lobby after the story stage", 120 * kSecond,
                     [this](Walk& walk) { return BackInLobby(walk); }});

    steps.push_back({"the story's lessons followed until the lobby is free", 900 * kSecond,
                     [this](Walk& walk) { return FollowLessons(walk); }});

    // Every page the main screen's buttons open.
    struct Page {
        const char* title;
        const char* member;
        bool gated;  // by the data's review setting
    };
    static const Page kPages[] = {
        {"lord menu", "_btnLordMenu", false},
        {"general menu", "_btnGeneralMenu", false},
        {"item menu", "_btnItemMenu", false},
        {"friends", "_btnItemFriend", false},
        {"shop", "_btnShop", false},
        {"lord cards", "_btnGachaCard", false},
        {"ranking", "_btnRank", false},
        {"achievements", "_btnAchievement", true},
        {"daily missions", "_btnMission", true},
    };
    for (const auto& page : kPages)
        steps.push_back(PageStep(page.title, page.member, page.gated));

    // The hub offers no way to the scenario selection page (it hides its single-play button on entry): the
    // journey walks on to the shop.

    // A product a new account can pay for bought in the shop: the shop's material tab, the experience
    // boost paid in coin, its buy button and the OK of the notice the purchase ends with; the step ends once
    // the lobby server has answered and the shop is back to its list, the account having paid the price on
    // the device and on the server alike.
    steps.push_back(
        {"a purchase in the shop", 60 * kSecond, [this](Walk& walk) {
             testsupport::LobbyTestServer* server = loopback->LobbyServer();
             const Account& account = ServiceSystem::Instance()->GetAccount();
             switch (walk.Phase()) {
                 case 0: {
                     LobbyUI* hub = IdleHub();
                     if (hub != nullptr && TapWhenReady(walk, HubButton(*hub, "_btnShop"), "_btnShop")) {
                         purchaseCoin = account.userInfo.coin;
                         purchaseBoosts = account.userInfo.expBoostGames;
                         walk.SetPhase(1);
                     }
                     return false;
                 }
                 case 1: {
                     auto* shop = engine::findBelow<ShopMenuUI>(Running());
                     ShopListUI* list = shop != nullptr ? shop->GetList() : nullptr;
                     LobbyUI* hub = Hub();
                     // The page has slid in and its list is on.
                     if (list == nullptr || !list->IsEnabled() || hub == nullptr || !hub->IsPageOpen() ||
                         hub->GetCurrentPage() == nullptr || hub->GetCurrentPage()->getPositionX() != 0.0f)
                         return false;
                     walk.Screen("shop");
                     if (shop->GetTab() != ShopMenuUI::TAB_MATERIAL) {
                         TapWhenReady(walk, shop->GetTabButton(ShopMenuUI::TAB_MATERIAL), "the material tab");
                         return false;
                     }
                     walk.Screen("shop's material tab");
                     ShopButton* product = AffordableBoost(*list, account.userInfo.coin);
                     if (product == nullptr) {
                         walk.Fail("the material tab lists no experience boost a new account can pay for");
                         return false;
                     }
                     if (list->GetSelected() != product->GetRowId()) {
                         auto* item = dynamic_cast<engine::ControlButton*>(product->GetMember("_btnItem"));
                         auto* view = dynamic_cast<engine::ScrollView*>(list->GetMember("_scrollView"));
                         if (item == nullptr || view == nullptr) {
                             walk.Fail("the shop's list has no scroll view or product button");
                             return false;
                         }
                         if (OffView(*view, *item) != 0.0f) {
                             walk.Fail("the product lies outside the list's view");
                             return false;
                         }
                         TapWhenReady(walk, item, product->Row()->name);
                     } else if (TapWhenReady(walk,
                                             dynamic_cast<engine::ControlButton*>(list->GetMember("_btnBuy")),
                                             "buy")) {
                         purchasePrice = static_cast<std::uint32_t>(product->Row()->price);
                         walk.SetPhase(2);
                     }
                     return false;
                 }
                 case 2:
                     if (NoticePopUpUI* notice = ShownNotice()) {
                         walk.Screen("notice: " + NoticeText(*notice));
                         if (TapWhenReady(walk, NoticeOk(*notice), "OK")) walk.SetPhase(3);
                     }
                     return false;
                 default: {
                     auto* shop = engine::findBelow<ShopMenuUI>(Running());
                     ShopListUI* list = shop != nullptr ? shop->GetList() : nullptr;
                     if (ShownNotice() != nullptr || list == nullptr || !list->IsEnabled()) return false;
                     int bought = 0;
                     for (const auto& request : server->Transport().Requests())
                         if (ServerProtocol::GetCommand(request) == Requests::BuyShopProduct::kCommand)
                             ++bought;
                     const auto held = server->Book().FindByUid(account.userInfo.uid);
                     const std::uint32_t coin = account.userInfo.coin;
                     const std::uint32_t boosts = account.userInfo.expBoostGames;
                     walk.Say("the lobby server received " + std::to_string(bought) + " purchase: coin " +
                              std::to_string(purchaseCoin) + " -> " + std::to_string(coin) +
                              ", experience boosts " + std::to_string(purchaseBoosts) + " -> " +
                              std::to_string(boosts));
                     if (bought != 1 || coin + purchasePrice != purchaseCoin || boosts <= purchaseBoosts) {
                         walk.Fail("the purchase was not paid for and given");
                         return false;
                     }
                     if (!held || held->user.coin != coin || held->user.expBoostGames != boosts) {
                         walk.Fail("the lobby server's account does not hold what the device shows");
                         return false;
                     }
                     return true;
                 }
             }
         }});

    // Back to the main screen from the shop.
    steps.push_back(
        {"the shop closed", 30 * kSecond, [](Walk& walk) {
             LobbyUI* hub = Hub();
             if (hub == nullptr) return false;
             if (IdleHub() != nullptr) {
                 walk.Screen("lobby");
                 return true;
             }
             if (walk.Phase() == 0 && hub->IsPageOpen() &&
                 TapWhenReady(walk, hub->GetTopBar()->GetBackButton(), "the top bar's back button"))
                 walk.SetPhase(1);
             return false;
         }});

    steps.push_back(
        SceneStep<LobbyBookShelfScene>("the collection book and back", "collection book", "_btnBookShelf"));
    steps.push_back(
        SceneStep<StoryWorldScene>("the story map again and back", "story map", "_btnUnification"));

    // The quick match: the hub asks the lobby server for the game server and the room service for the
    // quick match, and changes to the waiting room; a second client logs in meanwhile.
    steps.push_back({"a quick match into the waiting room", 60 * kSecond,
                     [this](Walk& walk) { return QuickMatch(walk); }});
    // The second client joins the room; both get ready, the owner starts, and the match is played with the
    // local seat on automatic play until its result shows.
    steps.push_back({"the online match against a second client", 1800 * kSecond,
                     [this](Walk& walk) { return OnlineMatch(walk); }});
    steps.push_back({"the online match's result and back in the lobby", 120 * kSecond,
                     [this](Walk& walk) { return OnlineResult(walk); }});

    // The hub offers no log-out (the options popup its top bar opens has none, and no screen leads back to
    // the login): the way ends as a person leaves the game, by the device's back key on the lobby's main
    // screen and the OK of the question it asks.
    steps.push_back({"the game left from the lobby", 60 * kSecond, [](Walk& walk) {
                         if (engine::Director::getInstance().hasEnded()) {
                             walk.Say("the application has ended");
                             return true;
                         }
                         if (walk.Phase() == 0) {
                             LobbyUI* hub = IdleHub();
                             if (hub != nullptr && hub->isEnableExit() &&
                                 walk.PhaseFrames() >=
                                     static_cast<std::uint64_t>(LoopbackJourney::kReactionFrames)) {
                                 engine::TouchDispatcher::getInstance().dispatchBackKey();
                                 walk.Say("the back key");
                                 walk.SetPhase(1);
                             }
                             return false;
                         }
                         if (NoticePopUpUI* notice = ShownNotice()) {
                             walk.Screen("notice: " + NoticeText(*notice));
                             if (walk.Phase() == 1 && TapWhenReady(walk, NoticeOk(*notice), "OK"))
                                 walk.SetPhase(2);
                         }
                         return false;
                     }});
    // From the lobby on, a tutorial that shows up is passed before the step goes on.
    for (std::size_t i = 3; i < steps.size(); ++i) {
        auto work = steps[i].frame;
        steps[i].frame = [work](Walk& walk) { return !PassTutorial(walk) && work(walk); };
    }
    return steps;
}

// The journey's online match: its seed, and how long a frame waits for the servers' replies.
constexpr long kOnlineSeed = 1;
constexpr std::uint32_t kSettleMs = 5000;

bool Journey::QuickMatch(Walk& walk) {
    if (opponent == nullptr) {
        // The game server and the second client, which logs in while the journey's player asks for the
        // quick match; from now on the frames go in step with the servers.
        OnlineOpponentSetup setup;
        setup.resources = engine::FileUtils::getInstance().getResourceRoot();
        setup.writable = engine::FileUtils::getInstance().getWritablePath() + "online";
        setup.seed = kOnlineSeed;
        setup.hostLabel = "the journey's player";
        setup.settleTimeoutMs = kSettleMs;
        opponent = std::make_unique<OnlineOpponent>(loopback->Book(), *loopback->LobbyServer());
        opponent->SetLobbySilent(lobbySilent);
        std::string error;
        if (!opponent->Start(setup, LobbyServices::Get()->GetAccount().userInfo.uid, &error)) {
            walk.Fail(error);
            return false;
        }
        walk.Say("the game server starts, and a second client logs in as " + setup.nickname);
        walk.Say(
            "the quick match asks for 2 players: the journey's and the second client (the data's is for " +
            std::to_string(opponent->DataQuickMatchPlayers()) + ")");
    }
    if (const OnlineClient* second = opponent->Client(); second != nullptr && second->IsDone()) {
        walk.Fail("the second client: " + second->Outcome().failure);
        return false;
    }
    if (walk.Phase() == 0) {
        LobbyUI* hub = IdleHub();
        if (hub != nullptr && TapWhenReady(walk, HubButton(*hub, "_btnGameMultiStart"), "_btnGameMultiStart"))
            walk.SetPhase(1);
        return false;
    }
    if (dynamic_cast<GameRoomScene*>(Running()) != nullptr) {
        walk.Screen("waiting room");
        // The journey's player has its seat: the second client may take the other one.
        opponent->AllowMatching(true);
        return true;
    }
    if (NoticePopUpUI* notice = ShownNotice(); notice != nullptr && Hub() != nullptr)
        walk.Fail("the lobby answered the quick match with a notice: \"" + NoticeText(*notice) + "\"");
    return false;
}

bool Journey::OnlineMatch(Walk& walk) {
    const OnlineClient* second = opponent != nullptr ? opponent->Client() : nullptr;
    if (second == nullptr) {
        walk.Fail("no second client runs");
        return false;
    }
    if (second->IsDone() && !second->Outcome().failure.empty()) {
        walk.Fail("the second client: " + second->Outcome().failure);
        return false;
    }
    if (auto* scene = dynamic_cast<GameRoomScene*>(Running())) {
        if (NoticePopUpUI* notice = ShownNotice()) {
            walk.Fail("the waiting room was answered with a notice: \"" + NoticeText(*notice) + "\"");
            return false;
        }
        auto* room = scene->GetLayer() != nullptr ? dynamic_cast<GameRoomUI*>(scene->GetLayer()->GetScreen())
                                                  : nullptr;
        if (room == nullptr || room->GetScreenState() != GameRoomUI::STATE_IN_ROOM) return false;
        // The room's seat table as it fills (its count-down is the clock's, not the journey's).
        std::vector<std::string> seats = room->DescribeSeats();
        if (!seats.empty() && seats.back().rfind("room: count-down", 0) == 0) seats.pop_back();
        if (seats != roomSeats) {
            roomSeats = seats;
            for (const std::string& line : seats)
                walk.Say(line);
        }
        // Once the second client has its seat and is ready, the owner's start is on.
        if (walk.Phase() == 0 && ServiceSystem::Instance()->GetRoom().GetUserCount() >= 2 &&
            TapWhenReady(walk, room->GetStartButton(), "the waiting room's start"))
            walk.SetPhase(1);
        return false;
    }
    if (InMatch()) walk.Screen("match");
    return PlayToResult(walk);
}

bool Journey::OnlineResult(Walk& walk) {
    if (walk.Phase() == 0) {
        if (!BackInLobby(walk)) return false;
        walk.SetPhase(1);
    }
    const OnlineClient* second = opponent != nullptr ? opponent->Client() : nullptr;
    if (second == nullptr) {
        walk.Fail("no second client runs");
        return false;
    }
    if (!second->IsDone()) return false;
    const OnlineClientOutcome& outcome = second->Outcome();
    if (!outcome.endedProperly || !outcome.backInHub) {
        walk.Fail("the second client did not end the match in its hub" +
                  (outcome.failure.empty() ? std::string() : ": " + outcome.failure));
        return false;
    }
    std::istringstream lines(opponent->HostTranscript());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("end: ", 0) == 0) walk.Say("the match's " + line);
    std::string sentence;
    if (!opponent->Agree(&sentence)) {
        walk.Fail(sentence);
        return false;
    }
    walk.Say(sentence);
    walk.Say("the second client is back in its hub");
    opponent->Stop();
    return true;
}

void Journey::AfterFrame(Walk& walk) {
    if (opponent == nullptr || !opponent->Started()) return;
    opponent->SetLobbySilent(lobbySilent);
    if (!opponent->Frame())
        walk.Fail("the servers did not answer within " + std::to_string(kSettleMs) + " ms");
}

}  // namespace

std::vector<std::string> LoopbackJourney::StepNames() {
    Journey journey;
    std::vector<std::string> names;
    for (const Step& step : journey.Steps())
        names.push_back(step.name);
    return names;
}

bool LoopbackJourney::CanStartAt(const std::string& name) {
    const std::vector<std::string> names = StepNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found != names.end() && found - names.begin() >= kLoginSteps;
}

bool LoopbackJourney::IsStep(const std::string& name) {
    const std::vector<std::string> names = StepNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

JourneyOutcome LoopbackJourney::Run(const JourneyOptions& options) {
    JourneyOutcome outcome;
    LoopbackStartup loopback;
    loopback.OfferResourcePatch(kPatchVersion, kPatchFile, "The first patch of the journey.\n");
    std::string error;
    if (!loopback.Start(&error)) {
        outcome.stoodAt = "start-up with a resource patch";
        outcome.why = error;
        return outcome;
    }
    // The lobby server's price list holds what the shop's data sells for coin as an experience boost.
    if (const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop")) {
        for (const auto& row : shop->GetContainer()) {
            if (row == nullptr || row->itemType != kExpBoostItem || row->costType != ECostType::Coin)
                continue;
            testsupport::LobbyTestServer::Product product;
            product.shopType = kBoostRequestShop;
            product.product = static_cast<std::uint32_t>(row->productId);
            product.costType = row->costType;
            product.amount = static_cast<std::uint32_t>(row->price);
            product.gives = testsupport::LobbyTestServer::Product::ExpBoost;
            product.value = static_cast<std::uint32_t>(row->amount);
            loopback.LobbyServer()->AddProduct(product);
        }
    }
    Journey journey;
    journey.loopback = &loopback;
    std::vector<Step> steps = journey.Steps();
    if (!options.startAt.empty()) {
        // A returning player far in the story: after the start-up and the login the walk goes on at the
        // step named.
        testsupport::TestAccount player =
            testsupport::MakeSampleAccount(kReturningUid, LoopbackStartup::kNickname);
        player.platformToken = LoopbackStartup::kPlatformToken;
        player.user.storyStage = LobbyUI::kLastLockingStage + 1;
        loopback.Book()->Add(player);
        auto from = std::find_if(steps.begin(), steps.end(),
                                 [&options](const Step& step) { return step.name == options.startAt; });
        if (from - steps.begin() > kLoginSteps) steps.erase(steps.begin() + kLoginSteps, from);
    }
    if (!options.lobbySilentAfter.empty()) {
        for (Step& step : steps) {
            if (step.name != options.lobbySilentAfter) continue;
            auto work = step.frame;
            step.frame = [work, &loopback, &journey](Walk& walk) {
                if (!work(walk)) return false;
                walk.Say("the lobby server stops answering");
                loopback.LobbyServer()->Transport().SetSilent(true);
                journey.lobbySilent = true;
                return true;
            };
        }
    }
    Walk walk(std::move(steps), &std::cout);
    // The matches played on the device draw from a source seeded for the journey, under a clock that follows
    // the frames, so that they play alike on every run.
    SeededMatchRandom random(kMatchSeed);
    ScopedRandomSource scopedRandom(&random);

    std::unique_ptr<engine::Application> app = createApplication();
    if (app->run() != 0) {
        outcome.stoodAt = "start-up with a resource patch";
        outcome.why = "the application did not launch";
        loopback.Stop();
        return outcome;
    }
    engine::HostRunner::Options run;
    run.maxFrames = walk.FrameBudget() + 1;
    engine::HostRunner runner(run);
    loopback.Attach(runner);
    runner.setFrameObserver(loopback.FrameObserver([&walk, &journey, &random, &run](std::uint64_t) {
        // The clock runs while a match is shown and starts again from the seed outside one, so that each
        // match draws the same whatever the frames the lobby's replies took before it.
        if (!InMatch()) random.RestartClock();
        random.Advance(run.step);
        walk.Frame();
        journey.AfterFrame(walk);
    }));
    // While a match is played on the device the frames need no reply from the servers; during the online
    // match each frame waits for the servers' replies instead.
    loopback.SetNetworkPauseWanted([&journey] {
        return !InOfflinePlay() && (journey.opponent == nullptr || !journey.opponent->Started());
    });
    runner.setStopCondition([&walk] { return walk.Over(); });
    runner.run();
    std::cout.flush();
    if (journey.opponent != nullptr) journey.opponent->Stop();
    app.reset();
    loopback.Stop();

    outcome.finished = walk.Finished();
    outcome.stoodAt = walk.StoodAt();
    outcome.why = walk.Why();
    if (!walk.Over()) {
        outcome.stoodAt = walk.Current();
        outcome.why = "the frames ran out";
    }
    outcome.frames = walk.FramesRun();
    outcome.stepFrames = walk.StoodAtFrames();
    outcome.stepsReached = walk.StepsReached();
    outcome.steps = walk.StepCount();
    return outcome;
}
