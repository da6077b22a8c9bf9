// A PayloadReader or PayloadWriter seen from a base offset: the same field calls, each offset taken from
// the start of one record inside the payload. A record layout (a lord card of a list, a seat of a match
// result) is written once over offsets of its own and placed at any position of a payload through it:
//
//     template <class IO> void Layout(IO& io) { io.U32(0, uid); io.U16(4, lordId); }   // the record
//     OffsetIO<PayloadReader> at(reader, 5 + k * 21);                                   // entry k
//     entry.Layout(at);
//
// Every access stays bounded by the payload: the reader or writer underneath checks the whole offset.
#pragma once

#include <cstddef>
#include <string>

template <class IO>
class OffsetIO {
public:
    OffsetIO(IO& io, std::size_t base) : m_io(io), m_base(base) {}

    template <typename T>
    void U8(std::size_t offset, T& value) {
        m_io.U8(m_base + offset, value);
    }
    template <typename T>
    void U16(std::size_t offset, T& value) {
        m_io.U16(m_base + offset, value);
    }
    template <typename T>
    void I16(std::size_t offset, T& value) {
        m_io.I16(m_base + offset, value);
    }
    template <typename T>
    void U32(std::size_t offset, T& value) {
        m_io.U32(m_base + offset, value);
    }
    template <typename T>
    void I32(std::size_t offset, T& value) {
        m_io.I32(m_base + offset, value);
    }
    template <typename T>
    void I64(std::size_t offset, T& value) {
        m_io.I64(m_base + offset, value);
    }
    void Flag(std::size_t offset, bool& value) { m_io.Flag(m_base + offset, value); }
    void Text(std::size_t offset, std::size_t width, std::string& text) {
        m_io.Text(m_base + offset, width, text);
    }
    template <class R>
    void Entry(std::size_t offset, R& record) {
        m_io.Entry(m_base + offset, record);
    }
    template <class List, class... Limit>
    void Records(std::size_t countOffset, std::size_t countWidth, std::size_t firstOffset,
                 std::size_t entryWidth, List& list, Limit... maxCount) {
        m_io.Records(m_base + countOffset, countWidth, m_base + firstOffset, entryWidth, list, maxCount...);
    }
    template <class List>
    void FixedRecords(std::size_t firstOffset, std::size_t entryWidth, std::size_t count, List& list) {
        m_io.FixedRecords(m_base + firstOffset, entryWidth, count, list);
    }

private:
    IO& m_io;
    std::size_t m_base;
};
