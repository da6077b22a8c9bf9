// The base of the four artifice presentations (the card played, and the swapped, taken and degraded
// fortress): each closes itself with its close code when its "effect" timeline ends, or at once on
// "ArtificeEnd", and shows lord portraits "UI_char_2_<resource>[suffix].png".
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class ArtificeAlertBase : public MatchPopUpBase {
public:
    static constexpr const char* kArtificeEndNotification = "ArtificeEnd";

    bool init() override;
    void onExit() override;

    // The close: the close code, posted unless notify-on-close was cleared.
    void AlertCallBack();

protected:
    ArtificeAlertBase(int kind, int openCode) : MatchPopUpBase(kind, openCode) {}

    // The portrait of a lord with a suffix ("", "_01", "_02").
    static void SetPortrait(engine::Sprite* sprite, int lordId, const char* suffix);
    void OnAnimationEnd(const std::string& name) override;

private:
    void onArtificeEnd(engine::Ref*);
    bool m_closed = false;
};

// The costume nodes of one side (hat and cloth under their holder).
struct ArtificeCostume {
    engine::Node* holder = nullptr;
    engine::Sprite* hat = nullptr;
    engine::Sprite* cloth = nullptr;
};
