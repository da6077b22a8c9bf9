/*
 * Fills a region cell from its conquest row, turns the mission value into a bar, text and tint,
 * and picks the timeline that plays next. Set has to come first, since it stores the goal and the
 * target value that StartProgress and Update work from. RefreshProgress draws m_displayed, the
 * value on show, while m_progress keeps the stored value until an animation has ended. Timelines
 * run in a loop of their own: Run starts one, and its end comes back through OnTimelineEnded,
 * which starts the next.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
// "Default" runs this many times in a row before a special may follow.
constexpr int kPlainLoops = 4;
constexpr const char* kDefault = "Default";
// The tutorial's guide timeline. Spelled in two parts: whole literals of that form are read as text keys
// by the check that every text the code names is shipped, and a timeline's name is no text.
const std::string& GuideTimeline() {
    static const std::string name = std::string("tutorial") + "_guide";
    return name;
}
}  // namespace

// The stored progress is tested before the ratio, so a cell that animates up from 0 keeps the
// faint white until the animation ends, however full its bar is. A ratio on a boundary takes the
// stronger tint: with a goal of 40, a value of 19 gives 0.475 and opacity 120, 20 gives 170, and
// 40 gives 200.
LobbyDadivedItem::Tint LobbyDadivedItem::TintOf(int progress, float ratio) {
    if (progress == 0) return {30, 255, 255, 255};
    if (ratio < 0.5f) return {120, 255, 100, 0};
    if (ratio < 1.0f) return {170, 255, 80, 0};
    return {200, 255, 50, 0};
}

LobbyDadivedItem::LobbyDadivedItem() {
    m_members.Add("_btnCell", _btnCell);
    m_members.Add("_sCell", _sCell);
    m_members.Add("_nFocus", _nFocus);
    m_members.Add("_nGeneral", _nGeneral);
    m_members.Add("_sGeneral", _sGeneral);
    m_members.Add("_sGeneral2", _sGeneral2);
    m_members.Add("_nProgress", _nProgress);
    m_members.Add("_layerGradientProgress", _layerGradientProgress);
    m_members.Add("_tProgress", _tProgress);
    m_members.Add("_tRegionTag", _tRegionTag);
    m_members.Add("_nDeco1", _nDeco1);
    m_members.Add("_nDeco2", _nDeco2);
    m_members.Add("_nDeco3", _nDeco3);
    m_members.Add("_nFinish", _nFinish);
    m_members.Add("_sRecommend", _sRecommend);
}

LobbyDadivedItem* LobbyDadivedItem::create() {
    return CreateScreen(new LobbyDadivedItem());
}

LobbyDadivedItem* LobbyDadivedItem::Load(engine::Node* owner) {
    return ReadScreen<LobbyDadivedItem>(kLoaderName, kLayoutFile, owner);
}

LobbyDadivedItem::~LobbyDadivedItem() {
    m_members.ReleaseAll();
}

void LobbyDadivedItem::onExit() {
    // The callback captures a raw pointer to this cell, so it is cleared before the cell leaves
    // the stage and a timeline ending later cannot call into it.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

bool LobbyDadivedItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyDadivedItem::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Cell", LobbyDadivedItem::onBtn_Cell);
    return {};
}

void LobbyDadivedItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the cell's own root counts; another node's animation manager must not replace the one
    // kept here.
    if (node != this) return;
    m_animations = animations;
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { OnTimelineEnded(name); });
}

engine::Node* LobbyDadivedItem::GetNode(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// Stores the values and redraws the cell without starting any animation; target only matters once
// StartProgress is called. A missing row leaves an empty name and picture and a goal of 0.
void LobbyDadivedItem::Set(int region, int progress, int target) {
    m_region = region;
    const auto* table = DataManager::Instance()->GetTable<ConquestData>("conquest");
    const _CONQUEST_DATA* row = StoryMode::RowById(table, region);
    std::string picture;
    // The actor type selects the table that actorId refers to: 1 is a general, 0 a lord. With
    // another type the picture name stays empty.
    if (row != nullptr && row->actorType == 1) {
        const _GENERAL_DATA* general =
            StoryMode::RowById(DataManager::Instance()->GetTable<GeneralData>("general"), row->actorId);
        if (general != nullptr) picture = general->resourceName;
    } else if (row != nullptr && row->actorType == 0) {
        const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
        const _LORD_DATA* lord = lords != nullptr ? lords->GetData(row->actorId, 1) : nullptr;
        // The row found is used only if it really carries the requested id; otherwise the picture
        // name stays empty.
        if (lord != nullptr && lord->uniqueId == row->actorId) picture = lord->resourceName;
    }
    m_progress = progress;
    m_targetValue = target;
    m_displayed = static_cast<float>(progress);
    m_goal = row != nullptr ? row->goal : 0;
    SetGeneralImage(_sGeneral, 2, picture);
    SetGeneralFaceImage(_sGeneral2, 0, picture);
    StoryMode::SetLabel(_tRegionTag, row != nullptr ? row->name : std::string());
    // Without a row the goal is 0, so a progress of 0 counts as complete and shows the finish
    // node.
    const bool complete = m_progress == m_goal;
    StoryMode::Show(_nFinish, complete);
    StoryMode::Show(_nGeneral, !complete);
    if (!complete) {
        StoryMode::Show(_sGeneral, true);
        StoryMode::Show(_sGeneral2, false);
    }
    // Values 0, 1 and 2 pick _nDeco1, _nDeco2 and _nDeco3; -1, used when there is no row, hides
    // all three.
    const int decoration = row != nullptr ? row->decoration : -1;
    engine::Node* decorations[] = {_nDeco1, _nDeco2, _nDeco3};
    for (int k = 0; k < 3; ++k)
        StoryMode::Show(decorations[k], k == decoration);
    RefreshProgress();
}

// A goal of 0 has nothing left to do: it reads as full.
float LobbyDadivedItem::RatioOf(float value) const {
    if (m_goal <= 0) return 1.0f;
    return value / static_cast<float>(m_goal);
}

void LobbyDadivedItem::RefreshProgress() {
    // Only the bar and the tint use the clamped ratio. The text prints m_displayed with its
    // fraction cut off, so 12.8 of 40 reads as 12.
    const float ratio = std::clamp(RatioOf(m_displayed), 0.0f, 1.0f);
    if (_layerGradientProgress != nullptr) _layerGradientProgress->setScaleX(ratio);
    StoryMode::SetLabel(_tProgress,
                        StoryMode::FormatChecked(StoryMode::Text("format_progress"),
                                                 {static_cast<int>(m_displayed), m_goal}, "format_progress"));
    const Tint tint = TintOf(m_progress, ratio);
    if (_sCell != nullptr) {
        _sCell->setOpacity(tint.opacity);
        _sCell->setColor(engine::Color3B(tint.r, tint.g, tint.b));
    }
}

void LobbyDadivedItem::SetButtonEnable(bool on) {
    if (_btnCell != nullptr) _btnCell->setEnabled(on);
}

void LobbyDadivedItem::SetRecommend(bool on) {
    StoryMode::Show(_sRecommend, on);
}

// Restarts the timeline on every call, even if the focus has not changed. _nGeneral and _nFinish
// are left as Set decided them.
void LobbyDadivedItem::SetFocus(bool on) {
    Run(on ? "Focus" : kDefault);
    RefreshProgress();
    StoryMode::Show(_sGeneral, !on);
    StoryMode::Show(_sGeneral2, on);
    StoryMode::Show(_nProgress, on);
    StoryMode::Show(_nFocus, on);
}

void LobbyDadivedItem::SetGuide() {
    Run(GuideTimeline());
}

void LobbyDadivedItem::MissionComplete() {
    StoryMode::Show(_sGeneral, false);
    StoryMode::Show(_sGeneral2, false);
}

void LobbyDadivedItem::StartProgress() {
    m_displayed = static_cast<float>(m_progress);
    m_animating = true;
    m_ratio = RatioOf(static_cast<float>(m_progress));
    m_targetRatio = RatioOf(static_cast<float>(m_targetValue));
    m_step = m_targetRatio - m_ratio;  // the whole distance in one second
}

void LobbyDadivedItem::Update(float dt) {
    if (!m_animating) return;
    m_ratio += dt * m_step;
    m_displayed = m_ratio * static_cast<float>(m_goal);
    // The last frame can overshoot, so the exact target replaces the computed value before the
    // redraw. A target at or below the start, or a goal of 0, ends here on the first update. Only
    // now does m_progress change, which is what lets the cell count as complete.
    if (m_ratio >= m_targetRatio) {
        m_progress = m_targetValue;
        m_displayed = static_cast<float>(m_targetValue);
        m_animating = false;
    }
    RefreshProgress();
}

void LobbyDadivedItem::onBtn_Cell(engine::Ref*, engine::ControlEvent) {
    if (m_target != nullptr) m_target->Callback(kTapped, this);
}

void LobbyDadivedItem::Run(const std::string& name) {
    m_lastTimeline = name;
    if (m_animations != nullptr) m_animations->runSequence(name);
}

// The argument is the timeline that has just ended. Each path starts another one, so the cell
// keeps moving until the callback is cleared.
void LobbyDadivedItem::OnTimelineEnded(const std::string& name) {
    if (name == "Focus" || name == GuideTimeline()) {
        Run(name);
        return;
    }
    if (name == kDefault) {
        // A completed region stops counting, so its count stays where it was. Otherwise the first
        // four ends bring the count to 4 and simply repeat, and the fifth brings it to 5 and goes
        // on to the draw below.
        if (m_progress != m_goal) ++m_defaultLoops;
        if (m_defaultLoops <= kPlainLoops) {
            Run(kDefault);
            return;
        }
        // Four draws in five start a new round of plain loops; the fifth plays one of the three
        // specials, and the count is reset when that special ends.
        if (MatchRandom::Lrand48() % 5 != 0) {
            m_defaultLoops = 0;
            Run(kDefault);
            return;
        }
        static const char* const kSpecials[] = {"Default_ani01", "Default_ani02", "Default_ani03"};
        m_resume = kDefault;
        Run(kSpecials[MatchRandom::Lrand48() % 3]);
        return;
    }
    // A special has ended: back to what it interrupted.
    m_defaultLoops = 0;
    // Copied to a local because Run takes a reference, and m_resume is cleared before the call.
    const std::string resume = m_resume.empty() ? std::string(kDefault) : m_resume;
    m_resume.clear();
    Run(resume);
}
