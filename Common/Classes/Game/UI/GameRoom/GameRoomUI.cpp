/*
 * Runs the multiplayer waiting room: seats, ready and start, pre-game items, emoticons,
 * invitations and the choice of cup and dice. The screen reaches the network only through
 * IWaitingRoomServices; a button sends a request and Tick later polls its command and status, or
 * reads the room's queued messages. m_state decides what Tick does: onEnter sets STATE_BUILD, the
 * first tick builds the room and goes to STATE_IN_ROOM, and buying or leaving holds the queue
 * until the answer is in. CountDownTick runs beside it once a second and makes an idle player
 * leave. SetRoom has to come before the screen is entered.
 */
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIBubble.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIItem.h"
#include "Common/Classes/Game/UI/GameRoom/InviteFriendUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Mutex.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kCloseSound = 2;
constexpr int kJoinSound = 3;
constexpr int kAllReadySound = 26;
constexpr int kMultiplayerGame = 2;
constexpr int kPlayScene = 2;
constexpr int kLobbyScene = 1;
constexpr int kCostCoin = 0;
constexpr int kCostCash = 1;
// These item types double as indexes into m_choice, the vector sent with ready and start. They are
// not the "recommenditem" positions below: the gold pack is row 0 but choice 3, the coin pack row
// 1 but choice 5.
constexpr int kArtificeItem = 2;
constexpr int kGoldPackItem = 3;
constexpr int kCoinPackItem = 5;
constexpr int kGoldPack = 0;  // "recommenditem" positions
constexpr int kCoinPack = 1;
// Counted from 0, so a story room hides the fourth seat.
constexpr int kStoryHiddenSeat = 3;
constexpr int kVipShop = 13;
// Chooser entries advance by 94% of their width, so neighbours overlap by 6%.
constexpr float kEntryStep = 0.94f;

// ---- the services over ServiceSystem's room and account

class NetworkWaitingRoom : public IWaitingRoomServices {
public:
    GameRoom& TheRoom() const { return ServiceSystem::Instance()->GetRoom(); }
    Account& TheAccount() const { return ServiceSystem::Instance()->GetAccount(); }

    int LocalUid() const override { return TheRoom().LocalUid(); }
    // An empty seat returns false and leaves *out as it was. Callers reuse one WaitingRoomSeat
    // over a loop, so they must test the result before reading it, or they would see the previous
    // seat's player.
    bool GetSeat(int seat, WaitingRoomSeat* out) const override {
        const _ClientInfo* client = TheRoom().GetClientInfoFromIndex(seat);
        if (client == nullptr) return false;
        out->uid = client->uid;
        out->name = client->name;
        out->lordId = client->value;
        out->owner = client->owner;
        out->ready = client->ready;
        return true;
    }
    int GetRoomMapId() const override { return TheRoom().roomInfo.mapId; }
    bool IsStoryRoom() const override { return TheRoom().storyMode; }
    void ClearStoryRoom() override { TheRoom().storyMode = false; }
    int GetBoughtArtifice() const override { return TheRoom().gameArtifice; }
    // The oldest message of the room's kinds; the match's own (the board records, the first player, a
    // resume) stay queued for the match.
    std::shared_ptr<GameRoomType::Message> PopMessage() override {
        GameRoom& room = TheRoom();
        // The lock is held from the search to the erase, so the found iterator stays valid against
        // other code that takes the same mutex. The message is copied to its own shared pointer
        // first, which keeps it alive once it has left the queue. Null entries are passed over.
        Mutex lock(&room.mutex);
        auto found = std::find_if(room.messages.begin(), room.messages.end(), [](const auto& message) {
            return message != nullptr && message->kind != GameRoomType::EMessage::BoardRecords &&
                   message->kind != GameRoomType::EMessage::FirstPlayer &&
                   message->kind != GameRoomType::EMessage::Resume;
        });
        if (found == room.messages.end()) return nullptr;
        std::shared_ptr<GameRoomType::Message> taken = *found;
        room.messages.erase(found);
        return taken;
    }
    int GetCommand() const override { return TheRoom().command; }
    int GetStatus() const override { return TheRoom().status; }
    void ReadyGame(const std::vector<int>& choice) override { TheRoom().ReadyGame(choice); }
    void UnreadyGame() override { TheRoom().UnreadyGame(); }
    void StartLoading(const std::vector<int>& choice) override { TheRoom().StartLoading(choice); }
    void BuyGameArtifice() override { TheRoom().BuyGameArtifice(); }
    void Emoticon(int index) override { TheRoom().Emoticon(index); }
    void LeaveGame() override {
        // The room forgets itself and closes the game server's connection at once; its answer is read
        // on the screen's next tick as any other.
        TheRoom().LeaveGame();
        TheRoom().SetPending(GameRoomType::EStatus::None);
        TheRoom().SetDone(1, 0);
    }
    bool HasEnergy() const override { return TheAccount().userInfo.energy > 0; }
    long long GetBalance(int costType) const override {
        // Only the cash type reads cash; any other cost type is answered with the coin balance.
        return costType == kCostCash ? TheAccount().userInfo.cash : TheAccount().userInfo.coin;
    }
    void UpdateCost(int costType, int amount) override { TheAccount().UpdateCost(costType, amount); }
    void UpdateTemporaryCoin() override { TheAccount().UpdateTemporaryCoin(); }
    int GetEquipped(int kind) const override {
        const auto& user = TheAccount().userInfo;
        return static_cast<int>(kind == GameRoomUI::kCupKind ? user.cupId : user.diceId);
    }
    bool OwnsEquipment(int kind, int id) const override {
        // A cup counts only when it is in the inventory; a dice also when it is rented. The test
        // for an id above 0 comes before the cast, since a negative id would turn into a huge
        // unsigned one.
        if (kind == GameRoomUI::kCupKind) return TheAccount().IsIncludingInInventory(kind, id);
        return TheAccount().IsIncludingInInventory(kind, id) ||
               (id > 0 && TheAccount().IsRentalDice(static_cast<std::uint64_t>(id)));
    }
    void ChangeEquipment(int kind, int id) override {
        // This only starts the request. Its answer shows in the lobby's command and status, not in
        // the room's, and the account's equipped id is written by SetEquipped once the screen has
        // seen success.
        GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
        if (kind == GameRoomUI::kCupKind) {
            lobby.ChangeMyCup(id);
        } else {
            lobby.ChangeMyDice(id);
        }
    }
    int GetLobbyCommand() const override { return ServiceSystem::Instance()->GetLobby().command; }
    int GetLobbyStatus() const override { return ServiceSystem::Instance()->GetLobby().status; }
    void SetEquipped(int kind, int id) override {
        auto& user = TheAccount().userInfo;
        (kind == GameRoomUI::kCupKind ? user.cupId : user.diceId) = static_cast<std::uint32_t>(id);
    }
    void RequestInviteList() override { TheRoom().RequestInviteList(); }
    void InviteGameFriend(int uid, int inviteValue) override { TheRoom().InviteGameFriend(uid, inviteValue); }
    std::vector<_InviteList> GetInviteList() const override {
        // The entries are copied by value and null ones dropped, so the caller's list does not
        // change when the room's own does.
        std::vector<_InviteList> list;
        for (const auto& entry : TheRoom().inviteList)
            if (entry != nullptr) list.push_back(*entry);
        return list;
    }
};

IWaitingRoomServices*& Installed() {
    // A function-local static returned by reference: Install can assign through it, and it is
    // initialised on first use, whatever the order in which other statics are set up.
    static IWaitingRoomServices* installed = nullptr;
    return installed;
}

void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

const _SINGLESCENARIO_DATA* MapRow(int map) {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (table == nullptr) return nullptr;
    // Maps are numbered from 1 here, but their rows start at 101: map 3 is the row with id 103. A
    // missing table or row gives null, and each caller has its own fallback.
    for (const auto& row : table->GetContainer())
        if (row->id == map + 100) return row.get();
    return nullptr;
}

const _RECOMMENDITEM_DATA* ItemRow(int position) {
    const auto* table = DataManager::Instance()->GetTable<RecommendItemData>("recommenditem");
    return table != nullptr ? table->GetData(position) : nullptr;
}

int EmoticonCount() {
    const auto* table = DataManager::Instance()->GetTable<RoomEmoticonData>("room_emoticon");
    // This number sizes the emoticon button lists in init, so without the table no emoticon button
    // is bound at all.
    return table != nullptr ? static_cast<int>(table->GetContainer().size()) : 0;
}

std::string EmoticonText(int n) {
    const auto* table = DataManager::Instance()->GetTable<RoomEmoticonData>("room_emoticon");
    // Rows are asked for by a number counted from 1; onEnter adds 1 to its list index for that.
    const _ROOM_EMOTICON_DATA* row = table != nullptr ? table->GetData(n) : nullptr;
    return row != nullptr ? row->name : std::string();
}

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

std::string SettingKey(int position) {
    // Names the stored flag that remembers a pack between rooms, so position 1 is kept under
    // "RecommendItem_1".
    return "RecommendItem_" + std::to_string(position);
}

