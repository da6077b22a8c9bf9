// The board effects: short one-shot animations read from a layout file whose root declares the class
// "Effect". EffectManager loads them by kind (EEffectType::EStatus), fills them through the setter of
// their class, places them and calls Play(delay). Each frame the manager calls Update(dt); once the
// delay has passed the effect shows itself and runs its timeline "play"; when "play" ends it hides
// itself and hands itself back to the manager (EffectManager::PlayEnd), on that later tick.
//
// Every class has a loader companion named after it with "Loader" appended; the manager registers it
// under the name "Effect", so the loader decides which class a file builds.
//
// GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Engine/Base/Geometry.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace EEffectType {
enum EStatus : int {
    NumberCoin = 0,
    NumberShield = 1,
    NumberSoldier = 2,
    NumberHorse = 3,
    NumberLifeDown = 4,
    NumberLifeUp = 5,
    IconArriveLibrary = 6,
    IconArriveArtifice = 7,
    NumberLock = 8,
    NumberLockCount = 9,
    NumberWet = 10,
    LightEffect = 11,
    CloseFortressW = 12,
    CloseFortressE = 13,
    CastleSoldierW = 14,
    CastleSoldierE = 15,
    SoldierMove = 16,
    AvatarHorseEffect = 17,
    ArtificeMove = 18,
    SoldierVolcano = 19,
    SalarySoldier = 20,
    Count = 21
};
}  // namespace EEffectType

// The direction of a step on the board path: 0 up-left, 1 up-right, 2 down-left, 3 down-right, 4 none.
enum PATH_DIRECTION_TYPE : int {
    PATH_DIRECTION_UP_LEFT = 0,
    PATH_DIRECTION_UP_RIGHT = 1,
    PATH_DIRECTION_DOWN_LEFT = 2,
    PATH_DIRECTION_DOWN_RIGHT = 3,
    PATH_DIRECTION_NONE = 4
};

class Effect : public LayoutModel {
public:
    static constexpr const char* kPlayTimeline = "play";

    static Effect* create();

    int GetRunningId() const { return m_runningId; }
    void SetRunningId(int id) { m_runningId = id; }
    EEffectType::EStatus GetKind() const { return m_kind; }
    void SetKind(EEffectType::EStatus kind) { m_kind = kind; }

    // Hides the effect and arms it to start once delay seconds of Update time have passed.
    void Play(float delay);
    // Advances the time since Play; starts the effect once the delay has passed (a delay of 0 starts on
    // the first update).
    virtual void Update(float dt);
    // Shows the effect and runs its "play" timeline.
    virtual void Start();
    // Does nothing; kept for the callers that pause the board.
    virtual void Pause(bool) {}

    bool IsPending() const { return m_pending; }
    float GetDelay() const { return m_delay; }
    float GetElapsed() const { return m_elapsed; }

    // Pauses (or resumes) the scheduled updates and actions of a node and of all its descendants.
    static void PauseAllChildren(engine::Node* node, bool pause);

protected:
    // Only the end of "play" ends the effect.
    void onTimelineEnded(const std::string& name) override;
    // Hands the effect back to the manager and hides it.
    void End();

    int m_runningId = -1;
    EEffectType::EStatus m_kind = EEffectType::NumberCoin;
    bool m_pending = false;
    float m_delay = 0.0f;
    float m_elapsed = 0.0f;
};

// A text label "_tCount": a coin amount, a lock count, the volcano damage.
class EffectWithLabel : public Effect {
public:
    static EffectWithLabel* create();
    ~EffectWithLabel() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void SetLabel(const char* text);
    engine::Label* GetLabel() const { return _tCount; }

private:
    engine::Label* _tCount = nullptr;
};

// A number drawn with digit sprites "_sNum1".."_sNum10": sprite 1 shows the units digit, sprite 2 the
// tens, and so on, each the frame "UI_game_num_<digit>.png"; the sprites beyond the number's digits are
// hidden. A negative number has no digits to show: every digit sprite is hidden (and it is logged).
class EffectWithImageNumber : public Effect {
public:
    static constexpr int kDigits = 10;

    static EffectWithImageNumber* create();
    ~EffectWithImageNumber() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void SetNumber(int n);
    int GetNumber() const { return m_number; }
    // Digit sprite 1..10 (null when the file has none).
    engine::Sprite* GetDigit(int index) const;

protected:
    int m_number = 0;

private:
    engine::Sprite* _sNum[kDigits] = {};
};

// A number and its bonus ("_vNumber", "_vBonusNumber") with the currency icon "_sIcon".
class EffectAcquireSoldier : public EffectWithImageNumber {
public:
    static EffectAcquireSoldier* create();
    ~EffectAcquireSoldier() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    using EffectWithImageNumber::SetNumber;
    // Shows n, and "+bonus" when bonus is not 0; hides the icon.
    void SetNumber(int n, int bonus);
    // Shows n with the currency icon; hides the bonus.
    void SetNumberWithIcon(int n);
    engine::Label* GetNumberLabel() const { return _vNumber; }
    engine::Label* GetBonusLabel() const { return _vBonusNumber; }
    engine::Sprite* GetIcon() const { return _sIcon; }

private:
    engine::Sprite* _sIcon = nullptr;
    engine::Label* _vNumber = nullptr;
    engine::Label* _vBonusNumber = nullptr;
};

