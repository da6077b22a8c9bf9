// Game-server replies and pushes as data: one structure per command, holding the reply's values and its
// layout, written once as a template over PayloadReader (the client's decoders) and PayloadWriter (the
// test servers' encoders), as the requests are (Requests/RequestLayout.h).
//
// A reply structure derives from ReplyCommand, which gives it
//   static constexpr ServerProtocol::command_t kCommand   its command id (bytes 0-1)
// and has
//   template <class IO> void Layout(IO& io)                its fields at their byte offsets
// Offsets are those of the payload; every byte a layout does not name is zero. Records inside a reply (a
// card of a list, a seat of a result) have layouts of their own over offsets from their first byte and
// are placed with Entry, Records and FixedRecords (PayloadOffset.h).
//
// Decoding never reads past the 543 bytes: counts are cut to the entries that fit before the next field
// and in the payload, texts end at their terminator or at the end of their field, whichever comes first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Network/PayloadReader.h"
#include "Common/Classes/Network/PayloadWriter.h"
#include "Common/Classes/Network/ServerProtocol.h"

template <ServerProtocol::command_t C>
struct ReplyCommand {
    static constexpr ServerProtocol::command_t kCommand = C;
};

// Fills payload with reply (every other byte zero). False when a field was refused (a list longer than
// its field): the payload must then not be sent.
template <class Reply>
bool EncodeReply(Reply reply, ServerProtocol::_payload& payload) {
    PayloadWriter writer(payload, Reply::kCommand);
    reply.Layout(writer);
    return writer.Ok();
}

// Reads payload as reply: false when its command id is not the reply's or a field lay outside the
// payload. *clamped, when given, tells whether a count was cut to what fits.
template <class Reply>
bool DecodeReply(const ServerProtocol::_payload& payload, Reply* reply, bool* clamped = nullptr) {
    PayloadReader reader(payload);
    if (reader.Command() != Reply::kCommand) return false;
    Reply decoded{};
    decoded.Layout(reader);
    if (clamped != nullptr) *clamped = reader.Clamped();
    if (!reader.Ok()) return false;
    *reply = std::move(decoded);
    return true;
}

namespace Replies {

// The paged lists: byte 2 the number of pages, byte 3 this page's number (the first is 1), byte 4 the
// entries in this packet, entries of Width bytes from byte 5. A list is complete with the page whose
// number equals the number of pages.
template <ServerProtocol::command_t C, class Entry, std::size_t Width>
struct PagedList : ReplyCommand<C> {
    static constexpr std::size_t kEntryWidth = Width;
    static constexpr std::size_t kFirstEntry = 5;
    // The entries one page holds.
    static constexpr std::size_t kPerPage = (ServerProtocol::kPayloadSize - kFirstEntry) / Width;
    int pages = 0;
    int page = 0;
    std::vector<Entry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, pages);
        io.U8(3, page);
        io.Records(4, 1, kFirstEntry, Width, entries);
    }
};

// A reply whose only field is a uint32 code at 2.
template <ServerProtocol::command_t C>
struct Code : ReplyCommand<C> {
    std::uint32_t code = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, code);
    }
};

// A reply with nothing but its command id.
template <ServerProtocol::command_t C>
struct Empty : ReplyCommand<C> {
    template <class IO>
    void Layout(IO&) {}
};

// A reply with one uint32 value at Offset.
template <ServerProtocol::command_t C, std::size_t Offset>
struct Value : ReplyCommand<C> {
    std::uint32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(Offset, value);
    }
};

// A reply with a uint32 user id at 2 and a uint32 value at 6.
template <ServerProtocol::command_t C>
struct UidValue : ReplyCommand<C> {
    std::uint32_t uid = 0;
    std::uint32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, uid);
        io.U32(6, value);
    }
};

}  // namespace Replies
