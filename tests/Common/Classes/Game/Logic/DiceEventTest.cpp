// The fortune event of a throw: the cards and what they show and change, poison for the other living
// seats, an ignored misfortune, and the ids a reply carries checked before they index a table.
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

using namespace turntest;

// Drives the event object directly instead of rolling through the turn logic: a die row is
// planted, Obtain takes the values a reply would carry, and the tests look at CheckEvent, Occur
// and the calls the rig's fakes recorded.
class DiceEventTest : public TurnRig {
public:
    void SetUp() override {
        // The rig comes first because the tables, the match and the logic used below belong to it.
        TurnRig::SetUp();
        // Cards are numbered from 1 in this order, so card 2 is the tribute card and card 4 the
        // one for a single general. The 20 is the card's own percentage, used even when the thrown
        // value is 0.
        tables.good = {FakeTurnTables::Card(DiceEvent::kMilitary, "gain %d"),
                       FakeTurnTables::Card(DiceEvent::kInterest, "tribute up", 20),
                       FakeTurnTables::Card(DiceEvent::kHp, "heal %d"),
                       FakeTurnTables::Card(DiceEvent::kGeneralHp, "%s heals %d")};
        // The percentage is positive here too; the misfortune supplies the minus sign, giving -20.
        tables.bad = {FakeTurnTables::Card(DiceEvent::kMilitary, "lose %d"),
                      FakeTurnTables::Card(DiceEvent::kInterest, "tribute down", 20)};
        tables.names[11] = "Ayla";
        mf.AddGeneral(1, 12, 50, 50, 100);
        // Both generals go from 100 down to 40, so a heal of 25 shows up as 65 and an untouched
        // general still reads 40.
        mf.match->GetGeneralData_NConst(1, 11)->AddHP(-60);
        mf.match->GetGeneralData_NConst(1, 12)->AddHP(-60);
        logic->Start();  // the rig's current player is seat 1
    }
    // The logic only hands out a const reference, while the tests have to call the methods that
    // change the event.
    DiceEvent& Event() { return const_cast<DiceEvent&>(logic->GetDiceEvent()); }
    // Face 1 of a die whose faces are all of that kind.
    bool Throw(int kind, int card, int value, int target = 0) {
        tables.AddDie(1, kind);
        Event().Clear();
        Event().Obtain(1, 1, card, target, value);
        const bool shown = Event().CheckEvent();
        // Occur runs only after CheckEvent accepts the throw. The returned flag is CheckEvent's
        // answer, so it can be true even when Occur then drops the event.
        if (shown) Event().Occur(1);
        return shown;
    }
    int HP(int player, int general) const { return mf.match->GetGeneralData(player, general)->GetHP(); }
};

struct CardCase {
    const char* name;
    int kind;
    int card;
    int value;
    // Slot in seat 1's list of generals, counted from 0: slot 0 is general 11. Only card 4 depends
    // on it.
    int target;
    const char* speech;  // "" for none
    int soldiers;        // change of seat 1's soldiers
    int hp11, hp12;      // HP of seat 1's generals afterwards (40 before)
    int tributePercent;
};

class DiceEventCards : public DiceEventTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(DiceEventCards, TheCardShowsItsNumberAndAppliesItsSign) {
    const CardCase& c = GetParam();
    // Soldiers are compared as a difference, so the rows do not depend on the rig's starting
    // count.
    const int before = Soldiers(1);
    Throw(c.kind, c.card, c.value, c.target);
    EXPECT_EQ(Soldiers(1) - before, c.soldiers) << c.name;
    EXPECT_EQ(HP(1, 11), c.hp11) << c.name;
    EXPECT_EQ(HP(1, 12), c.hp12) << c.name;
    EXPECT_EQ(Event().GetTributePercent(), c.tributePercent) << c.name;
    // With no speech expected, the count covers the common start of the text, so a dice event with
    // any wording would fail the row.
    if (std::string(c.speech).empty()) {
        EXPECT_EQ(ui.Count("dice event"), 0) << c.name;
    } else {
        EXPECT_EQ(ui.Count(c.speech), 1) << c.name;
    }
}

