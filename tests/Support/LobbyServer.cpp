/*
 * Answers the account and shop requests of a client from the account book and sends the replies
 * with the test's scripted faults applied. Start registers one rule per answered request id; its
 * script calls Answer for the replies and passes them to Send, which sets delays, cuts, drops and
 * repeats. Answer takes a scripted answer first, then its own cases, with Buy for purchases and
 * AnswerLobby for the remaining ids. Payment orders go through MarkPaid before Deliver grants
 * them. The settings and orders shared with test threads are guarded by m_lock, which is released
 * before the book is updated.
 */
#include "Support/LobbyServer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/Requests/CardRequests.h"

namespace testsupport {

namespace {

// The request ids of the account the lobby server answers (the lobby service's are in
// LobbyServerRequests.cpp).
constexpr ServerProtocol::command_t kAnswered[] = {23, 24, 25, 26, 70, 105, 124, 130, 132, 169, 173, 189};

// A user id sent as text; 0 when it is not a number.
std::uint32_t ParseUid(const std::string& text) {
    // Ten characters are enough for the largest 32-bit number, 4294967295; longer text is refused
    // before it is parsed.
    if (text.empty() || text.size() > 10) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The whole text must be consumed: for "12x" the parse stops at the x, so the result is 0 and
    // not 12.
    return end != nullptr && *end == '\0' ? static_cast<std::uint32_t>(value) : 0;
}

// Builds a reply of which only the code is set; the Reply type decides the layout and so which
// message the client sees.
template <class Reply>
LobbyTestServer::Payload CodeReply(std::uint32_t code) {
    Reply reply;
    reply.code = code;
    return LobbyTestServer::Encode(reply);
}

}  // namespace

LobbyTestServer::LobbyTestServer(std::shared_ptr<TestAccountBook> book, const PacketKeyTable& keys)
    : m_book(std::move(book)), m_server(keys) {}

// The rule scripts capture this and use the lock, the faults and the book from the server thread.
// Members are destroyed in reverse order, so those declared after m_server would go first; the
// server has to be stopped while they all still exist.
LobbyTestServer::~LobbyTestServer() {
    Stop();
}

bool LobbyTestServer::Start() {
    if (!m_server.Start()) return false;
    std::vector<ServerProtocol::command_t> answered(std::begin(kAnswered), std::end(kAnswered));
    const std::vector<ServerProtocol::command_t>& lobby = LobbyRequestIds();
    answered.insert(answered.end(), lobby.begin(), lobby.end());
    for (ServerProtocol::command_t command : answered) {
        LoopbackServer::Rule rule;
        rule.command = command;
        // Faults are applied in Send, after Answer, so they hit scripted answers as well. Pushes
        // do not pass through here: neither a fault nor a running delay touches them.
        rule.script = [this](const Payload& request, std::uint32_t) { return Send(Answer(request)); };
        m_server.AddRule(std::move(rule));
    }
    return true;
}

void LobbyTestServer::Stop() {
    m_server.Stop();
}

void LobbyTestServer::SetFault(ServerProtocol::command_t reply, Fault fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults[reply] = std::move(fault);
    // Send counts replies of an id even when no fault is set for it. Starting again at 0 makes
    // skip count from this call and not from the start of the server.
    m_faultSeen[reply] = 0;
}

// Leaves m_holdUntil alone: replies that a delay already holds back stay held, and later ones
// still wait behind them.
void LobbyTestServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults.clear();
    m_faultSeen.clear();
}

void LobbyTestServer::SetPageSize(std::size_t entries) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_pageSize = entries;
}

// Buy takes the first match, so when two products share shop type and product number, the one
// added earlier is sold.
void LobbyTestServer::AddProduct(const Product& product) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_products.push_back(product);
}

// Replaces an earlier script for the same request id, whatever uses it had left. With uses 0 the
// entry is ignored and the server answers by itself.
void LobbyTestServer::SetReplies(ServerProtocol::command_t request, std::vector<Payload> replies, int uses) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_scripted[request] = Scripted{std::move(replies), uses};
}

void LobbyTestServer::SetGameServer(const GameServer& server) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_gameServer = server;
}

void LobbyTestServer::PushServerMessage(const std::string& text) {
    Replies::ServerMessage message;
    message.text = text;
    Push(message);
}

std::vector<std::string> LobbyTestServer::CashReportPieces() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_cashPieces;
}

