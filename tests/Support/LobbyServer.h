// The loopback lobby server of the tests: the ENet server of LoopbackServer speaking the lobby server's
// side of the account and the lobby services. It keeps its accounts in a TestAccountBook (shared with the
// web server, which hands out their session identity) and answers with the reply layouts the client
// decodes (Common/Classes/Network/Replies), from the account's state in the book, which its answers
// change as the real server's would:
//
//   25 AutoLogin, 26 QuickLogin  the user id and session key of an account: the login sequence (below);
//                                otherwise 25 with code 3
//   24 Login                     the e-mail and password of an account: the login sequence; otherwise 24
//                                with code 3
//   23 Join                      23 with code 4 (e-mail in use), 5 (nickname in use) or 0 (a new account)
//   169 HSPLogin                 the account whose platform token is the HSP id: the login sequence;
//                                otherwise 169 with code 0 (no game account)
//   173 HSPJoin                  a new account of the HSP id (the one it already has, if any): 173 with
//                                code 0
//   105 FindIDPassword           105 with code 1 (the e-mail is known) or 0
//   124 Logout, 130 Leave, 132 LeaveCancel, 189 HSPLeave   124, 131, 133, 189
//   70 BuyShopProduct            a product of the server's price list (AddProduct): the account pays its
//                                cost (36 with code 3 when it cannot, 36 with code 1 for an unknown
//                                product) and gets what it gives (57 lord cards, 250 general cards, 58
//                                items, all in pages; 71 coin, 73 energy, 111 a dice, 157 a cup, 162 an
//                                experience boost, 207 a peach, 208 an elixir, 217 a flag)
//
// and every request of the lobby service (LobbyServerRequests.cpp): the friend list, search (the book's
// other accounts by nickname), requests, acceptance and removal, energy and jade; the mail list, gifts
// (granted to the account), text mails in pieces, receive-all; the rankings, the player's ranking, the
// unification ranking; achievements (progress first, then the completed pages); the collection (lords,
// then generals); cubes; card and equipment changes; the other purchases (the energy refill, rentals, the
// U8 order, the purchase report in pieces with one acknowledgement per piece, HSP); rewards; coupons;
// the game server of a quick match or a new room (SetGameServer; 31 or 32 without one); the starting lord
// (56: a new lord card, the lord card list 54 with it, then 61). A request the
// account cannot make (a card it does not own, a mail that is not there) is answered with 36 and a code.
//
// The login sequence: 27 (the session key and the user record), then the paged lists 54 (lord cards),
// 249 (general cards), 55 (items), one 30 per notice, 221 (unification), 222 (VIP purchases), 119
// (scenarios), then 237 (rented dice), and 29 when the account has a running match to rejoin (the game
// server records it in the book). Paged lists hold as many entries per page as fit, or the page
// size a test sets; an empty list is one empty page.
//
// Faults. A test scripts, per reply id, what happens to the replies of that id: dropped, delayed (every
// reply after it, of this request and of later ones, waits too: the server answers in order), cut short
// on the wire (the client's framing check drops the packet), corrupted (a function changes the payload
// before it is framed; CountBeyondPayload writes a count larger than the payload holds) or repeated
// (sent twice). A fault may pass the first replies of its id untouched (skip: a page never sent is a
// Drop with skip 1 and uses 1). Pushes (an invitation, a server message, any reply) go out unasked;
// raw packets and disconnections go through Transport().
//
// Threads: as LoopbackServer (scripting from any thread; replies computed on the server thread).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Support/LoopbackServer.h"
#include "Support/TestAccounts.h"

namespace testsupport {

class LobbyTestServer {
public:
    using Payload = ServerProtocol::_payload;