// An unknown slot or card still raises an event, but with an empty text, hence the two spaces
// before the image name in those rows. Card 1 shows image 01 as good fortune and image 05 as
// misfortune.
INSTANTIATE_TEST_SUITE_P(
    Cards, DiceEventCards,
    ::testing::Values(CardCase{"good fortune: 300 soldiers", DiceEvent::kGoodFortune, 1, 300, 0,
                               "dice event 1 gain 300 UI_dice_event_01.png", 300, 40, 40, 0},
                      CardCase{"misfortune: -300 soldiers shows 300", DiceEvent::kMisfortune, 1, -300, 0,
                               "dice event 1 lose 300 UI_dice_event_05.png", -300, 40, 40, 0},
                      CardCase{"volunteer reads the good-fortune rows", DiceEvent::kVolunteer, 1, 300, 0,
                               "dice event 1 gain 300", 300, 40, 40, 0},
                      CardCase{"good fortune: tribute +20", DiceEvent::kGoodFortune, 2, 0, 0,
                               "dice event 1 tribute up", 0, 40, 40, 20},
                      CardCase{"misfortune: tribute -20", DiceEvent::kMisfortune, 2, 0, 0,
                               "dice event 1 tribute down", 0, 40, 40, -20},
                      CardCase{"HP of every general", DiceEvent::kGoodFortune, 3, 25, 0,
                               "dice event 1 heal 25", 0, 65, 65, 0},
                      CardCase{"HP of the general in slot 0", DiceEvent::kGoodFortune, 4, 25, 0,
                               "dice event 1 Ayla heals 25", 0, 65, 40, 0},
                      CardCase{"a general slot outside the list changes nothing", DiceEvent::kGoodFortune, 4,
                               25, 5, "dice event 1  UI_dice_event_04.png", 0, 40, 40, 0},
                      CardCase{"a card outside the table changes nothing", DiceEvent::kGoodFortune, 9, 300, 0,
                               "dice event 1  UI_dice_event_09.png", 0, 40, 40, 0},
                      CardCase{"an ignored misfortune (-1) is no event", DiceEvent::kMisfortune, 1, -1, 0, "",
                               0, 40, 40, 0}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(DiceEventTest, AnIgnoredMisfortuneLeavesTheEventIdle) {
    // CheckEvent accepts the throw, so Occur does run; it is the value -1 that makes it leave the
    // state idle rather than take one soldier.
    EXPECT_TRUE(Throw(DiceEvent::kMisfortune, 1, -1));
    EXPECT_EQ(Event().GetState(), DiceEvent::kIdle);
}

TEST_F(DiceEventTest, PoisonReachesOnlyTheOtherLivingSeatsAndHoldsTheMoveForASecond) {
    // Seats 2 and 3 both start from 90, so the poison of 12 must leave 78 in seat 2 and 90 in seat
    // 3.
    mf.match->GetGeneralData_NConst(2, 21)->AddHP(-10);
    mf.match->GetGeneralData_NConst(3, 31)->AddHP(-10);
    writer->AddPlayerMilitary(3, -50000);  // seat 3 is bankrupt
    // Stops here if the seat is not bankrupt, since the HP check on seat 3 would then prove
    // nothing.
    ASSERT_TRUE(mf.match->IsBankruptcyPlayerIndex(3));
    EXPECT_TRUE(Throw(DiceEvent::kPoison, 0, -12));
    EXPECT_EQ(HP(1, 11), 40) << "never the thrower";
    EXPECT_EQ(HP(2, 21), 78);
    EXPECT_EQ(HP(3, 31), 90) << "never a bankrupt seat";
    EXPECT_EQ(pieces.calls, std::vector<std::string>{"poison 2"});
    EXPECT_EQ(effects.Count("life down"), 1);
    EXPECT_EQ(Event().GetState(), DiceEvent::kShowing);
    // 44 steps make about 0.98 seconds, just short of the end. The two frames added afterwards
    // bring the total to 46/45, clear of any rounding at exactly one second.
    for (int i = 0; i < 44; ++i)
        Event().Update(1.0f / 45.0f);
    EXPECT_EQ(Event().GetState(), DiceEvent::kShowing);
    Event().Update(2.0f / 45.0f);
    EXPECT_EQ(Event().GetState(), DiceEvent::kDone);
}

struct FaceCase {
    const char* name;
    int diceId;  // 1 has a row (all faces "onemore"), 5 has none
    int face;
};

class DiceEventFaces : public DiceEventTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(DiceEventFaces, AFaceOrDieTheTablesDoNotKnowIsNoEvent) {
    // Every face of the row is "onemore", so a bad face that still read some entry would be caught
    // by the IsOneMore check below.
    tables.AddDie(1, DiceEvent::kOneMore);
    Event().Clear();
    Event().Obtain(GetParam().diceId, GetParam().face, 1, 0, 300);
    EXPECT_FALSE(Event().CheckEvent()) << GetParam().name;
    EXPECT_FALSE(Event().IsOneMore());
    EXPECT_EQ(Event().GetExtraSteps(), 0);
    EXPECT_EQ(Event().GetState(), DiceEvent::kIdle);
}

INSTANTIATE_TEST_SUITE_P(Faces, DiceEventFaces,
                         ::testing::Values(FaceCase{"a dice item without a row", 5, 1},
                                           FaceCase{"face 7", 1, 7}, FaceCase{"face -2", 1, -2},
                                           FaceCase{"no face", 1, 0}));

TEST_F(DiceEventTest, ADrawFaceShowsNothing) {
    // Card 1 with 300 would be a valid gain under good fortune, so only the kind of the face can
    // be what suppresses the event.
    EXPECT_FALSE(Throw(DiceEvent::kDraw, 1, 300));
    EXPECT_EQ(ui.Count("dice event"), 0);
    EXPECT_EQ(Event().GetState(), DiceEvent::kIdle);
}

}  // namespace
