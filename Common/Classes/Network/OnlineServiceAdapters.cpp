/*
 * Translates between the online account and room services and the plain interfaces the session and
 * screens use. Small calls pass straight through; the larger ones copy service records into
 * summary structures, so the interface's users never handle the service's own types. Install
 * builds the adapters over the running services and puts them in the shared slots, remembering
 * what each slot held so that Uninstall can put it back. From then on the session polls status and
 * takes room messages by kind. Taking a start message also rebuilds the stored match set-up, so
 * the message has to be taken before that set-up is read.
 */
#include "Common/Classes/Network/OnlineServiceAdapters.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/ServerListener.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Mutex.h"
#include "Engine/Base/Context.h"

namespace {

// Gives the numbered ability and value fields of a general's record the meanings the game rules
// use. Both the match set-up and the resume record go through here, so a change to the mapping
// affects new and resumed matches alike.
RoomGeneralSummary ToSummary(const _GeneralInfo& general) {
    RoomGeneralSummary summary;
    summary.generalId = general.generalId;
    summary.strength = general.abilityA;
    summary.intellect = general.abilityB;
    summary.hp = general.abilityC;
    summary.maxHp = general.abilityD;
    summary.generalClass = general.valueA;
    summary.level = general.valueB;
    summary.lordPartner = general.flagB ? 1 : 0;
    return summary;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The room

int NetworkRoomService::GetStatus() const {
    return m_room.status;
}

int NetworkRoomService::GetCommand() const {
    return m_room.command;
}

int NetworkRoomService::GetResultCode() const {
    return m_room.result;
}

// Goes through SetPending rather than assigning the status field, so the room applies its own
// handling of a status change.
void NetworkRoomService::ResetStatus() {
    m_room.SetPending(GameRoomType::EStatus::None);
}

void NetworkRoomService::Update(float dt) {
    m_room.Update(dt);
}

// Hands out one message of the wanted kind per call, the one nearest the front of the list, and
// null when there is none. Messages of other kinds stay queued in their order, so callers can poll
// for different kinds independently. The set-up or resume data that belongs to the message is
// gathered at this moment, not when the message arrived.
std::shared_ptr<RoomMessage> NetworkRoomService::TakeMessage(int kind) {
    std::shared_ptr<GameRoomType::Message> taken;
    {
        // The lock covers just the search and the removal. The shared pointer in taken keeps the
        // message alive after it leaves the list, so the slower copying below runs without holding
        // up whoever else needs the mutex.
        Mutex lock(&m_room.mutex);
        auto found =
            std::find_if(m_room.messages.begin(), m_room.messages.end(),
                         [kind](const auto& message) { return message != nullptr && message->kind == kind; });
        if (found == m_room.messages.end()) return nullptr;
        taken = *found;
        m_room.messages.erase(found);
    }
    auto message = std::make_shared<RoomMessage>();
    message->kind = kind;
    message->value = taken->value;
    switch (kind) {
        case RoomMessage::GameStart:
            // Replaces the set-up that GetMatchSetup returns. It stays as built until the next
            // start message is taken, even if the room's records change in the meantime.
            m_setup = MakeMatchSetup(m_room);
            break;
        case RoomMessage::Reconnect: {
            // Rebuilds the header as one run of words: the message's value becomes word 0 and its
            // own words follow, shifted by one, so taken->words[2] lands in words[3], the
            // recruiting soldiers. Entries that are not copied stay zero. There is room for nine
            // words after the value; a longer source array would run past the end.
            std::int32_t words[10] = {taken->value};
            std::copy(std::begin(taken->words), std::end(taken->words), words + 1);
            message->reconnect = MakeReconnectRecord(m_room, words);
            break;
        }
        default:
            break;
    }
    return message;
}

// Copies everything by value, so the result stays valid when the room's lists are later cleared or
// refilled. Null libraries and chests are left out, which means a position in the result need not
// match the position in the room's list.
RoomMatchSetup NetworkRoomService::MakeMatchSetup(const GameRoom& room) {
    RoomMatchSetup setup;
    for (const auto& library : room.libraryList) {
        if (library != nullptr)
            setup.libraries.push_back({library->libraryId, library->position, library->value});
    }
    for (const auto& chest : room.treasureChestList) {
        if (chest != nullptr) setup.chests.push_back({chest->cell, chest->value});
    }
    const _GameUserInfo& users = room.userInfo;
    // The game and lord records are parallel lists, paired by index. The loop stops at the shorter
    // one: three game records with two lord records give two seats.
    for (std::size_t i = 0; i < users.games.size() && i < users.lords.size(); ++i) {
        const _ClientSimpleGameInfo& game = *users.games[i];
        const _ClientSimpleLordInfo& lord = *users.lords[i];
        RoomSeatSummary seat;
        seat.userId = game.uid;
        seat.soldiers = game.soldiers;
        seat.diceId = game.diceId;
        seat.cupId = game.cupId;
        seat.cupLevel = game.cupLevel;
        seat.artifice = game.artifice;
        seat.ginseng = game.itemFlagA != 0;
        seat.manifesto = game.itemFlagB != 0;
        seat.doubleLapBonus = game.itemFlagC != 0;
        seat.betBudget = game.ownValue;
        seat.restCountA = game.restCountA;
        seat.restCountB = game.restCountB;
        seat.lordId = lord.lordId;
        seat.lordLevel = lord.lordLevel;
        // Bounded by both the list received and the deck size. With fewer generals than deck
        // slots, the remaining slots keep their default values.
        for (std::size_t g = 0; g < lord.generals.size() && g < IAccountProfile::kDeckSize; ++g)
            seat.generals[g] = ToSummary(lord.generals[g]);
        setup.seats.push_back(seat);
    }
    // The seats above follow the order of the user lists, while this table follows the room's
    // slots; the uid ties the two together. An empty slot is written as 0 instead of being
    // skipped, so later slots keep their index: uids 11 and 12 in slots 0 and 2 give 11, 0, 12.
    for (int slot = 0; slot < _RoomInfo::kSeats; ++slot) {
        const _ClientInfo* client = room.GetClientInfoFromIndex(slot);
        setup.orderSlots[slot] = client != nullptr ? client->uid : 0;
    }
    setup.setupValue = room.roomInfo.roomOption;
    return setup;
}

// The array bound in the parameter is not enforced by the language, since a pointer is what
// arrives. The highest index read is 7, so a caller must supply at least eight words.
std::shared_ptr<const RoomReconnectRecord> NetworkRoomService::MakeReconnectRecord(
    const GameRoom& room, const std::int32_t words[10]) {
    auto record = std::make_shared<RoomReconnectRecord>();
    for (const auto& player : room.reconnectPlayers) {
        // A missing player is dropped and the list closes up, unlike a missing general below,
        // whose slot is kept.
        if (player == nullptr) continue;
        RoomReconnectRecord::Player entry;
        entry.userId = player->uid;
        entry.soldiers = player->soldiers;
        entry.totalSoldiers = player->totalSoldiers;
        entry.artifice = player->artifice;
        entry.passOutCount = player->passOutCount;
        entry.diceId = player->diceId;
        entry.tileX = player->tileX;
        entry.tileY = player->tileY;
        entry.restCountA = player->restCountA;
        entry.restCountB = player->restCountB;
        for (std::size_t g = 0; g < player->generals.size() && g < IAccountProfile::kDeckSize; ++g) {
            // A null general leaves its slot at the default, so those after it keep their deck
            // position: with generals[1] null, generals[2] still goes to slot 2.
            if (player->generals[g] != nullptr) entry.generals[g] = ToSummary(*player->generals[g]);
        }
        record->players.push_back(entry);
    }
    for (const auto& fortress : room.reconnectFortresses) {
        if (fortress != nullptr)
            record->fortresses.push_back(
                {fortress->fortressId, fortress->owner, fortress->soldiers, fortress->size});
    }
    // The header: bytes 2, 3 and 4 (the first seat, the round, the current seat), value A (the recruiting
    // soldiers), the background image, byte 13, the poison state and the recruiting fortress.
    record->firstSeat = words[0];
    record->round = words[1];
    record->currentSeat = words[2];
    record->recruitingSoldiers = words[3];
    record->backgroundMapId = words[4];
    // The index steps from 4 to 6 because word 5, byte 13 in the list above, has no field in the
    // record.
    record->poisoned = words[6] != 0;
    record->recruitingFortress = words[7];
    return record;
}

// Returns a pointer to one member that each successful lookup overwrites. A caller comparing two
// players must copy the first result before asking for the second, and must not keep the pointer
// beyond the adapter's life. An unknown id gives null and leaves the previous contents alone.
const RoomClientInfo* NetworkRoomService::GetClientInfo(int userId) const {
    const _ClientInfo* client = m_room.GetClientInfo(userId);
    if (client == nullptr) return nullptr;
    m_client.userId = client->uid;
    m_client.name = client->name;
    m_client.text = client->countryCode;
    m_client.value = client->profileValue;
    return &m_client;
}

std::string NetworkRoomService::GetNameFromID(int userId) const {
    return m_room.roomInfo.GetNameFromID(userId);
}

void NetworkRoomService::FinishLoadig() {
    m_room.FinishLoadig();
}

void NetworkRoomService::InvitedJoinRoom() {
    m_room.InvitedJoinRoom();
}

void NetworkRoomService::SetLastMapInfo(int gameId, int playerCount) {
    m_room.SetLastMapInfo(gameId, playerCount);
}

void NetworkRoomService::SetInvited(bool invited) {
    m_room.invited = invited;
}

// ---------------------------------------------------------------------------------------------------
// The account

int NetworkAccountService::GetUserId() const {
    return m_account.userInfo.uid;
}

std::string NetworkAccountService::GetNickname() const {
    return m_account.userInfo.nickname;
}

int NetworkAccountService::GetOwnValue() const {
    return static_cast<int>(m_account.userInfo.emblem);
}

// The deck stores the uid of a card, not the lord's id, so the card is looked up first and both
// numbers are returned. With no matching card the result is a default card, not an error.
AccountLordCard NetworkAccountService::GetSelectedLordCard() const {
    AccountLordCard card;
    const auto lord = m_account.GetLordCardInfo(static_cast<std::int32_t>(m_account.userInfo.deck.lord));
    if (lord == nullptr) return card;
    card.cardId = lord->uid;
    card.lordId = lord->lordId;
    card.level = lord->level;
    for (std::size_t k = 0; k < 3; ++k)
        card.generalSlots[k] = lord->promote[k];
    return card;
}

int NetworkAccountService::GetEquippedCupId() const {
    return static_cast<int>(m_account.userInfo.cupId);
}

int NetworkAccountService::GetCupLevel(int cupId) const {
    return m_account.GetCupLevel(cupId);
}

// Yields one entry per deck slot, in slot order. A uid that matches no owned card still adds a
// default card, so an index into the result is also the index of the slot.
std::vector<AccountGeneralCard> NetworkAccountService::GetDeck() const {
    std::vector<AccountGeneralCard> deck;
    for (std::uint32_t uid : m_account.userInfo.deck.generals) {
        AccountGeneralCard card;
        if (const auto general = m_account.GetGeneralCardInfo(static_cast<std::int32_t>(uid))) {
            card.cardId = general->uid;
            card.generalId = general->generalId;
            card.generalClass = general->grade;
            card.level = general->level;
        }
        deck.push_back(card);
    }
    return deck;
}

int NetworkAccountService::GetStatus() const {
    return m_account.status;
}

int NetworkAccountService::GetCommand() const {
    return m_account.command;
}

int NetworkAccountService::GetResultCode() const {
    return m_account.result;
}

void NetworkAccountService::ResetStatus() {
    m_account.SetPending(AccountType::EStatus::None);
}

void NetworkAccountService::Update(float dt) {
    m_account.Update(dt);
}

bool NetworkAccountService::HasEnergy() const {
    return m_account.userInfo.energy > 0;
}

bool NetworkAccountService::IsTutorialMarked() const {
    return m_account.userInfo.tutorialRewardFlag;
}

// HasInstance is tested first, so Instance() is not called when there is no message manager; that
// case counts as not connected.
bool NetworkAccountService::IsLobbyConnected() const {
    return MessageManager::HasInstance() && MessageManager::Instance()->IsConnectedLobbyServer();
}

std::string NetworkAccountService::GetBlockReasonKey() const {
    return m_account.blockReasonKey;
}

long long NetworkAccountService::GetBlockSeconds() const {
    return m_account.blockSeconds;
}

std::string NetworkAccountService::GetServerMessage() const {
    return m_account.serverMessage;
}

long long NetworkAccountService::GetDeleteSecondsLeft() const {
    return 0;
}

void NetworkAccountService::SetDelayTime(float seconds) {
    m_account.SetDelayTime(seconds);
}

void NetworkAccountService::Logout() {
    m_account.Logout();
}

void NetworkAccountService::Leave() {
    m_account.Leave();
}

void NetworkAccountService::LeaveCancel() {
    m_account.LeaveCancel();
}

// The member number arrives as text and is read as decimal. strtoll stops at the first character
// that does not fit, and text without a leading number is passed on as 0.
void NetworkAccountService::HSPLeave(const std::string& memberNumber) {
    m_account.HSPLeave(std::strtoll(memberNumber.c_str(), nullptr, 10));
}

void NetworkAccountService::Clear() {
    m_account.Clear();
}

int NetworkAccountService::GetLevel() const {
    return m_account.userInfo.level;
}

int NetworkAccountService::GetExperience() const {
    return static_cast<int>(m_account.userInfo.userExp);
}

void NetworkAccountService::SetLevelUp(bool levelUp) {
    m_account.levelUpPending = levelUp;
}

void NetworkAccountService::FillGeneralCount() {
    m_account.FillGeneralCount();
}

// ---------------------------------------------------------------------------------------------------
// The message manager

void NetworkPlatformServices::NotifyNetwork() {
    MessageManager::Instance()->Notify();
}

void NetworkPlatformServices::DisconnectToLobbyServer() {
    MessageManager::Instance()->DisconnectToLobbyServer();
}

// ---------------------------------------------------------------------------------------------------
// Installing them

namespace {

// Owns the adapters, while the previous pointers are borrowed: whatever was installed before must
// outlive this installation, because Uninstall hands it back. A non-null account is the mark that
// an installation is in place.
struct Installed {
    std::unique_ptr<NetworkAccountService> account;
    std::unique_ptr<NetworkRoomService> room;
    std::unique_ptr<NetworkPlatformServices> platform;
    IAccountService* previousAccount = nullptr;
    IRoomService* previousRoom = nullptr;
    IPlatformServices* previousPlatform = nullptr;
    IOnlineMatchAccount* previousMatchAccount = nullptr;
};

Installed& Current() {
    static engine::ContextLocal<Installed> installed;
    return installed.get();
}

}  // namespace

void NetworkServices::Install() {
    // Must come first. Otherwise the previous pointers saved below would be this class's own old
    // adapters, which are freed as soon as the new ones are assigned.
    Uninstall();
    Installed& installed = Current();
    ServiceSystem* services = ServiceSystem::Instance();
    installed.account = std::make_unique<NetworkAccountService>(services->GetAccount());
    installed.room = std::make_unique<NetworkRoomService>(services->GetRoom());
    installed.platform = std::make_unique<NetworkPlatformServices>();
    // Each install call returns the occupant it displaces, which is kept for the way back. The
    // account adapter fills two slots, the account service and the match account, so it is saved
    // and restored twice.
    installed.previousAccount = OnlineServices::InstallAccount(installed.account.get());
    installed.previousRoom = OnlineServices::InstallRoom(installed.room.get());
    installed.previousPlatform = OnlineServices::InstallPlatform(installed.platform.get());
    installed.previousMatchAccount = OnlineMatchAccount::Install(installed.account.get());
}

void NetworkServices::Uninstall() {
    Installed& installed = Current();
    if (!installed.account) return;
    // A slot is restored just when it still holds this installation's adapter. If other code has
    // since put its own object there, that object stays. The slots are checked separately, so one
    // may be restored while another is left.
    if (OnlineServices::Account() == installed.account.get())
        OnlineServices::InstallAccount(installed.previousAccount);
    if (OnlineServices::Room() == installed.room.get()) OnlineServices::InstallRoom(installed.previousRoom);
    if (OnlineServices::Platform() == installed.platform.get())
        OnlineServices::InstallPlatform(installed.previousPlatform);
    if (OnlineMatchAccount::Installed() == installed.account.get())
        OnlineMatchAccount::Install(installed.previousMatchAccount);
    // Destroys the adapters, and therefore comes after the slots have been switched away from
    // them. It also clears the account pointer, so a second Uninstall returns at once.
    installed = Installed();
}

bool NetworkServices::IsInstalled() {
    return Current().account != nullptr;
}

// The callbacks capture nothing and look up the managers each time they run, so the listener
// follows the current match, room and account instead of values frozen at creation. The listener
// is made with new and no pointer to it is kept here.
GameCommunicator::ICommunicationListener* MakeSessionServerListener(GameCommunicator* communicator) {
    ServerListenerContext context;
    context.match = []() -> const GamePlayingData* { return GameManager::Instance()->GetPlayingData(); };
    context.roomNumber = [] { return ServiceSystem::Instance()->GetRoom().roomInfo.roomNumber; };
    context.userId = [] { return ServiceSystem::Instance()->GetAccount().userInfo.uid; };
    context.setOwnValue = [](int value) { GameManager::Instance()->SetBetBudget(value); };
    return new ServerListener(communicator, std::move(context));
}
