// The computer policies against each other, counted over many whole offline matches played headless by
// the launched application: four computer seats of the four policies on a four-seat sample stage, the
// seats rotated from match to match and the seed moving on. For each policy it prints how often it ended
// richest (its player's total soldiers the highest at the end), its average total, its throws and the
// share of them that were perfect (which earn the fortune die), the fortune cards it drew and the sum of
// their positive values (soldiers for the soldier cards, percents and points for the others: a rough
// measure), and its sieges with their outcome and how much of the attacker's soldiers the damage took.
//
//   morvel_policy_stats [--matches N] [--stage ID] [--first-seed N]
//
// A figures tool, run by hand (no timing): the numbers go to standard output.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"
#include "bench/Common/LaunchedApp.h"

namespace {

const char* const kPolicies[] = {"idiot", "smart", "tutorial", "genius"};
constexpr int kPolicyCount = 4;

struct PolicyFigures {
    int matches = 0;
    double richest = 0.0;  // ties share the match
    long long totalAtEnd = 0;
    int throws = 0;
    int perfectThrows = 0;  // throws that earned the fortune die
    int fortuneCards = 0;
    long long fortuneValues = 0;  // the positive values of the cards drawn, as the replies give them
    int sieges = 0;
    int siegesWon = 0;
    double damageShare = 0.0;  // summed: the damage over the attacker's soldiers before the siege
    double worstShare = 0.0;
    int duels = 0;
    int duelsWon = 0;
};

// Counts the replies of one match by the policy of the seat they concern, then hands them on.
class Counter : public IMatchObserver {
public:
    Counter(IMatchObserver* next, const std::vector<int>& policyByColour, std::vector<PolicyFigures>* figures)
        : m_next(next), m_policyByColour(policyByColour), m_figures(figures) {}

    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override {
        for (const auto& entry : match.GetPlayerDataMap()) {
            const int colour = entry.second.GetColor();
            if (colour >= 0 && colour < static_cast<int>(m_policyByColour.size()))
                m_policyOf[entry.first] = m_policyByColour[static_cast<std::size_t>(colour)];
        }
        if (m_next != nullptr) m_next->OnMatchStarted(match, board);
    }
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override {
        if (kind == EReply::DiceNumber) {
            const auto& dice = static_cast<const DiceNumberReplyData&>(data);
            if (PolicyFigures* f = Of(match.GetCurrentPlayerIndex())) {
                ++f->throws;
                if (dice.fortuneFace != 0) ++f->perfectThrows;
                if (dice.fortuneCard != 0) {
                    ++f->fortuneCards;
                    if (dice.fortuneValue > 0) f->fortuneValues += dice.fortuneValue;
                }
            }
        } else if (kind == EReply::SiegeBattleResult) {
            const auto& siege = static_cast<const SiegeBattleResultReplyData&>(data);
            const GamePlayerData* attacker = match.GetPlayerData(siege.attacker);
            if (PolicyFigures* f = Of(siege.attacker)) {
                ++f->sieges;
                if (siege.result == 1) ++f->siegesWon;
                const int before = attacker != nullptr ? attacker->GetMilitary() : 0;
                const double share = before > 0 ? static_cast<double>(siege.attackerLoss) / before : 0.0;
                f->damageShare += share;
                f->worstShare = std::max(f->worstShare, share);
            }
        } else if (kind == EReply::ManToManBattleResult) {
            const auto& duel = static_cast<const ManToManBattleResultReplyData&>(data);
            if (PolicyFigures* f = Of(duel.attacker)) {
                ++f->duels;
                if (duel.result == 1) ++f->duelsWon;
            }
        }
        if (m_next != nullptr) m_next->OnReply(kind, data, match);
    }
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override {
        if (m_next != nullptr) m_next->OnFrame(match, rules, objects);
    }
    void OnMatchEnded(const GamePlayingData& match) override {
        int best = -1;
        std::vector<int> richest;
        for (const auto& entry : match.GetPlayerDataMap()) {
            const int total = entry.second.GetTotalMilitary();
            if (PolicyFigures* f = Of(entry.first)) {
                ++f->matches;
                f->totalAtEnd += total;
            }
            if (total > best) {
                best = total;
                richest.assign(1, entry.first);
            } else if (total == best) {
                richest.push_back(entry.first);
            }
        }
        for (int player : richest)
            if (PolicyFigures* f = Of(player)) f->richest += 1.0 / static_cast<double>(richest.size());
        if (m_next != nullptr) m_next->OnMatchEnded(match);
    }
    void OnMatchAbandoned(int gameId) override {
        if (m_next != nullptr) m_next->OnMatchAbandoned(gameId);
    }

private:
    PolicyFigures* Of(int player) {
        auto it = m_policyOf.find(player);
        return it == m_policyOf.end() ? nullptr : &(*m_figures)[static_cast<std::size_t>(it->second)];
    }

