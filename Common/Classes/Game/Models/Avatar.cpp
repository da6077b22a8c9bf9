/*
 * Drives a player's piece: a state number picks a layout timeline, and the end of that timeline
 * raises a flag or returns the piece to the idle state. SetState starts the timeline, and its end
 * arrives in animationCallBack, which acts on the timeline's name. Facing is handled apart from
 * this, by hiding the pictures and then showing those of one direction. The base class works on
 * single sprites, while Avatar3D adds lists of walking frames with their container nodes and
 * replaces the facing and lookup methods. A layout may lack a member, so the helpers here accept
 * null nodes and labels.
 */
#include "Common/Classes/Game/Models/Avatar.h"

#include <cstdio>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Models/PiecesSeams.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// The status icons of the library panel (SetStatusIcon) and the colours of its labels.
constexpr int kStrengthIcon = 2;
constexpr int kIntellectIcon = 3;
const engine::Color3B kStrengthColour(200, 210, 0);
const engine::Color3B kIntellectColour(0, 255, 255);
// The second kind that means "one ability only". Other values outside 0 and 1 are logged as
// unknown.
constexpr int kNoSecondAbility = 3;

void setText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// An ability of the library panel; false for a kind that is neither strength nor intellect.
bool setAbility(engine::Sprite* icon, engine::Label* label, int kind, int amount) {
    // Refused before the icon or label is touched, so both keep what they showed earlier.
    if (kind != 0 && kind != 1) return false;
    SetStatusIcon(icon, kind == 0 ? kStrengthIcon : kIntellectIcon);
    if (label != nullptr) {
        label->setString("+" + IntToString(amount));
        label->setColor(kind == 0 ? kStrengthColour : kIntellectColour);
    }
    return true;
}

// Searches the rows one by one. Null means either no table or no such id; the row stays owned by
// the table, so the caller must not delete it.
const _ARTIFICE_DATA* artificeRow(int artificeId) {
    const auto* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer())
        if (row->id == artificeId) return row.get();
    return nullptr;
}

}  // namespace

// ---- Avatar ----

Avatar* Avatar::create() {
    return Autoreleased(new Avatar());
}

// Releases the members that assignMember binds. A member added to one list has to be added to the
// other, or its reference is not given back.
Avatar::~Avatar() {
    for (engine::Sprite** slot : {&_sStand,        &_sStand5star,  &_sMoveDown,       &_sMoveDown5star,
                                  &_sMoveUp,       &_sMoveUp5star, &_sShadow,         &_sReadyFire,
                                  &_sArrow,        &_sCrownStand,  &_sCrownUp,        &_sCrownDown,
                                  &_sDownCloth,    &_sStandCloth,  &_sUpCloth,        &_sMaEffectUp,
                                  &_sMaHorseUp1,   &_sMaHorseUp2,  &_sMaEffectDown,   &_sMaHorseDown1,
                                  &_sMaHorseDown2, &_sWaitDice,    &_sLibraryAbility, &_sLibraryAbilitySecond,
                                  &_sArtificeImage})
        engine::safeRelease(*slot);
    for (engine::Node** slot : {&_nStand5star, &_nMoveDown5star, &_nMoveUp5star, &_nWaitingDice,
                                &_nWaitingCasino, &_nRecoveryCenter, &_nLibrary, &_nLibraryDouble})
        engine::safeRelease(*slot);
    for (engine::Label** slot :
         {&_vRecoveryHealth, &_vLibraryAbility, &_vLibraryAbilitySecond, &_vRewardMilitary, &_tArtificeName})
        engine::safeRelease(*slot);
}

