#include "Common/Classes/Network/GameRoom.h"

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"

GameRoom::~GameRoom() = default;

void GameRoom::Initialize() {
    MessageManager* messages = MessageManager::Instance();
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    Clear();
}

void GameRoom::Destroy() {
    if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(this);
}

void GameRoom::Update(float) {}

void GameRoom::Clear() {
    IGameService<GameRoomType>::Clear();
    ClearRoomInfo();
    reconnectPlayers.clear();
    reconnectFortresses.clear();
    libraryList.clear();
    authorized = false;
    pendingMapId = 0;
    pendingPlayerCount = 0;
    pendingKind = 0;
    invited = false;
    m_resumePlayersStarted = false;
    m_resumeFortressesStarted = false;
}

void GameRoom::ClearRoomInfo() {
    gameArtifice = 0;
    roomInfo.roomNumber = 0;
    roomInfo.mapId = 0;
    roomInfo.roomOption = 0;
    roomInfo.entryCount = 0;
    roomInfo.slots.clear();
    userInfo.Clear();
    m_librariesIn = false;
    m_chestsIn = false;
    m_boardSignalled = false;
}

int GameRoom::LocalUid() const {
    return m_account != nullptr ? m_account->userInfo.uid : 0;
}

std::string GameRoom::SessionKey() const {
    return m_account != nullptr ? m_account->sessionKey : std::string();
}

bool GameRoom::IsConnected() const {
    return MessageManager::HasInstance() && MessageManager::Instance()->IsConnectedGameServer();
}

void GameRoom::Push(int kind, std::int32_t value) {
    auto message = std::make_shared<Message>();
    message->kind = kind;
    message->value = value;
    PushMessage(std::move(message));
}

// ---------------------------------------------------------------------------------------------------
// Operations

void GameRoom::QuickMatch(int mapId, int playerCount) {
    RoomRequest(EStatus::QuickMatch, mapId, playerCount);
}

void GameRoom::QuickMatchUnify(int mapId, int playerCount) {
    RoomRequest(EStatus::QuickMatchUnify, mapId, playerCount);
}

void GameRoom::CreateRoom(int mapId, int playerCount) {
    RoomRequest(EStatus::CreateRoom, mapId, playerCount);
}

void GameRoom::RoomRequest(int kind, int mapId, int playerCount) {
    if (!IsConnected()) Clear();
    pendingMapId = mapId;
    pendingPlayerCount = playerCount;
    if (Authorize(kind)) return;
    ClearRoomInfo();
    SetLastMapInfo(mapId, playerCount);
    MessageManager* messages = MessageManager::Instance();
    const auto players = static_cast<unsigned char>(playerCount);
    switch (kind) {
        case EStatus::QuickMatchUnify:
            messages->QuickMatchUnify(LocalUid(), mapId, players);
            break;
        case EStatus::CreateRoom:
            messages->CreateRoom(LocalUid(), mapId, players);
            break;
        default:
            messages->QuickMatch(LocalUid(), mapId, players);
            break;
    }
    SetPending(kind);
}

void GameRoom::JoinRoom(bool rejoin) {
    if (!IsConnected()) Clear();
    if (Authorize(rejoin ? EStatus::Rejoin : EStatus::JoinRoom)) return;
    ClearRoomInfo();
    std::int32_t room = 0;
    std::int32_t key = 0;
    if (rejoin) {
        room = m_account != nullptr ? m_account->playingGameValue2 : 0;
    } else if (m_lobbyDestination) {
        const RoomDestination destination = m_lobbyDestination();
        room = destination.roomNumber;
        key = destination.roomKey;
    }
    MessageManager::Instance()->JoinRoom(LocalUid(), room, static_cast<unsigned int>(key));
    SetPending(EStatus::JoinRoom);
}

void GameRoom::InvitedJoinRoom() {
    JoinRoom(false);
    invited = true;
}

void GameRoom::OneMoreRoom() {
    if (!IsConnected()) Clear();
    pendingMapId = lastMapId;
    pendingPlayerCount = lastPlayerCount;
    Authorize(EStatus::OneMoreRoom);
}

bool GameRoom::Authorize(int kind) {
    if (authorized) return false;
    RoomDestination destination;
    if (kind == EStatus::Rejoin) {
        if (m_account != nullptr) {
            destination.host = m_account->playingGameAddress;
            destination.port = m_account->playingGameValue1;
        }
    } else if (m_lobbyDestination) {
        destination = m_lobbyDestination();
    }
    SetPending(EStatus::Authorizing);
    MessageManager::Instance()->ConnectToGameServer(destination.host, destination.port);
    pendingKind = kind;
    return true;
}

void GameRoom::RunPendingOperation() {
    switch (pendingKind) {
        case EStatus::QuickMatch:
        case EStatus::OneMoreRoom:
            QuickMatch(pendingMapId, pendingPlayerCount);
            break;
        case EStatus::QuickMatchUnify:
            QuickMatchUnify(pendingMapId, pendingPlayerCount);
            break;
        case EStatus::CreateRoom:
            CreateRoom(pendingMapId, pendingPlayerCount);
            break;
        case EStatus::JoinRoom:
            JoinRoom(false);
            break;
        case EStatus::Rejoin:
            JoinRoom(true);
            break;
        default:
            break;
    }
}

