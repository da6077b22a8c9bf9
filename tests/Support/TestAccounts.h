// The accounts the loopback servers share in a test: the web server finds them by platform token and
// hands out their session identity, the lobby server logs them in, answers their requests and keeps
// their balances, cards, friends, mail, rankings, cubes, achievements and collection. A test says which
// accounts exist and reads what became of them.
//
// Thread-safe: the servers answer on their own threads while the test reads and changes the book.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/LobbyReplies.h"

namespace testsupport {

struct TestAccount {
    std::uint32_t uid = 0;
    std::string email;  // the e-mail login
    std::string password;
    std::string platformToken;  // the login platform's access token that finds it on the web
    std::string linkedToken;    // a second platform linked to it
    std::string sessionKey;     // handed out by the web server, checked by the lobby server
    // What the login-success reply carries (its uid and nickname are the account's).
    Replies::UserInfo user;
    std::vector<Replies::LordCardEntry> lordCards;
    std::vector<Replies::GeneralCardEntry> generalCards;
    std::vector<Replies::ItemEntry> items;
    std::vector<std::string> notices;
    std::vector<Replies::PairEntry> unification;
    std::vector<Replies::PairEntry> vipPurchases;
    std::vector<Replies::ScenarioEntry> scenarios;
    std::vector<Replies::RentedDiceEntry> rentedDice;

    // What the lobby's lists show.
    std::vector<Replies::FriendEntry> friends;
    std::vector<Replies::FriendEntry> recommended;  // the friend recommendations
    std::vector<Replies::MailEntry> mails;
    std::map<std::int32_t, std::string> mailTexts;  // the body of a text mail, by mail id
    std::vector<Replies::TopRankingEntry> topRanking;
    std::vector<Replies::TopRankingEntry> countryRanking;  // every country's: the request picks one
    std::vector<Replies::TopRankingEntry> honorRanking;
    std::vector<Replies::TopRankingEntry> worldRanking;
    // The player's own ranking: the record and the players around the player (the paging is the
    // server's).
    Replies::RankingInfo ranking;
    std::vector<Replies::UnificationRankingEntry> unificationRanking;
    std::vector<Replies::CubeEntry> cubes;
    std::vector<Replies::U32Entry> completedAchievements;
    std::vector<Replies::U32Entry> achievementProgress;
    std::vector<Replies::U32Entry> completedDailyAchievements;
    std::vector<Replies::U32Entry> dailyAchievementProgress;
    std::vector<Replies::CollectEntry> collectedLords;
    std::vector<Replies::U32Entry> collectedGenerals;
    std::vector<std::string> coupons;   // the coupon codes the server accepts
    std::vector<int> clearedTutorials;  // the tutorials (1-4) recorded as finished, in order
    // The running match the account may rejoin (the game server records it while the match lasts); the
    // lobby reports it after a login. An empty host: none.
    std::string playingHost;
    std::uint32_t playingPort = 0;
    std::uint32_t playingRoom = 0;
};

// An account with every list holding a few entries, for the tests of the whole login.
TestAccount MakeSampleAccount(std::uint32_t uid, const std::string& nickname);

// What every account the book creates starts with, as a real server gives a new player: general cards
// of these general ids (class 1, level 1) making up its deck in this order, and the cup of that id at
// level 1, owned and equipped (0: none).
struct StarterCards {
    std::vector<std::uint16_t> generalIds;
    std::uint16_t cupId = 0;
};

class TestAccountBook {
public:
    // The cards Create gives from now on (none until set).
    void SetStarter(StarterCards starter);
    // Adds the account (or replaces the one with its uid).
    void Add(TestAccount account);
    std::optional<TestAccount> FindByUid(std::uint32_t uid) const;
    std::optional<TestAccount> FindByToken(const std::string& platformToken) const;
    std::optional<TestAccount> FindByEmail(const std::string& email) const;
    std::optional<TestAccount> FindByNickname(const std::string& nickname) const;
    // A new account for the platform token with that nickname: the next free uid, a fresh key and the
    // starter cards (their card uids fresh as well).
    TestAccount Create(const std::string& nickname, const std::string& platformToken);
    // Calls change on the account with that uid under the book's lock; false when there is none.
    bool Update(std::uint32_t uid, const std::function<void(TestAccount&)>& change);
    // Removes the account; false when there is none.
    bool Remove(std::uint32_t uid);
    std::size_t Size() const;
    // A copy of every account, in the order they were added.
    std::vector<TestAccount> All() const;

private:
    mutable std::mutex m_lock;
    std::vector<TestAccount> m_accounts;
    std::uint32_t m_nextUid = 5000;
    std::uint32_t m_nextCardUid = 60000;  // below the lobby server's own card uids
    StarterCards m_starter;
    unsigned m_keys = 0;
};

}  // namespace testsupport
