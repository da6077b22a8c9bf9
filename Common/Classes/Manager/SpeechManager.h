// The speech bubbles of a match: reads each kind's layout file once (then from memory), numbers every
// bubble it shows, updates them every frame and takes them down when their closing timeline ends.
// Bubbles are children of the layer (the play layer, not retained) at z-order 2.
//
// GL thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Manager/Speech.h"
#include "Common/Classes/Util/Singleton.h"
#include "Engine/Layout/LayoutDocument.h"

class SpeechManager : public Singleton<SpeechManager> {
public:
    static constexpr int kSpeechZOrder = 2;

    ~SpeechManager() override;

    void Initialize() override;
    // Takes every bubble off the layer, empties the layout cache, restarts the ids at 0 and forgets the
    // layer.
    void Destroy() override;

    void SetLayer(engine::Node* layer) { m_layer = layer; }
    engine::Node* GetLayer() const { return m_layer; }

    // Builds and starts a bubble of the kind over owner; its running id, or -1 when the layout cannot be
    // read into a bubble (no id used).
    int Play(ESpeechType::EStatus type, const std::string& text, engine::Node* owner, bool autoClose,
             float duration, float delay);
    // Speech::Update of every running bubble, in id order.
    void Update(float dt);
    // Takes a running bubble off the layer; nothing for any other.
    void Remove(Speech* speech);

    // "InGameTextBubble" for kind 0, "Z_InGameTextBubble" for kinds 1 and 2, else the kind-0 name.
    static std::string LayoutName(ESpeechType::EStatus type);
    int GetNextId() const { return m_nextId; }
    Speech* GetRunning(int id) const;
    std::vector<int> GetRunningIds() const;
    int GetLayoutReads() const { return m_layoutReads; }

private:
    friend class Singleton<SpeechManager>;
    SpeechManager() = default;

    Speech* Load(ESpeechType::EStatus type);

    engine::Node* m_layer = nullptr;
    std::map<int, std::shared_ptr<const engine::LayoutDocument>> m_layouts;
    std::map<int, Speech*> m_running;  // one reference each
    int m_nextId = 0;
    int m_layoutReads = 0;
};
