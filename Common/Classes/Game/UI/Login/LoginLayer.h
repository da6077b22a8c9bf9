// The start-up layer: the first screen of the application and the layer of the login scene.
//
// It shows the U8 SDK logo, clears the session, loads the texts, asks the web server for the current
// application and resource versions, sends the player to the store when the application is outdated,
// patches the resources with a progress panel, loads the texts and tables in the player's language,
// starts the title music and builds the login screen, which takes over. A per-frame update (which
// first pumps the network) and a 1-second tick for the logo drive its states:
//
//   17 constructed      -> 2 (init)
//    2 logo             the first tick shows "U8SDKLogo.png"                        -> 3
//    3 logo wait        each tick counts; the tick that passes WAITING_TIME (the third) runs
//                       ReadyForInitialize and stops the tick                       -> 6
//    6 version request  the version page through the shared downloader            -> 7
//    7 version wait     a reply                                                     -> 8; a failure asks to
//                       retry (notice 81, at most three times), then notice 80 whose OK ends the app
//    8 version check    the version name stored; another application version         -> 9, else 10
//    9 outdated         any answer to notice 84 opens the channel's store page (when the market list
//                       has it and it is a known store address) and ends the application
//   10 resources        the patcher starts, or, when the installed resources are current, -> 12
//   11 patching         the download question (custom two-button notice), then the progress; "2" ends
//                       the application; a patch that fails asks to retry (notice 81) -> 10, then 80
//   12 patched          the search paths become [writable path]                    -> 4
//    4 language         texts and tables loaded in the language, the title music    -> 5
//    5                  no language choice pending                                 -> 13
//   13 login screen     the patch panel hidden, the login screen built             -> 15
//   15 login            the layer only pumps the network
//
// Notice answers come on "NoticePopUpUI": only "1" and "2" answer, and only the notice this layer
// opened last; "0" (a notice being shown) never does. The patch panel's texts go to the progress
// listener too (the host prints them when it runs headless).
// GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Classes/Network/WebReplies.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class PatchGuideUI;
class ResourceUpdater;

class LoginLayer : public engine::Layer {
public:
    enum State : unsigned char {
        STATE_LOGO = 2,
        STATE_LOGO_WAIT = 3,
        STATE_LANGUAGE = 4,
        STATE_LANGUAGE_DONE = 5,
        STATE_REQUEST_VERSION = 6,
        STATE_WAIT_VERSION = 7,
        STATE_CHECK_VERSION = 8,
        STATE_OUTDATED = 9,
        STATE_RESOURCES = 10,
        STATE_PATCHING = 11,
        STATE_PATCHED = 12,
        STATE_BUILD_LOGIN = 13,
        STATE_LOGIN = 15,
        STATE_CONSTRUCTED = 17,
    };

    static constexpr float WAITING_TIME = 2.0f;
    static constexpr int kMaxVersionRetries = 2;  // retry questions answered "1" before notice 80
    static constexpr int kMaxPatchRetries = 2;
    // The version check's own time-out: a server that does not answer soon gets the retry question
    // instead of holding the start-up (a download's time-out is an hour).
    static constexpr double kVersionCheckTimeout = 20.0;
    static constexpr const char* kLogoPicture = "U8SDKLogo.png";
    static constexpr const char* kVersionNotification = "getversion_complete";
    static constexpr const char* kNoticeNotification = "NoticePopUpUI";
    static constexpr int kNoticeRetry = 81;
    static constexpr int kNoticeConnectFailed = 80;
    static constexpr int kNoticeOutdated = 84;
    static constexpr int kNoticeDownload = 106;

    // The login screen's maker (the login area's): built in state 13 with this layer as its owner and
    // added as a child. Without one the layer logs that there is none.
    using LoginScreenFactory = std::function<engine::Node*(LoginLayer* owner)>;
    static void SetLoginScreenFactory(LoginScreenFactory factory);
    // Hears every text and ratio the patch panel shows.
    using ProgressListener = std::function<void(const std::string& text, float ratio)>;
    static void SetProgressListener(ProgressListener listener);
    // Makes the login scene hold this layer.
    static void InstallAsStartupLayer();

    static LoginLayer* create();
    ~LoginLayer() override;
    bool init() override;
    void onExit() override;

    void Update(float dt);
    void UpdateWaitingTime(float dt);

    // The start picture by language ("UI_game_start_en.png" for any unknown language).
    static const char* StartPicture(int language);
    // The language the device's language and country give: always simplified Chinese (1).
    static int GetLanguageCode(const std::string& language, const std::string& country);

    int GetState() const { return m_state; }
    int GetRetryCount() const { return m_retryCount; }
    float GetWaitCounter() const { return m_waitCounter; }
    const _VERSION_INFO& GetVersionInfo() const { return m_versionInfo; }
    ResourceUpdater* GetResourceUpdater() const { return m_updater; }
    PatchGuideUI* GetPatchGuide() const { return m_patchGuide; }
    engine::Label* GetVersionLabel() const { return m_versionLabel; }
    engine::Node* GetLoginScreen() const { return m_loginScreen; }
    // The notice kind whose answer the layer waits for (0: none).
    int GetAwaitedNotice() const { return m_awaitedNotice; }

private:
    LoginLayer() = default;

    void ReadyForInitialize();
    void InitializeGameData();
    int ChosenLanguage() const;
    void LoadDefaultStringFile(int language);
    void ConstructBG(int language);
    void requestVersionInfo();
    void responseCompleted(engine::Ref* object);
    void doNotification(engine::Ref* object);
    void UpdateInformation();
    void CheckCurrentVerion();
    void StartResources();
    void UpdatePatching();
    void FinishPatching();
    void CheckLanguage();
    void LoadDataFile(int language);
    void ConstructUI();
    void EndUpdater();
    void ShowNotice(int kind, bool twoButtons);
    void ShowGuide(const std::string& text, float ratio);
    void OpenStoreAndQuit();

    unsigned char m_state = STATE_CONSTRUCTED;
    ResourceUpdater* m_updater = nullptr;  // retained while patching
    engine::Node* m_loginScreen = nullptr;
    PatchGuideUI* m_patchGuide = nullptr;  // retained
    engine::Label* m_versionLabel = nullptr;
    engine::Sprite* m_logo = nullptr;
    _VERSION_INFO m_versionInfo;
    int m_retryCount = 0;
    int m_patchRetryCount = 0;
    float m_waitCounter = 0.0f;
    int m_awaitedNotice = 0;
    bool m_quitting = false;
};
