// The lobby service's requests: what each keeps for its answer, the request it sends (with the player's
// own uid first), and the command it leaves pending.
#include "Common/Classes/Manager/ADXManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Engine/Base/Log.h"

namespace {

// Fetches the singleton anew on each call instead of holding a pointer. The result is used without
// a null check, so the manager must be obtainable whenever a request is made.
MessageManager* Messages() {
    return MessageManager::Instance();
}

// The one-byte shop types of the purchase request.
namespace RequestShop {
// These values go out as the second argument of BuyShopProduct. They are a separate numbering from
// the TableShop kinds below: energy is looked up under 4 but bought under 10, so the two sets must
// not be mixed.
constexpr unsigned char kLord = 0;
constexpr unsigned char kGeneral = 1;
constexpr unsigned char kCoin = 2;
constexpr unsigned char kDice = 5;
constexpr unsigned char kCup = 6;
constexpr unsigned char kPotion = 8;  // peach, elixir, flag
constexpr unsigned char kVip = 9;
constexpr unsigned char kBoost = 10;  // energy and experience boosts
}  // namespace RequestShop

// The shop table's kinds of the price look-ups.
namespace TableShop {
// These go only to the two-argument UpdateProductCost, never into a request. A VIP lord card, for
// instance, has its cost looked up under 13 while its purchase is sent under RequestShop::kVip,
// which is 9.
constexpr int kLord = 0;
constexpr int kCoin = 2;
constexpr int kEnergy = 4;
constexpr int kVipLord = 13;
}  // namespace TableShop

// The pay value of a card pack paid with real money.
constexpr int kPayRealMoney = 2;
// The most pieces a purchase report can be sent in (the request numbers them in one byte).
constexpr int kMaxCashPieces = 255;

}  // namespace

// ---- cards and equipment

void GameLobby::SelectNewUserCard(int lordId) {
    // This request carries no price, so a product cost left over from an earlier purchase is
    // dropped first.
    ClearProductCost();
    Messages()->SelectNewUserCard(OwnUid(), lordId);
    // The order here is the one the other requests follow: prepare the fields the answer will use,
    // send the message, then mark the command as pending.
    Begin(ECommand::SelectNewUserCard);
}

void GameLobby::ChangeMyDice(int diceId) {
    Messages()->ChangeMyDice(OwnUid(), diceId);
    Begin(ECommand::ChangeMyDice);
}

void GameLobby::ChangeMyCup(int cupId) {
    Messages()->ChangeMyCup(OwnUid(), cupId);
    Begin(ECommand::ChangeMyCup);
}

void GameLobby::ChangeMyLord(int card) {
    Messages()->ChangeMyLord(OwnUid(), card);
    Begin(ECommand::ChangeMyLord);
}

// The lord card and the generals are both kept, so the deck that was asked for is still known when
// the answer comes. The list is rebuilt as a vector of int because the message takes that type,
// while the lobby works in std::int32_t.
void GameLobby::ChangeMyGeneral(int lordCard, const std::vector<std::int32_t>& generals) {
    deckLordCard = lordCard;
    deckGenerals = generals;
    Messages()->ChangeMyGeneral(OwnUid(), lordCard, std::vector<int>(generals.begin(), generals.end()));
    Begin(ECommand::ChangeMyGeneral);
}

// The names cross here: this sends the message called CombineLordCard, while the lobby's own
// CombineLordCard sends MixLordCard. Match answers by the pending command, not by the message
// name.
void GameLobby::ComposeLordCard(int target, const std::vector<std::int32_t>& materials) {
    composeTarget = target;
    composeMaterials = materials;
    Messages()->CombineLordCard(OwnUid(), target, std::vector<int>(materials.begin(), materials.end()));
    Begin(ECommand::ComposeLordCard);
}

// Only the second and third arguments are kept. A call with 7, 21, 22 sends all three, but leaves
// 21 in mixCardA and 22 in mixCardB. The result is zeroed so that an earlier mix can't be taken
// for this one.
void GameLobby::CombineLordCard(int a, int b, int c) {
    mixResultCard = 0;
    mixCardA = b;
    mixCardB = c;
    Messages()->MixLordCard(OwnUid(), a, b, c);
    Begin(ECommand::CombineLordCard);
}

