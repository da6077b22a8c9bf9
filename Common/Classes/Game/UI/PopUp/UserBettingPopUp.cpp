/*
 * Offers two or three rivals to bet on and reports the outcome on the popup's own notification.
 * setPopUp takes the candidates, fills the group of slots of that size and starts a one-second
 * tick. Each slot's button carries a player number in its tag, which onBtn_select checks against
 * the stored candidates, while the cancel button, the back key and the last tick share
 * onBtn_cancel. m_opened and m_closed keep the announcements to one opening and one close, whether
 * the close comes from a button or from onExit.
 */
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {
constexpr int kSoundBet = 0;
constexpr int kSoundClose = 2;
}  // namespace

UserBettingPopUp* UserBettingPopUp::create() {
    auto* popup = new UserBettingPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

UserBettingPopUp::UserBettingPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_tDescription", _tDescription);
    Declare("_tCountDown", _tCountDown);
    Declare("_btnCancel", _btnCancel);
    Declare("_tBettingCost", _tBettingCost);
    Declare("_nPlayer_3", _nPlayer_3);
    // Layout names count from 1 and the arrays from 0: "_btnSelect_3_2" lands in
    // m_three[1].select. The first number in a name is the size of the group, the second the slot.
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        Declare("_sGeneral_3_" + k, m_three[n - 1].general);
        Declare("_tRank_3_" + k, m_three[n - 1].rank);
        Declare("_btnSelect_3_" + k, m_three[n - 1].select);
    }
    Declare("_nPlayer_2", _nPlayer_2);
    for (int n = 1; n <= 2; ++n) {
        const std::string k = std::to_string(n);
        Declare("_sGeneral_2_" + k, m_two[n - 1].general);
        Declare("_tRank_2_" + k, m_two[n - 1].rank);
        Declare("_btnSelect_2_" + k, m_two[n - 1].select);
    }
    Handle("onBtn_select", &UserBettingPopUp::onBtn_select);
    Handle("onBtn_cancel", &UserBettingPopUp::onBtn_cancel);
}

bool UserBettingPopUp::init() {
    if (!InitLayerOnly()) return false;
    // The answer starts as yes, and onBtn_select leaves it so; the cancel path and an early exit
    // turn it to no.
    SetAnswer(ANSWER_YES);
    setKeypadEnabled(true);
    SetPayload(kOpenCode);
    return true;
}

void UserBettingPopUp::onEnter() {
    // Announced on its own notification, not on "PopUp".
    engine::Layer::onEnter();
    // A popup that enters the scene again, or was closed before, does not announce a second
    // opening.
    if (m_opened || m_closed) return;
    m_opened = true;
    engine::NotificationCenter::getInstance().postNotification(
        kNotification, engine::String::create(std::to_string(kOpenCode)));
}

void UserBettingPopUp::onExit() {
    // The tick must not go on once the popup has left the scene, whichever way it closed.
    unschedule(&UserBettingPopUp::UpdateCountDown);
    if (m_opened && !m_closed) {
        // Gone without an answer (the scene changed): no bet, so that the owner does not wait.
        m_closed = true;
        // The choice and the answer are set before the post, because observers read them from the
        // popup while the notification is being delivered.
        m_chosenPlayer = 0;
        SetAnswer(ANSWER_NO);
        // An observer may drop the owner's reference in its handler; this one keeps the popup
        // alive until the post returns.
        retain();
        engine::NotificationCenter::getInstance().postNotification(
            kNotification, engine::String::create(std::to_string(GetCloseCode())));
        release();
    }
    MatchPopUpBase::onExit();
}

void UserBettingPopUp::PostClose() {
    // Marked before the post, so that onExit does not announce the close again and a button
    // pressed meanwhile is ignored.
    m_closed = true;
    engine::NotificationCenter::getInstance().postNotification(kNotification,
                                                               engine::String::create(GetPayload()));
}

// Walks the turn order rather than a player list, leaving out gaps, the local player and the
// bankrupt. Without a running match the list is empty, and setPopUp then shows neither group.
std::vector<int> UserBettingPopUp::Candidates() {
    std::vector<int> candidates;
    const GamePlayingData* match = Match();
    if (match == nullptr) return candidates;
    const int local = match->GetLocalUserId();
    const int count = static_cast<int>(match->GetGameStatus().GetTurnOrder().size());
    for (int i = 0; i < count; ++i) {
        const GamePlayerData* record = match->GetPlayerDataFromOrder(i);
        if (record == nullptr || record->GetPlayerIndex() == local || record->IsBankruptcy()) continue;
        candidates.push_back(record->GetPlayerIndex());
    }
    const GameStatus& status = match->GetGameStatus();
    // Both keys sort downwards. Totals of 500, 800 and 500 with priorities 1, 2 and 3 give the 800
    // first, then the 500 with priority 3, then the one with priority 1.
    std::sort(candidates.begin(), candidates.end(), [match, &status](int a, int b) {
        const int ta = match->GetPlayerData(a)->GetTotalMilitary();
        const int tb = match->GetPlayerData(b)->GetTotalMilitary();
        if (ta != tb) return ta > tb;
        return status.GetPlayerOrderPriority(a) > status.GetPlayerOrderPriority(b);
    });
    return candidates;
}

