#include "Common/Classes/Manager/MessageManager.h"

#include <algorithm>
#include <cstring>

#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/Mutex.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"

namespace {

const std::string kNoPath;
const std::string kNoSource;

// The connection of the notification this thread is delivering (null outside a delivery).
thread_local const std::string* t_source = nullptr;

// Names the source for the observers while it lives.
class SourceScope {
public:
    explicit SourceScope(const std::string& source) : m_previous(t_source) { t_source = &source; }
    ~SourceScope() { t_source = m_previous; }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

private:
    const std::string* m_previous;
};
// The platform kind of no login platform.
constexpr int kNoPlatform = 6;

}  // namespace

MessageManager::MessageManager() {
    Mutex::Initialize(&m_queueMutex);
}

MessageManager::~MessageManager() {
    Destroy();
    Mutex::Destroy(&m_queueMutex);
}

void MessageManager::Initialize() {
    Initialize(true);
}

bool MessageManager::Initialize(bool direct) {
    ENGINE_ASSERT_GL_THREAD();
    m_network.SetWebParameterSource(this);
    const bool started = m_network.Initalize(this);
    MakePageURLs();
    m_network.AddHttpClient(HTTP_SERVER, m_httpServerURL);
    m_direct = direct;
    MakeProtocolTable();
    m_initialized = true;
    return started;
}

void MessageManager::Destroy() {
    m_network.Destroy();
    m_initialized = false;
}

void MessageManager::RequestHTTP(HTTPProtocol::Type type) {
    ENGINE_ASSERT_GL_THREAD();
    if (!m_initialized) {
        engine::logWarning("web request %d not sent: the message manager is not initialised", type);
        return;
    }
    m_network.Request(HTTP_SERVER, GetProtocolPath(type), type);
}

WebRequestParameters MessageManager::GetWebRequestParameters() {
    WebRequestParameters values;
    values.platformKind = kNoPlatform;
    values.linkingKind = kNoPlatform;
    values.versionName = m_appVersion;
    values.countryCode = m_countryCode;
    values.languageCode = TextManager::Instance()->GetLanguageCodeToString();
    if (m_webAccount != nullptr) m_webAccount->FillWebAccountValues(values);
    return values;
}

void MessageManager::MakeProtocolTable() {
    m_protocolTable[HTTPProtocol::LobbyServerInfo] = "lb/lb.php";
    m_protocolTable[HTTPProtocol::PlatformLogin] = "platform/plogin.php";
    m_protocolTable[HTTPProtocol::PlatformJoin] = "platform/pjoin.php";
    m_protocolTable[HTTPProtocol::PlatformMapping] = "platform/pmapping.php";
    m_protocolTable[HTTPProtocol::PlatformMappingSelect] = "platform/pmapping_select.php";
    m_protocolTable[HTTPProtocol::CustomerCenter] = "cscenter/cs_submit.php";
}

void MessageManager::MakePageURLs() {
    std::string address = DeploymentConfig::Current().webBaseUrl;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    m_httpServerURL = address + "/morvel";
    m_noticePageURL = m_httpServerURL + "/notice/notice.php";
    m_versionPageURLPrefix = m_httpServerURL + "/version/version_";
    m_customerCenterURLPrefix = m_httpServerURL + "/cscenter/cs_";
}

std::string MessageManager::GetVersionPageURL() const {
    return m_versionPageURLPrefix + m_appVersion + ".html";
}

const std::string& MessageManager::GetProtocolPath(int type) const {
    if (type < 0 || type >= HTTPProtocol::Count) return kNoPath;
    return m_protocolTable[type];
}

void MessageManager::RegisterObjerver(IMessageObjerver* observer) {
    ENGINE_ASSERT_GL_THREAD();
    if (observer != nullptr) m_observers.push_back(observer);
}

