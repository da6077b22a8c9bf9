/*
 * Turns the rules' reply records into wire payloads. EncodeMatchReply switches on the reply kind;
 * a typical case casts the record to its own type, copies its fields into a wire struct and passes
 * that to Encode, which lays it out as a payload. Values that must be narrowed go through Byte,
 * Short, Cells or KindUp on the way. Nothing is kept between calls: the result depends on the
 * kind, the record and the context, which supplies what a record does not hold. The finish and the
 * rewards have entry points of their own, and the switch uses the one for the finish too.
 */
#include "Support/MatchReplyEncoder.h"

#include <algorithm>

#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Engine/Base/Log.h"

namespace testsupport {

namespace {

using Payload = ServerProtocol::_payload;

// Reply is a wire struct; its kCommand names the reply in the log. A refusal by EncodeReply is
// logged and not passed on: the caller gets one payload either way, so it cannot tell a refusal
// from the result.
template <class Reply>
Payload Encode(const Reply& reply) {
    Payload payload{};
    if (!EncodeReply(reply, payload))
        engine::logError("game server: reply %u refused by its layout",
                         static_cast<unsigned>(Reply::kCommand));
    return payload;
}

// The cast is unchecked, so the kind given to EncodeMatchReply must match the record's real type.
// A mismatched pair would read another type's fields, which is undefined behaviour.
template <class Record>
const Record& As(const IReplyData& record) {
    return static_cast<const Record&>(record);
}

// A byte field: the value cut to 0-255.
std::uint8_t Byte(int value, const char* what) {
    // Clamping keeps an outlier at the nearer end, where a plain cast would wrap it: 300 goes out
    // as 255 and not 44, and -1 as 0 and not 255.
    if (value < 0 || value > 255) {
        engine::logWarning("game server: %s %d does not fit its byte; cut", what, value);
        return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    }
    return static_cast<std::uint8_t>(value);
}

// Unlike Byte, this neither clamps nor logs. The value is taken modulo 65536, so -1 travels as
// 65535 and 70000 as 4464.
std::uint16_t Short(int value) {
    return static_cast<std::uint16_t>(value);
}

// slots cells of the path, then the end cell when it is shorter.
std::vector<Replies::PathCell> Cells(const ReplyPath& path, std::size_t slots) {
    std::vector<Replies::PathCell> cells;
    // The cut keeps the start of the path and drops its tail, so the last cell sent is then not
    // the one where the path ends.
    if (path.size() > slots)
        engine::logWarning("game server: a path of %zu cells cut to %zu", path.size(), slots);
    for (std::size_t k = 0; k < path.size() && k < slots; ++k)
        cells.push_back({static_cast<std::int16_t>(path[k].x), static_cast<std::int16_t>(path[k].y)});
    // The end cell is needed only while a slot is free. With 5 slots, a path of 3 cells gives 4
    // entries, the last being the end cell; a path of 5 gives 5 entries with no end cell, and an
    // empty path gives the end cell alone.
    if (cells.size() < slots) cells.push_back({Replies::PathCell::kEnd, Replies::PathCell::kEnd});
    return cells;
}

// The book kinds travel one up.
std::uint16_t KindUp(int kind) {
    // Kind 0 travels as 1, which leaves 0 on the wire free to stand for no kind, as the second
    // kind of a book uses it.
    return Short(kind + 1);
}
// The record's own mark for a book without a second kind. It must be tested before KindUp, which
// would send it as 4.
constexpr int kNoSecondKind = 3;

}  // namespace

// Gives the payloads in the order they are to be sent. The context has to be filled for the call
// at hand: a throw takes its player from it, the battle choices and a leaving player the room, a
// fortress reply the request, and a warp the other player.
std::vector<Payload> EncodeMatchReply(EReply::Type kind, const IReplyData& record,
                                      const MatchReplyContext& context) {
    switch (kind) {
        case EReply::DiceNumber: {
            const auto& r = As<DiceNumberReplyData>(record);
            Replies::DiceNumber w;
            w.player = context.player;
            w.dice1 = Short(r.dice1);
            w.dice2 = Short(r.dice2);
            w.fortuneFace = Short(r.fortuneFace);
            // The slot count is read from the wire type itself, so the cut in Cells follows the
            // layout if that changes.
            w.path.cells = Cells(r.path, decltype(w.path)::kSlots);
            w.card = Short(r.fortuneCard);
            w.target = r.fortuneTarget;
            w.fortuneValue = r.fortuneValue;
            w.nextArtifice = Short(r.nextArtificeIndex);
            // Flags are sent as zero or not zero: a record value of 2 arrives as plain true, and
            // the number itself is lost.
            w.tollArtifice = r.tollArtifice != 0;
            w.casinoHint = Byte(r.casinoHint, "a casino hint");
            w.laps = Byte(r.laps, "a lap count");
            w.exhausted = r.exhausted != 0;
            w.gardenRecovery = r.gardenRecovery;
            w.variant = r.variant != 0;
            w.evenOddRestCount = Byte(r.evenOddRestCount, "a rest count");
            return {Encode(w)};
        }
        case EReply::Cancel:
            return {Encode(Replies::Cancelled())};
        case EReply::FortressMng: {
            const auto& r = As<FortressMngReplyData>(record);
            Replies::FortressManagement w;
            w.player = r.player;
            w.fortress = r.fortress;
            w.price = r.price;
            w.soldiers = r.military;
            Payload payload = Encode(w);
            // The record is the same for both requests, so the request alone decides which reply
            // type carries the four values. The second encoding replaces the first, and one
            // payload goes out.
            if (context.request == 147) {
                Replies::AfterBattleFortressManagement after;
                after.player = w.player;
                after.fortress = w.fortress;
                after.price = w.price;
                after.soldiers = w.soldiers;
                payload = Encode(after);
            }
            return {payload};
        }
        case EReply::TaxPayment: {
            const auto& r = As<TaxPaymentReplyData>(record);
            Replies::TaxPaid w;
            w.payer = r.payer;
            w.fortress = r.fortress;
            w.amount = r.amount;
            return {Encode(w)};
        }
        case EReply::Battle: {
            const auto& r = As<BattleReplyData>(record);
            // The three choice replies are separate types with the same field names, so one
            // generic lambda fills them. It takes the struct by value, and a type passed to it
            // must have all five fields.
            auto fill = [&](auto w) {
                w.player = r.attacker;
                w.room = context.room;
                w.fortress = r.fortress;
                w.flag = true;
                w.choice = r.generalSlot;
                return Encode(w);
            };
            if (r.battle == EBattle::ManToMan) return {fill(Replies::ManToManChosen())};
            if (r.battle == EBattle::Normal) return {fill(Replies::NormalChosen())};
            // Every battle kind other than ManToMan and Normal ends up here, so a new kind would
            // be sent as a siege until it gets a test of its own.
            return {fill(Replies::SiegeChosen())};
        }
        case EReply::ManToManBattleResult: {
            const auto& r = As<ManToManBattleResultReplyData>(record);
            Replies::ManToManResult w;
            // The position in the array is the field's meaning on the wire, here and in the values
            // below, so the order must not change without the decoding side.
            const int ints[6] = {r.attacker,     r.fortress,       r.attackerSlot,
                                 r.defenderSlot, r.attackerHpLoss, r.defenderHpLoss};
            std::copy(std::begin(ints), std::end(ints), w.ints);
            w.powers[0] = Byte(r.attackerPower, "a power");
            w.powers[1] = Byte(r.defenderPower, "a power");
            const int values[4] = {r.result, r.toll, r.attackerMilitary, r.defenderMilitary};
            std::copy(std::begin(values), std::end(values), w.values);
            // One byte per blow, in the order fought. Each is clamped separately, so an outlier
            // does not disturb its neighbours.
            for (int blow : r.blows)
                w.rounds.push_back(Byte(blow, "a duel round"));
            return {Encode(w)};
        }
        case EReply::SiegeBattleResult: {
            const auto& r = As<SiegeBattleResultReplyData>(record);
            Replies::SiegeResult w;
            const int ints[6] = {r.attacker,     r.fortress,       r.attackerSlot,
                                 r.defenderSlot, r.attackerHpLoss, r.defenderHpLoss};
            std::copy(std::begin(ints), std::end(ints), w.ints);
            w.powers[0] = Byte(r.attackerPower, "a power");
            w.powers[1] = Byte(r.defenderPower, "a power");
            const int values[6] = {r.result,           r.attackerLoss,     r.fortressLoss,
                                   r.attackerMilitary, r.defenderMilitary, r.extra};
            std::copy(std::begin(values), std::end(values), w.values);
            w.rounds = Byte(r.rounds, "a siege's rounds");
            // At most four round losses are copied, and with fewer the remaining entries keep the
            // wire struct's defaults. The rounds byte above comes from the record's own count, not
            // from the length of this list.
            for (std::size_t k = 0; k < 4 && k < r.roundLosses.size(); ++k)
                w.losses[k] = r.roundLosses[k];
            return {Encode(w)};
        }
        case EReply::Book: {
            const auto& r = As<BookReplyData>(record);
            Replies::BookRead w;
            w.player = r.player;
            w.kind = KindUp(r.kind);
            w.amount = Short(r.amount);
            w.bonus = Short(r.bonus);
            w.second = r.secondKind != kNoSecondKind;
            // Without a second kind the wire gets 0, while the second amount and bonus are still
            // copied as they stand. A reader has to go by the second flag.
            w.secondKind = w.second ? KindUp(r.secondKind) : 0;
            w.secondAmount = Short(r.secondAmount);
            w.secondBonus = Short(r.secondBonus);
            w.library = r.library;
            w.nextKind = KindUp(r.nextKind);
            w.nextAmount = Short(r.nextAmount);
            return {Encode(w)};
        }
        case EReply::CasinoStart:
            return {Encode(Replies::CasinoOpened())};
        case EReply::Casino: {
            const auto& r = As<CasinoReplyData>(record);
            Replies::CasinoRound w;
            w.player = r.player;
            w.bowl = Short(r.bowl);
            w.winningBowl = Short(r.winningBowl);
            w.bonus = Byte(r.hint, "a casino hint");
            return {Encode(w)};
        }
        case EReply::ChangeArtifice: {
            const auto& r = As<ChangeArtificeReplyData>(record);
            Replies::ArtificeChanged w;
            w.player = r.player;
            w.replaced = r.replaced != 0;
            return {Encode(w)};
        }
        case EReply::Artifice: {
            const auto& r = As<ArtificeReplyData>(record);
            Replies::ArtificeUsed w;
            w.player = r.player;
            w.artifice = Short(r.artifice);
            return {Encode(w)};
        }
        case EReply::Invalidate: {
            const auto& r = As<InvalidateReplyData>(record);
            Replies::Invalidated w;
            w.player = r.attacker;
            w.value = r.target;
            w.artifice = Short(r.artifice);
            return {Encode(w)};
        }
        case EReply::Warp: {
            const auto& r = As<WarpReplyData>(record);
            Replies::Warped w;
            w.player = r.player;
            w.path.cells = Cells(r.path, decltype(w.path)::kSlots);
            w.nextArtifice = Short(r.nextArtificeIndex);
            // The player met comes from the context, because a conflict's own record encodes to
            // nothing. The caller must therefore know of the conflict before it encodes the warp.
            w.other = context.otherPlayer;
            w.tollArtifice = r.tollArtifice != 0;
            w.casinoHint = Byte(r.casinoHint, "a casino hint");
            w.extra = Byte(r.extra, "a warp value");
            return {Encode(w)};
        }
        case EReply::MapWarp: {
            const auto& r = As<MapWarpReplyData>(record);
            constexpr std::size_t kPerPage = Replies::MapWarpPage::kMaxCells;
            // Division rounded up, with at least one page. At twelve cells a page, 25 cells give
            // (25 + 11) / 12 = 3 pages and 24 give 2. An empty path still gives one page, because
            // the fields after the cells have to travel too.
            const std::size_t pages = std::max<std::size_t>(1, (r.path.size() + kPerPage - 1) / kPerPage);
            std::vector<Payload> out;
            for (std::size_t p = 0; p < pages; ++p) {
                Replies::MapWarpPage w;
                w.player = r.player;
                w.pages = static_cast<int>(pages);
                // Pages are numbered from 1 on the wire, while p counts from 0.
                w.page = static_cast<int>(p + 1);
                // Page p takes the cells from p * kPerPage up to the next page's first: with 25
                // cells, 0-11, 12-23 and then 24 alone. No end cell is added, unlike in Cells.
                for (std::size_t k = p * kPerPage; k < r.path.size() && k < (p + 1) * kPerPage; ++k)
                    w.cells.push_back(
                        {static_cast<std::int16_t>(r.path[k].x), static_cast<std::int16_t>(r.path[k].y)});
                // The fields from here on are repeated on every page, so they are the same
                // whichever page is read.
                w.nextArtifice = Short(r.nextArtificeIndex);
                w.extra1 = r.extra1;
                w.extra2 = r.extra2;
                w.tollArtifice = r.tollArtifice != 0;
                w.casinoHint = Byte(r.casinoHint, "a casino hint");
                w.laps = Byte(r.laps, "a lap count");
                w.exhausted = r.exhausted != 0;
                w.gardenRecovery = r.gardenRecovery;
                out.push_back(Encode(w));
            }
            return out;
        }
        case EReply::Steal: {
            const auto& r = As<StealReplyData>(record);
            Replies::Stolen w;
            // The player field carries the record's target, not the acting player. The same holds
            // for the disease, the pass-out, the taken fortress and the degraded one below.
            w.player = r.target;
            w.value = r.amount;
            return {Encode(w)};
        }
        case EReply::GeneralDisease: {
            Replies::DiseaseStruck w;
            w.player = As<GeneralDiseaseReplyData>(record).target;
            return {Encode(w)};
        }
        case EReply::PassOut: {
            Replies::PassedOut w;
            w.player = As<PassOutReplyData>(record).target;
            return {Encode(w)};
        }
        case EReply::TakeFortress: {
            const auto& r = As<TakeFortressReplyData>(record);
            Replies::FortressTaken w;
            w.player = r.target;
            w.value = r.fortress;
            return {Encode(w)};
        }
        case EReply::Replay:
            return {Encode(Replies::Replayed())};
        case EReply::TurnSync: {
            const auto& r = As<TurnSyncReplyData>(record);
            Replies::TurnSynced w;
            // Bounded on both sides: recoveries beyond the wire's player count are dropped, and
            // players the record does not cover keep the default.
            for (std::size_t k = 0; k < Replies::TurnSynced::kPlayers && k < r.recovery.size(); ++k)
                w.recovery[k] = Short(r.recovery[k]);
            return {Encode(w)};
        }
        case EReply::UpgradeFortress: {
            const auto& r = As<UpgradeFortressReplyData>(record);
            Replies::FortressUpgraded w;
            w.player = r.player;
            w.fortress = r.fortress;
            w.size = Byte(r.size, "a fortress size");
            // This is the number added by the upgrade, as the degrade below sends the number
            // removed.
            w.soldiers = r.added;
            return {Encode(w)};
        }
        case EReply::DegradeFortress: {
            const auto& r = As<DegradeFortressReplyData>(record);
            Replies::FortressDegraded w;
            w.player = r.target;
            w.fortress = r.fortress;
            w.size = Byte(r.size, "a fortress size");
            w.soldiers = r.removed;
            return {Encode(w)};
        }
        case EReply::RecruitingFortress: {
            const auto& r = As<RecruitingFortressReplyData>(record);
            Replies::RecruitingMarked w;
            w.player = r.player;
            w.value = r.fortress;
            return {Encode(w)};
        }
        case EReply::SwapFortress: {
            const auto& r = As<SwapFortressReplyData>(record);
            Replies::FortressesSwapped w;
            w.target = r.target;
            w.enemyFortress = r.enemyFortress;
            w.ownFortress = r.ownFortress;
            return {Encode(w)};
        }
        case EReply::Emoticon: {
            const auto& r = As<EmoticonData>(record);
            Replies::MatchEmoticon w;
            w.player = r.player;
            w.emoticon = Byte(r.emoticon, "an emoticon");
            return {Encode(w)};
        }
        case EReply::DoNotUseBluff: {
            const auto& r = As<DoNotUseBluffReplyData>(record);
            Replies::BluffNotUsed w;
            w.player = r.player;
            w.value = r.exhausted;
            return {Encode(w)};
        }
        case EReply::DoNotUseImpregnable: {
            Replies::ImpregnableNotUsed w;
            w.player = As<DoNotUseImpregnableReplyData>(record).player;
            return {Encode(w)};
        }
        case EReply::SiegeBattleStart: {
            const auto& r = As<SiegeBattleStartReplyData>(record);
            Replies::SiegeBegins w;
            w.player = r.player;
            w.value = r.defender;
            w.flag = r.noSiegeDefence != 0;
            return {Encode(w)};
        }
        case EReply::GameFinish:
            return {EncodeMatchFinish(As<GameFinishData>(record))};
        case EReply::SystemMessage: {
            const auto& r = As<SystemMessageData>(record);
            // The message number is not sent; it picks the reply type. 1 sends the player and the
            // room, 2 a reply without data, and any other number a generic result whose code is
            // the record's player field.
            if (r.message == 1) {
                Replies::UserLeft w;
                w.uid = static_cast<std::uint32_t>(r.player);
                w.value = static_cast<std::uint32_t>(context.room);
                return {Encode(w)};
            }
            if (r.message == 2) return {Encode(Replies::Kicked())};
            Replies::GenericResult w;
            w.code = static_cast<std::uint32_t>(r.player);
            return {Encode(w)};
        }
        // An empty result means there is nothing to send. A kind added to EReply also lands here
        // without a compiler warning, since a default label silences the check for unhandled
        // values.
        default:
            // A conflict travels in its warp; a nomination is settled into the battle's result; the rewards
            // are each player's own (EncodeMatchRewards).
            return {};
    }
}

// The ranking decides how many blocks there are, up to kBlocks. The other two lists are read at
// the same index, so they must be in ranking order, not seat order.
Payload EncodeMatchFinish(const GameFinishData& finish) {
    Replies::MatchFinished w;
    w.winnerKind = static_cast<std::int16_t>(finish.winnerKind);
    for (std::size_t k = 0; k < finish.ranking.size() && k < Replies::MatchFinished::kBlocks; ++k) {
        Replies::FinishBlock block;
        block.uid = finish.ranking[k];
        if (k < finish.perPlayer.size()) block.value4 = finish.perPlayer[k];
        // Either list may be shorter than the ranking. With four ranked players and two scores,
        // the third and fourth blocks still go out with their uid and keep the default scores.
        if (k < finish.scores.size()) {
            block.scores[0] = finish.scores[k].rankPoint;
            block.scores[1] = finish.scores[k].boostScore;
            block.scores[2] = finish.scores[k].countryScore;
            block.scoreByte = finish.scores[k].extraScore;
        }
        w.blocks.push_back(block);
    }
    return Encode(w);
}

// The parameters come in the opposite order to the wire, where the coin is first. Both are plain
// ints, so swapped arguments would compile unnoticed. The ints not set here keep the struct's
// defaults.
Payload EncodeMatchRewards(int experience, int coin) {
    Replies::MatchRewards w;
    w.ints[0] = coin;
    w.ints[5] = experience;
    return Encode(w);
}

}  // namespace testsupport
