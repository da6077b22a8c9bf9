#include "Common/Classes/Game/Scene/LocalAccountProfile.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"

namespace {

const _LORD_DATA* FirstLord() {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr ? lords->GetData(1) : nullptr;
}

int FirstCupId() {
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    const _CUP_DATA* cup = cups != nullptr ? cups->GetData(1) : nullptr;
    return cup != nullptr ? cup->id : 1;
}

}  // namespace

LocalAccountProfile::LocalAccountProfile(int userId, std::string nickname)
    : m_userId(userId), m_nickname(std::move(nickname)) {}

AccountLordCard LocalAccountProfile::GetSelectedLordCard() const {
    AccountLordCard card;
    card.cardId = 1;
    const _LORD_DATA* lord = FirstLord();
    card.lordId = lord != nullptr ? lord->id : 1;
    card.level = 1;
    return card;
}

int LocalAccountProfile::GetEquippedCupId() const {
    return FirstCupId();
}

int LocalAccountProfile::GetCupLevel(int cupId) const {
    return cupId == FirstCupId() ? 1 : 0;
}

std::vector<AccountGeneralCard> LocalAccountProfile::GetDeck() const {
    std::vector<AccountGeneralCard> deck;
    const _LORD_DATA* lord = FirstLord();
    for (int i = 0; i < kDeckSize; ++i) {
        AccountGeneralCard card;
        card.cardId = i + 1;
        card.generalId = lord != nullptr ? lord->defaultGeneral[i] : i + 1;
        deck.push_back(card);
    }
    return deck;
}

void LocalAccountProfile::ResetStatus() {
    m_status = EServiceStatus::Pending;
    m_command = 0;
}

void LocalAccountProfile::Fail() {
    m_status = EServiceStatus::Failed;
    m_command = kCommandDone;
}