    struct Fault {
        enum Kind { Drop, Delay, CutShort, Corrupt, Repeat };
        Kind kind = Drop;
        std::uint32_t delayMs = 0;              // Delay
        std::size_t cutTo = 100;                // CutShort: bytes of the packet that go out
        std::function<void(Payload&)> corrupt;  // Corrupt
        int skip = 0;                           // replies of the id passed untouched first
        int uses = -1;                          // replies it applies to; -1 every one
    };
    // A fault that writes count into the count byte at countOffset of each reply it applies to: more
    // entries than the payload holds.
    static Fault CountBeyondPayload(std::size_t countOffset, std::uint8_t count = 255);

    // A product of the price list: what it costs (ECostType) and what it gives.
    struct Product {
        enum Gives { LordCards, Coin, Energy, Dice, Cup, GeneralCards, Items, ExpBoost, Peach, Elixir, Flag };
        int shopType = 0;  // the request's shop type byte
        std::uint32_t product = 0;
        int costType = 0;
        std::uint32_t amount = 0;
        Gives gives = Coin;
        std::uint32_t value = 0;  // how many cards or items, how much coin or energy, which dice or cup
    };

    // The game server a quick match or a new room is sent to.
    struct GameServer {
        std::string host;
        std::uint32_t port = 0;
    };

    explicit LobbyTestServer(std::shared_ptr<TestAccountBook> book,
                             const PacketKeyTable& keys = DeploymentKeyTable());
    ~LobbyTestServer();
    LobbyTestServer(const LobbyTestServer&) = delete;
    LobbyTestServer& operator=(const LobbyTestServer&) = delete;

    // Starts the ENet server with the lobby's rules. False when ENet fails.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    LoopbackServer& Transport() { return m_server; }
    TestAccountBook& Book() { return *m_book; }

    // Replaces the fault of the replies with that id.
    void SetFault(ServerProtocol::command_t reply, Fault fault);
    // Whether a delayed reply is still held back.
    bool Holding() const;
    void ClearFaults();
    // Entries per page of the paged lists (0: as many as fit).
    void SetPageSize(std::size_t entries);
    void AddProduct(const Product& product);
    // Answers the next uses requests with that id (-1: every one) with replies instead of the server's
    // own answer (a test's scripted answer: a failure code, a reply to another request).
    void SetReplies(ServerProtocol::command_t request, std::vector<Payload> replies, int uses = -1);
    // The game server of the answers to 31 and 32 (none: 31 or 32, no game server).
    void SetGameServer(const GameServer& server);

    // Pushes to every connected client.
    template <class Reply>
    void Push(const Reply& reply, std::uint32_t delayMs = 0) {
        m_server.Push(Encode(reply), delayMs);
    }
    void PushInvitation(const Replies::Invitation& invitation) { Push(invitation); }
    void PushServerMessage(const std::string& text);

    // The purchase-report pieces received so far (the text of each piece, in order).
    std::vector<std::string> CashReportPieces() const;

