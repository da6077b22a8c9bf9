// The board effects of a match: loads each kind's layout file (once per match, then from memory),
// numbers every effect it plays, updates them every frame, takes them down when their "play" timeline
// has ended, and keeps the soldier-number effects (kind 2) for reuse.
//
// Effects of every kind but 16 and 18 go on the world layer (the board's tile layer, set by the match
// loader); kinds 16 and 18 go on the screen layer (the play layer). Both at z-order 1000. The layers
// are not retained; Destroy() forgets both.
//
// Every Play* operation returns the running id of the (main) effect, or -1 when its layout file cannot
// be read into an effect (then nothing changes and no id is used). Positions are world-layer points
// unless said otherwise; delays are seconds.
//
// GL thread only.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Manager/Effect.h"
#include "Common/Classes/Util/Singleton.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutDocument.h"

namespace engine {
class Node;
}

class EffectManager : public Singleton<EffectManager> {
public:
    static constexpr int kEffectZOrder = 1000;

    ~EffectManager() override;

    void Initialize() override;
    // Takes every running effect off its layer, empties the reserve and the layout cache, restarts the
    // ids at 0 and forgets both layers.
    void Destroy() override;

    void SetWorldLayer(engine::Node* layer) { m_worldLayer = layer; }
    void SetScreenLayer(engine::Node* layer) { m_screenLayer = layer; }
    engine::Node* GetWorldLayer() const { return m_worldLayer; }
    engine::Node* GetScreenLayer() const { return m_screenLayer; }

    // Update(dt) of every running effect, in id order (effects that end meanwhile are skipped).
    void Update(float dt);

    int Play(EEffectType::EStatus kind, const engine::Vec2& position, float delay);
    int PlayWithLabel(EEffectType::EStatus kind, const char* text, const engine::Vec2& position);
    int PlayDecreaseLife(const engine::Vec2& position, int n, float delay);
    int PlayRecoveryLife(const engine::Vec2& position, int n);
    int PlayAvatarFootEffect(const engine::Vec2& position, PATH_DIRECTION_TYPE direction);
    // Kind 2 showing n and bonus, and 1..5 flying soldiers (one more per thousand) towards target, a
    // screen point, 0.1 s apart. -1 without playing when n < 1.
    int PlayAcquireSoldier(const engine::Vec2& position, int n, int bonus, const engine::Vec2& target);
    int PlaySalarySoldier(const engine::Vec2& position, int n);
    int PlayVolcanoDamage(const engine::Vec2& position, int n, float delay);
    // Kind 13 for side 1, else 12.
    int PlayCloseFortress(const engine::Vec2& position, int side, int n);
    // Kind 15 for side 1, else 14; colour is the EPlayerColor::Type of the text. While an effect of kind
    // 12 or 13 runs it plays nothing and returns -1.
    int PlayCastleSoldier(const engine::Vec2& position, int side, int n, int colour);
    // Kind 18 on the screen layer, from a world point to a screen point.
    int PlayAcquireArtifice(const engine::Vec2& from, const engine::Vec2& to);

    // An effect's "play" timeline has ended: a running kind-2 effect goes to the reserve; then Remove.
    void PlayEnd(Effect* effect);
    // Takes a running effect off its layer and out of the running map; nothing for any other.
    void Remove(Effect* effect);

    // A world-layer point in the screen layer's coordinates (the window centre at 0, 0).
    engine::Vec2 WorldToScreen(const engine::Vec2& world) const;

    // ---- read back (tests, diagnostics) ----
    static std::string LayoutName(EEffectType::EStatus kind);
    // "common/ccbi/<name>.ccbi".
    static std::string LayoutFile(EEffectType::EStatus kind);
    static bool OnScreenLayer(EEffectType::EStatus kind);
    int GetNextId() const { return m_nextId; }
    Effect* GetRunning(int id) const;
    std::vector<int> GetRunningIds() const;
    std::size_t GetReserveSize() const { return m_reserve.size(); }
    bool IsLayoutCached(EEffectType::EStatus kind) const { return m_layouts.count(kind) != 0; }
    // Layout files read from storage since the manager was created.
    int GetLayoutReads() const { return m_layoutReads; }

private:
    friend class Singleton<EffectManager>;
    EffectManager() = default;

    Effect* Load(EEffectType::EStatus kind);
    // Steps 1-2 of playing: an effect of the kind (from the reserve for kind 2), entered as running.
    Effect* Enter(EEffectType::EStatus kind);
    // Steps 4-6: placed, started, id used.
    int Launch(Effect* effect, const engine::Vec2& position, float delay);
    engine::Node* OwnerOf(EEffectType::EStatus kind) const;
    bool IsKindRunning(EEffectType::EStatus kind) const;

    engine::Node* m_worldLayer = nullptr;
    engine::Node* m_screenLayer = nullptr;
    std::map<EEffectType::EStatus, std::shared_ptr<const engine::LayoutDocument>> m_layouts;
    std::map<int, Effect*> m_running;  // one reference each
    std::list<Effect*> m_reserve;      // one reference each
    int m_nextId = 0;
    int m_layoutReads = 0;
};
