/*
 * Builds the objects a match is played with and connects them to the session, the HUD and the
 * popup code. One Parts object per engine context owns them: Install creates it and hands out
 * plain pointers, and Uninstall takes those pointers back before it frees the parts. The classes
 * in between mostly forward calls from the match's interfaces to the HUD, the dice board and the
 * popup factories. What belongs to a single match (HUD, pieces, play layer) is looked up through
 * GameManager at the time of the call, so the same parts can serve one match after another.
 */
#include "Common/Classes/App/MatchParts.h"

#include <memory>

#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Models/DiceInWorld.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/InGame/GameManagerHudSession.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudBoardPresentation.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MatchResultPopUps.h"
#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"

namespace {

// The HUD of the match being played, looked up when a hook fires (the pieces go before the HUD).
InGameUI* CurrentHud() {
    // The cast gives null both when the set holds no HUD and when it holds one of another class,
    // so callers have to test the result. The object set itself is used without a test and has to
    // exist.
    return dynamic_cast<InGameUI*>(GameManager::Instance()->GetObjectSet()->inGameUI);
}

GamePlayers* CurrentPieces() {
    return GameManager::Instance()->GetPieces();
}

// The guide banner of the set over the guide overlay.
class GuideBanner : public IAlertGuide {
public:
    // Null is accepted and makes Show and Hide do nothing. The banner keeps its own address while
    // the overlay behind it changes, so a pointer from GetGuideBanner stays good across several
    // loads.
    void Set(AlertGuideUI* guide) { m_guide = guide; }
    void Show(const std::string& text) override {
        if (m_guide != nullptr) m_guide->Show(text);
    }
    void Hide() override {
        if (m_guide != nullptr) m_guide->Hide();
    }

private:
    AlertGuideUI* m_guide = nullptr;  // the overlay the loader retains while the match lasts
};

class HudObjects : public IMatchObjectFactory {
public:
    engine::Node* LoadGuide(engine::Node* parent) override {
        AlertGuideUI* guide = AlertGuideUI::Load(parent);
        // Set before the test for null on purpose: when loading fails, the banner lets go of the
        // overlay of an earlier match instead of keeping a pointer to it.
        m_banner.Set(guide);
        if (guide == nullptr) return nullptr;
        guide->setVisible(false);
        return guide;
    }
    // Never null, even before LoadGuide has run, because the banner is a member of this factory.
    // It is valid for as long as the factory is.
    IAlertGuide* GetGuideBanner() override { return &m_banner; }

    IInGameUI* LoadHud(engine::Node* parent) override { return InGameUI::Load(parent); }

    // Only the board is required. When it fails to load, null is returned before the dice are
    // tried. When the dice or the map layer is missing, the board is still returned, with a
    // warning and without dice in the world.
    IDiceBoard* LoadDiceBoard(engine::Node* parent, engine::Node* mapLayer,
                              const engine::Vec2& dicePosition) override {
        DiceBoard* board = DiceBoard::Load(parent);
        if (board == nullptr) return nullptr;
        DiceInWorld* dice = DiceInWorld::Load(parent);
        if (dice != nullptr && mapLayer != nullptr) {
            dice->setPosition(dicePosition);
            dice->setVisible(false);
            // The dice become a child of the map layer, not of the parent they were loaded with,
            // so dicePosition counts in the map layer's coordinates. They start hidden.
            mapLayer->addChild(dice, DiceInWorld::kZOrder);
            board->SetDiceInWorld(dice);
        } else {
            engine::logWarning("match: the dice on the board cannot be shown");
        }
        return board;
    }

    // The caller becomes the owner of the wrapper, while next is passed along as a plain pointer.
    std::unique_ptr<IBoardPresentation> WrapBoardPresentation(IBoardPresentation* next) override {
        return std::make_unique<HudBoardPresentation>(next);
    }

