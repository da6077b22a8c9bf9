// The scenario rules over the turn machine's small ring board (TurnRig.h), three seats (seat 1 local,
// seats 2 and 3 the computers) and the stand-ins of ModesFakes.h. Frames tick every stand-in.
#pragma once

#include <functional>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Modes/ModesFakes.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace modestest {

using S = GameLogicBase::EGameStatus;
using turntest::Cell;
using turntest::Walk;
using turntest::WalkFromStart;

// A scripted seat that can also report a result with a value (a casino prize).
class ReportingPlayer : public turntest::ScriptedPlayer {
public:
    using ScriptedPlayer::ScriptedPlayer;
    void Report(int kind, int value) {
        MutableResult() = Result();
        MutableResult().value1 = value;
        Finish(kind);
    }
    // The seat holds that card (drawn or chosen).
    void Hold(std::shared_ptr<::Artifice> card) { SetArtifice(std::move(card)); }
};

class ScenarioRig : public turntest::TurnRig {
public:
    static constexpr int kLocal = 1;

    void SetUp() override {
        TurnRig::SetUp();
        if (HasFatalFailure()) return;
        mf.match->SetLocalUserId(kLocal);
        mf.match->GetPlayerData_NConst(kLocal)->SetType(EPlayerType::Local);
        session.gameId = 7;
    }

    void UseReportingPlayers() {
        scripted.clear();
        logic->SetPlayerLogicMaker(
            [this](const GamePlayerData&, _GAMEOBJECT_SET* objects, ArtificeEvent& hand) {
                auto player = std::make_shared<ReportingPlayer>(objects, hand, &pieces);
                scripted.push_back(player);
                return player;
            });
    }
    ReportingPlayer& Reporting(int player) { return static_cast<ReportingPlayer&>(Scripted(player)); }

    // Makes the scenario rules of that stage (and starts them when start).
    void MakeScenario(const ScenarioStage& stage, bool start = true) {
        logic.reset();
        SingleMatchServices services;
        services.session = &modeSession;
        services.ui = modeUI;
        services.service = &service;
        scenario = std::make_shared<ScenarioGameLogic>(&set, services);
        scenario->SetStage(stage);
        logic = scenario;
        UseReportingPlayers();
        logic->Initialize(writer);
        if (start) logic->Start();
    }
    static ScenarioStage Stage(std::vector<GameLogicBase::WinningSlot> slots, int turnLimit = 30) {
        ScenarioStage stage;
        stage.turnLimit = turnLimit;
        for (std::size_t i = 0; i < 3; ++i)
            stage.slots[i] = i < slots.size() ? slots[i] : GameLogicBase::WinningSlot{16, 0};
        return stage;
    }

    void Frame() {
        TurnRig::Frame();
        modeUI->Tick();
        service.Tick();
        if (everyFrame) everyFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    bool RunUntil(const std::function<bool()>& predicate, int cap = 3000) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            Frame();
        }
        return predicate();
    }
    bool RunToStatus(int status, int cap = 3000) {
        return RunUntil([&] { return logic->GetStatus() == status; }, cap);
    }
    // One turn of the current seat: a walk of a whole lap back to the start cell, then the hand-over.
    void PlayTurn() {
        ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == S::DiceAction; }));
        DiceReply(Walk(0, 28));
        ASSERT_TRUE(RunUntil([&] {
            return logic->GetStatus() == S::ReadyForNext || logic->GetStatus() == S::CheckGameFinish;
        }));
        if (logic->GetStatus() != S::ReadyForNext) return;
        Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{0, 0, 0});
        Frame();
    }
    // The fortress to the owner with its soldiers and size, and coloured on the board.
    void Own(int fortress, int owner, int soldiers, int size = EFortressSize::Small) {
        GameFortressData* record = mf.match->GetFortressData_NConst(fortress);
        record->ChangeOwnerPlayerIndex(owner);
        record->AddMilitary(soldiers);
        record->SetSize(size);
        board->changeFortressColor(fortress, owner - 1, size, false);
    }
    void Bankrupt(int player) {
        GamePlayerData* seat = mf.match->GetPlayerData_NConst(player);
        seat->SetMilitary(0);
        seat->UpdateBankruptcy();
        mf.match->AddBankruptcyPlayer(player);
    }

    // Runs after every frame (a player who reads and closes what the tutorial shows).
    std::function<void()> everyFrame;
    FakeModeSession modeSession;
    std::shared_ptr<FakeModeUI> modeUI = std::make_shared<FakeModeUI>();
    FakeSinglePlay service;
    std::shared_ptr<ScenarioGameLogic> scenario;
};

}  // namespace modestest
