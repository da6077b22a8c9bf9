#include "Common/Classes/Game/Communication/GameCommunicator.h"

#include <algorithm>

#include "Common/Classes/Util/Mutex.h"
#include "Engine/Base/Thread.h"

void GameCommunicator::ICommunicationListener::Reply(EReply::Type kind, std::shared_ptr<IReplyData> data) {
    if (m_owner != nullptr) m_owner->OnRepliedFromListener(kind, std::move(data));
}

GameCommunicator::GameCommunicator() {
    Mutex::Initialize(&m_mutex);
}

GameCommunicator::~GameCommunicator() {
    Destroy();
    Mutex::Destroy(&m_mutex);
}

void GameCommunicator::SetListenerFactory(ListenerFactory factory) {
    m_factory = std::move(factory);
}

void GameCommunicator::Initialize(std::shared_ptr<WritableGameDataAccessor> accessor) {
    ENGINE_ASSERT_GL_THREAD();
    Destroy();
    MakeListener(std::move(accessor));
}

void GameCommunicator::MakeListener(std::shared_ptr<WritableGameDataAccessor>) {
    m_listeners.reserve(4);
    for (int type = EListener::Local; type <= EListener::Scenario; ++type) {
        const auto kind = static_cast<EListener::Type>(type);
        ICommunicationListener* listener = m_factory ? m_factory(kind, this) : nullptr;
        m_listeners.push_back(listener != nullptr ? listener : new SilentListener(this));
    }
}

void GameCommunicator::Destroy() {
    Clear();
    for (ICommunicationListener* listener : m_listeners)
        delete listener;
    m_listeners.clear();
}

void GameCommunicator::SetListenerType(EListener::Type type) {
    ENGINE_ASSERT_GL_THREAD();
    if (ICommunicationListener* old = CurrentListener()) old->Deactivate();
    m_type = type;
    if (type == EListener::None) DropQueue();
    if (ICommunicationListener* now = CurrentListener()) now->Activate();
}

GameCommunicator::ICommunicationListener* GameCommunicator::CurrentListener() const {
    if (m_type == EListener::None) return nullptr;
    const auto index = static_cast<std::size_t>(m_type);
    return index < m_listeners.size() ? m_listeners[index] : nullptr;
}

void GameCommunicator::RegisterObserver(ICommunicatinoObserver* observer) {
    ENGINE_ASSERT_GL_THREAD();
    m_observers.push_back(observer);
}

