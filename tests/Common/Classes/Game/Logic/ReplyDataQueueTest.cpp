// The reply queue: honest replies of one kind in a row are all kept, only the very record already at
// the end is refused, Pop takes the head alone, and an empty queue answers kind 36.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/ReplyDataQueue.h"

namespace {

using Element = ReplyDataQueue::_ELEMENT;

Element Make(EReply::Type kind) {
    // Each call allocates a fresh record, so two elements of one kind still differ in their data
    // pointer. The payload type is the same for each kind; these tests look only at the kind and
    // the pointer.
    return Element{kind, std::make_shared<CancelReplyData>()};
}

// Takes the queue by value, so the popping drains the parameter and the caller's queue can still
// be checked afterwards. Kinds 6 and 4 give "6 4 ", trailing space included.
std::string Kinds(ReplyDataQueue queue) {
    std::string out;
    for (Element e = queue.Pop(); e.kind != EReply::Empty; e = queue.Pop())
        out += std::to_string(e.kind) + " ";
    return out;
}

struct PutCase {
    const char* name;
    std::vector<EReply::Type> before;
    bool sameRecordAsLast;  // put the last queued record again
    // Ignored when sameRecordAsLast is set, since the last element is then put again as it is.
    EReply::Type kind;
    bool stored;
    const char* after;
};

class ReplyDataQueuePut : public ::testing::TestWithParam<PutCase> {};

TEST_P(ReplyDataQueuePut, KeepsHonestRepliesAndRefusesOnlyTheSameRecord) {
    const PutCase& c = GetParam();
    ReplyDataQueue queue;
    Element last;
    for (EReply::Type kind : c.before) {
        last = Make(kind);
        ASSERT_TRUE(queue.Put(last));
    }
    // A case that repeats the last record needs a non-empty before list, otherwise last is still a
    // default Element.
    const Element next = c.sameRecordAsLast ? last : Make(c.kind);
    EXPECT_EQ(queue.Put(next), c.stored) << c.name;
    EXPECT_EQ(Kinds(queue), c.after) << c.name;
}

// The expected texts hold the enum's numbers: TurnSync 22, TaxPayment 6, FortressMng 5, Cancel 4.
// Tests are named by index because gtest names may not contain the spaces used in the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyDataQueuePut,
    ::testing::Values(
        PutCase{"into an empty queue", {}, false, EReply::TurnSync, true, "22 "},
        PutCase{"a second honest turn sync", {EReply::TurnSync}, false, EReply::TurnSync, true, "22 22 "},
        PutCase{"another fortress reply after [6, 6, 5]",
                {EReply::TaxPayment, EReply::TaxPayment, EReply::FortressMng},
                false,
                EReply::FortressMng,
                true,
                "6 6 5 5 "},
        PutCase{"the same record again", {EReply::TaxPayment}, true, EReply::TaxPayment, false, "6 "},
        PutCase{"another kind", {EReply::TaxPayment}, false, EReply::Cancel, true, "6 4 "}),
    [](const ::testing::TestParamInfo<PutCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ReplyDataQueue, PopTakesTheHeadAloneAndCopiesOfItsRecord) {
    ReplyDataQueue queue;
    const Element toll = Make(EReply::TaxPayment);
    queue.Put(toll);
    queue.PutFront(toll);  // a copy of the same record directly behind the head
    queue.Put(Make(EReply::TaxPayment));
    queue.Put(Make(EReply::FortressMng));
    // The queue holds toll, toll, another 6 and a 5. This one Pop removes both toll entries, so
    // four become two.
    const Element first = queue.Pop();
    EXPECT_EQ(first.kind, EReply::TaxPayment);
    EXPECT_EQ(first.data, toll.data);
    EXPECT_EQ(queue.Size(), 2u) << "the honest second toll stays";
    EXPECT_EQ(Kinds(queue), "6 5 ");
}

TEST(ReplyDataQueue, PutFrontInsertsEvenBeforeTheSameKind) {
    ReplyDataQueue queue;
    queue.Put(Make(EReply::TurnSync));
    const Element front = Make(EReply::TurnSync);
    queue.PutFront(front);
    // Both elements have the same kind, so only the record pointer shows which one is in front.
    EXPECT_EQ(queue.First().data, front.data);
    EXPECT_EQ(queue.Size(), 2u);
}

TEST(ReplyDataQueue, AnEmptyQueueAnswersKind36) {
    ReplyDataQueue queue;
    EXPECT_EQ(queue.First().kind, EReply::Empty);
    EXPECT_EQ(queue.First().data, nullptr);
    // Kinds relies on this answer to end its loop.
    EXPECT_EQ(queue.Pop().kind, EReply::Empty);
    queue.Put(Make(EReply::Cancel));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Pop().kind, EReply::Empty);
}

}  // namespace
