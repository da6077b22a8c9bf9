/*
 * Builds test accounts with predictable contents and keeps them in a book guarded by one mutex.
 * MakeSampleAccount fills an account from a uid and a nickname without touching any book; the
 * caller passes it to Add. Create instead makes a bare new player inside the book, with the cards
 * given to SetStarter. The searches return copies, so a change reaches the book only through
 * Update or by adding the account again. Each public method takes the lock itself, so none may be
 * called from inside another.
 */
#include "Support/TestAccounts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace testsupport {

namespace {

// Varies the fields by k so that neighbouring rows differ. For k = 3 the friend is offline, has
// 1800 energy seconds, 1200 points, lord 4, emblem 3, country CN and level 13.
Replies::FriendEntry SampleFriend(std::int32_t uid, const std::string& name, int k) {
    Replies::FriendEntry entry;
    entry.uid = uid;
    entry.name = name;
    entry.loggedIn = k % 2 == 0;
    entry.energySeconds = 600 * k;
    entry.points = 1500 - 100 * k;
    // The remainder keeps the lord id between 1 and 9 for any k from 0 up.
    entry.lordId = static_cast<std::uint16_t>(1 + k % 9);
    entry.emblem = static_cast<std::uint8_t>(k % 4);
    entry.countryCode = k % 3 == 0 ? "CN" : "KR";
    entry.record[0] = 40 + k;  // total wins
    entry.record[1] = 20 + k;
    entry.record[2] = 5;
    entry.record[3] = 2;
    entry.record[4] = k;
    entry.record[5] = 3 + k;
    entry.record[6] = 3600 * k;  // since the last access
    entry.diceId = 1;
    entry.cupId = 3;
    entry.level = static_cast<std::uint8_t>(10 + k);
    return entry;
}

// Scores fall as the rank number grows, so a list built in rank order is also in score order: rank
// 1 has 4850 and rank 2 has 4700.
Replies::TopRankingEntry SampleRanked(const std::string& name, int rank, const std::string& country) {
    Replies::TopRankingEntry entry;
    entry.name = name;
    entry.rank = rank;
    entry.score = 5000 - 150 * rank;
    entry.lordId = static_cast<std::uint16_t>(1 + rank % 9);
    // Only the first three ranks carry an emblem: 3 for rank 1, 2 for rank 2, 1 for rank 3 and 0
    // below.
    entry.emblem = static_cast<std::uint8_t>(rank <= 3 ? 4 - rank : 0);
    entry.countryCode = country;
    entry.record[0] = 200 - 5 * rank;
    entry.record[1] = 50 + rank;
    entry.level = static_cast<std::uint8_t>(60 - rank);
    return entry;
}

// Leaves the gift fields at their defaults; the caller sets them for a gift. The callers below use
// kind 0 for a friend request, 1 for a gift and 2 for a text mail.
Replies::MailEntry SampleMail(std::int32_t mailId, std::uint8_t kind, std::int32_t sender,
                              const std::string& name, const std::string& title) {
    Replies::MailEntry mail;
    mail.mailId = mailId;
    mail.senderUid = sender;
    mail.senderName = name;
    mail.mailKind = kind;
    mail.title = title;
    // Seven days, in seconds.
    mail.remainSeconds = 7 * 86400;
    mail.senderLordId = 2;
    return mail;
}

}  // namespace

