/*
 * Fills four screen slots from the running match and turns a press on one of them into the popup's
 * answer. SetPopUp does the filling: it picks a default target, writes the artifice's texts, marks
 * which slots may be struck and starts the count-down, while onEnter only tints the slots. The
 * button handlers all lead to onButton, which checks the press, stores the position and closes.
 * Slots, m_players and m_candidates share one index, the record's UI position from 0 to 3, and
 * GetChoice combines them with m_chosenPosition to give the owner a player index.
 */
#include "Common/Classes/Game/UI/PopUp/SelectArtificeTargetPopUp.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

constexpr int kSoundButton = 1;

struct Shades {
    engine::Color3B first;
    engine::Color3B second;
};

// Indexed by a player's colour, 0 to 3. The first shade tints the slot's button and frame, the
// second its arrow.
const Shades kShades[4] = {
    {engine::Color3B(255, 38, 0), engine::Color3B(217, 59, 64)},
    {engine::Color3B(0, 178, 225), engine::Color3B(38, 136, 253)},
    {engine::Color3B(255, 200, 0), engine::Color3B(254, 234, 52)},
    {engine::Color3B(68, 210, 102), engine::Color3B(75, 253, 47)},
};

}  // namespace

SelectArtificeTargetPopUp* SelectArtificeTargetPopUp::create() {
    auto* popup = new SelectArtificeTargetPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The strings have to match the names in the layout. Layout names count from 1 and slots from 0,
// so slot 0 binds "_nPlayer1" and "_btn_1", and slot 3 binds "_nPlayer4" and "_btn_4". Some names
// have an underscore before the number and others do not.
SelectArtificeTargetPopUp::SelectArtificeTargetPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_sArtificeImage", _sArtificeImage);
    Declare("_tArtificeName", _tArtificeName);
    Declare("_tArtificeDescription", _tArtificeDescription);
    Declare("_tGuideDesc", _tGuideDesc);
    for (int i = 0; i < kPositions; ++i) {
        const std::string n = std::to_string(i + 1);
        Slot& s = m_slots[i];
        Declare("_nPlayer" + n, s.player);
        Declare("_sGeneralImage" + n, s.general);
        Declare("_sGrade" + n, s.grade);
        Declare("_sEmblem" + n, s.emblem);
        Declare("_sArrow_" + n, s.arrow);
        Declare("_nArrow_" + n, s.arrowNode);
        Declare("_btn_" + n, s.button);
        Declare("_nCountDown" + n, s.countDown);
        Declare("_sCharacterUpgradeHat" + n, s.hat);
        Declare("_sCharacterUpgradeCloth" + n, s.cloth);
        Declare("_sFrame" + n, s.frame);
        Declare("_nLord" + n, s.lord);
    }
    // The corners run clockwise from the top left, as positions 0, 1, 2 and 3.
    Handle("onBtn_lefttop", &SelectArtificeTargetPopUp::onBtn_lefttop);
    Handle("onBtn_righttop", &SelectArtificeTargetPopUp::onBtn_righttop);
    Handle("onBtn_rightbottom", &SelectArtificeTargetPopUp::onBtn_rightbottom);
    Handle("onBtn_leftbottom", &SelectArtificeTargetPopUp::onBtn_leftbottom);
}

bool SelectArtificeTargetPopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void SelectArtificeTargetPopUp::onEnter() {
    MatchPopUpBase::onEnter();
    SetColor();
}

// Only the choice of the default target calls this. SetPlayer makes the same two tests inline, so
// a change to who may be struck has to be made in both places.
bool SelectArtificeTargetPopUp::IsTargetable(const GamePlayerData& record, int user) {
    return record.GetPlayerIndex() != user && !record.IsBankruptcy();
}

// Clears what an earlier call left before filling again. The default passes the same tests as the
// candidates, so once SetPlayer has run, GetChoice returns the default player's index even if
// nobody presses a button. m_closed, m_limit and m_enabled are not reset here.
void SelectArtificeTargetPopUp::SetPopUp(int artificeId) {
    m_chosenPosition = kNoPosition;
    m_players.fill(0);
    m_candidates.fill(false);
    m_chosenPosition = SetSelectPlayerIndex();
    SetArtifice(artificeId);
    SetPlayer();
    setCountDownUI(kCountDownSeconds);
}

// Walks the players in turn order and keeps the one with the highest total military. The local
// player is passed over as well as the artifice's user, although SetPlayer may still offer the
// local player as a candidate when someone else is the user.
int SelectArtificeTargetPopUp::SetSelectPlayerIndex() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return kNoPosition;
    const int user = match->GetCurrentPlayerIndex();
    const int local = match->GetLocalUserId();
    int best = kNoPosition;
    int bestSoldiers = 0;
    const int count = static_cast<int>(match->GetGameStatus().GetTurnOrder().size());
    for (int i = 0; i < count; ++i) {
        const GamePlayerData* record = match->GetPlayerDataFromOrder(i);
        if (record == nullptr || record->GetPlayerIndex() == local || !IsTargetable(*record, user)) continue;
        const int position = record->GetUiPosition();
        if (position < 0 || position >= kPositions) continue;
        // The strict comparison lets the earlier player win a tie and leaves out anyone with 0.
        // Totals of 300, 500 and 500 in turn order pick the second player.
        if (record->GetTotalMilitary() > bestSoldiers) {
            best = position;
            bestSoldiers = record->GetTotalMilitary();
        }
    }
    return best;
}