void GameLobby::PromoteLordCard(int card, int withGold) {
    // Zero stands until a result is written, which keeps the previous promotion's lord from
    // showing as the new one.
    promotedLordId = 0;
    promoteCard = card;
    Messages()->PromoteLordCard(OwnUid(), card, withGold);
    Begin(ECommand::PromoteLordCard);
}

// Shares classUpTarget and classUpMaterials with ClassUpGeneralCard, so whichever of the two is
// called last owns those fields.
void GameLobby::ComposeGeneralCard(int target, const std::vector<std::int32_t>& materials) {
    classUpTarget = target;
    classUpMaterials = materials;
    Messages()->ComposeGeneralCard(OwnUid(), target, std::vector<int>(materials.begin(), materials.end()));
    Begin(ECommand::ComposeGeneralCard);
}

// The type is only sent, not kept; code that runs on the answer can't read it back from the lobby.
void GameLobby::ClassUpGeneralCard(int target, const std::vector<std::int32_t>& materials, int type) {
    classUpTarget = target;
    classUpMaterials = materials;
    Messages()->ClassUpGeneralCard(OwnUid(), target, std::vector<int>(materials.begin(), materials.end()),
                                   type);
    Begin(ECommand::ClassUpGeneralCard);
}

// The safety flag chooses the message, yet both branches leave the same command pending. The
// pending command alone therefore doesn't tell which kind of upgrade was asked for.
void GameLobby::UpgradeGeneralCard(int generalId, bool safety) {
    upgradeGeneralId = generalId;
    if (safety) {
        Messages()->SafetyUpgradeGeneralCard(OwnUid(), generalId);
    } else {
        Messages()->UpgradeGeneralCard(OwnUid(), generalId);
    }
    Begin(ECommand::UpgradeGeneralCard);
}

void GameLobby::PerfectUpgradeGeneralCard(int generalId) {
    upgradeGeneralId = generalId;
    Messages()->PerfectUpgradeGeneralCard(OwnUid(), generalId);
    // The plain upgrade's command is reused on purpose of handling: this answer is waited for
    // under UpgradeGeneralCard, with the general's id in the same field.
    Begin(ECommand::UpgradeGeneralCard);
}

void GameLobby::SellLordCard(const std::vector<std::int32_t>& cards) {
    // The sold cards are recorded before sending, as the answer is matched to a command and not to
    // a list of cards.
    soldLordCards = cards;
    Messages()->SellLordCard(OwnUid(), std::vector<int>(cards.begin(), cards.end()));
    Begin(ECommand::SellLordCard);
}

void GameLobby::SellGeneralCard(const std::vector<std::int32_t>& cards) {
    soldGeneralCards = cards;
    Messages()->SellGeneralCard(OwnUid(), std::vector<int>(cards.begin(), cards.end()));
    Begin(ECommand::SellGeneralCard);
}

void GameLobby::RequestCupUpgrade(int cupId) {
    cupUpgradeFlag = false;
    cupUpgradeLevel = 0;
    // The requested cup is not stored here. All three fields go back to their empty values, so
    // until something fills them in, a cup id of 0 means that no result is present.
    cupUpgradeCupId = 0;
    Messages()->RequestCupUpgrade(OwnUid(), static_cast<unsigned int>(cupId));
    Begin(ECommand::RequestCupUpgrade);
}

// ---- purchases

void GameLobby::BuyDiceProduct(int product, int, int type, int amount) {
    // The cost type and amount come from the caller and stay in the lobby; the purchase request
    // itself carries only the shop type, the product and the pay value.
    KeepCost(type, amount);
    boughtItems.clear();
    // The one-argument form gets the product number here and in BuyCupProduct, whereas the
    // experience boost and VIP cup purchases pass it their row.
    UpdateProductCost(product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kDice, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyDiceProduct);
}