void MessageManager::UnregisterObjerver(IMessageObjerver* observer) {
    ENGINE_ASSERT_GL_THREAD();
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

std::size_t MessageManager::GetRegistrationCount(const IMessageObjerver* observer) const {
    return static_cast<std::size_t>(std::count(m_observers.begin(), m_observers.end(), observer));
}

void MessageManager::ConnectToLobbyServer(const std::string& host, int port) {
    m_network.AddENetClient(LOBBY_SERVER, host, port);
}

void MessageManager::ConnectToGameServer(const std::string& host, int port) {
    m_network.AddENetClient(GAME_SERVER, host, port);
}

void MessageManager::DisconnectToLobbyServer() {
    m_network.RemoveENetClient(LOBBY_SERVER);
}

void MessageManager::DisconnectToGameServer() {
    m_network.RemoveENetClient(GAME_SERVER);
}

bool MessageManager::IsConnectedLobbyServer() const {
    return m_network.IsConnected(LOBBY_SERVER);
}

bool MessageManager::IsConnectedGameServer() const {
    return m_network.IsConnected(GAME_SERVER);
}

const std::string& MessageManager::GetNotificationSource() {
    return t_source != nullptr ? *t_source : kNoSource;
}

void MessageManager::Notify(ENetworkNoti::Type type, const void* data, const std::string& source) {
    SourceScope scope(source);
    Notify(type, data);
}

void MessageManager::Notify(ENetworkNoti::Type type, const void* data) {
    // A copy: an observer may register or unregister observers while it is called. One removed meanwhile
    // is skipped (it may be gone); each remaining entry is called once per registration.
    const std::vector<IMessageObjerver*> observers = m_observers;
    for (std::size_t i = 0; i < observers.size(); ++i) {
        IMessageObjerver* observer = observers[i];
        const auto registered = std::count(m_observers.begin(), m_observers.end(), observer);
        const auto earlier =
            std::count(observers.begin(), observers.begin() + static_cast<long>(i), observer);
        if (earlier >= registered) continue;
        observer->OnNotificed(type, data);
    }
}

void MessageManager::Deliver(const _NotificationData& record) {
    if (record.kind == _NotificationData::HttpRecord) {
        Notify(record.type, &static_cast<const _HTTPData&>(record).response);
    } else {
        const auto& payload = static_cast<const _PayloadData&>(record);
        Notify(record.type, payload.payload.bytes, payload.source);
    }
}

void MessageManager::Notify() {
    ENGINE_ASSERT_GL_THREAD();
    if (m_queued.load(std::memory_order_acquire) == 0) return;
    std::list<std::shared_ptr<_NotificationData>> pending;
    {
        Mutex lock(&m_queueMutex);
        pending.swap(m_queue);
        m_queued.store(0, std::memory_order_release);
    }
    for (const auto& record : pending)
        Deliver(*record);
}

void MessageManager::Clear() {
    Mutex lock(&m_queueMutex);
    m_queue.clear();
    m_queued.store(0, std::memory_order_release);
}

std::size_t MessageManager::GetQueueSize() const {
    return m_queued.load(std::memory_order_acquire);
}

void MessageManager::PushNotificationData(ENetworkNoti::Type type, const ServerProtocol::_payload* payload,
                                          const std::string& source) {
    auto record = std::make_shared<_PayloadData>();
    record->kind = _NotificationData::PayloadRecord;
    record->type = type;
    record->source = source;
    if (payload != nullptr) {
        record->payload = *payload;
    } else {
        std::memset(record->payload.bytes, 0, sizeof(record->payload.bytes));
    }
    Mutex lock(&m_queueMutex);
    m_queue.push_back(std::move(record));
    m_queued.store(m_queue.size(), std::memory_order_release);
}

void MessageManager::PushNotificationData(ENetworkNoti::Type type, const _HTTPResponseData* response) {
    auto record = std::make_shared<_HTTPData>();
    record->kind = _NotificationData::HttpRecord;
    record->type = type;
    if (response != nullptr) record->response = *response;
    Mutex lock(&m_queueMutex);
    m_queue.push_back(std::move(record));
    m_queued.store(m_queue.size(), std::memory_order_release);
}

// receive thread (or the GL thread for a connection that could not be attempted)
void MessageManager::OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) {
    OnReceiveFrom(kNoSource, type, payload);
}

// receive thread (or the GL thread for a connection that could not be attempted)
void MessageManager::OnReceiveFrom(const std::string& connection, ENetworkNoti::Type type,
                                   const ServerProtocol::_payload* payload) {
    if (m_direct) {
        Notify(type, payload != nullptr ? payload->bytes : nullptr, connection);
    } else {
        PushNotificationData(type, payload, connection);
    }
}

void MessageManager::OnHttpResponse(int httpType, std::string text, bool failed) {
    ENGINE_ASSERT_GL_THREAD();
    const ENetworkNoti::Type type = failed ? ENetworkNoti::HttpFailure : ENetworkNoti::HttpReply;
    _HTTPResponseData record;
    record.httpType = httpType;
    record.text = std::move(text);
    if (m_direct) {
        Notify(type, &record);
    } else {
        PushNotificationData(type, &record);
    }
}

void MessageManager::SendPayload(RequestServer server, const PayloadWriter& writer, const char* signature) {
    ENGINE_ASSERT_GL_THREAD();
    const unsigned command = writer.Command();
    if (!writer.Ok()) {
        engine::logError("request %u %s was not sent: %s", command, signature, writer.Error().c_str());
        return;
    }
    for (std::size_t offset : writer.CutTextOffsets()) {
        engine::logWarning("request %u %s: the text at offset %zu was cut to its field", command, signature,
                           offset);
    }
    m_network.SendENet(server == RequestServer::Lobby ? LOBBY_SERVER : GAME_SERVER, writer.Payload());
    PrintCommandLog(writer.Command(), signature);
}

void MessageManager::PrintCommandLog(ServerProtocol::command_t command, const char* signature) {
    if (m_commandLog) engine::log("request %u %s", static_cast<unsigned>(command), signature);
}

void MessageManager::ReportHttpFailure(HTTPProtocol::Type type, const std::string& error) {
    OnHttpResponse(type, error, true);
}