// The indexed member "<prefix><n>" (1-based, up to count) into list[n - 1].
template <class T>
bool BindIndexed(const std::string& name, const char* prefix, T** list, int count, engine::Node* node) {
    const std::string head(prefix);
    // The name has to be longer than the prefix: the bare prefix carries no number and is refused.
    if (name.compare(0, head.size(), head) != 0 || name.size() == head.size()) return false;
    const std::string digits = name.substr(head.size());
    // Only digits may follow the prefix, since atoi alone would read "2x" as 2. For "_nSlot_3" the
    // rest is "3", n is 3 and the node goes to list[2].
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::atoi(digits.c_str());
    // Zero, a number above count and a place already filled are refused, so a second node of the
    // same name cannot replace the first and lose its reference.
    if (n < 1 || n > count || list[n - 1] != nullptr) return false;
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr) return false;
    // The list holds its own reference, which the destructor gives back.
    typed->retain();
    list[n - 1] = typed;
    return true;
}

}  // namespace

namespace WaitingRoomServices {

IWaitingRoomServices* Get() {
    static NetworkWaitingRoom network;
    // Installed services win over the network ones. The pointer is read on each call, so a change
    // by Install takes effect at once, even for a room already on screen.
    return Installed() != nullptr ? Installed() : &network;
}

IWaitingRoomServices* Install(IWaitingRoomServices* services) {
    // Only the pointer is swapped: the installer keeps ownership and must keep the object alive
    // while it is installed. The former pointer is returned for restoring it later, and installing
    // null brings the network services back.
    IWaitingRoomServices* previous = Installed();
    Installed() = services;
    return previous;
}

}  // namespace WaitingRoomServices

// ---------------------------------------------------------------------------------------------------
// Making it

GameRoomUI* GameRoomUI::create() {
    auto* room = new GameRoomUI();
    if (!room->init()) {
        delete room;
        return nullptr;
    }
    room->autorelease();
    return room;
}

GameRoomUI* GameRoomUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The class is registered under the loader name so that the file's root is made as a
    // GameRoomUI. If the root turns out to be something else, the cast gives null and the caller
    // gets no room.
    library->registerClass<GameRoomUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* room = dynamic_cast<GameRoomUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (room == nullptr) engine::logError("GameRoomUI: %s could not be read", kLayoutFile);
    return room;
}

GameRoomUI::~GameRoomUI() {
    // The completed callback captures this, so it is removed before anything else is torn down.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    // Takes the fixed arrays and the vectors alike. Places that were never bound hold null, which
    // is why safeRelease is used instead of a plain release.
    auto release = [](auto& list) {
        for (auto*& node : list)
            engine::safeRelease(node);
    };
    release(_nPlayerSlot);
    release(_nSlot);
    release(_btnInviteFriend);
    release(_nPlayer);
    release(_sLordImage);
    release(_vPlayerName);
    release(_sOwner);
    release(_sReady);
    release(_tReady);
    release(_nodeBubbleCaption);
    release(_nodePlayerCount);
    release(_tPlayerCount);
    release(_btnRItem);
    release(_tRItem_Price);
    release(m_bubbles);
    release(_btnMessage);
    release(_tEmoticonButtonDesc);
    engine::safeRelease(m_invitePopUp);
    release(m_cupItems);
    release(m_diceItems);
    for (engine::Node** node : {&_nCup, &_cupBackground, &_nDice, &_diceBackground})
        engine::safeRelease(*node);
    engine::safeRelease(_sCup);
    engine::safeRelease(_sDice);
    engine::safeRelease(_tCup);
    engine::safeRelease(_tDice);
    engine::safeRelease(_btnChangeCup);
    engine::safeRelease(_btnChangeDice);
    engine::safeRelease(_scrollCup);
    engine::safeRelease(_scrollDice);
    for (engine::Node** node : {&_nReady, &_sGameLife, &_nGameRoom, &_nTextBubble, &_nDadivedPlay,
                                &_sCheckCoinPack, &_sCheckGoldPack, &_nBuyComplete, &_sEffectArtifice})
        engine::safeRelease(*node);
    for (engine::Label** label : {&_tCountDown, &_tDadivedPlay, &_tTiltePackage, &_tBuyComplete,
                                  &_tArtificeName, &_tArtificeDesc, &_tArtificeChange, &_tArtificeChange_s,
                                  &_tTitleArtifice, &_tStaticGinseng, &_tStaticPocket, &_tStaticCoupon})
        engine::safeRelease(*label);
    engine::safeRelease(_btnMultGameStart);
    engine::safeRelease(_btnExit);
}

bool GameRoomUI::init() {
    if (!engine::Layer::init()) return false;
    const int emoticons = EmoticonCount();
    // The lists need their full size before the layout is bound: BindIndexed is given their data
    // and length, and with empty vectors it would refuse every emoticon button. They must not be
    // resized later, as the places already hold references.
    _btnMessage.assign(static_cast<std::size_t>(emoticons), nullptr);
    _tEmoticonButtonDesc.assign(static_cast<std::size_t>(emoticons), nullptr);
    // One place per item type, 0 for not chosen and 1 for chosen.
    m_choice.assign(kChoiceSize, 0);
    m_state = STATE_IDLE;
    m_map = 1;
    m_ownerBadge = kOwnerCountDown;
    InitCountDown();
    return true;
}

void GameRoomUI::SetRoom(int mapId, int value, int state) {
    // The given map counts from 1, unlike the room's map id, which starts above 100. m_roomSet
    // keeps onEnter from replacing it with the joined room's map. The seat number given here lasts
    // only if the map has no row, because onEnter otherwise takes the row's player number.
    m_map = mapId;
    m_seats = value;
    m_roomValue = value;
    m_state = state;
    m_roomSet = true;
}

void GameRoomUI::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    // Two clocks: Tick polls requests and messages, CountDownTick counts whole seconds. onExit has
    // to stop both.
    schedule(&GameRoomUI::Tick, kTick);
    schedule(&GameRoomUI::CountDownTick, 1.0f);
    SetText(_tBuyComplete, Text("ui_gameroom_buycomplete"));
    SetText(_tTiltePackage, Text("gameroomui_win_package"));
    SetText(_tTitleArtifice, Text("tutorial_popup_sbtitle_sp1"));
    SetText(_tStaticCoupon, Text("gameroomui_packageitem_coupon"));
    SetText(_tStaticGinseng, Text("gameroomui_packageitem_ginseng"));
    SetText(_tStaticPocket, Text("gameroomui_packageitem_military"));
    if (_btnExit != nullptr)
        _btnExit->setTitleForState(Text("ui_text_btnclose"), engine::ControlState::Normal);
    SetText(_tDadivedPlay, "");
    for (int n = 0; n < kSeats; ++n) {
        if (_btnInviteFriend[n] != nullptr)
            _btnInviteFriend[n]->setTitleForState(Text("facebook_friend_invite_dummy6"),
                                                  engine::ControlState::Normal);
        SetText(_tReady[n], Text("gameroomui_ready"));
    }
    for (std::size_t n = 0; n < _tEmoticonButtonDesc.size(); ++n)
        SetText(_tEmoticonButtonDesc[n], EmoticonText(static_cast<int>(n) + 1));
    // Prices, artifice, cup and dice come from the tables and the account, so they can be written
    // before the first tick has built the room.
    SetItem();
    SetCupItem();
    SetDiceItem();
    for (engine::ControlButton* change : {_btnChangeCup, _btnChangeDice})
        if (change != nullptr)
            change->setTitleForState(Text("gameroomui_change"), engine::ControlState::Normal);
    // Made by the scene without the room layer's map: the map of the room joined.
    if (!m_roomSet && Room().GetRoomMapId() > 100) m_map = Room().GetRoomMapId() - 100;
    // The clamp keeps the seat number between 1 and kSeats whatever the table holds. A joined room
    // with map id 103 gave map 3 above, and MapRow adds the 100 again to find row 103.
    if (const _SINGLESCENARIO_DATA* row = MapRow(m_map)) m_seats = std::clamp(row->playerNum, 1, kSeats);
    InitCountDown();
    WriteCountDown();
    // The rest of the set-up waits for the first tick, which sees this state and calls Build.
    // Until then the start button, presses on it and the count-down do nothing, as they ask for
    // STATE_IN_ROOM.
    m_state = STATE_BUILD;
    UpdateGameRoomUI();
    SetPlayerListUI();
    Show(_nReady, false);
    // Invitation cool-downs belong to one stay in the room and start afresh on entering.
    m_inviteTimes.clear();
    RunTimeline("UI_In");
}

void GameRoomUI::onExit() {
    // A timeline that is still running must not call back into a screen that has left the stage:
    // its end could otherwise still send the start request.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    unschedule(&GameRoomUI::Tick);
    unschedule(&GameRoomUI::CountDownTick);
    // The story flag stays for the match a start-loading message changes to; only a way back to the
    // lobby clears it.
    if (m_toLobby) Room().ClearStoryRoom();
    engine::Layer::onExit();
}

