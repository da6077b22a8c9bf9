// The account's grants: what a player won, bought or received by mail, applied to the account's own
// records so that the screens show the new balances at once (the next login's record overwrites them).
#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/AccountArithmetic.h"
#include "Common/Classes/Network/GameLobby.h"

using AccountArithmetic::Add;

namespace {

// The kinds of FillSingleReward.
enum SingleRewardKind {
    kLordCard = 0,
    kGeneralCopies = 1,
    kCoin = 2,
    kCash = 3,
    kLordExp = 4,
    kEnergy = 5,
    kUserExp = 6
};

// The columns of an "exp_user" row.
enum ExpUserColumn { kStartTotal = 1, kNeed = 2, kCoinBonus = 3, kCashBonus = 4 };

template <typename T>
const T* Table(const char* name) {
    // Without a data manager the result is null, and the callers then skip the part that needs the
    // table instead of failing.
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

// The "exp_user" row of a level (rows are by level, from 1); null for a level the table has no row of.
const _EXP_USER_DATA* ExpUserRow(const ExpUserData& table, int level) {
    // Level 0 or a negative one is refused before the cast to an unsigned size. With 50 rows,
    // levels 1 to 50 pass and 51 gives null.
    if (level < 1 || static_cast<std::size_t>(level) > table.GetContainer().size()) return nullptr;
    return table.GetData(level);
}

}  // namespace

// The uid is the key, so granting the same card twice changes nothing, and a full list drops the
// card silently. The level is fitted to 8 bits by Saturate, while the lord id is plainly cast to
// 16 bits.
void Account::AddLordCard(std::int32_t uid, int lordId, int level, int exp) {
    if (lordCards.count(uid) != 0) return;  // an owned card stays as it is
    if (lordCards.size() >= kMaxListEntries) return;
    auto card = std::make_shared<_InvenLordCardInfo>();
    card->uid = uid;
    card->lordId = static_cast<std::uint16_t>(lordId);
    card->level = AccountArithmetic::Saturate<std::uint8_t>(level);
    card->exp = exp;
    lordCards.emplace(uid, std::move(card));
}

// Copies of a general share one stack: 3 owned and 5 granted make 8. A general without a stack
// gets a new one with itemValue 1, and when AppendItem returns null the grant is dropped.
void Account::AddGeneralCopies(int generalId, int copies) {
    if (const auto stack = GetInventoryInfoFromItemID(_InventoryInfo::GeneralStack, generalId)) {
        Add(stack->count, copies);
        return;
    }
    if (const auto item = AppendItem(_InventoryInfo::GeneralStack, generalId, copies)) item->itemValue = 1;
}

// Experience is kept as a running total, not per level, so a level is found by comparing that
// total with the start totals in the rows. One large gain can raise several levels.
void Account::GainUserExp(int amount) {
    _UserInfoDetail& user = userInfo;
    if (user.level >= kMaxLevel) return;  // nothing at all at the top level
    // Summed in 64 bits so that a large total plus the gain cannot overflow before it is fitted
    // back into the field.
    const long long total = static_cast<long long>(user.userExp) + amount;
    const ExpUserData* table = Table<ExpUserData>("exp_user");
    if (table != nullptr) {
        const _EXP_USER_DATA* row = ExpUserRow(*table, user.level);
        // Two tests must pass: the total fills the current level's need, and it reaches the next
        // level's start. Say level 3 starts at 300 and needs 200, level 4 starts at 500 and level
        // 5 at 900: a total of 520 gives 220 >= 200, passes 500, stops at 900, and the level
        // becomes 4.
        if (row != nullptr && total - row->values[kStartTotal] >= row->values[kNeed]) {
            int raised = 0;
            for (int next = user.level + 1; next <= kMaxLevel; ++next) {
                const _EXP_USER_DATA* start = ExpUserRow(*table, next);
                if (start == nullptr || total < start->values[kStartTotal]) break;
                ++raised;
            }
            if (raised > 0) {
                user.level = static_cast<std::uint8_t>(user.level + raised);
                levelUpPending = true;
            }
        }
    }
    // The total is stored even when the table or a row is missing and the level stays; a later
    // gain starts from it and can then raise the levels it has earned.
    user.userExp = AccountArithmetic::Saturate<std::uint32_t>(total);
}

// The meaning of a, b and c depends on the kind: a lord card takes its id from a, its experience
// from b and its uid from c; general copies take the id from a and the number from b; the other
// kinds read b alone as the amount.
void Account::FillSingleReward(int kind, int a, int b, int c, int level) {
    switch (kind) {
        case kLordCard:
            if (level != 0) {
                AddLordCard(c, a, level, b);
            } else {
                // Level 0 stands for a fresh card: it starts at level 1 without experience, and b
                // is ignored.
                AddLordCard(c, a, 1, 0);
            }
            break;
        case kGeneralCopies:
            AddGeneralCopies(a, b);
            break;
        case kCoin:
            Add(userInfo.coin, b);
            break;
        case kCash:
            Add(userInfo.cash, b);
            break;
        case kLordExp:
            UpdateLordExp(b);
            break;
        case kEnergy:
            Add(userInfo.energy, b);
            break;
        case kUserExp:
            GainUserExp(b);
            break;
        default:
            break;
    }
}

void Account::UpdateUnificationReward(int kind, int a, int b, int c) {
    switch (kind) {
        case 0:
            AddLordCard(c, a, 1, 0);
            break;
        case 2:
            Add(userInfo.coin, b);
            break;
        case 3:
            Add(userInfo.cash, b);
            break;
        case 12:
            Add(userInfo.glaze, b);
            break;
        case 21:
            // A general made known: the copies already owned stay (the count is never lowered).
            if (const auto stack = GetInventoryInfoFromItemID(_InventoryInfo::GeneralStack, a)) {
                stack->isNew = true;
            } else if (const auto item = AppendItem(_InventoryInfo::GeneralStack, a, 0)) {
                // The new stack has a count of 0: the general is listed as known though no copy is
                // owned yet.
                item->itemValue = 1;
                item->isNew = true;
            }
            break;
        case 22:
            SetOwnedDice(static_cast<std::uint32_t>(a));
            break;
        case 23:
            if (const auto cup = GetInventoryInfoFromItemID(_InventoryInfo::Cup, a)) {
                // Set, not added to, so a repeated grant of the same cup leaves the count at 1.
                cup->count = 1;
            } else {
                AppendItem(_InventoryInfo::Cup, a, 1);
            }
            break;
        default:
            break;
    }
}

void Account::FillPromotionItem(int kind, std::uint32_t a, std::uint32_t b) {
    switch (kind) {
        case 22:
            SetOwnedDice(a);
            break;
        case 23:
            AppendItem(_InventoryInfo::Cup, static_cast<std::int32_t>(a), 1);
            break;
        case 12:
            Add(userInfo.glaze, static_cast<long long>(b));
            break;
        default:
            break;
    }
}

void Account::FillUnificationReward(int kind, int id, int count) {
    // Dice already in the inventory are left alone; count is not added to them.
    if (kind != 13 || GetInventoryInfoFromItemID(_InventoryInfo::Dice, id)) return;
    AppendItem(_InventoryInfo::Dice, id, count);
}

void Account::FillReward(int kind, int a, int b, std::int32_t uid) {
    switch (kind) {
        case 0:
            AddLordCard(uid, a, 1, 0);
            break;
        case 1:
            // Here a general is a single card under its own uid, not copies on a stack as in
            // AddGeneralCopies. A known uid or a full list drops it.
            if (generalCards.count(uid) == 0 && generalCards.size() < kMaxListEntries) {
                auto card = std::make_shared<_InvenGeneralCardInfo>();
                card->uid = uid;
                card->generalId = static_cast<std::uint16_t>(a);
                generalCards.emplace(uid, std::move(card));
            }
            break;
        case 2:
            Add(userInfo.coin, b);
            break;
        case 3:
            Add(userInfo.cash, b);
            break;
        case 4:
            UpdateLordExp(b);
            break;
        case 5:
            Add(userInfo.energy, b);
            break;
        default:
            break;
    }
}

void Account::UpdateMailIncluded(std::int32_t mailId, std::int32_t /*extraValue*/,
                                 const std::vector<_InvenLordCardInfo>& lords,
                                 const std::vector<_InvenGeneralCardInfo>& generals) {
    if (m_lobby == nullptr) return;
    const auto mail = m_lobby->GetMailInfo(mailId);
    if (!mail) return;
    const int amount = mail->amount;
    // For card gifts the mail's amount says how many entries to take, cut to those supplied: 3 of
    // 5 gives 3, 5 of 2 gives 2. Zero or less gives 0, as a negative number cast to size_t would
    // become huge.
    auto firstEntries = [amount](std::size_t size) {
        return amount <= 0 ? std::size_t{0} : std::min(size, static_cast<std::size_t>(amount));
    };
    switch (mail->giftType) {
        case GIFTTYPE::LordCard:
            for (std::size_t k = 0; k < firstEntries(lords.size()); ++k) {
                // An entry with id 0 is skipped but still uses up its place: amount 3 with the ids
                // 7, 0, 9 grants two cards.
                if (lords[k].lordId != 0) AddLordCard(lords[k].uid, lords[k].lordId, 1, 0);
            }
            break;
        case GIFTTYPE::GeneralCard:
            for (std::size_t k = 0; k < firstEntries(generals.size()); ++k) {
                const _InvenGeneralCardInfo& card = generals[k];
                if (card.generalId == 0 || generalCards.size() >= kMaxListEntries) continue;
                // The supplied card is copied whole, unlike lord cards, which restart at level 1;
                // emplace leaves a card already held under that uid untouched.
                generalCards.emplace(card.uid, std::make_shared<_InvenGeneralCardInfo>(card));
            }
            break;
        case GIFTTYPE::Coin:
            Add(userInfo.coin, amount);
            break;
        case GIFTTYPE::Cash:
            Add(userInfo.cash, amount);
            break;
        case GIFTTYPE::Energy:
            Add(userInfo.energy, amount);
            break;
        case GIFTTYPE::Jade:
            Add(userInfo.jade, amount);
            break;
        case GIFTTYPE::RewardCube:
            // Moves from 0 alone, so a cube already in another state is not set back.
            if (userInfo.rewardCubeState == 0) userInfo.rewardCubeState = 1;
            break;
        case GIFTTYPE::LordCards:
            // This type takes the whole list; the mail's amount plays no part.
            for (const _InvenLordCardInfo& card : lords) {
                if (card.lordId != 0) AddLordCard(card.uid, card.lordId, 1, 0);
            }
            break;
        case GIFTTYPE::ExpBoost:
            Add(userInfo.expBoostGames, amount);
            break;
        case GIFTTYPE::Glaze:
            Add(userInfo.glaze, amount);
            break;
        default:
            break;
    }
}

void Account::FillGeneralCount() {
    // Counts from the current level, so it has to run before the level is raised; afterwards it
    // would grant the generals of the level after that.
    FillGeneralCountToNextLevel(userInfo.level + 1);
}

void Account::FillGeneralCountToNextLevel(int newLevel) {
    const GeneralData* generals = Table<GeneralData>("general");
    if (generals == nullptr) return;
    for (const auto& row : generals->GetContainer()) {
        // The range excludes the current level and includes the new one: from level 4 to 6,
        // generals unlocked at 5 and 6 get 5 copies each, those of 4 none. The level itself is not
        // changed here, so a second call grants them again.
        if (row->unlockLevel > userInfo.level && row->unlockLevel <= newLevel) AddGeneralCopies(row->id, 5);
    }
}

void Account::FillTutorialRewardTemporary() {
    // Set before the experience is granted, because GainUserExp measures the 100 points against
    // the row of the current level.
    userInfo.level = 2;
    if (scenarios.size() < kMaxListEntries)
        scenarios.push_back(std::make_shared<_ScenarioList>(_ScenarioList{1}));
    FillSingleReward(kUserExp, 0, 100, 0);
    FillSingleReward(kCoin, 0, 2000, 0);
    for (int general : {38, 40, 42})
        FillSingleReward(kGeneralCopies, general, 5, 0);
    const auto deckLord = GetLordCardInfo(static_cast<std::int32_t>(userInfo.deck.lord));
    const int lordId = deckLord ? deckLord->lordId : 0;
    // Two level 10 copies of the deck's lord, each with 990 experience, under the fixed uids 1 and
    // 2 that MixTutorial later erases.
    for (std::int32_t uid : {1, 2})
        FillSingleReward(kLordCard, lordId, 990, uid, 10);
}

void Account::MixTutorial() {
    const auto deckLord = GetLordCardInfo(static_cast<std::int32_t>(userInfo.deck.lord));
    const int lordId = deckLord ? deckLord->lordId : 0;
    EraseLordInven(1);
    EraseLordInven(2);
    // The mixed card takes uid 3 and the id 7 above the deck lord's: lord 12 gives 19. The deck
    // lord must therefore be the one the two cards were made from.
    AddLordCard(3, lordId + 7, 1, 0);
    if (const MixCostData* costs = Table<MixCostData>("mixcost")) {
        // Without the table or its row 2 no coin is charged, but the mixed card is kept.
        if (const _MIXCOST_DATA* row = costs->GetData(2)) UpdateCost(ECostType::Coin, row->coin);
    }
}

void Account::FillGeneralForTutorial() {
    if (m_lobby == nullptr) return;
    std::vector<std::uint32_t>& deck = userInfo.deck.generals;
    // The deck ends up with exactly five places: three lobby generals leave two zeros behind them,
    // and a sixth is ignored.
    deck.assign(5, 0);
    for (std::size_t k = 0; k < deck.size() && k < m_lobby->deckGenerals.size(); ++k)
        deck[k] = static_cast<std::uint32_t>(m_lobby->deckGenerals[k]);
}

void Account::AddVipPurchaseItem(int itemId) {
    for (const auto& entry : vipPurchases) {
        if (entry && entry->itemId == itemId) {
            Add(entry->count, 1);
            return;
        }
    }
    // The limit applies to new items alone; one already listed is counted above even when the list
    // is full.
    if (vipPurchases.size() < kMaxListEntries)
        vipPurchases.push_back(std::make_shared<_VipPurchaseInfo>(_VipPurchaseInfo{itemId, 1}));
}
