// The speech bubble of a seat panel: what a player's move or cell did (a warning, an artifice, a shop, a
// dice event, a stat change). It exists twice, a right-hand and a left-hand copy; only the side of the
// panel's UI position shows (1 and 2 the right, 0 and 3 the left).
//
// Every show makes the bubble visible, stores its kind, duration and elapsed 0, sets the parts of its
// variant, shows its side and runs "TextBubbleStart"; then the kind's middle timeline, then
// "TextBubbleEnd", after which the bubble hides (each step on the end of the one before):
//   0 inform, 1 one-more, 11 idle and others  "TextBubble"
//   2 dice event "TextBubbleDiceEvent", 3 artifice "TextBubbleStratagy", 4 warning "TextBubbleWarning",
//   5 upgrade shop "TextBubbleUpgrade", 6 warp shop "TextBubbleWarp", 7 recruiting "TextBubbleRecruiting",
//   8 and 9 library "TextBubbleLibrary", 10 recovery and poison centres "TextBubbleRecovery".
// HideSpeech lets a bubble shown with a positive duration finish its chain (its elapsed time does not
// advance, so it is never cut short); a bubble of duration 0 ends at once.
//
// Layout "common/ccbi/Z_InGameTextBubble.ccbi", which it shares with the board's info and alert bubbles:
// the file's root declares the board bubble's class, so the loader takes that name too, and the HUD's
// nodes carry node names, not member names, so that each of the two readers binds only its own nodes
// (the board bubble's members are taken here and left alone).
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InGameUISpeech : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_InGameTextBubble.ccbi";
    static constexpr const char* kLoaderName = "InGameUISpeech";
    // The class the shared file's root declares.
    static constexpr const char* kSharedClassName = "Speech";
    static constexpr int kIdleKind = 11;
    static constexpr float kHideHold = 3.5f;

    enum Kind {
        kInform = 0,
        kOnemore = 1,
        kDiceEvent = 2,
        kArtifice = 3,
        kWarning = 4,
        kUpgradeShop = 5,
        kWarpShop = 6,
        kRecruiting = 7,
        kLibraryPower = 8,
        kLibraryIntellect = 9,
        kRecovery = 10,
    };
    enum Side { kRight = 0, kLeft = 1 };

    // The nodes of one side.
    struct Parts {
        engine::Node* root = nullptr;
        engine::Sprite* bubble = nullptr;
        engine::Label* text = nullptr;
        engine::Sprite* onemore = nullptr;
        engine::Sprite* artifice = nullptr;
        engine::Sprite* inform = nullptr;
        engine::Sprite* statIcon = nullptr;
        engine::Node* siren = nullptr;
        engine::Node* stratagy = nullptr;
        engine::Label* title = nullptr;
        engine::Label* body = nullptr;
    };

    static InGameUISpeech* create();
    static InGameUISpeech* Load(engine::Ref* owner);
    ~InGameUISpeech() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;

    // Kind 11; the position kept; both bubbles tinted with the colour's main colour (none above 3);
    // both sides, title-and-body parts and sirens hidden.
    void InitSpeech(int colour, int uiPosition);

    void ShowSpeechInform(const std::string& text, float seconds);
    void ShowSpeechOnemore(const std::string& text, float seconds);
    void ShowSpeechWarning(const std::string& text, float seconds);
    void ShowSpeechDiceEvent(const std::string& text, const std::string& picture, float seconds);
    // kind: 5 upgrade, 6 warp, 7 recruiting cell.
    void ShowSpeechShop(int kind, const std::string& title, const std::string& text,
                        const std::string& picture, float seconds);
    void ShowSpeechRecruiting(const std::string& title, const std::string& text, const std::string& picture,
                              float seconds);
    // kind: 8 power, 9 intellect (the library), 10 health (the recovery and poison centres).
    void ShowSpeechStatUp(int kind, const std::string& title, const std::string& text, float seconds);
    // The "artifice" row of the id: its name, description and picture.
    void ShowSpeechArtifice(int artificeId, float seconds);
    void HideSpeech();

    // The middle timeline of a kind.
    static const char* MiddleTimelineOf(int kind);
    // The side of a UI position.
    static Side SideOf(int uiPosition) { return uiPosition == 1 || uiPosition == 2 ? kRight : kLeft; }

    int GetKind() const { return m_kind; }
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }
    int GetUiPosition() const { return m_uiPosition; }
    const Parts& GetParts(Side side) const { return m_parts[side]; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    InGameUISpeech() = default;
    // What a show turns on; every other part of the variants is turned off.
    enum Part {
        kPlainText = 1 << 0,
        kOnemoreMark = 1 << 1,
        kArtificePicture = 1 << 2,
        kInformMark = 1 << 3,
        kStatIcon = 1 << 4,
        kSiren = 1 << 5,
        kTitleAndBody = 1 << 6,
    };
    void Begin(int kind, float seconds, unsigned parts);
    void SetPlainText(const std::string& text);
    void SetTitleAndBody(const std::string& title, const std::string& body);
    void SetPicture(const std::string& frame);
    void ReleaseParts();

    Parts m_parts[2];
    int m_kind = kIdleKind;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    int m_uiPosition = 0;
};
