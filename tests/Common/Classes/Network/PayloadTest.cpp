// The bounded payload writer and reader: byte order, texts in fixed fields, the payload's edge, lists and
// counts from outside.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Common/Classes/Network/PayloadReader.h"
#include "Common/Classes/Network/PayloadWriter.h"

using ServerProtocol::_payload;

namespace {

// Copies a range of the payload so that a failed comparison prints its bytes. The range is not
// checked, so offset + size must stay within the 543 bytes.
std::vector<std::uint8_t> At(const _payload& payload, std::size_t offset, std::size_t size) {
    return std::vector<std::uint8_t>(payload.bytes + offset, payload.bytes + offset + size);
}

// Checks from offset to the end of the payload. Callers pass 2 to leave out the two command bytes,
// or the first offset behind the last field written.
bool ZeroFrom(const _payload& payload, std::size_t offset) {
    for (std::size_t i = offset; i < sizeof(payload.bytes); ++i) {
        if (payload.bytes[i] != 0) return false;
    }
    return true;
}

using Bytes = std::vector<std::uint8_t>;

}  // namespace

TEST(PayloadWriterTest, IntegersAreLittleEndianAndUnaligned) {
    _payload payload;
    // Filled with 0xCC first, so the zero check at the end proves that the writer's constructor
    // clears the payload and does not depend on what the caller left there.
    std::memset(payload.bytes, 0xCC, sizeof(payload.bytes));
    // The constructor stores the command in bytes 0 and 1, low byte first, so the fields start at
    // offset 2. Here they follow each other without gaps up to offset 32.
    PayloadWriter writer(payload, 0x0118);
    writer.U8(2, 300);       // low 8 bits
    writer.U16(3, 0x12345);  // low 16 bits
    writer.I32(5, -2);       // odd offset
    writer.U32(9, 0xA1B2C3D4u);
    writer.I64(13, 0x0102030405060708LL);
    writer.F64(21, 1.5);
    writer.Flag(29, true);
    writer.I16(30, -1);
    ASSERT_TRUE(writer.Ok()) << writer.Error();
    EXPECT_EQ(At(payload, 0, 2), (Bytes{0x18, 0x01}));
    // 300 is 0x12C, and only 0x2C is kept. A value too wide for its field is cut without making
    // Ok() false.
    EXPECT_EQ(At(payload, 2, 1), (Bytes{0x2C}));
    EXPECT_EQ(At(payload, 3, 2), (Bytes{0x45, 0x23}));
    EXPECT_EQ(At(payload, 5, 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(At(payload, 9, 4), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_EQ(At(payload, 13, 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    // 1.5 is 0x3FF8000000000000 as an IEEE double, stored with its lowest byte first like the
    // integers.
    EXPECT_EQ(At(payload, 21, 8), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_EQ(At(payload, 29, 3), (Bytes{1, 0xFF, 0xFF}));
    EXPECT_TRUE(ZeroFrom(payload, 32)) << "the writer starts from an all-zero payload";

    PayloadReader reader(payload);
    EXPECT_EQ(reader.Command(), 0x0118);
    EXPECT_EQ(reader.ReadU8(2), 0x2C);
    EXPECT_EQ(reader.ReadU16(3), 0x2345);
    EXPECT_EQ(reader.ReadI32(5), -2);
    EXPECT_EQ(reader.ReadU32(9), 0xA1B2C3D4u);
    EXPECT_EQ(reader.ReadI64(13), 0x0102030405060708LL);
    EXPECT_EQ(reader.ReadF64(21), 1.5);
    EXPECT_TRUE(reader.ReadFlag(29));
    EXPECT_EQ(reader.ReadI16(30), -1);
    // The same two bytes read as -1 signed and as 0xFFFF unsigned; the read method alone decides
    // on the sign.
    EXPECT_EQ(reader.ReadU16(30), 0xFFFF);
    EXPECT_TRUE(reader.Ok());
}

// One text written into a field of the given width. At most width - 1 characters are kept, because
// the last byte is reserved for the terminator; cut is true when length is larger than that.
struct TextCase {
    const char* name;
    std::size_t width;
    std::size_t length;  // characters given
    std::size_t kept;    // characters in the field
    bool cut;
};

class PayloadTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PayloadTextTest, TextIsZeroTerminatedInsideItsField) {
    const TextCase& c = GetParam();
    _payload payload;
    PayloadWriter writer(payload, 1);
    // Set after the writer is constructed, because the constructor would clear it.
    std::memset(payload.bytes + 10 + c.width, 0x77, 1);  // the byte after the field
    const std::string text(c.length, 'x');
    writer.Text(10, c.width, text);
    ASSERT_TRUE(writer.Ok());
    // A cut text is no failure: Ok() stays true and the field's offset is recorded instead.
    EXPECT_EQ(writer.CutTextOffsets().size(), c.cut ? 1u : 0u);
    for (std::size_t i = 0; i < c.kept; ++i)
        ASSERT_EQ(payload.bytes[10 + i], 'x') << i;
    for (std::size_t i = c.kept; i < c.width; ++i)
        ASSERT_EQ(payload.bytes[10 + i], 0) << i;
    EXPECT_EQ(payload.bytes[10 + c.width], 0x77) << "the text overflowed its field";

    PayloadReader reader(payload);
    EXPECT_EQ(reader.ReadText(10, c.width), std::string(c.kept, 'x'));
}

// The limit lies between 49 and 50 characters in a field of 50: 49 leave room for the terminator,
// 50 lose one. A field of one byte holds the terminator alone and so reads back as an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, PayloadTextTest,
                         ::testing::Values(TextCase{"empty", 50, 0, 0, false},
                                           TextCase{"fits", 50, 20, 20, false},
                                           TextCase{"one short of width", 50, 49, 49, false},
                                           TextCase{"exactly width", 50, 50, 49, true},
                                           TextCase{"far too long", 4, 300, 3, true},
                                           TextCase{"one byte field", 1, 5, 0, true}));

TEST(PayloadWriterTest, AFieldPastThePayloadIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers, and each
        // case can be given its own new writer.
        void (*write)(PayloadWriter&);
    };
    // Most cases end at 544, one byte too far: 540 + 4, 536 + 8, 543 + 1 and 500 + 44. The huge
    // offset plus 2 wraps round to 0, so a check that simply added offset and size would let it
    // through. A text of width 0 has no room even for its terminator.
    const Case cases[] = {
        {"int32 at 540", [](PayloadWriter& w) { w.I32(540, -1); }},
        {"int64 at 536", [](PayloadWriter& w) { w.I64(536, -1); }},
        {"uint8 at 543", [](PayloadWriter& w) { w.U8(543, 0xFF); }},
        {"huge offset", [](PayloadWriter& w) { w.U16(std::numeric_limits<std::size_t>::max() - 1, 0xFFFF); }},
        {"text reaching 543", [](PayloadWriter& w) { w.Text(500, 44, "abc"); }},
        {"text of width 0", [](PayloadWriter& w) { w.Text(10, 0, "abc"); }},
        {"slots past the end",
         [](PayloadWriter& w) {
             // The three values alone would end at 536, but all seven slots count: 530 + 7 * 2 is
             // 544, so the call is refused.
             w.Slots(530, 2, 7, {1, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        _payload payload;
        PayloadWriter writer(payload, 7);
        // Covers bytes 539 to 542 with ones. A refused write that had stored the part that still
        // fits would change them.
        writer.I32(539, 0x01010101);  // the last int32 that fits
        ASSERT_TRUE(writer.Ok());
        c.write(writer);
        EXPECT_FALSE(writer.Ok()) << c.name;
        EXPECT_FALSE(writer.Error().empty()) << c.name;
        EXPECT_EQ(At(payload, 539, 4), (Bytes{1, 1, 1, 1})) << c.name;
        EXPECT_TRUE(ZeroFrom(payload, 543)) << c.name;
        EXPECT_EQ(At(payload, 2, 8), Bytes(8, 0)) << c.name;
    }
}

TEST(PayloadWriterTest, ListsAreRefusedWhenTheyDoNotFitOrWrapTheirCount) {
    struct Case {
        const char* name;
        std::size_t entries;
        bool counted;
        std::size_t firstOffset;
        bool ok;
    };
    // 133 four-byte entries fit from offset 11 (11 + 133 * 4 = 543); 134 do not.
    const Case cases[] = {
        {"counted, fits exactly", 133, true, 11, true},
        {"counted, one too many", 134, true, 11, false},
        {"uncounted, fits exactly", 134, false, 7, true},
        {"uncounted, one too many", 135, false, 7, false},
        {"empty counted", 0, true, 11, true},
    };
    for (const Case& c : cases) {
        _payload payload;
        PayloadWriter writer(payload, 68);
        // Entries of -1 have no zero byte, so even a single entry written by a refused list is
        // noticed.
        std::vector<int> list(c.entries, -1);
        if (c.counted) {
            writer.CountedList(10, c.firstOffset, 4, list);
        } else {
            writer.List(c.firstOffset, 4, list);
        }
        EXPECT_EQ(writer.Ok(), c.ok) << c.name;
        if (!c.ok) {
            // Starting at 2 includes the count byte at 10: a refused list must not leave a count
            // behind without its entries.
            EXPECT_TRUE(ZeroFrom(payload, 2)) << c.name << ": a refused list wrote bytes";
        } else if (c.counted) {
            EXPECT_EQ(payload.bytes[10], c.entries) << c.name;
        }
    }

    // A count byte holds at most 255 entries, even where two-byte entries would fit.
    _payload payload;
    PayloadWriter narrow(payload, 1);
    // 256 two-byte entries would end at 3 + 512 = 515, so there is space enough and only the count
    // is at fault. Stored in one byte, 256 would become 0 and the reader would see an empty list.
    narrow.CountedList(2, 3, 2, std::vector<int>(256, 1));
    EXPECT_FALSE(narrow.Ok());
    EXPECT_EQ(payload.bytes[2], 0) << "the count wrapped";
    PayloadWriter full(payload, 1);
    full.CountedList(2, 3, 2, std::vector<int>(255, 1));
    EXPECT_TRUE(full.Ok());
    EXPECT_EQ(payload.bytes[2], 255);
}

TEST(PayloadWriterTest, SlotsKeepTheirNumberWhateverTheList) {
    _payload payload;
    PayloadWriter writer(payload, 11);
    // Nine values for seven slots: the last two are dropped and the writer stays Ok. Unlike the
    // lists, slots have a fixed extent, here 10 to 23, so extra values cannot run into the next
    // field.
    writer.Slots(10, 2, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(writer.Ok());
    EXPECT_EQ(At(payload, 10, 14), (Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}));
    EXPECT_TRUE(ZeroFrom(payload, 24));

    // A new writer on the same payload clears the earlier slots, and an empty list then leaves all
    // seven at zero.
    PayloadWriter empty(payload, 11);
    empty.Slots(10, 2, 7, {});
    EXPECT_TRUE(ZeroFrom(payload, 2));
}

TEST(PayloadReaderTest, ReadsPastThePayloadGiveZeroAndMarkTheReader) {
    _payload payload;
    std::memset(payload.bytes, 0xFF, sizeof(payload.bytes));
    PayloadReader reader(payload);
    // 539 is the last offset with four bytes left. At 540 three bytes of 0xFF remain, but the
    // reader returns 0 and not a value made from part of the field.
    EXPECT_EQ(reader.ReadI32(539), -1);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.ReadI32(540), 0);
    EXPECT_FALSE(reader.Ok());

    // A separate reader, because the first one is already marked as failed and could not show that
    // the text read fails by itself.
    PayloadReader texts(payload);
    EXPECT_EQ(texts.ReadText(540, 10), "");
    EXPECT_FALSE(texts.Ok());
}

TEST(PayloadReaderTest, ATextWithoutItsTerminatorStopsAtTheFieldEnd) {
    _payload payload;
    std::memset(payload.bytes, 'y', sizeof(payload.bytes));
    PayloadReader reader(payload);
    // A field filled to its full width is accepted and gives all 50 characters, although the
    // writer would keep only 49. The second read ends exactly at 533 + 10 = 543.
    EXPECT_EQ(reader.ReadText(2, 50), std::string(50, 'y'));
    EXPECT_EQ(reader.ReadText(533, 10), std::string(10, 'y'));
    EXPECT_TRUE(reader.Ok());
}

TEST(PayloadReaderTest, CountsFromOutsideAreCutToWhatFits) {
    _payload payload;
    std::memset(payload.bytes, 0, sizeof(payload.bytes));
    payload.bytes[4] = 250;  // claims 250 four-byte entries from offset 5: only 134 fit
    // Sets only the low byte of each entry, so the list reads 1, 2 and so on up to 134. The last
    // entry shows that none was skipped or shifted.
    for (std::size_t k = 0; k < 134; ++k)
        payload.bytes[5 + 4 * k] = static_cast<std::uint8_t>(k + 1);
    PayloadReader reader(payload);
    std::vector<int> list;
    reader.CountedList(4, 5, 4, list);
    EXPECT_TRUE(reader.Clamped());
    ASSERT_EQ(list.size(), 134u);
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 134);
    EXPECT_TRUE(reader.Ok()) << "clamping is not a failure: nothing was read out of bounds";

    PayloadReader counts(payload);
    EXPECT_EQ(counts.ClampCount(10, 5, 4), 10u);
    EXPECT_FALSE(counts.Clamped());
    // From 500 there are 43 bytes left, which is room for three entries of 12. At 543 nothing is
    // left. The offset 9999 lies past the end, where an unsigned 543 - offset would wrap to a huge
    // number, so it has to give 0 as well.
    EXPECT_EQ(counts.ClampCount(1000000, 500, 12), 3u);
    EXPECT_EQ(counts.ClampCount(5, 543, 1), 0u);
    EXPECT_EQ(counts.ClampCount(5, 9999, 1), 0u);
    EXPECT_TRUE(counts.Clamped());
}

TEST(PayloadReaderTest, UncountedListsReadToTheEndAndDropTrailingZeros) {
    _payload payload;
    PayloadWriter writer(payload, 69);
    // With no count stored, the reader takes entries up to the end of the payload and then drops
    // the zeros at the back. The 0 before the 8 survives because a non-zero entry follows; a list
    // that itself ended in 0 would come back shorter.
    writer.List(6, 4, {5, -1, 0, 8});
    ASSERT_TRUE(writer.Ok());
    PayloadReader reader(payload);
    std::vector<int> list;
    reader.List(6, 4, list);
    EXPECT_EQ(list, (std::vector<int>{5, -1, 0, 8}));

    _payload slotted;
    PayloadWriter slots(slotted, 11);
    // The zero in the second slot keeps its place, while the empty slots at the back are dropped.
    // 0xFFFF comes back as 65535 and not as -1: two-byte entries are read as unsigned.
    slots.Slots(10, 2, 7, {3, 0, 0xFFFF, 0, 0});
    PayloadReader slotReader(slotted);
    std::vector<int> items;
    slotReader.Slots(10, 2, 7, items);
    EXPECT_EQ(items, (std::vector<int>{3, 0, 0xFFFF}));
    EXPECT_FALSE(slotReader.Clamped());
    EXPECT_TRUE(slotReader.Ok());
}
