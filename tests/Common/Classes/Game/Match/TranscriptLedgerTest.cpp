// The soldiers of every printed match add up: the ledger that reads a transcript (on small transcripts
// that show each kind of line and each fault it must find), and every golden match transcript read
// through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/TranscriptLedger.h"

namespace {

using match_test::ReconcileSoldiers;

// Wraps a few transcript lines between a fixed start line and a new round's standings, runs the
// text through ReconcileSoldiers and compares the faults with what the case expects. The start
// line sets the ledger at 100000 soldiers a seat, the lines in between move it, and the line from
// Round() is what it is held against. The last test does the same with the golden transcripts on
// disk, which it finds through the MORVEL_SOURCE_DIR environment variable.
const char* const kStart =
    "match: 2 seats on a board of 28 cells and 15 fortresses\n"
    "r01 red: start: red 100000 soldiers, 0 fortresses, 100000 in all; blue 100000 soldiers, 0 fortresses, "
    "100000 in all\n";

// Only the figure before " soldiers," is read for each seat, so the fortress counts and the "0 in
// all" are filler and need not agree with it.
std::string Round(int round, long red, long blue) {
    char head[16];
    std::snprintf(head, sizeof head, "r%02d red: ", round);
    return head + std::string("round: red ") + std::to_string(red) +
           " soldiers, 1 fortresses, 0 in all; blue " + std::to_string(blue) +
           " soldiers, 0 fortresses, 0 in all\n";
}

struct LedgerCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::string lines;  // between the start and a new round
    long red;           // the standings of the new round
    long blue;
    // False marks a case whose standings are wrong on purpose and must be reported as a fault.
    bool addsUp;
};

class TranscriptLedgerCaseTest : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(TranscriptLedgerCaseTest, ReconcilesTheStandingsWithTheLinesBeforeThem) {
    const LedgerCase& c = GetParam();
    const std::string transcript = kStart + c.lines + Round(2, c.red, c.blue);
    const match_test::LedgerResult result = ReconcileSoldiers(transcript);
    // The start line fills the ledger without being compared, so the one check is the new round's
    // line. A count of 0 would mean the case had tested nothing.
    EXPECT_EQ(result.checks, 1);
    EXPECT_EQ(result.faults.empty(), c.addsUp)
        << transcript << (result.faults.empty() ? "" : result.faults[0]);
}

// The standings are worked out by hand from 100000 each. Tribute, salary and volcano give 100000 +
// 1200 + 5000 - 300 = 105900. The first casino line lacks ", ends" and moves nothing, so the
// reward counts once. In the short meeting blue falls to 1000 and then to 0, while red still gains
// the full 3000. The landing line of TollLeftOut matches no rule, so the ledger stays at 100000
// each and disagrees with 101500 and 98500.
INSTANTIATE_TEST_SUITE_P(
    Lines, TranscriptLedgerCaseTest,
    ::testing::Values(
        LedgerCase{"Purchase", "r01 red: buys fortress 1001 for 7447 soldiers, garrison 8000\n", 92553,
                   100000, true},
        LedgerCase{"TollPaidByTheSeatOfTheTurn", "r01 blue: pays a toll of 1500 to red at fortress 1001\n",
                   101500, 98500, true},
        // A toll that takes all the payer had: he loses that much, the owner gains the toll asked.
        LedgerCase{"TollOfAnOnlineReplyBeyondThePayer",
                   "r01 blue: pays a toll of 1500 to red at fortress 1001, having 900\n", 101500, 99100,
                   true},
        LedgerCase{"TollLeftOut", "r01 blue: lands on step 3 (1, 2) fortress 1001 of red\n", 101500, 98500,
                   false},
        LedgerCase{"TributeSalaryAndVolcano",
                   "r01 red: gains 1200 soldiers in tribute from fortress 1001\n"
                   "r01 red: gains 5000 soldiers, the salary of a lap\n"
                   "r01 red: loses 300 soldiers to the volcano\n",
                   105900, 100000, true},
        LedgerCase{"AnotherSeatNamed", "r01 red: blue gains 2000 soldiers by the lord's bonus\n", 100000,
                   102000, true},
        LedgerCase{
            "SiegeTakenGivesTheOwnerHisGarrison",
            "r01 red: siege of fortress 1001: taken in 2 rounds, attacker loses 3805, fortress loses 4000, "
            "blue gains 4000 soldiers\n",
            96195, 104000, true},
        LedgerCase{
            "SiegeRepelled",
            "r01 red: siege of fortress 1001: repelled in 4 rounds, attacker loses 9000, the fortress keeps "
            "its garrison\n",
            91000, 100000, true},
        LedgerCase{"DuelLostPaysTheToll",
                   "r01 red: duel at fortress 1001: lost, power 60 to 70, toll 1500 to blue\n", 98500, 101500,
                   true},
        LedgerCase{"CasinoPaysOnlyWhenItEnds",
                   "r01 red: casino: bowl 1, the winning bowl 1, reward 10000\n"
                   "r01 red: casino: stops, reward 10000, ends\n",
                   110000, 100000, true},
        LedgerCase{"StealAndMeeting",
                   "r01 red: steals 3000 soldiers from blue\n"
                   "r01 red: meets blue on the cell: blue takes 3000 soldiers from red\n",
                   100000, 100000, true},
        LedgerCase{"MeetingWithALoserShortOfSoldiers",
                   "r01 red: blue loses 99000 soldiers by the fortune card\n"
                   "r01 red: meets blue on the cell: red takes 3000 soldiers from blue, who had 1000\n",
                   103000, 0, true},
        LedgerCase{"WrongAmount", "r01 red: buys fortress 1001 for 7447 soldiers, garrison 8000\n", 92000,
                   100000, false}),
    [](const ::testing::TestParamInfo<LedgerCase>& info) { return std::string(info.param.name); });