void GameCommunicator::UnregisterObserver(ICommunicatinoObserver* observer) {
    ENGINE_ASSERT_GL_THREAD();
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void GameCommunicator::OnRepliedFromListener(EReply::Type kind, std::shared_ptr<IReplyData> data) {
    Mutex lock(&m_mutex);
    m_queue.emplace_back(kind, std::move(data));
}

void GameCommunicator::Procceed() {
    ENGINE_ASSERT_GL_THREAD();
    std::list<_ReplyPack> packs;
    {
        Mutex lock(&m_mutex);
        packs.swap(m_queue);
    }
    const unsigned long generation = m_dropGeneration;
    for (const _ReplyPack& pack : packs) {
        // The listener was cleared while these were delivered: the rest belong to a match that is over.
        if (m_dropGeneration != generation) break;
        // A snapshot, so that an observer may unregister itself (or another) while a reply is delivered;
        // an observer unregistered meanwhile is skipped, as it may already be gone.
        const std::vector<ICommunicatinoObserver*> observers(m_observers.begin(), m_observers.end());
        std::for_each(observers.begin(), observers.end(), [this, &pack](ICommunicatinoObserver* observer) {
            if (IsRegistered(observer)) GCReplyToObserver{pack}(observer);
        });
    }
}

bool GameCommunicator::IsRegistered(const ICommunicatinoObserver* observer) const {
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

std::size_t GameCommunicator::PendingReplyCount() {
    Mutex lock(&m_mutex);
    return m_queue.size();
}

void GameCommunicator::DropQueue() {
    ++m_dropGeneration;
    std::list<_ReplyPack> dropped;
    Mutex lock(&m_mutex);
    dropped.swap(m_queue);
}

// ---------------------------------------------------------------------------------------------------
// Forwarders

#define FORWARD(call)                                               \
    do {                                                            \
        if (ICommunicationListener* listener = CurrentListener()) { \
            listener->call;                                         \
        }                                                           \
    } while (false)

void GameCommunicator::RequestDiceNumber(int player, bool perfect, int bet, int zone) {
    FORWARD(DiceNumber(player, perfect, bet, zone));
}
void GameCommunicator::GetPlayerConflictWinner(int player) {
    FORWARD(ConflictWinner(player));
}
void GameCommunicator::Rest(int player) {
    FORWARD(Rest(player));
}
void GameCommunicator::ManageFortress(int player, int fortress, int size) {
    FORWARD(FortressManagement(player, fortress, size));
}
void GameCommunicator::ChooseTaxPayment(int payer, int fortress) {
    FORWARD(TaxPayment(payer, fortress));
}
void GameCommunicator::ChooseBattle(int battle, int attacker, int generalSlot, int fortress) {
    FORWARD(Battle(battle, attacker, generalSlot, fortress));
}
void GameCommunicator::DetermineNomination(int battle, int defender, int generalSlot, int fortress) {
    FORWARD(Nomination(battle, defender, generalSlot, fortress));
}
void GameCommunicator::StartCasino(int player) {
    FORWARD(CasinoStart(player));
}
void GameCommunicator::SelectCasinoBowl(int player, int bowl) {
    FORWARD(Casino(player, bowl));
}
void GameCommunicator::ReadBook(int player) {
    FORWARD(Book(player));
}
void GameCommunicator::ChangeArtifice(int player, bool replace) {
    FORWARD(ChangeArtifice(player, replace));
}
void GameCommunicator::UseArtifice(int player, int artifice, bool use) {
    FORWARD(Artifice(player, artifice, use));
}
void GameCommunicator::Warp(int player, int x, int y) {
    FORWARD(Warp(player, x, y));
}
void GameCommunicator::MapWarp(int player, int x, int y) {
    FORWARD(MapWarp(player, x, y));
}
void GameCommunicator::UpgradeFortress(int player, int x, int y) {
    FORWARD(UpgradeFortress(player, x, y));
}
void GameCommunicator::RecruitingFortress(int player, int x, int y) {
    FORWARD(RecruitingFortress(player, x, y));
}
void GameCommunicator::Steal(int player, int target) {
    FORWARD(Steal(player, target));
}
void GameCommunicator::GeneralDisease(int player, int target) {
    FORWARD(GeneralDisease(player, target));
}
void GameCommunicator::PassOut(int player, int target) {
    FORWARD(PassOut(player, target));
}
void GameCommunicator::TakeFortress(int player, int target, int x, int y) {
    FORWARD(TakeFortress(player, target, x, y));
}
void GameCommunicator::SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) {
    FORWARD(SwapFortress(player, target, ownX, ownY, enemyX, enemyY));
}
void GameCommunicator::DegradeFortress(int player, int target, int x, int y) {
    FORWARD(DegradeFortress(player, target, x, y));
}
void GameCommunicator::WaitForGameFinish() {
    FORWARD(WaitForGameFinish());
}
void GameCommunicator::Replay() {
    FORWARD(Replay());
}
void GameCommunicator::SyncTurn(int player) {
    FORWARD(Sync(player));
}
void GameCommunicator::Betting(int bet) {
    FORWARD(Betting(bet));
}
void GameCommunicator::Emoticon(int emoticon) {
    FORWARD(Emoticon(emoticon));
}
void GameCommunicator::GoodByeSync(int player) {
    FORWARD(GoodByeSync(player));
}
void GameCommunicator::DoNotUseBluff(int player) {
    FORWARD(DoNotUseBluff(player));
}
void GameCommunicator::DoNotUseImpregnable(int player) {
    FORWARD(DoNotUseImpregnable(player));
}
void GameCommunicator::SiegeBattleStart(int player, int fortress) {
    FORWARD(SiegeBattleStart(player, fortress));
}

#undef FORWARD
