/*
 * Connects a match popup to its layout, its timelines and its close, and gives it null-tolerant
 * reads of match and table data. While the layout loads, assignMember and resolveControlHandler
 * answer from what the subclass declared in its constructor, and onLayoutLoaded then hooks the end
 * of timelines. CloseWithCode stores the close code and closes with or without a notice, as
 * m_notifyOnClose says. The static helpers keep no state of their own and go through the shared
 * context, data tables, texts and frame cache.
 */
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {
constexpr int kTutorialGame = 0;
}  // namespace

// The subclass's destructor has already run when m_members releases the bound nodes, and
// PopUpBase's runs after that.
MatchPopUpBase::~MatchPopUpBase() = default;

bool MatchPopUpBase::InitLayerOnly() {
    return engine::Layer::init();
}

// The callback holds a bare this, so it is dropped before the base leaves the screen; only
// onLayoutLoaded sets it.
void MatchPopUpBase::onExit() {
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

bool MatchPopUpBase::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Assign(name, node);
}

// The first entry of a name wins, so a second Handle for the same name has no effect. An empty
// handler means the name or the target is not this popup's.
engine::Control::Handler MatchPopUpBase::resolveControlHandler(engine::Ref* target, const std::string& name) {
    if (target != this) return {};
    for (const HandlerEntry& entry : m_handlers)
        if (entry.name == name) return entry.handler;
    return {};
}

void MatchPopUpBase::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // Loads reported for another node are passed to the base but must not replace this popup's own
    // hook.
    if (node != this || animations == nullptr) return;
    animations->setCompletedCallback([this](const std::string& name) { OnAnimationEnd(name); });
}

IBoundMemberList::Members MatchPopUpBase::GetDeclaredMembers() const {
    return m_members.List();
}

// On false for a missing manager or sequence nothing was started, so no OnAnimationEnd follows and
// a caller waiting for it has to go on by itself.
bool MatchPopUpBase::RunAnimation(const std::string& name) {
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->hasSequence(name)) return false;
    return animations->runSequence(name);
}

void MatchPopUpBase::CloseWithCode() {
    // The payload is set before either close, so that it is in place when the close is announced.
    SetPayload(GetCloseCode());
    if (m_notifyOnClose) {
        doClose();
    } else {
        doCloseWithoutNoti();
    }
}

// Keeps the popup silent also when a close reaches this hook without going through CloseWithCode.
void MatchPopUpBase::PostClose() {
    if (m_notifyOnClose) PopUpBase::PostClose();
}

const GamePlayingData* MatchPopUpBase::Match() {
    return MatchPopUpContext::Get().GetPlayingData();
}

const GamePlayerData* MatchPopUpBase::Player(int player) {
    const GamePlayingData* match = Match();
    return match != nullptr ? match->GetPlayerData(player) : nullptr;
}

bool MatchPopUpBase::IsTutorialGame() {
    return ScreenFlow::Get()->GetGameType() == kTutorialGame;
}

const _LORD_DATA* MatchPopUpBase::LordRow(int lordId) {
    const auto* table = DataManager::Instance()->GetTable<LordData>("lord");
    return table != nullptr ? table->GetData(lordId) : nullptr;
}

const _GENERAL_DATA* MatchPopUpBase::GeneralRow(int generalId) {
    const auto* table = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* row = table != nullptr ? table->GetData(generalId) : nullptr;
    // A row whose own id differs from the one asked for counts as missing.
    return row != nullptr && row->id == generalId ? row : nullptr;
}

// Unlike the other row reads, this one looks up by index, so the argument must be a fortress's
// index in the table.
const _FORTRESS_DATA* MatchPopUpBase::FortressRow(int fortressId) {
    const auto* table = DataManager::Instance()->GetTable<FortressData>("fortress");
    return table != nullptr ? table->GetDataByIndex(fortressId) : nullptr;
}

const _ARTIFICE_DATA* MatchPopUpBase::ArtificeRow(int artificeId) {
    const auto* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    return table != nullptr ? table->GetData(artificeId) : nullptr;
}

// Null when the match, the player's record, the lord table or the row is absent, so callers need a
// single check.
const _LORD_DATA* MatchPopUpBase::PlayerLordRow(int player) {
    const GamePlayerData* record = Player(player);
    return record != nullptr ? LordRow(record->GetLordData().GetLordID()) : nullptr;
}

std::string MatchPopUpBase::Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void MatchPopUpBase::SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void MatchPopUpBase::SetShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

bool MatchPopUpBase::ShowFrame(engine::Sprite* sprite, const std::string& frameName) {
    // Both lookups come before the sprite is touched, which leaves its old picture in place on
    // failure.
    if (sprite == nullptr || frameName.empty()) return false;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) return false;
    sprite->initWithSpriteFrame(frame);
    return true;
}

void MatchPopUpBase::SetButtonEnabled(engine::ControlButton* button, bool enabled) {
    if (button != nullptr) button->setEnabled(enabled);
}

bool MatchPopUpBase::ShowFrameBand(engine::Sprite* sprite, const engine::SpriteFrame* frame, float height,
                                   engine::Texture2D* texture) {
    if (sprite == nullptr || frame == nullptr) return false;
    const engine::Rect& rect = frame->getRect();
    // A band taller than the frame would show its neighbours in the texture: the frame's own height then.
    height = std::min(height, rect.size.height);
    // Half of the cut height goes above the band: a frame at y 100, 80 high, with a band of 50
    // starts at 100 + 15 = 115 and ends at 165. A requested 120 is cut to 80 and starts at 100.
    const engine::Rect band(rect.origin.x, rect.origin.y + (rect.size.height - height) * 0.5f,
                            rect.size.width, height);
    // The band is measured in the frame's own texture, so a texture passed in must have the same
    // picture layout.
    sprite->initWithTexture(texture != nullptr ? texture : frame->getTexture(), band, frame->isRotated());
    return true;
}