void LobbyTestServer::SetPaymentProvider(std::function<bool(const std::string& order)> isPaid) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_paymentProvider = std::move(isPaid);
}

// Copies the provider under the lock and calls it after the lock is released, because m_lock is
// not recursive: a provider that calls back into this server, for example Orders, would otherwise
// deadlock. Without a provider the answer is false.
bool LobbyTestServer::PaymentProviderSaysPaid(const std::string& order) const {
    std::function<bool(const std::string&)> provider;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        provider = m_paymentProvider;
    }
    return provider && provider(order);
}

// Returns false only for an unknown order. Marking an order twice changes nothing, and the
// delivery count is left to Deliver.
bool LobbyTestServer::MarkPaid(const std::string& order) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_orders.find(order);
    if (found == m_orders.end()) return false;
    found->second.paid = true;
    return true;
}

// Returns 0 without granting anything when the order is unknown, unpaid or already delivered;
// otherwise returns the cash granted.
std::uint32_t LobbyTestServer::Deliver(const std::string& order, bool push) {
    std::uint32_t uid = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_orders.find(order);
        if (found == m_orders.end() || !found->second.paid || found->second.deliveries > 0) return 0;
        // The delivery is claimed under the same lock as the check, before the cash is added. Of
        // two threads delivering one order, the second finds a count of 1 and gets 0.
        ++found->second.deliveries;
        uid = found->second.uid;
    }
    Replies::PaymentComplete complete;
    complete.order = order;
    // The reply is filled inside the update so that it carries the balance after the grant: with
    // 250 cash before, the account and the push both say 350, while the function returns 100.
    m_book->Update(uid, [&complete](TestAccount& account) {
        account.user.cash += kCashOfOrder;
        complete.cash = account.user.cash;
        complete.vipLevel = account.user.vipLevel;
        complete.vipPoint = account.user.vipPoint;
    });
    if (push) Push(complete);
    return kCashOfOrder;
}

// True means the order is known, not that cash was granted: a second notification also returns
// true, but Deliver then adds nothing and pushes nothing.
bool LobbyTestServer::NotifyPaid(const std::string& order) {
    if (!MarkPaid(order)) return false;
    Deliver(order, true);
    return true;
}

// The list follows the map's text order of the names, not the order of creation: "order-5-1-10"
// comes before "order-5-1-2".
std::vector<LobbyTestServer::OrderState> LobbyTestServer::Orders() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<OrderState> out;
    for (const auto& [name, order] : m_orders)
        out.push_back({name, order.uid, order.product, order.paid, order.deliveries});
    return out;
}

// Takes m_lock, so it must not be called by code that already holds it.
std::size_t LobbyTestServer::PageSize() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pageSize;
}

LobbyTestServer::Fault LobbyTestServer::CountBeyondPayload(std::size_t countOffset, std::uint8_t count) {
    Fault fault;
    fault.kind = Fault::Corrupt;
    // The offset and count are captured by value because the function runs long after this call
    // returns. An offset past the payload leaves the reply unchanged.
    fault.corrupt = [countOffset, count](Payload& payload) {
        if (countOffset < ServerProtocol::kPayloadSize) payload.bytes[countOffset] = count;
    };
    return fault;
}

std::vector<LobbyTestServer::Payload> LobbyTestServer::LoginReplies(const TestAccount& account,
                                                                    std::size_t pageSize) {
    std::vector<Payload> out;
    Replies::LoginSuccess login;
    login.key = account.sessionKey;
    login.user = account.user;
    // The uid in the user record is overwritten with the account's own, so the client gets the
    // right one even if the stored record differs.
    login.user.uid = account.uid;
    out.push_back(Encode(login));
    auto append = [&out](std::vector<Payload> pages) { out.insert(out.end(), pages.begin(), pages.end()); };
    append(Pages<Replies::LordCardList>(account.lordCards, pageSize));
    append(Pages<Replies::GeneralCardList>(account.generalCards, pageSize));
    append(Pages<Replies::ItemList>(account.items, pageSize));
    // Notice pages are numbered from 1. Unlike the paged lists, an account without notices sends
    // nothing here, not one empty page.
    for (std::size_t k = 0; k < account.notices.size(); ++k) {
        Replies::Notice notice;
        notice.pages = static_cast<int>(account.notices.size());
        notice.page = static_cast<int>(k + 1);
        notice.text = account.notices[k];
        out.push_back(Encode(notice));
    }
    append(Pages<Replies::UnificationList>(account.unification, pageSize));
    append(Pages<Replies::VipPurchaseList>(account.vipPurchases, pageSize));
    append(Pages<Replies::ScenarioList>(account.scenarios, pageSize));
    Replies::RentedDiceList rentals;
    rentals.entries = account.rentedDice;
    out.push_back(Encode(rentals));
    // An empty host is the mark for no match to rejoin.
    if (!account.playingHost.empty()) {
        Replies::PlayingGame playing;
        playing.host = account.playingHost;
        playing.port = account.playingPort;
        playing.room = account.playingRoom;
        out.push_back(Encode(playing));
    }
    return out;
}

