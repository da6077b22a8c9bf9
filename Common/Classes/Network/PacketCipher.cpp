#include "Common/Classes/Network/PacketCipher.h"

#include <algorithm>
#include <cstring>

using ServerProtocol::_encodedPacket;
using ServerProtocol::_payload;
using ServerProtocol::kPacketSize;
using ServerProtocol::kPayloadSize;

namespace {

constexpr std::size_t kKeyLength = PacketKeyTable::kKeyLength;

// out[i] = in[i] ^ key[i mod 64] for i < size. Whole key lengths run with a constant trip count so the
// compiler turns them into wide operations; in and out may be the same buffer.
void XorWithKey(const std::uint8_t* in, std::uint8_t* out, std::size_t size, const std::uint8_t* key) {
    std::size_t done = 0;
    for (; done + kKeyLength <= size; done += kKeyLength) {
        std::uint8_t block[kKeyLength];
        std::memcpy(block, in + done, kKeyLength);
        for (std::size_t j = 0; j < kKeyLength; ++j)
            block[j] ^= key[j];
        std::memcpy(out + done, block, kKeyLength);
    }
    for (std::size_t j = 0; done + j < size; ++j)
        out[done + j] = in[done + j] ^ key[j];
}

}  // namespace

bool PacketKeyTable::Fill(const std::vector<std::string>& keys, std::string* error) {
    m_bytes.clear();
    if (keys.size() != kKeyCount) {
        if (error != nullptr) {
            *error = "the packet key table must hold 255 keys; it holds " + std::to_string(keys.size());
        }
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kKeyCount * kKeyLength);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].size() != kKeyLength) {
            if (error != nullptr) {
                *error = "packet key " + std::to_string(i) + " must have 64 characters; it has " +
                         std::to_string(keys[i].size());
            }
            return false;
        }
        bytes.insert(bytes.end(), keys[i].begin(), keys[i].end());
    }
    m_bytes = std::move(bytes);
    return true;
}

const std::uint8_t* PacketKeyTable::GetKey(std::size_t index) const {
    if (!IsFilled() || index >= kKeyCount) return nullptr;
    return m_bytes.data() + index * kKeyLength;
}

namespace PacketCodec {

void EncodePacket(const PacketKeyTable& keys, const _payload& payload, std::uint8_t keyIndex,
                  _encodedPacket* packet) {
    if (packet == nullptr || !keys.IsFilled()) return;
    const std::uint8_t index = static_cast<std::uint8_t>(keyIndex % PacketKeyTable::kKeyCount);
    packet->keyIndex = index;
    packet->length[0] = static_cast<std::uint8_t>(kPayloadSize & 0xFF);
    packet->length[1] = static_cast<std::uint8_t>(kPayloadSize >> 8);
    // Copy and encipher in one pass.
    XorWithKey(payload.bytes, packet->payload.bytes, kPayloadSize, keys.GetKey(index));
}

void CryptPacket(const PacketKeyTable& keys, _encodedPacket* packet) {
    if (packet == nullptr) return;
    const std::uint8_t* key = keys.GetKey(packet->keyIndex);
    if (key == nullptr) return;
    const std::size_t length = std::min<std::size_t>(ServerProtocol::GetLength(*packet), kPayloadSize);
    XorWithKey(packet->payload.bytes, packet->payload.bytes, length, key);
}

DecodeResult DecodeReceivedPacket(const PacketKeyTable& keys, const void* data, std::size_t size,
                                  _payload* payload) {
    if (!keys.IsFilled()) return DecodeResult::NoKeys;
    if (data == nullptr || size != kPacketSize) return DecodeResult::WrongSize;
    _encodedPacket packet;
    std::memcpy(&packet, data, kPacketSize);
    if (packet.keyIndex >= PacketKeyTable::kKeyCount) return DecodeResult::BadKeyIndex;
    if (ServerProtocol::GetLength(packet) > kPayloadSize) return DecodeResult::BadLength;
    CryptPacket(keys, &packet);
    if (payload != nullptr) *payload = packet.payload;
    return DecodeResult::Accepted;
}

const char* DescribeDecodeResult(DecodeResult result) {
    switch (result) {
        case DecodeResult::Accepted:
            return "accepted";
        case DecodeResult::NoKeys:
            return "no packet key table";
        case DecodeResult::WrongSize:
            return "not 546 bytes";
        case DecodeResult::BadKeyIndex:
            return "key index not below 255";
        case DecodeResult::BadLength:
            return "length above 543";
    }
    return "unknown";
}

}  // namespace PacketCodec
