#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/SortCompare.h"

namespace CardGeneralLists {

Lord EquippedLord(const Account& account) {
    Lord out;
    const auto card = account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord));
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const auto* costs = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    if (!card || lords == nullptr) return out;
    const _LORD_DATA* lord = lords->GetData(card->lordId);
    if (lord == nullptr) return out;
    out.lordId = card->lordId;
    out.level = card->level;
    out.grade = lord->grade;
    out.nation = lord->nation;
    const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(lord->grade) : nullptr;
    out.rageCount = cost != nullptr ? cost->rageSlotCount : 0;
    return out;
}

std::vector<_InvenGeneralCardInfo> OwnedCards(const Account& account) {
    std::vector<_InvenGeneralCardInfo> cards;
    cards.reserve(account.generalCards.size());
    for (const auto& entry : account.generalCards)
        if (entry.second) cards.push_back(*entry.second);
    return cards;
}

std::uint32_t DeckEntry(const Account& account, int n) {
    const std::vector<std::uint32_t>& deck = account.userInfo.deck.generals;
    return n >= 0 && static_cast<std::size_t>(n) < deck.size() ? deck[static_cast<std::size_t>(n)] : 0;
}

bool IsDeckCard(const Account& account, int inventoryId) {
    if (inventoryId <= 0) return false;
    for (std::uint32_t uid : account.userInfo.deck.generals)
        if (uid == static_cast<std::uint32_t>(inventoryId)) return true;
    return false;
}

int CardCapacity(const Account& account) {
    const auto* table = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    const _EXP_USER_DATA* row = table != nullptr ? table->GetData(account.userInfo.level) : nullptr;
    return (row != nullptr ? row->values[8] : 0) + 50;
}

int NationOf(int generalId) {
    const auto* table = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* row = table != nullptr ? table->GetData(generalId) : nullptr;
    return row != nullptr ? row->nation : 0;
}

void Sort(std::vector<_InvenGeneralCardInfo>& cards, int sort) {
    switch (sort) {
        case 0:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeBClass);
            break;
        case 1:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeHp);
            break;
        case 2:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeStr);
            break;
        case 3:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeInt);
            break;
        default:
            break;
    }
}

}  // namespace CardGeneralLists