void GameRoomUI::Callback(CallbackType code, engine::Ref* object) {
    // The chooser's entries report here with themselves as the object. An object of another class
    // becomes null in the cast, and ChooseEquipment ignores null.
    if (code == CALLBACK_BACK) ExitRoom();
    if (code == GameRoomUIItem::kCupChosen) ChooseEquipment(kCupKind, dynamic_cast<GameRoomUIItem*>(object));
    if (code == GameRoomUIItem::kDiceChosen)
        ChooseEquipment(kDiceKind, dynamic_cast<GameRoomUIItem*>(object));
}

// ---------------------------------------------------------------------------------------------------
// Seats and rules

int GameRoomUI::UserCount() const {
    // Looks at all kSeats places, not just the m_seats shown, so a player in a seat beyond the
    // map's number still counts.
    int count = 0;
    WaitingRoomSeat seat;
    for (int n = 0; n < kSeats; ++n)
        if (Room().GetSeat(n, &seat)) ++count;
    return count;
}

bool GameRoomUI::AllReady() const {
    // Empty seats are skipped, so a room with nobody in it also passes. Callers that need real
    // players test UserCount as well. The owner's ready flag is tested like that of the others.
    WaitingRoomSeat seat;
    for (int n = 0; n < kSeats; ++n)
        if (Room().GetSeat(n, &seat) && !seat.ready) return false;
    return true;
}

int GameRoomUI::OwnerSeat() const {
    WaitingRoomSeat seat;
    for (int n = 0; n < kSeats; ++n)
        if (Room().GetSeat(n, &seat) && seat.owner) return n;
    // No owner is -1. SetOwnerCountDown accepts that value, while code that indexes by seat has to
    // test it first.
    return -1;
}

int GameRoomUI::SeatOf(int uid) const {
    WaitingRoomSeat seat;
    for (int n = 0; n < kSeats; ++n)
        if (Room().GetSeat(n, &seat) && seat.uid == uid) return n;
    return -1;
}

bool GameRoomUI::IsOwner() const {
    WaitingRoomSeat seat;
    const int owner = OwnerSeat();
    // Ownership is read from the seats each time and not stored, so it follows a change of owner
    // without any update here.
    return owner >= 0 && Room().GetSeat(owner, &seat) && seat.uid == Room().LocalUid();
}

int GameRoomUI::MinimumPlayers() const {
    const _SINGLESCENARIO_DATA* row = MapRow(m_map);
    // Two players are required when the map has no row.
    return row != nullptr ? row->matchPlayerNum : 2;
}

bool GameRoomUI::StartRuleHolds() const {
    // Both halves are needed: the ready test alone would pass for a single ready player or an
    // empty room.
    return UserCount() >= MinimumPlayers() && AllReady();
}

void GameRoomUI::InitCountDown() {
    // The limit depends on whether this player owns the room, so this has to run again after any
    // message that may change the owner or restart the waiting, as joining, leaving and a change
    // of owner do.
    m_myCountDown = IsOwner() ? kOwnerCountDown : kMemberCountDown;
}

void GameRoomUI::WriteCountDown() {
    SetText(_tCountDown, std::to_string(m_myCountDown));
}

void GameRoomUI::SetOwnerCountDown(int seat) {
    // The badge has its own count, apart from m_myCountDown, because everybody in the room sees
    // the owner's remaining time next to the owner's seat.
    m_ownerBadge = kOwnerCountDown;
    // All badges go off first, so at most one is on afterwards. With no owner the seat is -1 and
    // the method ends here with none shown.
    for (engine::Node* node : _nodePlayerCount)
        Show(node, false);
    if (seat < 0 || seat >= kSeats) return;
    Show(_nodePlayerCount[seat], true);
    SetText(_tPlayerCount[seat], std::to_string(kOwnerCountDown));
}

void GameRoomUI::HideOwnerBadges() {
    for (engine::Node* node : _nodePlayerCount)
        Show(node, false);
}

void GameRoomUI::UpdateGameRoomUI() {
    const bool story = Room().IsStoryRoom();
    Show(_nDadivedPlay, story);
    Show(_nTextBubble, !story);
    Show(_nGameRoom, !story);
}

void GameRoomUI::SetPlayerListUI() {
    const bool story = Room().IsStoryRoom();
    const int local = Room().LocalUid();
    for (int n = 0; n < kSeats; ++n) {
        // A place is drawn when the map has it, except the fourth in a story room. For a map with
        // three seats, n = 3 fails the first test already.
        Show(_nPlayerSlot[n], n < m_seats && !(story && n == kStoryHiddenSeat));
        // Every seat starts from hidden and then shows only what fits it, so nothing remains from
        // the player who sat there before.
        Show(_nSlot[n], false);
        Show(_nPlayer[n], false);
        Show(_sReady[n], false);
        Show(_tReady[n], false);
        Show(_btnInviteFriend[n], false);
        WaitingRoomSeat seat;
        if (!Room().GetSeat(n, &seat)) {
            // An empty seat shows just its empty-slot node.
            Show(_nSlot[n], true);
            continue;
        }
        Show(_nPlayer[n], true);
        SetText(_vPlayerName[n], seat.name);
        if (seat.owner) {
            Show(_sOwner[n], true);
            // The owner gets the ready mark without looking at the flag and without the ready
            // caption; other players get both, and only when they are ready.
            Show(_sReady[n], true);
            // Invitations start from the owner's own seat, so only the owner sees the button, and
            // not in a story room. onBtn_invitefriend checks the seat again when it is pressed.
            Show(_btnInviteFriend[n], !story && seat.uid == local);
            Show(_nSlot[n], seat.uid == local);
        } else {
            Show(_sOwner[n], false);
            Show(_sReady[n], seat.ready);
            Show(_tReady[n], seat.ready);
        }
        const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
        const _LORD_DATA* lord = lords != nullptr ? lords->GetData(seat.lordId) : nullptr;
        // An unknown lord id falls back to the picture of lord 1.
        if (lord == nullptr && lords != nullptr) lord = lords->GetData(1);
        if (lord != nullptr && _sLordImage[n] != nullptr)
            SetGeneralImage(_sLordImage[n], 2, lord->resourceName);
    }
}

void GameRoomUI::SetMultiGameStartButton() {
    if (_btnMultGameStart == nullptr) return;
    const bool owner = IsOwner();
    _btnMultGameStart->setTitleForState(
        Text(owner ? "ui_gameroom_startmultigame" : "ui_gameroom_readymultigame"),
        engine::ControlState::Normal);
    // A story room needs energy to play. Without it the button is off for owner and member alike,
    // before any ready rule is looked at.
    if (Room().IsStoryRoom() && !Room().HasEnergy()) {
        _btnMultGameStart->setEnabled(false);
        return;
    }
    if (owner) {
        // The owner can press only while the start rule holds and no start is under way.
        // m_startPending covers the time the "GameStart" timeline plays, m_loadingRequested the
        // time after the request has gone out.
        _btnMultGameStart->setEnabled(StartRuleHolds() && !m_startPending && !m_loadingRequested);
        _btnMultGameStart->setHighlighted(false);
    } else {
        // A member's button stays enabled when ready, since a second press takes the ready back;
        // its selected look shows the present state.
        _btnMultGameStart->setEnabled(true);
        _btnMultGameStart->setSelected(m_ready);
    }
}

void GameRoomUI::CheckStarting() {
    // Ends a start that was under way when the room changed. A pending one is thereby dropped
    // before its request is sent, as OnTimelineEnded finds the flag cleared; for one already
    // requested only the mark goes. OnTimelineEnded clears the first flag as it sets the second.
    if (m_loadingRequested) {
        m_loadingRequested = false;
    } else if (m_startPending) {
        m_startPending = false;
    } else {
        // With no start under way the indicator is left alone, because it may belong to another
        // request such as the invite list.
        return;
    }
    IndicatorManager::Instance()->Stop();
    SetItemButton();
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void GameRoomUI::onBtn_multigamestart(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IN_ROOM) return;
    if (_sGameLife != nullptr) {
        _sGameLife->setZOrder(1);
        _sGameLife->setVisible(Room().IsStoryRoom());
    }
    // A member only sends the wish. m_ready changes when the room's UserReady or UserUnready
    // message for this player comes back, so a double press before that sends the same request
    // twice instead of toggling.
    if (!IsOwner()) {
        if (m_ready) {
            Room().UnreadyGame();
        } else {
            Room().ReadyGame(m_choice);
            // The choice has just been sent, so the packs are locked until the player is no longer
            // ready.
            for (engine::ControlButton* button : _btnRItem)
                if (button != nullptr) button->setEnabled(false);
            RunTimeline("GameStart");
        }
        SoundManager::Instance()->PlayEffectSound(kButtonSound);
        return;
    }
    // The rule is tested again here: a player may have left or joined since the button was last
    // updated.
    if (!StartRuleHolds()) return;
    // Set before the timeline runs, because its end is what sends the request. Until then a change
    // in the room can still call the start off through CheckStarting.
    m_startPending = true;
    RunTimeline("GameStart");
    for (engine::ControlButton* button : _btnRItem)
        if (button != nullptr) button->setEnabled(false);
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    IndicatorManager::Instance()->Start(this);
}

