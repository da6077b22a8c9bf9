// How the match is won (popup kind 28, "PopUp" 58 open; 59 on its timed close, posted only with
// notify-on-close): up to three condition lines from the match's "singlescenario" row, each built
// from a text with its target value and the progress reached, and the turn limit. Lines appear at
// once or one per second; the popup closes itself after the owner's time.
//
// Every text from the tables goes through the checked formatter; a recruiting target of 0 shows 0 %
// instead of dividing by it. A row's real conditions are shown in their order even when an empty
// slot (kind 16) comes before one.
//
// Layout "common/ccbi/WinningConditionPopUp.ccbi", loader "WinningConditionPopUp"; the lines are
// WinningConditionItem. GL thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

struct _SINGLESCENARIO_DATA;

class WinningConditionPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 28;
    static constexpr int kOpenCode = 58;
    static constexpr int kWinningKinds = 16;
    static constexpr int kNoCondition = 16;

    static WinningConditionPopUp* create();
    bool init() override;
    void onExit() override;

    // The progress per winning kind (the HUD's table); zeros unless set.
    void SetWinnigCount(const std::vector<int>& counts);
    void SetPopUp(float closeDelay, int gameId, bool oneAtATime,
                  const std::vector<std::string>& fortressNames, bool notify);
    // The HUD's opening of a popup the factory made (kind 28): its counts, every line at once, closing
    // after 2 seconds without a close code. False when it is not this popup.
    static bool SetUpFromHud(engine::Node* popUp, const std::vector<int>& counts,
                             const std::vector<std::string>& fortressNames, int gameId);
    static constexpr float kHudSeconds = 2.0f;

    // The finished text of a condition slot of the row (empty for kinds 4 and 15 up).
    std::string WinnigText(int slot) const;
    // The text of one condition: its kind and value from the row, the progress reached, the game id,
    // the fortress names and the map's important-fortress count.
    static std::string ConditionText(int kind, int value, int count, int gameId,
                                     const std::vector<std::string>& fortressNames, int importantFortresses);
    // The row's slots that hold a condition (kind other than 16), in order.
    static std::vector<int> ConditionSlots(const int (&kinds)[3]);
    // The pieces of a text cut at "^", in the order the current language lays them out.
    static std::vector<std::string> Pieces(const std::string& text);
    int GetConditionCount() const { return m_conditionCount; }
    int GetLinesShown() const { return m_nextLine; }

private:
    WinningConditionPopUp();
    const _SINGLESCENARIO_DATA* Row() const;
    void SetWinningItem(int line);
    engine::Vec2 WinningItemPosition(int count, int line) const;
    void WinningConditionUpdate(float);
    void PopUpNotiCallBack(float);

    std::array<engine::Node*, 3> m_containers{};
    std::array<engine::Node*, 3> m_anchors3{};
    std::array<engine::Node*, 2> m_anchors2{};
    engine::Node* _nPos_Condition_1_1 = nullptr;
    engine::Label* _tMaxTurn = nullptr;
    int m_nextLine = 0;
    int m_conditionCount = 0;
    std::vector<int> m_conditionSlots;  // the row's slots that hold a condition, in order
    int m_gameId = 0;
    std::vector<std::string> m_names;
    std::vector<int> m_counts = std::vector<int>(kWinningKinds, 0);
    bool m_closed = false;
};
