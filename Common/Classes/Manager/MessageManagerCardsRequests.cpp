// The card, item, cube and shop request builders of the message manager.
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/CardRequests.h"

// Builds the requests for cards, dice, cups, cubes and purchases, plus those that ask for a match
// or a room. Each method fills a local request, uid included, and passes it to SendRequest. No
// method here directly reads or changes a manager member, so this code sets no order among the
// calls. Requests about a single id mostly carry it in value, and those with several arguments use
// separate fields.
void MessageManager::ChangeMyLord(int uid, int card) {
    Requests::ChangeMyLord r;
    r.uid = uid;
    r.value = card;
    SendRequest(r, "ChangeMyLord(uid, card)");
}

void MessageManager::ChangeMyGeneral(int uid, int lord, const std::vector<int>& generals) {
    Requests::ChangeMyGeneral r;
    r.uid = uid;
    r.generals = generals;
    SendRequest(r, "ChangeMyGeneral(uid, lord, generals)");
}

void MessageManager::ChangeMyDice(int uid, int dice) {
    Requests::ChangeMyDice r;
    r.uid = uid;
    r.value = dice;
    SendRequest(r, "ChangeMyDice(uid, dice)");
}

void MessageManager::ChangeMyCup(int uid, int cup) {
    Requests::ChangeMyCup r;
    r.uid = uid;
    r.value = cup;
    SendRequest(r, "ChangeMyCup(uid, cup)");
}

// Nothing here checks that the materials are non-empty, free of repeats or without the target
// itself, so a caller that needs this must see to it first. ComposeGeneralCard has the same layout
// for general cards.
void MessageManager::CombineLordCard(int uid, int target, const std::vector<int>& materials) {
    Requests::CombineLordCard r;
    r.uid = uid;
    r.target = target;
    r.materials = materials;
    SendRequest(r, "CombineLordCard(uid, target, materials)");
}

void MessageManager::PromoteLordCard(int uid, int card, int withGold) {
    Requests::PromoteLordCard r;
    r.uid = uid;
    r.value = card;
    // The withGold number goes into the byte field, the same one in which PromoteGeneralCard sends
    // its value argument.
    r.byte = withGold;
    SendRequest(r, "PromoteLordCard(uid, card, withGold)");
}

void MessageManager::MixLordCard(int uid, int a, int b, int c) {
    Requests::MixLordCard r;
    r.uid = uid;
    r.a = a;
    r.b = b;
    r.c = c;
    SendRequest(r, "MixLordCard(uid, a, b, c)");
}

// One request covers the whole list: three ids give one send with three entries, and an empty list
// also gives one send.
void MessageManager::SellLordCard(int uid, const std::vector<int>& cards) {
    Requests::SellLordCard r;
    r.uid = uid;
    r.cards = cards;
    SendRequest(r, "SellLordCard(uid, cards)");
}

void MessageManager::ComposeGeneralCard(int uid, int target, const std::vector<int>& materials) {
    Requests::ComposeGeneralCard r;
    r.uid = uid;
    r.target = target;
    r.materials = materials;
    SendRequest(r, "ComposeGeneralCard(uid, target, materials)");
}

void MessageManager::ClassUpGeneralCard(int uid, int target, const std::vector<int>& materials,
                                        int costType) {
    Requests::ClassUpGeneralCard r;
    r.uid = uid;
    r.target = target;
    r.costType = costType;
    r.materials = materials;
    SendRequest(r, "ClassUpGeneralCard(uid, target, materials, costType)");
}

void MessageManager::PromoteGeneralCard(int uid, int card, int value) {
    Requests::PromoteGeneralCard r;
    r.uid = uid;
    r.value = card;
    r.byte = value;
    SendRequest(r, "PromoteGeneralCard(uid, card, value)");
}

void MessageManager::SellGeneralCard(int uid, const std::vector<int>& cards) {
    Requests::SellGeneralCard r;
    r.uid = uid;
    r.cards = cards;
    SendRequest(r, "SellGeneralCard(uid, cards)");
}

// This method, SafetyUpgradeGeneralCard and PerfectUpgradeGeneralCard fill the same two fields.
// The request type alone says which upgrade is wanted, so it must stay matched to the method.
void MessageManager::UpgradeGeneralCard(int uid, int card) {
    Requests::UpgradeGeneralCard r;
    r.uid = uid;
    r.value = card;
    SendRequest(r, "UpgradeGeneralCard(uid, card)");
}

void MessageManager::SafetyUpgradeGeneralCard(int uid, int card) {
    Requests::SafetyUpgradeGeneralCard r;
    r.uid = uid;
    r.value = card;
    SendRequest(r, "SafetyUpgradeGeneralCard(uid, card)");
}

void MessageManager::PerfectUpgradeGeneralCard(int uid, int card) {
    Requests::PerfectUpgradeGeneralCard r;
    r.uid = uid;
    r.value = card;
    SendRequest(r, "PerfectUpgradeGeneralCard(uid, card)");
}

