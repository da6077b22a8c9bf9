/*
 * Rebuilds numbers, texts and integer lists from the raw bytes of one payload. Numbers of all
 * widths pass through ReadBits, which holds their bounds check, while the list methods first
 * settle how many entries fit and then decode each one with ReadEntry. A failed read does not stop
 * decoding, and nothing here resets m_ok or m_clamped, so the caller can read a whole layout and
 * test Ok() and Clamped() once at the end.
 */
#include "Common/Classes/Network/PayloadReader.h"

#include <cstring>

using ServerProtocol::kPayloadSize;

// Puts the lowest byte first, so bytes 34 12 (hex) give 0x1234 on any host. The size must not
// exceed 8, or the shift would reach 64 bits; the list methods check their entry width for this
// reason.
std::uint64_t PayloadReader::ReadBits(std::size_t offset, std::size_t size) {
    // Subtracting instead of adding keeps a huge offset from wrapping round. At offset 541 a
    // 4-byte read fails, as only 2 bytes remain.
    if (offset > kPayloadSize || size > kPayloadSize - offset) {
        m_ok = false;
        return 0;
    }
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits |= static_cast<std::uint64_t>(m_payload.bytes[offset + i]) << (8 * i);
    }
    return bits;
}

double PayloadReader::ReadF64(std::size_t offset) {
    const std::uint64_t bits = ReadBits(offset, 8);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::string PayloadReader::ReadText(std::size_t offset, std::size_t width) {
    if (width == 0 || offset > kPayloadSize || width > kPayloadSize - offset) {
        m_ok = false;
        return std::string();
    }
    const char* field = reinterpret_cast<const char*>(m_payload.bytes + offset);
    // A field without a terminating zero yields all width bytes.
    return std::string(field, strnlen(field, width));
}

std::size_t PayloadReader::ClampCount(std::size_t count, std::size_t firstOffset, std::size_t entryWidth) {
    std::size_t fits = 0;
    // A partial last entry does not count: 21-byte entries from offset 5 give 538 / 21 = 25.
    if (entryWidth != 0 && firstOffset < kPayloadSize) fits = (kPayloadSize - firstOffset) / entryWidth;
    if (count > fits) {
        m_clamped = true;
        return fits;
    }
    return count;
}

// Bytes FF FF become 65535, but FF FF FF FF become -1.
int PayloadReader::ReadEntry(std::size_t offset, std::size_t entryWidth) {
    const std::uint64_t bits = ReadBits(offset, entryWidth);
    switch (entryWidth) {
        case 4:
            return static_cast<std::int32_t>(bits);
        case 8:
            return static_cast<int>(static_cast<std::int64_t>(bits));
        default:
            return static_cast<int>(bits);
    }
}

// Zeros between entries stay, so positions hold: 5, 0, 7, 0, 0 becomes 5, 0, 7.
void PayloadReader::DropTrailingZeros(std::vector<int>& list) {
    while (!list.empty() && list.back() == 0)
        list.pop_back();
}

void PayloadReader::CountedList(std::size_t countOffset, std::size_t firstOffset, std::size_t entryWidth,
                                std::vector<int>& out) {
    out.clear();
    if (entryWidth == 0 || entryWidth > 8) {
        m_ok = false;
        return;
    }
    const std::size_t count = ClampCount(ReadU8(countOffset), firstOffset, entryWidth);
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(ReadEntry(firstOffset + k * entryWidth, entryWidth));
}

void PayloadReader::List(std::size_t firstOffset, std::size_t entryWidth, std::vector<int>& out) {
    out.clear();
    if (entryWidth == 0 || entryWidth > 8) {
        m_ok = false;
        return;
    }
    // The count comes from the space itself, so reading to the end never marks the reader clamped.
    const std::size_t count = firstOffset < kPayloadSize ? (kPayloadSize - firstOffset) / entryWidth : 0;
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(ReadEntry(firstOffset + k * entryWidth, entryWidth));
    // Zero fill and a genuine last entry of zero look alike here, so both are dropped.
    DropTrailingZeros(out);
}

void PayloadReader::Slots(std::size_t firstOffset, std::size_t entryWidth, std::size_t slots,
                          std::vector<int>& out) {
    out.clear();
    if (entryWidth == 0 || entryWidth > 8) {
        m_ok = false;
        return;
    }
    const std::size_t count = ClampCount(slots, firstOffset, entryWidth);
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(ReadEntry(firstOffset + k * entryWidth, entryWidth));
    DropTrailingZeros(out);
}