void GameLobby::BuyCupProduct(int product, int, int type, int amount) {
    KeepCost(type, amount);
    // The list is shared with the dice and VIP cup purchases, so items from any of those must be
    // gone before this answer.
    boughtItems.clear();
    UpdateProductCost(product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kCup, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyCupProduct);
}

void GameLobby::BuyLordProduct(int product, int type, int amount, int pay) {
    // A pack paid with real money is recorded under its own cost type, whatever type the caller
    // gave. With pay 2, type 1 and amount 500, the kept cost is kRealMoneyPackCostType and 500;
    // with pay 0 it is 1 and 500. The pay value is still sent unchanged below.
    KeepCost(pay == kPayRealMoney ? kRealMoneyPackCostType : type, amount);
    boughtLordCards.clear();
    UpdateProductCost(TableShop::kLord, product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kLord, static_cast<unsigned int>(product), pay);
    Begin(ECommand::BuyLordProduct);
}

// Follows the lord pack's rule for real money, but makes no UpdateProductCost call: the cost comes
// from KeepCost alone. The gainedGenerals list is also used by AcceptMail, hence the clearing.
void GameLobby::BuyGeneralProduct(int product, int type, int amount, int pay) {
    KeepCost(pay == kPayRealMoney ? kRealMoneyPackCostType : type, amount);
    gainedGenerals.clear();
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kGeneral, static_cast<unsigned int>(product), pay);
    Begin(ECommand::BuyGeneralProduct);
}

void GameLobby::BuyCoinProduct(int product, int type, int amount) {
    KeepCost(type, amount);
    UpdateProductCost(TableShop::kCoin, product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kCoin, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyCoinProduct);
}

void GameLobby::BuyEnergyProduct(int product, int type, int amount) {
    KeepCost(type, amount);
    // Looked up as kind 4, then sent below as type 10, which energy shares with the experience
    // boosts. The product number has to tell them apart.
    UpdateProductCost(TableShop::kEnergy, product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kBoost, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyEnergyProduct);
}

void GameLobby::ChargeEnergy() {
    Messages()->ChargeEnergy(OwnUid());
    Begin(ECommand::ChargeEnergy);
}

// Cuts a purchase report into numbered pieces and sends the first. The remaining pieces go out
// through further calls of RequestNextBuyCash, which read the fields set here, so those must stay
// untouched until the last piece is sent.
void GameLobby::BuyCashProduct(int product, const std::string& text, int value) {
    cashProductId = product;
    cashPurchaseText = text;
    // Signed arithmetic: an empty report is one (empty) piece.
    const long long length = static_cast<long long>(text.size());
    // Division rounded up. With a piece length of 1000, 1000 characters give 999 / 1000 + 1 = 1
    // piece and 1001 give 2. An empty text gives -1 / 1000 + 1 = 1, because signed division
    // truncates towards zero.
    const long long pieces = (length - 1) / kCashPieceLength + 1;
    cashPieceIndex = 0;
    cashPurchaseValue = value;
    // Tested on the wide value, before the count is narrowed to 32 bits. Exactly 255 pieces are
    // still accepted.
    if (pieces > kMaxCashPieces) {
        engine::logError("lobby: a purchase report of %lld characters needs more pieces than can be sent",
                         length);
        ClearBuyingCashData();
        // Nothing is sent on this path. The command is begun first so that the failure belongs to
        // it, and the caller meets it in the same place as a failure of a purchase that was sent.
        Begin(ECommand::BuyCashProduct);
        Fail();
        return;
    }
    cashPieceCount = static_cast<std::int32_t>(pieces);
    // The result can be ignored: the index is 0 and there is at least one piece, so this call does
    // send.
    RequestNextBuyCash();
    Begin(ECommand::BuyCashProduct);
}

