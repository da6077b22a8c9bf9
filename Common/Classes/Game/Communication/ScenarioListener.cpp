#include "Common/Classes/Game/Communication/ScenarioListener.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

namespace {

template <typename Table>
auto RowWithId(const char* name, int id) -> const typename Table::RecordType* {
    const Table* table = DataManager::Instance()->GetTable<Table>(name);
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer()) {
        if (row->id == id) return row.get();
    }
    return nullptr;
}

}  // namespace

bool DataScenarioTables::GetStage(int stageId, ScenarioStageRows* out) const {
    const _SINGLESCENARIO_DATA* stage = RowWithId<SingleScenarioData>("singlescenario", stageId);
    if (stage == nullptr || out == nullptr) return false;
    *out = ScenarioStageRows{};
    out->thirdDiceRow = stage->thirdDiceChanceId;
    if (const auto* third =
            RowWithId<ScenarioThirdDiceChanceData>("scenario_third_dicechance", stage->thirdDiceChanceId))
        out->thirdDice = third->chances;
    if (const auto* human =
            RowWithId<ScenarioArtificeChanceData>("scenario_artificechance", stage->userArtificeChanceId))
        out->humanArtifice = human->chances;
    if (const auto* other =
            RowWithId<ScenarioArtificeChanceData>("scenario_artificechance", stage->otherArtificeChanceId))
        out->computerArtifice = other->chances;
    return true;
}

int DataScenarioTables::GetCupValue(int cupId) const {
    const _CUP_DATA* cup = RowWithId<CupData>("cup", cupId);
    return cup != nullptr ? cup->value : 0;
}

ScenarioListener::ScenarioListener(GameCommunicator* owner, LocalRulesContext context,
                                   const IScenarioTables* stages, std::function<int()> userId)
    : LocalListener(owner, std::move(context)), m_stages(stages), m_userId(std::move(userId)) {}

double ScenarioListener::StreakWeight(double weight, int kind) const {
    if (kind != EFortune::OneMore) return weight;
    if (m_oneMoreStreak == 2) return weight / 10.0;
    if (m_oneMoreStreak == 3) return 0.0;
    return weight;
}

int ScenarioListener::UniformFaceWithoutOneMore(const _FORTUNEDICE_DATA& row) {
    // A row of extra-throw faces only has no face to fall back on: the draw would never end.
    if (std::all_of(std::begin(row.faceKind), std::end(row.faceKind),
                    [](int kind) { return kind == EFortune::OneMore; }))
        return 0;
    int face = 0;
    do {
        face = static_cast<int>(MatchRandom::Lrand48() % 6) + 1;
    } while (row.faceKind[face - 1] == EFortune::OneMore);
    m_oneMoreStreak = 0;
    return face;
}

int ScenarioListener::GenerateThirdDiceOption(int stageId, int diceId, int cupId) {
    const _FORTUNEDICE_DATA* row =
        Context().tables != nullptr ? Context().tables->GetFortuneDice(diceId) : nullptr;
    if (row == nullptr) return 0;
    ScenarioStageRows stage;
    if (m_stages != nullptr) m_stages->GetStage(stageId, &stage);
    const int cupValue = m_stages != nullptr ? m_stages->GetCupValue(cupId) : 0;
    double terms[6] = {};
    double total = 0.0;
    for (int i = 0; i < 6; ++i) {
        const double weight = i < static_cast<int>(stage.thirdDice.size()) ? stage.thirdDice[i] : 0.0;
        const double multiplier = i == row->cupBoostFace ? 1.0 + cupValue * 0.001 * 0.015 : 1.0;
        terms[i] = weight > 0.0 ? StreakWeight(weight * multiplier, row->faceKind[i]) : 0.0;
        total += terms[i];
    }
    const long whole = static_cast<long>(total);
    if (whole != 0) {
        const long roll = MatchRandom::Lrand48() % whole;
        double sum = 0.0;
        for (int i = 0; i < 6; ++i) {
            if (i >= static_cast<int>(stage.thirdDice.size()) || stage.thirdDice[i] <= 0.0f) continue;
            const double next = sum + terms[i];
            if (sum <= roll && roll < next) {
                m_oneMoreStreak = row->faceKind[i] == EFortune::OneMore ? m_oneMoreStreak + 1 : 0;
                return i + 1;
            }
            sum = next;
        }
    }
    return UniformFaceWithoutOneMore(*row);
}