void GameRoom::ReadyGame(const std::vector<int>& ids) {
    MessageManager::Instance()->ReadyForGame(LocalUid(), roomInfo.roomNumber, ids);
    SetPending(EStatus::Ready);
}

void GameRoom::UnreadyGame() {
    MessageManager::Instance()->UnreadyForGame(LocalUid(), roomInfo.roomNumber);
    SetPending(EStatus::Unready);
}

void GameRoom::BuyGameArtifice() {
    MessageManager::Instance()->BuyGameArtifice(LocalUid(), roomInfo.roomNumber);
    SetPending(EStatus::BuyGameArtifice);
}

void GameRoom::StartLoading(const std::vector<int>& ids) {
    MessageManager::Instance()->StartLoading(LocalUid(), roomInfo.roomNumber, ids);
    SetPending(EStatus::StartLoading);
}

void GameRoom::FinishLoadig() {
    MessageManager::Instance()->FinishLoading(LocalUid(), roomInfo.roomNumber);
    SetPending(EStatus::FinishLoading);
}

void GameRoom::RequestInviteList() {
    inviteList.clear();
    MessageManager::Instance()->RequestInviteList(LocalUid(), roomInfo.roomNumber);
    SetPending(EStatus::InviteList);
}

void GameRoom::Emoticon(int id) {
    MessageManager::Instance()->RoomEmoticon(LocalUid(), roomInfo.roomNumber, static_cast<unsigned char>(id));
}

void GameRoom::InviteGameFriend(int friendUid, int inviteValue) {
    MessageManager::Instance()->InviteGameFiend(LocalUid(), roomInfo.roomNumber, friendUid, inviteValue);
    SetDone(kSucceeded, 0);
    Push(EMessage::Invited, friendUid);
}

void GameRoom::LeaveGame() {
    userInfo.Clear();
    roomInfo.roomNumber = 0;
    roomInfo.mapId = 0;
    roomInfo.roomOption = 0;
    roomInfo.entryCount = 0;
    roomInfo.slots.clear();
    m_librariesIn = m_chestsIn = m_boardSignalled = false;
    MessageManager::Instance()->DisconnectToGameServer();
}

// ---------------------------------------------------------------------------------------------------
// Queries

int GameRoom::GetUserCount() const {
    int count = 0;
    for (const auto& slot : roomInfo.slots)
        count += slot != nullptr ? 1 : 0;
    return count;
}

bool GameRoom::IsAllReady() const {
    for (const auto& slot : roomInfo.slots) {
        if (slot != nullptr && !slot->ready) return false;
    }
    return true;
}

int GameRoom::GetOwnerSlotIndex() const {
    for (std::size_t k = 0; k < roomInfo.slots.size(); ++k) {
        if (roomInfo.slots[k] != nullptr && roomInfo.slots[k]->owner) return static_cast<int>(k);
    }
    return -1;
}

int GameRoom::GetUserSlotIndex(int uid) const {
    for (std::size_t k = 0; k < roomInfo.slots.size(); ++k) {
        if (roomInfo.slots[k] != nullptr && roomInfo.slots[k]->uid == uid) return static_cast<int>(k);
    }
    return -1;
}

std::shared_ptr<_ClientInfo> GameRoom::GetOwnerClientInfo_NConst() const {
    const int seat = GetOwnerSlotIndex();
    return seat >= 0 ? roomInfo.slots[static_cast<std::size_t>(seat)] : nullptr;
}

std::shared_ptr<_ClientInfo> GameRoom::GetClientInfo_NConst(int uid) const {
    const int seat = GetUserSlotIndex(uid);
    return seat >= 0 ? roomInfo.slots[static_cast<std::size_t>(seat)] : nullptr;
}

const _ClientInfo* GameRoom::GetOwnerClientInfo() const {
    return GetOwnerClientInfo_NConst().get();
}

const _ClientInfo* GameRoom::GetClientInfo(int uid) const {
    return GetClientInfo_NConst(uid).get();
}

const _ClientInfo* GameRoom::GetClientInfoFromIndex(int seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= roomInfo.slots.size()) return nullptr;
    return roomInfo.slots[static_cast<std::size_t>(seat)].get();
}

void GameRoom::ResetAllReady() {
    for (const auto& slot : roomInfo.slots) {
        if (slot != nullptr) slot->ready = false;
    }
}

void GameRoom::RemoveClientInfo(int uid) {
    const int seat = GetUserSlotIndex(uid);
    if (seat >= 0) roomInfo.slots[static_cast<std::size_t>(seat)].reset();
}

bool GameRoom::IsWaitingForRoomInfo() const {
    return command == EStatus::QuickMatch || command == EStatus::QuickMatchUnify ||
           command == EStatus::CreateRoom || command == EStatus::JoinRoom;
}

bool GameRoom::Seat(int seat, std::shared_ptr<_ClientInfo> client) {
    if (seat < 0 || static_cast<std::size_t>(seat) >= roomInfo.slots.size()) return false;
    roomInfo.slots[static_cast<std::size_t>(seat)] = std::move(client);
    return true;
}

void GameRoom::SignalBoardRecords() {
    if (!m_librariesIn || !m_chestsIn || m_boardSignalled) return;
    m_boardSignalled = true;
    Push(EMessage::BoardRecords);
}
