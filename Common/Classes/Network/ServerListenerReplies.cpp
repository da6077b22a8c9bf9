// The game server's replies of a running match, each turned into the reply record of the rules and handed
// to the communicator with its kind.
#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Common/Classes/Network/ServerListener.h"
#include "Engine/Base/Log.h"

using ServerProtocol::_payload;

namespace {

// Reads payload with Reply's layout whatever its id (the ids that share one layout), logging a count
// cut to what the payload holds.
template <class Reply>
bool Read(const _payload& payload, Reply& reply) {
    // The payload's id is not compared with Reply's own, so the caller's switch must have picked a
    // type whose layout fits.
    PayloadReader reader(payload);
    // Decoding goes into a local, and the caller's reply is assigned only once the reader reports
    // success. A false return therefore leaves that reply as it was.
    Reply decoded{};
    decoded.Layout(reader);
    // A clamped count is only logged. It is checked before Ok, so a payload that is then rejected
    // still leaves its warning, while one that is otherwise readable goes on with the shortened
    // list.
    if (reader.Clamped()) {
        engine::logWarning("match: reply %u: a count was cut to what the payload holds",
                           static_cast<unsigned>(reader.Command()));
    }
    if (!reader.Ok()) return false;
    reply = std::move(decoded);
    return true;
}

// The cells up to the first end cell.
ReplyPath ToPath(const std::vector<Replies::PathCell>& cells) {
    // Cells behind the end cell are padding to this function: (3,4), (5,6), end, (7,8) gives a
    // path of two points. An end cell in first place, or no cells, gives an empty path.
    ReplyPath path;
    for (const Replies::PathCell& cell : cells) {
        if (cell.IsEnd()) break;
        path.emplace_back(static_cast<float>(cell.x), static_cast<float>(cell.y));
    }
    return path;
}

std::vector<_RewardItem> ToItems(const std::vector<Replies::RewardItemEntry>& entries) {
    std::vector<_RewardItem> items;
    for (const Replies::RewardItemEntry& entry : entries)
        items.push_back({entry.kind, entry.value1, entry.value2});
    return items;
}

// The book kinds travel one up; the second result is "none" (3) without its flag.
constexpr int kNoSecondKind = 3;

// The result is typed as the base IReplyData pointer, so a case can build its record inside the
// call to Reply. The arguments go to the record's constructor by position, so their order at each
// call must follow that constructor.
template <class Record, class... Args>
std::shared_ptr<IReplyData> Make(Args&&... args) {
    return std::make_shared<Record>(std::forward<Args>(args)...);
}

}  // namespace