// The strings must match the names in the layout file, not just the C++ fields; a renamed string
// leaves its field null. Reaching the end means that no name here matched.
bool Avatar::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sStand", _sStand);
    LAYOUT_BIND_MEMBER(this, "_nStand5star", _nStand5star);
    LAYOUT_BIND_MEMBER(this, "_sStand5star", _sStand5star);
    LAYOUT_BIND_MEMBER(this, "_sMoveDown", _sMoveDown);
    LAYOUT_BIND_MEMBER(this, "_nMoveDown5star", _nMoveDown5star);
    LAYOUT_BIND_MEMBER(this, "_sMoveDown5star", _sMoveDown5star);
    LAYOUT_BIND_MEMBER(this, "_sMoveUp", _sMoveUp);
    LAYOUT_BIND_MEMBER(this, "_nMoveUp5star", _nMoveUp5star);
    LAYOUT_BIND_MEMBER(this, "_sMoveUp5star", _sMoveUp5star);
    LAYOUT_BIND_MEMBER(this, "_sShadow", _sShadow);
    LAYOUT_BIND_MEMBER(this, "_sReadyFire", _sReadyFire);
    LAYOUT_BIND_MEMBER(this, "_sArrow", _sArrow);
    LAYOUT_BIND_MEMBER(this, "_sCrownStand", _sCrownStand);
    LAYOUT_BIND_MEMBER(this, "_sCrownUp", _sCrownUp);
    LAYOUT_BIND_MEMBER(this, "_sCrownDown", _sCrownDown);
    LAYOUT_BIND_MEMBER(this, "_sDownCloth", _sDownCloth);
    LAYOUT_BIND_MEMBER(this, "_sStandCloth", _sStandCloth);
    LAYOUT_BIND_MEMBER(this, "_sUpCloth", _sUpCloth);
    LAYOUT_BIND_MEMBER(this, "_sMaEffectUp", _sMaEffectUp);
    LAYOUT_BIND_MEMBER(this, "_sMaHorseUp1", _sMaHorseUp1);
    LAYOUT_BIND_MEMBER(this, "_sMaHorseUp2", _sMaHorseUp2);
    LAYOUT_BIND_MEMBER(this, "_sMaEffectDown", _sMaEffectDown);
    LAYOUT_BIND_MEMBER(this, "_sMaHorseDown1", _sMaHorseDown1);
    LAYOUT_BIND_MEMBER(this, "_sMaHorseDown2", _sMaHorseDown2);
    LAYOUT_BIND_MEMBER(this, "_nWaitingDice", _nWaitingDice);
    LAYOUT_BIND_MEMBER(this, "_sWaitDice", _sWaitDice);
    LAYOUT_BIND_MEMBER(this, "_nWaitingCasino", _nWaitingCasino);
    LAYOUT_BIND_MEMBER(this, "_nRecoveryCenter", _nRecoveryCenter);
    LAYOUT_BIND_MEMBER(this, "_vRecoveryHealth", _vRecoveryHealth);
    LAYOUT_BIND_MEMBER(this, "_nLibrary", _nLibrary);
    LAYOUT_BIND_MEMBER(this, "_vLibraryAbility", _vLibraryAbility);
    LAYOUT_BIND_MEMBER(this, "_sLibraryAbility", _sLibraryAbility);
    LAYOUT_BIND_MEMBER(this, "_nLibraryDouble", _nLibraryDouble);
    LAYOUT_BIND_MEMBER(this, "_vLibraryAbilitySecond", _vLibraryAbilitySecond);
    LAYOUT_BIND_MEMBER(this, "_sLibraryAbilitySecond", _sLibraryAbilitySecond);
    LAYOUT_BIND_MEMBER(this, "_vRewardMilitary", _vRewardMilitary);
    LAYOUT_BIND_MEMBER(this, "_sArtificeImage", _sArtificeImage);
    LAYOUT_BIND_MEMBER(this, "_tArtificeName", _tArtificeName);
    return false;
}

engine::LayoutCallback Avatar::resolveCallback(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_CALLBACK(this, "onLanding", Avatar::onLanding);
    return {};
}

// Cancels the pending end of a missing timeline, so that it cannot change the state of a piece
// that has left the scene.
void Avatar::onExit() {
    unschedule(&Avatar::missingTimelineEnded);
    m_missingTimeline.clear();
    LayoutModel::onExit();
}

// Reached by name from the layout through resolveCallback, so the shake follows the layout and not
// SetState.
void Avatar::onLanding(engine::Node*) {
    Camera::Instance()->ShakeView();
}

void Avatar::show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

// Indexes 0 to 2 are the parts for walking up and 3 to 5 those for walking down. The loops that
// hide the horse count to 6 and must grow with this array.
engine::Sprite* Avatar::GetHorsePart(int index) const {
    engine::Sprite* const parts[6] = {_sMaEffectUp,   _sMaHorseUp1,   _sMaHorseUp2,
                                      _sMaEffectDown, _sMaHorseDown1, _sMaHorseDown2};
    return index >= 0 && index < 6 ? parts[index] : nullptr;
}