// The result depends only on the two arguments, so repeated calls give equal accounts. Friend uids
// are offsets from uid, while the card uids are fixed numbers and therefore the same in every
// sample account.
TestAccount MakeSampleAccount(std::uint32_t uid, const std::string& nickname) {
    TestAccount account;
    account.uid = uid;
    account.email = nickname + "@example.invalid";
    account.password = "pass-" + nickname;
    account.platformToken = "token-" + nickname;
    account.sessionKey = "key-" + std::to_string(uid);
    Replies::UserInfo& user = account.user;
    user.uid = uid;
    user.nickname = nickname;
    user.coin = 12000;
    user.cash = 300;
    user.userExp = 400;
    user.level = 2;
    user.energy = 4;
    user.maxEnergy = 5;
    user.energyChargeSeconds = 30;
    user.dailyResetSeconds = 3600;
    // Must name one of the lord cards added below, whose uids are 901 to 903.
    user.deckLord = 901;
    // Matches the dice item added below, kind 5 with item id 1.
    user.diceId = 1;
    user.countryCode = "CN";
    for (std::uint32_t k = 0; k < 3; ++k) {
        Replies::LordCardEntry lord;
        lord.uid = 901 + k;
        lord.lordId = static_cast<std::uint16_t>(1 + k);
        lord.level = static_cast<std::uint8_t>(1 + k);
        account.lordCards.push_back(lord);
    }
    // General ids 10 to 13, the same four that collectedGenerals lists further down.
    for (std::uint32_t k = 0; k < 4; ++k) {
        Replies::GeneralCardEntry general;
        general.uid = 1001 + k;
        general.generalId = static_cast<std::uint16_t>(10 + k);
        general.grade = 1;
        general.level = 1;
        account.generalCards.push_back(general);
    }
    Replies::ItemEntry dice;
    dice.kind = 5;
    dice.itemId = 1;
    dice.count = 1;
    account.items.push_back(dice);
    Replies::ItemEntry cup;
    cup.kind = 6;
    cup.itemId = 3;
    cup.count = 1;
    cup.level = 2;
    account.items.push_back(cup);
    account.notices = {"Welcome", "Maintenance on Sunday"};
    account.unification = {{1, 10}, {2, 20}};
    account.vipPurchases = {{77, 2}};
    account.scenarios = {{1}, {2}};
    account.rentedDice = {{7, 600}};

    // Seven friends (two pages of five), two recommendations.
    const std::array<const char*, 7> friends = {"Aster", "Borin", "Cyra", "Dalen", "Elin", "Faro", "Gwyn"};
    // For uid 4201 the friends get uids 4301 to 4307. The first one, Aster, is also the sender of
    // the cash gift.
    for (std::size_t k = 0; k < friends.size(); ++k)
        account.friends.push_back(
            SampleFriend(static_cast<std::int32_t>(uid + 100 + k), friends[k], static_cast<int>(k)));
    // Hale's uid, uid + 200, is also the sender of the friend request, so the request comes from
    // somebody who is not yet a friend.
    account.recommended = {SampleFriend(static_cast<std::int32_t>(uid + 200), "Hale", 1),
                           SampleFriend(static_cast<std::int32_t>(uid + 201), "Iria", 2)};
    // A friend request, three gifts (coin, cash, a lord card) and a text mail whose body takes two pieces.
    account.mails.push_back(
        SampleMail(1, 0, static_cast<std::int32_t>(uid + 200), "Hale", "Hale asks to be friends"));
    // Sender uid 0 marks a mail that comes from no player account.
    Replies::MailEntry coin = SampleMail(2, 1, 0, "Morvel", "Daily reward: 500 coin");
    coin.giftType = 2;
    coin.amount = 500;
    account.mails.push_back(coin);
    Replies::MailEntry cash =
        SampleMail(3, 1, static_cast<std::int32_t>(uid + 100), "Aster", "A gift of 20 cash");
    cash.giftType = 3;
    cash.amount = 20;
    account.mails.push_back(cash);
    Replies::MailEntry lord = SampleMail(4, 1, 0, "Morvel", "A lord card for the new season");
    lord.giftType = 0;
    // Says which card is given; the coin and cash gifts need only an amount.
    lord.giftItemId = 5;
    lord.amount = 1;
    account.mails.push_back(lord);
    account.mails.push_back(SampleMail(5, 2, 0, "Morvel", "Notice: the spring season"));
    std::string body = "The spring season begins on the first day of the month. ";
    // Grows the text past 700 characters: 56 for the opening plus nine repeats of 75 make 731.
    while (body.size() < 700)
        body += "Rankings are reset and every player starts the season with a fresh record. ";
    // The key must equal the id of the text mail added above, as the body is looked up by mail id.
    account.mailTexts[5] = body;

    // Rankings: eight top players, three countries, the honour and world lists.
    const std::array<const char*, 8> top = {"Kestrel", "Larkin", "Mira",  "Nolan",
                                            "Orrin",   "Petra",  "Quill", "Rowan"};
    // One pass fills three lists from the same names in different orders, so a mixed-up list
    // shows. Rank 1 is Kestrel in the top list, Rowan in the honour list (reversed) and Nolan in
    // the world list (shifted by three).
    for (std::size_t k = 0; k < top.size(); ++k) {
        const int rank = static_cast<int>(k + 1);
        account.topRanking.push_back(SampleRanked(top[k], rank, k % 2 == 0 ? "CN" : "KR"));
        account.honorRanking.push_back(SampleRanked(top[top.size() - 1 - k], rank, "CN"));
        account.worldRanking.push_back(
            SampleRanked(top[(k + 3) % top.size()], rank, k % 3 == 0 ? "JP" : "CN"));
    }
    // Both countries share one list and the ranks start again at 1 for each. The countries agree
    // with those the top list gives the same names.
    account.countryRanking = {SampleRanked("Kestrel", 1, "CN"), SampleRanked("Mira", 2, "CN"),
                              SampleRanked("Orrin", 3, "CN"), SampleRanked("Larkin", 1, "KR"),
                              SampleRanked("Nolan", 2, "KR")};
    Replies::RankingInfo& ranking = account.ranking;
    ranking.bestEmblem = 3;
    ranking.currentEmblem = 2;
    ranking.currentEmblemSeconds = 86400;
    ranking.emblemVisible = true;
    // The second entry repeats the current emblem and its seconds set above; the first holds the
    // best emblem.
    ranking.emblemHistory = {{3, 604800}, {2, 86400}};
    ranking.announcementValue = 12;
    ranking.periodSeconds = 3 * 86400;
    ranking.record[0] = 48;
    ranking.record[1] = 30;
    ranking.record[2] = 6;
    ranking.record[3] = 4;
    ranking.record[4] = 2;
    ranking.record[5] = 7;
    // Fits between the neighbours' scores, 3200 at rank 12 and 2900 at rank 14.
    ranking.score = 3150;
    ranking.rankValue = 13;
    ranking.rankKind = 0;
    ranking.grade = 3;
    // Ranks 11, 12 and 14 leave a gap at 13, the player's own rankValue.
    ranking.neighbours = {SampleRanked("Sable", 11, "CN"), SampleRanked("Talia", 12, "KR"),
                          SampleRanked("Uther", 14, "CN")};
    account.unificationRanking = {
        {"Kestrel", 900, 1, 1, 3, "CN"}, {"Mira", 850, 2, 2, 2, "KR"}, {nickname, 500, 7, 3, 0, "CN"}};

    // Three cubes: one ready to complete, one opening, one still closed.
    account.cubes = {{31, 1, true, 0}, {32, 2, true, 1800}, {33, 3, false, 0}};
    account.completedAchievements = {{101}, {102}, {105}};
    account.achievementProgress = {{3}, {10}, {0}, {7}};
    account.completedDailyAchievements = {{201}};
    account.dailyAchievementProgress = {{1}, {2}};
    account.collectedLords = {{1, true}, {2, true}, {3, false}};
    account.collectedGenerals = {{10}, {11}, {12}, {13}};
    account.coupons = {"SPRING-2024"};
    return account;
}

