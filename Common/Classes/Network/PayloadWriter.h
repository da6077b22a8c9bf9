// Writes one game-server payload field by field, at the fixed byte offsets of its command's layout.
//
// The payload starts all zero with the command id at bytes 0-1, so every byte a layout does not name
// stays zero. Integers are little-endian and unaligned: U8, U16 and U32 keep the low 8, 16 and 32 bits
// of the value, I16/I32/I64 its two's complement. A text goes into a fixed-width field with its
// terminating zero, so a field of n bytes holds at most n - 1 characters; a longer text is cut to fit
// and the cut is recorded (CutTextOffsets). Every access is bounded by the 543 payload bytes: a field
// that would reach past them is refused (nothing of it is written) and the writer is marked failed, as
// is a list longer than the payload or its count byte can hold. A failed payload must not be sent.
//
// The same field calls, with the same offsets, read a payload back through PayloadReader; request and
// reply layouts are written once as a template over either (see Requests/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/Classes/Network/PayloadOffset.h"
#include "Common/Classes/Network/ServerProtocol.h"

class PayloadWriter {
public:
    PayloadWriter(ServerProtocol::_payload& payload, ServerProtocol::command_t command);

    template <typename T>
    void U8(std::size_t offset, const T& value) {
        WriteInteger(offset, 1, ToBits(value));
    }
    template <typename T>
    void U16(std::size_t offset, const T& value) {
        WriteInteger(offset, 2, ToBits(value));
    }
    template <typename T>
    void I16(std::size_t offset, const T& value) {
        WriteInteger(offset, 2, ToBits(value));
    }
    template <typename T>
    void U32(std::size_t offset, const T& value) {
        WriteInteger(offset, 4, ToBits(value));
    }
    template <typename T>
    void I32(std::size_t offset, const T& value) {
        WriteInteger(offset, 4, ToBits(value));
    }
    template <typename T>
    void I64(std::size_t offset, const T& value) {
        WriteInteger(offset, 8, ToBits(value));
    }
    // An IEEE 754 double, little-endian.
    void F64(std::size_t offset, const double& value);
    // One byte: 1 for true, 0 for false.
    void Flag(std::size_t offset, const bool& value) { WriteInteger(offset, 1, value ? 1 : 0); }
    // A zero-terminated text in the width bytes from offset (cut to width - 1 characters).
    void Text(std::size_t offset, std::size_t width, const std::string& text);

    // A count byte at countOffset, then one entry of entryWidth bytes (1, 2, 4 or 8) per element from
    // firstOffset. Refused when the list has more than 255 entries or does not fit in the payload.
    void CountedList(std::size_t countOffset, std::size_t firstOffset, std::size_t entryWidth,
                     const std::vector<int>& list);
    // Entries from firstOffset with no count. Refused when the list does not fit in the payload.
    void List(std::size_t firstOffset, std::size_t entryWidth, const std::vector<int>& list);
    // A fixed number of slots from firstOffset: slot k holds entry k, slots past the list's end hold 0 and
    // entries past the last slot are not sent.
    void Slots(std::size_t firstOffset, std::size_t entryWidth, std::size_t slots,
               const std::vector<int>& list);

    // One record laid out from offset (its Layout's offsets count from there).
    template <class R>
    void Entry(std::size_t offset, R& record) {
        OffsetIO<PayloadWriter> at(*this, offset);
        record.Layout(at);
    }
    // A count of countWidth bytes (1, 2 or 4) at countOffset, then one record of entryWidth bytes per
    // element from firstOffset. Refused when the list has more entries than maxCount, than the count
    // field holds or than fit in the payload.
    template <class R>
    void Records(std::size_t countOffset, std::size_t countWidth, std::size_t firstOffset,
                 std::size_t entryWidth, std::vector<R>& list,
                 std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        if (countWidth != 1 && countWidth != 2 && countWidth != 4) {
            Refuse("a record count of " + std::to_string(countWidth) + " bytes");
            return;
        }
        const std::uint64_t countLimit = countWidth == 4 ? 0xFFFFFFFFull : (1ull << (8 * countWidth)) - 1;
        if (list.size() > maxCount || list.size() > countLimit) {
            Refuse("a list of " + std::to_string(list.size()) + " records at offset " +
                   std::to_string(firstOffset) + " is longer than its count allows");
            return;
        }
        if (!FitsRecords(firstOffset, entryWidth, list.size())) return;
        WriteInteger(countOffset, countWidth, list.size());
        for (std::size_t k = 0; k < list.size(); ++k)
            Entry(firstOffset + k * entryWidth, list[k]);
    }
    // The records of list in count slots of entryWidth bytes from firstOffset (no count field): slots
    // past the list's end stay zero. Refused when the list is longer than count or the slots do not fit.
    template <class R>
    void FixedRecords(std::size_t firstOffset, std::size_t entryWidth, std::size_t count,
                      std::vector<R>& list) {
        if (list.size() > count) {
            Refuse("a list of " + std::to_string(list.size()) + " records for " + std::to_string(count) +
                   " slots at offset " + std::to_string(firstOffset));
            return;
        }
        if (!FitsRecords(firstOffset, entryWidth, count)) return;
        for (std::size_t k = 0; k < list.size(); ++k)
            Entry(firstOffset + k * entryWidth, list[k]);
    }

    // False once any field was refused; Error() then describes the first refusal (offsets and sizes only,
    // never a value).
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Offsets of the texts that were cut to their field.
    const std::vector<std::size_t>& CutTextOffsets() const { return m_cutTexts; }

    ServerProtocol::command_t Command() const { return m_command; }
    const ServerProtocol::_payload& Payload() const { return m_payload; }

    // How many entries of entryWidth bytes fit from firstOffset to the end of the payload.
    static std::size_t Capacity(std::size_t firstOffset, std::size_t entryWidth);

private:
    template <typename T>
    static std::uint64_t ToBits(const T& value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "an integer field takes an integer");
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
    bool Fits(std::size_t offset, std::size_t size) const;
    // Refuses (false) when count entries of entryWidth bytes do not fit from firstOffset.
    bool FitsRecords(std::size_t firstOffset, std::size_t entryWidth, std::size_t count);
    void Refuse(const std::string& why);
    void WriteInteger(std::size_t offset, std::size_t size, std::uint64_t bits);

    ServerProtocol::_payload& m_payload;
    ServerProtocol::command_t m_command;
    std::string m_error;
    std::vector<std::size_t> m_cutTexts;
};