// When this is true, SetState(Idle) still changes the state number but leaves the running timeline
// alone.
bool Avatar::KeepsIdleAway(const std::string& timeline) {
    // The timelines of a result still on show: the idle timeline does not cut them short. (The casino
    // loss is the timeline its result runs, so a lost casino round is treated as a won one.)
    return timeline == kSituation2 || timeline == kCasino || timeline == kCasinoFail ||
           timeline == kSituation3 || timeline == kLibDouble;
}

void Avatar::play(const std::string& name) {
    if (runAnimation(name)) return;
    // The file lacks the timeline: it "ends" on the next frame, so that nothing waits for it for ever.
    m_missingTimeline = name;
    // Waiting a frame keeps the end from arriving inside SetState, before its caller has gone on.
    scheduleOnce(&Avatar::missingTimelineEnded, 0.0f);
}

void Avatar::missingTimelineEnded(float) {
    // Copied and cleared before the callback runs, because the callback can enter a state whose
    // timeline is missing too. Clearing afterwards would wipe the name that play has just stored.
    const std::string name = m_missingTimeline;
    m_missingTimeline.clear();
    // If another timeline was started in the meantime, this late end is dropped, so it cannot
    // finish the newer one.
    if (!name.empty() && GetCurrentTimeline() == name) animationCallBack();
}

// Asking for the current state again does nothing, so a timeline is not restarted this way; the
// piece has to pass through another state first. The number is stored before the timeline starts
// because animationCallBack reads it to decide what an end means.
void Avatar::SetState(int state) {
    if (state == m_state) return;
    m_state = state;
    switch (state) {
        case AvatarState::Idle:
            if (!KeepsIdleAway(GetCurrentTimeline())) play(kIdle);
            break;
        case AvatarState::Ready:
            // The two kinds of piece get ready differently: an own piece plays kOn, with a sound
            // if its player is the current one, while another's piece shows the dice panel. The
            // casino panel shares kSituation with it and must be hidden.
            if (m_ownPiece) {
                if (m_match != nullptr && m_match->GetCurrentPlayerIndex() == m_playerIndex)
                    SoundManager::Instance()->PlayEffectSound(kReadySound);
                play(kOn);
            } else {
                play(kSituation);
                show(_nWaitingCasino, false);
                show(_nWaitingDice, true);
            }
            break;
        case AvatarState::MoveStart:
            // The horse outranks the grade. A grade 5 piece with m_fast plays kHorseStart while
            // the horse is active and kStart5 otherwise; without both it plays kStart like the
            // lower grades.
            if (m_horsePassive)
                play(kHorseStart);
            else if (m_grade == 5 && m_fast)
                play(kStart5);
            else
                play(kStart);
            break;
        case AvatarState::Moving:
            if (m_horsePassive) {
                play(kHorseMove);
            } else if (m_grade == 4) {
                play(kMove4);
            } else if (m_grade == 5 && m_fast) {
                play(kMove5);
                // The whole piece is hidden during a fast grade 5 move. In this class only the
                // matching branch of MoveEnd shows it again, so the grade, m_fast and the horse
                // flag must not change in between.
                setVisible(false);
            } else if (m_grade == 5) {
                play(kMove4);
            } else {
                play(kMove);
            }
            break;
        case AvatarState::MoveEnd:
            // Cleared before the timeline starts and set when it ends, so code that waits for the
            // landing does not take the previous one for this one.
            m_landed = false;
            if (m_horsePassive) {
                play(kHorseEnd);
            } else if (m_grade == 5 && m_fast) {
                setVisible(true);
                play(kMoveEnd5);
            } else {
                play(kMoveEnd);
            }
            break;
        case AvatarState::Happy:
            play(kRotateGood);
            break;
        case AvatarState::Sad:
            // The turning pose lasts as long as kRotateBad; animationCallBack then puts the facing
            // back to Stand.
            SetDirection(ImageDirection::Turn2);
            play(kRotateBad);
            break;
        case AvatarState::JumpStart:
            SetDirection(ImageDirection::Jump);
            play(kJumpStart);
            break;
        case AvatarState::Jump:
            play(kJump);
            break;
        case AvatarState::JumpEnd:
            m_landed = false;
            play(kJumpEnd);
            break;
        case AvatarState::WaitingDice:
            // Waiting for dice and waiting for the casino run the same timeline, so the two panels
            // alone tell them apart and both must be set each time.
            show(_nWaitingCasino, false);
            show(_nWaitingDice, true);
            play(kSituation);
            break;
        case AvatarState::WaitingCasino:
            show(_nWaitingCasino, true);
            show(_nWaitingDice, false);
            play(kSituation);
            break;
        case AvatarState::RecoveryCenter:
        // Both results share one timeline. The Take methods choose and fill the right panel before
        // they enter the state.
        case AvatarState::LibraryOne:
            play(kSituation2);
            break;
        case AvatarState::LibraryTwo:
            play(kLibDouble);
            break;
        case AvatarState::Volcano:
            play(kVolcano);
            break;
        case AvatarState::Poison:
            play(kPoison);
            break;
        default:  // 5, 6, 16, 18: the state number only
            break;
    }
}

