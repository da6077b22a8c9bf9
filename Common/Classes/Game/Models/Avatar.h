// The lord figure of a player's piece on the board, read from "common/ccbi/Z_IngameAvatar.ccbi".
//
// A state machine (AvatarState) chooses the timeline that plays; setting the state the figure already
// has does nothing. The ends of some timelines move the piece on (animationCallBack, on a later tick):
// the end of a move-start timeline sets the ready flag (the piece begins to step), the end of a landing
// timeline sets the landed flag (the piece reports it has landed). The landing timelines carry an
// "onLanding" keyframe that shakes the board camera.
//
// A timeline the file does not have still "ends": on the next frame, so a piece never waits for ever
// on a figure whose layout lacks one.
//
// Facings (ImageDirection): 0 down-left, 1 down-right, 2 up-left, 3 up-right, 4 stand, 5 jump, 6 and 7
// turning. Avatar3D is the figure used: six walking frames per direction, mirrored for the right-hand
// facings, with five-star cloth parts from grade 5 and the horse-passive parts.
//
// GL thread only.
#pragma once

#include <array>
#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class IPiecesMatch;

class Avatar : public LayoutModel {
public:
    struct AvatarState {
        enum State {
            None = -1,
            Idle = 0,
            Ready = 1,
            MoveStart = 2,
            Moving = 3,
            MoveEnd = 4,
            Transparent = 5,
            Opaque = 6,
            Happy = 7,
            Sad = 8,
            JumpStart = 9,
            Jump = 10,
            JumpEnd = 11,
            WaitingDice = 12,
            WaitingCasino = 13,
            RecoveryCenter = 14,
            LibraryOne = 15,
            CasinoResult = 16,
            LibraryTwo = 17,
            Unused = 18,
            Volcano = 19,
            Poison = 20
        };
    };
    struct ImageDirection {
        enum State {
            DownLeft = 0,
            DownRight = 1,
            UpLeft = 2,
            UpRight = 3,
            Stand = 4,
            Jump = 5,
            Turn = 6,
            Turn2 = 7
        };
    };

    // The sound of the own piece becoming ready on its turn.
    static constexpr int kReadySound = 34;

    static Avatar* create();
    ~Avatar() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::LayoutCallback resolveCallback(engine::Ref* target, const std::string& name) override;
    void onExit() override;

    // The state table: see the class comment; the same state again starts nothing.
    void SetState(int state);
    int GetState() const { return m_state; }

    // Hides every direction part, then SetDirectionNormal(facing).
    virtual void SetDirection(int facing);
    virtual void SetDirectionNormal(int facing);
    // The horse-passive parts of a facing (with the passive on).
    virtual void SetDirectionPassive(int facing);
    // Mirrors (x scale -1) or straightens a node.
    virtual void UpDownNFlip(engine::Node* node, bool flip);
    // The standing sprite shows emoticon n, or the standing frames again.
    virtual void ShowEmoticon(int n);
    virtual void HideEmoticon();
    // What an after-image copies: the body and cloth sprites on show, the node that mirrors them, the
    // cloth's node and the rotation node of the direction. Null when none.
    virtual engine::Sprite* GetCurrentAvatarSprite() const;
    virtual engine::Sprite* GetCurrentAvatarClothSprite() const;
    virtual engine::Node* GetCurrentAvatarNode() const;
    virtual engine::Node* GetCurrentAvatarClothNode() const;
    virtual engine::Node* GetCurrentAvatarRotationNode() const;

    int GetDirection() const { return m_facing; }
    // A path direction 0..3 turns the figure to facing 2, 3, 0, 1 (the same screen direction); any
    // other value leaves the facing.
    void SetPassiveMoveDirection(int direction);
    void SetTurnArrow(bool on);

    // The cell-result panels.
    void TakeCasino(int amount);
    void TakePoisonCenter(int value);
    void TakeRecoveryCenter(int value);
    // Kinds: 0 strength, 1 intellect; kind2 3 means no second ability. Two abilities show both panels
    // (state 17), one the first (state 15); an unknown second kind hides both (state 17).
    void TakeLibraryAbility(int kind1, int value1, int bonus1, int kind2, int value2, int bonus2);
    // Shows the artifice's name and picture ("artifice" row) and runs "characterAnotherSituation3".
    void ActiveArtifice(int artificeId);

    // ---- flags (set by timeline ends, cleared by the piece) ----
    bool IsReady() const { return m_ready; }
    void SetReady(bool on) { m_ready = on; }
    bool IsLanded() const { return m_landed; }
    void SetLanded(bool on) { m_landed = on; }
    bool IsFast() const { return m_fast; }
    void SetFast(bool on) { m_fast = on; }
    bool IsHorsePassive() const { return m_horsePassive; }
    void SetHorsePassive(bool on) { m_horsePassive = on; }

    // The own piece (the account's player) and the match it asks whose turn it is (not owned).
    void SetIsOwnPiece(bool own) { m_ownPiece = own; }
    bool IsOwnPiece() const { return m_ownPiece; }
    void SetMatch(const IPiecesMatch* match) { m_match = match; }