// Dispatches on the command id alone. Simple replies are decoded and handed on in their case,
// while the casino, the paged replies, the match end and the rewards have their own methods
// because they touch state kept between payloads. A payload that Read rejects is dropped: nothing
// is handed on and no member changes.
void ServerListener::OnPayload(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    switch (id) {
        case Replies::DiceNumber::kCommand: {
            Replies::DiceNumber r;
            if (!Read(payload, r)) return;
            // Every player's throw arrives here, but only the account's own one reports a value.
            // The callback is tested first because calling an empty std::function throws.
            if (r.player == Uid() && m_context.setOwnValue) m_context.setOwnValue(r.ownValue);
            // Kept for a later ArtificeChanged reply, whose record is filled from this member. It
            // is overwritten by any player's throw, not just the local one's.
            m_drawnArtifice = r.nextArtifice;
            Reply(EReply::DiceNumber,
                  Make<DiceNumberReplyData>(r.dice1, r.dice2, r.fortuneFace, r.card, r.fortuneValue, r.target,
                                            r.nextArtifice, ToPath(r.path.cells), r.tollArtifice ? 1 : 0,
                                            r.casinoHint, r.laps, r.exhausted ? 1 : 0, r.gardenRecovery,
                                            r.variant ? 1 : 0, r.evenOddRestCount));
            return;
        }
        case Replies::FortressManagement::kCommand:
        case Replies::AfterBattleFortressManagement::kCommand: {
            // Both ids share this layout and end in the same FortressMng kind, so the record does
            // not tell a purchase after a battle from an ordinary one.
            Replies::FortressManagement r;
            if (!Read(payload, r)) return;
            Reply(EReply::FortressMng, Make<FortressMngReplyData>(r.player, r.fortress, r.soldiers, r.price));
            return;
        }
        case Replies::TaxPaid::kCommand: {
            Replies::TaxPaid r;
            if (!Read(payload, r)) return;
            Reply(EReply::TaxPayment, Make<TaxPaymentReplyData>(r.payer, r.fortress, r.amount));
            return;
        }
        case Replies::ManToManChosen::kCommand:
        case Replies::NormalChosen::kCommand:
        case Replies::SiegeChosen::kCommand: {
            // One layout serves all three ids. The battle type is not in the decoded fields, so it
            // has to come from the id, with Siege as the remaining case.
            Replies::ManToManChosen r;
            if (!Read(payload, r)) return;
            const int battle = id == Replies::ManToManChosen::kCommand ? EBattle::ManToMan
                               : id == Replies::NormalChosen::kCommand ? EBattle::Normal
                                                                       : EBattle::Siege;
            // The member and the communicator share this one record. A change made through either
            // pointer is seen through the other, and the record outlives its handling until the
            // next battle choice replaces it.
            m_lastBattle = std::make_shared<BattleReplyData>(battle, r.fortress, r.player, r.choice);
            Reply(EReply::Battle, m_lastBattle);
            return;
        }
        case Replies::ManToManResult::kCommand: {
            Replies::ManToManResult r;
            if (!Read(payload, r)) return;
            // This byte is read straight from offset 44 of the payload, with a second reader, and
            // its sense is inverted: 0 on the wire becomes 1 in the record, anything else becomes
            // 0.
            const bool undefended = PayloadReader(payload).ReadU8(44) == 0;
            Reply(EReply::ManToManBattleResult,
                  Make<ManToManBattleResultReplyData>(r.ints[0], r.ints[1], r.ints[2], r.ints[3], r.ints[4],
                                                      r.ints[5], r.powers[0], r.powers[1], r.values[0],
                                                      r.values[1], r.values[2], r.values[3], r.rounds,
                                                      undefended ? 1 : 0));
            return;
        }
        case Replies::SiegeResult::kCommand: {
            Replies::SiegeResult r;
            if (!Read(payload, r)) return;
            // Here the closing flag is derived from the round count instead of a byte: 0 rounds
            // gives 1, while 3 rounds gives 0. The losses are copied from a fixed array into a
            // vector, which the record's constructor takes.
            Reply(EReply::SiegeBattleResult,
                  Make<SiegeBattleResultReplyData>(
                      r.ints[0], r.ints[1], r.ints[2], r.ints[3], r.ints[4], r.ints[5], r.powers[0],
                      r.powers[1], r.values[0], r.values[1], r.values[2], r.values[3], r.values[4],
                      r.values[5], r.rounds, std::vector<int>(std::begin(r.losses), std::end(r.losses)),
                      r.rounds == 0 ? 1 : 0));
            return;
        }
        case Replies::Cancelled::kCommand:
            Reply(EReply::Cancel, std::make_shared<CancelReplyData>());
            return;
        case Replies::CasinoRound::kCommand:
            OnCasino(payload);
            return;
        case Replies::BookRead::kCommand: {
            Replies::BookRead r;
            if (!Read(payload, r)) return;
            // With the flag set, a wire kind of 3 becomes 2. Without it the wire value is ignored
            // and 3 is used, which no shifted kind from 1 to 3 can equal.
            const int second = r.second ? r.secondKind - 1 : kNoSecondKind;
            Reply(EReply::Book,
                  Make<BookReplyData>(r.player, r.kind - 1, r.amount, r.bonus, second, r.secondAmount,
                                      r.secondBonus, r.library, r.nextKind - 1, r.nextAmount));
            return;
        }
        case Replies::CasinoOpened::kCommand:
            Reply(EReply::CasinoStart, std::make_shared<CasinoStartReplyData>());
            return;
        case Replies::Warped::kCommand: {
            Replies::Warped r;
            if (!Read(payload, r)) return;
            // A warp draws an artifice just as a throw does, so the remembered one must move with
            // it before a change reply refers to it.
            m_drawnArtifice = r.nextArtifice;
            Reply(EReply::Warp, Make<WarpReplyData>(r.player, r.nextArtifice, ToPath(r.path.cells),
                                                    r.tollArtifice ? 1 : 0, r.casinoHint, r.extra));
            // One warp payload can yield two records. The warp goes first so that the conflict
            // follows the move that caused it; an other of 0 means there is no conflict.
            if (r.other != 0) Reply(EReply::PlayerConflict, Make<PlayerConflictReplyData>(r.player, r.other));
            return;
        }
        case Replies::Stolen::kCommand: {
            Replies::Stolen r;
            if (!Read(payload, r)) return;
            Reply(EReply::Steal, Make<StealReplyData>(r.player, r.value));
            return;
        }
        case Replies::Invalidated::kCommand: {
            Replies::Invalidated r;
            if (!Read(payload, r)) return;
            Reply(EReply::Invalidate, Make<InvalidateReplyData>(r.player, r.value, r.artifice));
            return;
        }
        case Replies::ArtificeChanged::kCommand: {
            Replies::ArtificeChanged r;
            if (!Read(payload, r)) return;
            // The artifice is not taken from this payload but from the latest DiceNumber or Warped
            // reply, so the member must have been set by one of those before this reply arrives.
            Reply(EReply::ChangeArtifice,
                  Make<ChangeArtificeReplyData>(r.player, m_drawnArtifice, r.replaced ? 1 : 0));
            return;
        }
        case Replies::ArtificeUsed::kCommand: {
            Replies::ArtificeUsed r;
            if (!Read(payload, r)) return;
            Reply(EReply::Artifice, Make<ArtificeReplyData>(r.player, r.artifice));
            return;
        }
        case Replies::DiseaseStruck::kCommand: {
            Replies::DiseaseStruck r;
            if (!Read(payload, r)) return;
            Reply(EReply::GeneralDisease, Make<GeneralDiseaseReplyData>(r.player));
            return;
        }
        case Replies::PassedOut::kCommand: {
            Replies::PassedOut r;
            if (!Read(payload, r)) return;
            Reply(EReply::PassOut, Make<PassOutReplyData>(r.player));
            return;
        }
        case Replies::FortressTaken::kCommand: {
            Replies::FortressTaken r;
            if (!Read(payload, r)) return;
            Reply(EReply::TakeFortress, Make<TakeFortressReplyData>(r.player, r.value));
            return;
        }
        case Replies::TurnSynced::kCommand: {
            Replies::TurnSynced r;
            if (!Read(payload, r)) return;
            // One value per seat of the turn order (the wire has four slots).
            std::vector<int> recovery(std::begin(r.recovery), std::end(r.recovery));
            // Only shrinks: with two seats, {5, 0, 7, 9} becomes {5, 0}. With four or more seats,
            // or with no running match to ask, all four slots are handed on, unused ones included.
            if (const GamePlayingData* match = Match()) {
                const std::size_t seats = match->GetGameStatus().GetTurnOrder().size();
                if (seats < recovery.size()) recovery.resize(seats);
            }
            Reply(EReply::TurnSync, Make<TurnSyncReplyData>(std::move(recovery)));
            return;
        }
        case Replies::MatchFinished::kCommand:
            OnFinish(payload);
            return;
        case Replies::Replayed::kCommand:
            Reply(EReply::Replay, std::make_shared<ReplayReplyData>());
            return;
        case Replies::FortressUpgraded::kCommand: {
            Replies::FortressUpgraded r;
            if (!Read(payload, r)) return;
            Reply(EReply::UpgradeFortress,
                  Make<UpgradeFortressReplyData>(r.player, r.fortress, r.size, r.soldiers));
            return;
        }
        case Replies::FortressesSwapped::kCommand: {
            Replies::FortressesSwapped r;
            if (!Read(payload, r)) return;
            Reply(EReply::SwapFortress,
                  Make<SwapFortressReplyData>(r.target, r.enemyFortress, r.ownFortress));
            return;
        }
        case Replies::MatchRewards::kCommand:
            OnRewards(payload);
            return;
        case Replies::MatchEmoticon::kCommand: {
            Replies::MatchEmoticon r;
            if (!Read(payload, r)) return;
            Reply(EReply::Emoticon, Make<EmoticonData>(r.player, r.emoticon));
            return;
        }
        case Replies::BluffNotUsed::kCommand: {
            Replies::BluffNotUsed r;
            if (!Read(payload, r)) return;
            // Any non-zero value is folded to 1, so a wire value of 5 and one of 1 give the same
            // record.
            Reply(EReply::DoNotUseBluff, Make<DoNotUseBluffReplyData>(r.player, r.value != 0 ? 1 : 0));
            return;
        }
        case Replies::SiegeBegins::kCommand: {
            Replies::SiegeBegins r;
            if (!Read(payload, r)) return;
            Reply(EReply::SiegeBattleStart,
                  Make<SiegeBattleStartReplyData>(r.player, r.value, r.flag ? 1 : 0));
            return;
        }
        case Replies::ImpregnableNotUsed::kCommand: {
            Replies::ImpregnableNotUsed r;
            if (!Read(payload, r)) return;
            Reply(EReply::DoNotUseImpregnable, Make<DoNotUseImpregnableReplyData>(r.player));
            return;
        }
        case Replies::MapWarpPage::kCommand:
            OnMapWarp(payload);
            return;
        case Replies::FortressDegraded::kCommand: {
            Replies::FortressDegraded r;
            if (!Read(payload, r)) return;
            Reply(EReply::DegradeFortress,
                  Make<DegradeFortressReplyData>(r.player, r.fortress, r.size, r.soldiers));
            return;
        }
        case Replies::ProgressPage::kCommand:
            OnProgress(payload);
            return;
        case Replies::RecruitingMarked::kCommand: {
            Replies::RecruitingMarked r;
            if (!Read(payload, r)) return;
            Reply(EReply::RecruitingFortress, Make<RecruitingFortressReplyData>(r.player, r.value));
            return;
        }
        case Replies::UserLeft::kCommand: {
            Replies::UserLeft r;
            // The first argument is the message kind: 1 for a departed player with the uid, 2 for
            // a kick, 0 for a server result with its code. A departure or result that cannot be
            // decoded raises no message.
            if (Read(payload, r)) SystemMessage(1, static_cast<int>(r.uid));
            return;
        }
        case Replies::Kicked::kCommand:
            // The kick is recognised by its id alone. The payload is not decoded, so even a
            // malformed one sends the message.
            SystemMessage(2, 0);
            return;
        case Replies::GenericResult::kCommand: {
            Replies::GenericResult r;
            if (Read(payload, r)) SystemMessage(0, static_cast<int>(r.code));
            return;
        }
        // Unknown ids are ignored without a log entry, so a newly added reply does nothing until
        // it gets a case here.
        default:
            return;
    }
}

