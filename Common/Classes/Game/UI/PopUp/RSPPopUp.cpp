/*
 * Plays a versus round as a chain of timelines. The constructor binds the layout's nodes, setPopUp
 * fills in both sides and starts the first timeline, and from then on each OnAnimationEnd call
 * advances m_step and starts the next one, until the result timeline closes the popup. The winner
 * is an input; the random draw only picks a pair of weapons that agrees with it.
 */
#include "Common/Classes/Game/UI/PopUp/RSPPopUp.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GameDataTypes.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

RSPPopUp* RSPPopUp::create() {
    auto* popup = new RSPPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

RSPPopUp::RSPPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_tRock", _tRock);
    Declare("_tScissor", _tScissor);
    Declare("_tPaper", _tPaper);
    // Both sides share one set of declarations with an L or R suffix; only the reward digits spell
    // the side out.
    for (Side* side : {&m_left, &m_right}) {
        const std::string s = side == &m_left ? "L" : "R";
        Declare("_sWeapon_" + s, side->weapon);
        Declare("_sLord_" + s, side->lord);
        Declare("_tSpeech_" + s, side->speech);
        Declare("_sNameTag_" + s, side->nameTag);
        Declare("_vUserName_" + s, side->userName);
        DeclareNumbered(side == &m_left ? "_sLeftReward_" : "_sRightReward_", side->reward, 1);
    }
}

bool RSPPopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

// A draw of 7 gives weapon 2 against 1; a draw of 6 gives 1 against 3, the wrap-around. The draw
// must not be negative: -1 would give 0 and -1.
std::pair<int, int> RSPPopUp::Weapons(long draw) {
    const int winner = static_cast<int>(draw % 3) + 1;
    return {winner, winner == 1 ? 3 : winner - 1};
}

// A missing player leaves the side as laid out; a missing lord row skips only the portrait. Frame
// numbers start at 1, so colour 0 uses "ingame_vs_nametag_1.png".
void RSPPopUp::FillSide(Side& side, int player) {
    const GamePlayerData* record = Player(player);
    if (record == nullptr) return;
    ShowFrame(side.nameTag, "ingame_vs_nametag_" + std::to_string(record->GetColor() + 1) + ".png");
    SetLabel(side.userName, record->GetName());
    if (const _LORD_DATA* lord = LordRow(record->GetLordData().GetLordID()))
        ShowFrame(side.lord, "ingame_vs_char_" + lord->name + ".png");
}

void RSPPopUp::setPopUp(int leftPlayer, int rightPlayer, int winner) {
    // Any value other than kRight counts as left.
    m_winner = winner == kRight ? kRight : kLeft;
    // Must come before the first RunAnimation. The initial step 6 matches no case in
    // OnAnimationEnd, so timelines ending before this call are ignored.
    m_step = 0;
    setText();
    FillSide(m_left, leftPlayer);
    FillSide(m_right, rightPlayer);
    const _LORD_DATA* winnerLord = PlayerLordRow(m_winner == kLeft ? leftPlayer : rightPlayer);
    const bool passive =
        winnerLord != nullptr && winnerLord->passiveType == ELordPassiveKind::UserConfliction;
    const std::string reward = passive ? "4000" : "3000";
    // Digit k goes to sprite k on both sides, and a digit whose frame was set starts fully
    // transparent.
    for (std::size_t k = 0; k < reward.size() && k < 4; ++k) {
        for (Side* side : {&m_left, &m_right}) {
            engine::Sprite* digit = side->reward[k];
            if (ShowFrame(digit, std::string("UI_game_num_") + reward[k] + ".png")) digit->setOpacity(0);
        }
    }
    RunAnimation("VS_Open");
}

void RSPPopUp::setText() {
    // The member named for rock shows the scissors text, the one named for scissors the rock text.
    SetLabel(_tRock, Text("popup_rsp_scissor"));
    SetLabel(_tScissor, Text("popup_rsp_rock"));
    SetLabel(_tPaper, Text("popup_rsp_paper"));
    SetLabel(m_left.speech, Text("popup_rsp_speech_left"));
    SetLabel(m_right.speech, Text("popup_rsp_speech_right"));
}

void RSPPopUp::setWeapon() {
    const std::pair<int, int> weapons = Weapons(MatchRandom::Lrand48());
    Side& winner = m_winner == kLeft ? m_left : m_right;
    Side& loser = m_winner == kLeft ? m_right : m_left;
    ShowFrame(winner.weapon, "ingame_vs_weapon" + std::to_string(weapons.first) + ".png");
    ShowFrame(loser.weapon, "ingame_vs_weapon" + std::to_string(weapons.second) + ".png");
}

// The ended timeline's name is ignored; m_step alone decides what follows.
void RSPPopUp::OnAnimationEnd(const std::string&) {
    switch (m_step) {
        case 0:
            m_step = 1;
            RunAnimation("VS_Ready");
            break;
        case 1:
            m_step = 2;
            RunAnimation("VS_Start");
            break;
        case 2:
            m_step = 3;
            RunAnimation("VS_End");
            break;
        case 3:
            // The two result steps differ only in their timeline, and both close the popup. The
            // weapons are set only now, so they are not drawn until the result begins.
            m_step = m_winner == kLeft ? 4 : 5;
            RunAnimation(m_winner == kLeft ? "VS_Result_Win_Left" : "VS_Result_Win_Right");
            setWeapon();
            break;
        case 4:
        case 5:
            CloseWithCode();
            break;
        default:
            break;
    }
}
