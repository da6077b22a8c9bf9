// The unification map screen's rules that need no screen: the campaign's total progress, where the
// scroll container stands to show a cell in the view's middle, which notice a reset press opens and
// which answer to it sends the reset.
#pragma once

#include <memory>
#include <vector>

struct _UnificationInfo;
class ConquestData;

namespace DadivEd {

// The notices a reset press opens, by tag.
enum ResetNoticeTag {
    kNoResetNotice = 0,
    kResetEnableGuide = 1,  // never unified: the reset is not offered yet
    kResetLimit = 2,        // the day's resets are used up
    kResetQuestion = 3,     // asks whether to reset
};

struct ResetNotice {
    int tag = kNoResetNotice;
    const char* textKey = "";
    int buttons = 1;
};

// The campaign's progress in percent: the sum over the account's entries of value / goal of the
// region's row, over the number of rows, times 100, kept within 0..100. An entry whose region has no
// row adds nothing; a row whose goal is 0 counts as complete (its cell shows a full bar).
float TotalProgressRate(const std::vector<std::shared_ptr<_UnificationInfo>>& entries,
                        const ConquestData* table);

// The scroll container's y that puts a cell at cellY (map coordinates) in the middle of a view
// viewHeight high, kept between viewHeight - mapHeight (the map's top at the view's top) and 0 (its
// bottom at the view's bottom). The result does not depend on where the container stands now.
float PlacedContainerY(float cellY, float viewHeight, float mapHeight);

// The notice a reset press opens.
ResetNotice ResetNoticeFor(bool unifiedOnce, int resetsUsedToday, int resetsPerDay);

// An answer reaches every screen that listens for notice answers. heldTag is the tag of the notice
// this screen holds open (kNoResetNotice when it holds none): only OK (1) on its own reset question
// sends the reset.
bool AnswerSendsReset(int heldTag, int answer);
// Whether the answer closes the held notice (OK and cancel do; anything else, or no held notice, not).
bool AnswerClosesNotice(int heldTag, int answer);

}  // namespace DadivEd