// Runs once per round of a visit. The running step lives in m_casinoRewardStep between rounds, and
// the reward is worked out only in the round that ends the visit; until then the record carries a
// reward of 0.
void ServerListener::OnCasino(const _payload& payload) {
    Replies::CasinoRound r;
    if (!Read(payload, r)) return;
    // Bowl 0 is tested first, so it counts as a stop whatever the winning bowl is. With winning
    // bowl 2, choosing 2 wins and choosing 1 loses.
    const int result = r.bowl == 0 ? kCasinoStop : r.bowl == r.winningBowl ? kCasinoWin : kCasinoLose;
    // Must come before the step is read below, because this call moves the step to its value for
    // the round just played.
    const bool ends = UpdateCasinoReward(result);
    int reward = 0;
    if (ends) {
        if (m_casinoRewardStep > 0) {
            const GamePlayingData* match = Match();
            // The bonus belongs to the seat that played, which need not be the local one. Without
            // a match or a matching seat it falls back to 0, and the plain step is used.
            const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(r.player) : nullptr;
            const int bonus = seat != nullptr ? seat->GetLordData().GetCasinoBonus() : 0;
            // The bonus is added to a base of 100: a step of 10000 with a bonus of 20 asks for 120
            // percent of 10000. The member holds this scaled amount only until it is copied to
            // reward.
            m_casinoRewardStep = DataCalculator::Data.GetValueFromPercent(m_casinoRewardStep, bonus + 100);
        }
        reward = m_casinoRewardStep;
        // Cleared at the end of the visit, otherwise the next visit would start from this one's
        // amount.
        m_casinoRewardStep = 0;
    }
    Reply(EReply::Casino,
          Make<CasinoReplyData>(r.player, r.bowl, r.winningBowl, ends ? 1 : 0, reward, r.bonus));
}

