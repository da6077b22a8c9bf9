// The game-server wire format shared by the lobby server and the game server.
//
// Every message is one fixed-size payload of 543 bytes (_payload) whose bytes 0-1 hold the command id
// (unsigned 16-bit, little-endian); the rest is laid out per command at fixed byte offsets, integers
// little-endian and unaligned, texts zero-terminated inside fixed-width fields, unlisted bytes zero.
// On the wire a payload travels enciphered in one ENet packet of 546 bytes (_encodedPacket):
//
//   offset 0  1 byte    key index, 0-254: which key of the packet key table enciphers this packet
//   offset 1  2 bytes   length of the enciphered part, little-endian; 543 (1F 02) in what the client sends
//   offset 3  543 bytes the payload, XORed with the repeating 64-character key
//
// Read and write payload fields only through PayloadReader and PayloadWriter, which bound every access
// by the 543 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ServerProtocol {

using command_t = std::uint16_t;

constexpr std::size_t kPayloadSize = 543;
constexpr std::size_t kHeaderSize = 3;
constexpr std::size_t kPacketSize = kHeaderSize + kPayloadSize;

struct _payload {
    std::uint8_t bytes[kPayloadSize];
};

struct _encodedPacket {
    std::uint8_t keyIndex;
    std::uint8_t length[2];  // little-endian
    _payload payload;
};

static_assert(sizeof(_payload) == kPayloadSize, "a payload is 543 bytes with no padding");
static_assert(sizeof(_encodedPacket) == kPacketSize, "a packet is 546 bytes with no padding");

// The command id of a payload (bytes 0-1).
inline command_t GetCommand(const _payload& payload) {
    return static_cast<command_t>(payload.bytes[0] | payload.bytes[1] << 8);
}

// The length field of a packet.
inline std::uint16_t GetLength(const _encodedPacket& packet) {
    return static_cast<std::uint16_t>(packet.length[0] | packet.length[1] << 8);
}

}  // namespace ServerProtocol