// Sends the piece at cashPieceIndex and moves on, returning false without sending once all pieces
// are out. It doesn't call Begin, so the purchase stays one command however many pieces it takes.
bool GameLobby::RequestNextBuyCash() {
    if (cashPieceIndex >= cashPieceCount) return false;
    // Both factors are widened first, so the multiplication is done in std::size_t and not in a
    // narrower type.
    const std::size_t start =
        static_cast<std::size_t>(kCashPieceLength) * static_cast<std::size_t>(cashPieceIndex);
    const bool last = cashPieceIndex + 1 == cashPieceCount;
    // With 2500 characters and a piece length of 1000, the pieces start at 0, 1000 and 2000 and
    // hold 1000, 1000 and 500. The last one takes whatever remains. The check on the start covers
    // the empty report and keeps substr from throwing when the start lies past the end.
    const std::string piece =
        start >= cashPurchaseText.size()
            ? std::string()
            : cashPurchaseText.substr(start,
                                      last ? std::string::npos : static_cast<std::size_t>(kCashPieceLength));
    // Pieces are numbered from 1: of three pieces, index 0 goes out as number 1 of 3. The product,
    // the count and the value are repeated with every piece.
    Messages()->BuyShopCash(OwnUid(), static_cast<unsigned int>(cashProductId),
                            static_cast<unsigned int>(cashPieceCount),
                            static_cast<unsigned int>(cashPieceIndex + 1), piece, cashPurchaseValue);
    // Advanced only after sending, since the offset and the piece number above are both worked out
    // from the old index.
    ++cashPieceIndex;
    return true;
}

// A value of 0 means that none was given: the shorter message is sent and the answer is awaited as
// an ordinary cash purchase. Any other value, negative ones included, is sent along and has its
// own command.
void GameLobby::BuyHSPCashProduct(long long product, int value) {
    if (value == 0) {
        Messages()->HSPInAppPurchase(OwnUid(), product);
        Begin(ECommand::BuyCashProduct);
    } else {
        Messages()->HSPInAppPurchase(OwnUid(), product, value);
        Begin(ECommand::BuyHSPCashProductValue);
    }
}

void GameLobby::BuyCashForU8SDK(int product, int promotion) {
    Messages()->BuyCashForU8SDK(OwnUid(), static_cast<unsigned int>(product), promotion);
    Begin(ECommand::BuyCashForU8SDK);
}

// The two numbers are not interchangeable: the row finds the cost, and the product is what the
// server is asked for.
void GameLobby::BuyExpBoostProduct(int row, int product, int type, int amount) {
    KeepCost(type, amount);
    UpdateProductCost(row);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kBoost, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyExpBoostProduct);
}

// Peach, elixir and flag all go out as shop type 8. The product number separates them in the
// request, and the pending command separates them for the answer. The first parameter is ignored
// in all three.
void GameLobby::BuyPeach(int, int product, int type, int amount) {
    KeepCost(type, amount);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kPotion, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyPeach);
}

void GameLobby::BuyElixir(int, int product, int type, int amount) {
    KeepCost(type, amount);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kPotion, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyElixir);
}

void GameLobby::BuyFlag(int, int product, int type, int amount) {
    KeepCost(type, amount);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kPotion, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyFlag);
}

// Serves VIP dice as well, through BuyVipDiceProduct. BuyVipLordProduct leaves the same command
// pending but clears boughtLordCards instead of boughtItems.
void GameLobby::BuyVipCupProduct(int row, int product, int type, int amount) {
    KeepCost(type, amount);
    boughtItems.clear();
    UpdateProductCost(row);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kVip, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyVipProduct);
}

void GameLobby::BuyVipDiceProduct(int row, int product, int type, int amount) {
    BuyVipCupProduct(row, product, type, amount);
}

void GameLobby::BuyVipLordProduct(int product, int type, int amount) {
    KeepCost(type, amount);
    boughtLordCards.clear();
    // VIP lord cards are found by kind and product, unlike VIP cups and dice, which are found by
    // row.
    UpdateProductCost(TableShop::kVipLord, product);
    Messages()->BuyShopProduct(OwnUid(), RequestShop::kVip, static_cast<unsigned int>(product), 0);
    Begin(ECommand::BuyVipProduct);
}

// A rental has its own message in place of a shop type, and sends the dice id together with the
// kind. The cost is still kept as for a purchase.
void GameLobby::RentalDiceProduct(int diceId, int kind, int type, int amount) {
    KeepCost(type, amount);
    Messages()->RentalDice(OwnUid(), static_cast<unsigned int>(diceId), static_cast<unsigned int>(kind));
    Begin(ECommand::RentalDiceProduct);
}