// An unknown id leaves the picture and name as they were. The guide text changes only for ids 7, 8
// and 9; with another id the label keeps its former text.
void SelectArtificeTargetPopUp::SetArtifice(int artificeId) {
    const _ARTIFICE_DATA* row = ArtificeRow(artificeId);
    if (row != nullptr) {
        ShowFrame(_sArtificeImage, row->image + ".png");
        SetLabel(_tArtificeName, row->name);
    }
    SetLabel(_tArtificeDescription, Text("popup_artifice_description"));
    const char* guide = nullptr;
    if (artificeId == 7) guide = "ingame_guide_msg_artifice_steal";
    if (artificeId == 8) guide = "ingame_guide_msg_artifice_generaldisease";
    if (artificeId == 9) guide = "ingame_guide_msg_artifice_passout";
    if (guide != nullptr) SetLabel(_tGuideDesc, Text(guide));
}

void SelectArtificeTargetPopUp::SetPlayer() {
    // Every slot is hidden and disabled before the match is looked up, so without a match, or for
    // a position nobody fills, no button can be pressed.
    for (Slot& s : m_slots) {
        SetShown(s.player, false);
        SetShown(s.arrow, false);
        SetShown(s.arrowNode, false);
        SetButtonEnabled(s.button, false);
    }
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    const int user = match->GetCurrentPlayerIndex();
    const GamePlayerData* current = match->GetPlayerData(user);
    // kNoPosition is 4, one past the last slot, so when the user has no record this equals none of
    // the positions that pass the range check below.
    const int userPosition = current != nullptr ? current->GetUiPosition() : kNoPosition;
    const int count = static_cast<int>(match->GetGameStatus().GetTurnOrder().size());
    for (int i = 0; i < count; ++i) {
        const GamePlayerData* record = match->GetPlayerDataFromOrder(i);
        if (record == nullptr || record->IsBankruptcy()) continue;
        const int position = record->GetUiPosition();
        if (position < 0 || position >= kPositions) continue;
        // Stored before the user is skipped, so GetPlayerIndexAt also knows the user's own
        // position while IsCandidate stays false for it.
        m_players[position] = record->GetPlayerIndex();
        if (position == userPosition || record->GetPlayerIndex() == user) continue;
        m_candidates[position] = true;
        Slot& s = m_slots[position];
        SetShown(s.player, true);
        SetShown(s.arrow, true);
        SetShown(s.arrowNode, true);
        SetButtonEnabled(s.button, true);
        const int lordId = record->GetLordData().GetLordID();
        const _LORD_DATA* lord = LordRow(lordId);
        // The slot is already shown and pressable here. A missing lord row costs only the grade,
        // emblem and portrait, not the choice.
        if (lord == nullptr) continue;
        SetGradeSprite(s.grade, IntToString(lord->grade));
        SetEmblemImage(s.emblem, 0, true);
        ShowFrameBand(s.general, SetGeneralSprite(lord->resourceName), kPortraitHeight,
                      s.general != nullptr ? s.general->getTexture() : nullptr);
        // Lords of grade 5 and above get the hat and cloth sprites. For lower grades both are
        // hidden, so none remain from an earlier fill or from the layout.
        if (lord->grade >= 5) {
            SetCharacterUpgradeSet(s.lord, s.hat, s.cloth, lordId, kPortraitHeight);
        } else {
            SetShown(s.hat, false);
            SetShown(s.cloth, false);
        }
    }
}

// Tints the slot of every record with a valid colour and position, including the user's and
// bankrupt players'; whether a slot is visible is SetPlayer's business.
void SelectArtificeTargetPopUp::SetColor() {
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    const int count = static_cast<int>(match->GetGameStatus().GetTurnOrder().size());
    for (int i = 0; i < count; ++i) {
        const GamePlayerData* record = match->GetPlayerDataFromOrder(i);
        if (record == nullptr) continue;
        const int colour = record->GetColor();
        const int position = record->GetUiPosition();
        if (colour < 0 || colour > 3 || position < 0 || position >= kPositions) continue;
        Slot& s = m_slots[position];
        if (s.button != nullptr) s.button->setColor(kShades[colour].first);
        if (s.frame != nullptr) s.frame->setColor(kShades[colour].first);
        if (s.arrow != nullptr) s.arrow->setColor(kShades[colour].second);
    }
}

bool SelectArtificeTargetPopUp::IsCandidate(int position) const {
    return position >= 0 && position < kPositions && m_candidates[position];
}

// Gives -1 only for a position outside 0 to 3. A slot nobody filled gives 0, so ask IsCandidate
// whether it can be chosen.
int SelectArtificeTargetPopUp::GetPlayerIndexAt(int position) const {
    return position >= 0 && position < kPositions ? m_players[position] : -1;
}

int SelectArtificeTargetPopUp::GetChoice() const {
    return IsCandidate(m_chosenPosition) ? m_players[m_chosenPosition] : -1;
}

void SelectArtificeTargetPopUp::onButton(int position) {
    if (m_closed || !m_enabled) return;
    // The limit counts from 1 and 0 means no limit: with m_limit 3 only position 2 is accepted.
    if (m_limit > 0 && m_limit != position + 1) return;
    if (!IsCandidate(position)) return;
    // Set before anything else happens, so a second press cannot answer again. The position and
    // the answer are stored before CloseWithCode, so that whoever reacts to the close already
    // reads the final choice.
    m_closed = true;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    m_chosenPosition = position;
    SetAnswer(ANSWER_YES);
    HideCountDownUI();
    CloseWithCode();
}