// Replacing keeps the account's place in the order; a new uid goes to the end.
void TestAccountBook::Add(TestAccount account) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The uid is held twice, and the outer one wins, here and in Update.
    account.user.uid = account.uid;
    // Keeps Create from handing out a uid already added: adding 6000 makes the next one 6001,
    // while adding 4201 leaves it at 5000.
    m_nextUid = std::max(m_nextUid, account.uid + 1);
    for (TestAccount& existing : m_accounts) {
        if (existing.uid == account.uid) {
            existing = std::move(account);
            return;
        }
    }
    m_accounts.push_back(std::move(account));
}

namespace {

// The caller must hold the lock during the walk. The copy stays valid after the lock is released,
// and the earliest account wins when several match.
template <typename Pred>
std::optional<TestAccount> FindIn(const std::vector<TestAccount>& accounts, Pred pred) {
    for (const TestAccount& account : accounts) {
        if (pred(account)) return account;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TestAccount> TestAccountBook::FindByUid(std::uint32_t uid) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return FindIn(m_accounts, [&](const TestAccount& a) { return a.uid == uid; });
}

std::optional<TestAccount> TestAccountBook::FindByToken(const std::string& token) const {
    std::lock_guard<std::mutex> lock(m_lock);
    // Many accounts have no linked token, so an empty search would otherwise match the first of
    // them.
    if (token.empty()) return std::nullopt;
    return FindIn(m_accounts,
                  [&](const TestAccount& a) { return a.platformToken == token || a.linkedToken == token; });
}

std::optional<TestAccount> TestAccountBook::FindByEmail(const std::string& email) const {
    std::lock_guard<std::mutex> lock(m_lock);
    // Accounts made by Create have no e-mail, and an empty search must not find them.
    if (email.empty()) return std::nullopt;
    return FindIn(m_accounts, [&](const TestAccount& a) { return a.email == email; });
}

std::optional<TestAccount> TestAccountBook::FindByNickname(const std::string& nickname) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return FindIn(m_accounts, [&](const TestAccount& a) { return a.user.nickname == nickname; });
}

// Affects later Create calls only; accounts already in the book keep their cards.
void TestAccountBook::SetStarter(StarterCards starter) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_starter = std::move(starter);
}

