/*
 * Draws the map of story worlds, from which the player picks a world to enter. Load stores the
 * number of open worlds, and entering the scene then writes the names, tints the closed worlds and
 * locks the buttons. They stay locked until RunAnimation has been called and the opening timeline
 * ends, which also reports the open count to the target. From then on a tap on an open world
 * stores its number and moves on to the story area.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldMap.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ControlEvents.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
const engine::Color3B kClosedTint(130, 130, 130);
}

// Ties layout names to array slots: index 0 is bound as "_sStage01", "_sFocus01" and so on, so
// slot n holds world n + 1.
StoryWorldMap::StoryWorldMap() {
    for (int n = 0; n < kWorldCount; ++n) {
        const std::string digits = "0" + std::to_string(n + 1);
        m_members.Add("_sStage" + digits, _sStage[n]);
        m_members.Add("_sFocus" + digits, _sFocus[n]);
        m_members.Add("_btnStage" + digits, _btnStage[n]);
        m_members.Add("_tStage" + digits, _tStage[n]);
    }
}

StoryWorldMap* StoryWorldMap::create() {
    return CreateScreen(new StoryWorldMap());
}

// The count has to be set before the map enters the scene, because onEnter tints the closed worlds
// from it.
StoryWorldMap* StoryWorldMap::Load(engine::Node* owner, int openWorlds) {
    StoryWorldMap* map = ReadScreen<StoryWorldMap>(kLoaderName, kLayoutFile, owner);
    if (map != nullptr) map->m_openWorlds = openWorlds;
    return map;
}

StoryWorldMap::~StoryWorldMap() {
    m_members.ReleaseAll();
}

bool StoryWorldMap::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// One handler serves the buttons of all worlds; onBtn_Stage tells them apart by tag.
engine::Control::Handler StoryWorldMap::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Stage", StoryWorldMap::onBtn_Stage);
    return {};
}

void StoryWorldMap::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
}

void StoryWorldMap::onEnter() {
    engine::Layer::onEnter();
    InitMapCell();
    SetButtonEnable(false);
}

void StoryWorldMap::onExit() {
    // The callback set in RunAnimation captures this, so it must not outlive the map's time in the
    // scene.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// With 3 open worlds, worlds 4 and up get the tint.
void StoryWorldMap::InitMapCell() {
    for (int n = 1; n <= kWorldCount; ++n) {
        StoryMode::SetLabel(_tStage[n - 1], StoryMode::WorldName(n));
        if (n > m_openWorlds && _sStage[n - 1] != nullptr) _sStage[n - 1]->setColor(kClosedTint);
    }
}

// Pads to two digits: 9 gives "Stage09open", 10 gives "Stage10open".
std::string StoryWorldMap::OpeningName(int openWorlds) {
    return (openWorlds <= 9 ? "Stage0" : "Stage") + std::to_string(openWorlds) + "open";
}

void StoryWorldMap::RunAnimation() {
    const auto* worlds = DataManager::Instance()->GetTable<StoryWorldData>("conquest_new_world");
    // A missing table counts as 0 rows, so any positive open count is then raised to kWorldCount.
    const int rows = worlds != nullptr ? static_cast<int>(worlds->GetContainer().size()) : 0;
    // Past the last world (or more worlds than the map draws) every world of the map is open.
    if (rows < m_openWorlds || m_openWorlds > kWorldCount) m_openWorlds = kWorldCount;
    m_opening = OpeningName(m_openWorlds);
    if (m_animations == nullptr) {
        OnTimelineEnded(m_opening);
        return;
    }
    m_animations->setCompletedCallback([this](const std::string& name) { OnTimelineEnded(name); });
    // If the sequence can't start, no end would be reported and the buttons would stay locked, so
    // the end is handled at once.
    if (!m_animations->runSequence(m_opening)) OnTimelineEnded(m_opening);
}

void StoryWorldMap::OnTimelineEnded(const std::string& name) {
    // The manager reports ends by name; only the opening chosen in RunAnimation counts.
    if (name != m_opening) return;
    // Unlocks before the callback, so a single world the target locks there stays locked.
    SetButtonEnable(true);
    if (m_target != nullptr) m_target->Callback(kOpeningEnded, engine::Integer::create(m_openWorlds));
}

void StoryWorldMap::SetButtonEnable(bool on) {
    for (engine::ControlButton* button : _btnStage)
        if (button != nullptr) button->setEnabled(on);
}

void StoryWorldMap::SetButtonEnable(bool on, int world) {
    if (world >= 1 && world <= kWorldCount && _btnStage[world - 1] != nullptr)
        _btnStage[world - 1]->setEnabled(on);
}

void StoryWorldMap::SetFocus(int index) {
    for (int n = 0; n < kWorldCount; ++n)
        StoryMode::Show(_sFocus[n], n == index);
}

void StoryWorldMap::SetHideFocus() {
    // No slot has index -1, so every focus is hidden.
    SetFocus(-1);
}

float StoryWorldMap::GetStagePositionY() const {
    // Clamped to a valid slot: 0 gives world 1, and a count above kWorldCount gives the last
    // world.
    const int world = m_openWorlds < 1 ? 1 : (m_openWorlds > kWorldCount ? kWorldCount : m_openWorlds);
    engine::ControlButton* button = _btnStage[world - 1];
    return button != nullptr ? button->getPosition().y : 0.0f;
}

void StoryWorldMap::onBtn_Stage(engine::Ref* sender, engine::ControlEvent event) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // The tag holds the world number counted from 1, whereas SetFocus takes an index from 0.
    // Closed worlds are ignored for every event.
    const int world = button->getTag();
    if (world < 1 || world > m_openWorlds || world > kWorldCount) return;
    if (event == engine::control_event::kTouchDown || event == engine::control_event::kDragInside) {
        SetFocus(world - 1);
    } else if (event == engine::control_event::kTouchUpInside) {
        SetHideFocus();
        // Stored first, as GoToStoryArea is not told the world.
        StoryModeManager::Instance()->SetClickedWorldIndex(world);
        StoryMode::GoToStoryArea();
    } else {
        // Any other event, such as a finger leaving the button, drops the focus without entering
        // the world.
        SetHideFocus();
    }
}

engine::ControlButton* StoryWorldMap::GetWorldButton(int world) const {
    return world >= 1 && world <= kWorldCount ? _btnStage[world - 1] : nullptr;
}
engine::Sprite* StoryWorldMap::GetWorldPicture(int world) const {
    return world >= 1 && world <= kWorldCount ? _sStage[world - 1] : nullptr;
}
engine::Node* StoryWorldMap::GetWorldFocus(int world) const {
    return world >= 1 && world <= kWorldCount ? _sFocus[world - 1] : nullptr;
}
engine::Label* StoryWorldMap::GetWorldName(int world) const {
    return world >= 1 && world <= kWorldCount ? _tStage[world - 1] : nullptr;
}
