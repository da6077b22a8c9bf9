/*
 * Carries one defence card through its question: ShowQuestion builds the text and opens a popup,
 * Update polls that popup each frame until it closes and stores the answer, and SendAnswer turns
 * the stored answer into a request once the card is done. The popup, the answer and the state live
 * in the Artifice base, and the state decides which step runs. The classes at the end differ in
 * how they word the question, with FillQuestion as the shared wording.
 */
#include "Common/Classes/Game/Logic/Artifice/DefenceArtifice.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Util/Formatting.h"

void DefenceArtifice::Clear() {
    // The invocation time goes back to None as well, because AbsoluteDefenceArtifice picks its
    // wording by it; a time left from an earlier threat would word the next question for the wrong
    // one.
    Artifice::Clear();
    SetInvocationTime(EInvocationTime::None);
}

void DefenceArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    Artifice::Update(dt);
    if (GetState() != kQuestion) return;
    // The local shared_ptr keeps the popup alive until this function returns, so it stays valid
    // after ReleasePopUp drops the card's own hold.
    const std::shared_ptr<IMatchPopUp> popUp = GetPopUp();
    if (popUp == nullptr) {
        // With no popup there is nobody to answer, so the card settles on no; staying in kQuestion
        // would leave SendAnswer returning false.
        SetAnswer(kAnswerNo);
        SetState(kDone);
        return;
    }
    if (!IsHeldPopUpClosed()) return;
    const auto* question = dynamic_cast<const IMatchQuestionPopUp*>(popUp.get());
    // The answer has to be read before the release below. A held popup of another class has no
    // answer to give and counts as no.
    SetAnswer(question != nullptr ? question->GetAnswer() : kAnswerNo);
    if (popUp->IsOpen()) popUp->doCloseWithoutNoti();
    ReleasePopUp();
    SetState(kDone);
}

void DefenceArtifice::Invoke() {
    // Finishes at once, with no invoke wait.
    SetState(kDone);
}

void DefenceArtifice::ShowQuestion(const std::string& text, int id) {
    // A question left from an earlier use is let go first, so that Update cannot take its answer
    // for this one.
    ReleasePopUp();
    const std::string message = GetQuestionMessage(text);
    if (!HoldPopUp(Objects().PopUps().ShowArtificeQuestion(id, 0, message, GetUser()))) {
        // Nothing can ask: the card is not used.
        SetAnswer(kAnswerNo);
        SetState(kDone);
        return;
    }
    // Set once the popup is held, because Update treats kQuestion without a popup as a no.
    SetState(kQuestion);
}

bool DefenceArtifice::SendAnswer(PlayerLogic& controller) const {
    // The card keeps no record of having sent: while it stays in kDone, another call sends the
    // request again, so the caller has to stop after the first true.
    if (GetState() != kDone) return false;
    // A yes is the same request whatever the action is; a no depends on it, as each situation has
    // its own way to decline.
    if (GetAnswer() == kAnswerYes) {
        controller.Artifice(GetID(), true);
        return true;
    }
    switch (controller.GetAction().kind) {
        case PlayerLogic::EAction::PayTax:
            controller.DoNotUseBluff();
            return true;
        case PlayerLogic::EAction::DefenceArtifice:
            controller.Artifice(GetID(), false);
            return true;
        case PlayerLogic::EAction::SiegeDefence:
            controller.DoNotUseImpregnable();
            return true;
        default:
            return false;
    }
}

std::string DefenceArtifice::OwnName() const {
    const _ARTIFICE_DATA* row = GetArtificeData();
    // A card without a table row gives an empty name rather than reading through null; OwnFormat
    // does the same for the message.
    return row != nullptr ? row->name : std::string();
}

std::string DefenceArtifice::OwnFormat() const {
    const _ARTIFICE_DATA* row = GetArtificeData();
    return row != nullptr ? row->message : std::string();
}

std::string DefenceArtifice::FillQuestion(int time, const std::string& format,
                                          const std::string& text) const {
    // The argument order has to match the placeholders of the format in the tables. For example,
    // at FortressDefence with target 4 and an empty text, the format receives the name of fortress
    // 4, the text under kSiegeTextKey and then this card's name.
    switch (time) {
        case EInvocationTime::ArtificeDefence: {
            // At this time the target is an artifice id, while in the fortress case below it is a
            // fortress id. An id without a row leaves the attacker's name empty and the question
            // is still asked.
            const _ARTIFICE_DATA* attacking = Tables().GetArtifice(GetTarget());
            return FormatString(format, attacking != nullptr ? attacking->name : std::string(), OwnName());
        }
        case EInvocationTime::FortressDefence: {
            const std::string siege = text.empty() ? Tables().GetText(kSiegeTextKey) : text;
            return FormatString(format, Tables().GetFortressName(GetTarget()), siege, OwnName());
        }
        case EInvocationTime::Confliction:
            return FormatString(format, OwnName());
        default:
            return std::string();
    }
}

std::string InvalidateArtifice::GetQuestionMessage(const std::string& text) const {
    return FillQuestion(EInvocationTime::ArtificeDefence, OwnFormat(), text);
}

std::string ImpregnableArtifice::GetQuestionMessage(const std::string& text) const {
    return FillQuestion(EInvocationTime::FortressDefence, OwnFormat(), text);
}

std::string BluffArtifice::GetQuestionMessage(const std::string& text) const {
    return FillQuestion(EInvocationTime::Confliction, OwnFormat(), text);
}

std::string RevivalArtifice::GetQuestionMessage(const std::string& /*text*/) const {
    return OwnFormat();
}

std::string AbsoluteDefenceArtifice::GetQuestionMessage(const std::string& text) const {
    const int time = GetInvocationTime();
    if (time != EInvocationTime::ArtificeDefence && time != EInvocationTime::FortressDefence &&
        time != EInvocationTime::Confliction) {
        return std::string();
    }
    // The wording is borrowed from the table's defence row for that time, but FillQuestion still
    // inserts this card's own name, so the player is asked about the card he really holds.
    const _ARTIFICE_DATA* row = Tables().GetArtificeFromInvocationTime(EArtificeKind::Defence, time);
    return FillQuestion(time, row != nullptr ? row->message : std::string(), text);
}

std::string FireguardArtifice::GetQuestionMessage(const std::string& /*text*/) const {
    return std::string();
}
