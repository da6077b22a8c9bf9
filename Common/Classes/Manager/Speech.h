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

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Engine/Base/Geometry.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace ESpeechType {
enum EStatus : int { Speech = 0, Info = 1, Alert = 2 };
}  // namespace ESpeechType

class Speech : public LayoutModel {
public:
    static constexpr const char* kStartTimeline = "TextBubbleStart";
    static constexpr const char* kEndTimeline = "TextBubbleEnd";

    static Speech* create();
    ~Speech() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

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
    bool IsAutoClose() const { return m_autoClose; }
    // The quadrant of the bubble's present position (origin at the window centre): 1 right and not
    // above, 2 left and not above, 3 right and above, 4 left and above.
    int GetQuadrant() const;
    // The quadrant of a point of the play layer.
    static int QuadrantOf(const engine::Vec2& point);
    // The nodes of quadrant 1..4 (null for another quadrant, or when the file has none).
    engine::Label* GetTextLabel(int quadrant) const;
    engine::Sprite* GetBubble(int quadrant) const;
    engine::Node* GetInfoNode(int quadrant) const;
    engine::Node* GetAlertNode(int quadrant) const;
    engine::Node* GetSpeechNode(int quadrant) const;

private:
    void show();
    // Over the followed node, then the variant of the quadrant.
    void UpdatePosition();
    // Speech: only the bubble of the quadrant shows. Info and alert: only the info (or alert) node and
    // the text node of the quadrant show.
    void refreshBubbleDirection();
    void onTimelineEnded(const std::string& name) override;

    int m_runningId = -1;
    ESpeechType::EStatus m_kind = ESpeechType::Speech;
    engine::Node* m_owner = nullptr;  // retained
    float m_duration = 0.0f;
    float m_timer = 0.0f;
    float m_delay = 0.0f;
    bool m_autoClose = false;
    bool m_waiting = false;
    engine::Sprite* _sBubble[4] = {};
    engine::Label* _tSpeech[4] = {};
    engine::Node* _nInfo[4] = {};
    engine::Node* _nAlert[4] = {};
    engine::Node* _nSpeech[4] = {};
};

class SpeechLoader : public engine::LayoutNodeLoader {
public:
    static SpeechLoader* loader();
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};
