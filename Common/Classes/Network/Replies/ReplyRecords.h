// The account's card and item records built from the wire entries of the replies, one way for every
// service that keeps them (the account's inventory, the lobby's bought and gained cards), so that a card
// is keyed by the same uid wherever it is kept.
#pragma once

#include <memory>

#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Util/AccountRecords.h"

namespace Replies {

inline std::shared_ptr<_InvenLordCardInfo> MakeLordCard(const LordCardEntry& entry) {
    auto card = std::make_shared<_InvenLordCardInfo>();
    card->uid = static_cast<std::int32_t>(entry.uid);
    card->lordId = entry.lordId;
    card->level = entry.level;
    card->exp = static_cast<std::int32_t>(entry.exp);
    card->lordCardValue = static_cast<std::int32_t>(entry.value);
    card->lordCardFlag = false;
    for (std::size_t k = 0; k < 3; ++k)
        card->promote[k] = entry.promote[k];
    return card;
}

inline std::shared_ptr<_InvenGeneralCardInfo> MakeGeneralCard(const GeneralCardEntry& entry) {
    auto card = std::make_shared<_InvenGeneralCardInfo>();
    card->uid = static_cast<std::int32_t>(entry.uid);
    card->generalId = entry.generalId;
    card->grade = entry.grade;
    card->level = entry.level;
    card->exp = static_cast<std::int32_t>(entry.exp);
    return card;
}

inline std::shared_ptr<_InventoryInfo> MakeItem(const ItemEntry& entry) {
    auto item = std::make_shared<_InventoryInfo>();
    item->kind = entry.kind;
    item->itemId = static_cast<std::int32_t>(entry.itemId);
    item->count = static_cast<std::int32_t>(entry.count);
    item->itemValue = entry.itemValue;
    item->level = entry.level;
    item->upgradeA = entry.upgradeA;
    item->upgradeB = entry.upgradeB;
    item->isNew = entry.isNew;
    return item;
}

}  // namespace Replies