// The name passed in is ignored in favour of the current timeline's, so real ends and those of
// missing timelines take the same path.
void Avatar::onTimelineEnded(const std::string&) {
    animationCallBack();
}

// Sorts the ended timeline into three groups: starts, landings and results. Names outside them,
// such as kSituation2, kLibDouble, kVolcano and kPoison, change nothing, so the piece keeps that
// state until someone sets another.
void Avatar::animationCallBack() {
    const std::string name = GetCurrentTimeline();
    if (name == kStart || name == kStart5 || name == kJumpStart || name == kHorseStart) {
        // Stays true through the move and is cleared at the end of the landing.
        m_ready = true;
        return;
    }
    if (name == kMoveEnd || name == kMoveEnd5 || name == kJumpEnd || name == kHorseEnd) {
        m_ready = false;
        m_landed = true;
        // A jump or a ride ends facing Stand, while a plain walk keeps the direction it arrived
        // with.
        if (name == kJumpEnd || name == kHorseEnd) SetDirection(ImageDirection::Stand);
        return;
    }
    // After kSituation a piece waiting for dice goes back to idle, but one waiting for the casino
    // stays as it is until its result comes. A piece that is already idle needs no change.
    const bool situation =
        name == kSituation && m_state != AvatarState::Idle && m_state != AvatarState::WaitingCasino;
    if (name == kRotateGood || name == kRotateBad || name == kCasino || name == kCasinoFail ||
        name == kSituation3 || situation) {
        SetDirection(ImageDirection::Stand);
        SetState(AvatarState::Idle);
    }
}

// Hides all the pictures that a facing can show before the new ones are switched on. Calling
// SetDirectionNormal alone would leave the old direction on screen beside the new one.
void Avatar::SetDirection(int facing) {
    for (engine::Node* node : {static_cast<engine::Node*>(_sStand), static_cast<engine::Node*>(_sStand5star),
                               static_cast<engine::Node*>(_sMoveDown), static_cast<engine::Node*>(_sMoveUp)})
        show(node, false);
    for (int i = 0; i < 6; ++i)
        show(GetHorsePart(i), false);
    SetDirectionNormal(facing);
}

void Avatar::SetDirectionNormal(int facing) {
    m_facing = facing;
    switch (facing) {
        case ImageDirection::DownLeft:
        case ImageDirection::DownRight:
            show(_sMoveDown, true);
            // The right-hand facing is the left-hand picture mirrored. The scale is written for
            // both sides because the sprite keeps the mirror of an earlier walk.
            UpDownNFlip(_sMoveDown, facing == ImageDirection::DownRight);
            break;
        case ImageDirection::UpLeft:
        case ImageDirection::UpRight:
            show(_sMoveUp, true);
            UpDownNFlip(_sMoveUp, facing == ImageDirection::UpRight);
            break;
        case ImageDirection::Stand:
        case ImageDirection::Turn:
        case ImageDirection::Turn2:
            show(_sStand, true);
            show(_sStand5star, true);
            break;
        // Jump ends up here, so the base class shows no picture for it; Avatar3D has a case of its
        // own.
        default:
            break;
    }
    SetDirectionPassive(facing);
}