void GameRoomUI::onBtn_exit(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kCloseSound);
    ExitRoom();
}

void GameRoomUI::onBtn_rItem(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    if (button == nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // The tag is the table position SetItem gave the button.
    BuyItem(button->getTag());
}

void GameRoomUI::onMessage(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    // While the lock of the last emoticon runs, presses are dropped. The tag is used as the
    // emoticon's index from 0, the same index SetEnableEmoticonButton compares with.
    if (button == nullptr || m_emoticonLocked) return;
    SendEmoticon(button->getTag());
}

void GameRoomUI::onBtn_invitefriend(engine::Ref* sender, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    WaitingRoomSeat seat;
    // One side request at a time, and no second popup while one is open: m_sideRequest can
    // remember just one kind of answer to wait for.
    if (button == nullptr || m_sideRequest != SIDE_NONE || m_invitePopUp != nullptr) return;
    // The button's tag is its seat, which must be the one this player sits in.
    if (!Room().GetSeat(button->getTag(), &seat) || seat.uid != Room().LocalUid()) return;
    Room().RequestInviteList();
    IndicatorManager::Instance()->Start(this);
    // From here SideRequestTick waits for the answer and opens the popup if the request succeeds.
    m_sideRequest = SIDE_INVITE_LIST;
}

void GameRoomUI::SetInviteFriendUI() {
    InviteFriendUI* popUp = InviteFriendUI::Load(this);
    if (popUp == nullptr) return;
    // The extra reference keeps the popup valid after it has left its parent, so that
    // InvitePopUpTick can still ask whether it was closed. That method gives the reference back.
    popUp->retain();
    m_invitePopUp = popUp;
    addChild(popUp);
    // A new popup knows nothing of earlier invitations, so the cool-downs still running are
    // applied to it before it can be pressed.
    RefreshInvitePopUpButton();
    SetEnableButtonAll(false);
}

void GameRoomUI::RefreshInvitePopUpButton() {
    if (m_invitePopUp == nullptr) return;
    // Only friends with a record are touched; others keep the state the popup gave them.
    for (const InviteFriendTime& record : m_inviteTimes)
        m_invitePopUp->SetInviteEnable(record.friendId, record.seconds >= kInviteCoolDown);
}

// A popup closed by its OK is dropped at the end of the tick and the room's buttons come back.
void GameRoomUI::InvitePopUpTick() {
    // IsClosed is polled from Tick, so the popup is not released from inside its own button
    // handler.
    if (m_invitePopUp == nullptr || !m_invitePopUp->IsClosed()) return;
    engine::safeRelease(m_invitePopUp);
    // Everything is switched on first, then the start and item buttons are set by their own rules,
    // which may switch them off again. The other order would leave a forbidden button enabled.
    SetEnableButtonAll(true);
    SetMultiGameStartButton();
    SetItemButton();
}

void GameRoomUI::RunTimeline(const std::string& name) {
    m_timeline = name;
    // The hint node belongs to "Ready" alone: starting any other timeline, such as "Default",
    // hides it.
    Show(_nReady, name == "Ready");
    if (m_animations != nullptr) {
        // The callback is set before the sequence starts, so its end cannot be missed. It captures
        // this, which is why onExit and the destructor clear it.
        m_animations->setCompletedCallback([this](const std::string& ended) { OnTimelineEnded(ended); });
        m_animations->runSequence(name);
    }
}

void GameRoomUI::OnTimelineEnded(const std::string&) {
    // The flag decides, not the timeline's name: with no start pending the end of a timeline has
    // no effect. Clearing the flag first makes sure one start sends one request.
    if (!m_startPending) return;
    m_startPending = false;
    Room().StartLoading(m_choice);
    m_loadingRequested = true;
}

void GameRoomUI::SetEnableButton(bool on) {
    for (engine::ControlButton* button : _btnRItem)
        if (button != nullptr) button->setEnabled(on);
    // In a story room the invite buttons are left as they are, since SetPlayerListUI keeps them
    // hidden there.
    if (!Room().IsStoryRoom())
        for (engine::ControlButton* button : _btnInviteFriend)
            if (button != nullptr) button->setEnabled(on);
    if (_btnMultGameStart != nullptr) _btnMultGameStart->setEnabled(on);
    SetItemButton();
}

// ---------------------------------------------------------------------------------------------------
// The pre-game items

void GameRoomUI::SetItem() {
    for (int n = 0; n < kItems; ++n) {
        const _RECOMMENDITEM_DATA* row = ItemRow(n);
        if (row == nullptr) continue;
        SetText(_tRItem_Price[n], std::to_string(row->value2));
        // Colour 0 marks a price in cash, 1 any other.
        SetItemBMFontColor(_tRItem_Price[n], row->costType == kCostCash ? 0 : 1);
        // Ties the button to its table row; onBtn_rItem reads the position back from the tag.
        if (_btnRItem[n] != nullptr) _btnRItem[n]->setTag(n);
    }
    // The bought artifice is stored one higher than its index: 3 means index 2, and 0, nothing
    // bought, becomes -1, which matches no entry and shows the offer.
    SetArtifice(Room().GetBoughtArtifice() - 1);
}

void GameRoomUI::SetItemButton() {
    for (int n = 0; n < kItems; ++n) {
        engine::ControlButton* button = _btnRItem[n];
        const _RECOMMENDITEM_DATA* row = ItemRow(n);
        // An item without a button or a table row is skipped and the others are still updated.
        if (button == nullptr || row == nullptr) continue;
        bool enabled = true;
        const long long balance = Room().GetBalance(row->costType);
        if (row->costType == kCostCash) {
            // A chosen pack stays enabled even when the balance no longer covers it, because the
            // next press is what takes it back. With price 5 and balance 3 the button is off if
            // the pack is not chosen and on if it is.
            enabled = !(balance < row->value2 && m_choice[kGoldPackItem] == 0);
        } else if (row->itemKind == kArtificeItem) {
            // The artifice is bought at once and cannot be taken back by a press, so here the
            // balance alone counts.
            enabled = balance >= row->value2;
        } else {
            enabled = !(balance < row->value2 && m_choice[kCoinPackItem] == 0);
        }
        button->setEnabled(enabled);
    }
}

void GameRoomUI::BuyItem(int position) {
    const _RECOMMENDITEM_DATA* row = ItemRow(position);
    if (row == nullptr) return;
    // A row's item type is its place in the choice vector: one outside it is refused.
    if (row->itemKind < 0 || row->itemKind >= kChoiceSize) {
        engine::logWarning("waiting room: item row %d has the item type %d, outside the choice", position,
                           row->itemKind);
        return;
    }
    // The artifice is a real purchase that the room answers. STATE_BUYING makes Tick wait for that
    // answer, and queued messages stay in the queue meanwhile. The packs below are only marked in
    // m_choice and go out with ready or start.
    if (row->itemKind == kArtificeItem) {
        if ((row->costType == kCostCash || row->costType == kCostCoin) &&
            Room().GetBalance(row->costType) < row->value2)
            return;
        IndicatorManager::Instance()->Start(this);
        Room().BuyGameArtifice();
        m_state = STATE_BUYING;
        return;
    }
    // The packs exclude each other, so a chosen one is always cancelled first. Pressing the chosen
    // pack therefore just takes it back, while pressing the other one swaps them: with the coin
    // pack chosen, a press on the gold pack cancels coin, leaves this flag false and goes on to
    // mark gold.
    bool pressedCancelled = false;
    if (m_choice[kCoinPackItem] != 0) {
        CancelItem(kCoinPack, false);
        Show(_sCheckCoinPack, false);
        pressedCancelled = position == kCoinPack;
    }
    if (m_choice[kGoldPackItem] != 0) {
        CancelItem(kGoldPack, false);
        Show(_sCheckGoldPack, false);
        if (position == kGoldPack) {
            SetItemButton();
            return;
        }
    }
    if (!pressedCancelled) {
        // Tested after the cancelling above, so that the cost of the pack just given up has
        // already been reversed. If the price is still not covered, the player ends with no pack.
        if ((row->costType == kCostCash || row->costType == kCostCoin) &&
            Room().GetBalance(row->costType) < row->value2) {
            SetItemButton();
            return;
        }
        Show(row->itemKind == kCoinPackItem ? _sCheckCoinPack : _sCheckGoldPack, true);
        // The index was checked at the top of the method; a type outside the vector would write
        // past its end.
        m_choice[row->itemKind] = 1;
        Room().UpdateCost(row->costType, row->value2);
        // Remembered so that SetAutoItemSetting can choose the pack again in the next room.
        engine::UserDefault::getInstance().setBoolForKey(SettingKey(position).c_str(), true);
    }
    SetItemButton();
}

void GameRoomUI::CancelItem(int position, bool keepStored) {
    const _RECOMMENDITEM_DATA* row = ItemRow(position);
    if (row == nullptr || row->itemKind < 0 || row->itemKind >= kChoiceSize) return;
    // The cost is reversed only if the pack was really chosen, so cancelling twice cannot pay back
    // twice.
    if (m_choice[row->itemKind] != 0) {
        m_choice[row->itemKind] = 0;
        Room().UpdateCost(row->costType, -row->value2);
    }
    // A press by the player forgets the pack. Leaving the room passes true: the cost is undone,
    // but the next room offers the same choice again.
    if (!keepStored) engine::UserDefault::getInstance().setBoolForKey(SettingKey(position).c_str(), false);
}

void GameRoomUI::SetAutoItemSetting() {
    Show(_sCheckCoinPack, false);
    Show(_sCheckGoldPack, false);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    long long sums[2] = {0, 0};  // coin, cash
    // The first pass adds up the remembered packs' prices per currency, before anything is bought.
    for (int position : {kGoldPack, kCoinPack}) {
        const _RECOMMENDITEM_DATA* row = ItemRow(position);
        if (row != nullptr && settings.getBoolForKey(SettingKey(position).c_str(), false))
            sums[row->costType == kCostCash ? 1 : 0] += row->value2;
    }
    for (int position : {kGoldPack, kCoinPack}) {
        const _RECOMMENDITEM_DATA* row = ItemRow(position);
        if (row == nullptr || !settings.getBoolForKey(SettingKey(position).c_str(), false)) continue;
        // A pack is forgotten when its currency cannot cover the whole sum, not just its own
        // price. With packs of 300 and 200 coins remembered and 400 coins in hand, the sum is 500
        // and both are dropped, though either would fit alone.
        if (Room().GetBalance(row->costType) < sums[row->costType == kCostCash ? 1 : 0]) {
            settings.setBoolForKey(SettingKey(position).c_str(), false);
            continue;
        }
        // Goes the same way as a press, so the balance test, the check mark and the rule of one
        // pack at a time hold here too.
        BuyItem(position);
    }
}

void GameRoomUI::SetArtifice(int index) {
    struct Keys {
        int index;
        const char* name;
        const char* description;
    };
    // The indexes have a gap between 2 and 14, so an entry is found by its index field and not by
    // its place in the list. A new artifice needs its own line here, or it would be shown as not
    // bought.
    static const Keys kKeys[] = {
        {0, "artifice_name_invalidate", "artifice_desc_invalidate"},
        {1, "artifice_name_impregnable", "artifice_desc_impregnable"},
        {2, "artifice_name_bluff", "artifice_desc_bluff"},
        {14, "artifice_name_absolutedefence", "artifice_desc_absolutedefence"},
        {15, "artifice_name_fireguard", "artifice_desc_fireguard"},
        {16, "artifice_name_start_soldier_bonus", "artifice_desc_start_soldier_bonus"},
    };
    for (const Keys& keys : kKeys) {
        if (keys.index != index) continue;
        Show(_nBuyComplete, true);
        // The choice vector carries only whether there is an artifice, not which one.
        m_choice[kArtificeItem] = 1;
        SetText(_tArtificeChange, Text("artifice_gameroom_change"));
        SetText(_tArtificeChange_s, Text("artifice_gameroom_change"));
        SetText(_tArtificeName, Text(keys.name));
        SetText(_tArtificeDesc, Text(keys.description));
        return;
    }
    // No entry matched, as with -1 for nothing bought: the panel offers the purchase again and the
    // choice is cleared, so a value from an earlier artifice does not remain.
    Show(_nBuyComplete, false);
    m_choice[kArtificeItem] = 0;
    SetText(_tArtificeName, Text("tutorial_popup_sbtitle_sp1"));
    SetText(_tArtificeDesc, Text("artifice_desc_gameroom"));
    SetText(_tArtificeChange, Text("artifice_gameroom_purchase"));
    SetText(_tArtificeChange_s, Text("artifice_gameroom_purchase"));
}

// ---------------------------------------------------------------------------------------------------
// Emoticons and invitations

engine::ControlButton* GameRoomUI::GetEmoticonButton(int n) const {
    // n counts from 1 as the layout names do, so 1 is the first place; outside the list the answer
    // is null.
    return n >= 1 && n <= static_cast<int>(_btnMessage.size()) ? _btnMessage[n - 1] : nullptr;
}

void GameRoomUI::SetEnableEmoticonButton(bool on, int index) {
    for (std::size_t n = 0; n < _btnMessage.size(); ++n) {
        engine::ControlButton* button = _btnMessage[n];
        if (button == nullptr) continue;
        button->setEnabled(on);
        // While the buttons are off, the one that was sent stays selected to show what was chosen;
        // an index of -1 selects none.
        button->setSelected(!on && index >= 0 && static_cast<int>(n) == index);
    }
}

void GameRoomUI::SendEmoticon(int index) {
    // The lock starts with the request and Tick counts it down. The bubble is not shown here: it
    // comes with the room's Emoticon message.
    m_emoticonLocked = true;
    m_emoticonSeconds = kEmoticonLock;
    Room().Emoticon(index);
    SetEnableEmoticonButton(false, index);
}

void GameRoomUI::ShowEmoticon(int uid, int index) {
    const int seat = SeatOf(uid);
    // The sender may have left before the message was read, and a seat without a caption node has
    // no bubble.
    if (seat < 0 || m_bubbles[seat] == nullptr) return;  // nobody seated sent it
    m_bubbles[seat]->Set(index);
}

bool GameRoomUI::IsInviteEnabled(int friendId) const {
    for (const InviteFriendTime& record : m_inviteTimes)
        if (record.friendId == friendId) return record.seconds >= kInviteCoolDown;
    // No record means the friend was not invited lately: AdvanceInviteTimes removes records once
    // their time is over.
    return true;
}

void GameRoomUI::AdvanceInviteTimes(float dt) {
    for (InviteFriendTime& record : m_inviteTimes) {
        record.seconds += dt;
        // The open popup is told before the record is erased below; afterwards nothing would be
        // left to say whose button comes back.
        if (record.seconds > kInviteCoolDown && m_invitePopUp != nullptr)
            m_invitePopUp->SetInviteEnable(record.friendId, true);
    }
    m_inviteTimes.erase(std::remove_if(m_inviteTimes.begin(), m_inviteTimes.end(),
                                       [](const InviteFriendTime& r) { return r.seconds > kInviteCoolDown; }),
                        m_inviteTimes.end());
}

// ---------------------------------------------------------------------------------------------------
// The cup and the dice

void GameRoomUI::SetCupItem() {
    // Reads the account's equipped cup, so after a change SetEquipped has to run first.
    const int cup = Room().GetEquipped(kCupKind);
    SetText(_tCup, GameRoomUIItem::NameOf(kCupKind, cup));
    if (_sCup != nullptr) SetShopCupImage(_sCup, cup);
}

void GameRoomUI::SetDiceItem() {
    const int dice = Room().GetEquipped(kDiceKind);
    SetText(_tDice, GameRoomUIItem::NameOf(kDiceKind, dice));
    if (_sDice != nullptr) SetDiceItemImage(_sDice, dice, 0);
}

bool GameRoomUI::IsChooserShown(int kind) const {
    const engine::Node* chooser = kind == kCupKind ? _nCup : _nDice;
    return chooser != nullptr && chooser->isVisible();
}

void GameRoomUI::SetEnableButtonAll(bool on) {
    // Switching on is done broadly and then narrowed: SetMultiGameStartButton runs afterwards to
    // switch the start button off again where its rule does not hold.
    SetEnableButton(on);
    if (on) SetMultiGameStartButton();
    for (engine::ControlButton* button : {_btnExit, _btnChangeCup, _btnChangeDice})
        if (button != nullptr) button->setEnabled(on);
    // Switching off always works, but switching on is left out while the emoticon lock runs; Tick
    // then enables the buttons when the lock ends.
    if (!on || !m_emoticonLocked) SetEnableEmoticonButton(on, -1);
}

void GameRoomUI::SetItemVisible(int kind, bool show) {
    const bool cup = kind == kCupKind;
    for (engine::Node* node : {cup ? _nCup : _nDice, cup ? _cupBackground : _diceBackground,
                               static_cast<engine::Node*>(cup ? _scrollCup : _scrollDice)})
        Show(node, show);
    // The chooser and the room's buttons are opposites: showing one disables the other, so hiding
    // the chooser is also what gives the room back.
    SetEnableButtonAll(!show);
}

// The first entry is always the plain one (id 1); then the shop's items of that kind in the shop's order
// that the player owns (a dice also when rented), each once.
void GameRoomUI::BuildChooser(int kind) {
    std::vector<GameRoomUIItem*>& items = kind == kCupKind ? m_cupItems : m_diceItems;
    engine::ScrollView* view = kind == kCupKind ? _scrollCup : _scrollDice;
    // The references held by the old list go first, then the old container's children, so nothing
    // of a former build remains in the view.
    for (GameRoomUIItem*& item : items)
        engine::safeRelease(item);
    items.clear();
    if (view != nullptr && view->getContainer() != nullptr) view->getContainer()->removeAllChildren();
    ScrollLayer* list = ScrollLayer::create();
    if (list == nullptr) return;
    std::vector<int> ids{1};
    if (const auto* table = DataManager::Instance()->GetTable<ShopData>("shop")) {
        std::vector<_SHOP_DATA> rows;
        for (const auto& row : table->GetContainer())
            if (row->itemType == kind) rows.push_back(*row);
        // A stable sort keeps rows with an equal shop index in table order, so the entries do not
        // change places between builds.
        std::stable_sort(rows.begin(), rows.end(), SortShopIndex);
        for (const _SHOP_DATA& row : rows) {
            // Rows of the VIP shop name their item in another column. The same item may be sold in
            // both shops, hence the search for an id already listed.
            const int id = row.shopType == kVipShop ? row.vipItemId : row.productId;
            if (!Room().OwnsEquipment(kind, id) || std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            ids.push_back(id);
        }
    }
    engine::Size size;
    for (int id : ids) {
        GameRoomUIItem* item = GameRoomUIItem::Load(this);
        if (item == nullptr) continue;
        item->SetPopUp(kind, id);
        size = item->GetItemSize();
        const float n = static_cast<float>(items.size());
        // The place comes from the entries made so far, not from the loop, so one that fails to
        // load leaves no gap. With a width of 100 the first centre is at 50, the second at 50 + 94
        // = 144.
        item->setPosition(engine::Vec2(size.width / 2.0f + size.width * n * kEntryStep, size.height / 2.0f));
        item->setVisible(true);
        item->SetOwner(this);
        // The list's own reference, beside the parent's; the next build or the destructor releases
        // it.
        item->retain();
        items.push_back(item);
        list->addChild(item);
    }
    const float count = static_cast<float>(items.size());
    // The last entry needs its full width, so the missing 6% is added once. Three entries of width
    // 100 give 282 + 6 = 288, which is the right edge of the third: its centre at 238 plus 50.
    list->setContentSize(
        engine::Size(size.width * count * kEntryStep + size.width * (1.0f - kEntryStep), size.height));
    if (view != nullptr) {
        view->setContainer(list);
        list->setScrollView(view);
    }
}

void GameRoomUI::onBtn_ChangeCup(engine::Ref*, engine::ControlEvent) {
    OpenChooser(kCupKind);
}

void GameRoomUI::onBtn_ChangeDice(engine::Ref*, engine::ControlEvent) {
    OpenChooser(kDiceKind);
}

void GameRoomUI::OpenChooser(int kind) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    const std::vector<GameRoomUIItem*>& items = GetChooserItems(kind);
    // The chooser is built at the first opening and then kept; later only the selection marks are
    // refreshed, as the equipped item may have changed.
    if (items.empty()) {
        BuildChooser(kind);
    } else {
        for (GameRoomUIItem* item : items)
            item->RefreshSelect();
    }
    SetItemVisible(kind, true);
}

void GameRoomUI::ChooseEquipment(int kind, GameRoomUIItem* item) {
    if (item == nullptr || m_sideRequest != SIDE_NONE) return;
    // Choosing what is already equipped just closes the chooser, without a request.
    if (item->GetItemId() == Room().GetEquipped(kind)) {
        SetItemVisible(kind, false);
        return;
    }
    // Only remembered here. The account and the labels change in SideRequestTick once the lobby
    // reports success, so a refused change leaves them as they were.
    m_pendingEquip = item->GetItemId();
    Room().ChangeEquipment(kind, m_pendingEquip);
    IndicatorManager::Instance()->Start(this);
    m_sideRequest = kind == kCupKind ? SIDE_CUP : SIDE_DICE;
}

void GameRoomUI::SideRequestTick() {
    if (m_sideRequest == SIDE_INVITE_LIST) {
        // The invite list is a request to the room, so its end shows in the room's command; cup
        // and dice changes below are watched in the lobby's.
        if (Room().GetCommand() != GameRoomType::kDoneCommand) return;
        IndicatorManager::Instance()->Stop();
        m_sideRequest = SIDE_NONE;
        if (Room().GetStatus() == 1) SetInviteFriendUI();
        return;
    }
    if (m_sideRequest == SIDE_NONE || Room().GetLobbyCommand() != GameLobbyType::kDoneCommand) return;
    const int kind = m_sideRequest == SIDE_CUP ? kCupKind : kDiceKind;
    // Status 1 is success. Otherwise the chooser stays open with the old item still equipped, and
    // the player can try again.
    if (Room().GetLobbyStatus() == 1) {
        // Must come before SetCupItem or SetDiceItem, which read the equipped id back from the
        // account.
        Room().SetEquipped(kind, m_pendingEquip);
        SetItemVisible(kind, false);
        if (kind == kCupKind) {
            SetCupItem();
        } else {
            SetDiceItem();
        }
    }
    IndicatorManager::Instance()->Stop();
    // Frees the single place for side requests, whatever the outcome.
    m_sideRequest = SIDE_NONE;
    m_pendingEquip = 0;
}

void GameRoomUI::touchesBegan(const engine::TouchSet&) {
    // A touch that reaches the room closes one open chooser, the dice first.
    if (IsChooserShown(kDiceKind)) {
        SetItemVisible(kDiceKind, false);
    } else if (IsChooserShown(kCupKind)) {
        SetItemVisible(kCupKind, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Leaving

void GameRoomUI::ExitRoom() {
    // Leaving happens once: a second press, the count-down or a lost connection during the wait
    // does nothing, and neither does anything after the screen has moved on.
    if (m_state == STATE_LEAVING || m_left) return;
    m_state = STATE_LEAVING;
    m_myCountDown = kMemberCountDown;
    IndicatorManager::Instance()->Start(this);
    // Tick sees the outcome in its STATE_LEAVING branch, which was set above.
    Room().LeaveGame();
    SetItemButton();
    // The packs were only reserved, so their cost is undone, while the stored flags are kept for
    // the next room.
    CancelItem(kCoinPack, true);
    CancelItem(kGoldPack, true);
    Show(_sCheckCoinPack, false);
    Show(_sCheckGoldPack, false);
    m_inviteTimes.clear();
}

void GameRoomUI::GoToLobby() {
    IndicatorManager::Instance()->Stop();
    // m_left bars any further ExitRoom, and m_toLobby tells onExit that this is the way back, on
    // which the story flag is cleared. Both must be set before the scene changes.
    m_left = true;
    m_toLobby = true;
    ScreenFlow::Get()->ChangeScene(kLobbyScene, false);
}

// ---------------------------------------------------------------------------------------------------
// The ticks

void GameRoomUI::Build() {
    UpdateGameRoomUI();
    SetPlayerListUI();
    SetMultiGameStartButton();
    // Remembered packs are chosen first and may change the balance, so the item buttons are
    // updated after it.
    SetAutoItemSetting();
    SetItem();
    SetItemButton();
    m_ready = false;
    InitCountDown();
    m_ownerBadge = kOwnerCountDown;
    WriteCountDown();
    m_state = STATE_IN_ROOM;
    HideOwnerBadges();
    for (int n = 0; n < kSeats; ++n) {
        // A seat that already has its bubble keeps it, so building again adds no second one.
        if (m_bubbles[n] != nullptr || _nodeBubbleCaption[n] == nullptr) continue;
        GameRoomUIBubble* bubble = GameRoomUIBubble::Load(this);
        if (bubble == nullptr) continue;
        // Held beside the caption node's own reference, so ShowEmoticon's pointer stays valid; the
        // destructor releases it.
        bubble->retain();
        m_bubbles[n] = bubble;
        _nodeBubbleCaption[n]->addChild(bubble);
    }
    m_emoticonLocked = false;
    SetEnableEmoticonButton(true, -1);
}

void GameRoomUI::Tick(float dt) {
    switch (m_state) {
        // Takes a whole tick: messages are read from the next one on, when seats, bubbles and
        // buttons are ready for them.
        case STATE_BUILD:
            Build();
            return;
        case STATE_LEAVING:
            if (Room().GetCommand() != GameRoomType::kDoneCommand) return;
            // Success updates the coins before the lobby is shown. On failure a notice appears
            // instead and the screen goes idle, so the ticks do nothing more.
            if (Room().GetStatus() == 1) {
                Room().UpdateTemporaryCoin();
                GoToLobby();
                m_state = STATE_IDLE;
            } else {
                IndicatorManager::Instance()->Stop();
                NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticeFailed), false, this);
                m_state = STATE_IDLE;
            }
            return;
        case STATE_BUYING:
            if (Room().GetCommand() != GameRoomType::kDoneCommand) return;
            IndicatorManager::Instance()->Stop();
            if (Room().GetStatus() == 1) {
                SetArtifice(Room().GetBoughtArtifice() - 1);
            } else {
                NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticeFailed), false, this);
            }
            // Back to the room in both cases; messages that arrived during the purchase are read
            // from the next tick on.
            m_state = STATE_IN_ROOM;
            SetItemButton();
            return;
        case STATE_IN_ROOM:
            break;
        default:
            return;
    }
    // The count-down flickers while it runs.
    const int start = IsOwner() ? kOwnerCountDown : kMemberCountDown;
    // Each tick takes 10 off the opacity and wraps round: 255 becomes 245, and 5 becomes 251.
    // Adding 256 first keeps the sum from going negative. At the full count nothing flickers.
    if (_tCountDown != nullptr && m_myCountDown < start)
        _tCountDown->setOpacity(static_cast<std::uint8_t>((_tCountDown->getOpacity() + 256 - 10) % 256));
    // Runs before the messages, so a finished cup, dice or invite request is settled even when a
    // message then ends the tick early.
    SideRequestTick();
    if (m_emoticonLocked) {
        m_emoticonSeconds -= dt;
        if (m_emoticonSeconds < 0.0f) {
            m_emoticonLocked = false;
            // An open chooser or invitation popup keeps them off until it closes.
            if (!IsChooserShown(kCupKind) && !IsChooserShown(kDiceKind) && m_invitePopUp == nullptr)
                SetEnableEmoticonButton(true, -1);
        }
    }
    // Once a tick, however many messages come in it.
    AdvanceInviteTimes(dt);
    m_artificeTimer += dt;
    // The sprite turns 30 degrees a second, so the timer returns to 0 after 12 seconds, one full
    // turn.
    if (30.0f * m_artificeTimer >= 360.0f) m_artificeTimer = 0.0f;
    if (_sEffectArtifice != nullptr && _nBuyComplete != nullptr && _nBuyComplete->isVisible())
        _sEffectArtifice->setRotation(30.0f * m_artificeTimer);
    // Empties the queue in one tick and redraws after each message, as the next one may rely on
    // the state the last one left.
    while (std::shared_ptr<GameRoomType::Message> message = Room().PopMessage()) {
        bool stop = false;
        HandleMessage(*message, &stop);
        // The screen is on its way out: the redraw and the remaining messages are left alone.
        if (stop) return;
        // The owner's badge counts only while everybody is ready, so it goes as soon as one player
        // is not.
        if (!AllReady()) HideOwnerBadges();
        UpdateGameRoomUI();
        SetPlayerListUI();
        SetMultiGameStartButton();
        WriteCountDown();
    }
    InvitePopUpTick();
}