std::vector<LoopbackServer::Outbound> LobbyTestServer::Send(std::vector<Payload> replies) {
    std::vector<LoopbackServer::Outbound> out;
    // A server answers its requests in order: the replies wait for those of earlier requests still held
    // back by a delay.
    const auto now = std::chrono::steady_clock::now();
    std::uint32_t delay = 0;
    std::lock_guard<std::mutex> lock(m_lock);
    // The cast to milliseconds rounds down, so 1 is added to keep a reply from overtaking the held
    // ones: with 40.6 ms left, the delay is 41.
    if (m_holdUntil > now)
        delay = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_holdUntil - now).count() + 1);
    for (Payload& reply : replies) {
        LoopbackServer::Outbound outbound;
        const ServerProtocol::command_t id = ServerProtocol::GetCommand(reply);
        // Every reply counts, also one that is then dropped. With skip 2 and uses 1, the replies
        // seen as 0 and 1 pass, number 2 gets the fault and brings uses to 0, and number 3 passes
        // again.
        const int seen = m_faultSeen[id]++;
        bool repeat = false;
        const auto found = m_faults.find(id);
        if (found != m_faults.end() && found->second.uses != 0 && seen >= found->second.skip) {
            Fault& fault = found->second;
            // Only a positive count goes down; a negative one stays as it is, and the fault never
            // runs out.
            if (fault.uses > 0) --fault.uses;
            switch (fault.kind) {
                case Fault::Drop:
                    // Continues the loop over the replies, so nothing is queued for this one; it
                    // has still used up one use of the fault.
                    continue;
                case Fault::Delay:
                    // Delays add up within one batch: two replies that each hit a 50 ms fault go
                    // out after 50 and 100 ms, and the rest of the batch after 100.
                    delay += fault.delayMs;
                    break;
                case Fault::CutShort:
                    outbound.cutTo = fault.cutTo;
                    break;
                case Fault::Corrupt:
                    if (fault.corrupt) fault.corrupt(reply);
                    break;
                case Fault::Repeat:
                    repeat = true;
                    break;
            }
        }
        outbound.payload = reply;
        outbound.delayMs = delay;  // a delayed reply holds back the ones after it
        out.push_back(outbound);
        if (repeat) out.push_back(outbound);
    }
    // The delay already includes the time left from earlier requests. With exactly 30 ms left and
    // a new 50 ms fault, it is 31 + 50 = 81, and the next request's replies wait for that moment.
    if (delay > 0) m_holdUntil = std::max(m_holdUntil, now + std::chrono::milliseconds(delay));
    return out;
}

bool LobbyTestServer::Holding() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_holdUntil > std::chrono::steady_clock::now();
}