// Holds the lock throughout, so two threads creating at once get different uids, keys and card
// uids. The nickname is not checked against the existing ones.
TestAccount TestAccountBook::Create(const std::string& nickname, const std::string& token) {
    std::lock_guard<std::mutex> lock(m_lock);
    TestAccount account;
    account.uid = m_nextUid++;
    account.platformToken = token;
    // The counter never goes back, so the key differs from every earlier one made here.
    account.sessionKey = "fresh-key-" + std::to_string(account.uid) + "-" + std::to_string(++m_keys);
    account.user.uid = account.uid;
    account.user.nickname = nickname;
    account.user.level = 1;
    account.user.energy = 5;
    account.user.maxEnergy = 5;
    account.user.coin = 5000;
    account.user.dailyResetSeconds = 86400;
    account.user.storyStage = 1;  // the story's first stage
    std::size_t slot = 0;
    for (std::uint16_t generalId : m_starter.generalIds) {
        Replies::GeneralCardEntry card;
        card.uid = m_nextCardUid++;
        card.generalId = generalId;
        card.grade = 1;
        card.level = 1;
        account.generalCards.push_back(card);
        // Every starter card is owned, but only as many as the deck has slots are placed in it. In
        // a fresh book, ids 10 and 11 become cards 60000 and 60001 in slots 0 and 1.
        if (slot < std::size(account.user.deckGenerals)) account.user.deckGenerals[slot++] = card.uid;
    }
    if (m_starter.cupId != 0) {
        Replies::ItemEntry cup;
        cup.kind = 6;
        cup.itemId = m_starter.cupId;
        cup.count = 1;
        cup.level = 1;
        account.items.push_back(cup);
        // Equipping stores the cup's item id, whereas the deck slots above store card uids.
        account.user.cupId = m_starter.cupId;
    }
    // The book keeps its own copy, so the returned account is a snapshot that later updates do not
    // reach.
    m_accounts.push_back(account);
    return account;
}

// The change works on the stored account itself, with the lock held. It must not call any method
// of this book, because the mutex is not recursive, and should not keep the reference after it
// returns.
bool TestAccountBook::Update(std::uint32_t uid, const std::function<void(TestAccount&)>& change) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (TestAccount& account : m_accounts) {
        if (account.uid != uid) continue;
        change(account);
        account.user.uid = account.uid;
        return true;
    }
    return false;
}

// The remaining accounts keep their order. The next uid is not lowered, so Create does not give a
// removed account's uid to a new player.
bool TestAccountBook::Remove(std::uint32_t uid) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [uid](const TestAccount& a) { return a.uid == uid; });
    if (found == m_accounts.end()) return false;
    m_accounts.erase(found);
    return true;
}

// The copy is complete before the lock is released, so the caller can walk it while the servers go
// on changing the book.
std::vector<TestAccount> TestAccountBook::All() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_accounts;
}

// The lock is needed even for a count, as another thread may be adding or removing.
std::size_t TestAccountBook::Size() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_accounts.size();
}

}  // namespace testsupport
