/*
 * Shows one stage of the story map: its number, whether it is cleared, the player's own figure and
 * a friend marker. The map screen calls SetAreaMapItem first, which stores the step and
 * decoration, then one of the position methods, then SetFriendPosition; the later calls change
 * parts of what the first one set up. The unlock runs as a layout timeline whose end comes back to
 * OnTimelineEnded. A press stores the step in StoryModeManager before the target is called,
 * because the callback code alone does not say which stage was meant.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMapItem.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
const char* const kDefault = "Default";
const char* const kUnlock = "DefaultUnLock";
// Given to the portrait band and to the hat and cloth over it, so that the friend's picture and
// its pieces share one height.
constexpr float kPortraitHeight = 200.0f;
}  // namespace

StoryAreaMapItem::StoryAreaMapItem() {
    m_members.Add("_sCell", _sCell);
    m_members.Add("_nGeneral", _nGeneral);
    m_members.Add("_sGeneral", _sGeneral);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_nFinish", _nFinish);
    m_members.Add("_tStageIndex", _tStageIndex);
    m_members.Add("_btnCell", _btnCell);
    m_members.Add("_nFriend", _nFriend);
    m_members.Add("_sFriendLordImage", _sFriendLordImage);
    m_members.Add("_nFriendCharacterUpgrade", _nFriendCharacterUpgrade);
    m_members.Add("_sFriendCharacterUpgradeHat", _sFriendCharacterUpgradeHat);
    m_members.Add("_sFriendCharacterUpgradeCloth", _sFriendCharacterUpgradeCloth);
    m_members.Add("_sFriendEmblem", _sFriendEmblem);
    m_members.Add("_btnFriendCell", _btnFriendCell);
    m_members.Add("_nLock", _nLock);
    // The layout counts decorations from 1, the table value from 0: decoration 0 is "_nDeco1".
    m_members.Add("_nDeco1", _nDeco[0]);
    m_members.Add("_nDeco2", _nDeco[1]);
    m_members.Add("_nDeco3", _nDeco[2]);
}

StoryAreaMapItem* StoryAreaMapItem::create() {
    return CreateScreen(new StoryAreaMapItem());
}

StoryAreaMapItem* StoryAreaMapItem::Load(engine::Node* parent) {
    return ReadScreen<StoryAreaMapItem>(kLoaderName, kLayoutFile, parent);
}

StoryAreaMapItem::~StoryAreaMapItem() {
    m_members.ReleaseAll();
}

bool StoryAreaMapItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler StoryAreaMapItem::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Cell", StoryAreaMapItem::onBtn_Cell);
    LAYOUT_BIND_HANDLER(this, "onBtn_FriendCell", StoryAreaMapItem::onBtn_FriendCell);
    return {};
}

void StoryAreaMapItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Other nodes of the layout can be reported here too; the animation manager is taken from this
    // cell's own report alone.
    if (node != this) return;
    m_animations = animations;
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { OnTimelineEnded(name); });
}

void StoryAreaMapItem::onExit() {
    // The completion callback captures this cell, so it is taken off before the cell leaves the
    // scene and a late timeline end cannot reach it.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

engine::Node* StoryAreaMapItem::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

void StoryAreaMapItem::SetEnableButton(bool on) {
    if (_btnCell != nullptr) _btnCell->setEnabled(on);
    if (_btnFriendCell != nullptr) _btnFriendCell->setEnabled(on);
}

void StoryAreaMapItem::SetAreaMapItem(int world, int step, bool cleared) {
    m_world = world;
    m_step = step;
    const _STORY_AREA_DATA* row = StoryMode::StageRow(StoryMode::StageId(world, step));
    // With no row, -1 matches none of the three decorations and all stay hidden. A decoration of 1
    // on a cleared stage shows _nDeco[1] alone.
    m_decoration = row != nullptr ? row->decoration : -1;
    StoryMode::SetLabel(_tStageIndex, std::to_string(step));
    if (_sCell != nullptr) _sCell->setOpacity(cleared ? kClearedOpacity : kLockedOpacity);
    StoryMode::Show(_nFinish, cleared);
    for (int k = 0; k < 3; ++k)
        StoryMode::Show(_nDeco[k], cleared && k == m_decoration);
    // The lock is the opposite of cleared. If the player stands on a stage not cleared yet, it is
    // locked and dimmed here, and the position methods open it afterwards.
    StoryMode::Show(_nLock, !cleared);
    RunAnimation(kDefault);
}

// Compares the clicked world, not this cell's m_world, so it holds as long as the map shows the
// clicked world.
bool StoryAreaMapItem::IsPlayersCell() const {
    const StoryModeManager* story = StoryModeManager::Instance();
    return story->GetClickedWorldIndex() == story->m_world && m_step == story->m_area;
}

// Makes the stage look open whether or not it is cleared: full opacity, and its decoration without
// the cleared test. Without a lord row the figure's node is still shown, but its image is not set.
void StoryAreaMapItem::ShowOwnFigure() {
    const int lordId = StoryMode::EquippedLordId();
    const _LORD_DATA* lord = StoryMode::LordRow(lordId);
    StoryMode::Show(_nGeneral, true);
    if (lord != nullptr) SetGeneralImage(_sGeneral, 2, lord->resourceName);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId);
    if (_sCell != nullptr) _sCell->setOpacity(kClearedOpacity);
    for (int k = 0; k < 3; ++k)
        StoryMode::Show(_nDeco[k], k == m_decoration);
}

void StoryAreaMapItem::SetChracterPosition() {
    if (!IsPlayersCell()) {
        SetChracterPositionHide();
        return;
    }
    ShowOwnFigure();
    StoryMode::Show(_nLock, false);
}

// Hides the figure and nothing else: lock, opacity and decoration stay as SetAreaMapItem left
// them.
void StoryAreaMapItem::SetChracterPositionHide() {
    StoryMode::Show(_nGeneral, false);
}

void StoryAreaMapItem::RefreshChracterPosition() {
    if (!IsPlayersCell()) {
        SetChracterPositionHide();
        return;
    }
    ShowOwnFigure();
    // The lock is shown first so that the timeline has something to open. If the timeline cannot
    // run, RunAnimation calls OnTimelineEnded at once, which hides the lock; showing it afterwards
    // would leave it on for good.
    StoryMode::Show(_nLock, true);
    RunAnimation(kUnlock);
}

// Takes positions in the lobby's friend list and draws the first alone: {4, 7} shows friend 4. An
// empty list, a position outside the friend list or an empty entry hides the marker.
void StoryAreaMapItem::SetFriendPosition(const std::vector<int>& friends) {
    const auto& list = LobbyServices::Get()->GetLobby().friendList;
    if (friends.empty() || friends.front() < 0 || static_cast<std::size_t>(friends.front()) >= list.size() ||
        list[friends.front()] == nullptr) {
        StoryMode::Show(_nFriend, false);
        return;
    }
    const _FriendInfo& info = *list[friends.front()];
    StoryMode::Show(_nFriend, true);
    const _LORD_DATA* lord = StoryMode::LordRow(info.lordId);
    // A friend whose lord has no row keeps the marker and emblem; the upgrade pieces are hidden,
    // as there is no new portrait to lay them over.
    if (lord != nullptr) {
        StoryMode::SetPortraitBand(_sFriendLordImage, lord->resourceName, kPortraitHeight);
        SetCharacterUpgradeSet(_nFriendCharacterUpgrade, _sFriendCharacterUpgradeHat,
                               _sFriendCharacterUpgradeCloth, info.lordId, kPortraitHeight);
    } else {
        StoryMode::Show(_nFriendCharacterUpgrade, false);
    }
    SetEmblemImage(_sFriendEmblem, info.emblem, false);
    // Anchored at its left middle, so that emblems of different widths start at the same place and
    // extend to the right.
    if (_sFriendEmblem != nullptr) _sFriendEmblem->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
}

// A missing animation manager or an unknown timeline counts as ended at once, so the final state
// is reached without the animation.
void StoryAreaMapItem::RunAnimation(const std::string& name) {
    m_timeline = name;
    if (m_animations == nullptr || !m_animations->runSequence(name)) OnTimelineEnded(name);
}

void StoryAreaMapItem::OnTimelineEnded(const std::string& name) {
    // The default timeline needs no follow-up; hiding the lock at its end would open stages that
    // are still locked.
    if (name == kUnlock) StoryMode::Show(_nLock, false);
}

void StoryAreaMapItem::onBtn_Cell(engine::Ref*, engine::ControlEvent) {
    StoryModeManager::Instance()->m_clickedAreaIndex = m_step;
    if (m_target != nullptr) m_target->Callback(kOpenStage, this);
}

void StoryAreaMapItem::onBtn_FriendCell(engine::Ref*, engine::ControlEvent) {
    // Stored for the friends popup as well: the map screen works out that popup's stage from the
    // clicked step.
    StoryModeManager::Instance()->m_clickedAreaIndex = m_step;
    if (m_target != nullptr) m_target->Callback(kOpenFriends, this);
}
