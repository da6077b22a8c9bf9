// The fortress cards that act on one fortress of another player: take (TakeFortressArtifice) and
// degrade (DegradeFortressArtifice). Each card is a row of rules (the sizes it may choose, its guide
// text, whether its count-down runs while a tutorial runs, its request, its reply and its result popup)
// and its own painting of the board; the choice, the reply and the opening of the invoke are this
// class's.
//
// WaitAction with nothing to choose sends Rest. The local player's choice highlights the other players'
// fortresses of the card's sizes, starts the 10-second count-down and shows the guide; the touch, the
// count-down running out or a computer seat's call ends it through ChooseTheFortress. A reply without a
// fortress ends the card; otherwise its result popup shows and Invoke plays the effect on the target's
// piece before the card paints the board. GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"

class GameFortressData;

class ForeignFortressArtifice : public FortressOffenceArtifice {
public:
    static constexpr float kCountDownSeconds = 10.0f;

    int WaitAction(bool local) override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
    bool AvailableUse() const override;
    std::vector<int> ChoosableFortresses() const override;

    // Sends the choice: the fortress at (x, y) of that owner; (-10000, -10000) or no owner sends Rest.
    // Also called by computer seats. One choice per use.
    void ChooseTheFortress(int owner, int x, int y);
    // Highlights the choosable fortresses.
    void ShowFortressChoicePopup();
    void ShowFortressResultPopup();

protected:
    // The fortress a reply names, and its owner before the card acted.
    struct Chosen {
        int fortress = 0;
        int target = 0;
    };
    // What one card is.
    struct Rules {
        int smallestSize;
        int largestSize;
        const char* guideKey;
        bool countDownInTutorial;
        // Whether the choice also sets choose-done (the tutorial's take lesson waits for it).
        bool choiceSetsChooseDone;
        EReply::Type replyKind;
        // The fortress and owner of the reply's record; {0, 0} for a record of another class.
        Chosen (*chosenIn)(const IReplyData* reply);
        // The request for the fortress at (x, y) of that owner: (user, owner, x, y).
        void (GameCommunicator::*request)(int, int, int, int);
        // The result popup: (user lord, target lord, user colour, target colour, size, fortress name).
        std::shared_ptr<IMatchPopUp> (IMatchPopUps::*showResult)(int, int, int, int, int, const std::string&);
    };

    template <class Reply>
    static Chosen ChosenOf(const IReplyData* reply) {
        const auto* record = dynamic_cast<const Reply*>(reply);
        return record != nullptr ? Chosen{record->fortress, record->target} : Chosen{};
    }

    ForeignFortressArtifice(int id, const Rules& rules) : FortressOffenceArtifice(id), m_rules(rules) {}

    void OnCountDownOver() override;
    // The board after the reply (the effect on the target's piece has started).
    virtual void PaintResult(const GameFortressData& fortress, int target) = 0;

private:
    Rules m_rules;
};