// Collects a path over several payloads in m_pendingMapWarp. Pages are appended in the order they
// arrive, with no check that page 3 follows page 2. A single page that is both first and last is
// started, filled and handed on in one call.
void ServerListener::OnMapWarp(const _payload& payload) {
    Replies::MapWarpPage r;
    if (!Read(payload, r)) return;
    if (r.page == 1) {
        // Page 1 always starts a new record, so an unfinished path from an earlier warp is
        // discarded and not extended.
        m_pendingMapWarp = std::make_shared<MapWarpReplyData>();
    } else if (m_pendingMapWarp == nullptr) {
        return;  // a page without its first
    }
    for (const Replies::PathCell& cell : r.cells) {
        // Leaves only the cell loop. The page may still be the last one, so the check below has to
        // run even when the end cell comes first.
        if (cell.IsEnd()) break;
        m_pendingMapWarp->path.emplace_back(static_cast<float>(cell.x), static_cast<float>(cell.y));
    }
    if (!r.IsLastPage()) return;
    MapWarpReplyData& record = *m_pendingMapWarp;
    // These fields are taken from the last page only; their values on earlier pages are not looked
    // at.
    record.player = r.player;
    record.nextArtificeIndex = r.nextArtifice;
    record.tollArtifice = r.tollArtifice ? 1 : 0;
    record.extra1 = r.extra1;
    record.extra2 = r.extra2;
    record.casinoHint = r.casinoHint;
    record.laps = r.laps;
    record.exhausted = r.exhausted ? 1 : 0;
    record.gardenRecovery = r.gardenRecovery;
    // The record is moved out before it is handed on, so the listener holds no pending warp by the
    // time the communicator receives it, and a stray later page finds nothing to extend.
    std::shared_ptr<MapWarpReplyData> done = std::move(m_pendingMapWarp);
    m_pendingMapWarp.reset();
    Reply(EReply::MapWarp, done);
}

