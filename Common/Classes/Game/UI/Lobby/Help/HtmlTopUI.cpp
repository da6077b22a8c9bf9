/*
 * Shows a web page under a title bar and remembers per scene that the page was seen. Set picks the
 * title and address for a scene and opens a web view; Close stores the seen mark, removes the view
 * and tells the owner or, without one, posts a notification. HelpKey names the settings entry for
 * both CheckHelp and Close, so the mark that is written is the one read later. The notice and
 * option help pages come from a server and carry session data, while the other scenes use local
 * files named in the "help" table.
 */
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/Login/WebPages.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Network/WebProtocol.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"

namespace {

// The keyword of each scene's page, 1 to 17.
const char* const kSceneKeys[EHelpScene::Count] = {"",
                                                   "LORDINFO",
                                                   "CHANGELORD",
                                                   "COMPOSELORD",
                                                   "COMBINELORD",
                                                   "CHANGEGENERAL",
                                                   "UPGRADEGENERAL",
                                                   "CHANGEDICE",
                                                   "CHANGECUP",
                                                   "CHANGELORDINSHOP",
                                                   "CHANGEDICEINSHOP",
                                                   "CHANGECUPINSHOP",
                                                   "LORDUPGRADE",
                                                   "LORDCHANGEUPGRADE",
                                                   "VIP",
                                                   "UNIFICATION",
                                                   "OPTION_CS",
                                                   "NOTICE"};

// The row found need not belong to the scene asked for, so a caller to whom that matters has to
// compare row->scene, as HelpKey does. A missing table gives null.
const _HELP_DATA* RowOf(int scene) {
    const auto* help = DataManager::Instance()->GetTable<HelpData>("help");
    return help != nullptr ? help->GetDataFromScene(scene) : nullptr;
}

std::string LanguageCode() {
    return TextManager::Instance()->GetLanguageCodeToString();
}

}  // namespace

HtmlTopUI::HtmlTopUI() {
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_btnExit", _btnExit);
}

HtmlTopUI* HtmlTopUI::create() {
    return CreateScreen(new HtmlTopUI());
}

HtmlTopUI* HtmlTopUI::Load(engine::Node* owner) {
    return ReadScreen<HtmlTopUI>(kLoaderName, kLayoutFile, owner);
}

HtmlTopUI::~HtmlTopUI() {
    // The view is retained by this object, so it has to be taken down here in case the screen goes
    // away without Close.
    RemoveWebView();
    m_members.ReleaseAll();
}

bool HtmlTopUI::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void HtmlTopUI::onEnter() {
    engine::Layer::onEnter();
    // The flag in the shared lobby state is true exactly while this layer is on stage; onExit
    // clears it however the page was left.
    ServiceSystem::Instance()->GetLobby().webPageOpen = true;
}

void HtmlTopUI::onExit() {
    ServiceSystem::Instance()->GetLobby().webPageOpen = false;
    engine::Layer::onExit();
}

std::string HtmlTopUI::HelpKey(int scene) {
    const _HELP_DATA* row = RowOf(scene);
    // The table's keyword wins, but only when the row is really the scene's own. Otherwise the
    // built-in list answers: scene 14 without a row gives "VIP".
    if (row != nullptr && row->scene == scene && scene != EHelpScene::None) return row->keyword;
    if (scene > EHelpScene::None && scene < EHelpScene::Count) return kSceneKeys[scene];
    // A scene of no page at all falls back to the first row, as its page does.
    return row != nullptr ? row->keyword : std::string();
}

bool HtmlTopUI::CheckHelp(int scene) {
    const std::string key = HelpKey(scene);
    // With no key there is nothing to look up, so the page counts as not seen, like one whose key
    // was never written.
    if (key.empty()) return false;
    return engine::UserDefault::getInstance().getBoolForKey(key.c_str(), false);
}

const char* HtmlTopUI::TitleKey(int scene) {
    if (scene == EHelpScene::Notice) return "ui_lobby_notice";
    if (scene == EHelpScene::OptionHelp) return "ui_option_help";
    return "ui_help_title";
}