// For a facing that is neither up nor down, such as Stand, both flags are false and the horse
// disappears. Without the passive nothing is touched, and the parts stay hidden as SetDirection
// left them.
void Avatar::SetDirectionPassive(int facing) {
    if (!m_horsePassive) return;
    const bool down = facing == ImageDirection::DownLeft || facing == ImageDirection::DownRight;
    const bool up = facing == ImageDirection::UpLeft || facing == ImageDirection::UpRight;
    show(_sMaEffectDown, down);
    show(_sMaHorseDown1, down);
    show(_sMaHorseDown2, down);
    show(_sMaEffectUp, up);
    show(_sMaHorseUp1, up);
    show(_sMaHorseUp2, up);
}

void Avatar::UpDownNFlip(engine::Node* node, bool flip) {
    // Sets the horizontal scale to exactly 1 or -1, so another width scale on the node would be
    // lost.
    if (node != nullptr) node->setScaleX(flip ? -1.0f : 1.0f);
}

// Replaces the standing picture itself, so HideEmoticon has to load the normal one again. Both
// rely on the lord and colour that Load stored.
void Avatar::ShowEmoticon(int n) {
    SetAvatarImageEmoticon(_sStand, m_lordId, m_colour, n);
}

void Avatar::HideEmoticon() {
    SetAvatarImage(_sStand, m_lordId, m_colour, 2);
}

// Looks at the standing picture first, then down, then up, and gives null when none of them is
// visible.
engine::Sprite* Avatar::GetCurrentAvatarSprite() const {
    for (engine::Sprite* sprite : {_sStand, _sMoveDown, _sMoveUp})
        if (sprite != nullptr && sprite->isVisible()) return sprite;
    return nullptr;
}

// The base class has neither cloth sprites to report nor container nodes, so this and the
// following node lookups give null. Callers must expect that for a plain Avatar.
engine::Sprite* Avatar::GetCurrentAvatarClothSprite() const {
    return nullptr;
}

engine::Node* Avatar::GetCurrentAvatarNode() const {
    return nullptr;
}

engine::Node* Avatar::GetCurrentAvatarClothNode() const {
    return nullptr;
}

engine::Node* Avatar::GetCurrentAvatarRotationNode() const {
    return nullptr;
}

// Directions 0 and 1 are up-left and up-right, 2 and 3 down-left and down-right. So 3 shows the
// down picture with a scale of -1, and a number outside 0 to 3 keeps the present facing.
void Avatar::SetPassiveMoveDirection(int direction) {
    static const int kFacing[4] = {ImageDirection::UpLeft, ImageDirection::UpRight, ImageDirection::DownLeft,
                                   ImageDirection::DownRight};
    if (direction < 0 || direction > 3) return;
    SetDirection(kFacing[direction]);
}

void Avatar::SetTurnArrow(bool on) {
    show(_sArrow, on);
}

// SetState has no case for CasinoResult and only stores the number, so the timeline is started
// here. An amount of 0 or less counts as a loss and leaves the reward label unchanged.
void Avatar::TakeCasino(int amount) {
    SetState(AvatarState::CasinoResult);
    if (amount <= 0) {
        play(kCasinoFail);
        return;
    }
    setText(_vRewardMilitary, IntToStringComma(amount));
    play(kCasino);
}

// The panel is filled before the state starts its timeline. The value is written without a plus
// sign, and the piece goes through Sad, so it turns and later returns to idle by itself. If it is
// Sad already, the text changes but the timeline does not restart.
void Avatar::TakePoisonCenter(int value) {
    show(_nLibrary, false);
    show(_nLibraryDouble, false);
    show(_nRecoveryCenter, true);
    setText(_vRecoveryHealth, IntToString(value));
    SetState(AvatarState::Sad);
}

void Avatar::TakeRecoveryCenter(int value) {
    show(_nLibrary, false);
    show(_nLibraryDouble, false);
    show(_nRecoveryCenter, true);
    // The sign is added here, so 20 is shown as "+20".
    setText(_vRecoveryHealth, "+" + IntToString(value));
    SetState(AvatarState::RecoveryCenter);
}