void GameRoomUI::HandleMessage(const GameRoomType::Message& message, bool* stop) {
    using Kind = GameRoomType::EMessage;
    const int local = Room().LocalUid();
    switch (message.kind) {
        case Kind::UserJoined:
            // A newcomer calls off a start under way and gives this player a full count-down
            // again.
            CheckStarting();
            SoundManager::Instance()->PlayEffectSound(kJoinSound);
            InitCountDown();
            SetItemButton();
            return;
        case Kind::UserReady:
            // The room's message, not the press, makes this player ready.
            if (message.value == local) m_ready = true;
            if (AllReady()) {
                // Everyone sees the badge start at the owner's seat, but only the owner's own
                // count restarts and sounds.
                SetOwnerCountDown(OwnerSeat());
                if (IsOwner()) {
                    SoundManager::Instance()->PlayEffectSound(kAllReadySound);
                    m_myCountDown = kOwnerCountDown;
                }
            }
            return;
        case Kind::UserUnready:
            IndicatorManager::Instance()->Stop();
            if (message.value == local) {
                m_ready = false;
                // A ready member's count stands still, so it may already be below the hint's mark,
                // which CountDownTick tests for equality only. The hint is therefore started here.
                if (m_myCountDown <= kReadyHintAt) RunTimeline("Ready");
                SetItemButton();
            }
            // The owner can no longer start, so the count goes back to full and the hint is taken
            // away.
            if (IsOwner()) {
                SetItemButton();
                m_myCountDown = kOwnerCountDown;
                RunTimeline("Default");
            }
            return;
        case Kind::ReadyCleared:
            CheckStarting();
            m_ready = false;
            SetItemButton();
            RunTimeline("Default");
            return;
        case Kind::Emoticon:
            // The first word is the sender's uid, the value the emoticon's index.
            ShowEmoticon(message.words[0], message.value);
            return;
        case Kind::LoadingStarts: {
            // The match's map follows the seats filled, whatever map the room was made for.
            const int mapId = GameRoomType::MatchMapId(UserCount());
            m_loadingRequested = false;
            IndicatorManager::Instance()->Stop();
            // Bars ExitRoom from here on, so that no leave request can follow the players into the
            // match. m_toLobby stays false and the story flag lives on.
            m_left = true;
            IScreenFlow* flow = ScreenFlow::Get();
            // The match is prepared before the scene changes to it.
            flow->ReadyGame(kMultiplayerGame, mapId, message.value);
            flow->ChangeScene(kPlayScene, true);
            m_state = STATE_IDLE;
            *stop = true;
            return;
        }
        case Kind::UserLeft:
            CheckStarting();
            InitCountDown();
            HideOwnerBadges();
            // One ready player alone also passes AllReady, so at least two are asked for before
            // the badge starts again.
            if (AllReady() && UserCount() > 1) SetOwnerCountDown(OwnerSeat());
            return;
        case Kind::OwnerChanged:
            CheckStarting();
            if (message.value == local) SetItemButton();
            // The new owner gets the owner's limit and the others the member's.
            InitCountDown();
            return;
        case Kind::ConnectionLost:
            CheckStarting();
            // The coins are updated before ExitRoom starts the normal way out, whose answer Tick
            // waits for.
            Room().UpdateTemporaryCoin();
            ExitRoom();
            *stop = true;
            return;
        case Kind::Invited:
            // The value is the invited friend's id. The record starts at 0 seconds and blocks a
            // new invitation until kInviteCoolDown is reached.
            m_inviteTimes.push_back({message.value, 0.0f});
            return;
        default:
            return;  // not for the waiting room
    }
}

