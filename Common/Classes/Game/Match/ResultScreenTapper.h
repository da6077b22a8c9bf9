// The person at the screens that end a match, for a run without a hand on the screen: once the rules
// have ended the match it looks, each frame, at the screens under the play layer that read their
// members from a layout (IBoundMemberList) and taps, through the engine's touch dispatch as a finger
// would, the button a player presses to go on: the OK of a notice, of the rank-up or of the cube reward,
// a bowl of the reward casino and then its finish, the way back to the lobby of a result, the decline of a
// scenario's closing question (retry, more rounds for gold). A button is tapped once it has been shown
// and switched on for kReactionFrames frames in a row; of several, the one of the screen found last (the
// one on top).
//
// Before each tap it reports the screen's figures: the text of every label of that screen on show.
// GL thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ControlButton;
class Node;
}  // namespace engine

class ResultScreenTapper {
public:
    static constexpr int kReactionFrames = 30;

    // The screen (its popup kind, or 0 for a layer inside it), the member tapped, and the shown labels'
    // member names with their texts, in the screen's order.
    using Report = std::function<void(int kind, const std::string& member,
                                      const std::vector<std::pair<std::string, std::string>>& labels)>;

    ResultScreenTapper() = default;
    ~ResultScreenTapper();
    ResultScreenTapper(const ResultScreenTapper&) = delete;
    ResultScreenTapper& operator=(const ResultScreenTapper&) = delete;

    void SetReport(Report report) { m_report = std::move(report); }
    // A report as a transcript's line: "screen KIND: MEMBER="TEXT" ... -> TAPPED" (no kind for 0).
    static std::string Line(int kind, const std::string& member,
                            const std::vector<std::pair<std::string, std::string>>& labels);
    // One frame: looks under root and taps when a button has waited long enough.
    void Update(engine::Node* root);
    void Reset();
    int Taps() const { return m_taps; }

    // The buttons a player presses to go on, by member name, most wanted first.
    static const std::vector<std::string>& ButtonNames();

private:
    engine::ControlButton* m_waiting = nullptr;  // retained while it waits
    int m_frames = 0;
    int m_taps = 0;
    Report m_report;
};