// Kind 0 is strength and 1 is intellect, and each shown amount is value plus bonus. With kind1 0,
// value1 2, bonus1 1 and kind2 3, the panel reads "+3" and the state is LibraryOne. With kind2 1
// the second panel is filled as well and the state is LibraryTwo.
void Avatar::TakeLibraryAbility(int kind1, int value1, int bonus1, int kind2, int value2, int bonus2) {
    show(_nLibrary, true);
    show(_nRecoveryCenter, false);
    // An unknown first kind is logged but does not stop the method, so the panel appears with its
    // earlier icon and text.
    if (!setAbility(_sLibraryAbility, _vLibraryAbility, kind1, value1 + bonus1))
        engine::logWarning("avatar %d: no library ability kind %d", m_playerIndex, kind1);
    if (kind2 == 0 || kind2 == 1) {
        show(_nLibraryDouble, true);
        setAbility(_sLibraryAbilitySecond, _vLibraryAbilitySecond, kind2, value2 + bonus2);
        SetState(AvatarState::LibraryTwo);
        return;
    }
    show(_nLibraryDouble, false);
    if (kind2 == kNoSecondAbility) {
        SetState(AvatarState::LibraryOne);
        return;
    }
    engine::logWarning("avatar %d: no library ability kind %d", m_playerIndex, kind2);
    // With an unknown second kind both library panels are hidden, yet the double timeline still
    // runs.
    show(_nLibrary, false);
    SetState(AvatarState::LibraryTwo);
}

// An unknown id is logged and the timeline plays all the same, with the name and picture of
// before.
void Avatar::ActiveArtifice(int artificeId) {
    const _ARTIFICE_DATA* row = artificeRow(artificeId);
    if (row == nullptr) {
        engine::logWarning("avatar %d: no artifice %d", m_playerIndex, artificeId);
    } else {
        setText(_tArtificeName, row->name);
        const std::string frame = row->image + ".png";
        // The cache is asked first, so an image that is not loaded leaves the sprite's earlier
        // frame in place.
        if (_sArtificeImage != nullptr && engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame))
            _sArtificeImage->setSpriteFrame(frame);
    }
    // Started directly and not through SetState, so the state number stays as it was until the
    // timeline ends and animationCallBack sets Idle.
    play(kSituation3);
}

// ---- Avatar3D ----

Avatar3D* Avatar3D::create() {
    return Autoreleased(new Avatar3D());
}

// Gives null when the layout cannot be loaded. The pictures are set from the arguments, while the
// fields stored at the end serve later calls: the grade picks the move timelines, and the lord and
// colour restore the standing picture after an emoticon. The turn arrow starts hidden until
// SetTurnArrow shows it.
Avatar3D* Avatar3D::Load(int lordId, int colour, int grade, engine::Ref* parent, bool, int playerIndex,
                         int cupId) {
    Avatar3D* avatar = LoadAs<Avatar3D>("Avatar3D", kLayoutFile, parent);
    if (avatar == nullptr) return nullptr;
    avatar->SetAvatar(lordId, colour, grade);
    SetShadowImage(avatar->_sShadow, colour, false);
    SetAvatarReadyFireImage(avatar->_sReadyFire, colour);
    SetArrowColorImage(avatar->_sArrow, colour);
    show(avatar->_sArrow, false);
    SetShopCupImage(avatar->_sWaitDice, cupId);
    avatar->m_playerIndex = playerIndex;
    avatar->m_grade = grade;
    avatar->m_lordId = lordId;
    avatar->m_colour = colour;
    return avatar;
}

// Releases only what this class binds; the base destructor runs afterwards and releases the rest.
Avatar3D::~Avatar3D() {
    for (engine::Node** slot : {&_nMoveUp, &_nMoveUpList5star, &_nMoveDown, &_nMoveDownList5star,
                                &_nMoveUpEffect, &_nMoveDownEffect, &_nMoveUpRotation, &_nMoveDownRotation})
        engine::safeRelease(*slot);
    for (auto* frames : {&_sMoveUpFrames, &_sMoveUp5starFrames, &_sMoveDownFrames, &_sMoveDown5starFrames})
        for (engine::Sprite*& frame : *frames)
            engine::safeRelease(frame);
}

