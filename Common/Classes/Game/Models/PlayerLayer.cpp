#include "Common/Classes/Game/Models/PlayerLayer.h"

#include <algorithm>
#include <cmath>

#include "Common/Classes/Game/Models/Avatar.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/TargetFlag.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Sprites/Sprite.h"

using engine::Vec2;
using State = Avatar::AvatarState;
using Facing = Avatar::ImageDirection;

namespace {

template <typename T>
T* autoreleased(T* piece) {
    if (!piece->init()) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

}  // namespace

// ---- PlayerLayer ----

PlayerLayer* PlayerLayer::create() {
    return autoreleased(new PlayerLayer());
}

PlayerLayer::~PlayerLayer() {
    engine::safeRelease(m_avatar);
    engine::safeRelease(m_flag);
}

bool PlayerLayer::initWithData(const GamePlayerData& record, engine::Node* mapNode) {
    m_record = record;
    const int lordId = record.GetLordData().GetLordID();
    const int grade = GamePlayers::LordGrade(lordId);
    Avatar3D* figure = Avatar3D::Load(lordId, record.GetColor(), grade, this, false, record.GetPlayerIndex(),
                                      record.GetCupID());
    if (figure == nullptr) {
        engine::logError("piece %d: no figure", record.GetPlayerIndex());
        return false;
    }
    engine::safeAssign(m_avatar, figure);
    m_avatar->setScale(FIGURE_SCALE);
    m_avatar->SetDirection(Facing::Stand);
    addChild(m_avatar, 1);

    TargetFlag* flag = TargetFlag::Load(record.GetColor(), mapNode);
    if (flag == nullptr) {
        engine::logWarning("piece %d: no destination flag", record.GetPlayerIndex());
    } else {
        engine::safeAssign(m_flag, flag);
        if (mapNode != nullptr) mapNode->addChild(m_flag);
        m_flag->setVisible(false);
    }
    return true;
}

void PlayerLayer::SetMatch(const IPiecesMatch* match) {
    if (m_avatar != nullptr) m_avatar->SetMatch(match);
}

void PlayerLayer::SetIsLocal(bool local) {
    m_local = local;
    if (m_avatar != nullptr) m_avatar->SetIsOwnPiece(local);
}

int PlayerLayer::StepDirection(const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    if (d.y < 0) return 1;
    if (d.x < 0) return 0;
    if (d.y > 0) return 2;
    if (d.x > 0) return 3;
    return 4;
}

int PlayerLayer::FacingOf(const Vec2& v) {
    if (v.x > 0 && v.y > 0) return Facing::UpRight;
    if (v.x <= 0 && v.y > 0) return Facing::UpLeft;
    if (v.x > 0 && v.y <= 0) return Facing::DownRight;
    return Facing::DownLeft;
}

void PlayerLayer::MoveBy(const std::vector<Vec2>& cells, int, bool isEvent) {
    if (m_status == Status::GaveUp || !m_pixelPath.empty()) {
        engine::logWarning("piece %d: move ignored (status %d)", GetPlayerIndex(), m_status);
        return;
    }
    m_stepFromTile = m_currentTile;
    m_stepToTile = m_currentTile;
    m_tilePath.assign(1, m_currentTile);
    m_pixelPath.assign(1, getPosition());
    for (const Vec2& cell : cells) {
        m_tilePath.push_back(cell);
        m_pixelPath.push_back(tilePosFromTileCoord(cell));
    }
    CalculateMovingSpeed(static_cast<int>(cells.size()));
    m_moveRequested = true;
    m_moving = false;
    m_status = Status::Moving;
    m_elapsed = 0.0f;
    m_eventMove = isEvent;

    if (m_avatar != nullptr) {
        if (m_avatar->IsHorsePassive()) {
            m_avatar->SetState(State::MoveStart);
            if (!cells.empty()) {
                m_avatar->SetDirection(Facing::Stand);
                m_avatar->SetPassiveMoveDirection(StepDirection(m_tilePath[0], m_tilePath[1]));
            }
        } else {
            m_avatar->SetState(isEvent ? State::JumpStart : State::MoveStart);
        }
    }
    if (m_flag != nullptr) {
        if (isEvent)
            m_flag->FadeOut();
        else
            m_flag->Targetting(m_pixelPath.back(), getZOrderFromCoord(m_tilePath.back()) + 4);
    }
}

void PlayerLayer::SetPace(int n, float perCell, float horseWhole, float longWhole) {
    m_timePerCell = perCell;
    m_wholeMove = false;
    if (m_avatar != nullptr) m_avatar->SetFast(false);
    if (n <= 0) return;
    if (m_avatar != nullptr && m_avatar->IsHorsePassive()) {
        m_timePerCell = horseWhole / static_cast<float>(n);
    } else if (n >= WHOLE_MOVE_CELLS) {
        m_wholeMove = true;
        if (m_avatar != nullptr) m_avatar->SetFast(true);
        m_timePerCell = longWhole / static_cast<float>(n);
    }
}

void PlayerLayer::CalculateMovingSpeed(int n) {
    SetPace(n, DEFAULT_MOVETIME_PER_CELL, WHOLE_MOVE_TIME, WHOLE_MOVE_TIME);
}

void PlayerLayer::MoveStart() {
    if (m_avatar == nullptr || !m_avatar->IsReady()) return;
    m_moving = true;
    m_avatar->SetReady(false);
    m_avatar->SetState(State::Moving);
}

std::size_t PlayerLayer::StepIndex(float elapsed) const {
    const std::size_t last = m_tilePath.empty() ? 0 : m_tilePath.size() - 1;
    // The cell index stays on the path however far the time has run.
    if (m_timePerCell <= 0.0f) return last;
    const float steps = std::floor(elapsed / m_timePerCell);
    return steps < static_cast<float>(last) ? static_cast<std::size_t>(std::max(steps, 0.0f)) : last;
}

void PlayerLayer::StepWalk(float dt) {
    m_elapsed += dt;
    const std::size_t i = StepIndex(m_elapsed);
    if (!m_tilePath.empty()) {
        m_stepFromTile = m_tilePath[i];
        m_stepToTile = i + 1 < m_tilePath.size() ? m_tilePath[i + 1] : m_stepFromTile;
    }
    if (i + 1 < m_pixelPath.size()) {
        const Vec2 a = m_pixelPath[i];
        const Vec2 b = m_pixelPath[i + 1];
        const float fraction = std::fmod(m_elapsed, m_timePerCell) / m_timePerCell;
        setPosition(a + (b - a) * fraction);
        SetAvatarDirection(b - a);
        return;
    }
    if (!m_pixelPath.empty()) setPosition(m_pixelPath.back());
    MoveEnd();
}

void PlayerLayer::Update(float dt) {
    if (m_status == Status::MoveFinished) {
        if (m_avatar != nullptr && m_avatar->IsLanded()) {
            m_avatar->SetLanded(false);
            m_status = Status::Landed;
        }
        return;
    }
    if (m_moving) {
        StepWalk(dt);
    } else if (m_moveRequested) {
        MoveStart();
    }
}

void PlayerLayer::JumpUpdate(float dt) {
    if (m_status == Status::MoveFinished) {
        if (m_avatar != nullptr && m_avatar->IsLanded()) {
            m_avatar->SetLanded(false);
            m_status = Status::Landed;
        }
        return;
    }
    if (m_moving) {
        m_elapsed += dt;
        if (m_elapsed >= JUMP_TIME || m_pixelPath.empty()) {
            if (!m_pixelPath.empty()) setPosition(m_pixelPath.back());
            MoveEnd();
            return;
        }
        const Vec2 first = m_pixelPath.front();
        const Vec2 last = m_pixelPath.back();
        setPosition(first + (last - first) * (m_elapsed / JUMP_TIME));
        return;
    }
    if (m_moveRequested && m_avatar != nullptr && m_avatar->IsReady()) {
        m_moving = true;
        m_avatar->SetReady(false);
        m_avatar->SetState(State::Jump);
        m_avatar->SetDirection(Facing::Jump);
    }
}

void PlayerLayer::MoveEnd() {
    m_prevPosition = Vec2();
    m_prevTile = Vec2();
    m_moveStartTile = m_currentTile;
    if (m_pixelPath.size() >= 2) m_prevPosition = m_pixelPath[m_pixelPath.size() - 2];
    if (m_tilePath.size() >= 2) m_prevTile = m_tilePath[m_tilePath.size() - 2];
    if (!m_tilePath.empty()) m_currentTile = m_tilePath.back();
    m_stepFromTile = m_currentTile;
    m_stepToTile = m_currentTile;
    m_pixelPath.clear();
    m_moving = false;
    m_moveRequested = false;
    m_wholeMove = false;
    m_status = Status::MoveFinished;
    m_elapsed = 0.0f;

    if (m_owner != nullptr) m_owner->MoveEnd(this);

    if (m_avatar != nullptr) {
        if (m_avatar->IsHorsePassive()) {
            m_avatar->SetState(State::MoveEnd);
            if (m_tilePath.size() >= 2)
                m_avatar->SetPassiveMoveDirection(
                    StepDirection(m_tilePath[m_tilePath.size() - 2], m_tilePath[m_tilePath.size() - 1]));
        } else if (m_eventMove) {
            m_avatar->SetState(State::JumpEnd);
            m_avatar->SetDirection(Facing::Turn);
        } else {
            m_avatar->SetState(State::MoveEnd);
            m_avatar->SetDirection(Facing::Stand);
        }
    }
    if (m_flag != nullptr) m_flag->FadeOut();
    SetIsMatengPassive(false);
}

void PlayerLayer::TurnEnd() {
    m_status = Status::Idle;
    if (m_avatar != nullptr) m_avatar->SetState(State::Idle);
}

void PlayerLayer::TurnFinish() {
    if (m_avatar != nullptr) m_avatar->SetTurnArrow(false);
}

void PlayerLayer::SetTileCoord(const Vec2& tile) {
    m_currentTile = tile;
    m_stepFromTile = tile;
    m_stepToTile = tile;
    setPosition(tilePosFromTileCoord(tile));
}

void PlayerLayer::SetPrevTileCoord(const Vec2& tile) {
    m_prevTile = tile;
    m_prevPosition = tilePosFromTileCoord(tile);
}

void PlayerLayer::Ready() {
    if (m_avatar == nullptr) return;
    m_avatar->SetState(State::Ready);
    if (m_local) m_avatar->SetTurnArrow(true);
}

void PlayerLayer::WaitingDice() {
    if (m_avatar != nullptr) m_avatar->SetState(State::WaitingDice);
}

void PlayerLayer::WaitingCasino() {
    if (m_avatar != nullptr) m_avatar->SetState(State::WaitingCasino);
}

void PlayerLayer::Happy() {
    if (m_avatar != nullptr) m_avatar->SetState(State::Happy);
}

void PlayerLayer::Sad() {
    if (m_avatar != nullptr) m_avatar->SetState(State::Sad);
}

void PlayerLayer::Explode() {
    // The eruption comes a while after the landing: a piece already walking on has left the volcano, and
    // its walk waits for the start of its move animation, which the explosion would replace.
    if (m_status == Status::Moving) return;
    if (m_avatar != nullptr) m_avatar->SetState(State::Volcano);
}

void PlayerLayer::Poison() {
    if (m_avatar != nullptr) m_avatar->SetState(State::Poison);
}

void PlayerLayer::GiveUp() {
    m_status = Status::GaveUp;
    setVisible(false);
}

void PlayerLayer::TakeCasino(int amount) {
    if (m_avatar != nullptr) m_avatar->TakeCasino(amount);
}

void PlayerLayer::TakePoisonCenter(int value) {
    if (m_avatar != nullptr) m_avatar->TakePoisonCenter(value);
}

void PlayerLayer::TakeRecoveryCenter(int value) {
    if (m_avatar != nullptr) m_avatar->TakeRecoveryCenter(value);
}

void PlayerLayer::TakeLibrary(int kind1, int value1, int extra1, int kind2, int value2, int extra2) {
    if (m_avatar != nullptr) m_avatar->TakeLibraryAbility(kind1, value1, extra1, kind2, value2, extra2);
}

void PlayerLayer::ActiveArtifice(int artifice) {
    if (m_avatar != nullptr) m_avatar->ActiveArtifice(artifice);
}

void PlayerLayer::ShowEmoticon(int n) {
    if (m_avatar != nullptr) m_avatar->ShowEmoticon(n);
}

void PlayerLayer::HideEmoticon() {
    if (m_avatar != nullptr) m_avatar->HideEmoticon();
}

void PlayerLayer::Speak(const std::string& text, float duration, float delay) {
    SpeechManager::Instance()->Play(ESpeechType::Speech, text, this, true, duration, delay);
}

void PlayerLayer::SetTransparency(bool on) {
    if (m_avatar != nullptr) m_avatar->SetState(on ? State::Transparent : State::Opaque);
}

void PlayerLayer::SetAvatarDirection(int direction) {
    static const int kFacing[4] = {Facing::DownRight, Facing::UpLeft, Facing::DownLeft, Facing::UpRight};
    if (m_avatar == nullptr) return;
    if (direction < 0) {
        m_avatar->SetDirection(Facing::Stand);
    } else if (direction <= 3) {
        m_avatar->SetDirection(kFacing[direction]);
    }
}

void PlayerLayer::SetAvatarDirection(const Vec2& vector) {
    if (m_avatar == nullptr) return;
    const int facing = FacingOf(vector);
    // Every frame of a walk turns the figure; the parts are switched only when the facing changes.
    if (m_avatar->GetDirection() != facing) m_avatar->SetDirection(facing);
}

void PlayerLayer::SetIsMatengPassive(bool on) {
    m_horsePassive = on;
    if (m_avatar != nullptr) m_avatar->SetHorsePassive(on);
}

bool PlayerLayer::GetIsMatengPassive() const {
    return m_avatar != nullptr && m_avatar->IsHorsePassive();
}

// ---- AfterImage ----

AfterImage* AfterImage::Create(const Avatar3D* figure) {
    engine::Sprite* body = figure != nullptr ? figure->GetCurrentAvatarSprite() : nullptr;
    if (body == nullptr) return nullptr;
    auto* image = new AfterImage();
    if (!image->initWithColor(engine::Color4B(0, 0, 0, 0), 0, 0)) {
        delete image;
        return nullptr;
    }
    image->autorelease();

    const engine::Node* node = figure->GetCurrentAvatarNode();
    const float scaleX = node != nullptr ? node->getScaleX() : 1.0f;
    auto copy = [scaleX](const engine::Sprite* from, const engine::Node* rotation) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(from->displayFrame());
        if (sprite == nullptr) sprite = engine::Sprite::create();
        sprite->setAnchorPoint(from->getAnchorPoint());
        sprite->setPosition(from->getPosition());
        sprite->setScaleX(scaleX);
        if (rotation != nullptr) sprite->setRotation(rotation->getRotation());
        return sprite;
    };
    engine::Sprite* bodyCopy = copy(body, figure->GetCurrentAvatarRotationNode());
    image->addChild(bodyCopy, 0);
    engine::safeAssign(image->m_body, bodyCopy);
    if (const engine::Sprite* cloth = figure->GetCurrentAvatarClothSprite()) {
        engine::Sprite* clothCopy = copy(cloth, figure->GetCurrentAvatarClothNode());
        image->addChild(clothCopy, 1);
        engine::safeAssign(image->m_cloth, clothCopy);
    }
    return image;
}

