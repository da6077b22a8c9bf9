// Requests of the lobby server: cards, items, cubes, shop, and the room information asked of it.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Network/Requests/RequestLayout.h"

namespace Requests {

// Equipment and deck.
using ChangeMyLord = RequestShapes::UidValue<61, kLobby>;  // 6 int32 lord card

// 69: 2 int32 uid; 6 one int32 per general card, no count (the lord is not sent).
struct ChangeMyGeneral : RequestCommand<69, kLobby> {
    int uid = 0;
    std::vector<int> generals;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.List(6, 4, generals);
    }
};

using ChangeMyDice = RequestShapes::UidValue<112, kLobby>;
using ChangeMyCup = RequestShapes::UidValue<156, kLobby>;

// Lord cards.
using CombineLordCard = RequestShapes::CountedMaterials<68, kLobby>;
using PromoteLordCard = RequestShapes::UidValueByte<116, kLobby>;  // 6 int32 card; 10 uint8 with gold

// 115: 2 int32 uid; 6 uint16 a; 8 int32 b; 12 int32 c.
struct MixLordCard : RequestCommand<115, kLobby> {
    int uid = 0;
    int a = 0, b = 0, c = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.U16(6, a);
        io.I32(8, b);
        io.I32(12, c);
    }
};

using SellLordCard = RequestShapes::CountedCards<212, kLobby>;

// General cards.
using ComposeGeneralCard = RequestShapes::CountedMaterials<255, kLobby>;

// 245, class-up form: 2 int32 uid; 6 int32 target; 10 uint8 cost type; 11 one int32 per material, no count.
struct ClassUpGeneralCard : RequestCommand<245, kLobby> {
    int uid = 0;
    int target = 0;
    int costType = 0;
    std::vector<int> materials;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, target);
        io.U8(10, costType);
        io.List(11, 4, materials);
    }
};

using PromoteGeneralCard = RequestShapes::UidValueByte<245, kLobby>;  // 6 int32 card; 10 uint8 value
using SellGeneralCard = RequestShapes::CountedCards<256, kLobby>;
using UpgradeGeneralCard = RequestShapes::UidValue<204, kLobby>;
using SafetyUpgradeGeneralCard = RequestShapes::UidValue<205, kLobby>;
using PerfectUpgradeGeneralCard = RequestShapes::UidValue<223, kLobby>;

// Reward cubes.
using GetCubeList = RequestShapes::Uid<163, kLobby>;
using CubeOpen = RequestShapes::UidValue<164, kLobby>;  // 6 int32 cube id
using CubeComplete = RequestShapes::UidValue<166, kLobby>;
using CubeAccelerate = RequestShapes::UidValueByte<165, kLobby>;  // 6 int32 cube id; 10 uint8 cost type

// Shop and purse.
// 70: 2 int32 uid; 6 uint8 shop type; 7 int32 product; 11 uint8 pay.
struct BuyShopProduct : RequestCommand<70, kLobby> {
    int uid = 0;
    int shopType = 0;
    unsigned int product = 0;
    int pay = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.U8(6, shopType);
        io.I32(7, product);
        io.U8(11, pay);
    }
};

using ChargeEnergy = RequestShapes::Uid<259, kLobby>;
using RentalDice = RequestShapes::UidTwoValues<238, kLobby>;  // 6 int32 dice; 10 int32 rental kind
using RequestCupLevelUp = RequestShapes::UidValue<193, kLobby>;
using RequestCupUpgrade = RequestShapes::UidValue<227, kLobby>;
using BuyCashForU8SDK = RequestShapes::UidTwoValues<261, kLobby>;  // 6 int32 product; 10 int32 promotion

// 139: 2 int32 uid; 6 int32 product; 10 uint8 1; 11 uint8 number of parts; 12 uint8 this part (from 1);
// 13 text[480] this part of the purchase text; 493 int32 value.
struct BuyShopCash : RequestCommand<139, kLobby> {
    // A purchase text travels in pieces of this many characters, one command per piece.
    static constexpr std::size_t kPartLength = 479;
    int uid = 0;
    unsigned int product = 0;
    int marker = 1;
    unsigned int parts = 0;
    unsigned int part = 0;
    std::string text;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, product);
        io.U8(10, marker);
        io.U8(11, parts);
        io.U8(12, part);
        io.Text(13, 480, text);
        io.I32(493, value);
    }
    // The pieces of a purchase text: 479 characters each, the last one shorter (none for an empty text).
    static std::vector<std::string> SplitText(const std::string& text) {
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < text.size(); at += kPartLength)
            pieces.push_back(text.substr(at, kPartLength));
        return pieces;
    }
};

using HSPInAppPurchase = RequestShapes::UidLong<175, kLobby>;  // 6 int64 product

// 195: 2 int32 uid; 6 int64 product; 14 int32 value.
struct HSPInAppPurchaseValue : RequestCommand<195, kLobby> {
    int uid = 0;
    long long product = 0;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I64(6, product);
        io.I32(14, value);
    }
};

// Room information from the lobby server.
using RequestQuickMatch = RequestShapes::MapPlayers<31, kLobby>;
using RequestCreateRoom = RequestShapes::MapPlayers<32, kLobby>;

}  // namespace Requests