void GameRoomUI::CountDownTick(float) {
    // Nothing counts while the room is being built, an item is bought or the player is leaving.
    if (m_state != STATE_IN_ROOM) return;
    const int owner = OwnerSeat();
    if (AllReady() && UserCount() > 1 && owner >= 0) {
        // The badge stops at 0 and has no effect of its own; whether a player leaves depends on
        // that player's m_myCountDown.
        m_ownerBadge = std::max(0, m_ownerBadge - 1);
        SetText(_tPlayerCount[owner], std::to_string(m_ownerBadge));
    }
    // The owner is timed only while a start is possible, a member only while not ready: the clock
    // runs for whoever the room is waiting for.
    const bool counts = IsOwner() ? StartRuleHolds() : !m_ready;
    if (counts) {
        --m_myCountDown;
        WriteCountDown();
        if (m_myCountDown == kReadyHintAt) RunTimeline("Ready");
    }
    // From 1 the count drops to 0 and the player leaves the room. It is set back so that the next
    // tick does not find it spent.
    if (m_myCountDown < 1) {
        m_myCountDown = kMemberCountDown;
        ExitRoom();
    }
}

// ---------------------------------------------------------------------------------------------------
// Lines

std::vector<std::string> GameRoomUI::DescribeSeats() const {
    std::vector<std::string> lines;
    const int local = Room().LocalUid();
    for (int n = 0; n < m_seats; ++n) {
        WaitingRoomSeat seat;
        std::string line = "room: seat " + std::to_string(n + 1) + " ";
        if (!Room().GetSeat(n, &seat)) {
            line += "empty";
        } else {
            // Owner comes before ready, so an owner's line does not tell the ready flag. A ready
            // player in the second seat gives "room: seat 2", the name and "ready".
            line += seat.name + (seat.owner ? " owner" : (seat.ready ? " ready" : " waiting"));
            if (seat.uid == local) line += " (this player)";
        }
        lines.push_back(line);
    }
    lines.push_back("room: count-down " + std::to_string(m_myCountDown) + " s");
    return lines;
}