AfterImage::~AfterImage() {
    engine::safeRelease(m_body);
    engine::safeRelease(m_cloth);
}

void AfterImage::Update(float dt) {
    m_life -= dt;
    if (m_life <= 0.0f) {
        m_life = 0.0f;
        m_finished = true;
    }
    const auto opacity = static_cast<std::uint8_t>(std::clamp(2.0f * m_life * 255.0f, 0.0f, 255.0f));
    if (m_body != nullptr) m_body->setOpacity(opacity);
    if (m_cloth != nullptr) m_cloth->setOpacity(opacity);
}

// ---- PlayerLayerWithAfterImage ----

PlayerLayerWithAfterImage* PlayerLayerWithAfterImage::create() {
    return autoreleased(new PlayerLayerWithAfterImage());
}

PlayerLayerWithAfterImage::~PlayerLayerWithAfterImage() {
    for (AfterImage*& image : m_afterImages)
        engine::safeRelease(image);
}

void PlayerLayerWithAfterImage::CalculateMovingSpeed(int n) {
    SetPace(n, FASTRUN_MOVE_TIME, FASTRUN_WHOLE_MOVE_TIME, FASTRUN_WHOLE_MOVE_TIME);
}

void PlayerLayerWithAfterImage::Update(float dt) {
    PlayerLayer::Update(dt);
    UpdateMovingShadow(dt);
}

