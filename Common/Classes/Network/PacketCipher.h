// The packet key table and the framing of payloads into packets (see ServerProtocol.h).
//
// The cipher is a repeating XOR with one of 255 keys of 64 characters; the key bytes are the
// characters' codes as written (the hexadecimal text is not decoded). The table is a deployment value
// ("packetKeyTable" in the deployment configuration) shared with the servers; it keeps the traffic
// unreadable at a glance and nothing more: there is no integrity check and the key index travels in
// clear. Keys are never logged.
//
// Everything here is free of shared state: the client's receive threads and the test servers call it
// on their own threads with a table that is not changed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Network/ServerProtocol.h"

class PacketKeyTable {
public:
    static constexpr std::size_t kKeyCount = 255;
    static constexpr std::size_t kKeyLength = 64;

    // Takes the keys in their order: exactly 255 texts of exactly 64 characters. Otherwise the table is
    // left empty and *error (when given) says why, without quoting any key.
    bool Fill(const std::vector<std::string>& keys, std::string* error = nullptr);
    void Clear() { m_bytes.clear(); }
    bool IsFilled() const { return !m_bytes.empty(); }

    std::size_t GetKeyCount() const { return IsFilled() ? kKeyCount : 0; }
    std::size_t GetKeyLength() const { return kKeyLength; }
    // The 64 key bytes at index (0-254), or null when the table is empty or the index out of range. The
    // same 64 bytes follow them again (the cipher reads sixteen key bytes from any position).
    const std::uint8_t* GetKey(std::size_t index) const;

private:
    static constexpr std::size_t kStride = 2 * kKeyLength;
    std::vector<std::uint8_t> m_bytes;  // kKeyCount keys of kStride bytes
};

namespace PacketCodec {

// Frames payload into *packet with the given key index (taken modulo 255): index, length 543, the
// payload enciphered. Does nothing when packet is null or the table is empty.
void EncodePacket(const PacketKeyTable& keys, const ServerProtocol::_payload& payload, std::uint8_t keyIndex,
                  ServerProtocol::_encodedPacket* packet);

// XORs the packet's enciphered part in place with the key its index names: byte i with key character
// i mod 64, for as many bytes as the length field says but never past the 543 payload bytes. The same
// call enciphers and deciphers. Does nothing when packet is null, the table is empty or the index is
// not below 255.
void CryptPacket(const PacketKeyTable& keys, ServerProtocol::_encodedPacket* packet);

enum class DecodeResult { Accepted, NoKeys, WrongSize, BadKeyIndex, BadLength };

// Checks and deciphers one received packet: accepted only when it is exactly 546 bytes, its key index is
// below 255 and its length field at most 543. On acceptance *payload receives the 543 payload bytes with
// the first `length` of them deciphered; otherwise *payload is not touched. Safe on any input (the
// entry point of the packet fuzz target).
DecodeResult DecodeReceivedPacket(const PacketKeyTable& keys, const void* data, std::size_t size,
                                  ServerProtocol::_payload* payload);

// A short text for a rejection ("wrong size", ...), for log lines.
const char* DescribeDecodeResult(DecodeResult result);

// The cipher XORs sixteen bytes at a time, or thirty-two where the processor has AVX2 (x86-64). Tests
// run both ways: UseWideLanes(false) takes the sixteen-byte lanes from then on, UseWideLanes(true) the
// wide ones again where the processor has them. Not to be called while packets are being framed.
namespace detail {
bool HasWideLanes();
bool UsesWideLanes();
void UseWideLanes(bool wide);
}  // namespace detail

}  // namespace PacketCodec
