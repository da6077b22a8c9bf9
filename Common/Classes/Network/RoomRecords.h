// The records of the room service: the current room and its seats, the players' match summaries, the
// records of a match being resumed, the board's libraries and treasure chests and the friends who may be
// invited. Screens and the game session read them directly from the service (GameRoom).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One seated user.
struct _ClientInfo {
    std::int32_t uid = 0;
    std::string name;
    bool owner = false;
    bool ready = false;
    bool flag = false;              // passed through
    std::int32_t value = 0;         // passed through (16 bits on the wire)
    std::int32_t profileValue = 0;  // the match set-up copies it into the other players' records
    std::string countryCode;        // at most two characters
};

// The current room: four seats after a room reply (an empty pointer for a free seat, index = seat 0-3).
struct _RoomInfo {
    static constexpr int kSeats = 4;
    std::int32_t roomNumber = 0;  // 0 = no room
    std::int32_t mapId = 0;       // the table's map id + 100
    std::uint8_t roomOption = 0;
    std::int32_t entryCount = 0;  // the client entries of the last room reply, 0 to 4
    std::vector<std::shared_ptr<_ClientInfo>> slots;

    // That client's name, or "".
    std::string GetNameFromID(std::int32_t uid) const {
        for (const auto& slot : slots) {
            if (slot && slot->uid == uid) return slot->name;
        }
        return std::string();
    }
};

// One general of a lord summary or of a resumed player.
struct _GeneralInfo {
    std::int32_t inventoryId = 0;
    std::uint16_t generalId = 0;
    std::int16_t abilityA = 0;
    std::int16_t abilityB = 0;
    std::int16_t abilityC = 0;
    std::int16_t abilityD = 0;
    bool flagA = false;
    std::uint8_t valueA = 0;
    std::uint8_t valueB = 0;
    bool flagB = false;
};

// A player's match summary.
struct _ClientSimpleGameInfo {
    std::int32_t uid = 0;
    std::int32_t soldiers = 0;
    std::int16_t diceId = 0;
    std::int16_t cupId = 0;
    std::int16_t cupLevel = 0;
    std::int32_t artifice = 0;
    std::int32_t itemFlagA = 0;
    std::int32_t itemFlagB = 0;
    std::uint8_t byteValue = 0;
    std::int32_t ownValue = 0;
    std::int32_t itemFlagC = 0;
    std::int32_t restCountA = 0;
    std::int32_t restCountB = 0;
};

// A player's lord and deck.
struct _ClientSimpleLordInfo {
    std::int16_t lordId = 0;
    std::int16_t lordLevel = 0;
    std::vector<_GeneralInfo> generals;  // five
};

// The players' summaries, one game and one lord summary per player, in the same order.
struct _GameUserInfo {
    std::int32_t roomNumber = 0;
    std::vector<std::shared_ptr<_ClientSimpleGameInfo>> games;
    std::vector<std::shared_ptr<_ClientSimpleLordInfo>> lords;
    void Clear() {
        roomNumber = 0;
        games.clear();
        lords.clear();
    }
};

// A player of a match being resumed.
struct _ReconnectPlayerInfo {
    std::int32_t uid = 0;
    std::int32_t artifice = 0;
    std::int32_t diceId = 0;
    std::int32_t cupId = 0;
    std::int32_t cupLevel = 0;
    std::int32_t soldiers = 0;
    std::int32_t totalSoldiers = 0;
    std::int32_t passOutCount = 0;
    std::int16_t tileX = 0;
    std::int16_t tileY = 0;
    std::int16_t shortA = 0;
    std::int16_t shortB = 0;
    std::int32_t lordId = 0;
    std::int32_t lordLevel = 0;
    std::int32_t itemFlagA = 0;
    std::int32_t itemFlagB = 0;
    std::int32_t byteValue = 0;
    std::vector<std::shared_ptr<_GeneralInfo>> generals;  // five
    std::int32_t ownValue = 0;
    std::int32_t itemFlagC = 0;
    std::int32_t restCountA = 0;
    std::int32_t restCountB = 0;
};

// A fortress of a match being resumed.
struct _ReconnectFortressInfo {
    std::int32_t fortressId = 0;
    std::int32_t owner = 0;  // player index, 0 none
    std::int32_t soldiers = 0;
    std::int32_t size = 0;
};

// A library of the board.
struct _LibraryInfo {
    std::int32_t libraryId = 0;
    std::int16_t position = 0;  // 1-based
    std::int16_t value = 0;
};

// A treasure chest of the board.
struct _TreasureChestList {
    std::int32_t cell = 0;
    std::uint16_t value = 0;
};

// A friend who may be invited.
struct _InviteList {
    std::int32_t uid = 0;
    std::string name;
    std::int32_t inviteValue = 0;  // handed back unchanged when the friend is invited
    std::int32_t lordId = 0;
};
