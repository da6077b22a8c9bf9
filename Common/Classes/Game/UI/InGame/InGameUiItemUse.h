// A badge of the match HUD: an active game item on a seat panel, the artifice tag, or the auto-play
// banner. Read from "common/ccbi/Z_InGameUiItemUse.ccbi" (loader "InGameUiItemUse").
//
// Kinds and what Play runs: 1 ginseng, 2 manifesto and 6 double-lap bonus show their picture and play
// "item"; 3 another player's artifice "stratagy"; 4 the local player's own, named artifice
// "stratagyme"; 5 the auto-play banner "AutoPlay"; 0 is empty (the badge hidden).
//
// Play state: 0 idle -> 1 playing (Play) -> 2 complete (the end of its timeline, on a later tick) ->
// 0 (Set). The seat panel polls IsComplete every frame and refills its slots.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InGameUiItemUse : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_InGameUiItemUse.ccbi";
    static constexpr const char* kLoaderName = "InGameUiItemUse";

    struct GameItemType {
        enum Type {
            Empty = 0,
            Ginseng = 1,
            Manifesto = 2,
            Artifice = 3,
            MyArtifice = 4,
            AutoPlay = 5,
            DoubleLapBonus = 6,
        };
    };
    enum PlayState { kIdle = 0, kPlaying = 1, kComplete = 2 };

    static InGameUiItemUse* create();
    static InGameUiItemUse* Load(engine::Ref* owner);
    // The same file, for the HUD's auto-play banner.
    static InGameUiItemUse* LoadAutoPlayItem(engine::Ref* owner);
    ~InGameUiItemUse() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // Remembers the previous kind and stores the new one; play state 0; the three pictures hidden; the
    // auto-play caption set; kinds 1, 2 and 6 show their picture and run "itemDefault"; kinds 3, 4 and 5
    // call Play when the kind changed; visible exactly when the kind is not 0.
    void Set(int kind);
    // Runs the kind's timeline (kind 0 keeps the last one); play state 1. Nothing runs, and the state
    // stays, when there is no timeline to run.
    void Play();
    bool IsComplete() const { return m_playState == kComplete; }
    void SetArtificeName(const std::string& name);

    int GetKind() const { return m_kind; }
    int GetPreviousKind() const { return m_previousKind; }
    int GetPlayState() const { return m_playState; }
    // The timeline a kind plays ("" for 0 and unknown kinds).
    static const char* TimelineOf(int kind);

    engine::Sprite* GetGinseng() const { return _sGinseng; }
    engine::Sprite* GetManifesto() const { return _sManifesto; }
    engine::Sprite* GetDoubleLapBonus() const { return _sDoubleLapBonus; }
    engine::Label* GetArtificeLabel() const { return _vArtifice; }
    engine::Label* GetAutoPlayLabel() const { return _tAutoPlayingDesc; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    InGameUiItemUse() = default;
    engine::Sprite* PictureOf(int kind) const;

    engine::Sprite* _sManifesto = nullptr;
    engine::Sprite* _sGinseng = nullptr;
    engine::Sprite* _sDoubleLapBonus = nullptr;
    engine::Label* _vArtifice = nullptr;
    engine::Label* _tAutoPlayingDesc = nullptr;
    int m_kind = GameItemType::Empty;
    int m_previousKind = GameItemType::Empty;
    int m_playState = kIdle;
    std::string m_playing;  // the timeline Play started; cleared when it ends
};