int ScenarioListener::GenerateWeightedFace(const _FORTUNEDICE_DATA& row) {
    double total = 0.0;
    for (int i = 0; i < 6; ++i)
        total += StreakWeight(row.faceChance[i], row.faceKind[i]);
    const long whole = static_cast<long>(total);
    // A row without weight has nothing to draw from: a uniform face instead of a division by zero.
    if (whole <= 0) return UniformFaceWithoutOneMore(row);
    return GetFortuneDiceNumber(static_cast<int>(MatchRandom::Lrand48() % whole) + 1, row);
}

int ScenarioListener::GenerateArtificeIndex(int gameId, int player) {
    ScenarioStageRows stage;
    if (m_stages != nullptr && m_stages->GetStage(gameId, &stage)) {
        const std::vector<float>& chances = player == UserId() ? stage.humanArtifice : stage.computerArtifice;
        float max = 0.0f;
        for (float chance : chances)
            max += chance;
        const long whole = static_cast<long>(max);
        if (whole != 0) {
            const long roll = MatchRandom::Lrand48() % whole;
            float sum = 0.0f;
            for (std::size_t i = 0; i < chances.size(); ++i) {
                if (chances[i] > 0.0f && sum <= roll && roll < sum + chances[i])
                    return static_cast<int>(i) + 1;
                sum += chances[i];
            }
        }
    }
    return LocalListener::GenerateArtificeIndex(gameId, player);
}

void ScenarioListener::DiceNumber(int player, bool perfect, int /*bet*/, int /*zone*/) {
    const GamePlayerData* seat = Seat(player, "dice");
    Vec2 cell;
    Vec2 previous;
    if (seat == nullptr) return Refuse("dice", "missing seat");
    if (!Cells(player, &cell, &previous) || Context().board == nullptr) return Refuse("dice", "no piece");
    const int stageId = GameId();
    m_nextArtificeIndex = GenerateArtificeIndex(stageId, player);
    const int dice1 = static_cast<int>(MatchRandom::Lrand48() % 6) + 1;
    const int dice2 = static_cast<int>(MatchRandom::Lrand48() % 6) + 1;
    const bool toll = HasTollArtifice(player);

    int face = 0;
    FortuneDraw fortune;
    if (perfect) {
        const _FORTUNEDICE_DATA* row =
            Context().tables != nullptr ? Context().tables->GetFortuneDice(seat->GetDiceID()) : nullptr;
        ScenarioStageRows stage;
        const bool third = player == UserId() && m_stages != nullptr && m_stages->GetStage(stageId, &stage) &&
                           stage.thirdDiceRow > 0;
        if (row == nullptr) {
            engine::logWarning("rules: dice item %d has no row", seat->GetDiceID());
        } else {
            face = third ? GenerateThirdDiceOption(stageId, seat->GetDiceID(), seat->GetCupID())
                         : GenerateWeightedFace(*row);
            if (face != 0) fortune = DrawFortune(player, *row, face, dice1 + dice2, cell, previous);
        }
    } else {
        m_oneMoreStreak = 0;
    }
    const bool exhausted = Match()->CheckExhaustion(player);
    const std::uint8_t variant = static_cast<std::uint8_t>(MatchRandom::Lrand48() & 1);
    const int hint = CasinoBonus(player, true);
    ReplyPath path;
    int laps = 0;
    // Only a lord that lengthens the laps gets the walk; otherwise the turn walks the throw itself.
    if (seat->GetLordData().GetPassiveType() == kIncreaseRunLapPassive) {
        path = Context().board->MovePath(cell, previous, std::max(0, dice1 + dice2 + fortune.extra));
        laps = CountLaps(path);
    }
    Reply(EReply::DiceNumber,
          std::make_shared<DiceNumberReplyData>(
              dice1, dice2, face, fortune.card, fortune.value, fortune.target, m_nextArtificeIndex,
              std::move(path), toll ? 1 : 0, hint, laps, exhausted ? 1 : 0, kGardenRecovery, variant, 0));
}

void ScenarioListener::WaitForGameFinish() {
    Reply(EReply::GameFinish, std::make_shared<GameFinishData>());
}
