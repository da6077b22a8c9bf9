/*
 * Drives the panels that show how a match was won, one panel per winning kind. Register ties the
 * layout's node names to the slots and has to run before the layout is read; SetTexts, HideAll and
 * Fill then work on the bound nodes. Fill shows the panel of one kind, puts the winner's lord on
 * it, adds what that kind needs and returns the key of its title.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultPanels.h"

#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Indexed by winning kind, like kTitleKeys and the panels array, so the order of all three must
// stay the same.
const char* const kPanelNodes[WinningPanels::kPanels] = {"_nBankruptcy", "_nImportantFortress",
                                                         "_nSpecialZone", "_nLargeFortress", "_nTurn"};
const char* const kTitleKeys[WinningPanels::kPanels] = {
    "gameresultmulti_popup_bankruptcy", "gameresultmulti_popup_important", "gameresultmulti_popup_near",
    "gameresultmulti_popup_kingfortress", ""};

const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

}  // namespace

// The member table keeps references to these slots, so this object must stay at its address for as
// long as the table is used.
void WinningPanels::Register(MemberTable& members) {
    for (int k = 0; k < kPanels; ++k) {
        const std::string n = std::to_string(k + 1);
        WinningPanel& p = panels[k];
        members.Add(kPanelNodes[k], p.panel);
        members.Add("_sLordImage_result_" + n, p.portrait);
        // The first panel's upgrade nodes end in "_1st", while the others carry their number: k =
        // 1 gives "_nCharacterUpgrade_result2".
        if (k == 0) {
            members.Add("_nCharacterUpgrade_1st", p.upgrade);
            members.Add("_sCharacterUpgradeHat_1st", p.hat);
            members.Add("_sCharacterUpgradeCloth_1st", p.cloth);
        } else {
            members.Add("_nCharacterUpgrade_result" + n, p.upgrade);
            members.Add("_sCharacterUpgradeHat_result" + n, p.hat);
            members.Add("_sCharacterUpgradeCloth_result" + n, p.cloth);
        }
        members.Add("_tSpeechBubble_" + n, p.speech);
        members.Add("_tDescription_" + n, p.description);
        members.Add("_tDescription_Shadow_" + n, p.descriptionShadow);
    }
    members.Add("_sRank2nd", rank2nd);
    members.Add("_sRankCloth2nd", rankCloth2nd);
    members.Add("_sRank3rd", rank3rd);
    members.Add("_sRankCloth3rd", rankCloth3rd);
    members.Add("_sRank4th", rank4th);
    members.Add("_sRankCloth4th", rankCloth4th);
    for (int i = 0; i < 5; ++i)
        members.Add("_sFortress_" + std::to_string(i + 1), fortress[i]);
    members.Add("_sImageNum1", num1);
    members.Add("_sImageNum10", num10);
}

void WinningPanels::SetTexts() {
    for (int k = 0; k < kPanels; ++k) {
        const std::string n = std::to_string(k + 1);
        const std::string bubble = ResultTexts::Text(("popup_gameresult_bubblespeech_" + n).c_str());
        // One text serves both the description and its shadow, so the two cannot differ.
        const std::string description = ResultTexts::Text(("popup_gameresult_description_" + n).c_str());
        ResultTexts::SetLabel(panels[k].speech, bubble);
        ResultTexts::SetLabel(panels[k].description, description);
        ResultTexts::SetLabel(panels[k].descriptionShadow, description);
    }
}

// Fill shows its own panel without hiding the others, so this is needed first when another panel
// may still be visible.
void WinningPanels::HideAll() {
    for (const WinningPanel& p : panels)
        ResultTexts::SetVisible(p.panel, false);
}

const char* WinningPanels::Fill(int kind, const std::vector<ResultRow>& rows) {
    // An unknown kind returns before any node is touched, and also keeps the array accesses below
    // in range.
    if (kind < 0 || kind >= kPanels) return "";
    WinningPanel& p = panels[kind];
    ResultTexts::SetVisible(p.panel, true);
    if (kind == EResultWinning::Bankruptcy) {
        // A figure per place the match had.
        engine::Node* slots[4][2] = {{p.portrait, p.upgrade},
                                     {rank2nd, rankCloth2nd},
                                     {rank3rd, rankCloth3rd},
                                     {rank4th, rankCloth4th}};
        // With three rows the first three figures and their cloths show and the fourth pair is
        // hidden.
        for (std::size_t k = 0; k < 4; ++k) {
            ResultTexts::SetVisible(slots[k][0], rows.size() > k);
            ResultTexts::SetVisible(slots[k][1], rows.size() > k);
        }
    }
    const ResultRow* winner = nullptr;
    for (const ResultRow& row : rows) {
        // Rows are matched by rank and not by position, so their order does not matter. If several
        // rows had rank 1, the last would be kept.
        if (row.rank != 1) continue;
        winner = &row;
        const _LORD_DATA* lord = LordRow(row.lordId);
        if (lord != nullptr) SetGeneralImage(p.portrait, 2, lord->resourceName);
        SetCharacterUpgradeSet(p.upgrade, p.hat, p.cloth, row.lordId);
    }
    switch (kind) {
        case EResultWinning::Bankruptcy:
            for (const ResultRow& row : rows) {
                if (row.rank == 1) continue;
                // Any rank other than 1, 2 or 3 falls to the fourth figure.
                engine::Sprite* body = row.rank == 2 ? rank2nd : row.rank == 3 ? rank3rd : rank4th;
                engine::Sprite* cloth = row.rank == 2   ? rankCloth2nd
                                        : row.rank == 3 ? rankCloth3rd
                                                        : rankCloth4th;
                const _LORD_DATA* lord = LordRow(row.lordId);
                // Without a lord row the figure keeps its image and the visibility set by the row
                // count.
                if (lord == nullptr) continue;
                SetMultiResultAvatar(body, cloth, lord->resourceName);
                // Overrides the visibility set by the row count above: the cloth stays on only for
                // lords of grade 5 or higher.
                ResultTexts::SetVisible(cloth, lord->grade > 4);
            }
            break;
        case EResultWinning::LargeFortress:
            // The colour becomes a letter in the file name, 0 to 3 giving a to d, so colour 2
            // loads "UI_cas_03_c.png". Other values leave the frames as they are.
            if (winner != nullptr && winner->color >= 0 && winner->color <= 3) {
                const std::string letter(1, static_cast<char>('a' + winner->color));
                for (int i = 0; i < 4; ++i)
                    ResultTexts::SetFrame(fortress[i], "UI_cas_03_" + letter + ".png");
                ResultTexts::SetFrame(fortress[4], "UI_cas_04_" + letter + ".png");
            }
            break;
        case EResultWinning::Turn:
            // Splits the limit into its two digits: 30 would give 3 and 0. This only works for
            // limits below 100.
            SetMoveCountNumber(num10, kRoundLimit / 10);
            SetMoveCountNumber(num1, kRoundLimit % 10);
            break;
        default:
            break;
    }
    return kTitleKeys[kind];
}