TEST(TranscriptLedgerTest, AStartLineThatDoesNotHoldWhatTheSeatsHaveIsFoundAtTheFirstRound) {
    // The lord's bonus came after the start line without a line of its own.
    const std::string transcript = std::string(kStart) + "r01 red: dice 3+4\n" + Round(2, 103000, 100000) +
                                   "r02 red: dice 1+1 (double)\n" + Round(3, 103000, 100000);
    const match_test::LedgerResult result = ReconcileSoldiers(transcript);
    EXPECT_EQ(result.checks, 2);
    // Round 2 prints 3000 more for red than the ledger holds. After a comparison the ledger takes
    // over the printed figures, so round 3 agrees again and one error is not reported twice.
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_NE(result.faults[0].find("line 4"), std::string::npos) << result.faults[0];
}

// The golden matches the tests play (golden/cases.txt), each read from its committed transcript.
std::vector<std::string> GoldenNames() {
    std::vector<std::string> names;
    std::ifstream cases(std::string(std::getenv("MORVEL_SOURCE_DIR")) +
                        "/tests/Common/Classes/Game/Match/golden/cases.txt");
    std::string line;
    while (std::getline(cases, line)) {
        // A case line begins with a lowercase letter; blank lines and lines that begin with
        // anything else are passed over.
        if (line.empty() || line[0] < 'a' || line[0] > 'z') continue;
        // With no blank or tab in the line, find_first_of gives npos and substr keeps the whole
        // line.
        names.push_back(line.substr(0, line.find_first_of(" \t")));
    }
    return names;
}

TEST(TranscriptLedgerTest, EveryGoldenMatchPrintsEveryChangeOfEverySeatsSoldiers) {
    const std::vector<std::string> names = GoldenNames();
    // Also catches a case list that could not be opened, which would give no names and let the
    // loop pass without reading a match.
    ASSERT_GE(names.size(), 19u);
    for (const std::string& name : names) {
        std::ifstream file(std::string(std::getenv("MORVEL_SOURCE_DIR")) +
                           "/tests/Common/Classes/Game/Match/golden/" + name + ".txt");
        ASSERT_TRUE(file) << name;
        std::stringstream text;
        text << file.rdbuf();
        const match_test::LedgerResult result = ReconcileSoldiers(text.str());
        EXPECT_GE(result.checks, 2) << name;
        // Without this, a transcript whose wording no rule recognised could pass as long as its
        // standings never changed.
        EXPECT_GT(result.events, 0) << name;
        EXPECT_TRUE(result.faults.empty())
            << name << ": " << result.faults.size()
            << " faults, the first: " << (result.faults.empty() ? "" : result.faults[0]);
    }
}

}  // namespace