    void OnPiecesLoaded(GamePlayers& pieces) override {
        // The callback captures nothing, so the pieces hold no pointer to a HUD. When it fires and
        // there is no HUD, nothing happens.
        pieces.SetHudVolcano([] {
            if (InGameUI* hud = CurrentHud()) hud->SetIngameVolcano();
        });
    }

private:
    GuideBanner m_banner;
};

// The match's popups on the session's play layer: the result screens through MatchResultPopUps, every
// other popup (the rules', the person's seat's, the information popups) through the popup factory.
class SessionPopUps : public IMatchPopUps, public ISeatPopUps, public IMatchInfoPopUps {
public:
    // ---- the results
    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int winningKind, const std::vector<RANKLIST>& rows,
                                                     bool flag, std::uint8_t byte, int value,
                                                     const std::vector<_RewardItem>& items, int value2,
                                                     bool lastFlag) override {
        // The result screens go straight to m_results and do not pass through Factory(), so no
        // play layer is set for them here.
        return m_results.ShowGameResultMulti(winningKind, rows, flag, byte, value, items, value2, lastFlag);
    }
    std::shared_ptr<IMatchPopUp> ShowExitResult(const GameRewardReplyData& reward) override {
        return m_results.ShowExitResult(reward);
    }
    std::shared_ptr<IMatchPopUp> ShowGameResultEvent() override { return m_results.ShowGameResultEvent(); }
    std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int winningKind, int stageId, bool won) override {
        return m_results.ShowGameResultSingle(winningKind, stageId, won);
    }

    // ---- the rules' popups
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) override {
        // This and the popups below go through Factory() rather than m_factory, because that call
        // puts the current play layer in first. A method added here that used m_factory directly
        // would work with the layer of whichever popup was asked for last.
        return Factory().ShowAlertText(text, seconds);
    }
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int player, int kind, int amount, int bonus,
                                                   int doubleKind, int doubleAmount, int doubleBonus,
                                                   float seconds) override {
        return Factory().ShowLibraryResult(player, kind, amount, bonus, doubleKind, doubleAmount, doubleBonus,
                                           seconds);
    }
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int firstPlayer, int style) override {
        return Factory().ShowDecideTurn(firstPlayer, style);
    }
    std::shared_ptr<IMatchPopUp> ShowDefeat(int player) override { return Factory().ShowDefeat(player); }
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int player, int amount, float seconds) override {
        return Factory().ShowGardenResult(player, amount, seconds);
    }
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int player, int tax) override {
        return Factory().ShowExhaustedAll(player, tax);
    }
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                 const std::vector<int>& zone, int attacker, int defender,
                                                 int resultCode) override {
        return Factory().ShowSiegeBattle(result, zone, attacker, defender, resultCode);
    }
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData& result, int attacker,
                                                    int defender) override {
        return Factory().ShowManToManBattle(result, attacker, defender);
    }
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string& lordResourceName,
                                             int hint) override {
        return Factory().ShowCasino(interactive, lordResourceName, hint);
    }
    std::shared_ptr<IMatchQuestionPopUp> ShowArtificeQuestion(int heldId, int newId, const std::string& text,
                                                              int user) override {
        return Factory().ShowArtificeQuestion(heldId, newId, text, user);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeAlert(int artifice, int lordId) override {
        return Factory().ShowArtificeAlert(artifice, lordId);
    }
    std::shared_ptr<IArtificeTargetPopUp> ShowSelectArtificeTarget(int artifice) override {
        return Factory().ShowSelectArtificeTarget(artifice);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeTakeCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int size,
                                                        const std::string& name) override {
        return Factory().ShowArtificeTakeCastle(userLord, targetLord, userColour, targetColour, size, name);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeDegradeCastle(int userLord, int targetLord, int userColour,
                                                           int targetColour, int size,
                                                           const std::string& name) override {
        return Factory().ShowArtificeDegradeCastle(userLord, targetLord, userColour, targetColour, size,
                                                   name);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeSwapCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int sizeToTarget, int sizeToUser,
                                                        const std::string& nameToTarget,
                                                        const std::string& nameToUser) override {
        return Factory().ShowArtificeSwapCastle(userLord, targetLord, userColour, targetColour, sizeToTarget,
                                                sizeToUser, nameToTarget, nameToUser);
    }

    // ---- the person's seat
    std::shared_ptr<IFortressManagementPopUp> ShowFortressManagement(int player, int fortress,
                                                                     int mode) override {
        return Factory().ShowFortressManagement(player, fortress, mode);
    }
    std::shared_ptr<IFortressPayPopUp> ShowFortressPay(int fortress, int player,
                                                       int nearFortressCount) override {
        return Factory().ShowFortressPay(fortress, player, nearFortressCount);
    }
    std::shared_ptr<IBattleSelectPopUp> ShowBattleSelect(int player, int fortress, int battleKind) override {
        return Factory().ShowBattleSelect(player, fortress, battleKind);
    }

    // ---- information
    std::shared_ptr<IMatchPopUp> ShowWinningCondition(float seconds, int gameId, bool oneAtATime,
                                                      const std::vector<std::string>& fortressNames,
                                                      bool notify) override {
        return Factory().ShowWinningCondition(seconds, gameId, oneAtATime, fortressNames, notify);
    }
    std::shared_ptr<IUserBettingPopUp> ShowUserBetting() override { return Factory().ShowUserBetting(); }

private:
    // The factory's popups go on the play layer of the match being played.
    FactoryMatchPopUps& Factory() {
        // The parts live longer than a match, so a layer remembered from an earlier popup may
        // belong to a match that is over. It is therefore fetched anew for each popup, and
        // whatever GetPlayLayer returns is passed on untested.
        m_factory.SetLayer(GameManager::Instance()->GetPlayLayer());
        return m_factory;
    }

    MatchResultPopUps m_results;
    FactoryMatchPopUps m_factory;
};

// The hooks are the context's way to the session's state. Each one asks GameManager when it is
// called, so a popup sees the state of that moment and not the one at Install.
ObjectSetPopUpContext::Hooks PopUpContextHooks() {
    ObjectSetPopUpContext::Hooks hooks;
    hooks.tutorialBattleStep = [] { return GameManager::Instance()->GetTutorialBattleStep(); };
    hooks.popUpInputAllowed = [] { return GameManager::Instance()->IsTutorialInputAllowed(); };
    // The hook takes just the player; the false that clears the state is fixed here and comes
    // first in SetGinseng's arguments.
    hooks.clearGinseng = [](int player) { GameManager::Instance()->SetGinseng(false, player); };
    hooks.userInformationOpen = [] { return GameManager::Instance()->IsUserInformationOpen(); };
    hooks.setUserInformationOpen = [](bool open) { GameManager::Instance()->SetUserInformationOpen(open); };
    return hooks;
}

// Holds the parts together so that they are made and freed as one. The context takes the object
// set from the session once, at construction, unlike the play layer, which is fetched for each
// popup. Members are destroyed in reverse order: the context goes first and the object factory
// last.
struct Parts {
    explicit Parts(GameManager& session) : context(session.GetObjectSet(), PopUpContextHooks()) {}
    HudObjects objects;
    GameManagerHudSession hud;
    SessionPopUps popUps;
    ObjectSetPopUpContext context;
};

// The parts of each application.
std::unique_ptr<Parts>& PartsSlot() {
    static engine::ContextLocal<std::unique_ptr<Parts>> parts;
    return parts.get();
}

}  // namespace

