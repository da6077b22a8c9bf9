// The account service: the service frame, the balances, the lookups and the changes of its records.
#include "Common/Classes/Network/Account.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Network/AccountArithmetic.h"
#include "Engine/Platform/FileUtils.h"

using AccountArithmetic::Add;

namespace {

template <typename T>
const T* Table(const char* name) {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

template <typename Vector>
auto At(const Vector& list, std::size_t index) -> typename Vector::value_type {
    return index < list.size() ? list[index] : nullptr;
}

}  // namespace

int SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out,
                bool keepEmpty) {
    if (text.empty() || delimiter.empty()) return 0;
    int occurrences = 0;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, start)) {
        ++occurrences;
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    if (occurrences == 0) return 0;
    pieces.push_back(text.substr(start));
    for (std::string& piece : pieces) {
        if (keepEmpty || !piece.empty()) out.push_back(std::move(piece));
    }
    return occurrences;
}

Account::Account() = default;

Account::~Account() {
    Destroy();
}

void Account::Initialize() {
    ENGINE_ASSERT_GL_THREAD();
    MessageManager* messages = MessageManager::Instance();
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    messages->SetWebAccountValues(this);
    SetGeneralCardInfoSource(&m_cardSource);
    m_registered = true;
    Clear();
}

void Account::Destroy() {
    if (!m_registered) return;
    m_registered = false;
    if (GetGeneralCardInfoSource() == &m_cardSource) SetGeneralCardInfoSource(nullptr);
    if (!MessageManager::HasInstance()) return;
    MessageManager* messages = MessageManager::Instance();
    messages->UnregisterObjerver(this);
    messages->SetWebAccountValues(nullptr);
}

void Account::Clear() {
    IGameService<AccountType>::Clear();
    ClearAccountData();
    hasServerMessage = false;
    serverMessage.clear();
    secondAccumulator = 0.0f;
    pendingCoin = 0;
    pendingCash = 0;
    promotionPopups.clear();
    m_pendingSeconds = 0.0f;
    m_unusableAnswer = false;
}

std::string Account::GetSessionFilePath() const {
    return engine::FileUtils::getInstance().getWritablePath() + kSessionFileName;
}

void Account::FillWebAccountValues(WebRequestParameters& values) {
    values.userId = userInfo.uid;
    values.changeKey1 = prevSession.changeKey1;
    values.changeKey2 = prevSession.changeKey2;
    values.customerCenter = customerPost;
    if (m_platform != nullptr) m_platform->FillPlatformValues(values);
}

const _InvenGeneralCardInfo* Account::CardSource::GetGeneralCardInfo(std::int32_t uid) const {
    const auto found = m_account.generalCards.find(uid);
    return found != m_account.generalCards.end() && found->second ? found->second.get() : nullptr;
}

// ---- balances

void Account::AddCoin(int amount, bool holdBack) {
    Add(userInfo.coin, amount);
    if (holdBack) Add(pendingCoin, -static_cast<long long>(amount));
}

void Account::AddCash(int amount, bool holdBack) {
    Add(userInfo.cash, amount);
    if (holdBack) Add(pendingCash, -static_cast<long long>(amount));
}

void Account::AddPoint(int amount) {
    Add(userInfo.jade, amount);
}

void Account::UpdateTemporaryCoin() {
    Add(userInfo.coin, pendingCoin);
    Add(userInfo.cash, pendingCash);
    pendingCoin = 0;
    pendingCash = 0;
}

void Account::UpdateCost(int type, int amount) {
    const long long cost = -static_cast<long long>(amount);
    switch (type) {
        case ECostType::Coin:
            Add(userInfo.coin, cost);
            break;
        case ECostType::Cash:
            Add(userInfo.cash, cost);
            break;
        case ECostType::Energy:
            Add(userInfo.energy, cost);
            break;
        case ECostType::Jade:
            Add(userInfo.jade, cost);
            break;
        default:  // real money and every other type
            break;
    }
}

void Account::UpdateChargeEnergy(int newCash) {
    userInfo.cash = AccountArithmetic::Saturate<std::uint32_t>(newCash);
    if (const ChargeEnergyData* table = Table<ChargeEnergyData>("charge_energy")) {
        if (const _CHARGE_ENERGY_DATA* row = table->GetData(1)) Add(userInfo.energy, row->energy);
    }
}

void Account::UpdateOneMoreReward(int giftType, int amount) {
    Add(userInfo.cash, -2);
    switch (giftType) {
        case GIFTTYPE::Coin:
            Add(userInfo.coin, amount);
            break;
        case GIFTTYPE::Jade:
            Add(userInfo.jade, amount);
            break;
        case GIFTTYPE::Glaze:
            Add(userInfo.glaze, amount);
            break;
        default:
            break;
    }
}