// Tries the names of this class first and passes the others on to the base class.
bool Avatar3D::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nMoveUp", _nMoveUp);
    LAYOUT_BIND_MEMBER(this, "_nMoveUpList5star", _nMoveUpList5star);
    LAYOUT_BIND_MEMBER(this, "_nMoveDown", _nMoveDown);
    LAYOUT_BIND_MEMBER(this, "_nMoveDownList5star", _nMoveDownList5star);
    LAYOUT_BIND_MEMBER(this, "_nMoveUpEffect", _nMoveUpEffect);
    LAYOUT_BIND_MEMBER(this, "_nMoveDownEffect", _nMoveDownEffect);
    LAYOUT_BIND_MEMBER(this, "_nMoveUpRotation", _nMoveUpRotation);
    LAYOUT_BIND_MEMBER(this, "_nMoveDownRotation", _nMoveDownRotation);
    if (target == this) {
        // "_sMoveUp1".."_sMoveUp6", "_sMoveUp5star1".., "_sMoveDown1".., "_sMoveDown5star1"..
        struct List {
            const char* stem;
            std::array<engine::Sprite*, kFrames>* frames;
        };
        const List lists[] = {{"_sMoveUp5star", &_sMoveUp5starFrames},
                              {"_sMoveDown5star", &_sMoveDown5starFrames},
                              {"_sMoveUp", &_sMoveUpFrames},
                              {"_sMoveDown", &_sMoveDownFrames}};
        for (const List& list : lists) {
            const std::string stem = list.stem;
            // The name must be exactly one character longer than the stem, so "_sMoveUp5star1"
            // cannot be taken for a "_sMoveUp" frame. "_sMoveUp3" has 9 characters against a stem
            // of 8, and its digit 3 goes to index 2.
            if (name.size() == stem.size() + 1 && name.compare(0, stem.size(), stem) == 0) {
                const char digit = name.back();
                // A digit outside 1 to kFrames is not bound here and falls through to the base
                // class. A single digit can number no more than nine frames.
                if (digit >= '1' && digit <= '0' + kFrames)
                    return engine::bindLayoutMember((*list.frames)[static_cast<std::size_t>(digit - '1')],
                                                    node, __FILE__, __func__, __LINE__);
            }
        }
    }
    return Avatar::assignMember(target, name, node);
}

// The last argument selects the pose: 2 standing, 1 down, 0 up. Standing has no walking frames,
// hence the empty lists. The layout's members must be bound before this runs, since it works on
// the sprites directly.
void Avatar3D::SetAvatar(int lordId, int colour, int grade) {
    SetAvatar3DImage(_sStand, _sStand5star, {}, {}, lordId, colour, 2);
    SetAvatar3DImage(_sMoveDown, _sMoveDown5star, _sMoveDownFrames, _sMoveDown5starFrames, lordId, colour, 1);
    SetAvatar3DImage(_sMoveUp, _sMoveUp5star, _sMoveUpFrames, _sMoveUp5starFrames, lordId, colour, 0);
    const bool fiveStar = grade >= 5;
    for (engine::Node* node :
         {_nStand5star, _nMoveUpList5star, _nMoveDownList5star, _nMoveDown5star, _nMoveUp5star})
        show(node, fiveStar);
}

// Hides the containers of the walking frames where the base class hides single sprites, so the
// frames' own visibility is left alone.
void Avatar3D::SetDirection(int facing) {
    for (engine::Node* node : {_nMoveDown, _nMoveUp, static_cast<engine::Node*>(_sStand),
                               static_cast<engine::Node*>(_sStand5star), _nMoveUpEffect, _nMoveDownEffect})
        show(node, false);
    for (int i = 0; i < 6; ++i)
        show(GetHorsePart(i), false);
    // The mirror is undone here because Jump and Turn do not set it. Without this, a jump after a
    // walk to the right would show its pictures mirrored.
    UpDownNFlip(_nMoveDown, false);
    UpDownNFlip(_nMoveUp, false);
    SetDirectionNormal(facing);
}

void Avatar3D::SetDirectionNormal(int facing) {
    m_facing = facing;
    switch (facing) {
        case ImageDirection::DownLeft:
        case ImageDirection::DownRight:
            show(_nMoveDown, true);
            UpDownNFlip(_nMoveDown, facing == ImageDirection::DownRight);
            show(_nMoveDownEffect, true);
            break;
        case ImageDirection::UpLeft:
        case ImageDirection::UpRight:
            show(_nMoveUp, true);
            UpDownNFlip(_nMoveUp, facing == ImageDirection::UpRight);
            show(_nMoveUpEffect, true);
            break;
        case ImageDirection::Stand:
            show(_sStand, true);
            show(_sStand5star, true);
            break;
        case ImageDirection::Jump:
            // Both containers are shown at once; visibleMoveNode then answers with the down one.
            show(_nMoveDown, true);
            show(_nMoveUp, true);
            break;
        case ImageDirection::Turn:
        case ImageDirection::Turn2:
            show(_sStand, true);
            show(_sStand5star, true);
            // While turning, the standing picture and the down container are both visible, which
            // is why the lookups below have to choose an order.
            show(_nMoveDown, true);
            break;
        default:  // above 7: nothing more
            break;
    }
    SetDirectionPassive(facing);
}