void MessageManager::GetCubeList(int uid) {
    Requests::GetCubeList r;
    r.uid = uid;
    SendRequest(r, "GetCubeList(uid)");
}

void MessageManager::CubeOpen(int uid, int cube) {
    Requests::CubeOpen r;
    r.uid = uid;
    r.value = cube;
    SendRequest(r, "CubeOpen(uid, cube)");
}

void MessageManager::CubeComplete(int uid, int cube) {
    Requests::CubeComplete r;
    r.uid = uid;
    r.value = cube;
    SendRequest(r, "CubeComplete(uid, cube)");
}

// As costType is an unsigned char, a wider number is reduced modulo 256 at the call: 257 would
// arrive as 1.
void MessageManager::CubeAccelerate(int uid, int cube, unsigned char costType) {
    Requests::CubeAccelerate r;
    r.uid = uid;
    r.value = cube;
    r.byte = costType;
    SendRequest(r, "CubeAccelerate(uid, cube, costType)");
}

void MessageManager::BuyShopProduct(int uid, unsigned char shopType, unsigned int product, int pay) {
    Requests::BuyShopProduct r;
    r.uid = uid;
    r.shopType = shopType;
    r.product = product;
    r.pay = pay;
    SendRequest(r, "BuyShopProduct(uid, shopType, product, pay)");
}

void MessageManager::ChargeEnergy(int uid) {
    Requests::ChargeEnergy r;
    r.uid = uid;
    SendRequest(r, "ChargeEnergy(uid)");
}

void MessageManager::RentalDice(int uid, unsigned int dice, unsigned int kind) {
    Requests::RentalDice r;
    r.uid = uid;
    // The casts make the change from unsigned to int explicit. Numbers up to 2147483647 are kept;
    // with a 32-bit two's complement int, 4294967295 becomes -1.
    r.a = static_cast<int>(dice);
    r.b = static_cast<int>(kind);
    SendRequest(r, "RentalDice(uid, dice, kind)");
}

void MessageManager::RequestCupLevelUp(int uid, unsigned int cup) {
    Requests::RequestCupLevelUp r;
    r.uid = uid;
    r.value = static_cast<int>(cup);
    SendRequest(r, "RequestCupLevelUp(uid, cup)");
}

void MessageManager::RequestCupUpgrade(int uid, unsigned int cup) {
    Requests::RequestCupUpgrade r;
    r.uid = uid;
    r.value = static_cast<int>(cup);
    SendRequest(r, "RequestCupUpgrade(uid, cup)");
}

void MessageManager::BuyCashForU8SDK(int uid, unsigned int product, int promotion) {
    Requests::BuyCashForU8SDK r;
    r.uid = uid;
    r.a = static_cast<int>(product);
    r.b = promotion;
    SendRequest(r, "BuyCashForU8SDK(uid, product, promotion)");
}

// The neighbouring product, parts and part have the same type, so swapped arguments still compile.
// No comparison between part and parts is made here.
void MessageManager::BuyShopCash(int uid, unsigned int product, unsigned int parts, unsigned int part,
                                 const std::string& text, int value) {
    Requests::BuyShopCash r;
    r.uid = uid;
    r.product = product;
    r.parts = parts;
    r.part = part;
    r.text = text;
    r.value = value;
    SendRequest(r, "BuyShopCash(uid, product, parts, part, text, value)");
}

// The two overloads send different request types. Here the product goes into value; in the
// overload with an extra int, the product has its own field and value holds that int. Adding the
// third argument therefore changes the kind of message, not just its content.
void MessageManager::HSPInAppPurchase(int uid, long long product) {
    Requests::HSPInAppPurchase r;
    r.uid = uid;
    r.value = product;
    SendRequest(r, "HSPInAppPurchase(uid, product)");
}

void MessageManager::HSPInAppPurchase(int uid, long long product, int value) {
    Requests::HSPInAppPurchaseValue r;
    r.uid = uid;
    r.product = product;
    r.value = value;
    SendRequest(r, "HSPInAppPurchase(uid, product, value)");
}

// RequestCreateRoom fills the same map and players fields, and the request type alone tells the
// two apart. The player count can be 0 to 255 by its type and is not checked further here.
void MessageManager::RequestQuickMatch(int uid, int map, unsigned char players) {
    Requests::RequestQuickMatch r;
    r.uid = uid;
    r.map = map;
    r.players = players;
    SendRequest(r, "RequestQuickMatch(uid, map, players)");
}

void MessageManager::RequestCreateRoom(int uid, int map, unsigned char players) {
    Requests::RequestCreateRoom r;
    r.uid = uid;
    r.map = map;
    r.players = players;
    SendRequest(r, "RequestCreateRoom(uid, map, players)");
}
