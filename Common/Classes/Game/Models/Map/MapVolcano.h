// The volcano on a volcano cell. Levels 0..3 show its sprites; level 3 erupts: it remembers the current
// player, runs the HUD's volcano timeline and arms the explosion, which comes once, "VocalnoExplode"
// seconds (the layout's custom property) after level 3 began. When "level3" ends the volcano returns to
// level 2; the explosion still comes on time.
//
// The explosion is cancelled when the volcano leaves the scene, so it never reaches a match that has
// been torn down.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/Map/MapObject.h"

namespace engine {
class Sprite;
}

// What the volcano asks of the match.
class IVolcanoListener {
public:
    virtual ~IVolcanoListener() = default;
    virtual int CurrentPlayerIndex() const = 0;
    virtual void RunHudVolcano() = 0;
    virtual void ExplodePlayer(int playerIndex) = 0;
};

class MapVolcano : public MapObject {
public:
    static MapVolcano* create();
    // Reads "common/ccbi/MapVolcano.ccbi", scales it 1.3, shows it at level 2.
    static MapVolcano* Load(engine::Ref* owner);
    ~MapVolcano() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool assignCustomProperty(engine::Ref* target, const std::string& name,
                              const engine::LayoutValue& value) override;
    void onExit() override;

    // Not owned; cleared with nullptr.
    void setListener(IVolcanoListener* listener) { m_listener = listener; }
    void SetVolcanoLevel(int level);
    void ShowVolcano() { SetVolcanoLevel(3); }

    int getLevel() const { return m_level; }
    float getExplosionDelay() const { return m_explodeDelay; }
    bool isExplosionArmed() const { return m_armed; }
    int getPlayerToExplode() const { return m_player; }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    MapVolcano() = default;
    void explode(float dt);

    engine::Sprite* _sVolcanoLevel[4] = {};
    engine::Sprite* _sFireLevel3 = nullptr;
    engine::Sprite* _sFireLevel4 = nullptr;
    float m_explodeDelay = 0.0f;
    int m_player = -1;
    int m_level = -1;
    bool m_armed = false;
    IVolcanoListener* m_listener = nullptr;
};
