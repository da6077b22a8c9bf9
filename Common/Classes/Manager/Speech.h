// A speech bubble over a node of the board (usually a player's piece), read from a layout file whose
// root declares the class "Speech". SpeechManager builds it, sets its owner node and text and starts it;
// the bubble waits out its delay hidden, shows itself at its owner's point with "TextBubbleStart",
// follows the owner every frame, runs "TextBubbleEnd" after its duration when it closes by itself, and
// at the end of "TextBubbleEnd" hides itself and hands itself back (SpeechManager::Remove).
//
// The bubble keeps one reference to its owner, so a bubble that outlives its piece reads nothing freed.
// GL thread only.
#pragma once

#include <string>

#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ESpeechType {
enum EStatus : int { Speech = 0, Info = 1, Alert = 2 };
}  // namespace ESpeechType

class Speech : public engine::Layer,
               public engine::LayoutMemberAssigner,
               public engine::LayoutSelectorResolver,
               public engine::LayoutNodeListener {
public:
    static constexpr const char* kStartTimeline = "TextBubbleStart";
    static constexpr const char* kEndTimeline = "TextBubbleEnd";

    static Speech* create();
    ~Speech() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    void onExit() override;

    int GetRunningId() const { return m_runningId; }
    void SetRunningId(int id) { m_runningId = id; }
    ESpeechType::EStatus GetKind() const { return m_kind; }
    void SetKind(ESpeechType::EStatus kind) { m_kind = kind; }
    // The node followed (retained); null clears it.
    void SetOwner(engine::Node* owner);
    engine::Node* GetOwner() const { return m_owner; }
    // Every text label of the bubble shows the text.
    void SetSpeechText(const std::string& text);

    // With a positive delay the bubble stays hidden until that much Update time has passed; otherwise
    // it shows at once. With autoClose it closes duration seconds after it showed.
    void Start(bool autoClose, float duration, float delay);
    void Update(float dt);
    // Runs the closing timeline.
    void Stop();

    bool IsWaiting() const { return m_waiting; }
    const std::string& GetCurrentTimeline() const { return m_timeline; }
    engine::LayoutAnimationManager* GetAnimations() const { return m_animations; }
    // The quadrant of the bubble's present position (origin at the window centre): 1 right and not
    // above, 2 left and not above, 3 right and above, 4 left and above.
    int GetQuadrant() const;
    engine::Label* GetTextLabel(int quadrant) const;
    engine::Sprite* GetBubble(int quadrant) const;

private:
    void show();
    void UpdatePosition();
    void refreshBubbleDirection();
    bool runAnimation(const std::string& name);
    void onTimelineEnded(const std::string& name);

    int m_runningId = -1;
    ESpeechType::EStatus m_kind = ESpeechType::Speech;
    engine::Node* m_owner = nullptr;  // retained
    float m_duration = 0.0f;
    float m_timer = 0.0f;
    float m_delay = 0.0f;
    bool m_autoClose = false;
    bool m_waiting = false;
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    engine::Sprite* _sBubble[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Label* _tSpeech[4] = {nullptr, nullptr, nullptr, nullptr};
};

class SpeechLoader : public engine::LayoutNodeLoader {
public:
    static SpeechLoader* loader();
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};