std::vector<LobbyTestServer::Payload> LobbyTestServer::Answer(const Payload& request) {
    std::size_t pageSize = 0;
    {
        // The lock covers only the settings and the script lookup. It must be free again before
        // the switch, since Buy locks it too.
        std::lock_guard<std::mutex> lock(m_lock);
        pageSize = m_pageSize;
        const auto scripted = m_scripted.find(ServerProtocol::GetCommand(request));
        if (scripted != m_scripted.end() && scripted->second.uses != 0) {
            if (scripted->second.uses > 0) --scripted->second.uses;
            return scripted->second.replies;
        }
    }
    switch (ServerProtocol::GetCommand(request)) {
        case 25:
        case 26: {
            std::string userId, key;
            // Both logins end in the same check. If decoding fails, the user id stays empty and
            // ParseUid turns it into 0.
            if (ServerProtocol::GetCommand(request) == 25) {
                Requests::AutoLogin login;
                if (DecodeRequest(request, &login)) {
                    userId = login.account;
                    key = login.secret;
                }
            } else {
                Requests::QuickLogin login;
                if (DecodeRequest(request, &login)) {
                    userId = login.userId;
                    key = login.key;
                }
            }
            const auto account = m_book->FindByUid(ParseUid(userId));
            // An account without a session key is refused outright; otherwise a request with an
            // empty key would match it.
            if (!account || account->sessionKey.empty() || account->sessionKey != key)
                return {CodeReply<Replies::AutoLoginCode>(3)};
            return LoginReplies(*account, pageSize);
        }
        case 24: {
            Requests::Login login;
            if (!DecodeRequest(request, &login)) return {CodeReply<Replies::LoginCode>(3)};
            const auto account = m_book->FindByEmail(login.account);
            // An unknown e-mail and a wrong password give the same code, so a test cannot tell
            // them apart by the reply.
            if (!account || account->password != login.secret) return {CodeReply<Replies::LoginCode>(3)};
            return LoginReplies(*account, pageSize);
        }
        case 23: {
            Requests::Join join;
            if (!DecodeRequest(request, &join)) return {CodeReply<Replies::JoinCode>(1)};
            // The e-mail is checked before the nickname: a request that repeats both gets 4, not
            // 5.
            if (m_book->FindByEmail(join.email)) return {CodeReply<Replies::JoinCode>(4)};
            if (m_book->FindByNickname(join.nickname)) return {CodeReply<Replies::JoinCode>(5)};
            const TestAccount created = m_book->Create(join.nickname, std::string());
            // Create receives neither e-mail nor password, so a second update stores them; Login
            // finds the account by that e-mail.
            m_book->Update(created.uid, [&](TestAccount& account) {
                account.email = join.email;
                account.password = join.password;
            });
            return {CodeReply<Replies::JoinCode>(0)};
        }
        case 169: {
            // The HSP member is known by the HSP id its login carries as the token.
            Requests::HSPLogin login;
            if (!DecodeRequest(request, &login)) return {CodeReply<Replies::HSPLoginCode>(3)};
            // An empty token counts as no account without asking the book.
            const auto account = login.token.empty() ? std::nullopt : m_book->FindByToken(login.token);
            if (!account) return {CodeReply<Replies::HSPLoginCode>(0)};
            return LoginReplies(*account, pageSize);
        }
        case 173: {
            Requests::HSPJoin join;
            if (!DecodeRequest(request, &join) || join.token.empty())
                return {CodeReply<Replies::HSPJoinCode>(1)};
            // Repeating the request is harmless: a known token creates nothing and still gets 0. A
            // new account is named after the member number, such as "HSP12" for 12.
            if (!m_book->FindByToken(join.token))
                m_book->Create("HSP" + std::to_string(join.member), join.token);
            return {CodeReply<Replies::HSPJoinCode>(0)};
        }
        case 105: {
            Requests::FindIDPassword find;
            // The request is decoded before its text is looked up; one that cannot be decoded gets
            // 0, like an unknown e-mail.
            const bool known = DecodeRequest(request, &find) && m_book->FindByEmail(find.text);
            return {CodeReply<Replies::FindIDPasswordCode>(known ? 1 : 0)};
        }
        // This and the next three requests are only acknowledged; the account in the book stays as
        // it was.
        case 124:
            return {Encode(Replies::LogoutDone())};
        case 130:
            return {Encode(Replies::LeaveDone())};
        case 132:
            return {Encode(Replies::LeaveCancelDone())};
        case 189:
            return {Encode(Replies::HSPLeaveDone())};
        case 70:
            return Buy(request);
        default:
            return AnswerLobby(request);
    }
}