// Works on the labels and buttons bound from the layout, so the layout must have been read first.
// It also clears an earlier choice and sets the count-down back to 10.
void UserBettingPopUp::setPopUp() {
    m_chosenPlayer = 0;
    m_secondsLeft = kSeconds;
    SetControlButtonLabel(_btnCancel, Text("ui_text_btncancel").c_str());
    for (int n = 0; n < 3; ++n)
        SetLabel(m_three[n].rank, Text(("Betting_popup_Rank_" + std::to_string(n + 1)).c_str()));
    for (int n = 0; n < 2; ++n)
        SetLabel(m_two[n].rank, Text(("Betting_popup_Rank_" + std::to_string(n + 1)).c_str()));
    SetLabel(_tDescription, TextFormat("userbettingpopup_description", 300, 100));
    SetLabel(_tBettingCost, "300");
    schedule(&UserBettingPopUp::UpdateCountDown, 1.0f);
    // The starting 10 is written here because UpdateCountDown lowers the number before it writes
    // it, so its first text is 9.
    SetLabel(_tCountDown, IntToString(m_secondsLeft));

    // Kept in a member so that onBtn_select accepts exactly the players offered here, even if the
    // match changes while the popup is open.
    m_candidates = Candidates();
    if (m_candidates.size() == 2) {
        SetShown(_nPlayer_2, true);
        SetShown(_nPlayer_3, false);
        for (int n = 0; n < 2; ++n)
            FillSlot(m_two[n], m_candidates[n]);
    } else if (m_candidates.size() == 3) {
        SetShown(_nPlayer_2, false);
        SetShown(_nPlayer_3, true);
        for (int n = 0; n < 3; ++n)
            FillSlot(m_three[n], m_candidates[n]);
    } else {
        // Nobody, one or four to bet on: no group; the cancel button and the count-down remain.
        SetShown(_nPlayer_2, false);
        SetShown(_nPlayer_3, false);
    }
}

// Fills one slot for a player; without a record the slot keeps what the layout gave it.
void UserBettingPopUp::FillSlot(const Slot& slot, int player) {
    const GamePlayerData* record = Player(player);
    if (record == nullptr) return;
    if (const _LORD_DATA* lord = LordRow(record->GetLordData().GetLordID()))
        SetGeneralImage(slot.general, 2, lord->resourceName);
    if (slot.select == nullptr) return;
    // The tag is the only link from the button back to the player: onBtn_select reads it to learn
    // who was chosen.
    slot.select->setTag(player);
    SetControlButtonLabel(slot.select, record->GetName().c_str());
    const int colour = record->GetColor();
    // Only colours 0 to 3 have button pictures, numbered from 1: colour 2 uses "in_button_03.png",
    // and "in_button_03_on.png" while pressed. For another colour the button keeps its layout
    // look.
    if (colour < 0 || colour > 3) return;
    const std::string frame = "in_button_0" + std::to_string(colour + 1);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // Each picture is looked up before use, so a missing frame leaves the button's present
    // background in place.
    if (cache.hasSpriteFrame(frame + ".png")) {
        slot.select->setBackgroundSpriteFrameForState(frame + ".png", engine::ControlState::Normal);
        slot.select->setBackgroundSpriteFrameForState(frame + ".png", engine::ControlState::Disabled);
    }
    if (cache.hasSpriteFrame(frame + "_on.png"))
        slot.select->setBackgroundSpriteFrameForState(frame + "_on.png", engine::ControlState::Highlighted);
}

void UserBettingPopUp::UpdateCountDown(float) {
    --m_secondsLeft;
    SetLabel(_tCountDown, IntToString(std::max(m_secondsLeft, 0)));
    // The tenth tick brings 10 down to 0 and closes through the cancel path, which also stops the
    // tick; the label is held at 0 or above.
    if (m_secondsLeft < 1) onBtn_cancel(_btnCancel, engine::control_event::kTouchUpInside);
}

void UserBettingPopUp::onBtn_select(engine::Ref* sender, engine::ControlEvent) {
    if (m_closed) return;
    const auto* button = dynamic_cast<const engine::Node*>(sender);
    // A sender that is not a node counts as 0, the number that stands for no bet.
    const int player = button != nullptr ? button->getTag() : 0;
    // A player who was not offered is ignored before anything changes, so the count-down goes on
    // and the popup stays open.
    if (std::find(m_candidates.begin(), m_candidates.end(), player) == m_candidates.end()) return;
    unschedule(&UserBettingPopUp::UpdateCountDown);
    // Stored ahead of the close, since the owner reads the chosen player when the close is
    // announced.
    m_chosenPlayer = player;
    SoundManager::Instance()->PlayEffectSound(kSoundBet);
    CloseWithCode();
}

void UserBettingPopUp::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    // Stops a late tick, a second press or the back key from answering again after a close.
    if (m_closed) return;
    unschedule(&UserBettingPopUp::UpdateCountDown);
    SetAnswer(ANSWER_NO);
    m_chosenPlayer = 0;
    SoundManager::Instance()->PlayEffectSound(kSoundClose);
    CloseWithCode();
}

void UserBettingPopUp::keyBackClicked() {
    onBtn_cancel(_btnCancel, engine::control_event::kTouchUpInside);
}