    int GetPlayerIndex() const { return m_playerIndex; }
    int GetGrade() const { return m_grade; }
    int GetLordId() const { return m_lordId; }
    int GetColour() const { return m_colour; }

    // ---- bound nodes (null when the file has none) ----
    engine::Sprite* GetStand() const { return _sStand; }
    engine::Sprite* GetStand5star() const { return _sStand5star; }
    engine::Sprite* GetShadow() const { return _sShadow; }
    engine::Sprite* GetArrow() const { return _sArrow; }
    engine::Sprite* GetReadyFire() const { return _sReadyFire; }
    engine::Sprite* GetWaitDice() const { return _sWaitDice; }
    engine::Node* GetWaitingDiceNode() const { return _nWaitingDice; }
    engine::Node* GetWaitingCasinoNode() const { return _nWaitingCasino; }
    engine::Node* GetRecoveryCenterNode() const { return _nRecoveryCenter; }
    engine::Label* GetRecoveryHealthLabel() const { return _vRecoveryHealth; }
    engine::Node* GetLibraryNode() const { return _nLibrary; }
    engine::Label* GetLibraryAbilityLabel() const { return _vLibraryAbility; }
    engine::Sprite* GetLibraryAbilitySprite() const { return _sLibraryAbility; }
    engine::Node* GetLibraryDoubleNode() const { return _nLibraryDouble; }
    engine::Label* GetLibraryAbilitySecondLabel() const { return _vLibraryAbilitySecond; }
    engine::Sprite* GetLibraryAbilitySecondSprite() const { return _sLibraryAbilitySecond; }
    engine::Label* GetRewardMilitaryLabel() const { return _vRewardMilitary; }
    engine::Sprite* GetArtificeImage() const { return _sArtificeImage; }
    engine::Label* GetArtificeName() const { return _tArtificeName; }
    // The six horse-passive parts: effect, horse 1, horse 2 up, then the same down.
    engine::Sprite* GetHorsePart(int index) const;

    // The timelines by state (the state table's names).
    static constexpr const char* kIdle = "character";
    static constexpr const char* kOn = "characterOn";
    static constexpr const char* kSituation = "characterAnotherSituation";
    static constexpr const char* kSituation2 = "characterAnotherSituation2";
    static constexpr const char* kSituation3 = "characterAnotherSituation3";
    static constexpr const char* kLibDouble = "characterAnotherSituationLibDouble";
    static constexpr const char* kCasino = "characterAnotherSituationCasino";
    static constexpr const char* kCasinoFail = "characterAnotherSituationCasinoFail";
    static constexpr const char* kStart = "characterStart";
    static constexpr const char* kStart5 = "characterMoveStart5";
    static constexpr const char* kHorseStart = "characterMoveHorseStart";
    static constexpr const char* kMove = "characterMove";
    static constexpr const char* kMove4 = "characterMove4";
    static constexpr const char* kMove5 = "characterMove5";
    static constexpr const char* kHorseMove = "characterMoveHorse";
    static constexpr const char* kMoveEnd = "characterMoveEnd";
    static constexpr const char* kMoveEnd5 = "characterMoveEnd5";
    static constexpr const char* kHorseEnd = "characterMoveHorseEnd";
    static constexpr const char* kRotateGood = "characterRotateGood";
    static constexpr const char* kRotateBad = "characterRotateBad";
    static constexpr const char* kJumpStart = "characterJumpStart";
    static constexpr const char* kJump = "characterJump";
    static constexpr const char* kJumpEnd = "characterJumpEnd";
    static constexpr const char* kVolcano = "characterAnotherVolcano";
    static constexpr const char* kPoison = "characterAnotherPoison";
    // Whether entering the idle state leaves the current timeline playing (a result still on show).
    static bool KeepsIdleAway(const std::string& timeline);

protected:
    Avatar() = default;
    void onTimelineEnded(const std::string& name) override;
    // What the end of the current timeline does (by its name).
    void animationCallBack();
    // runAnimation, and a timeline the file lacks ends on the next frame.
    void play(const std::string& name);
    void onLanding(engine::Node*);
    static void show(engine::Node* node, bool on);

