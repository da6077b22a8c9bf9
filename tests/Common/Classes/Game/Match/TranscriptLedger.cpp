#include "Common/Classes/Game/Match/TranscriptLedger.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

namespace match_test {

namespace {

using Moves = std::vector<std::pair<std::string, long>>;
using Rule = std::pair<std::regex, std::function<Moves(const std::string& turn, const std::smatch&)>>;

long Number(const std::ssub_match& m) {
    return std::stol(m.str());
}

long Signed(const std::ssub_match& verb, const std::ssub_match& amount) {
    return verb.str() == "loses" ? -Number(amount) : Number(amount);
}

// The seat a line names first, or the seat of the turn when it names none.
std::string Who(const std::ssub_match& named, const std::string& turn) {
    return named.matched ? named.str() : turn;
}

const std::vector<Rule>& Rules() {
    static const std::string kSeat = "(red|blue|yellow|green)";
    static const std::vector<Rule> rules = {
        // red gains 1200 soldiers in tribute ... / loses 4000 soldiers to the volcano ...
        {std::regex("^(?:" + kSeat + " )?(gains|loses) (\\d+) soldiers"),
         [](const std::string& turn, const std::smatch& m) {
             return Moves{{Who(m[1], turn), Signed(m[2], m[3])}};
         }},
        // pays a toll of 1500 to blue at fortress 1040[, having 700]
        {std::regex("^(?:" + kSeat + " )?pays a toll of (\\d+)(?: to " + kSeat +
                    ")? at fortress \\d+(?:, having (\\d+))?"),
         [](const std::string& turn, const std::smatch& m) {
             Moves moves{{Who(m[1], turn), -(m[4].matched ? Number(m[4]) : Number(m[2]))}};
             if (m[3].matched) moves.push_back({m[3].str(), Number(m[2])});
             return moves;
         }},
        // buys fortress 1040 for 7447 soldiers, garrison 8000 / raises ...
        {std::regex("^(?:" + kSeat + " )?(?:buys|raises) fortress \\d+ for (\\d+) soldiers"),
         [](const std::string& turn, const std::smatch& m) {
             return Moves{{Who(m[1], turn), -Number(m[2])}};
         }},
        // siege of fortress 1046: taken in 3 rounds, attacker loses 11153, fortress loses 4000[, blue gains
        // 4000
        // soldiers] / repelled in 4 rounds, attacker loses 9000, the fortress keeps its garrison
        {std::regex(
             "^(?:" + kSeat +
             " )?siege of fortress \\d+: \\w+ in \\d+ rounds, attacker loses (\\d+)(?:, fortress loses "
             "\\d+(?:, " +
             kSeat + " (gains|loses) (\\d+) soldiers)?)?"),
         [](const std::string& turn, const std::smatch& m) {
             Moves moves{{Who(m[1], turn), -Number(m[2])}};
             if (m[3].matched) moves.push_back({m[3].str(), Signed(m[4], m[5])});
             return moves;
         }},
        // duel at fortress 1040: lost, power 60 to 70, toll 1500 to blue
        {std::regex("^(?:" + kSeat + " )?duel at fortress \\d+: .*, toll (\\d+) to " + kSeat),
         [](const std::string& turn, const std::smatch& m) {
             return Moves{{Who(m[1], turn), -Number(m[2])}, {m[3].str(), Number(m[2])}};
         }},
        // casino: bowl 1, the winning bowl 1, reward 10000, ends
        {std::regex("^(?:" + kSeat + " )?casino: .*, reward (\\d+), ends"),
         [](const std::string& turn, const std::smatch& m) {
             return Moves{{Who(m[1], turn), Number(m[2])}};
         }},
        // steals 3000 soldiers from blue[, who had 1200]
        {std::regex("^steals (\\d+) soldiers from " + kSeat + "(?:, who had (\\d+))?"),
         [](const std::string& turn, const std::smatch& m) {
             return Moves{{turn, Number(m[1])}, {m[2].str(), -(m[3].matched ? Number(m[3]) : Number(m[1]))}};
         }},
        // meets blue on the cell: red takes 3000 soldiers from blue[, who had 1200]
        {std::regex("^meets " + kSeat + " on the cell: " + kSeat + " takes (\\d+) soldiers from " + kSeat +
                    "(?:, who had (\\d+))?"),
         [](const std::string&, const std::smatch& m) {
             return Moves{{m[2].str(), Number(m[3])},
                          {m[4].str(), -(m[5].matched ? Number(m[5]) : Number(m[3]))}};
         }},
        // battle: blue defends with general 0, the attacker wins, fortress 0; loses 3000 soldiers[, blue
        // gains ...]
        {std::regex("^battle: " + kSeat + " defends .*; (gains|loses) (\\d+) soldiers(?:, " + kSeat +
                    " (gains|loses) (\\d+) soldiers)?"),
         [](const std::string& turn, const std::smatch& m) {
             Moves moves{{turn, Signed(m[2], m[3])}};
             if (m[4].matched) moves.push_back({m[4].str(), Signed(m[5], m[6])});
             return moves;
         }},
    };
    return rules;
}

// "red 94415 soldiers, 1 fortresses, ..." for every seat of a standings line.
std::map<std::string, long> Standings(const std::string& text) {
    static const std::regex seat("(red|blue|yellow|green) (\\d+) soldiers,");
    std::map<std::string, long> out;
    for (std::sregex_iterator it(text.begin(), text.end(), seat), end; it != end; ++it)
        out[(*it)[1].str()] = std::stol((*it)[2].str());
    return out;
}

std::string Show(const std::map<std::string, long>& seats) {
    std::ostringstream text;
    for (const auto& entry : seats)
        text << " " << entry.first << " " << entry.second;
    return text.str();
}

}  // namespace

LedgerResult ReconcileSoldiers(const std::string& transcript) {
    static const std::regex event("^r\\d+ (\\w+): (.*)$");
    LedgerResult result;
    std::map<std::string, long> ledger;
    bool started = false;
    std::istringstream in(transcript);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_match(line, m, event)) continue;
        const std::string turn = m[1].str();
        const std::string text = m[2].str();
        const bool start = text.rfind("start:", 0) == 0;
        if (start || text.rfind("round:", 0) == 0 || text.rfind("end:", 0) == 0) {
            const std::map<std::string, long> printed = Standings(text);
            if (started) {
                ++result.checks;
                if (printed != ledger) {
                    result.faults.push_back("line " + std::to_string(number) + ": the standings say" +
                                            Show(printed) + ", the lines before them add up to" +
                                            Show(ledger));
                }
            }
            started = true;
            ledger = printed;
            continue;
        }
        if (!started) continue;
        for (const Rule& rule : Rules()) {
            std::smatch moved;
            if (!std::regex_search(text, moved, rule.first)) continue;
            ++result.events;
            for (const auto& move : rule.second(turn, moved)) {
                long& soldiers = ledger[move.first];
                soldiers = std::max(0L, soldiers + move.second);
            }
            break;
        }
    }
    return result;
}

}  // namespace match_test
