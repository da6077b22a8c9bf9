// The loopback lobby server's answers to the lobby service's requests, from and onto the accounts of the
// book. Every request carries the player's uid at 2; an unknown uid is answered with 36 code 1.
#include <algorithm>
#include <string>

#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Common/Classes/Network/Requests/LobbyRequests.h"
#include "Support/LobbyServer.h"

namespace testsupport {

namespace {

using Payload = LobbyTestServer::Payload;

// The server codes of the generic failure the server sends.
constexpr std::uint32_t kNotAllowed = 1;  // no such card, mail, friend or cube
constexpr std::uint32_t kCannotPay = 3;   // the balance does not cover the price
// Answers a friend request that names an unknown uid, the player's own uid or somebody already on
// the friend list.
constexpr std::uint32_t kInviteImpossible = 26;
// Answers a coupon text that is not on the account's list. Using a coupon removes its entry, so a
// text listed once gets this code the second time.
constexpr std::uint32_t kUnknownCoupon = 28;
constexpr std::uint32_t kNotPaid = 2;  // a payment order the payment provider has not reported paid

// The jade one gift of jade credits.
constexpr std::uint32_t kJadeGift = 10;

// Builds a complete answer of one failure payload, so a handler can return it at the point where
// it gives up. It undoes nothing: a change already made to the book stays, which is why the
// handlers test their conditions before they change an account.
std::vector<Payload> Failure(std::uint32_t code) {
    Replies::ServerFailure reply;
    reply.code = code;
    return {LobbyTestServer::Encode(reply)};
}

// Wraps one encoded reply in the list the Answer methods return. An answer of several payloads is
// built by joining such lists with Append.
template <class Reply>
std::vector<Payload> One(const Reply& reply) {
    return {LobbyTestServer::Encode(reply)};
}

// Keeps the order of both lists. Callers rely on this, since some replies have to go out ahead of
// others in the same answer.
void Append(std::vector<Payload>& out, const std::vector<Payload>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The pages of a list whose layout has its own paging fields: prototype's other fields on every page,
// entries at most perPage (or the test's page size) per page; an empty list is one empty page.
template <class Reply, class Entry>
std::vector<Payload> PagesOf(Reply prototype, std::vector<Entry> Reply::*field,
                             const std::vector<Entry>& entries, std::size_t perPage, std::size_t pageSize) {
    // The test's page size can only lower the limit, and 0 means that none is set. With room for
    // 50 entries, a page size of 10 gives 10 per page, while 200 leaves it at 50.
    if (pageSize != 0 && pageSize < perPage) perPage = pageSize;
    // Rounds up, so 5 entries at 2 per page make (5 + 1) / 2 = 3 pages. An empty list is counted
    // as one page because the loop below would otherwise send no answer.
    const std::size_t pages = entries.empty() ? 1 : (entries.size() + perPage - 1) / perPage;
    std::vector<Payload> out;
    for (std::size_t p = 0; p < pages; ++p) {
        // A fresh copy for each page repeats the prototype's other fields. The assign below
        // replaces the whole list, so a prototype that already holds entries, as the ranking does,
        // does not send them twice.
        Reply reply = prototype;
        reply.pages = static_cast<int>(pages);
        // Pages are numbered from 1 in the reply but from 0 in the loop: the first of three pages
        // goes out as page 1 of 3.
        reply.page = static_cast<int>(p + 1);
        const std::size_t first = p * perPage;
        // The last page may be short. With 5 entries at 2 per page, the third page starts at 4 and
        // ends at 5 instead of 6. For an empty list both bounds are 0 and the page stays empty.
        const std::size_t last = std::min(entries.size(), first + perPage);
        (reply.*field)
            .assign(entries.begin() + static_cast<long>(first), entries.begin() + static_cast<long>(last));
        out.push_back(LobbyTestServer::Encode(reply));
    }
    return out;
}

// A friend entry for another account of the book.
Replies::FriendEntry FriendOf(const TestAccount& account) {
    Replies::FriendEntry entry;
    // The entry holds the uid signed while the account holds it unsigned. Erase and FindUid cast
    // it back before they compare.
    entry.uid = static_cast<std::int32_t>(account.uid);
    entry.name = account.user.nickname;
    entry.points = static_cast<std::int32_t>(account.user.rankingPoint);
    entry.countryCode = account.user.countryCode;
    entry.level = account.user.level;
    entry.diceId = account.user.diceId;
    entry.cupId = account.user.cupId;
    // The account names its deck lord by the uid of a card, while a friend entry carries the
    // lord's id, so the card has to be looked up. If no card matches, lordId keeps its default.
    for (const Replies::LordCardEntry& card : account.lordCards) {
        if (card.uid == account.user.deckLord) entry.lordId = card.lordId;
    }
    return entry;
}

// Removes the first entry with this uid and tells whether there was one. It fits lists whose
// entries have a uid of either sign, because the uid is cast to unsigned before the comparison.
// Pointers and iterators from the removed entry onwards are no longer valid afterwards.
template <class Entry>
bool Erase(std::vector<Entry>& list, std::uint32_t uid) {
    const auto found = std::find_if(
        list.begin(), list.end(), [uid](const Entry& e) { return static_cast<std::uint32_t>(e.uid) == uid; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Returns a pointer into the list itself, so the caller can change the entry in place, or null if
// the uid is absent. The pointer must not be used after the list has grown or lost an entry; look
// the uid up again instead.
template <class Entry>
Entry* FindUid(std::vector<Entry>& list, std::uint32_t uid) {
    for (Entry& entry : list) {
        if (static_cast<std::uint32_t>(entry.uid) == uid) return &entry;
    }
    return nullptr;
}

// Returns a pointer into the account's mailbox, or null for an unknown id. Read what is needed
// from the mail before calling RemoveMail, which moves or destroys the entry behind the pointer.
Replies::MailEntry* FindMail(TestAccount& account, std::int32_t mailId) {
    for (Replies::MailEntry& mail : account.mails) {
        if (mail.mailId == mailId) return &mail;
    }
    return nullptr;
}

// An unknown id changes nothing and is not reported, so callers that must answer a failure look
// the mail up first. The id is taken by value, so it cannot change while remove_if moves the
// entries.
void RemoveMail(TestAccount& account, std::int32_t mailId) {
    account.mails.erase(std::remove_if(account.mails.begin(), account.mails.end(),
                                       [mailId](const Replies::MailEntry& m) { return m.mailId == mailId; }),
                        account.mails.end());
}

// Adds amount to the balance of a gift type; false for a gift that is not a balance.
bool GrantBalance(Replies::UserInfo& user, int giftType, std::uint32_t amount) {
    // Types 0 and 1 are cards and fall to the default. Accepting a single mail handles those two
    // itself, while receiving all mail uses the false to leave them in the mailbox.
    switch (giftType) {
        case 2:
            user.coin += amount;
            return true;
        case 3:
            user.cash += amount;
            return true;
        case 4:
            // The sum is cast back to eight bits, unlike the other balances, so energy is kept
            // modulo 256.
            user.energy = static_cast<std::uint8_t>(user.energy + amount);
            return true;
        case 5:
            user.jade += amount;
            return true;
        case 8:
            user.expBoostGames += amount;
            return true;
        case 12:
            user.glaze += amount;
            return true;
        default:
            return false;
    }
}

// Takes price from balance; false (nothing taken) when it does not cover it.
bool Pay(std::uint32_t& balance, std::uint32_t price) {
    // The comparison has to come first because the balance is unsigned and would wrap below zero.
    // A price equal to the balance is accepted: 300 from 300 succeeds and leaves 0.
    if (balance < price) return false;
    balance -= price;
    return true;
}

// The request laid out as Request, whatever its command id (several requests share a layout); the
// fields a decoding refuses stay zero.
template <class Request>
Request DecodeAs(Payload payload) {
    // The payload was passed by value, so giving it the layout's own command id leaves the
    // caller's request alone, and the caller can still ask for the real id. The low byte goes
    // first: id 261 is written as 5, then 1.
    payload.bytes[0] = static_cast<std::uint8_t>(Request::kCommand & 0xFF);
    payload.bytes[1] = static_cast<std::uint8_t>(Request::kCommand >> 8);
    Request request;
    DecodeRequest(payload, &request);
    return request;
}

}  // namespace

const std::vector<ServerProtocol::command_t>& LobbyTestServer::LobbyRequestIds() {
    // Built once, on the first call, and valid until the program ends, so handing out a reference
    // is fine. An id added here also needs a case in the handler that AnswerLobby picks for it;
    // otherwise that handler returns an empty list, which is no answer.
    static const std::vector<ServerProtocol::command_t> ids = {
        // friends and gifts
        28, 76, 77, 78, 79, 80, 190, 81, 161, 264, 167, 234,
        // mail
        83, 82, 242, 243, 248,
        // rankings, unification, achievements, the collection, account extras
        149, 150, 201, 246, 247, 224, 225, 244, 151, 199, 251, 232, 231, 236, 197, 192, 194, 218, 196, 177,
        // cards, equipment, cubes
        56, 61, 69, 112, 156, 68, 115, 116, 212, 255, 245, 256, 204, 205, 223, 193, 227, 163, 164, 165, 166,
        // shop, rewards, rooms
        259, 238, 261, 139, 175, 195, 113, 114, 241, 120, 31, 32};
    return ids;
}

std::vector<Payload> LobbyTestServer::AnswerLobby(const Payload& request) {
    // The uid follows the two bytes of the command id.
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    // The handlers dereference FindByUid for this same uid without testing the result, so this
    // check has to stay ahead of the switch.
    if (!m_book->FindByUid(uid)) return Failure(kNotAllowed);
    // Picks the handler by topic alone; the handler then switches on the id again. An id moved to
    // another group has to move to that handler's switch as well, or it ends in its default.
    switch (ServerProtocol::GetCommand(request)) {
        case 28:
        case 76:
        case 77:
        case 78:
        case 79:
        case 80:
        case 190:
        case 81:
        case 161:
        case 264:
        case 167:
        case 234:
            return AnswerFriends(request);
        case 83:
        case 82:
        case 242:
        case 243:
        case 248:
            return AnswerMail(request);
        case 149:
        case 150:
        case 201:
        case 246:
        case 247:
        case 224:
        case 225:
        case 244:
        case 151:
        case 199:
        case 251:
        case 232:
            return AnswerRankings(request);
        case 259:
        case 238:
        case 261:
        case 139:
        case 175:
        case 195:
            return AnswerShop(request);
        case 231:
        case 236:
        case 197:
        case 192:
        case 194:
        case 218:
        case 196:
        case 177:
        case 113:
        case 114:
        case 241:
        case 120:
        case 31:
        case 32:
            return AnswerExtras(request);
        // The card, equipment and cube ids are not listed above; they arrive here with whatever
        // else is not listed. AnswerCards answers an id it does not know with an empty list.
        default:
            return AnswerCards(request);
    }
}

// ---- friends and gifts

std::vector<Payload> LobbyTestServer::AnswerFriends(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    const std::size_t pageSize = PageSize();
    // A copy of the account as it was before the request. Changes made through Update below do not
    // show in it, so a value needed after a change has to be taken inside the Update.
    const TestAccount self = *m_book->FindByUid(uid);
    switch (ServerProtocol::GetCommand(request)) {
        case 28:
            return Pages<Replies::FriendList>(self.friends, pageSize);
        case 190:
            return Pages<Replies::RecommendedFriends>(self.recommended, pageSize);
        case 76: {
            const auto search = DecodeAs<Requests::SearchFriend>(request);
            std::vector<Replies::FriendEntry> found;
            for (const TestAccount& other : m_book->All()) {
                // Matches a part of the nickname, with upper and lower case distinct. An empty
                // text is ruled out because find would report it in every name, and the player is
                // left out of the result.
                if (other.uid != uid && !search.text.empty() &&
                    other.user.nickname.find(search.text) != std::string::npos)
                    found.push_back(FriendOf(other));
            }
            return Pages<Replies::FriendList>(found, pageSize);
        }
        case 77: {
            const auto ask = DecodeAs<Requests::RequestFriend>(request);
            const auto target = m_book->FindByUid(static_cast<std::uint32_t>(ask.value));
            // This reads the player's own list, so it finds friends who have accepted, not
            // requests still waiting in a mailbox.
            const bool already =
                std::any_of(self.friends.begin(), self.friends.end(),
                            [&](const Replies::FriendEntry& f) { return f.uid == ask.value; });
            // The target is tested for existence before its uid is read. All three refusals come
            // before the mail is made, so they use up no mail id.
            if (!target || target->uid == uid || already) return Failure(kInviteImpossible);
            Replies::MailEntry mail;
            // The counter belongs to the server, not to one account, and the cube reward takes its
            // ids from it too.
            mail.mailId = m_nextMailId++;
            mail.senderUid = static_cast<std::int32_t>(uid);
            mail.senderName = self.user.nickname;
            // Kind 0 marks a friend request, the kind that 78 and 79 insist on. Kind 1 marks a
            // gift, which is what 82 and 248 take.
            mail.mailKind = 0;
            mail.title = self.user.nickname + " asks to be friends";
            // The mail goes to the other player's mailbox. The friend lists stay as they are until
            // that player accepts with 78.
            m_book->Update(target->uid, [&](TestAccount& account) { account.mails.push_back(mail); });
            return One(Replies::FriendRequested());
        }
        case 78:
        case 79: {
            // Accepting and rejecting share this layout. The value is the id of the request mail,
            // not the uid of the player who asked.
            const auto answer = DecodeAs<Requests::AcceptFriend>(request);
            std::int32_t sender = 0;
            bool found = false;
            m_book->Update(uid, [&](TestAccount& account) {
                const Replies::MailEntry* mail = FindMail(account, answer.value);
                // A gift mail is refused here, so it cannot be lost by answering it as if it were
                // a friend request.
                if (mail == nullptr || mail->mailKind != 0) return;
                found = true;
                // The sender is copied out before RemoveMail, after which the mail pointer is no
                // longer valid.
                sender = mail->senderUid;
                RemoveMail(account, answer.value);
            });
            if (!found) return Failure(kNotAllowed);
            // Both answers use up the mail; a rejection ends here with the friend lists unchanged.
            if (ServerProtocol::GetCommand(request) == 79) return One(Replies::FriendRejected());
            const auto other = m_book->FindByUid(static_cast<std::uint32_t>(sender));
            // The sender may no longer be in the book. The request is then still answered as
            // accepted, but nobody is added to a list.
            if (other) {
                // Friendship is stored twice, once in each account, and each side gets the entry
                // that describes the other. Both entries are built before either account is
                // changed.
                const Replies::FriendEntry them = FriendOf(*other);
                const Replies::FriendEntry me = FriendOf(self);
                m_book->Update(uid, [&](TestAccount& account) { account.friends.push_back(them); });
                m_book->Update(other->uid, [&](TestAccount& account) { account.friends.push_back(me); });
            }
            return One(Replies::FriendAccepted());
        }
        case 80: {
            const auto cancel = DecodeAs<Requests::CancelFriend>(request);
            bool removed = false;
            m_book->Update(uid, [&](TestAccount& account) {
                // The player's own list decides between failure and success. The value is the
                // friend's uid.
                removed = Erase(account.friends, static_cast<std::uint32_t>(cancel.value));
            });
            if (!removed) return Failure(kNotAllowed);
            // Takes the player off the other side's list as well, so the friendship does not
            // remain one-sided. The result of this second Erase is not needed for the answer.
            m_book->Update(static_cast<std::uint32_t>(cancel.value),
                           [&](TestAccount& account) { Erase(account.friends, uid); });
            return One(Replies::FriendCancelled());
        }
        case 81: {
            const auto send = DecodeAs<Requests::SendEnergy>(request);
            bool known = false;
            m_book->Update(uid, [&](TestAccount& account) {
                if (Replies::FriendEntry* f =
                        FindUid(account.friends, static_cast<std::uint32_t>(send.value))) {
                    // Changes the player's own entry for the friend. No energy balance moves on
                    // either account.
                    f->energySeconds = 0;
                    known = true;
                }
            });
            if (!known) return Failure(kNotAllowed);
            Replies::EnergySent reply;
            reply.uid = uid;
            // This value is the friend's uid, whereas the jade replies below carry an amount in
            // the same place.
            reply.value = static_cast<std::uint32_t>(send.value);
            return One(reply);
        }
        case 161:
        // Both ids use one layout and have the same effect, and they differ in the type of the
        // reply. An uid that is not on the player's friend list is refused before any jade is
        // credited.
        case 167: {
            const auto send = DecodeAs<Requests::SendJade>(request);
            const bool known =
                std::any_of(self.friends.begin(), self.friends.end(),
                            [&](const Replies::FriendEntry& f) { return f.uid == send.value; });
            if (!known) return Failure(kNotAllowed);
            m_book->Update(uid, [](TestAccount& account) { account.user.jade += kJadeGift; });
            if (ServerProtocol::GetCommand(request) == 161) {
                Replies::JadeSent reply;
                reply.uid = uid;
                reply.value = kJadeGift;
                return One(reply);
            }
            Replies::JadeAccepted reply;
            reply.uid = uid;
            reply.value = kJadeGift;
            return One(reply);
        }
        case 264: {
            // One gift for each friend: three friends give 30 jade. With no friends the amount is
            // 0, and the request is still answered as a success.
            const std::uint32_t jade = kJadeGift * static_cast<std::uint32_t>(self.friends.size());
            m_book->Update(uid, [jade](TestAccount& account) { account.user.jade += jade; });
            Replies::JadeSentAll reply;
            reply.uid = uid;
            reply.value = jade;
            return One(reply);
        }
        case 234:
            // Sets a mark instead of counting, so a repeated invitation leaves the account as it
            // is.
            m_book->Update(uid, [](TestAccount& account) { account.user.inviteDone = 1; });
            return One(Replies::FacebookInvited());
        default:
            return {};
    }
}

// ---- mail

std::vector<Payload> LobbyTestServer::AnswerMail(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    const std::size_t pageSize = PageSize();
    switch (ServerProtocol::GetCommand(request)) {
        case 83:
            return Pages<Replies::MailList>(m_book->FindByUid(uid)->mails, pageSize);
        case 82: {
            const auto accept = DecodeAs<Requests::AcceptMail>(request);
            Replies::MailAccepted reply;
            bool granted = false;
            m_book->Update(uid, [&](TestAccount& account) {
                const Replies::MailEntry* mail = FindMail(account, accept.value);
                // Accepts gifts only. A friend request stays in the mailbox to be answered with 78
                // or 79.
                if (mail == nullptr || mail->mailKind != 1) return;
                granted = true;
                reply.mailId = static_cast<std::uint32_t>(mail->mailId);
                // A negative amount becomes 0 before the cast; unsigned, -5 would turn into
                // 4294967291.
                const std::uint32_t amount = static_cast<std::uint32_t>(std::max(mail->amount, 0));
                if (mail->giftType == 0) {
                    // The reply has kEntries card slots, so no more cards than that are made. Each
                    // one is put into the reply and the account with the same uid.
                    for (std::uint32_t k = 0; k < amount && k < Replies::MailAccepted::kEntries; ++k) {
                        Replies::LordCardEntry card;
                        // Lord and general cards draw their uids from one counter, so the cards
                        // this server hands out have different uids across both lists.
                        card.uid = m_nextCardUid++;
                        card.lordId = static_cast<std::uint16_t>(mail->giftItemId);
                        card.level = 1;
                        reply.lords.push_back(card);
                        account.lordCards.push_back(card);
                    }
                } else if (mail->giftType == 1) {
                    for (std::uint32_t k = 0; k < amount && k < Replies::MailAccepted::kEntries; ++k) {
                        Replies::GeneralCardEntry card;
                        card.uid = m_nextCardUid++;
                        card.generalId = static_cast<std::uint16_t>(mail->giftItemId);
                        card.grade = 1;
                        card.level = 1;
                        reply.generals.push_back(card);
                        account.generalCards.push_back(card);
                    }
                } else {
                    // For a balance, the change shows in the account, while the reply filled here
                    // carries just the mail's id.
                    GrantBalance(account.user, mail->giftType, amount);
                }
                // This has to come last, because the branches above read the gift's type, item and
                // amount through the mail pointer.
                RemoveMail(account, accept.value);
            });
            if (!granted) return Failure(kNotAllowed);
            return One(reply);
        }
        case 242: {
            const auto read = DecodeAs<Requests::ReadMail>(request);
            std::string body;
            bool found = false;
            m_book->Update(uid, [&](TestAccount& account) {
                Replies::MailEntry* mail = FindMail(account, read.value);
                if (mail == nullptr) return;
                found = true;
                // The mark is set on the mail in the account, so a later mail list shows it as
                // read.
                mail->isRead = true;
                const auto text = account.mailTexts.find(read.value);
                // A mail without a stored text is shown with its title as the body. The text is
                // copied because the pieces are cut after the Update has ended.
                body = text != account.mailTexts.end() ? text->second : mail->title;
            });
            if (!found) return Failure(kNotAllowed);
            const std::size_t length = Replies::MailText::kPieceLength;
            // Rounds up to whole pieces: with a piece length of 100, a body of 250 bytes would
            // make 3. An empty body still makes one empty piece, so the client gets an answer.
            const std::size_t pieces = body.empty() ? 1 : (body.size() + length - 1) / length;
            std::vector<Payload> out;
            for (std::size_t p = 0; p < pieces; ++p) {
                Replies::MailText piece;
                piece.pieces = static_cast<int>(pieces);
                piece.piece = static_cast<int>(p + 1);
                // substr throws if the start lies past the end, hence the min. It shortens the
                // last piece by itself when fewer bytes than the piece length remain.
                piece.text = body.substr(std::min(body.size(), p * length), length);
                out.push_back(Encode(piece));
            }
            return out;
        }
        case 243: {
            const auto remove = DecodeAs<Requests::RemoveReadMail>(request);
            bool found = false;
            m_book->Update(uid, [&](TestAccount& account) {
                // RemoveMail does not tell whether it found something, so that is settled first.
                // Neither the mail's kind nor its read mark is looked at.
                found = FindMail(account, remove.value) != nullptr;
                RemoveMail(account, remove.value);
            });
            if (!found) return Failure(kNotAllowed);
            Replies::ReadMailRemoved reply;
            reply.value = static_cast<std::uint32_t>(remove.value);
            return One(reply);
        }
        case 248: {
            Replies::AllMailReceived totals;
            std::vector<Replies::U32Entry> ids;
            m_book->Update(uid, [&](TestAccount& account) {
                // The ids are gathered first and removed after the loop, because erasing from
                // account.mails while the loop walks over it would invalidate its iterators.
                std::vector<std::int32_t> taken;
                for (const Replies::MailEntry& mail : account.mails) {
                    if (mail.mailKind != 1) continue;
                    const std::uint32_t amount = static_cast<std::uint32_t>(std::max(mail.amount, 0));
                    // The balance is credited inside this condition. A card gift makes it false
                    // and stays in the mailbox, where 82 can accept it on its own.
                    if (!GrantBalance(account.user, mail.giftType, amount))
                        continue;  // cards need a slot each
                    // Repeats the types GrantBalance accepts, so that the reply reports what was
                    // credited. The default stands for type 12; a balance type added to
                    // GrantBalance needs its own case here, or it would be counted as glaze.
                    switch (mail.giftType) {
                        case 2:
                            totals.coin += amount;
                            break;
                        case 3:
                            totals.cash += amount;
                            break;
                        case 4:
                            totals.energy += amount;
                            break;
                        case 5:
                            totals.jade += amount;
                            break;
                        case 8:
                            totals.expBoost += amount;
                            break;
                        default:
                            totals.glaze += amount;
                            break;
                    }
                    taken.push_back(mail.mailId);
                    ids.push_back({static_cast<std::uint32_t>(mail.mailId)});
                }
                for (std::int32_t mailId : taken)
                    RemoveMail(account, mailId);
            });
            // The totals are the prototype, so every page repeats the full sums and only the mail
            // ids are split. With no gift to take, one page without ids is sent.
            return PagesOf(
                totals, &Replies::AllMailReceived::mailIds, ids,
                PayloadWriter::Capacity(Replies::AllMailReceived::kFirstMail, Replies::U32Entry::kWidth),
                pageSize);
        }
        default:
            return {};
    }
}

// ---- rankings, unification, achievements, the collection

std::vector<Payload> LobbyTestServer::AnswerRankings(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    const std::size_t pageSize = PageSize();
    const TestAccount self = *m_book->FindByUid(uid);
    switch (ServerProtocol::GetCommand(request)) {
        case 149:
            // The account's ranking serves as the prototype: its other fields are repeated on each
            // page, and PagesOf replaces the neighbours with that page's share.
            return PagesOf(
                self.ranking, &Replies::RankingInfo::neighbours, self.ranking.neighbours,
                PayloadWriter::Capacity(Replies::RankingInfo::kNeighbours, Replies::TopRankingEntry::kWidth),
                pageSize);
        case 150:
            return Pages<Replies::TopRanking>(self.topRanking, pageSize);
        case 201: {
            const auto ask = DecodeAs<Requests::RequestCountryRanking>(request);
            std::vector<Replies::TopRankingEntry> country;
            for (const Replies::TopRankingEntry& entry : self.countryRanking) {
                // The code has to match exactly. The entries keep the order of the account's list;
                // nothing is sorted here.
                if (entry.countryCode == ask.text) country.push_back(entry);
            }
            return Pages<Replies::CountryRanking>(country, pageSize);
        }
        case 246:
            return Pages<Replies::HonorRanking>(self.honorRanking, pageSize);
        case 247:
            return Pages<Replies::WorldRanking>(self.worldRanking, pageSize);
        case 224: {
            // The answer is fixed and leaves the account untouched.
            Replies::InitUnification reply;
            reply.step = 1;
            return One(reply);
        }
        case 225:
            return PagesOf(Replies::UnificationRankingValues(), &Replies::UnificationRankingValues::entries,
                           self.unificationRanking,
                           PayloadWriter::Capacity(Replies::UnificationRankingValues::kFirstEntry,
                                                   Replies::UnificationRankingEntry::kWidth),
                           pageSize);
        case 244: {
            Replies::UnificationSkipped skipped;
            m_book->Update(uid, [&](TestAccount& account) {
                Pay(account.user.cash, 10);
                account.user.storyStage += 1;
                // Read after the payment, so it is the remaining cash and not the price.
                skipped.value = account.user.cash;
            });
            Replies::StoryResult result;
            // self was copied before the Update, so the 1 has to be added again here: a story
            // stage of 4 is stored as 5 and reported as 5.
            result.stage = self.user.storyStage + 1;
            result.flag = 1;
            std::vector<Payload> out = One(skipped);
            Append(out, One(result));
            return out;
        }
        case 151: {
            const auto show = DecodeAs<Requests::ChangeVisibleEmblem>(request);
            // The mark is kept in the account's ranking, which is the prototype for 149, so the
            // next ranking answer carries it.
            m_book->Update(uid,
                           [&](TestAccount& account) { account.ranking.emblemVisible = show.value != 0; });
            return One(Replies::EmblemShown());
        }
        case 199:
        case 251: {
            // The two requests run through the same steps with different lists and reply types, so
            // a change to one branch below usually belongs in the other too.
            const bool daily = ServerProtocol::GetCommand(request) == 251;
            const auto& completed = daily ? self.completedDailyAchievements : self.completedAchievements;
            const auto& progress = daily ? self.dailyAchievementProgress : self.achievementProgress;
            std::vector<Payload> out;
            // This one capacity is used for the daily pages as well, which fits as long as both
            // layouts put their first entry at the same offset.
            const std::size_t perPage = PayloadWriter::Capacity(Replies::CompletedAchievements::kFirstEntry,
                                                                Replies::U32Entry::kWidth);
            // The progress first: it changes no status and must come before the completing page.
            if (daily) {
                Replies::DailyAchievementProgress list;
                // The progress goes out as a single payload; only the completed achievements are
                // split into pages.
                list.entries = progress;
                out.push_back(Encode(list));
                Append(out,
                       PagesOf(Replies::CompletedDailyAchievements(),
                               &Replies::CompletedDailyAchievements::entries, completed, perPage, pageSize));
            } else {
                Replies::AchievementProgress list;
                list.entries = progress;
                out.push_back(Encode(list));
                Append(out, PagesOf(Replies::CompletedAchievements(),
                                    &Replies::CompletedAchievements::entries, completed, perPage, pageSize));
            }
            return out;
        }
        case 232: {
            // The collected lords first: they change no status and must come before the generals' last page.
            std::vector<Payload> out = Pages<Replies::CollectedLords>(self.collectedLords, pageSize);
            // The generals are paged separately from the lords, so their page numbers start again
            // at 1.
            Append(out, Pages<Replies::CollectedGenerals>(self.collectedGenerals, pageSize));
            return out;
        }
        default:
            return {};
    }
}

// ---- cards, equipment, cubes

std::vector<Payload> LobbyTestServer::AnswerCards(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    // Kept in a variable because several cases serve more than one id and test it again, also
    // inside their lambdas.
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(request);
    switch (id) {
        case 56:
        case 61: {
            const auto change = DecodeAs<Requests::ChangeMyLord>(request);  // 56 has the same layout
            Replies::LordChanged reply;
            reply.uid = uid;
            bool owned = false;
            std::vector<Replies::LordCardEntry> lords;
            m_book->Update(uid, [&](TestAccount& account) {
                // The value means different things for the two ids. For 56 it is a lord's id, from
                // which a new card is made; for 61 it is the uid of a card the player must already
                // own.
                if (id == 56) {
                    Replies::LordCardEntry card;
                    card.uid = m_nextCardUid++;
                    card.lordId = static_cast<std::uint16_t>(change.value);
                    card.level = 1;
                    account.lordCards.push_back(card);
                    account.user.deckLord = card.uid;
                    owned = true;
                } else if (FindUid(account.lordCards, static_cast<std::uint32_t>(change.value))) {
                    account.user.deckLord = static_cast<std::uint32_t>(change.value);
                    owned = true;
                }
                // Read after the change, so the reply carries the uid of the card now in the deck,
                // also when the card has just been made.
                reply.value = account.user.deckLord;
                // The list is copied inside the Update so that it contains the new card, and it is
                // sent after the Update has ended.
                lords = account.lordCards;
            });
            if (!owned) return Failure(kNotAllowed);
            if (id == 61) return One(reply);
            // The starting lord is a new card: the player's lord list, with it, comes before the answer.
            std::vector<Payload> out = Pages<Replies::LordCardList>(lords, PageSize());
            Append(out, One(reply));
            return out;
        }
        case 69: {
            const auto change = DecodeAs<Requests::ChangeMyGeneral>(request);
            Replies::GeneralsChanged reply;
            // Generals after the fifth are ignored. If fewer are sent, the remaining places keep
            // the reply's default.
            for (std::size_t k = 0; k < 5 && k < change.generals.size(); ++k)
                reply.generals[k] = static_cast<std::uint32_t>(change.generals[k]);
            m_book->Update(uid, [&](TestAccount& account) {
                // The account gets the same array that is sent back, so the two agree. std::copy
                // does not check the destination, so deckGenerals must have room for all of
                // reply.generals.
                std::copy(std::begin(reply.generals), std::end(reply.generals),
                          std::begin(account.user.deckGenerals));
            });
            return One(reply);
        }
        case 112:
        case 156: {
            const auto change = DecodeAs<Requests::ChangeMyDice>(request);  // 156 has the same layout
            // Dice and cup share everything up to the field that is set; the id picks the field
            // here and the reply type below.
            m_book->Update(uid, [&](TestAccount& account) {
                if (id == 112) {
                    account.user.diceId = static_cast<std::uint16_t>(change.value);
                } else {
                    account.user.cupId = static_cast<std::uint16_t>(change.value);
                }
            });
            if (id == 112) {
                Replies::DiceChanged reply;
                reply.uid = uid;
                reply.value = static_cast<std::uint32_t>(change.value);
                return One(reply);
            }
            Replies::CupChanged reply;
            reply.uid = uid;
            reply.value = static_cast<std::uint32_t>(change.value);
            return One(reply);
        }
        case 68:
        case 255: {
            const auto compose = DecodeAs<Requests::CombineLordCard>(request);  // 255 has the same layout
            // 100 coin for each material: three materials cost 300 and, further down, give 150
            // exp.
            const std::uint32_t price = 100 * static_cast<std::uint32_t>(compose.materials.size());
            bool done = false;
            std::uint8_t level = 0;
            std::uint32_t exp = 0;
            m_book->Update(uid, [&](TestAccount& account) {
                const std::uint32_t target = static_cast<std::uint32_t>(compose.target);
                // Generic, so that one body serves both lord and general cards, which share the
                // fields uid, level and exp. It reports its result through the captured variables,
                // because the replies differ in type.
                auto raise = [&](auto& cards) {
                    auto* card = FindUid(cards, target);
                    // The card is looked up before the payment, so an unknown target costs
                    // nothing.
                    if (card == nullptr || !Pay(account.user.coin, price)) return;
                    for (int material : compose.materials)
                        Erase(cards, static_cast<std::uint32_t>(material));
                    // Erasing the materials shifts the cards behind them, so the earlier pointer
                    // may now point at another card. The target has to be found again before it is
                    // changed.
                    card = FindUid(cards, target);
                    // The level rises by one however many materials are used; only the exp grows
                    // with their number.
                    card->level = static_cast<std::uint8_t>(card->level + 1);
                    card->exp += 50 * static_cast<std::uint32_t>(compose.materials.size());
                    level = card->level;
                    exp = card->exp;
                    done = true;
                };
                if (id == 68) {
                    raise(account.lordCards);
                } else {
                    raise(account.generalCards);
                }
            });
            if (!done) return Failure(kNotAllowed);
            if (id == 68) {
                Replies::LordComposed reply;
                reply.level = level;
                reply.exp = exp;
                // Here coin is the price paid, whereas the general upgrade and the sales send the
                // balance that is left.
                reply.coin = price;
                return One(reply);
            }
            Replies::GeneralComposed reply;
            reply.level = level;
            reply.exp = exp;
            reply.coin = price;
            return One(reply);
        }
        case 115: {
            const auto mix = DecodeAs<Requests::MixLordCard>(request);
            Replies::LordMixed reply;
            bool done = false;
            m_book->Update(uid, [&](TestAccount& account) {
                // Both cards are checked before either is erased, so a failed request costs the
                // player nothing.
                if (!FindUid(account.lordCards, static_cast<std::uint32_t>(mix.b)) ||
                    !FindUid(account.lordCards, static_cast<std::uint32_t>(mix.c)))
                    return;
                Erase(account.lordCards, static_cast<std::uint32_t>(mix.b));
                Erase(account.lordCards, static_cast<std::uint32_t>(mix.c));
                // The result is a new card with its own uid; the uids of the two erased cards are
                // not used again.
                reply.card.uid = m_nextCardUid++;
                reply.card.lordId = static_cast<std::uint16_t>(mix.a);
                reply.card.level = 1;
                account.lordCards.push_back(reply.card);
                done = true;
            });
            if (!done) return Failure(kNotAllowed);
            return One(reply);
        }
        case 116: {
            const auto promote = DecodeAs<Requests::PromoteLordCard>(request);
            Replies::LordPromoted reply;
            bool done = false;
            m_book->Update(uid, [&](TestAccount& account) {
                Replies::LordCardEntry* card =
                    FindUid(account.lordCards, static_cast<std::uint32_t>(promote.value));
                const bool gold = promote.byte != 0;  // paid with cash
                reply.costType = gold ? 1 : 0;
                // A promotion costs 5 cash or 500 coin. Pay takes the price from this field, so
                // the amount charged is the amount reported.
                reply.costAmount = gold ? 5 : 500;
                // The test for the card comes first and skips the payment when there is none. The
                // conditional yields the balance itself, so Pay changes the account and not a
                // copy.
                if (card == nullptr || !Pay(gold ? account.user.cash : account.user.coin, reply.costAmount))
                    return;
                // The card is changed before it is copied into the reply; the other way round, the
                // client would get the card as it was.
                card->promote[0] = 1;
                reply.card = *card;
                done = true;
            });
            if (!done) return Failure(kNotAllowed);
            return One(reply);
        }
        case 245: {
            const auto classUp = DecodeAs<Requests::ClassUpGeneralCard>(request);
            Replies::GeneralClassedUp reply;
            reply.costType = static_cast<std::uint32_t>(classUp.costType);
            // Cost type 0 means 300 coin; every other value means 30 cash. The choice of balance
            // below has to follow the same rule.
            reply.costAmount = classUp.costType == 0 ? 300 : 30;
            bool done = false;
            m_book->Update(uid, [&](TestAccount& account) {
                Replies::GeneralCardEntry* card =
                    FindUid(account.generalCards, static_cast<std::uint32_t>(classUp.target));
                // A reference, so that Pay takes the price from the account itself.
                std::uint32_t& balance = classUp.costType == 0 ? account.user.coin : account.user.cash;
                if (card == nullptr || !Pay(balance, reply.costAmount)) return;
                // The grade is raised while the pointer is still good. Erasing the materials below
                // can move the card, and it is not used after that.
                card->grade = static_cast<std::uint8_t>(card->grade + 1);
                for (int material : classUp.materials)
                    Erase(account.generalCards, static_cast<std::uint32_t>(material));
                done = true;
            });
            if (!done) return Failure(kNotAllowed);
            return One(reply);
        }
        case 212:
        case 256: {
            const auto sell = DecodeAs<Requests::SellLordCard>(request);  // 256 has the same layout
            std::uint32_t coin = 0;
            m_book->Update(uid, [&](TestAccount& account) {
                // A card is paid for when it is actually removed, so unknown or repeated uids earn
                // nothing: selling 7, 7 and 9 with lord cards 7 and 9 owned brings 200 coin.
                for (int card : sell.cards) {
                    const bool sold = id == 212
                                          ? Erase(account.lordCards, static_cast<std::uint32_t>(card))
                                          : Erase(account.generalCards, static_cast<std::uint32_t>(card));
                    if (sold) account.user.coin += id == 212 ? 100 : 50;
                }
                // The balance after the sale, not the proceeds. There is no failure here: if
                // nothing was sold, the reply carries the unchanged balance.
                coin = account.user.coin;
            });
            if (id == 212) {
                Replies::LordCardsSold reply;
                reply.value = coin;
                return One(reply);
            }
            Replies::GeneralCardsSold reply;
            reply.value = coin;
            return One(reply);
        }
        case 204:
        case 205:
        case 223: {
            const auto upgrade = DecodeAs<Requests::UpgradeGeneralCard>(request);  // the three share it
            Replies::GeneralUpgraded reply;
            reply.generalId = static_cast<std::uint32_t>(upgrade.value);
            // The outcome and the levels are fixed. No general card is looked up or changed; the
            // request's one effect on the account is the 200 coin it costs.
            reply.outcome = 0;
            reply.level = 2;
            reply.upgradeA = 1;
            bool paid = false;
            m_book->Update(uid, [&](TestAccount& account) {
                paid = Pay(account.user.coin, 200);
                // Filled in whether or not the payment succeeded, but after a refusal the reply is
                // dropped and the failure is sent.
                reply.coin = account.user.coin;
            });
            if (!paid) return Failure(kCannotPay);
            return One(reply);
        }
        case 193:
        case 227: {
            const auto cup = DecodeAs<Requests::RequestCupUpgrade>(request);  // 193 has the same layout
            std::uint8_t level = 0;
            std::uint32_t coin = 0;
            std::uint32_t glaze = 0;
            bool paid = false;
            m_book->Update(uid, [&](TestAccount& account) {
                if (!Pay(account.user.coin, 300)) return;
                paid = true;
                for (Replies::ItemEntry& item : account.items) {
                    // A cup is an item of kind 6. Its id alone is not enough to pick it, so the
                    // kind is compared as well.
                    if (item.kind == 6 && item.itemId == static_cast<std::uint32_t>(cup.value)) {
                        item.level = static_cast<std::uint8_t>(item.level + 1);
                        level = item.level;
                    }
                }
                // The balances are copied out because the two ids answer with different layouts,
                // built after the Update. Only the reply to 227 carries the glaze.
                coin = account.user.coin;
                glaze = account.user.glaze;
            });
            if (!paid) return Failure(kCannotPay);
            if (id == 193) {
                Replies::CupLevelUp reply;
                reply.cupId = static_cast<std::uint32_t>(cup.value);
                reply.coin = coin;
                reply.level = level;
                return One(reply);
            }
            Replies::CupUpgrade reply;
            reply.cupId = static_cast<std::uint32_t>(cup.value);
            reply.level = level;
            reply.coin = coin;
            reply.glaze = glaze;
            return One(reply);
        }
        case 163: {
            Replies::CubeList reply;
            // The cubes are sent in a single reply, without paging.
            reply.entries = m_book->FindByUid(uid)->cubes;
            return One(reply);
        }
        case 164:
        case 165:
        case 166: {
            const auto act = DecodeAs<Requests::CubeOpen>(request);  // 164 and 166; 165 adds a byte after
            Replies::CubeCompleted completed;
            // A cube goes through fixed steps: 164 opens it with 3600 seconds to wait, 165 sets
            // the wait to 0, and 166 collects the reward and removes it. A request that does not
            // fit the cube's present step changes nothing and leaves done false, which is answered
            // as a failure.
            bool done = false;
            m_book->Update(uid, [&](TestAccount& account) {
                auto cube = std::find_if(account.cubes.begin(), account.cubes.end(),
                                         [&](const Replies::CubeEntry& c) { return c.cubeId == act.value; });
                if (cube == account.cubes.end()) return;
                if (id == 164 && !cube->opened) {
                    cube->opened = true;
                    // Nothing in these cases counts the seconds down; 165 is what brings them to
                    // 0, and 166 requires that.
                    cube->remainSeconds = 3600;
                    done = true;
                } else if (id == 165 && cube->opened) {
                    cube->remainSeconds = 0;
                    done = true;
                } else if (id == 166 && cube->opened && cube->remainSeconds == 0) {
                    // The reward goes to the mailbox.
                    completed.rewardType = 2;
                    // The same amount is written into the mail and its title below, so the three
                    // have to be changed together.
                    completed.amount = 300;
                    // Read before the cube is erased, which makes the iterator invalid.
                    completed.value = cube->cubeType;
                    Replies::MailEntry mail;
                    mail.mailId = m_nextMailId++;
                    // Kind 1 with gift type 2 makes this a coin gift that 82 or 248 can collect.
                    // The coin balance does not change until then.
                    mail.mailKind = 1;
                    mail.giftType = 2;
                    mail.amount = 300;
                    mail.senderName = "Morvel";
                    mail.title = "The reward of a cube: 300 coin";
                    account.mails.push_back(mail);
                    account.cubes.erase(cube);
                    done = true;
                }
            });
            if (!done) return Failure(kNotAllowed);
            if (id == 164) return One(Replies::CubeOpened());
            if (id == 165) return One(Replies::CubeAccelerated());
            return One(completed);
        }
        default:
            return {};
    }
}

// ---- shop

std::vector<Payload> LobbyTestServer::AnswerShop(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    switch (ServerProtocol::GetCommand(request)) {
        case 259: {
            Replies::ChargedEnergy reply;
            bool paid = false;
            m_book->Update(uid, [&](TestAccount& account) {
                // 10 cash buys 5 energy. The reply carries the cash left after the payment.
                paid = Pay(account.user.cash, 10);
                if (paid) account.user.energy = static_cast<std::uint8_t>(account.user.energy + 5);
                reply.value = account.user.cash;
            });
            if (!paid) return Failure(kCannotPay);
            return One(reply);
        }
        case 238: {
            const auto rent = DecodeAs<Requests::RentalDice>(request);
            Replies::RentedDice reply;
            reply.diceId = static_cast<std::uint32_t>(rent.a);
            // There are just two lengths: 6 still gives a day, 7 and more give a week.
            reply.seconds = rent.b >= 7 ? 604800 : 86400;  // the days asked for: a day or a week
            m_book->Update(uid, [&](TestAccount& account) {
                // Stores the length of the rental in seconds, not a point in time. A further
                // rental adds another entry, even for the same dice.
                account.rentedDice.push_back({rent.a, static_cast<std::int64_t>(reply.seconds)});
            });
            return One(reply);
        }
        case 261: {
            const auto buy = DecodeAs<Requests::BuyCashForU8SDK>(request);
            Replies::PaymentOrder reply;
            {
                // The lock guards the order table and its counter. The block ends it before the
                // rest of the reply is built.
                std::lock_guard<std::mutex> lock(m_lock);
                // The running count keeps two orders of one player for one product apart: player 7
                // buying product 3 gets order-7-3-1 when the count reaches 1. This text is the key
                // under which the report of 139 later finds the order.
                reply.order1 = "order-" + std::to_string(uid) + "-" + std::to_string(buy.a) + "-" +
                               std::to_string(++m_orderCount);
                Order& order = m_orders[reply.order1];
                order.uid = uid;
                order.product = static_cast<std::uint32_t>(buy.a);
            }
            reply.order2 = "sign-" + std::to_string(buy.b);
            return One(reply);
        }
        case 139: {
            const auto piece = DecodeAs<Requests::BuyShopCash>(request);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // The first part starts a new report and drops pieces left from an earlier one.
                // The pieces are joined in the order in which they arrive, not by their part
                // number.
                if (piece.part == 1) m_cashPieces.clear();
                m_cashPieces.push_back(piece.text);
            }
            // Parts are numbered from 1 up to parts, so 0 or a number beyond the total is refused.
            if (piece.parts == 0 || piece.part == 0 || piece.part > piece.parts) return Failure(kNotAllowed);
            // Every part before the last is merely acknowledged; the last one leads on to the
            // joined text.
            if (piece.part < piece.parts) return One(Replies::ShopCashAcknowledged());
            std::string text;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                for (const std::string& p : m_cashPieces)
                    text += p;
            }
            // A report naming one of the server's payment orders asks for that order's delivery.
            bool known = false;
            bool paid = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                const auto found = m_orders.find(text);
                // An order counts as known only for the account that placed it. The results are
                // copied into plain flags, because the iterator must not be used once the lock is
                // released.
                known = found != m_orders.end() && found->second.uid == uid;
                paid = known && found->second.paid;
            }
            if (known) {
                // The payment provider is asked only when the order is not marked as paid yet.
                // What MarkPaid returns then decides whether the delivery goes ahead.
                if (!paid && PaymentProviderSaysPaid(text)) paid = MarkPaid(text);
                if (!paid) return Failure(kNotPaid);
                Replies::CashProduct delivered;
                delivered.cash = Deliver(text, false);  // 0 for an order delivered before
                return One(delivered);
            }
            Replies::CashProduct delivered;
            // A report that names no known order is answered with a fixed 100 cash, and the same
            // amount is credited to the account below.
            delivered.cash = 100;
            m_book->Update(uid, [](TestAccount& account) { account.user.cash += 100; });
            return One(delivered);
        }
        case 175:
        case 195: {
            // Apart from the uid, nothing in these two requests is read; both bring the same fixed
            // amount, which the reply and the account must share.
            Replies::CashProduct delivered;
            delivered.cash = 100;
            m_book->Update(uid, [](TestAccount& account) { account.user.cash += 100; });
            return One(delivered);
        }
        default:
            return {};
    }
}

// ---- account extras, rewards, rooms

std::vector<Payload> LobbyTestServer::AnswerExtras(const Payload& request) {
    const std::uint32_t uid = PayloadReader(request).ReadU32(2);
    const TestAccount self = *m_book->FindByUid(uid);
    switch (ServerProtocol::GetCommand(request)) {
        case 231: {
            Replies::VipInfo reply;
            reply.vip.level = self.user.vipLevel;
            reply.vip.points = self.user.vipPoint;
            reply.vip.seconds = self.user.vipSeconds;
            return One(reply);
        }
        case 236: {
            Replies::SecondReward reply;
            // A fixed answer; nothing is recorded in the account.
            reply.flag = 1;
            return One(reply);
        }
        case 197: {
            const auto flag = DecodeAs<Requests::NationalFlagOnOff>(request);
            m_book->Update(uid, [&](TestAccount& account) {
                // Stored as 0 or 1, whatever non-zero value was sent.
                account.user.showNationalFlag = static_cast<std::uint8_t>(flag.value != 0);
            });
            return One(Replies::NationalFlagChanged());
        }
        case 192: {
            Replies::ReviewReward reply;
            // The amount told to the client; it has to match the cash credited below.
            reply.value = 50;
            m_book->Update(uid, [](TestAccount& account) { account.user.cash += 50; });
            return One(reply);
        }
        // This check and the next one are answered without reading or changing anything in the
        // account.
        case 194:
            return One(Replies::PromotionChecked());
        case 218:
            return One(Replies::MonthlyGoldChecked());
        case 196: {
            const auto coupon = DecodeAs<Requests::CouponInput>(request);
            bool used = false;
            m_book->Update(uid, [&](TestAccount& account) {
                const auto found = std::find(account.coupons.begin(), account.coupons.end(), coupon.text);
                if (found == account.coupons.end()) return;
                // Removing the entry is what makes a coupon single-use. No balance changes here;
                // the answer just confirms the coupon.
                account.coupons.erase(found);
                used = true;
            });
            if (!used) return Failure(kUnknownCoupon);
            return One(Replies::CouponAccepted());
        }
        case 177: {
            const auto ask = DecodeAs<Requests::GetAccountInfoBySNO>(request);
            const auto other = m_book->FindByUid(static_cast<std::uint32_t>(ask.value));
            // AnswerLobby has checked the asking player's uid, not the one asked about, so this
            // result needs its own test.
            if (!other) return Failure(kNotAllowed);
            Replies::AccountBySno reply;
            reply.value = other->user.level;
            reply.name = other->user.nickname;
            return One(reply);
        }
        case 113: {
            const auto ask = DecodeAs<Requests::GetSingleReward>(request);
            Replies::SingleReward reply;
            Replies::SingleRewardEntry coin;
            coin.kind = 2;
            // The coin entry must match the 300 credited to the account below. The exp entry
            // appears in the reply alone.
            coin.b = 300;
            Replies::SingleRewardEntry exp;
            exp.kind = 6;
            exp.b = 120;
            reply.rewards = {coin, exp};
            reply.scenarioId = static_cast<std::uint32_t>(ask.a);
            m_book->Update(uid, [](TestAccount& account) { account.user.coin += 300; });
            return One(reply);
        }
        case 114: {
            Replies::TutorialReward reply;
            Replies::RewardEntry coin;
            coin.kind = 2;
            coin.b = 2000;
            Replies::RewardEntry exp;
            exp.kind = 6;
            exp.b = 100;
            reply.rewards = {coin, exp};
            m_book->Update(uid, [](TestAccount& account) {
                account.user.coin += 2000;
                // Records that the reward was given, in the same Update that credits the 2000 coin
                // listed in the reply.
                account.user.tutorialRewardFlag = 1;
            });
            return One(reply);
        }
        case 241: {
            // The tutorial is recorded; when it is the mission of the account's story stage (the story's
            // first four stages are the four tutorials), the stage is cleared: the story result goes
            // first, then the answer.
            const auto ask = DecodeAs<Requests::TutorialClear>(request);
            if (ask.value < 1 || ask.value > 4) return Failure(kNotAllowed);
            bool cleared = false;
            std::uint32_t stage = 0;
            m_book->Update(uid, [&](TestAccount& account) {
                // Recorded even when the tutorial is not the one for the present stage, and again
                // when it is repeated; the list may hold the same number twice.
                account.clearedTutorials.push_back(ask.value);
                // Taken before the stage is raised, so the story result names the stage just
                // cleared. With stage 2 and tutorial 2 the account moves on to 3 and the result
                // says 2; with stage 3 the account keeps its stage and no result is sent.
                stage = account.user.storyStage;
                if (stage == static_cast<std::uint32_t>(ask.value)) {
                    account.user.storyStage += 1;
                    cleared = true;
                }
            });
            std::vector<Payload> out;
            if (cleared) {
                Replies::StoryResult result;
                result.stage = stage;
                result.flag = 1;
                Append(out, One(result));
            }
            // Sent in both cases, and last, so a story result reaches the client before it.
            Append(out, One(Replies::TutorialCleared()));
            return out;
        }
        case 120: {
            Replies::RetriedSingle reply;
            bool paid = false;
            m_book->Update(uid, [&](TestAccount& account) {
                paid = Pay(account.user.cash, 5);
                // The reply has 16 bits for the cash, so a larger balance is shown as 65535 while
                // the account keeps the full amount: 70000 left is sent as 65535. A plain cast
                // would send 4464 instead.
                reply.cash = static_cast<std::uint16_t>(std::min<std::uint32_t>(account.user.cash, 0xFFFF));
            });
            if (!paid) return Failure(kCannotPay);
            return One(reply);
        }
        case 31:
        case 32: {
            GameServer server;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Copied under the lock, so that host and port belong together and can be read
                // afterwards without holding it.
                server = m_gameServer;
            }
            // An empty host means that no game server is set. Each of the two requests then has
            // its own refusal, while with a server both get the same address reply.
            if (server.host.empty()) {
                if (ServerProtocol::GetCommand(request) == 31) return One(Replies::NoQuickMatchServer());
                return One(Replies::NoRoomServer());
            }
            Replies::GameServerAddress reply;
            reply.host = server.host;
            reply.port = server.port;
            return One(reply);
        }
        default:
            return {};
    }
}

}  // namespace testsupport
