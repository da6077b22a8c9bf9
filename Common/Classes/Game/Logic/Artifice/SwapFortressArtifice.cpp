/*
 * Runs the swap of two fortresses from the choice to the repainted board. A local choice passes
 * through WaitAction twice: ChooseMyFortress stores the first fortress, moves m_step on and calls
 * WaitAction again for the second, and the touch form of ChooseEnemyFortress then sends the
 * request. A computer seat skips these steps and sends both cells in one call. UpdateFromReplyData
 * then stores the confirmed pair and opens the result popup, and Invoke repaints the board from
 * that pair. The fields m_ownFortress and m_enemyFortress change their meaning at the reply:
 * before it they hold what was chosen, after it what each side receives.
 */
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

namespace {

// Both coordinates must match: (-10000, -10000) is no cell, while (-10000, 5) counts as one.
bool IsNoCell(int x, int y) {
    return x == kArtificeNoCell && y == kArtificeNoCell;
}

}  // namespace

void SwapFortressArtifice::Clear() {
    FortressOffenceArtifice::Clear();
    m_step = kChooseOwn;
    m_ownFortress = 0;
    m_enemyFortress = 0;
}

// The result follows m_step, so the highlights change with the step; after the choice the list is
// empty.
std::vector<int> SwapFortressArtifice::ChoosableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr || m_step == kChosen) return {};
    return m_step == kChooseOwn
               ? BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, EFortressSize::XLarge)
               : BoardChoice::ForeignFortresses(*match, GetUser(), EFortressSize::Small,
                                                EFortressSize::XLarge);
}

// Checks both sides whatever the step is, since a swap needs one fortress from each.
bool SwapFortressArtifice::AvailableUse() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return false;
    return !BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, EFortressSize::XLarge)
                .empty() &&
           !BoardChoice::ForeignFortresses(*match, GetUser(), EFortressSize::Small, EFortressSize::XLarge)
                .empty();
}

// Opens whichever step m_step names, so the caller must set m_step before the call. It runs once
// for the first step and, for the local player, again from ChooseMyFortress.
int SwapFortressArtifice::WaitAction(bool local) {
    SetLocal(local);
    SetState(kWaiting);
    if (!AvailableUse()) {
        SetState(kDone);
        return 0;
    }
    if (local) {
        if (m_step == kChooseOwn) {
            ShowMyFortressChoicePopup();
        } else {
            ShowEnemyFortressChoicePopup();
        }
        if (!IsTutorial()) SetCountDownUI(kCountDownSeconds);
        ShowGuide(m_step == kChooseOwn ? kOwnGuideKey : kEnemyGuideKey);
    }
    // Each opened step starts with the choice unsent; both choice methods refuse to work while
    // this flag is set.
    SetChoiceSent(false);
    return 1;
}

void SwapFortressArtifice::ShowMyFortressChoicePopup() {
    HighlightChoosable();
}

void SwapFortressArtifice::ShowEnemyFortressChoicePopup() {
    // The marks of the user's own fortresses from the first step must go before the foreign ones
    // are highlighted.
    BoardChoice::ClearMarks(Board());
    HighlightChoosable();
}

