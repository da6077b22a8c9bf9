/*
 * Encodes numbers, texts and integer lists into a payload that the caller owns. Integers, doubles
 * and list entries end in WriteInteger, which checks the bounds once more, while Text copies its
 * bytes directly after its own check. A refusal goes through Refuse and does not stop later calls
 * from writing, so the payload may be partly filled and Ok() has to be tested after the last
 * field.
 */
#include "Common/Classes/Network/PayloadWriter.h"

#include <cstring>

using ServerProtocol::kPayloadSize;

PayloadWriter::PayloadWriter(ServerProtocol::_payload& payload, ServerProtocol::command_t command)
    : m_payload(payload), m_command(command) {
    // Clearing has to come before the command id is written, or it would erase the id.
    std::memset(m_payload.bytes, 0, kPayloadSize);
    WriteInteger(0, 2, command);
}

// The early return prevents a division by zero and a subtraction that would wrap. For 13-byte
// entries from offset 3 the result is 540 / 13 = 41.
std::size_t PayloadWriter::Capacity(std::size_t firstOffset, std::size_t entryWidth) {
    if (entryWidth == 0 || firstOffset >= kPayloadSize) return 0;
    return (kPayloadSize - firstOffset) / entryWidth;
}

// The offset is tested first so that the subtraction cannot wrap.
bool PayloadWriter::Fits(std::size_t offset, std::size_t size) const {
    return offset <= kPayloadSize && size <= kPayloadSize - offset;
}

// Callers run this before writing a count or record, so a list that does not fit leaves the
// payload untouched.
bool PayloadWriter::FitsRecords(std::size_t firstOffset, std::size_t entryWidth, std::size_t count) {
    if (entryWidth == 0 || count > Capacity(firstOffset, entryWidth)) {
        Refuse(std::to_string(count) + " records of " + std::to_string(entryWidth) + " bytes at offset " +
               std::to_string(firstOffset) + " do not fit in the payload");
        return false;
    }
    return true;
}

// Keeps the first reason only. Ok() tests whether m_error is empty, so the reason must never be an
// empty text.
void PayloadWriter::Refuse(const std::string& why) {
    if (m_error.empty()) m_error = why;
}

void PayloadWriter::WriteInteger(std::size_t offset, std::size_t size, std::uint64_t bits) {
    if (!Fits(offset, size)) {
        Refuse("a " + std::to_string(size) + "-byte field at offset " + std::to_string(offset) +
               " reaches past the payload");
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps one byte per step, lowest first: 0x1234 in 2 bytes is stored as 34 12,
        // and higher bits are dropped.
        m_payload.bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

void PayloadWriter::F64(std::size_t offset, const double& value) {
    static_assert(sizeof(double) == 8, "a double is 8 bytes");
    std::uint64_t bits;
    // Copies the bit pattern, since a cast would convert the number and lose its fraction.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteInteger(offset, 8, bits);
}

void PayloadWriter::Text(std::size_t offset, std::size_t width, const std::string& text) {
    if (width == 0 || !Fits(offset, width)) {
        Refuse("a " + std::to_string(width) + "-byte text field at offset " + std::to_string(offset) +
               " does not fit in the payload");
        return;
    }
    std::size_t length = text.size();
    // One byte is reserved for the terminating zero: 40 characters in a 31-byte field keep 30. A
    // cut does not mark the writer failed, so callers who care must look at CutTextOffsets(). The
    // cut counts bytes and can split a multi-byte character.
    if (length > width - 1) {
        length = width - 1;
        m_cutTexts.push_back(offset);
    }
    std::memcpy(m_payload.bytes + offset, text.data(), length);
    // Writes the terminating zero and also clears leftovers if the field was written before.
    std::memset(m_payload.bytes + offset + length, 0, width - length);
}

void PayloadWriter::CountedList(std::size_t countOffset, std::size_t firstOffset, std::size_t entryWidth,
                                const std::vector<int>& list) {
    if (list.size() > 255) {
        Refuse("a list of " + std::to_string(list.size()) +
               " entries does not fit its count byte at offset " + std::to_string(countOffset));
        return;
    }
    // Tested before the count is written, so a list that is too long leaves no count announcing
    // absent entries.
    if (!Fits(countOffset, 1) || list.size() > Capacity(firstOffset, entryWidth)) {
        Refuse("a list of " + std::to_string(list.size()) + " entries of " + std::to_string(entryWidth) +
               " bytes from offset " + std::to_string(firstOffset) + " does not fit in the payload");
        return;
    }
    WriteInteger(countOffset, 1, list.size());
    List(firstOffset, entryWidth, list);
}

void PayloadWriter::List(std::size_t firstOffset, std::size_t entryWidth, const std::vector<int>& list) {
    if (entryWidth == 0 || entryWidth > 8 || list.size() > Capacity(firstOffset, entryWidth)) {
        Refuse("a list of " + std::to_string(list.size()) + " entries of " + std::to_string(entryWidth) +
               " bytes from offset " + std::to_string(firstOffset) + " does not fit in the payload");
        return;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Only the low bytes of an entry are kept: 300 in a 1-byte entry is stored as 44, with no
        // refusal.
        WriteInteger(firstOffset + k * entryWidth, entryWidth, ToBits(list[k]));
    }
}

void PayloadWriter::Slots(std::size_t firstOffset, std::size_t entryWidth, std::size_t slots,
                          const std::vector<int>& list) {
    // The slot count is tested, not the list's length, so a longer list is shortened without a
    // refusal or a record of it.
    if (entryWidth == 0 || entryWidth > 8 || slots > Capacity(firstOffset, entryWidth)) {
        Refuse(std::to_string(slots) + " slots of " + std::to_string(entryWidth) + " bytes from offset " +
               std::to_string(firstOffset) + " do not fit in the payload");
        return;
    }
    for (std::size_t k = 0; k < slots; ++k) {
        // Empty slots are written as zeros explicitly, which also overwrites earlier contents.
        WriteInteger(firstOffset + k * entryWidth, entryWidth, k < list.size() ? ToBits(list[k]) : 0);
    }
}