// ---- lookups

std::shared_ptr<_InvenLordCardInfo> Account::GetLordCardInfo(std::int32_t uid) const {
    const auto found = lordCards.find(uid);
    return found != lordCards.end() ? found->second : nullptr;
}

std::shared_ptr<_InvenGeneralCardInfo> Account::GetGeneralCardInfo(std::int32_t uid) const {
    const auto found = generalCards.find(uid);
    return found != generalCards.end() ? found->second : nullptr;
}

std::shared_ptr<_InventoryInfo> Account::GetInventoryInfo(std::size_t index) const {
    return At(items, index);
}

std::shared_ptr<_UnificationInfo> Account::GetUnificationInfo(std::size_t index) const {
    return At(unificationInfos, index);
}

std::shared_ptr<_VipPurchaseInfo> Account::GetVipPurchaseInfo(std::size_t index) const {
    return At(vipPurchases, index);
}

std::shared_ptr<_InventoryInfo> Account::GetInventoryInfoFromItemID(int kind, int itemId) const {
    for (const auto& item : items) {
        if (item && item->kind == kind && item->itemId == itemId) return item;
    }
    return nullptr;
}

bool Account::IsIncludingInInventory(int kind, int itemId) const {
    const auto item = GetInventoryInfoFromItemID(kind, itemId);
    if (!item) return false;
    return kind != _InventoryInfo::Dice || item->count != 0;
}

int Account::GetCupLevel(int cupId) const {
    const auto item = GetInventoryInfoFromItemID(_InventoryInfo::Cup, cupId);
    return item ? item->level : 0;
}

int Account::GetUnificationData(int id) const {
    for (const auto& entry : unificationInfos) {
        if (entry && entry->id == id) return entry->value;
    }
    return 0;
}

bool Account::IsRentalDice(std::uint64_t diceId) const {
    return std::any_of(rentedDice.begin(), rentedDice.end(),
                       [diceId](const _DiceRentalInfo& rental) { return rental.diceId == diceId; });
}

std::int64_t Account::RenTalDicTime(std::uint64_t diceId) const {
    for (const _DiceRentalInfo& rental : rentedDice) {
        if (rental.diceId == diceId) return rental.remainingSeconds;
    }
    return 0;
}

bool Account::IsPromotionPopUp(int id) const {
    return std::find(promotionPopups.begin(), promotionPopups.end(), id) != promotionPopups.end();
}

bool Account::IsShopButtonPromotionPopUp(int id) const {
    const auto& ids = userInfo.shopPromotionIds;
    return std::find(ids.begin(), ids.end(), static_cast<std::uint32_t>(id)) != ids.end();
}

void Account::AddCompletedPayment(const std::string& order) {
    if (order.empty()) return;
    completedPayments.push_back(order);
    if (completedPayments.size() > kMostCompletedPayments) completedPayments.erase(completedPayments.begin());
}

bool Account::TakeCompletedPayment(const std::string& order) {
    const auto found = std::find(completedPayments.begin(), completedPayments.end(), order);
    if (order.empty() || found == completedPayments.end()) return false;
    completedPayments.erase(found);
    return true;
}

bool Account::HasCompletedPayment(const std::string& order) const {
    return !order.empty() &&
           std::find(completedPayments.begin(), completedPayments.end(), order) != completedPayments.end();
}

std::string Account::GetNotice(std::size_t index) const {
    return index < notices.size() ? notices[index] : std::string();
}

std::shared_ptr<AccountType::_AttendanceReward> Account::PopAttendanceReward() {
    return std::move(attendanceReward);
}

std::shared_ptr<AccountType::_RankingReward> Account::PopRankingReward() {
    return std::move(rankingReward);
}

// ---- changes

void Account::EraseLordInven(std::int32_t uid) {
    lordCards.erase(uid);
}

void Account::EraseGeneralInven(std::int32_t uid) {
    generalCards.erase(uid);
}

void Account::EraseItemInven(int kind, int itemId) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const std::shared_ptr<_InventoryInfo>& item) {
            return item && item->kind == kind && item->itemId == itemId;
        });
    if (found != items.end()) items.erase(found);
}

void Account::RemoveRentalDice(std::uint64_t diceId) {
    const auto found =
        std::find_if(rentedDice.begin(), rentedDice.end(),
                     [diceId](const _DiceRentalInfo& rental) { return rental.diceId == diceId; });
    if (found != rentedDice.end()) rentedDice.erase(found);
}