void SwapFortressArtifice::TouchesEnded(const engine::TouchSet& touches) {
    if (m_step == kChosen) return;
    engine::Vec2 cell;
    // The owner doubles as the hit test: 0 means that the touch chose nothing. The first step
    // needs just the cell, the second passes the owner on as the target.
    const int owner = TouchedChoice(touches, cell);
    if (owner == 0) return;
    if (m_step == kChooseOwn) {
        ChooseMyFortress(static_cast<int>(cell.x), static_cast<int>(cell.y));
    } else {
        ChooseEnemyFortress(owner, static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
}

// Nothing is sent for a valid fortress; its id is kept until the second choice completes the
// request. No cell, no board or a cell without a fortress all give id 0, which sends Rest and
// closes the card's choice.
void SwapFortressArtifice::ChooseMyFortress(int x, int y) {
    if (m_step != kChooseOwn || IsChoiceSent()) {
        engine::logWarning("artifice %d: an own fortress chosen outside its step; ignored", GetID());
        return;
    }
    ReleaseCountDownUI();
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    const int fortress =
        IsNoCell(x, y) || Board() == nullptr
            ? 0
            : Board()->getFortressIDForTouch(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    if (fortress == 0) {
        Objects().Guide().Hide();
        SendRest();
        m_step = kChosen;
        SetChoiceSent(true);
        return;
    }
    m_ownFortress = fortress;
    // Must come before WaitAction, which picks the popup and the guide text by the step. The old
    // count-down was released above, so the second step gets its own full time.
    m_step = kChooseEnemy;
    WaitAction(true);
    SetChooseDone(true);
}

// The guard lets the first step through as well, because OnCountDownOver calls this method in
// either step.
void SwapFortressArtifice::ChooseEnemyFortress(int owner, int x, int y) {
    if (m_step == kChosen || IsChoiceSent()) {
        engine::logWarning("artifice %d: a second swap choice after the first was sent; ignored", GetID());
        return;
    }
    ReleaseCountDownUI();
    SetTarget(owner);
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    Objects().Guide().Hide();
    if (owner == 0 && IsNoCell(x, y)) {
        SendRest();
    } else {
        m_enemyFortress =
            IsNoCell(x, y) || Board() == nullptr
                ? 0
                : Board()->getFortressIDForTouch(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
        // Just the id of the first fortress was stored, so its cell is looked up again for the
        // request, which carries cells and not ids.
        const engine::Vec2 own = Board() != nullptr ? Board()->getTilePos(m_ownFortress) : MapLogic::kNoCell;
        GameCommunicator* communicator = Communicator();
        // A request needs an owner, both fortress ids and the own cell; if one is missing, Rest
        // goes out, so the turn still gets an answer.
        if (owner != 0 && m_ownFortress != 0 && m_enemyFortress != 0 && !MapLogic::IsNoCell(own)) {
            if (communicator != nullptr)
                communicator->SwapFortress(GetUser(), owner, static_cast<int>(own.x), static_cast<int>(own.y),
                                           x, y);
            BoardChoice::ClearMarks(Board());
        } else {
            SendRest();
        }
    }
    m_step = kChosen;
    SetChoiceSent(true);
    SetChooseDone(true);
}

// Sends both cells as they are given, without looking them up on the board, and leaves
// m_ownFortress and m_enemyFortress alone; the reply fills those in.
void SwapFortressArtifice::ChooseEnemyFortress(int ownX, int ownY, int owner, int x, int y) {
    if (m_step == kChosen || IsChoiceSent()) {
        engine::logWarning("artifice %d: a second swap choice after the first was sent; ignored", GetID());
        return;
    }
    SetTarget(owner);
    if (owner != 0 && !IsNoCell(ownX, ownY) && !IsNoCell(x, y)) {
        if (GameCommunicator* communicator = Communicator())
            communicator->SwapFortress(GetUser(), owner, ownX, ownY, x, y);
    } else {
        SendRest();
    }
    m_step = kChosen;
    SetChoiceSent(true);
}

void SwapFortressArtifice::OnCountDownOver() {
    ChooseEnemyFortress(0, kArtificeNoCell, kArtificeNoCell);
}

void SwapFortressArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    BoardChoice::ClearMarks(Board());
    Objects().Guide().Hide();
    const auto* swap =
        kind == EReply::SwapFortress ? dynamic_cast<const SwapFortressReplyData*>(reply) : nullptr;
    // A missing reply, one of another kind or one without a target ends the card here, with the
    // chosen ids wiped so that no later step can use them.
    if (swap == nullptr || swap->target == 0) {
        SetTarget(0);
        SetTargetPlayer(0);
        m_ownFortress = 0;
        m_enemyFortress = 0;
        SetState(kDone);
        return;
    }
    SetTarget(swap->target);
    SetTargetPlayer(swap->target);
    // The two ids cross over here. If the user gave fortress 3 for fortress 7, the reply has
    // ownFortress 3 and enemyFortress 7, and afterwards m_ownFortress is 7 and m_enemyFortress is
    // 3.
    m_ownFortress = swap->enemyFortress;  // the user receives the target's fortress
    m_enemyFortress = swap->ownFortress;  // the target receives the user's
    ShowSwapFortressResultPopup();
    SetState(kResult);
}

// Relies on the ids having crossed over in UpdateFromReplyData. Each pair of arguments has the
// user first, and the sizes and names are those of the fortress each side gives up, so the user's
// entry comes from m_enemyFortress. A missing record is shown as 0.
void SwapFortressArtifice::ShowSwapFortressResultPopup() {
    const GamePlayingData* match = Match();
    const GamePlayerData* user = PlayerData(GetUser());
    const GamePlayerData* target = PlayerData(GetTarget());
    const GameFortressData* toUser = match != nullptr ? match->GetFortressData(m_ownFortress) : nullptr;
    const GameFortressData* toTarget = match != nullptr ? match->GetFortressData(m_enemyFortress) : nullptr;
    ShowResultPopUp(Objects().PopUps().ShowArtificeSwapCastle(
        user != nullptr ? user->GetLordData().GetLordID() : 0,
        target != nullptr ? target->GetLordData().GetLordID() : 0, ColourOf(GetUser()), ColourOf(GetTarget()),
        toTarget != nullptr ? toTarget->GetSize() : 0, toUser != nullptr ? toUser->GetSize() : 0,
        Tables().GetFortressName(m_enemyFortress), Tables().GetFortressName(m_ownFortress)));
}

void SwapFortressArtifice::Invoke() {
    CameraToBoard(kCameraSeconds);
    const GamePlayingData* match = Match();
    const int target = GetTarget();
    const GameFortressData* toUser = match != nullptr ? match->GetFortressData(m_ownFortress) : nullptr;
    const GameFortressData* toTarget = match != nullptr ? match->GetFortressData(m_enemyFortress) : nullptr;
    // Checked before the first change to the board, so a swap is not left half painted; the card
    // is then simply done.
    if (PlayerData(target) == nullptr || toUser == nullptr || toTarget == nullptr || Board() == nullptr ||
        Writer() == nullptr) {
        SetState(kDone);
        return;
    }
    MapLogic& board = *Board();
    const int userColour = ColourOf(GetUser());
    const int targetColour = ColourOf(target);
    // Both fortresses lose their colour before either gets its new one. Otherwise the fortress the
    // user gives up would still have his colour when his zones are recounted.
    board.changeFortressColor(toUser->GetFortressID(), EPlayerColor::None, toUser->GetSize(), true);
    board.changeFortressColor(toTarget->GetFortressID(), EPlayerColor::None, toTarget->GetSize(), true);
    BoardChoice::PaintFortress(*Writer(), board, toUser->GetFortressID(), userColour, toUser->GetSize());
    BoardChoice::RecountZones(*Writer(), board, userColour);
    BoardChoice::PaintFortress(*Writer(), board, toTarget->GetFortressID(), targetColour,
                               toTarget->GetSize());
    BoardChoice::RecountZones(*Writer(), board, targetColour);
    if (toUser->IsRecruitingTarget() || toTarget->IsRecruitingTarget()) {
        // Hiding names no fortress, so it comes once, before the drawing. The recruiting mark
        // stays with its fortress and takes the new owner's colour.
        board.hideMapRecruitingEffect();
        if (toUser->IsRecruitingTarget())
            board.viewMapRecruitingEffect(board.getTilePos(toUser->GetFortressID()), userColour);
        if (toTarget->IsRecruitingTarget())
            board.viewMapRecruitingEffect(board.getTilePos(toTarget->GetFortressID()), targetColour);
    }
    StartInvoking();
}
