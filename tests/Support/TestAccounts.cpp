#include "Support/TestAccounts.h"

#include <algorithm>

namespace testsupport {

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
    user.deckLord = 901;
    user.diceId = 1;
    user.countryCode = "CN";
    for (std::uint32_t k = 0; k < 3; ++k) {
        Replies::LordCardEntry lord;
        lord.uid = 901 + k;
        lord.lordId = static_cast<std::uint16_t>(1 + k);
        lord.level = static_cast<std::uint8_t>(1 + k);
        account.lordCards.push_back(lord);
    }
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
    return account;
}

void TestAccountBook::Add(TestAccount account) {
    std::lock_guard<std::mutex> lock(m_lock);
    account.user.uid = account.uid;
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
    if (token.empty()) return std::nullopt;
    return FindIn(m_accounts,
                  [&](const TestAccount& a) { return a.platformToken == token || a.linkedToken == token; });
}

std::optional<TestAccount> TestAccountBook::FindByEmail(const std::string& email) const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (email.empty()) return std::nullopt;
    return FindIn(m_accounts, [&](const TestAccount& a) { return a.email == email; });
}

std::optional<TestAccount> TestAccountBook::FindByNickname(const std::string& nickname) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return FindIn(m_accounts, [&](const TestAccount& a) { return a.user.nickname == nickname; });
}

TestAccount TestAccountBook::Create(const std::string& nickname, const std::string& token) {
    std::lock_guard<std::mutex> lock(m_lock);
    TestAccount account;
    account.uid = m_nextUid++;
    account.platformToken = token;
    account.sessionKey = "fresh-key-" + std::to_string(account.uid) + "-" + std::to_string(++m_keys);
    account.user.uid = account.uid;
    account.user.nickname = nickname;
    account.user.level = 1;
    account.user.energy = 5;
    account.user.maxEnergy = 5;
    account.user.coin = 5000;
    account.user.dailyResetSeconds = 86400;
    m_accounts.push_back(account);
    return account;
}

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

bool TestAccountBook::Remove(std::uint32_t uid) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [uid](const TestAccount& a) { return a.uid == uid; });
    if (found == m_accounts.end()) return false;
    m_accounts.erase(found);
    return true;
}

std::size_t TestAccountBook::Size() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_accounts.size();
}

}  // namespace testsupport