engine::Node* GameRoomUI::GetMember(const std::string& name) const {
    // Searches the list that GetDeclaredMembers builds anew on each call; null means an unknown
    // name or a node that was not bound.
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool GameRoomUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Only nodes meant for this screen are taken. The numbered names are tried first, and their
    // prefixes end so that none takes another's: "_nPlayerSlot_1" does not start with "_nPlayer_".
    if (target != this) return false;
    if (BindIndexed(name, "_nPlayerSlot_", _nPlayerSlot, kSeats, node) ||
        BindIndexed(name, "_nSlot_", _nSlot, kSeats, node) ||
        BindIndexed(name, "_btnInviteFriend_", _btnInviteFriend, kSeats, node) ||
        BindIndexed(name, "_nPlayer_", _nPlayer, kSeats, node) ||
        BindIndexed(name, "_sLordImage_", _sLordImage, kSeats, node) ||
        BindIndexed(name, "_vPlayerName_", _vPlayerName, kSeats, node) ||
        BindIndexed(name, "_sOwner_", _sOwner, kSeats, node) ||
        BindIndexed(name, "_sReady_", _sReady, kSeats, node) ||
        BindIndexed(name, "_tReady_", _tReady, kSeats, node) ||
        BindIndexed(name, "_nodeBubbleCaption", _nodeBubbleCaption, kSeats, node) ||
        BindIndexed(name, "_nodePlayerCount", _nodePlayerCount, kSeats, node) ||
        BindIndexed(name, "_tPlayerCount", _tPlayerCount, kSeats, node) ||
        BindIndexed(name, "_btnRItem_", _btnRItem, kItems, node) ||
        BindIndexed(name, "_tRItem_Price_", _tRItem_Price, kItems, node) ||
        BindIndexed(name, "_btnMessage", _btnMessage.data(), static_cast<int>(_btnMessage.size()), node) ||
        BindIndexed(name, "_tEmoticonButtonDesc", _tEmoticonButtonDesc.data(),
                    static_cast<int>(_tEmoticonButtonDesc.size()), node))
        return true;
    // The single nodes follow. A name that matches nothing ends in false, which tells the reader
    // that the screen did not take it.
    LAYOUT_BIND_MEMBER(this, "_nReady", _nReady);
    LAYOUT_BIND_MEMBER(this, "_btnMultGameStart", _btnMultGameStart);
    LAYOUT_BIND_MEMBER(this, "_btnExit", _btnExit);
    LAYOUT_BIND_MEMBER(this, "_tCountDown", _tCountDown);
    LAYOUT_BIND_MEMBER(this, "_sGameLife", _sGameLife);
    LAYOUT_BIND_MEMBER(this, "_nGameRoom", _nGameRoom);
    LAYOUT_BIND_MEMBER(this, "_nTextBubble", _nTextBubble);
    LAYOUT_BIND_MEMBER(this, "_nDadivedPlay", _nDadivedPlay);
    LAYOUT_BIND_MEMBER(this, "_tDadivedPlay", _tDadivedPlay);
    LAYOUT_BIND_MEMBER(this, "_tTiltePackage", _tTiltePackage);
    LAYOUT_BIND_MEMBER(this, "_sCheckCoinPack", _sCheckCoinPack);
    LAYOUT_BIND_MEMBER(this, "_sCheckGoldPack", _sCheckGoldPack);
    LAYOUT_BIND_MEMBER(this, "_nBuyComplete", _nBuyComplete);
    LAYOUT_BIND_MEMBER(this, "_tBuyComplete", _tBuyComplete);
    LAYOUT_BIND_MEMBER(this, "_sEffectArtifice", _sEffectArtifice);
    LAYOUT_BIND_MEMBER(this, "_tArtificeName", _tArtificeName);
    LAYOUT_BIND_MEMBER(this, "_tArtificeDesc", _tArtificeDesc);
    LAYOUT_BIND_MEMBER(this, "_tArtificeChange", _tArtificeChange);
    LAYOUT_BIND_MEMBER(this, "_tArtificeChange_s", _tArtificeChange_s);
    LAYOUT_BIND_MEMBER(this, "_tTitleArtifice", _tTitleArtifice);
    LAYOUT_BIND_MEMBER(this, "_tStaticGinseng", _tStaticGinseng);
    LAYOUT_BIND_MEMBER(this, "_tStaticPocket", _tStaticPocket);
    LAYOUT_BIND_MEMBER(this, "_tStaticCoupon", _tStaticCoupon);
    LAYOUT_BIND_MEMBER(this, "_sCup", _sCup);
    LAYOUT_BIND_MEMBER(this, "_tCup", _tCup);
    LAYOUT_BIND_MEMBER(this, "_btnChangeCup", _btnChangeCup);
    LAYOUT_BIND_MEMBER(this, "_sDice", _sDice);
    LAYOUT_BIND_MEMBER(this, "_tDice", _tDice);
    LAYOUT_BIND_MEMBER(this, "_btnChangeDice", _btnChangeDice);
    LAYOUT_BIND_MEMBER(this, "_nCup", _nCup);
    LAYOUT_BIND_MEMBER(this, "_cupBackground", _cupBackground);
    LAYOUT_BIND_MEMBER(this, "_scrollCup", _scrollCup);
    LAYOUT_BIND_MEMBER(this, "_nDice", _nDice);
    LAYOUT_BIND_MEMBER(this, "_diceBackground", _diceBackground);
    LAYOUT_BIND_MEMBER(this, "_scrollDice", _scrollDice);
    return false;
}