// Builds the address of a scene's page. An empty result means there is nothing to show, and Set
// then leaves the view closed.
std::string HtmlTopUI::PageUrl(int scene) {
    const std::string language = LanguageCode();
    if (scene == EHelpScene::Notice || scene == EHelpScene::OptionHelp) {
        MessageManager* messages = MessageManager::Instance();
        const Account& account = ServiceSystem::Instance()->GetAccount();
        std::string url;
        if (scene == EHelpScene::Notice) {
            // Each value is escaped, since a character such as '&' or '=' in it would otherwise be
            // read as part of the query's structure.
            url = messages->GetNoticePageURL() + "?id=" + WebUrls::EscapeQueryValue(account.sessionUserId) +
                  "&se=" + WebUrls::EscapeQueryValue(account.sessionKey) +
                  "&la=" + WebUrls::EscapeQueryValue(language);
        } else {
            // Here the language is part of the file name: "en" makes the address end in "en.php"
            // before the query. The id is the account's numeric uid, not the sessionUserId used
            // for the notice page.
            url = messages->GetCustomerCenterURLPrefix() + language +
                  ".php?id=" + WebUrls::EscapeQueryValue(std::to_string(account.userInfo.uid)) +
                  "&se=" + WebUrls::EscapeQueryValue(account.sessionKey);
        }
        // The session key travels in the query: only over https.
        return WebUrls::IsSecureUrl(url) ? url : std::string();
    }
    const _HELP_DATA* row = RowOf(scene);
    if (row == nullptr) return std::string();
    // The local file name is put together from the row's base name, the language and the
    // extension, so each language has its own file.
    return WebPages::LocalPageUrl(row->folder,
                                  WebPages::LocalFileName(row->baseName, language, row->extension));
}

void HtmlTopUI::RemoveWebView() {
    // Set, Close and the destructor all call this, often with no view left, so null has to be
    // accepted.
    if (m_webView == nullptr) return;
    m_webView->removeWebView();
    engine::safeRelease(m_webView);
}

void HtmlTopUI::Set(int scene) {
    // The scene is kept because Close needs it to find the settings key.
    m_scene = scene;
    // The old view goes first; otherwise a second Set would overwrite the pointer and lose the
    // only hold on it.
    RemoveWebView();
    m_webView = QXWebView::create();
    // create's result is kept beyond this call, so it needs a hold of its own, which RemoveWebView
    // gives back.
    m_webView->retain();
    if (_tTitle != nullptr) _tTitle->setString(TextManager::Instance()->GetText(TitleKey(scene)));
    const std::string url = PageUrl(scene);
    if (url.empty()) {
        // Nothing about the address is logged: a server page's would carry the session key.
        engine::logWarning("help page: the page of scene %d cannot be shown (no page, or not over https)",
                           scene);
        return;
    }
    // The web view is placed in screen pixels, not in layout points, so the page area is converted
    // and the frame size is passed along with it.
    const WebPages::PixelRect rect = WebPages::ScreenRect(kPageX, kPageTop, kPageWidth, kPageHeight);
    m_webView->showWebView(url.c_str(), rect.x, rect.y, rect.width, rect.height, rect.frameWidth,
                           rect.frameHeight, scene == EHelpScene::OptionHelp);
}

void HtmlTopUI::Close() {
    // None has to be excluded here: HelpKey falls back to the first row for it, and that row's
    // page would be marked as seen.
    if (m_scene != EHelpScene::None) {
        const std::string key = HelpKey(m_scene);
        if (!key.empty()) {
            engine::UserDefault& settings = engine::UserDefault::getInstance();
            settings.setBoolForKey(key.c_str(), true);
            // Written out at once, so the mark does not depend on a later save.
            settings.flush();
        }
    }
    // The view is removed before anyone is told, so that it is gone when the owner or an observer
    // reacts.
    RemoveWebView();
    if (m_owner != nullptr) {
        // The owner may drop this screen inside the callback, so no member may be used after it.
        // With an owner set, the notification is not posted.
        m_owner->Callback(kClosedCallback, this);
    } else {
        engine::NotificationCenter::getInstance().postNotification(kCloseNotification);
    }
}

void HtmlTopUI::onBtn_Exit(engine::Ref*, engine::ControlEvent) {
    Close();
}

bool HtmlTopUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler HtmlTopUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Exit", HtmlTopUI::onBtn_Exit);
    return {};
}
