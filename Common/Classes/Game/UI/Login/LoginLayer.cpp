/*
 * Takes the application from the logo to the login screen as a state machine held in m_state. The
 * one-second timer runs the logo part and prepares texts, background and observers; the frame
 * timer then carries the version check, patching, data loading and the login screen, one state per
 * frame. Download results and notice answers come in as notifications and move m_state on, and the
 * next frame acts on it. m_awaitedNotice names the notice whose answer is due, and while it is
 * set, version responses and patch polling are held back.
 */
#include "Common/Classes/Game/UI/Login/LoginLayer.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Game/UI/Login/PatchGuideUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/ResourceUpdater.h"
#include "Common/Classes/Util/Definitions.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr const char* kStringFolder = "strings/";
constexpr const char* kTextFile = "systext.kxd";
constexpr const char* kSoundList = "common/sound/soundlist.json";
constexpr int kTitleMusic = 1;

// The function-local static is built on first use, so a factory can be installed from any start-up
// code whatever the order of static initialisation. It is empty until then, which ConstructUI
// checks.
LoginLayer::LoginScreenFactory& ScreenFactory() {
    static LoginLayer::LoginScreenFactory factory;
    return factory;
}

LoginLayer::ProgressListener& Listener() {
    static LoginLayer::ProgressListener listener;
    return listener;
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

}  // namespace

// The factory is shared by the whole process and read only when ConstructUI runs, so it has to be
// set before the start-up reaches STATE_BUILD_LOGIN.
void LoginLayer::SetLoginScreenFactory(LoginScreenFactory factory) {
    ScreenFactory() = std::move(factory);
}

void LoginLayer::SetProgressListener(ProgressListener listener) {
    Listener() = std::move(listener);
}

void LoginLayer::InstallAsStartupLayer() {
    LoginScene::SetStartupLayerFactory([]() -> engine::Layer* { return LoginLayer::create(); });
}

// The layer is returned autoreleased: the caller has to add it to a parent or retain it to keep
// it.
LoginLayer* LoginLayer::create() {
    auto* layer = new LoginLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LoginLayer::~LoginLayer() {
    // onExit does this as well; it is repeated for a layer destroyed without having left a scene.
    // The observers go first so that no notification reaches a layer being taken apart.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    EndUpdater();
    engine::safeRelease(m_patchGuide);
    removeAllChildren();
}

bool LoginLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    // Both timers run from the start, but the frame timer finds no case for the logo states and
    // only updates the online services until the other one hands over.
    schedule(&LoginLayer::Update);
    schedule(&LoginLayer::UpdateWaitingTime, 1.0f);
    m_state = STATE_LOGO;
    return true;
}

// The timers are started in init() and not in onEnter(), so leaving the scene ends the start-up
// for this layer, including a running patch.
void LoginLayer::onExit() {
    unschedule(&LoginLayer::Update);
    unschedule(&LoginLayer::UpdateWaitingTime);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    EndUpdater();
    engine::Layer::onExit();
}

const char* LoginLayer::StartPicture(int language) {
    switch (language) {
        case NOTIONAL_KOR:
            return "UI_game_start.png";
        case NOTIONAL_CHN:
            return "UI_game_start_ch.png";
        case NOTIONAL_TWN:
            return "UI_game_start_twn.png";
        case NOTIONAL_ENG:
            return "UI_game_start_en.png";
        case NOTIONAL_JPN:
            return "UI_game_start_jp.png";
        default:
            return "UI_game_start_en.png";
    }
}

// Neither argument is used: with no stored language the start-up is in Chinese, whatever the
// device reports.
int LoginLayer::GetLanguageCode(const std::string&, const std::string&) {
    return NOTIONAL_CHN;
}

// ---------------------------------------------------------------------------------------------------
// The two timers

