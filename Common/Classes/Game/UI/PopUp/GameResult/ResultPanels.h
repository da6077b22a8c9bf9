// The five panels of the way a multiplayer match was won, shared by the multiplayer result and the older
// result popup: each with its node, the winner's portrait and upgrade set, a speech bubble and a
// description; the bankruptcy panel also shows the small figures of places 2-4, the large-fortress panel
// five castles in the winner's colour, and the turn-limit panel the round limit.
// GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRows.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
class MemberTable;

// GamePlayingData::EWinning::Type as the result receives it.
namespace EResultWinning {
enum Type {
    Bankruptcy = 0,
    ImportantFortress = 1,
    NearThreeFortress = 2,
    LargeFortress = 3,
    Turn = 4,
    None = 8
};
}  // namespace EResultWinning

struct WinningPanel {
    engine::Node* panel = nullptr;
    engine::Sprite* portrait = nullptr;
    engine::Node* upgrade = nullptr;
    engine::Sprite* hat = nullptr;
    engine::Sprite* cloth = nullptr;
    engine::Label* speech = nullptr;
    engine::Label* description = nullptr;
    engine::Label* descriptionShadow = nullptr;
};

struct WinningPanels {
    static constexpr int kPanels = 5;
    // The round limit the turn-limit panel shows.
    static constexpr int kRoundLimit = 30;

    WinningPanel panels[kPanels];  // bankruptcy, important, three neighbouring, large, turn limit
    engine::Sprite* rank2nd = nullptr;
    engine::Sprite* rankCloth2nd = nullptr;
    engine::Sprite* rank3rd = nullptr;
    engine::Sprite* rankCloth3rd = nullptr;
    engine::Sprite* rank4th = nullptr;
    engine::Sprite* rankCloth4th = nullptr;
    engine::Sprite* fortress[5] = {};
    engine::Sprite* num1 = nullptr;
    engine::Sprite* num10 = nullptr;

    // Registers every node under its layout name.
    void Register(MemberTable& members);
    // The bubble and description texts of the five panels.
    void SetTexts();
    // Hides the five panels.
    void HideAll();
    // Shows and fills the panel of the winning kind (0-3 and 4; any other kind shows none). Returns the
    // text key of the title bubble ("" for the turn limit and for no panel).
    const char* Fill(int kind, const std::vector<ResultRow>& rows);
};
