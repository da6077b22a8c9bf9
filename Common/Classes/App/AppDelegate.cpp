/*
 * Runs the application's life cycle over a table, one per engine context, that maps a manager's
 * name to a start-up step and a teardown step. Launch sets up the director, then walks
 * StartupOrder through the table and ends by running the login scene; the destructor walks
 * TeardownOrder through the same table. The two lists hold only names, so the order is kept apart
 * from the work, and SetManager can change a slot without touching either list. The background and
 * foreground handlers form a pair: the first notes a clock reading, the second turns it into
 * seconds for the account and uses it up.
 */
#include "Common/Classes/App/AppDelegate.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "Common/Classes/App/MatchParts.h"
#include "Common/Classes/App/PlatformServices.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/ResourceUpdater.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Platform/GLThreadTasks.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Scene/Director.h"

namespace {

// Either step may be empty. Launch logs an empty initialise step and goes on; the destructor
// passes over an empty teardown without a word.
struct Slot {
    AppDelegate::Step initialize;
    AppDelegate::Step teardown;
};

// Fetched through the accessor (made when it never was), destroyed, deleted, pointer reset.
template <typename T>
void TearDown() {
    T::Instance()->Destroy();
    T::DestroyInstance();
}

std::map<std::string, Slot> DefaultSlots() {
    // The key order of the map has no say in when a step runs. A manager added here takes part in
    // launch only when its name is also in StartupOrder, and in the shutdown only when it is in
    // TeardownOrder.
    std::map<std::string, Slot> slots;
    slots["PopUpManager"] = {[] { PopUpManager::Instance()->Initialize(); }, &TearDown<PopUpManager>};
    // The session, with the parts its matches are played with.
    slots["GameManager"] = {[] {
                                GameManager::Instance()->Initialize();
                                MatchParts::Install(*GameManager::Instance());
                            },
                            [] {
                                // Uninstall calls setters on the session and frees the parts the
                                // session points to, so it has to run while the session still
                                // exists, before TearDown deletes it.
                                MatchParts::Uninstall(*GameManager::Instance());
                                TearDown<GameManager>();
                            }};
    // The network layer with queued delivery: the screens' updates hand its notifications on.
    slots["MessageManager"] = {[] { MessageManager::Instance()->Initialize(false); },
                               &TearDown<MessageManager>};
    slots["IndicatorManager"] = {[] { IndicatorManager::Instance()->Initialize(); },
                                 &TearDown<IndicatorManager>};
    slots["AchievementAlarmManager"] = {[] { AchievementAlarmManager::Instance()->Initialize(); },
                                        &TearDown<AchievementAlarmManager>};
    slots["DataManager"] = {[] { DataManager::Instance()->Initialize(); }, &TearDown<DataManager>};
    slots["StoryModeManager"] = {[] { StoryModeManager::Instance()->Initialize(); },
                                 &TearDown<StoryModeManager>};
    // The platform managers exist from the launch on, so a Java callback never has to make one; what the
    // Java threads hand over runs at the start of each frame.
    slots["HSPManager"] = {[] { HSPManager::Instance()->Initialize(); }, &TearDown<HSPManager>};
    slots["PlatformManager"] = {[] {
                                    PlatformManager::Instance()->Initialize();
                                    GLThreadTasks::Install();
                                    PlatformServices::Install();
                                },
                                [] {
                                    // The reverse of the start-up step: the services come off
                                    // while the platform manager is still there, and only then is
                                    // the manager deleted.
                                    PlatformServices::Uninstall();
                                    TearDown<PlatformManager>();
                                }};
    slots["PurchaseManager"] = {[] { PurchaseManager::Instance()->Initialize(); },
                                &TearDown<PurchaseManager>};
    slots["U8SDKManager"] = {[] { U8SDKManager::Instance()->Initialize(); }, &TearDown<U8SDKManager>};
    // The online services, last: their web requests take the login platform's values. They leave the
    // message manager before it goes, and the lobby's network services (a login installed them) go
    // with them.
    slots["ServiceSystem"] = {
        [] {
            ServiceSystem::Instance()->Initialize();
            ServiceSystem::Instance()->GetAccount().SetPlatformValues(PlatformLoginState::AccountValues());
        },
        [] {
            LobbyServices::UninstallNetwork();
            TearDown<ServiceSystem>();
        }};
    // These three have no start-up step and are not named in StartupOrder, so launch neither
    // initialises them nor logs them as absent. They are listed for their teardown alone.
    slots["SoundManager"] = {nullptr, &TearDown<SoundManager>};
    slots["EffectManager"] = {nullptr, &TearDown<EffectManager>};
    slots["TextManager"] = {nullptr, &TearDown<TextManager>};
    return slots;
}

// The slots of each application.
std::map<std::string, Slot>& Slots() {
    // The flag tells a table that was never filled from one that SetManager has emptied. The
    // defaults go in once per context, and an emptied table stays empty until ResetManagers.
    struct Table {
        bool made = false;
        std::map<std::string, Slot> slots;
    };
    static engine::ContextLocal<Table> tables;
    Table& table = tables.get();
    if (!table.made) {
        table.slots = DefaultSlots();
        table.made = true;
    }
    return table.slots;
}

// The steady clock does not follow changes of the device's wall clock, so setting the time while
// the game is in the background cannot distort the time away. Its zero point is arbitrary: only
// the difference of two readings means anything.
std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The list is made on the first call and the same one is returned from then on. A name without a
// slot is no error, as launch logs it and takes the next one.
const std::vector<std::string>& AppDelegate::StartupOrder() {
    static const std::vector<std::string> order = {
        "PopUpManager",     "GameManager",     "MessageManager",
        "IndicatorManager", "HSPManager",      "AchievementAlarmManager",
        "DataManager",      "PlatformManager", "StoryModeManager",
        "PurchaseManager",  "U8SDKManager",    "ServiceSystem"};
    return order;
}

// This is not the start-up order reversed. ServiceSystem stands before MessageManager because it
// has to leave the message manager while that still exists. HttpDownloader has no default slot, so
// it is passed over unless SetManager filled one.
const std::vector<std::string>& AppDelegate::TeardownOrder() {
    static const std::vector<std::string> order = {"SoundManager",
                                                   "PopUpManager",
                                                   "GameManager",
                                                   "ServiceSystem",
                                                   "MessageManager",
                                                   "EffectManager",
                                                   "IndicatorManager",
                                                   "HttpDownloader",
                                                   "DataManager",
                                                   "TextManager",
                                                   "PurchaseManager",
                                                   "HSPManager",
                                                   "AchievementAlarmManager",
                                                   "PlatformManager",
                                                   "StoryModeManager",
                                                   "U8SDKManager"};
    return order;
}

// Replaces the whole slot: a step passed as empty is stored as empty, and the earlier one is not
// kept. Giving DataManager only an initialise step, for example, leaves it without a teardown.
// With both steps empty the entry is erased, which does nothing for an unknown name.
void AppDelegate::SetManager(const std::string& name, Step initialize, Step teardown) {
    if (!initialize && !teardown) {
        Slots().erase(name);
        return;
    }
    Slots()[name] = {std::move(initialize), std::move(teardown)};
}

// The step is returned as a copy, so it can run even if it changes the slot table itself. An
// unknown name and a slot with an empty step give the same result: a function that tests as false.
AppDelegate::Step AppDelegate::GetInitialize(const std::string& name) {
    auto found = Slots().find(name);
    return found != Slots().end() ? found->second.initialize : Step();
}

AppDelegate::Step AppDelegate::GetTeardown(const std::string& name) {
    auto found = Slots().find(name);
    return found != Slots().end() ? found->second.teardown : Step();
}

void AppDelegate::ResetManagers() {
    Slots() = DefaultSlots();
}

AppDelegate::AppDelegate() : m_clock(&SteadyMilliseconds) {}

// The steps run for the slots that are filled, not for the managers that launch has initialised,
// so an application that never launched runs them too.
AppDelegate::~AppDelegate() {
    for (const std::string& name : TeardownOrder()) {
        if (Step teardown = GetTeardown(name)) teardown();
    }
}

// SetClock may be given an empty function; the steady clock then takes over, so an empty clock is
// never called.
std::int64_t AppDelegate::Now() const {
    return m_clock ? m_clock() : SteadyMilliseconds();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    // The host has attached its view (the frame size) to the director already.
    director.setDesignResolutionSize(engine::kDesignSize);
    director.setDisplayStats(false);
    const DeploymentConfig& config = DeploymentConfig::Current();
    // A missing key does not stop the launch: the warning is logged and start-up goes on.
    if (config.hasTextureKey) {
        director.setPVRTextureKey(config.textureKey[0], config.textureKey[1], config.textureKey[2],
                                  config.textureKey[3]);
    } else {
        engine::logWarning(
            "start-up: the deployment settings give no texture key; protected textures cannot be read");
    }
    // The texture settings are made before the managers start and the interface atlases load, so
    // the first textures read already find them in place.
    director.setPVRImagesHavePremultipliedAlpha(true);
    // A resource patch that a kill interrupted is finished (or dropped) before anything reads its files.
    ResourceUpdater::RecoverInterruptedPatch();
    for (const std::string& name : StartupOrder()) {
        if (Step initialize = GetInitialize(name)) {
            initialize();
        } else {
            engine::log("start-up: %s is not part of this build", name.c_str());
        }
    }
    // About 22.2 ms for each frame.
    director.setAnimationInterval(1.0 / 45.0);
    // The screens outside a match draw from these from the first scene on.
    GameResourceLoader::LoadInterfaceAtlases();
    director.runWithScene(LoginScene::Scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::getInstance();
    director.stopAnimation();
    director.pause();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    engine::NotificationCenter::getInstance().postNotification("close_webview");
    // A second call without a return in between overwrites the stamp, so the time away then counts
    // from the later call.
    m_backgroundStamp = Now();
    m_hasStamp = true;
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::getInstance();
    // Stopped here as well, so that startAnimation begins from a stopped state even when no
    // background call came before.
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    // The resume above does not look at the mute setting, so the muted music has to be stopped
    // after it. In the other order the resume would have the last word.
    if (SoundManager::Instance()->m_bgmMute) audio.stopBackgroundMusic();
    if (!m_hasStamp) return;  // no background stamp yet: no time away to hand on
    // With a stamp of 10000 and a clock now at 12500, 2500 ms are away and the account gets 2.5
    // seconds. A clock that ran backwards gives 0 instead of a negative time.
    const std::int64_t away = std::max<std::int64_t>(0, Now() - m_backgroundStamp);
    // The stamp is used up, so a second foreground call returns above and does not hand on the
    // same time twice.
    m_hasStamp = false;
    OnlineServices::Account()->SetDelayTime(static_cast<float>(static_cast<double>(away) * 0.001));
}