    int m_grade = 0;
    int m_playerIndex = 0;
    engine::Sprite* _sStand = nullptr;
    engine::Node* _nStand5star = nullptr;
    engine::Sprite* _sStand5star = nullptr;
    engine::Sprite* _sMoveDown = nullptr;
    engine::Node* _nMoveDown5star = nullptr;
    engine::Sprite* _sMoveDown5star = nullptr;
    engine::Sprite* _sMoveUp = nullptr;
    engine::Node* _nMoveUp5star = nullptr;
    engine::Sprite* _sMoveUp5star = nullptr;
    engine::Sprite* _sShadow = nullptr;
    engine::Sprite* _sReadyFire = nullptr;
    engine::Sprite* _sArrow = nullptr;
    engine::Sprite* _sCrownStand = nullptr;
    engine::Sprite* _sCrownUp = nullptr;
    engine::Sprite* _sCrownDown = nullptr;
    engine::Sprite* _sDownCloth = nullptr;
    engine::Sprite* _sStandCloth = nullptr;
    engine::Sprite* _sUpCloth = nullptr;
    engine::Sprite* _sMaEffectUp = nullptr;
    engine::Sprite* _sMaHorseUp1 = nullptr;
    engine::Sprite* _sMaHorseUp2 = nullptr;
    engine::Sprite* _sMaEffectDown = nullptr;
    engine::Sprite* _sMaHorseDown1 = nullptr;
    engine::Sprite* _sMaHorseDown2 = nullptr;
    int m_state = AvatarState::None;
    int m_facing = ImageDirection::Stand;
    bool m_ready = false;
    bool m_landed = false;
    bool m_fast = false;
    bool m_horsePassive = false;
    engine::Node* _nWaitingDice = nullptr;
    engine::Sprite* _sWaitDice = nullptr;
    engine::Node* _nWaitingCasino = nullptr;
    engine::Node* _nRecoveryCenter = nullptr;
    engine::Label* _vRecoveryHealth = nullptr;
    engine::Node* _nLibrary = nullptr;
    engine::Label* _vLibraryAbility = nullptr;
    engine::Sprite* _sLibraryAbility = nullptr;
    engine::Node* _nLibraryDouble = nullptr;
    engine::Label* _vLibraryAbilitySecond = nullptr;
    engine::Sprite* _sLibraryAbilitySecond = nullptr;
    engine::Label* _vRewardMilitary = nullptr;
    int m_lordId = 0;
    int m_colour = 4;
    engine::Sprite* _sArtificeImage = nullptr;
    engine::Label* _tArtificeName = nullptr;

    bool m_ownPiece = false;
    const IPiecesMatch* m_match = nullptr;

private:
    void missingTimelineEnded(float);
    std::string m_missingTimeline;
};

class Avatar3D : public Avatar {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_IngameAvatar.ccbi";
    static constexpr int kFrames = 6;

    static Avatar3D* create();
    // Reads the figure with parent as the reader's owner (flag is not read), then sets its pictures,
    // shadow, ready mark, arrow colour and cup. Null when the layout cannot be read.
    static Avatar3D* Load(int lordId, int colour, int grade, engine::Ref* parent, bool flag, int playerIndex,
                          int cupId);
    ~Avatar3D() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    void SetDirection(int facing) override;
    void SetDirectionNormal(int facing) override;
    void SetDirectionPassive(int facing) override;
    void ShowEmoticon(int n) override;
    void HideEmoticon() override;
    engine::Sprite* GetCurrentAvatarSprite() const override;
    engine::Sprite* GetCurrentAvatarClothSprite() const override;
    engine::Node* GetCurrentAvatarNode() const override;
    engine::Node* GetCurrentAvatarClothNode() const override;
    engine::Node* GetCurrentAvatarRotationNode() const override;

    // The pictures of a lord and colour: still frames "01" standing, "02" walking down, "03" walking up;
    // the five-star parts shown from grade 5.
    void SetAvatar(int lordId, int colour, int grade);

    engine::Node* GetMoveUp() const { return _nMoveUp; }
    engine::Node* GetMoveDown() const { return _nMoveDown; }
    engine::Node* GetMoveUpEffect() const { return _nMoveUpEffect; }
    engine::Node* GetMoveDownEffect() const { return _nMoveDownEffect; }
    engine::Node* GetMoveUpList5star() const { return _nMoveUpList5star; }
    engine::Node* GetMoveDownList5star() const { return _nMoveDownList5star; }
    engine::Sprite* GetMoveFrame(bool up, int index) const;
    engine::Sprite* GetMoveFrame5star(bool up, int index) const;

private:
    Avatar3D() = default;
    // The visible move node (down first), or null.
    engine::Node* visibleMoveNode() const;
    // The first visible frame of a list with a non-zero opacity, or null.
    static engine::Sprite* firstShown(const std::array<engine::Sprite*, kFrames>& frames);

    engine::Node* _nMoveUp = nullptr;
    std::array<engine::Sprite*, kFrames> _sMoveUpFrames{};
    engine::Node* _nMoveUpList5star = nullptr;
    std::array<engine::Sprite*, kFrames> _sMoveUp5starFrames{};
    engine::Node* _nMoveDown = nullptr;
    std::array<engine::Sprite*, kFrames> _sMoveDownFrames{};
    engine::Node* _nMoveDownList5star = nullptr;
    std::array<engine::Sprite*, kFrames> _sMoveDown5starFrames{};
    engine::Node* _nMoveUpEffect = nullptr;
    engine::Node* _nMoveDownEffect = nullptr;
    engine::Node* _nMoveUpRotation = nullptr;
    engine::Node* _nMoveDownRotation = nullptr;
};