    // Payment orders (261 answers with a new one each time: "order-<uid>-<product>-<n>"). An order is
    // paid when the payment provider says so: NotifyPaid is the provider's notification, which delivers
    // the order at once (the account's cash grows by CashOfOrder, and a 263 push naming the order goes
    // to the connected clients); a purchase report (139) whose text is the order asks for its delivery
    // and is answered 72 with the cash granted (0 for an order delivered before, which is not granted
    // again), or 36 code 2 while the order is not paid (the provider is asked first, when set).
    // Each order is delivered at most once.
    static constexpr std::uint32_t kCashOfOrder = 100;
    bool NotifyPaid(const std::string& order);
    void SetPaymentProvider(std::function<bool(const std::string& order)> isPaid);
    struct OrderState {
        std::string order;
        std::uint32_t uid = 0;
        std::uint32_t product = 0;
        bool paid = false;
        int deliveries = 0;  // times the goods were granted
    };
    std::vector<OrderState> Orders() const;
    // The replies the server sends an account that logs in, in order, with the given page size.
    static std::vector<Payload> LoginReplies(const TestAccount& account, std::size_t pageSize = 0);
    // One reply encoded with its layout (aborts the test program on a refused layout: a broken test).
    template <class Reply>
    static Payload Encode(const Reply& reply);
    // A paged list of entries, pageSize per page (0: as many as fit).
    template <class List, class Entry>
    static std::vector<Payload> Pages(const std::vector<Entry>& entries, std::size_t pageSize);

private:
    // The request ids of the lobby service the server answers.
    static const std::vector<ServerProtocol::command_t>& LobbyRequestIds();
    std::vector<LoopbackServer::Outbound> Send(std::vector<Payload> replies);
    std::vector<Payload> Answer(const Payload& request);       // server thread
    std::vector<Payload> Buy(const Payload& request);          // server thread
    std::vector<Payload> AnswerLobby(const Payload& request);  // server thread (LobbyServerRequests.cpp)
    std::vector<Payload> AnswerFriends(const Payload& request);
    std::vector<Payload> AnswerMail(const Payload& request);
    std::vector<Payload> AnswerRankings(const Payload& request);
    std::vector<Payload> AnswerCards(const Payload& request);
    std::vector<Payload> AnswerShop(const Payload& request);
    std::vector<Payload> AnswerExtras(const Payload& request);
    std::size_t PageSize() const;
    bool PaymentProviderSaysPaid(const std::string& order) const;
    bool MarkPaid(const std::string& order);
    // Grants an undelivered paid order (its cash, and the push when asked); the cash granted.
    std::uint32_t Deliver(const std::string& order, bool push);

    std::shared_ptr<TestAccountBook> m_book;
    LoopbackServer m_server;
    mutable std::mutex m_lock;
    std::map<ServerProtocol::command_t, Fault> m_faults;   // guarded by m_lock
    std::vector<Product> m_products;                       // guarded by m_lock
    std::size_t m_pageSize = 0;                            // guarded by m_lock
    std::chrono::steady_clock::time_point m_holdUntil;     // guarded by m_lock: replies held back until then
    std::map<ServerProtocol::command_t, int> m_faultSeen;  // guarded by m_lock: replies of the id so far
    struct Scripted {
        std::vector<Payload> replies;
        int uses = -1;
    };
    std::map<ServerProtocol::command_t, Scripted> m_scripted;  // guarded by m_lock: by request id
    GameServer m_gameServer;                                   // guarded by m_lock
    std::vector<std::string> m_cashPieces;                     // guarded by m_lock
    struct Order {
        std::uint32_t uid = 0;
        std::uint32_t product = 0;
        bool paid = false;
        int deliveries = 0;
    };
    std::map<std::string, Order> m_orders;                      // guarded by m_lock
    int m_orderCount = 0;                                       // guarded by m_lock
    std::function<bool(const std::string&)> m_paymentProvider;  // guarded by m_lock
    std::uint32_t m_nextCardUid = 70000;                        // server thread
    std::int32_t m_nextMailId = 9000;                           // server thread
};

template <class Reply>
LobbyTestServer::Payload LobbyTestServer::Encode(const Reply& reply) {
    Payload payload{};
    if (!EncodeReply(reply, payload)) std::abort();
    return payload;
}

template <class List, class Entry>
std::vector<LobbyTestServer::Payload> LobbyTestServer::Pages(const std::vector<Entry>& entries,
                                                             std::size_t pageSize) {
    const std::size_t perPage = pageSize == 0 || pageSize > List::kPerPage ? List::kPerPage : pageSize;
    const std::size_t pages = entries.empty() ? 1 : (entries.size() + perPage - 1) / perPage;
    std::vector<Payload> out;
    for (std::size_t p = 0; p < pages; ++p) {
        List list;
        list.pages = static_cast<int>(pages);
        list.page = static_cast<int>(p + 1);
        const std::size_t first = p * perPage;
        const std::size_t last = std::min(entries.size(), first + perPage);
        list.entries.assign(entries.begin() + static_cast<long>(first),
                            entries.begin() + static_cast<long>(last));
        out.push_back(Encode(list));
    }
    return out;
}

}  // namespace testsupport
