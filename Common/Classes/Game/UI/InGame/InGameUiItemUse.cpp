/*
 * Turns an item kind into what a HUD badge shows and follows one timeline run from start to end.
 * Set picks the picture, caption and visibility and, when an artifice or auto-play kind is new,
 * goes straight on to Play; for the picture kinds Play is left to the caller. Play records the
 * name of the timeline it started and onTimelineEnded compares against it, so the state reaches
 * complete only through a run that Play began.
 */
#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"

#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
constexpr const char* kDefaultTimeline = "itemDefault";
constexpr const char* kAutoPlayText = "ui_ingame_ai_play_desc";
}  // namespace

InGameUiItemUse* InGameUiItemUse::create() {
    return Autoreleased(new InGameUiItemUse());
}

InGameUiItemUse* InGameUiItemUse::Load(engine::Ref* owner) {
    return LoadAs<InGameUiItemUse>(kLoaderName, kLayoutFile, owner);
}

InGameUiItemUse* InGameUiItemUse::LoadAutoPlayItem(engine::Ref* owner) {
    return LoadAs<InGameUiItemUse>(kLoaderName, kLayoutFile, owner);
}

InGameUiItemUse::~InGameUiItemUse() {
    engine::safeRelease(_sManifesto);
    engine::safeRelease(_sGinseng);
    engine::safeRelease(_sDoubleLapBonus);
    engine::safeRelease(_vArtifice);
    engine::safeRelease(_tAutoPlayingDesc);
}

bool InGameUiItemUse::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sManifesto", _sManifesto);
    LAYOUT_BIND_MEMBER(this, "_sGinseng", _sGinseng);
    LAYOUT_BIND_MEMBER(this, "_sDoubleLapBonus", _sDoubleLapBonus);
    LAYOUT_BIND_MEMBER(this, "_vArtifice", _vArtifice);
    LAYOUT_BIND_MEMBER(this, "_tAutoPlayingDesc", _tAutoPlayingDesc);
    return false;
}

// Gives an empty string, not null, for a kind without a timeline, so Play can test its first
// character directly.
const char* InGameUiItemUse::TimelineOf(int kind) {
    switch (kind) {
        case GameItemType::Ginseng:
        case GameItemType::Manifesto:
        case GameItemType::DoubleLapBonus:
            return "item";
        case GameItemType::Artifice:
            return "stratagy";
        case GameItemType::MyArtifice:
            return "stratagyme";
        case GameItemType::AutoPlay:
            return "AutoPlay";
        default:
            return "";
    }
}

engine::Sprite* InGameUiItemUse::PictureOf(int kind) const {
    switch (kind) {
        case GameItemType::Ginseng:
            return _sGinseng;
        case GameItemType::Manifesto:
            return _sManifesto;
        case GameItemType::DoubleLapBonus:
            return _sDoubleLapBonus;
        default:
            return nullptr;
    }
}

// On a new badge Set(3) finds previous kind 0 and plays "stratagy", ending in state 1. A second
// Set(3) finds previous kind 3 and leaves the state at 0 with nothing started.
void InGameUiItemUse::Set(int kind) {
    m_previousKind = m_kind;
    m_kind = kind;
    // Has to come before the switch: Play may raise the state to playing there, and a later reset
    // would wipe that out.
    m_playState = kIdle;
    for (engine::Sprite* picture : {_sGinseng, _sManifesto, _sDoubleLapBonus}) {
        if (picture != nullptr) picture->setVisible(false);
    }
    if (_tAutoPlayingDesc != nullptr)
        _tAutoPlayingDesc->setString(TextManager::Instance()->GetText(kAutoPlayText));
    switch (kind) {
        case GameItemType::Ginseng:
        case GameItemType::Manifesto:
        case GameItemType::DoubleLapBonus:
            if (engine::Sprite* picture = PictureOf(kind)) picture->setVisible(true);
            runAnimation(kDefaultTimeline);
            break;
        case GameItemType::Artifice:
        case GameItemType::MyArtifice:
        case GameItemType::AutoPlay:
            if (m_kind != m_previousKind) Play();
            break;
        default:
            break;
    }
    setVisible(kind != GameItemType::Empty);
}

void InGameUiItemUse::Play() {
    const std::string timeline =
        *TimelineOf(m_kind) != '\0' ? std::string(TimelineOf(m_kind)) : GetCurrentTimeline();
    if (timeline.empty() || !runAnimation(timeline)) return;
    m_playing = timeline;
    m_playState = kPlaying;
}

void InGameUiItemUse::onTimelineEnded(const std::string& name) {
    // The state check drops the end of "itemDefault", which Set runs without Play; the name check
    // drops the end of a timeline other than the recorded one.
    if (m_playState != kPlaying || m_playing.empty() || name != m_playing) return;
    m_playing.clear();
    clearCurrentTimeline();
    m_playState = kComplete;
}

void InGameUiItemUse::SetArtificeName(const std::string& name) {
    if (_vArtifice != nullptr) _vArtifice->setString(name);
}
