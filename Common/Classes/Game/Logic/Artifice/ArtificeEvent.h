// The artifice hand of a match: one object per artifice id, shared by every seat, and the draw at the
// artifice shop.
//
// This hand keeps no card: nothing is ever usable, a draw keeps nothing and asks nothing, and the hand
// is idle between draws. The drawing, the replace question and the usability rule of the cards come
// with the cards.
//
// GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Engine/Base/Ref.h"

class ArtificeEvent : public engine::Ref {
public:
    static constexpr int kArtificeCount = 17;
    // Hand states.
    enum State { kReplaceQuestion = 1, kReplacePending = 2, kHandled = 3, kIdle = 4 };

    ArtificeEvent() = default;
    ~ArtificeEvent() override = default;

    // Keeps the writer and makes the seventeen card objects, in id order.
    void Initialize(std::shared_ptr<WritableGameDataAccessor> writer);
    // Gives every card the match's objects.
    void SetGameObjectSet(const _GAMEOBJECT_SET* set);
    // Clear(), then drops the cards and the writer.
    void Destroy();
    // Releases the question popup; the hand becomes idle.
    void Clear();

    bool CheckUsable(int id, int time) const;
    // The card object of id for the user when it is usable at that time; empty otherwise.
    std::shared_ptr<Artifice> Use(int user, int id, int time);
    // The same for the card the user holds.
    std::shared_ptr<Artifice> UseForDefence(int user, int time);
    // A drawn card: false when it must be used at once; true when it was kept (or a replace question
    // is pending, hand state 2).
    bool Obtain(int user, int id);
    void ShowTakingMessage(int id, int user);
    void ShowReplaceQuestion(int newId, int heldId);
    // 0 while idle, 1 while busy with a draw.
    int Update(float dt);
    void ReleasePopUp() {}

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool GetReplaceAnswer() const { return m_replace; }
    // The card object of an id 1..17; null outside.
    std::shared_ptr<Artifice> GetArtifice(int id) const;

private:
    int m_state = kIdle;
    std::vector<std::shared_ptr<Artifice>> m_artifices;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    bool m_replace = false;
};
