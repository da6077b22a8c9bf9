// The parts a match is played with, installed into the game session once at start-up (the application
// delegate's GameManager slot) and taken out again at teardown. This is the one place that ties them to
// the session:
//   - the object factory of the loader: the HUD (InGameUI), the guide banner (AlertGuideUI, also the set's
//     IAlertGuide), the dice board (DiceBoard with the dice on the board, DiceInWorld, on the map layer),
//     the board's round counter (HudBoardPresentation around the session's board presentation) and the
//     pieces' hooks into the HUD (the volcano warning, the emoticon marker);
//   - the HUD's session (GameManagerHudSession) and the HUD's count-down as every popup's count-down;
//   - the match popups: the result screens (MatchResultPopUps) and every other popup of the match through
//     the popup factory (FactoryMatchPopUps) on the session's play layer, one set that is also the
//     person's seat's popups and the information popups; the popups' view of the match
//     (ObjectSetPopUpContext over the session's object set); the HUD's set-up of its own two popups.
//   - the game server's listener of an online match (MakeSessionServerListener).
// The seat controllers are the rules' own (by seat type); the rules engine is the game type's
// (MakeGameLogic). GL thread only.
#pragma once

class GameManager;
class IMatchPopUps;

namespace MatchParts {

// Installs every part into the session (again: replaces what an earlier call installed).
void Install(GameManager& session);
// Takes them out of the session and the HUD's seams.
void Uninstall(GameManager& session);
// The popups installed in the session; null before Install.
IMatchPopUps* PopUps();

}  // namespace MatchParts