// ---- friends and gifts

void GameLobby::SendEnergy(int friendUid) {
    Messages()->SendEnergy(OwnUid(), friendUid);
    Begin(ECommand::SendEnergy);
}

void GameLobby::SendJade(int friendUid) {
    // One field serves both sending and accepting jade, so a second call overwrites the friend of
    // the first. SendJadeAll doesn't touch it, and an older uid may still be there afterwards.
    jadeTargetUid = friendUid;
    Messages()->SendJade(OwnUid(), friendUid);
    Begin(ECommand::SendJade);
}

void GameLobby::SendJadeAll() {
    Messages()->SendJadeAll(OwnUid());
    Begin(ECommand::SendJadeAll);
}

void GameLobby::AcceptJade(int friendUid) {
    jadeTargetUid = friendUid;
    Messages()->AcceptJade(OwnUid(), friendUid);
    Begin(ECommand::AcceptJade);
}

void GameLobby::RequestFriendList() {
    // A fresh list is answered at once from what is held, with no request and no Begin. This must
    // come before the clearing below, or the cached answer would be empty.
    if (friendListFresh) {
        AnswerFromCache();
        return;
    }
    friendList.clear();
    Messages()->GetFriendList(OwnUid());
    Begin(ECommand::RequestFriendList);
}

void GameLobby::SearchFriend(const std::string& nickname) {
    // Search results and recommendations share this list, so each request starts by removing what
    // the other left.
    candidateList.clear();
    Messages()->SearchFriend(OwnUid(), nickname);
    Begin(ECommand::SearchFriend);
}

void GameLobby::RequestFriend(int targetUid) {
    Messages()->RequestFriend(OwnUid(), targetUid);
    Begin(ECommand::RequestFriend);
}

// Accepting and rejecting name the mail that brought the friend request, while CancelFriend takes
// the friend's uid.
void GameLobby::AcceptFriend(int mailId) {
    Messages()->AcceptFriend(OwnUid(), mailId);
    Begin(ECommand::AcceptFriend);
}

void GameLobby::RejectFriend(int mailId) {
    Messages()->RejectFriend(OwnUid(), mailId);
    Begin(ECommand::RejectFriend);
}

void GameLobby::CancelFriend(int friendUid) {
    cancelFriendUid = friendUid;
    Messages()->CancelFriend(OwnUid(), friendUid);
    Begin(ECommand::CancelFriend);
}

void GameLobby::RecommendFriend() {
    candidateList.clear();
    Messages()->RecommendFriend(OwnUid());
    Begin(ECommand::RecommendFriend);
}

// ---- mail

void GameLobby::RequestMailList() {
    // The refetch flag overrides a fresh list: fresh without the flag is answered from the cache,
    // and fresh with it is requested again. A list that isn't fresh is requested either way.
    if (mailListFresh && !mailRefetch) {
        AnswerFromCache();
        return;
    }
    // The flag counts for one request only. Left set, it would make every later call go to the
    // server, however fresh the list.
    mailRefetch = false;
    mailList.clear();
    Messages()->GetMailList(OwnUid());
    Begin(ECommand::RequestMailList);
}

void GameLobby::AcceptMail(int mailId) {
    acceptedLordCards.clear();
    // Also filled by general purchases; without this, generals bought earlier could appear to have
    // come from the mail.
    gainedGenerals.clear();
    Messages()->AcceptMail(OwnUid(), mailId);
    Begin(ECommand::AcceptMail);
}

void GameLobby::ReadMail(int mailId) {
    // The id is kept for reading only; RemoveReadMail sends its id without recording it.
    readMailId = mailId;
    Messages()->ReadMail(OwnUid(), mailId);
    Begin(ECommand::ReadMail);
}

void GameLobby::RemoveReadMail(int mailId) {
    Messages()->RemoveReadMail(OwnUid(), mailId);
    Begin(ECommand::RemoveReadMail);
}