    IMatchObserver* m_next;
    std::vector<int> m_policyByColour;
    std::vector<PolicyFigures>* m_figures;
    std::map<int, int> m_policyOf;
};

bool ReadNumber(const char* text, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0) return false;
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long matches = 400;
    long stage = 3;
    long firstSeed = 1;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        long* target = flag == "--matches"      ? &matches
                       : flag == "--stage"      ? &stage
                       : flag == "--first-seed" ? &firstSeed
                                                : nullptr;
        if (target == nullptr || i + 1 >= argc || !ReadNumber(argv[i + 1], target)) {
            std::fprintf(stderr, "usage: %s [--matches N] [--stage ID] [--first-seed N]\n", argv[0]);
            return 2;
        }
    }
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    std::unique_ptr<AppDelegate> app;
    std::string error;
    if (!StartLaunchedApp("morvel_policy_stats", &app, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (OfflineMatch::StageSeats(static_cast<int>(stage)).size() != kPolicyCount) {
        std::fprintf(stderr, "stage %ld does not have four seats\n", stage);
        return 2;
    }
    std::vector<PolicyFigures> figures(kPolicyCount);
    int ended = 0;
    for (long n = 0; n < matches; ++n) {
        // Seat s (colour order) plays policy (s + n) % 4.
        std::vector<int> policyByColour(kPolicyCount);
        std::string seats;
        for (int s = 0; s < kPolicyCount; ++s) {
            policyByColour[static_cast<std::size_t>(s)] = static_cast<int>((s + n) % kPolicyCount);
            seats += std::string(s == 0 ? "" : ",") + kPolicies[(s + n) % kPolicyCount];
        }
        OfflineMatchSetup setup;
        setup.gameId = static_cast<int>(stage);
        setup.seed = firstSeed + n;
        if (!SeatPlan::Parse(seats, &setup.seats, &error) || !OfflineMatch::Check(setup, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::unique_ptr<Counter> counter;
        std::ostringstream transcript;
        const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, transcript, [&](std::uint64_t) {
            GameManager* session = GameManager::Instance();
            if (counter != nullptr || session->GetMatchObserver() == nullptr) return;
            counter = std::make_unique<Counter>(session->GetMatchObserver(), policyByColour, &figures);
            session->SetMatchObserver(counter.get());
        });
        if (outcome.result == OfflineMatchOutcome::Ended) ++ended;
    }
    std::printf("%ld matches on stage %ld from seed %ld (%d ended), seats rotated over the four policies\n",
                matches, stage, firstSeed, ended);
    std::printf("%-9s %8s %12s %7s %8s %8s %12s %7s %8s %9s %9s %7s\n", "policy", "richest", "avg total",
                "throws", "perfect", "cards", "card values", "sieges", "won", "avg dmg", "worst dmg",
                "duels");
    for (int p = 0; p < kPolicyCount; ++p) {
        const PolicyFigures& f = figures[static_cast<std::size_t>(p)];
        const double m = f.matches > 0 ? f.matches : 1.0;
        std::printf("%-9s %7.1f%% %12.0f %7d %7.1f%% %8d %12lld %7d %8d %8.1f%% %8.1f%% %3d/%-3d\n",
                    kPolicies[p], 100.0 * f.richest / m, static_cast<double>(f.totalAtEnd) / m, f.throws,
                    f.throws > 0 ? 100.0 * f.perfectThrows / f.throws : 0.0, f.fortuneCards, f.fortuneValues,
                    f.sieges, f.siegesWon, f.sieges > 0 ? 100.0 * f.damageShare / f.sieges : 0.0,
                    100.0 * f.worstShare, f.duelsWon, f.duels);
    }
    app.reset();
    engine::setLogHook(nullptr);
    return 0;
}