// Looks up the product, then pays and grants in a single book update, and builds the reply from
// what that update collected.
std::vector<LobbyTestServer::Payload> LobbyTestServer::Buy(const Payload& request) {
    Requests::BuyShopProduct buy;
    if (!DecodeRequest(request, &buy)) return {CodeReply<Replies::ServerFailure>(1)};
    Product product;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = std::find_if(m_products.begin(), m_products.end(), [&](const Product& p) {
            return p.shopType == buy.shopType && p.product == buy.product;
        });
        if (found == m_products.end()) return {CodeReply<Replies::ServerFailure>(1)};
        // Copied because AddProduct on another thread may move the list's elements once the lock
        // is released.
        product = *found;
    }
    bool paid = false;
    std::vector<Replies::LordCardEntry> cards;
    std::vector<Replies::GeneralCardEntry> generals;
    std::vector<Replies::ItemEntry> items;
    m_book->Update(static_cast<std::uint32_t>(buy.uid), [&](TestAccount& account) {
        Replies::UserInfo& user = account.user;
        std::uint32_t* balance = nullptr;
        // Energy is stored in one byte while the other balances have 32 bits. The wider copy lets
        // one pointer serve every currency, and it is written back after the payment.
        std::uint32_t energy = user.energy;
        switch (product.costType) {
            case 0:
                balance = &user.coin;
                break;
            case 1:
                balance = &user.cash;
                break;
            case 3:
                balance = &energy;
                break;
            case 4:
                balance = &user.jade;
                break;
            // Any other cost type leaves balance null, so the product is granted without payment.
            default:
                break;
        }
        if (balance != nullptr) {
            // Leaves only the update function, before anything is taken or granted; paid stays
            // false and the client gets code 3.
            if (*balance < product.amount) return;
            *balance -= product.amount;
            user.energy = static_cast<std::uint8_t>(energy);
        }
        paid = true;
        for (std::uint32_t k = 0; k < product.value; ++k) {
            if (product.gives == Product::LordCards) {
                Replies::LordCardEntry card;
                // Lord and general cards draw from the same counter, so no two bought cards share
                // a uid. Only the server thread touches it, so it needs no lock.
                card.uid = m_nextCardUid++;
                // The ids repeat after five: seven cards get 1, 2, 3, 4, 5, 1, 2. Bought general
                // cards cycle through 10 to 14 in the same way.
                card.lordId = static_cast<std::uint16_t>(1 + k % 5);
                card.level = 1;
                cards.push_back(card);
                account.lordCards.push_back(card);
            } else if (product.gives == Product::GeneralCards) {
                Replies::GeneralCardEntry card;
                card.uid = m_nextCardUid++;
                card.generalId = static_cast<std::uint16_t>(10 + k % 5);
                card.grade = 1;
                card.level = 1;
                generals.push_back(card);
                account.generalCards.push_back(card);
            } else if (product.gives == Product::Items) {
                Replies::ItemEntry item;
                item.kind = 9;
                // Item ids do not repeat within a purchase: a value of 3 gives 100, 101 and 102.
                item.itemId = 100 + k;
                item.count = 1;
                item.isNew = true;
                items.push_back(item);
                account.items.push_back(item);
            }
        }
        // Cards and items were already granted one by one in the loop above; this adds the goods
        // that are a plain amount.
        switch (product.gives) {
            case Product::Coin:
                user.coin += product.value;
                break;
            case Product::Energy:
                user.energy = static_cast<std::uint8_t>(user.energy + product.value);
                break;
            case Product::ExpBoost:
                user.expBoostGames += product.value;
                break;
            default:
                break;
        }
    });
    if (!paid) return {CodeReply<Replies::ServerFailure>(3)};
    const std::size_t pageSize = PageSize();
    // The card and item lists hold only what this purchase added, not the whole collection. A
    // product with value 0 still yields one empty page.
    switch (product.gives) {
        case Product::LordCards:
            return Pages<Replies::BoughtLordCards>(cards, pageSize);
        case Product::GeneralCards:
            return Pages<Replies::BoughtGeneralCards>(generals, pageSize);
        case Product::Items:
            return Pages<Replies::BoughtItems>(items, pageSize);
        case Product::Coin: {
            Replies::BoughtCoin reply;
            // The reply carries the amount bought, not the new balance.
            reply.value = product.value;
            return {Encode(reply)};
        }
        case Product::Energy: {
            Replies::BoughtEnergy reply;
            reply.energy = static_cast<std::uint8_t>(product.value);
            return {Encode(reply)};
        }
        case Product::Dice: {
            Replies::BoughtDice reply;
            reply.value = product.value;
            return {Encode(reply)};
        }
        case Product::Cup: {
            Replies::BoughtCup reply;
            reply.value = product.value;
            return {Encode(reply)};
        }
        case Product::ExpBoost: {
            Replies::BoughtExpBoost reply;
            reply.value = product.value;
            return {Encode(reply)};
        }
        case Product::Peach:
            return {Encode(Replies::PeachBought())};
        case Product::Elixir:
            return {Encode(Replies::ElixirBought())};
        case Product::Flag:
            return {Encode(Replies::FlagBought())};
    }
    return {};
}

}  // namespace testsupport