void GameLobby::RequestAllMaill(int) {
    allMailTotals.clear();
    Messages()->RequestAllMaill(OwnUid());
    Begin(ECommand::RequestAllMail);
}

// ---- tutorial and single games

void GameLobby::GetTutorialReward(int cleared, int value, const std::vector<int>& list) {
    rewardList.clear();
    // The local flag changes as soon as the request is made, without waiting for the answer, and a
    // cleared value of 0 sets it to false. Without an account only this step is skipped; the
    // request still goes out.
    if (m_account != nullptr) m_account->userInfo.tutorialDone = cleared != 0;
    Messages()->GetTutorialReward(OwnUid(), cleared, value, list);
    Begin(ECommand::GetTutorialReward);
    // The event belongs to this overload; the one-argument GetTutorialReward below leaves the same
    // command pending but reports no event.
    ADXManager::Instance()->SendEventADX("tutorial_end", "");
}

// Skipping is sent as a cleared tutorial, with cleared 1, value 0 and a list of five zeros. The
// answer arrives under the same command as a finished one, so only the event tells the two apart
// here.
void GameLobby::GiveUpTutorial() {
    rewardList.clear();
    if (m_account != nullptr) m_account->userInfo.tutorialDone = true;
    Messages()->GetTutorialReward(OwnUid(), 1, 0, {0, 0, 0, 0, 0});
    Begin(ECommand::GetTutorialReward);
    ADXManager::Instance()->SendEventADX("tutorial_skip", "");
}

void GameLobby::GetTutorialReward(int cleared) {
    rewardList.clear();
    if (m_account != nullptr) m_account->userInfo.tutorialDone = cleared != 0;
    Messages()->GetTutorialReward(OwnUid(), cleared);
    Begin(ECommand::GetTutorialReward);
}

void GameLobby::GetSingleReward(int a, int b, int c) {
    // Single games and the tutorial put their rewards in the same list, so rewards of the other
    // kind are removed first.
    rewardList.clear();
    Messages()->GetSingleReward(OwnUid(), a, b, c);
    Begin(ECommand::GetSingleReward);
}

void GameLobby::RetrySingle() {
    Messages()->RetrySingle(OwnUid());
    Begin(ECommand::RetrySingle);
}

void GameLobby::RequestTutorialClear(int tutorial) {
    Messages()->TutorialClear(OwnUid(), tutorial);
    Begin(ECommand::RequestTutorialClear);
}

void GameLobby::GetQuickMatchInfo(int mapId, int playerCount) {
    // The player count is cut to one byte. It must lie between 0 and 255: 4 arrives as 4, but 256
    // would arrive as 0.
    Messages()->RequestQuickMatch(OwnUid(), mapId, static_cast<unsigned char>(playerCount));
    Begin(ECommand::GetQuickMatchInfo);
}

// ---- rankings, unification, the collection, account extras

void GameLobby::RequestRanking(int) {
    // No list is cleared here, unlike in the top, country, honor and world rankings, which each
    // empty their own before asking.
    Messages()->RequestRanking(OwnUid());
    Begin(ECommand::RequestRanking);
}

void GameLobby::RequestTopRanking(int) {
    topRanking.clear();
    Messages()->RequestTopRanking(OwnUid());
    Begin(ECommand::RequestTopRanking);
}

void GameLobby::RequestCountryRanking(int, const std::string& countryCode) {
    countryRanking.clear();
    Messages()->RequestCountryRanking(OwnUid(), countryCode);
    Begin(ECommand::RequestCountryRanking);
}

void GameLobby::RequestHonorRanking(int) {
    honorRanking.clear();
    Messages()->RequestHonorRanking(OwnUid());
    Begin(ECommand::RequestHonorRanking);
}

void GameLobby::RequestWorldRanking(int) {
    worldRanking.clear();
    Messages()->RequestWorldRanking(OwnUid());
    Begin(ECommand::RequestWorldRanking);
}

void GameLobby::RequestInitUnification() {
    Messages()->RequestInitUnification(OwnUid());
    Begin(ECommand::RequestInitUnification);
}