void Avatar3D::SetDirectionPassive(int facing) {
    Avatar::SetDirectionPassive(facing);
}

void Avatar3D::ShowEmoticon(int n) {
    SetAvatarImageEmoticon(_sStand, m_lordId, m_colour, n);
}

void Avatar3D::HideEmoticon() {
    // Loads the five-star standing layer again together with the plain one.
    SetAvatar3DImage(_sStand, _sStand5star, {}, {}, m_lordId, m_colour, 2);
}

// Down is asked first and so wins when a jump shows both containers. Null means that neither is
// visible, as when the piece stands.
engine::Node* Avatar3D::visibleMoveNode() const {
    if (_nMoveDown != nullptr && _nMoveDown->isVisible()) return _nMoveDown;
    if (_nMoveUp != nullptr && _nMoveUp->isVisible()) return _nMoveUp;
    return nullptr;
}

// A frame counts as shown only if it is visible and not fully transparent, since one faded to
// opacity 0 still reports itself visible. The lowest frame number wins.
engine::Sprite* Avatar3D::firstShown(const std::array<engine::Sprite*, kFrames>& frames) {
    for (engine::Sprite* frame : frames)
        if (frame != nullptr && frame->isVisible() && frame->getOpacity() != 0) return frame;
    return nullptr;
}

// Standing goes first, so during a turn this gives the standing sprite and not a frame of the down
// container.
engine::Sprite* Avatar3D::GetCurrentAvatarSprite() const {
    if (_sStand != nullptr && _sStand->isVisible()) return _sStand;
    engine::Node* move = visibleMoveNode();
    if (move == nullptr) return nullptr;
    return firstShown(move == _nMoveDown ? _sMoveDownFrames : _sMoveUpFrames);
}

// Follows the same order as GetCurrentAvatarSprite, so the cloth belongs to the body sprite
// reported there. Below grade 5 the cloth is hidden and the answer is null.
engine::Sprite* Avatar3D::GetCurrentAvatarClothSprite() const {
    if (m_grade < 5) return nullptr;
    if (_sStand != nullptr && _sStand->isVisible()) return _sStand5star;
    engine::Node* move = visibleMoveNode();
    if (move == nullptr) return nullptr;
    return firstShown(move == _nMoveDown ? _sMoveDown5starFrames : _sMoveUp5starFrames);
}

// Null while the standing picture is visible, even during a turn, when the down container is shown
// too.
engine::Node* Avatar3D::GetCurrentAvatarNode() const {
    if (_sStand != nullptr && _sStand->isVisible()) return nullptr;
    return visibleMoveNode();
}

// Does not look at the standing picture, so during a turn a grade 5 piece gets the down list here
// although GetCurrentAvatarNode gives null.
engine::Node* Avatar3D::GetCurrentAvatarClothNode() const {
    if (m_grade < 5) return nullptr;
    engine::Node* move = visibleMoveNode();
    if (move == nullptr) return nullptr;
    return move == _nMoveDown ? _nMoveDownList5star : _nMoveUpList5star;
}

engine::Node* Avatar3D::GetCurrentAvatarRotationNode() const {
    engine::Node* move = visibleMoveNode();
    if (move == nullptr) return nullptr;
    return move == _nMoveDown ? _nMoveDownRotation : _nMoveUpRotation;
}

// The index counts from 1 as the layout names do: 1 reads slot 0, while 0 or a number above
// kFrames gives null. A valid index can also give null if the layout had no such frame.
engine::Sprite* Avatar3D::GetMoveFrame(bool up, int index) const {
    if (index < 1 || index > kFrames) return nullptr;
    return (up ? _sMoveUpFrames : _sMoveDownFrames)[static_cast<std::size_t>(index - 1)];
}

engine::Sprite* Avatar3D::GetMoveFrame5star(bool up, int index) const {
    if (index < 1 || index > kFrames) return nullptr;
    return (up ? _sMoveUp5starFrames : _sMoveDown5starFrames)[static_cast<std::size_t>(index - 1)];
}