void Account::RemovePromotionPopUp(int id, bool alsoShopButton) {
    if (promotionPopups.empty()) return;
    const auto found = std::find(promotionPopups.begin(), promotionPopups.end(), id);
    if (found != promotionPopups.end()) promotionPopups.erase(found);
    if (alsoShopButton) {
        auto& ids = userInfo.shopPromotionIds;
        const auto shop = std::find(ids.begin(), ids.end(), static_cast<std::uint32_t>(id));
        if (shop != ids.end()) ids.erase(shop);
    }
    if (promotionPopups.empty()) promotionsDone = true;
}

void Account::ChangePromote(std::int32_t uid, int value, int slot) {
    if (slot < 1 || slot > 3) return;
    if (const auto card = GetLordCardInfo(uid)) card->promote[slot - 1] = static_cast<std::uint16_t>(value);
}

void Account::UpdateLordExp(int exp) {
    const auto card = GetLordCardInfo(static_cast<std::int32_t>(userInfo.deck.lord));
    if (!card) return;
    Add(card->exp, exp);
    const LordData* lords = Table<LordData>("lord");
    const ExpLordData* levels = Table<ExpLordData>("exp_lord");
    if (lords == nullptr || levels == nullptr) return;
    const _LORD_DATA* lord = lords->GetData(card->lordId);
    if (lord == nullptr) return;
    card->level = AccountArithmetic::Saturate<std::uint8_t>(levels->GetLevelFromNeed(lord->grade, card->exp));
}

bool Account::CheckRageGeneral(int count, int generalId) const {
    const auto card = GetLordCardInfo(static_cast<std::int32_t>(userInfo.deck.lord));
    const LordData* lords = Table<LordData>("lord");
    const GeneralData* generals = Table<GeneralData>("general");
    const ComposeCostData* costs = Table<ComposeCostData>("composecost");
    if (!card || lords == nullptr || generals == nullptr || costs == nullptr) return false;
    const _LORD_DATA* lord = lords->GetData(card->lordId);
    const _GENERAL_DATA* general = generals->GetData(generalId);
    if (lord == nullptr || general == nullptr || lord->nation != general->nation) return false;
    const _COMPOSE_COST_DATA* limit = costs->GetData(lord->grade);
    return limit != nullptr && count < limit->rageSlotCount;
}

void Account::TutorialChangeLord() {
    userInfo.deck.lord = 3;
}

void Account::ClearUnificationProgressContainer() {
    unificationProgressFlag = false;
    unificationProgressValue = 0;
    for (std::uint32_t& number : unificationProgressNumbers)
        number = 0;
    unificationProgressList.clear();
}

void Account::SetUnificationProgressContainer(const std::vector<_UnificationProgressInfo>& list, bool flag,
                                              std::uint8_t value, std::uint32_t a, std::uint32_t b,
                                              std::uint32_t c) {
    unificationProgressList = list;
    unificationProgressResult = list;
    unificationProgressFlag = flag;
    unificationProgressValue = value;
    unificationProgressNumbers[0] = a;
    unificationProgressNumbers[1] = b;
    unificationProgressNumbers[2] = c;
}

void Account::UpdateUnificationInfoContainer() {
    for (const _UnificationProgressInfo& progress : unificationProgressResult) {
        const std::int32_t id = progress.words[0];
        const std::int32_t value = progress.words[2];
        const auto found = std::find_if(
            unificationInfos.begin(), unificationInfos.end(),
            [id](const std::shared_ptr<_UnificationInfo>& entry) { return entry && entry->id == id; });
        if (found != unificationInfos.end()) {
            (*found)->value = value;
        } else if (unificationInfos.size() < kMaxListEntries) {
            unificationInfos.push_back(std::make_shared<_UnificationInfo>(_UnificationInfo{id, value}));
        }
    }
    userInfo.unificationProgress = unificationProgressByte;
}

void Account::ClearPlayingGameInfo() {
    playingGameAddress.clear();
    playingGameValue1 = 0;
    playingGameValue2 = 0;
}

void Account::ClearAccountData() {
    userInfo.Clear();
    sessionUserId.clear();
    sessionKey.clear();
    ClearPlayingGameInfo();
    blockSeconds = 0;
    blockReasonKey.clear();
    notices.clear();
    scenarios.clear();
    lordCards.clear();
    generalCards.clear();
    items.clear();
    vipPurchases.clear();
    leaveRequested = false;
    leaveSeconds = 0;
    ClearAuthData();
}