void GameLobby::RequestUnificationRankingInfo() {
    Messages()->RequestUnificationRankingInfo(OwnUid());
    Begin(ECommand::RequestUnificationRankingInfo);
}

void GameLobby::SkipUnification() {
    Messages()->SkipUnification(OwnUid());
    Begin(ECommand::SkipUnification);
}

void GameLobby::ChangeEmblemVislble(bool visible) {
    Messages()->ChangeVisibleEmblem(OwnUid(), visible);
    Begin(ECommand::ChangeEmblemVisible);
}

void GameLobby::RequestAchievement() {
    completedAchievements.clear();
    achievementProgress.clear();
    Messages()->RequestAchievement(OwnUid());
    Begin(ECommand::RequestAchievement);
}

void GameLobby::RequestDailyAchievement() {
    // Daily and ordinary achievements share both lists, so they hold only the kind requested last.
    // Code that needs both kinds must take the first answer's data before asking for the second.
    completedAchievements.clear();
    achievementProgress.clear();
    Messages()->RequestDailyAchievement(OwnUid());
    Begin(ECommand::RequestDailyAchievement);
}

void GameLobby::RequestCollectList() {
    collectedLords.clear();
    collectedGenerals.clear();
    Messages()->RequestCollectList(OwnUid());
    Begin(ECommand::RequestCollectList);
}

void GameLobby::RequestVipInfo() {
    Messages()->RequestVipInfo(OwnUid());
    Begin(ECommand::RequestVipInfo);
}

void GameLobby::RequestFacebookInvite() {
    Messages()->RequestFaceBookInvite(OwnUid());
    Begin(ECommand::RequestFacebookInvite);
}

void GameLobby::RequestSecondReward(int reward) {
    Messages()->RequestSecondReward(OwnUid(), static_cast<unsigned int>(reward));
    Begin(ECommand::RequestSecondReward);
}

void GameLobby::RequestAccountInfoBySno(long long memberNumber, int) {
    // The exception to the usual order: the member number being looked up goes first and the
    // player's own uid second.
    Messages()->GetAccountInfoBySNO(memberNumber, OwnUid());
    Begin(ECommand::RequestAccountInfoBySno);
}

void GameLobby::MarketReview() {
    Messages()->MarKetReview(OwnUid());
    Begin(ECommand::MarketReview);
}

void GameLobby::PromotionCheck(int promotion) {
    Messages()->PromotionCheck(OwnUid(), promotion);
    Begin(ECommand::PromotionCheck);
}

void GameLobby::CouponInput(const std::string& code) {
    Messages()->CouponInput(OwnUid(), code);
    Begin(ECommand::CouponInput);
}

void GameLobby::NationalFlagOnOff(bool on) {
    // The message takes a number, so the switch is sent as 1 for on and 0 for off.
    Messages()->NationalFlagOnOff(OwnUid(), on ? 1 : 0);
    Begin(ECommand::NationalFlagOnOff);
}

void GameLobby::MonthlyGoldCheck() {
    Messages()->MonthlyGoldCheck(OwnUid());
    Begin(ECommand::MonthlyGoldCheck);
}

// ---- reward cubes

void GameLobby::RequestCubeList(int) {
    cubeList.clear();
    Messages()->GetCubeList(OwnUid());
    Begin(ECommand::RequestCubeList);
}

// The cube is the second argument; the first is ignored here, as it is when accelerating and
// completing.
void GameLobby::CubeOpen(int, int cube) {
    Messages()->CubeOpen(OwnUid(), cube);
    Begin(ECommand::CubeOpen);
}

// The type does two jobs: it is kept as the cost type and also sent, cut to one byte. The amount
// stays in the lobby and is not part of the request.
void GameLobby::CubeAccelerate(int, int cube, int type, int amount) {
    KeepCost(type, amount);
    Messages()->CubeAccelerate(OwnUid(), cube, static_cast<unsigned char>(type));
    Begin(ECommand::CubeAccelerate);
}

void GameLobby::CubeComplete(int, int cube) {
    Messages()->CubeComplete(OwnUid(), cube);
    Begin(ECommand::CubeComplete);
}
