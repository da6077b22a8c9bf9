// Writes the seeds of the match-reply fuzz target: one payload of each reply id the match listener reads,
// made with the reply layouts, most of them naming the local seat, and runs of payloads that belong
// together (the pages of a map warp, a match end followed by its progress).
//
//   make_match_reply_seeds FOLDER
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"

namespace {

using ServerProtocol::_payload;

// The match reply target seats 501 as its local player and 502 as its remote one, so these two ids
// must stay equal to those for the seeds to name players that its match knows.
constexpr std::int32_t kLocal = 501;
constexpr std::int32_t kRemote = 502;

std::string g_folder;
// Counts refused replies and failed writes alike. Neither stops the run, so one run reports every
// problem before main turns the count into the exit status.
int g_failures = 0;

// Puts the payloads back to back with no header or separator, because the target cuts its input
// every payload length and would read anything in between as reply bytes.
void Write(const std::string& name, const std::vector<_payload>& payloads) {
    const std::string path = g_folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    // Once ok is false the && skips fwrite, so a file that did not open is never written to and
    // nothing follows a short write.
    for (const _payload& payload : payloads)
        ok = ok && std::fwrite(payload.bytes, 1, sizeof(payload.bytes), file) == sizeof(payload.bytes);
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first and
    // has to count as a failure.
    if (file != nullptr && std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "make_match_reply_seeds: cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

template <class Reply>
_payload Encode(const Reply& reply) {
    // Starts from zeros, so bytes the encoder does not set are the same in every run.
    _payload payload{};
    if (!EncodeReply(reply, payload)) {
        std::fprintf(stderr, "make_match_reply_seeds: reply %u refused\n",
                     static_cast<unsigned>(Reply::kCommand));
        ++g_failures;
    }
    return payload;
}

// A reply with nothing set but the acting player at bytes 2-5.
template <class Reply>
void Plain(const char* name) {
    // The id is copied in after encoding, over whatever the layout put there, so one template
    // serves replies whose structs name that field differently or not at all. The copy keeps the
    // machine's byte order: 501 is 0x1F5, which little-endian stores as F5 01 00 00.
    _payload payload = Encode(Reply{});
    std::memcpy(payload.bytes + 2, &kLocal, sizeof(kLocal));
    Write(std::string("reply-") + std::to_string(Reply::kCommand) + "-" + name, {payload});
}

// Builds count cells whose first value rises by one from from while the second stays 3: Path(7, 1)
// gives (1,3) to (7,3).
std::vector<Replies::PathCell> Path(int count, int from) {
    std::vector<Replies::PathCell> cells;
    for (int k = 0; k < count; ++k)
        cells.push_back({static_cast<std::int16_t>(from + k), static_cast<std::int16_t>(3)});
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_match_reply_seeds FOLDER\n");
        return 2;
    }
    g_folder = argv[1];
    std::error_code ec;
    // The error is not looked at here: if the folder cannot be made, each Write below fails to
    // open its file and is counted.
    std::filesystem::create_directories(g_folder, ec);

    Replies::DiceNumber dice;
    dice.player = kLocal;
    dice.dice1 = 3;
    dice.dice2 = 4;
    dice.path.cells = Path(7, 1);
    // The dice 3 and 4 make 7 steps, so 7 cells come first and this end mark is the eighth entry,
    // well within the 18 cells the target allows a throw.
    dice.path.cells.push_back({Replies::PathCell::kEnd, Replies::PathCell::kEnd});
    dice.nextArtifice = 5;
    Write("reply-41-throw", {Encode(dice)});

    Plain<Replies::FortressManagement>("fortress");
    Plain<Replies::AfterBattleFortressManagement>("after-battle");
    Plain<Replies::TaxPaid>("toll");
    Plain<Replies::ManToManChosen>("duel");
    Plain<Replies::NormalChosen>("battle");
    Plain<Replies::SiegeChosen>("siege");
    // Filled by hand because Plain would set one player only and leave the opponent and the rounds
    // at their defaults.
    Replies::ManToManResult duel;
    duel.ints[0] = kLocal;
    duel.ints[1] = kRemote;
    duel.rounds = {1, 2, 1};
    Write("reply-47-duel-result", {Encode(duel)});
    Replies::SiegeResult siege;
    siege.ints[0] = kLocal;
    siege.ints[1] = kRemote;
    siege.rounds = 2;
    Write("reply-51-siege-result", {Encode(siege)});
    Plain<Replies::Cancelled>("cancelled");
    Plain<Replies::CasinoOpened>("casino");
    Plain<Replies::Replayed>("replayed");
    Plain<Replies::CasinoRound>("casino-round");
    Plain<Replies::BookRead>("book");
    Replies::Warped warp;
    warp.player = kLocal;
    warp.path.cells = Path(12, 20);
    Write("reply-88-warp", {Encode(warp)});
    Plain<Replies::Stolen>("steal");
    Plain<Replies::FortressTaken>("take");
    Plain<Replies::BluffNotUsed>("bluff");
    Plain<Replies::RecruitingMarked>("recruiting");
    Plain<Replies::DiseaseStruck>("disease");
    Plain<Replies::PassedOut>("pass-out");
    Plain<Replies::ImpregnableNotUsed>("impregnable");
    Plain<Replies::Invalidated>("invalidated");
    Plain<Replies::ArtificeChanged>("changed");
    Plain<Replies::ArtificeUsed>("used");
    Plain<Replies::TurnSynced>("sync");
    Plain<Replies::FortressUpgraded>("upgrade");
    Plain<Replies::FortressDegraded>("degrade");
    Plain<Replies::FortressesSwapped>("swap");
    Plain<Replies::MatchEmoticon>("emoticon");
    Plain<Replies::SiegeBegins>("siege-begins");
    Plain<Replies::Kicked>("kicked");
    Write("reply-36-result", {Encode(Replies::GenericResult{{}, 4})});
    Replies::UserLeft left;
    left.uid = kRemote;
    Write("reply-3-left", {Encode(left)});

    std::vector<_payload> pages;
    // Pages count from 1. Page 1 holds 12 cells starting at 12 (12 to 23) and page 2 holds 4
    // starting at 24 (24 to 27), so the joined path of 16 cells has no gap.
    for (int page = 1; page <= 2; ++page) {
        Replies::MapWarpPage part;
        part.player = kLocal;
        part.pages = 2;
        part.page = page;
        part.cells = Path(page == 1 ? 12 : 4, page * 12);
        pages.push_back(Encode(part));
    }
    // Both pages share one file because the target makes a new listener for each input, and pages
    // in separate files would never meet.
    Write("reply-159-map-warp-two-pages", pages);

    Replies::MatchFinished finish;
    finish.winnerKind = 1;
    for (std::int32_t uid : {kLocal, kRemote}) {
        Replies::FinishBlock block;
        block.uid = uid;
        // Only the local player's block announces progress, which matches the single progress
        // payload written after it.
        block.progressFollows = uid == kLocal;
        block.items = {{1, 100, 0}, {2, 5, 1}, {0, 0, 0}};
        finish.blocks.push_back(block);
    }
    // One complete page, 1 of 1, used after both the match end and the rewards.
    Replies::ProgressPage progress;
    progress.pages = 1;
    progress.page = 1;
    progress.entries.resize(3);
    Replies::MatchRewards rewards;
    rewards.ints[0] = 300;
    rewards.progressFollows = 1;
    Write("reply-106-finish-then-progress", {Encode(finish), Encode(progress)});
    Write("reply-129-rewards-then-progress", {Encode(rewards), Encode(progress)});
    return g_failures == 0 ? 0 : 1;
}