engine::Control::Handler GameRoomUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_multigamestart", GameRoomUI::onBtn_multigamestart);
    LAYOUT_BIND_HANDLER(this, "onBtn_exit", GameRoomUI::onBtn_exit);
    LAYOUT_BIND_HANDLER(this, "onBtn_rItem", GameRoomUI::onBtn_rItem);
    LAYOUT_BIND_HANDLER(this, "onMessage", GameRoomUI::onMessage);
    LAYOUT_BIND_HANDLER(this, "onBtn_invitefriend", GameRoomUI::onBtn_invitefriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_ChangeCup", GameRoomUI::onBtn_ChangeCup);
    LAYOUT_BIND_HANDLER(this, "onBtn_ChangeDice", GameRoomUI::onBtn_ChangeDice);
    // An empty handler stands for a name this screen does not know.
    return {};
}

void GameRoomUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the animations that come with the screen's own node are kept, as RunTimeline must play
    // this layout's timelines.
    if (node == this) m_animations = animations;
}

IBoundMemberList::Members GameRoomUI::GetDeclaredMembers() const {
    Members members;
    // Writes the names back as assignMember reads them: list[0] under "_nSlot_" becomes
    // "_nSlot_1". Unbound places are listed with null. A member added to assignMember has to be
    // added here too, or GetMember will not find it.
    auto add = [&members](const char* prefix, auto* const* list, int count) {
        for (int n = 0; n < count; ++n)
            members.emplace_back(prefix + std::to_string(n + 1), list[n]);
    };
    add("_nPlayerSlot_", _nPlayerSlot, kSeats);
    add("_nSlot_", _nSlot, kSeats);
    add("_btnInviteFriend_", _btnInviteFriend, kSeats);
    add("_nPlayer_", _nPlayer, kSeats);
    add("_sLordImage_", _sLordImage, kSeats);
    add("_vPlayerName_", _vPlayerName, kSeats);
    add("_sOwner_", _sOwner, kSeats);
    add("_sReady_", _sReady, kSeats);
    add("_tReady_", _tReady, kSeats);
    add("_nodeBubbleCaption", _nodeBubbleCaption, kSeats);
    add("_nodePlayerCount", _nodePlayerCount, kSeats);
    add("_tPlayerCount", _tPlayerCount, kSeats);
    add("_btnRItem_", _btnRItem, kItems);
    add("_tRItem_Price_", _tRItem_Price, kItems);
    add("_btnMessage", _btnMessage.data(), static_cast<int>(_btnMessage.size()));
    add("_tEmoticonButtonDesc", _tEmoticonButtonDesc.data(), static_cast<int>(_tEmoticonButtonDesc.size()));
    const std::pair<const char*, const engine::Node*> singles[] = {
        {"_nReady", _nReady},
        {"_btnMultGameStart", _btnMultGameStart},
        {"_btnExit", _btnExit},
        {"_tCountDown", _tCountDown},
        {"_sGameLife", _sGameLife},
        {"_nGameRoom", _nGameRoom},
        {"_nTextBubble", _nTextBubble},
        {"_nDadivedPlay", _nDadivedPlay},
        {"_tDadivedPlay", _tDadivedPlay},
        {"_tTiltePackage", _tTiltePackage},
        {"_sCheckCoinPack", _sCheckCoinPack},
        {"_sCheckGoldPack", _sCheckGoldPack},
        {"_nBuyComplete", _nBuyComplete},
        {"_tBuyComplete", _tBuyComplete},
        {"_sEffectArtifice", _sEffectArtifice},
        {"_tArtificeName", _tArtificeName},
        {"_tArtificeDesc", _tArtificeDesc},
        {"_tArtificeChange", _tArtificeChange},
        {"_tArtificeChange_s", _tArtificeChange_s},
        {"_tTitleArtifice", _tTitleArtifice},
        {"_tStaticGinseng", _tStaticGinseng},
        {"_tStaticPocket", _tStaticPocket},
        {"_tStaticCoupon", _tStaticCoupon},
        {"_sCup", _sCup},
        {"_tCup", _tCup},
        {"_btnChangeCup", _btnChangeCup},
        {"_sDice", _sDice},
        {"_tDice", _tDice},
        {"_btnChangeDice", _btnChangeDice},
        {"_nCup", _nCup},
        {"_cupBackground", _cupBackground},
        {"_scrollCup", _scrollCup},
        {"_nDice", _nDice},
        {"_diceBackground", _diceBackground},
        {"_scrollDice", _scrollDice},
    };
    for (const auto& single : singles)
        members.emplace_back(single.first, single.second);
    return members;
}