namespace MatchParts {

void Install(GameManager& session) {
    // Makes Install repeatable. Without it, the assignment below would free the old parts while
    // the session, the HUD session slot and the popup context still pointed at them.
    Uninstall(session);
    PartsSlot() = std::make_unique<Parts>(session);
    Parts& parts = *PartsSlot();
    parts.hud.SetUserInformationSetUp(&UserInformationPopUp::SetUpFromHud);
    parts.hud.SetWinningConditionSetUp(&WinningConditionPopUp::SetUpFromHud);
    // Both callbacks look the pieces up when they are called; with no pieces loaded the emoticon
    // is dropped.
    parts.hud.SetPieceEmoticon(
        [](int player, int emoticon) {
            if (GamePlayers* pieces = CurrentPieces()) pieces->ShowEmoticon(player, emoticon);
        },
        [](int player) {
            if (GamePlayers* pieces = CurrentPieces()) pieces->HideEmoticon(player);
        });
    // From here on plain addresses are handed out. The parts stay on the heap under the slot's
    // pointer, so these addresses hold until Uninstall resets the slot.
    HudSession::Install(&parts.hud);
    MatchPopUpContext::Install(&parts.context);
    CountDownUI::InstallFactory();
    session.SetObjectFactory(&parts.objects);
    session.SetMatchPopUps(&parts.popUps);
    // An online match plays through the game server's listener.
    session.SetServerListenerMaker(&MakeSessionServerListener);
}

void Uninstall(GameManager& session) {
    // With nothing installed the function leaves everything alone, including a countdown factory
    // or listener maker that someone else has set. It also makes a second call do nothing.
    if (!PartsSlot()) return;
    // A pointer is cleared only while it is still the one Install put there. If another popup set,
    // object factory, HUD session or context has taken its place since, that one stays installed.
    if (session.GetMatchPopUps() == &PartsSlot()->popUps) session.SetMatchPopUps(nullptr);
    if (session.GetObjectFactory() == &PartsSlot()->objects) session.SetObjectFactory(nullptr);
    if (HudSession::Get() == &PartsSlot()->hud) HudSession::Install(nullptr);
    // Get returns a reference, so the two objects are compared by address.
    if (&MatchPopUpContext::Get() == &PartsSlot()->context) MatchPopUpContext::Install(nullptr);
    // The countdown factory and the listener maker are cleared without such a test, so a
    // replacement set after Install goes as well.
    CountDownWidget::SetFactory(nullptr);
    session.SetServerListenerMaker(nullptr);
    // This comes last: the comparisons above need the addresses of the parts, and the pointers to
    // them have to be gone before the objects are freed.
    PartsSlot().reset();
}

// Null before Install and after Uninstall, so callers have to test it. The pointer ends with its
// parts: a new Install makes another set, and a result kept from before must not be used any more.
IMatchPopUps* PopUps() {
    return PartsSlot() ? &PartsSlot()->popUps : nullptr;
}

}  // namespace MatchParts