// Builds one record from the per-player blocks: lists that cover everybody, and single fields that
// come from the account's own block. Whether the record is held for progress is also decided by
// that own block, not by the other players'.
void ServerListener::OnFinish(const _payload& payload) {
    Replies::MatchFinished r;
    if (!Read(payload, r)) return;
    auto record = std::make_shared<GameFinishData>();
    record->winnerKind = r.winnerKind;
    record->flag3 = r.flag != 0;
    const int uid = Uid();
    bool progressFollows = false;
    for (const Replies::FinishBlock& block : r.blocks) {
        // A uid of 0 marks the first unused block, and blocks after it are not read.
        if (block.uid == 0) break;
        // The ranking, perPlayer, scores and the seven lists grow together, so index i means the
        // same player in each. A push added or skipped for just some players would shift the rest
        // out of step.
        record->ranking.push_back(block.uid);
        record->perPlayer.push_back(block.value4);
        record->scores.push_back({block.scores[0], block.scores[1], block.scores[2], block.scoreByte});
        // The order here fixes which of the record's lists gets which value. It is not the order
        // of the names' numbers: value29 comes last, in list 6.
        const int lists[7] = {block.value21, block.value25, block.value33, block.value37,
                              block.value39, block.byte46,  block.value29};
        for (std::size_t k = 0; k < 7; ++k)
            record->perPlayerLists[k].push_back(lists[k]);
        // This continues instead of breaking because the players ranked below still have to enter
        // the lists. If no block has the account's uid, the fields below keep their defaults and
        // the record is handed on at once.
        if (block.uid != uid) continue;
        record->value3 = block.byte20;
        record->flags = {block.flag41, block.flag42};
        record->value0 = block.byte43;
        record->flag2 = block.progressFollows;
        record->value1 = block.byte45;
        record->items = ToItems(block.items);
        record->byte0 = block.byte75;
        record->value2 = block.value76;
        progressFollows = block.progressFollows;
    }
    // A match end still waiting for its progress is replaced here. The same pointer stays in the
    // local, so clearing the member below does not lose the record.
    m_pendingFinish = record;
    if (progressFollows) return;  // handed on with the progress
    m_pendingFinish.reset();
    Reply(EReply::GameFinish, record);
}