void PlayerLayerWithAfterImage::UpdateMovingShadow(float dt) {
    if (GetIsMatengPassive()) return;
    if (m_moving) {
        m_afterImageTimer += dt;
        if (m_afterImageTimer > CREATE_AFTERIMAGE_DELAY_TIME) {
            m_afterImageTimer = 0.0f;
            AfterImage* image = AfterImage::Create(m_avatar);
            if (image != nullptr && getParent() != nullptr) {
                image->retain();
                image->setPosition(getPosition());
                getParent()->addChild(image, getZOrder() - 1);
                m_afterImages.push_back(image);
            }
        }
    } else {
        m_afterImageTimer = 0.0f;
    }
    for (auto it = m_afterImages.begin(); it != m_afterImages.end();) {
        AfterImage* image = *it;
        image->Update(dt);
        if (image->IsFinished()) {
            image->removeFromParentAndCleanup(true);
            image->release();
            it = m_afterImages.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- PlayerLayerMoveJump ----

PlayerLayerMoveJump* PlayerLayerMoveJump::create() {
    return autoreleased(new PlayerLayerMoveJump());
}

void PlayerLayerMoveJump::MoveBy(const std::vector<Vec2>& cells, int lastCellDirection, bool isEvent) {
    PlayerLayer::MoveBy(cells, lastCellDirection, isEvent);
    // A long normal move: the camera hook stays empty (the camera comes back when the flight starts).
}

void PlayerLayerMoveJump::CalculateMovingSpeed(int n) {
    SetPace(n, FASTRUN_MOVE_TIME, FASTRUN_MOVE_TIME * WHOLE_MOVE_CELLS, FLYING_TIME);
}

void PlayerLayerMoveJump::MoveStart() {
    const bool starts = !m_moving && m_avatar != nullptr && m_avatar->IsReady();
    PlayerLayer::MoveStart();
    if (starts) Camera::Instance()->MoveToTop(0.3f);
}

void PlayerLayerMoveJump::Update(float dt) {
    PlayerLayer::Update(dt);
    if (!m_wholeMove) UpdateMovingShadow(dt);
}
