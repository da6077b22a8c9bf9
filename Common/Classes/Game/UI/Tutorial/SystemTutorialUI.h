// The system tutorial overlay: a transparent layer a screen puts above everything else, which shows the
// "systemtutorial" rows of the current tutorial type one step at a time (a text box, an arrow, a pointing
// hand or a blinking pointer at a screen point) and tells the screen when the type's last step is done.
//
// The current type, step and step-complete flag are process-wide, so that a tutorial runs on across
// screens and scenes: a screen may start a type and the next one read it and go on. The overlay knows
// nothing of the screens below it: each screen decides which type to start, which of its own buttons
// stay usable, when the player's action completes a step and what follows a completed type.
//
// Taps: only a text-box step (kind 0) of a visible overlay claims a tap (and swallows it); the tap, and
// the confirm button, advance unless a tutorial question is open (the hold check) or the pass button was
// pressed. Every other kind lets taps through to the screen below. The pass button completes the type
// at once, so that a player who passes is never left on a step that takes no taps.
//
// Layout "common/ccbi/TutorialText.ccbi", loader "TutorialText". GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine

// ESystemTutorialType::Type: the tutorial types, the keyword column of "systemtutorial".
namespace ESystemTutorialType {
enum Type {
    None = -1,
    Start = 0,
    Scenario2 = 43,
    S3Lobby = 70,
    GameRoomUI = 71,
    Unnamed73 = 73,
    Scenario3 = 79,
    Scenario4 = 88,
};
}  // namespace ESystemTutorialType

class SystemTutorialUI : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/TutorialText.ccbi";
    static constexpr const char* kLoaderName = "TutorialText";
    static constexpr int kTopZOrder = 2147483647;

    // The display kind of a step.
    enum Kind {
        kTextBox = 0,
        kPointer = 1,
        kTextWithConfirm = 2,
        kBlinkArrow = 3,
        kBlinkHand = 4,
        kNothing = 5
    };

    // ---- process-wide values
    static inline int _tutorialType = ESystemTutorialType::None;
    static inline int _step = 0;
    static inline bool _stepComplete = false;

    // A new type starts at its first step, not complete; starting the current type again changes nothing.
    static void Start(int type);
    // No type is current (the step-complete flag stays).
    static void Finish();
    static void GiveUp() { Finish(); }
    // False for no type and for type 73.
    static bool IsProcessing();
    // The rows of a type ("systemtutorial").
    static int GetCountFromType(int type);
    // While it answers true the overlay takes no taps (the match's tutorial questions are open).
    static void SetHoldCheck(std::function<bool()> check) { s_holdCheck = std::move(check); }

    static SystemTutorialUI* create();
    // Reads the overlay's layout for the owner; not yet added to any parent. hidePass: no pass button
    // (the scripted matches).
    static SystemTutorialUI* Load(engine::Node* owner, bool hidePass);

    ~SystemTutorialUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the overlay and the current step.
    void Begin();
    // The next step: the type's completion after its last row; redisplay shows the new step.
    void Next(bool redisplay);
    void Refresh();
    void StepComplete();
    void SetPopUp(int picture, const std::string& title, const std::string& content,
                  const engine::Vec2& point, float angle, int kind);
    void SetArrowPosition(const engine::Vec2& point, float angle);
    void Resume();

    void onConfirm(engine::Ref* sender, engine::ControlEvent event);
    void onTutorialPass(engine::Ref* sender, engine::ControlEvent event);
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    int GetKind() const { return m_kind; }
    bool IsPassed() const { return m_pass; }
    const std::string& GetLastTimeline() const { return m_timeline; }
    // The screen point the current step points at.
    const engine::Vec2& GetPoint() const { return m_point; }
    engine::Label* GetTitleLabel() const { return _titleLabel; }
    engine::Label* GetContentLabel() const { return _contentLabel; }
    engine::ControlButton* GetConfirmButton() const { return _confirmButton; }
    engine::ControlButton* GetPassButton() const { return _btnTutorialPass; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    SystemTutorialUI() = default;
    bool Held() const;
    void onTimelineEnded(const std::string& name);

    static inline std::function<bool()> s_holdCheck;

    engine::Size m_windowSize;
    int m_kind = kNothing;
    bool m_pass = false;
    bool m_hidePass = false;
    bool m_claimed = false;
    std::string m_timeline;
    engine::Vec2 m_point;
    engine::LayoutAnimationManager* m_animations = nullptr;

    engine::Node* _boxNode = nullptr;
    engine::Sprite* _imageSprite[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Label* _titleLabel = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::Node* _arrowNode = nullptr;
    engine::Node* _pointNode = nullptr;
    engine::ControlButton* _confirmButton = nullptr;
    engine::ControlButton* _btnTutorialPass = nullptr;
    engine::Node* _nodeSkipButton = nullptr;
    engine::Label* _tSkip = nullptr;
};
