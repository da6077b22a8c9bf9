// The defence artifices: the cards a player keeps in his hand (at most one) and plays when a matching
// threat comes up. Each asks the holder a yes/no question whose text it makes from its table row's
// format (a printf format from the tables, filled through the checked formatter).
//
//   id  class                     used against (invocation time)   the question's format is filled with
//    1  InvalidateArtifice        an offence card (1)              the attacking card's name, its own name
//    2  ImpregnableArtifice       a siege of his fortress (2)      the fortress's name, the siege text,
//                                                                   its own name
//    3  BluffArtifice             a toll (3)                       its own name
//   13  RevivalArtifice           his soldiers running out (5)     no question (the format as it stands)
//   15  AbsoluteDefenceArtifice   any of 1, 2, 3 (6)               the format of the first defence row of
//                                                                   the current time, filled as that card's
//   16  FireguardArtifice         the volcano (7)                  no question
//
// The card's target holds what it defends against: the attacking card's id (time 1), the besieged
// fortress id (time 2); 0 at the toll. GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"

class PlayerLogic;

class DefenceArtifice : public Artifice {
public:
    // The text shown with a siege question when the controller gives none.
    static constexpr const char* kSiegeTextKey = "popup_battledefense_siege";

    explicit DefenceArtifice(int id) : Artifice(id) {}

    void Clear() override;
    void Update(float dt) override;
    void Invoke() override;
    // Opens the use question (both buttons; outside tutorials a 10-second count-down on the user's
    // panel whose time-out answers no); state 1 until it closes, then 4 with the answer.
    void ShowQuestion(const std::string& text, int id) override;
    // The question's text; text is the controller's question text (the siege text at time 2).
    virtual std::string GetQuestionMessage(const std::string& text) const = 0;

    // Sends the request that answers the question during the controller's Action: yes uses the card;
    // no sends the decline of that situation (Action 2 DoNotUseBluff, 5 UseArtifice(false), 14
    // DoNotUseImpregnable). Returns false when nothing was sent (another Action, or no answer yet).
    bool SendAnswer(PlayerLogic& controller) const;

protected:
    // The format of a card of that time (1, 2 or 3) filled with this card's name.
    std::string FillQuestion(int time, const std::string& format, const std::string& text) const;
    std::string OwnName() const;
    std::string OwnFormat() const;
};

class InvalidateArtifice : public DefenceArtifice {
public:
    InvalidateArtifice() : DefenceArtifice(EArtifice::Invalidate) {}
    std::string GetQuestionMessage(const std::string& text) const override;
};

class ImpregnableArtifice : public DefenceArtifice {
public:
    ImpregnableArtifice() : DefenceArtifice(EArtifice::Impregnable) {}
    std::string GetQuestionMessage(const std::string& text) const override;
};

class BluffArtifice : public DefenceArtifice {
public:
    BluffArtifice() : DefenceArtifice(EArtifice::Bluff) {}
    std::string GetQuestionMessage(const std::string& text) const override;
};

class RevivalArtifice : public DefenceArtifice {
public:
    RevivalArtifice() : DefenceArtifice(EArtifice::Revival) {}
    std::string GetQuestionMessage(const std::string& text) const override;
};

class AbsoluteDefenceArtifice : public DefenceArtifice {
public:
    AbsoluteDefenceArtifice() : DefenceArtifice(EArtifice::AbsoluteDefence) {}
    // Empty at a time other than 1, 2 and 3.
    std::string GetQuestionMessage(const std::string& text) const override;
};

class FireguardArtifice : public DefenceArtifice {
public:
    FireguardArtifice() : DefenceArtifice(EArtifice::Fireguard) {}
    std::string GetQuestionMessage(const std::string& text) const override;
};
