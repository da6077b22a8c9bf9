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
#include "Engine/Base/Log.h"

namespace {

// The HUD of the match being played, looked up when a hook fires (the pieces go before the HUD).
InGameUI* CurrentHud() {
    return dynamic_cast<InGameUI*>(GameManager::Instance()->GetObjectSet()->inGameUI);
}

GamePlayers* CurrentPieces() {
    return GameManager::Instance()->GetPieces();
}

// The guide banner of the set over the guide overlay.
class GuideBanner : public IAlertGuide {
public:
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
        m_banner.Set(guide);
        if (guide == nullptr) return nullptr;
        guide->setVisible(false);
        return guide;
    }
    IAlertGuide* GetGuideBanner() override { return &m_banner; }

    IInGameUI* LoadHud(engine::Node* parent) override { return InGameUI::Load(parent); }

    IDiceBoard* LoadDiceBoard(engine::Node* parent, engine::Node* mapLayer,
                              const engine::Vec2& dicePosition) override {
        DiceBoard* board = DiceBoard::Load(parent);
        if (board == nullptr) return nullptr;
        DiceInWorld* dice = DiceInWorld::Load(parent);
        if (dice != nullptr && mapLayer != nullptr) {
            dice->setPosition(dicePosition);
            dice->setVisible(false);
            mapLayer->addChild(dice, DiceInWorld::kZOrder);
            board->SetDiceInWorld(dice);
        } else {
            engine::logWarning("match: the dice on the board cannot be shown");
        }
        return board;
    }

    std::unique_ptr<IBoardPresentation> WrapBoardPresentation(IBoardPresentation* next) override {
        return std::make_unique<HudBoardPresentation>(next);
    }

    void OnPiecesLoaded(GamePlayers& pieces) override {
        pieces.SetHudVolcano([] {
            if (InGameUI* hud = CurrentHud()) hud->SetIngameVolcano();
        });
    }

private:
    GuideBanner m_banner;
};

struct Parts {
    HudObjects objects;
    GameManagerHudSession hud;
    MatchResultPopUps popUps;
};

std::unique_ptr<Parts> g_parts;

}  // namespace

namespace MatchParts {

void Install(GameManager& session) {
    Uninstall(session);
    g_parts = std::make_unique<Parts>();
    Parts& parts = *g_parts;
    parts.hud.SetPieceEmoticon(
        [](int player, int emoticon) {
            if (GamePlayers* pieces = CurrentPieces()) pieces->ShowEmoticon(player, emoticon);
        },
        [](int player) {
            if (GamePlayers* pieces = CurrentPieces()) pieces->HideEmoticon(player);
        });
    HudSession::Install(&parts.hud);
    CountDownUI::InstallFactory();
    session.SetObjectFactory(&parts.objects);
    session.SetMatchPopUps(&parts.popUps);
}

void Uninstall(GameManager& session) {
    if (!g_parts) return;
    if (session.GetMatchPopUps() == &g_parts->popUps) session.SetMatchPopUps(nullptr);
    if (session.GetObjectFactory() == &g_parts->objects) session.SetObjectFactory(nullptr);
    if (HudSession::Get() == &g_parts->hud) HudSession::Install(nullptr);
    CountDownWidget::SetFactory(nullptr);
    g_parts.reset();
}

IMatchPopUps* PopUps() {
    return g_parts ? &g_parts->popUps : nullptr;
}

}  // namespace MatchParts
