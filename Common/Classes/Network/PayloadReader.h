// Reads one game-server payload field by field, at fixed byte offsets; the counterpart of PayloadWriter
// with the same field calls, so one layout template serves both directions.
//
// Every read is bounded by the 543 payload bytes: a field that would reach past them reads as zero (or
// an empty text) and marks the reader failed. A text is read up to its terminating zero but never past
// its field. A count taken from the payload is cut to the entries that fit before it is used
// (ClampCount); a cut marks the reader clamped. Lists sent without a count read every entry to the end
// of the payload, and those lists and the fixed slot lists drop their trailing zero entries. Lists of
// records (Records, FixedRecords) read each entry with the record's own layout (OffsetIO).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/Classes/Network/PayloadOffset.h"
#include "Common/Classes/Network/ServerProtocol.h"

class PayloadReader {
public:
    explicit PayloadReader(const ServerProtocol::_payload& payload) : m_payload(payload) {}

    ServerProtocol::command_t Command() const { return ServerProtocol::GetCommand(m_payload); }

    // Value forms.
    std::uint8_t ReadU8(std::size_t offset) { return static_cast<std::uint8_t>(ReadBits(offset, 1)); }
    std::uint16_t ReadU16(std::size_t offset) { return static_cast<std::uint16_t>(ReadBits(offset, 2)); }
    std::int16_t ReadI16(std::size_t offset) { return static_cast<std::int16_t>(ReadBits(offset, 2)); }
    std::uint32_t ReadU32(std::size_t offset) { return static_cast<std::uint32_t>(ReadBits(offset, 4)); }
    std::int32_t ReadI32(std::size_t offset) { return static_cast<std::int32_t>(ReadBits(offset, 4)); }
    std::int64_t ReadI64(std::size_t offset) { return static_cast<std::int64_t>(ReadBits(offset, 8)); }
    double ReadF64(std::size_t offset);
    bool ReadFlag(std::size_t offset) { return ReadBits(offset, 1) != 0; }
    std::string ReadText(std::size_t offset, std::size_t width);

    // Layout forms (the same calls as PayloadWriter's).
    template <typename T>
    void U8(std::size_t offset, T& out) {
        Assign(out, ReadU8(offset));
    }
    template <typename T>
    void U16(std::size_t offset, T& out) {
        Assign(out, ReadU16(offset));
    }
    template <typename T>
    void I16(std::size_t offset, T& out) {
        Assign(out, ReadI16(offset));
    }
    template <typename T>
    void U32(std::size_t offset, T& out) {
        Assign(out, ReadU32(offset));
    }
    template <typename T>
    void I32(std::size_t offset, T& out) {
        Assign(out, ReadI32(offset));
    }
    template <typename T>
    void I64(std::size_t offset, T& out) {
        Assign(out, ReadI64(offset));
    }
    void F64(std::size_t offset, double& out) { out = ReadF64(offset); }
    void Flag(std::size_t offset, bool& out) { out = ReadFlag(offset); }
    void Text(std::size_t offset, std::size_t width, std::string& out) { out = ReadText(offset, width); }
    void CountedList(std::size_t countOffset, std::size_t firstOffset, std::size_t entryWidth,
                     std::vector<int>& out);
    void List(std::size_t firstOffset, std::size_t entryWidth, std::vector<int>& out);
    void Slots(std::size_t firstOffset, std::size_t entryWidth, std::size_t slots, std::vector<int>& out);

    // One record laid out from offset (its Layout's offsets count from there).
    template <class R>
    void Entry(std::size_t offset, R& record) {
        OffsetIO<PayloadReader> at(*this, offset);
        record.Layout(at);
    }
    // A list of records: a count of countWidth bytes (1, 2 or 4) at countOffset, then one record of
    // entryWidth bytes per entry from firstOffset. The count is cut to maxCount (the entries that fit
    // before the next field) and to what fits in the payload; a cut marks the reader clamped.
    template <class R>
    void Records(std::size_t countOffset, std::size_t countWidth, std::size_t firstOffset,
                 std::size_t entryWidth, std::vector<R>& out,
                 std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        out.clear();
        if (countWidth != 1 && countWidth != 2 && countWidth != 4) {
            m_ok = false;
            return;
        }
        std::size_t count = static_cast<std::size_t>(ReadBits(countOffset, countWidth));
        if (count > maxCount) {
            count = maxCount;
            m_clamped = true;
        }
        FixedRecords(firstOffset, entryWidth, count, out);
    }
    // count records of entryWidth bytes from firstOffset (no count field), cut to what fits.
    template <class R>
    void FixedRecords(std::size_t firstOffset, std::size_t entryWidth, std::size_t count,
                      std::vector<R>& out) {
        out.clear();
        if (entryWidth == 0) {
            m_ok = false;
            return;
        }
        out.resize(ClampCount(count, firstOffset, entryWidth));
        for (std::size_t k = 0; k < out.size(); ++k)
            Entry(firstOffset + k * entryWidth, out[k]);
    }

    // The number of entries of entryWidth bytes that may be read from firstOffset: count, cut to what
    // fits in the payload. Marks the reader clamped when it cuts.
    std::size_t ClampCount(std::size_t count, std::size_t firstOffset, std::size_t entryWidth);

    bool Ok() const { return m_ok; }
    bool Clamped() const { return m_clamped; }

private:
    template <typename T, typename V>
    static void Assign(T& out, V value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "an integer field reads into an integer");
        out = static_cast<T>(value);
    }
    std::uint64_t ReadBits(std::size_t offset, std::size_t size);
    // One list entry: 4- and 8-byte entries are signed, narrower ones unsigned.
    int ReadEntry(std::size_t offset, std::size_t entryWidth);
    static void DropTrailingZeros(std::vector<int>& list);

    const ServerProtocol::_payload& m_payload;
    bool m_ok = true;
    bool m_clamped = false;
};