// The life lost ("_vDownNumber").
class EffectLifeDown : public Effect {
public:
    static EffectLifeDown* create();
    ~EffectLifeDown() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void SetDown(int n);
    engine::Label* GetDownLabel() const { return _vDownNumber; }

private:
    engine::Label* _vDownNumber = nullptr;
};

// The life gained: the bonus node above 2, the normal node otherwise, with the text "effect_lifeup_bonus".
class EffectLifeUp : public Effect {
public:
    static EffectLifeUp* create();
    ~EffectLifeUp() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void SetBonus(int n);
    engine::Node* GetNormalNode() const { return _nodeNormal; }
    engine::Node* GetBonusNode() const { return _nodeBonus; }
    engine::Label* GetBonusLabel() const { return _vBonusNumber; }
    engine::Label* GetNormalLabel() const { return _vNormalBonusNumber; }

private:
    engine::Node* _nodeNormal = nullptr;
    engine::Node* _nodeBonus = nullptr;
    engine::Label* _vBonusNumber = nullptr;
    engine::Label* _vNormalBonusNumber = nullptr;
};

// The number of a closed fortress group, written on ten labels "_label01".."_label10" with the text
// "effect_static_text_closefortress" when the effect enters the scene.
class EffectCloseFortress : public Effect {
public:
    static EffectCloseFortress* create();
    ~EffectCloseFortress() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;
    void SetNumber(int n) { m_number = n; }
    int GetNumber() const { return m_number; }
    const std::vector<engine::Label*>& GetLabels() const { return m_labels; }

private:
    int m_number = 0;
    std::vector<engine::Label*> m_labels;
};

// The soldiers of a castle on eight labels "_label01".."_label08" and "_labelColor", tinted with the
// owner's player colour, with the text "effect_static_text_castlesoldier" when it enters the scene.
class EffectCastleSoldier : public Effect {
public:
    static EffectCastleSoldier* create();
    ~EffectCastleSoldier() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;
    // colour: EPlayerColor::Type (0..3; any other value shows white).
    void SetSoldier(int n, int colour) {
        m_number = n;
        m_colour = colour;
    }
    int GetNumber() const { return m_number; }
    int GetColour() const { return m_colour; }
    engine::Label* GetColourLabel() const { return _labelColor; }
    const std::vector<engine::Label*>& GetLabels() const { return m_labels; }

private:
    int m_number = 0;
    int m_colour = 4;
    engine::Label* _labelColor = nullptr;
    std::vector<engine::Label*> m_labels;
};

// A card or soldier flying from a board point to a point of the play layer: from its start it moves
// start + (target - start) * min(t^2, 1), t the seconds since it started, and stays at the target
// until its "play" timeline ends.
class EffectSoldierMove : public Effect {
public:
    static EffectSoldierMove* create();
    void Update(float dt) override;
    void Start() override;
    // world: the board point it starts from; target: the play-layer point it flies to.
    void SetPoints(const engine::Vec2& world, const engine::Vec2& target) {
        m_world = world;
        m_target = target;
    }
    const engine::Vec2& GetWorldPoint() const { return m_world; }
    const engine::Vec2& GetTarget() const { return m_target; }
    const engine::Vec2& GetScreenStart() const { return m_start; }

private:
    engine::Vec2 m_world;
    engine::Vec2 m_target;
    engine::Vec2 m_start;
};

// The horse's foot dust: four nodes, one per direction; only the one of the direction shows.
class EffectWithDirection : public Effect {
public:
    static EffectWithDirection* create();
    ~EffectWithDirection() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    // Shows the node of the direction (0..3) and hides the others; any other value (4, "no direction",
    // included) hides all four, and a value outside 0..4 is logged.
    void SetDirection(PATH_DIRECTION_TYPE direction);
    // The four nodes in direction order (null where the file has none).
    engine::Node* GetDirectionNode(int direction) const;

private:
    engine::Node* m_nodes[4] = {nullptr, nullptr, nullptr, nullptr};
};

// ---- loaders: each builds its class's create() ----

class EffectLoader : public engine::LayoutNodeLoader {
public:
    static EffectLoader* loader();
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

#define MORVEL_EFFECT_LOADER(CLASS)                                                                         \
    class CLASS##Loader : public EffectLoader {                                                             \
    public:                                                                                                 \
        static CLASS##Loader* loader();                                                                     \
        engine::Node* createNode(engine::Node*, engine::LayoutReader*) override { return CLASS::create(); } \
    }

MORVEL_EFFECT_LOADER(EffectWithLabel);
MORVEL_EFFECT_LOADER(EffectWithImageNumber);
MORVEL_EFFECT_LOADER(EffectAcquireSoldier);
MORVEL_EFFECT_LOADER(EffectLifeDown);
MORVEL_EFFECT_LOADER(EffectLifeUp);
MORVEL_EFFECT_LOADER(EffectCloseFortress);
MORVEL_EFFECT_LOADER(EffectCastleSoldier);
MORVEL_EFFECT_LOADER(EffectSoldierMove);
MORVEL_EFFECT_LOADER(EffectWithDirection);

#undef MORVEL_EFFECT_LOADER

// The player colours of the board's texts: 0 red, 1 blue, 2 yellow, 3 green; any other value white.
engine::Color3B EffectPlayerColour(int colour);