void LoginLayer::UpdateWaitingTime(float) {
    if (m_state == STATE_LOGO) {
        m_logo = engine::Sprite::create(kLogoPicture);
        const engine::Size win = engine::Director::getInstance().getWinSize();
        m_logo->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
        addChild(m_logo, 0);
        m_state = STATE_LOGO_WAIT;
    } else if (m_state == STATE_LOGO_WAIT) {
        // Ticks are counted, not elapsed time. The comparison is strict, so a counter equal to
        // WAITING_TIME still waits one more tick.
        m_waitCounter += 1.0f;
        if (m_waitCounter > WAITING_TIME) {
            unschedule(&LoginLayer::UpdateWaitingTime);
            // This must come before the state changes: it registers the observer for the version
            // response, and the request goes out as soon as Update sees STATE_REQUEST_VERSION.
            ReadyForInitialize();
            m_state = STATE_REQUEST_VERSION;
        }
    }
}

void LoginLayer::Update(float dt) {
    // The services are driven in every state, before the switch, so they keep running behind the
    // notices and the login screen.
    OnlineServices::Update(dt);
    switch (m_state) {
        case STATE_REQUEST_VERSION:
            requestVersionInfo();
            // STATE_WAIT_VERSION has no case here: only responseCompleted, or the answer to the
            // retry notice, leads out of it.
            m_state = STATE_WAIT_VERSION;
            break;
        case STATE_CHECK_VERSION:
            // The version label is filled before the comparison, so an outdated application shows
            // its version behind the notice too.
            UpdateInformation();
            CheckCurrentVerion();
            break;
        case STATE_RESOURCES:
            StartResources();
            break;
        case STATE_PATCHING:
            UpdatePatching();
            break;
        case STATE_PATCHED:
            FinishPatching();
            m_state = STATE_LANGUAGE;
            break;
        case STATE_LANGUAGE:
            CheckLanguage();
            m_state = STATE_LANGUAGE_DONE;
            break;
        case STATE_LANGUAGE_DONE:
            // Lets one frame pass between loading the data and building the login screen.
            m_state = STATE_BUILD_LOGIN;
            break;
        case STATE_BUILD_LOGIN:
            // The panel is only hidden; the layer keeps its reference until it is destroyed.
            if (m_patchGuide != nullptr) m_patchGuide->setVisible(false);
            ConstructUI();
            m_state = STATE_LOGIN;
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// The end of the logo wait

void LoginLayer::ReadyForInitialize() {
    InitializeGameData();
    auto& files = engine::FileUtils::getInstance();
    // The writable folder is listed first, so a file downloaded there is found ahead of the one of
    // the same name in "defaults/".
    files.setSearchPaths({files.getWritablePath(), "defaults/"});
    const int language = ChosenLanguage();
    LoadDefaultStringFile(language);
    ConstructBG(language);
    auto& center = engine::NotificationCenter::getInstance();
    center.addObserver(this, &LoginLayer::doNotification, kNoticeNotification);
    center.addObserver(this, &LoginLayer::responseCompleted, kVersionNotification);
    SoundManager::Instance()->InitializeFromJSON(kSoundList);
}

void LoginLayer::InitializeGameData() {
    // The session exists once the application has initialised it; there is nothing to clear before.
    if (GameManager::HasInstance()) GameManager::Instance()->Clear();
    OnlineServices::Account()->Clear();
    // The lobby and room services offer no clearing of their own here: their pending words are reset.
    OnlineServices::Lobby()->ResetStatus();
    OnlineServices::Room()->ResetStatus();
}

// The fallback is computed only while nothing is stored. LoadDefaultStringFile writes the result
// back, so the later call from CheckLanguage reads the same language from the settings.
int LoginLayer::ChosenLanguage() const {
    int language =
        engine::UserDefault::getInstance().getIntegerForKey(Definitions::kLanguageKey, NOTIONAL_NONE);
    if (language == NOTIONAL_NONE) {
        ILoginPlatform* platform = LoginPlatform::Get();
        language = GetLanguageCode(platform->GetDeviceLanguage(), platform->GetCountryCode());
    }
    return language;
}

// These texts serve the version check and patching; LoadDataFile replaces them with those of the
// data folder afterwards. The language is stored even when its texts fail to load.
void LoginLayer::LoadDefaultStringFile(int language) {
    TextManager* texts = TextManager::Instance();
    texts->Destroy();
    if (!texts->InitializeFromJSON(kStringFolder, kTextFile, static_cast<NOTIONALCODE>(language), true))
        engine::logWarning("start-up: the texts of language %d could not be loaded", language);
    auto& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(Definitions::kLanguageKey, language);
    settings.flush();
    ReleaseParserManager();
}

void LoginLayer::ConstructBG(int language) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Sprite* background = engine::Sprite::create(StartPicture(language));
    background->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
    // The logo is not removed: the background has the same z-order 0 but is added later, so it is
    // drawn over it.
    addChild(background, 0);

    m_versionLabel = engine::Label::createWithSystemFont("", "Helvetica-Bold", 14);
    // Anchored at its right edge, the label ends at x = 790 and a longer version text grows to the
    // left.
    m_versionLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    m_versionLabel->setPosition(engine::Vec2(790.0f, 30.0f));
    addChild(m_versionLabel, 2);

    PatchGuideUI* guide = PatchGuideUI::Load(this);
    if (guide != nullptr) {
        // Kept with a reference of its own, besides the one its parent holds, because later states
        // still write to it; the destructor releases it.
        engine::safeAssign(m_patchGuide, guide);
        addChild(m_patchGuide, 2);
    }
}

// ---------------------------------------------------------------------------------------------------
// The version check

void LoginLayer::requestVersionInfo() {
    HttpDownloader* downloader = HttpDownloader::SharedInstance();
    downloader->Initialize();
    downloader->SetURL(LoginPlatform::Get()->GetVersionCheckUrl());
    // The downloader reports back by posting this notification name, the one responseCompleted
    // observes, so the tag has to be set before the download starts.
    downloader->SetNotifyTag(kVersionNotification);
    downloader->SetTimeout(kVersionCheckTimeout);
    downloader->StartDownload();
}

void LoginLayer::responseCompleted(engine::Ref* object) {
    // Also drops a second response while a retry notice is open, which would otherwise stack
    // another notice on top.
    if (m_state != STATE_WAIT_VERSION || m_awaitedNotice != 0) return;  // not asked for now
    auto* downloader = dynamic_cast<HttpDownloader*>(object);
    if (downloader == nullptr) return;
    const _RESPONSE_DATA& response = downloader->GetResponseData();
    // Starts as the transport's error; when the download succeeded but its content cannot be
    // decoded, the decoder can put its own reason here.
    std::string error = response.errorText;
    if (response.succeeded &&
        DecodeVersionInfo(response.data, response.length, LoginPlatform::Get()->GetU8Channel(), m_versionInfo,
                          &error)) {
        LoginPlatform::Get()->SetReviewMarkets(m_versionInfo.markets);
        m_state = STATE_CHECK_VERSION;
        return;
    }
    engine::logWarning("start-up: the version check failed: %s", error.c_str());
    // A count equal to the limit still offers a retry. With a limit of 2, failures at counts 0, 1
    // and 2 ask again and one at count 3 ends in the final notice.
    if (m_retryCount <= kMaxVersionRetries) {
        ShowNotice(kNoticeRetry, true);
    } else {
        ShowNotice(kNoticeConnectFailed, false);
    }
}

void LoginLayer::UpdateInformation() {
    ILoginPlatform* platform = LoginPlatform::Get();
    const std::string version = platform->GetVersionName();
    platform->SetDeviceInformation(version, platform->GetUUID());
    if (m_versionLabel != nullptr) m_versionLabel->setString(version);
}

void LoginLayer::CheckCurrentVerion() {
    // The texts are compared for equality, not order: an application newer than the server's
    // version is treated as outdated too.
    if (LoginPlatform::Get()->GetVersionName() != m_versionInfo.version) {
        ShowNotice(kNoticeOutdated, false);
        // Update has no case for this state, so the start-up rests here until the notice is
        // answered.
        m_state = STATE_OUTDATED;
    } else {
        m_state = STATE_RESOURCES;
    }
}

void LoginLayer::OpenStoreAndQuit() {
    // Keeps a repeated call from opening the store page twice.
    if (m_quitting) return;
    m_quitting = true;
    ILoginPlatform* platform = LoginPlatform::Get();
    if (m_versionInfo.markets.empty()) {
        engine::logWarning("start-up: no store page for this channel");
    } else if (!LoginPlatform::IsKnownStoreUrl(m_versionInfo.markets.front().url)) {
        // The address comes from the server, so it is opened only if it is a known store page. In
        // all three branches the application then ends.
        engine::logWarning("start-up: the store page named by the server is not a known store address");
    } else {
        platform->OpenStorePage(m_versionInfo.markets.front().url);
    }
    platform->EndApplication();
}

// ---------------------------------------------------------------------------------------------------
// Patching

void LoginLayer::StartResources() {
    ShowGuide(Text("updater_msg_check_resource_ver"), 0.0f);
    // After a failed round an updater may still be held; it has to end before the pointer is
    // overwritten.
    EndUpdater();
    m_updater = ResourceUpdater::create();
    // This reference is given back by EndUpdater, so every way out of patching has to go through
    // it.
    m_updater->retain();
    m_updater->init(m_versionInfo.resourceUrl, m_versionInfo.resourceVersion);
    // Resources that are already current skip the download and go straight to STATE_PATCHED.
    if (m_updater->CheckVersion(m_versionInfo.resourceVersion)) {
        m_state = STATE_PATCHED;
    } else {
        m_updater->Start();
        m_state = STATE_PATCHING;
    }
}

void LoginLayer::UpdatePatching() {
    // The updater stays in its failed state until the player answers, so without this test a new
    // notice would open on every frame.
    if (m_updater == nullptr || m_awaitedNotice != 0) return;
    switch (m_updater->GetState()) {
        case ResourceUpdater::STATE_READY: {
            const std::string text =
                FormatString(Text("ui_notice_resource_download_warning"), m_updater->GetTotalSize());
            NoticePopUpUI::Load("ui_notice_common_title", text, true, this);
            // This notice is opened by text rather than by number and so bypasses ShowNotice; the
            // awaited kind has to be set by hand for doNotification to recognise the answer.
            m_awaitedNotice = kNoticeDownload;
            // Leaves STATE_READY so that the question is asked once; the download itself waits for
            // the answer.
            m_updater->SetState(ResourceUpdater::STATE_AGREEING);
            break;
        }
        case ResourceUpdater::STATE_COMPLETE:
            m_state = STATE_PATCHED;
            break;
        case ResourceUpdater::STATE_DOWNLOADING: {
            const int percent = m_updater->GetProgressRate();
            // The index counts from 0 and is shown from 1: the first of 3 patches at 45 percent
            // gives the numbers 1, 3 and 45 and a bar ratio of 0.45.
            ShowGuide(FormatString(Text("updater_msg_progressing_format"),
                                   static_cast<int>(m_updater->GetCurrentIndex()) + 1,
                                   static_cast<int>(m_updater->GetPatchCount()), percent),
                      static_cast<float>(percent) * 0.01f);
            break;
        }
        case ResourceUpdater::STATE_FAILED:
            engine::logWarning("start-up: patching failed: %s", m_updater->GetFailureReason().c_str());
            // The same limit rule as for the version check, in another form: a count equal to
            // kMaxPatchRetries still gets a retry. The two counters are separate.
            if (m_patchRetryCount < kMaxPatchRetries + 1) {
                ShowNotice(kNoticeRetry, true);
            } else {
                ShowNotice(kNoticeConnectFailed, false);
            }
            break;
        default:
            break;
    }
}

void LoginLayer::FinishPatching() {
    ShowGuide(Text("updater_msg_lastversion"), 0.0f);
    auto& files = engine::FileUtils::getInstance();
    // The list is emptied before the updater ends and then set to the writable folder alone, so
    // "defaults/" is no longer listed when the data is loaded.
    files.setSearchPaths({});
    EndUpdater();
    files.setSearchPaths({files.getWritablePath()});
}

void LoginLayer::EndUpdater() {
    if (m_updater == nullptr) return;
    m_updater->End();
    engine::safeRelease(m_updater);
}

// ---------------------------------------------------------------------------------------------------
// Language, data and the login screen

void LoginLayer::CheckLanguage() {
    const int language = ChosenLanguage();
    LoadDataFile(language);
    SoundManager* sound = SoundManager::Instance();
    // The sound list was read once before patching; it is read again because the patch may have
    // brought a newer one.
    sound->InitializeFromJSON(kSoundList);
    sound->SetBGMType(1);
    sound->SetBGM(kTitleMusic, true);
}

void LoginLayer::LoadDataFile(int language) {
    TextManager* texts = TextManager::Instance();
    DataManager* data = DataManager::Instance();
    texts->Destroy();
    data->Destroy();
    if (!texts->InitializeFromJSON(DataManager::kDataFolder, kTextFile, static_cast<NOTIONALCODE>(language),
                                   true))
        engine::logWarning("start-up: the texts of language %d could not be loaded", language);
    // The tables are initialised only if they could be read. A failure is logged and the start-up
    // goes on to the login screen regardless.
    if (!data->InitializeFromJSON(DataManager::kDataFolder) || !data->InitializeData())
        engine::logError("start-up: the data tables could not be loaded");
    auto& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(Definitions::kLanguageKey, language);
    settings.flush();
    ReleaseParserManager();
}

void LoginLayer::ConstructUI() {
    // In this case and when the factory returns null, the state still becomes STATE_LOGIN, so the
    // attempt is made once and not on every frame.
    if (!ScreenFactory()) {
        engine::log("start-up: done; this build has no login screen");
        return;
    }
    m_loginScreen = ScreenFactory()(this);
    if (m_loginScreen == nullptr) {
        engine::logError("start-up: the login screen could not be built");
        return;
    }
    addChild(m_loginScreen);
}

// ---------------------------------------------------------------------------------------------------
// Notices and the panel

void LoginLayer::ShowNotice(int kind, bool twoButtons) {
    NoticePopUpUI::Load(kind, twoButtons, this);
    // A single kind is remembered, so only one notice can be awaited at a time.
    m_awaitedNotice = kind;
}

void LoginLayer::doNotification(engine::Ref* object) {
    auto* value = dynamic_cast<engine::String*>(object);
    if (value == nullptr) return;
    const std::string& answer = value->getString();
    if (answer != "1" && answer != "2") return;  // "0": a notice was shown, no answer
    const int notice = m_awaitedNotice;
    if (notice == 0 || notice == kNoticeConnectFailed) return;  // notice 80 ends the application itself
    // Cleared before the switch because a case may open another notice, whose kind must survive.
    // Clearing it afterwards would lose that one's answer.
    m_awaitedNotice = 0;
    const bool yes = answer == "1";
    switch (notice) {
        case kNoticeRetry:
            // The version check and patching share this notice; the state tells which of them
            // failed. Refusing the retry leads to the final notice in both cases.
            if (m_state == STATE_WAIT_VERSION) {
                if (yes) {
                    ++m_retryCount;
                    m_state = STATE_REQUEST_VERSION;
                } else {
                    ShowNotice(kNoticeConnectFailed, false);
                }
            } else if (m_state == STATE_PATCHING) {
                if (yes) {
                    ++m_patchRetryCount;
                    EndUpdater();
                    // StartResources builds a fresh updater on the next frame, so the resource
                    // version is checked again before anything is downloaded.
                    m_state = STATE_RESOURCES;
                } else {
                    ShowNotice(kNoticeConnectFailed, false);
                }
            }
            break;
        case kNoticeOutdated:
            // Either answer leads here, so an outdated application cannot be continued.
            OpenStoreAndQuit();
            break;
        case kNoticeDownload:
            if (m_updater == nullptr) break;
            if (yes) {
                m_updater->startDownload();
            } else {
                // Marks the application as ending, so OpenStoreAndQuit would do nothing after
                // this.
                m_quitting = true;
                LoginPlatform::Get()->EndApplication();
            }
            break;
        default:
            break;
    }
}

void LoginLayer::ShowGuide(const std::string& text, float ratio) {
    if (m_patchGuide != nullptr) {
        // Patching calls this every frame, so an unchanged text and ratio return early and the
        // listener is not told either. A ratio above 1 is compared as 1: 1.2 matches a panel
        // holding 1. Without a panel the listener hears every call.
        if (m_patchGuide->GetText() == text && m_patchGuide->GetRatio() == (ratio > 1.0f ? 1.0f : ratio))
            return;
        m_patchGuide->Set(text, ratio);
    }
    if (Listener()) Listener()(text, ratio);
}
