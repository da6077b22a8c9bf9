#include "Common/Classes/Game/Models/PiecesSeams.h"

#include "Common/Classes/Game/State/GamePlayingData.h"

int PlayingDataPiecesMatch::GetCurrentPlayerIndex() const {
    const GamePlayingData* match = m_match ? m_match() : nullptr;
    return match != nullptr ? match->GetCurrentPlayerIndex() : 0;
}

std::vector<int> PlayingDataPiecesMatch::GetTurnOrder() const {
    const GamePlayingData* match = m_match ? m_match() : nullptr;
    return match != nullptr ? match->GetGameStatus().GetTurnOrder() : std::vector<int>();
}
