/*
 * Plays a short result scene with the account's selected lord and closes by itself, without any
 * button. SetPopUp fills the label and pictures and starts the timeline; the callback installed by
 * onLayoutLoaded calls CloseAtEnd when that timeline completes. If it cannot start, SetPopUp
 * schedules the same method instead, so the popup does not stay open. onExit withdraws both
 * triggers.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

GameResultEvent* GameResultEvent::create() {
    auto* popup = new GameResultEvent();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives up the references held through the bound members; the list has to match assignMember.
GameResultEvent::~GameResultEvent() {
    engine::safeRelease(_resultLabel);
    engine::safeRelease(_sLordImage);
    engine::safeRelease(_sLordImage_s);
    engine::safeRelease(_nCharacterUpgrade);
    engine::safeRelease(_sCharacterUpgradeHat);
    engine::safeRelease(_sCharacterUpgradeCloth);
}

bool GameResultEvent::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void GameResultEvent::onExit() {
    // The completion callback and the scheduled close both point at this popup, so neither may
    // remain once it has left the screen.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    unschedule(&GameResultEvent::CloseAtEnd);
    PopUpBase::onExit();
}

// Without a lord row the pictures stay as the layout has them, but the text is still set and the
// timeline still runs, so the popup closes as usual.
void GameResultEvent::SetPopUp() {
    const AccountLordCard card = OnlineServices::Account()->GetSelectedLordCard();
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(card.lordId) : nullptr;
    ResultTexts::SetLabel(_resultLabel, ResultTexts::Text("gameresult_event_content"));
    if (lord != nullptr) {
        SetGeneralImage(_sLordImage, 2, lord->resourceName);
        SetGeneralFaceImage(_sLordImage_s, 0, lord->resourceName);
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lord->id);
    }
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->runSequence(kTimeline)) {
        engine::logWarning("GameResultEvent: timeline %s cannot run; closing on the next frame", kTimeline);
        // A delay of 0 leaves the closing to the scheduler, so the popup does not close inside
        // SetPopUp while its caller may still be using it.
        scheduleOnce(&GameResultEvent::CloseAtEnd, 0.0f);
    }
}

// The unused float lets the scheduler call this method; the timeline callback passes 0. m_closed
// makes a second call do nothing.
void GameResultEvent::CloseAtEnd(float) {
    if (m_closed) return;
    m_closed = true;
    SetPayload(GetCloseCode());
    doClose();
}

// Binds by exact layout name; a name that no line takes ends in false.
bool GameResultEvent::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_resultLabel", _resultLabel);
    LAYOUT_BIND_MEMBER(this, "_sLordImage", _sLordImage);
    LAYOUT_BIND_MEMBER(this, "_sLordImage_s", _sLordImage_s);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    return false;
}

void GameResultEvent::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // Skips calls for other nodes, and without an animation manager there is nothing to attach the
    // callback to.
    if (node != this || animations == nullptr) return;
    animations->setCompletedCallback([this](const std::string& name) {
        // The name check keeps any other sequence from closing the popup early.
        if (name == kTimeline) CloseAtEnd(0.0f);
    });
}

// Mirrors the names in assignMember, so a new member belongs in both lists.
IBoundMemberList::Members GameResultEvent::GetDeclaredMembers() const {
    return {{"_resultLabel", _resultLabel},
            {"_sLordImage", _sLordImage},
            {"_sLordImage_s", _sLordImage_s},
            {"_nCharacterUpgrade", _nCharacterUpgrade},
            {"_sCharacterUpgradeHat", _sCharacterUpgradeHat},
            {"_sCharacterUpgradeCloth", _sCharacterUpgradeCloth}};
}