// Copies one flat layout into the record and then holds it or hands it on, as OnFinish does. Here
// the progress mark is a field of the whole reply, not of a player's block.
void ServerListener::OnRewards(const _payload& payload) {
    Replies::MatchRewards r;
    if (!Read(payload, r)) return;
    auto record = std::make_shared<GameRewardReplyData>();
    // The ints at 7, 11, 15, 19, 24, 28, 36, the shorts at 40 and 42, the byte at 6.
    const int values[10] = {r.ints[0], r.ints[1], r.ints[2],   r.ints[3],   r.ints[4],
                            r.ints[5], r.ints[7], r.shorts[0], r.shorts[1], r.byte6};
    std::copy(std::begin(values), std::end(values), record->values.begin());
    // The pair is stored with flag45 first and flag44 second, the reverse of their numbers.
    record->flags = {r.flag45, r.flag44};
    record->value10 = r.byte46;
    record->bytes = {r.byte49, static_cast<std::uint8_t>(r.flag50 ? 1 : 0), r.byte51, r.byte79};
    record->value11 = r.value80;
    record->items = ToItems(r.items);
    record->flag2 = r.flag47;
    record->value12 = r.ints[6];
    m_pendingReward = record;
    if (r.progressFollows != 0) return;  // handed on with the progress
    m_pendingReward.reset();
    Reply(EReply::GameReward, record);
}

// Gathers entries page by page as OnMapWarp does, but the finished progress is not sent as a reply
// of its own: it travels inside the held match end or reward record.
void ServerListener::OnProgress(const _payload& payload) {
    Replies::ProgressPage r;
    if (!Read(payload, r)) return;
    if (r.page == 1) {
        m_pendingProgress = std::make_shared<UnificationProgressReplyData>();
    } else if (m_pendingProgress == nullptr) {
        return;  // a page without its first
    }
    // Each entry becomes four ints with the flag last, as 1 or 0. Unlike path cells, entries have
    // no end mark, so whatever the page decoded to is taken.
    for (const Replies::ProgressEntry& entry : r.entries)
        m_pendingProgress->entries.push_back(
            {{entry.values[0], entry.values[1], entry.values[2], entry.flag ? 1 : 0}});
    if (!r.IsLastPage()) return;
    std::shared_ptr<UnificationProgressReplyData> progress = std::move(m_pendingProgress);
    m_pendingProgress.reset();
    progress->flag = r.flag;
    progress->byteValue = r.byte7;
    // value3 is stored last, behind value8 and value12, so the indexes do not follow the numbers
    // in the names.
    progress->values[0] = r.value8;
    progress->values[1] = r.value12;
    progress->values[2] = r.value3;
    // A held record is handed on once: the progress is attached before it is queued, and it is no longer
    // held afterwards, so a later progress neither re-sends it nor changes it once queued.
    if (m_pendingFinish != nullptr) {
        // The match end takes precedence, and one progress completes one record: if both are held,
        // the reward stays held for the next complete progress or ReplyGameRewardReplyData. With
        // neither held, the progress is dropped when this method returns.
        std::shared_ptr<GameFinishData> finish = std::move(m_pendingFinish);
        m_pendingFinish.reset();
        finish->unification = progress;
        Reply(EReply::GameFinish, finish);
    } else if (m_pendingReward != nullptr) {
        std::shared_ptr<GameRewardReplyData> reward = std::move(m_pendingReward);
        m_pendingReward.reset();
        reward->unification = progress;
        Reply(EReply::GameReward, reward);
    }
}
