#include "Common/Classes/Game/Match/NewPlayerHand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace {

using Aim = NewPlayerHand::Aim;

bool IsShown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n->isRunning();
    }
    return false;
}

bool IsOn(const engine::ControlButton* button) {
    return button != nullptr && button->isEnabled() && IsShown(button);
}

engine::Vec2 WindowPointOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 design =
        node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    return engine::Director::getInstance().convertToUI(design);
}

void Touch(engine::TouchPhase phase, const engine::Vec2& window) {
    engine::TouchDispatcher::getInstance().handleTouches(phase, {engine::TouchPoint{0, window}});
}

// The buttons a new player presses on a popup, most wanted first: the page turner before the exit of a
// help, the confirms before anything else; a cancel only when nothing else is on.
const std::vector<std::string>& WantedButtons() {
    static const std::vector<std::string> names = {
        "_btnNextPlayerNum", "_btn_Exit",      "_s2_btnOK",
        "_s1_btnOK",         "_m_btnOK",       "_btnOK",
        "_okButton",         "_confirmButton", "_confirmButtonCenter",
        "_btnSingleOK",      "_btnStart",      "_btnStop",
        "_btnSelect",        "_siegeButton",
    };
    return names;
}

Aim ButtonAim(const PopUpBase& popUp, const std::string& member, const engine::Node* button) {
    Aim aim;
    aim.kind = Aim::TapButton;
    aim.target = button;
    aim.window = WindowPointOf(button);
    aim.what = std::to_string(popUp.GetPopUpKind()) + ":" + member;
    return aim;
}

bool WantedOf(const PopUpBase& popUp, Aim* aim) {
    const IBoundMemberList::Members members = popUp.GetDeclaredMembers();
    auto usable = [](const engine::Node* node) {
        return IsOn(dynamic_cast<const engine::ControlButton*>(node));
    };
    for (const std::string& name : WantedButtons()) {
        for (const auto& member : members) {
            if (member.first == name && usable(member.second)) {
                *aim = ButtonAim(popUp, name, member.second);
                return true;
            }
        }
    }
    // Any other button on (a choice, a general's slot); a cancel or a change of the offer last.
    const std::pair<std::string, const engine::Node*>* cancel = nullptr;
    for (const auto& member : members) {
        if (!usable(member.second)) continue;
        if (member.first.find("ancel") != std::string::npos ||
            member.first.find("hange") != std::string::npos) {
            if (cancel == nullptr) cancel = &member;
            continue;
        }
        *aim = ButtonAim(popUp, member.first, member.second);
        return true;
    }
    if (cancel != nullptr) {
        *aim = ButtonAim(popUp, cancel->first, cancel->second);
        return true;
    }
    return false;
}

// What is on the screen: the overlay, the topmost popup with a button on and the dice board.
struct Screen {
    SystemTutorialUI* overlay = nullptr;
    Aim popUp;
    DiceBoard* dice = nullptr;
};

void Search(engine::Node* node, Screen* screen) {
    if (node == nullptr || !node->isVisible()) return;
    if (auto* overlay = dynamic_cast<SystemTutorialUI*>(node)) screen->overlay = overlay;
    if (auto* dice = dynamic_cast<DiceBoard*>(node)) screen->dice = dice;
    if (const auto* popUp = dynamic_cast<const PopUpBase*>(node)) {
        Aim aim;
        if (WantedOf(*popUp, &aim)) screen->popUp = aim;
    }
    for (engine::Node* child : node->getChildren())
        Search(child, screen);
}

// The fortress a new player taps while the local seat's fortress card waits for its choice: the
// highlighted one the lesson allows (its limit target), else the first highlighted; 0 when the card
// takes no touch now or the allowed one is not highlighted.
int FortressToChoose(const FortressOffenceArtifice& card) {
    if (card.GetState() != Artifice::kWaiting || !card.IsLocal() || card.IsChoiceSent() || !card.IsEnable())
        return 0;
    const std::vector<int> choosable = card.ChoosableFortresses();
    if (choosable.empty()) return 0;
    const int limit = card.GetLimitTargetIndex();
    if (limit == 0) return choosable.front();
    return std::find(choosable.begin(), choosable.end(), limit) != choosable.end() ? limit : 0;
}

// The same for the upgrade cell's choice of one of his own fortresses.
int FortressToChoose(const UpgradeCellInterface& choice) {
    if (choice.GetState() != CellInterface::kWaiting || !choice.IsLocal() || choice.IsChosen()) return 0;
    const std::vector<int> choosable = choice.UpgradableFortresses();
    if (choosable.empty()) return 0;
    const int limit = choice.GetLimitTargetIndex();
    if (limit == 0) return choosable.front();
    return std::find(choosable.begin(), choosable.end(), limit) != choosable.end() ? limit : 0;
}

// A window point whose touch lands on that board cell (the board's own mapping of a touch's location
// decides), found on a grid over the screen; false when no point of the screen shows it.
bool WindowPointOnCell(const _GAMEOBJECT_SET& objects, const engine::Vec2& cell, engine::Vec2* window) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size size = director.getWinSize();
    constexpr float kGrid = 8.0f;
    for (float y = kGrid / 2; y < size.height; y += kGrid) {
        for (float x = kGrid / 2; x < size.width; x += kGrid) {
            const engine::Vec2 location(x, y);
            if (objects.CellAt(location) == cell) {
                *window = director.convertToUI(location);
                return true;
            }
        }
    }
    return false;
}

// The local seat's open choice of a fortress on the board, as the touch that makes it.
Aim BoardChoiceAim() {
    Aim aim;
    GameManager& session = *GameManager::Instance();
    const std::shared_ptr<GameLogicBase> rules = session.GetRules();
    const GamePlayingData* match = session.GetPlayingData();
    _GAMEOBJECT_SET* objects = session.GetObjectSet();
    if (rules == nullptr || match == nullptr || objects == nullptr || objects->mapLogic == nullptr)
        return aim;
    const std::shared_ptr<PlayerLogic> current = rules->CurrentPlayerLogic();
    if (current == nullptr || current->GetPlayerIndex() != match->GetLocalUserId()) return aim;
    const auto* card = dynamic_cast<const FortressOffenceArtifice*>(current->GetArtifice().get());
    const auto* upgrade = dynamic_cast<const UpgradeCellInterface*>(current->GetCellInterface().get());
    int fortress = card != nullptr ? FortressToChoose(*card) : 0;
    if (fortress == 0 && upgrade != nullptr) fortress = FortressToChoose(*upgrade);
    if (fortress == 0) return aim;
    const engine::Vec2 cell = objects->mapLogic->getTilePos(fortress);
    if (MapLogic::IsNoCell(cell) || !WindowPointOnCell(*objects, cell, &aim.window)) return aim;
    aim.kind = Aim::TapPoint;
    aim.target = nullptr;  // the fortress named in what tells the aims apart
    aim.what = "fortress " + std::to_string(fortress);
    return aim;
}

}  // namespace

void NewPlayerHand::Step(std::uint64_t frame) {
    Observe(frame);
    const std::shared_ptr<GameLogicBase> rules = GameManager::Instance()->GetRules();
    const bool ended = rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End;
    Act(engine::Director::getInstance().getRunningScene(), ended);
}

void NewPlayerHand::Observe(std::uint64_t frame) {
    GameManager& session = *GameManager::Instance();
    const std::shared_ptr<GameLogicBase> rules = session.GetRules();
    const auto* tutorial = dynamic_cast<const TutorialGameLogic*>(rules.get());
    if (tutorial == nullptr) return;
    if (tutorial->GetStepHistory().size() > m_steps.size()) {
        m_steps = tutorial->GetStepHistory();
        m_lastStepFrame = frame;
    }
    m_lessonTargets = tutorial->GetLessonTargets();
    const auto* dice = dynamic_cast<const DiceBoard*>(session.GetObjectSet()->diceBoard);
    if (dice == nullptr) return;
    if (tutorial->GetTutorialStatus() == kPerfectThrowShownStep && m_perfectThrow.first == 0)
        m_perfectThrow = {dice->GetDice1(), dice->GetDice2()};
    const std::pair<int, int> counter{dice->GetBetsLeft(), dice->GetBetsAllowed()};
    if (counter.second > 0 && (m_betCounters.empty() || m_betCounters.back() != counter))
        m_betCounters.push_back(counter);
}

void NewPlayerHand::Act(engine::Node* root, bool ended) {
    if (m_holding > 0) {
        if (--m_holding == 0) Touch(engine::TouchPhase::Ended, m_holdAt);
        return;
    }
    if (ended || root == nullptr) {
        m_aim = Aim();
        m_frames = 0;
        return;
    }
    const Aim aim = Choose(root);
    if (aim.kind == Aim::None || aim.target != m_aim.target || aim.what != m_aim.what) {
        m_aim = aim;
        m_frames = 0;
        return;
    }
    if (++m_frames < kReactionFrames) return;
    m_frames = 0;
    ++m_touches;
    Touch(engine::TouchPhase::Began, aim.window);
    if (aim.kind == Aim::HoldThrow) {
        m_holdAt = aim.window;
        m_holding = kHoldFrames;
    } else {
        Touch(engine::TouchPhase::Ended, aim.window);
    }
    m_last = aim.what;
    m_aim = Aim();
}

NewPlayerHand::Aim NewPlayerHand::Choose(engine::Node* root) {
    Screen screen;
    Search(root, &screen);
    Aim aim;
    SystemTutorialUI* overlay = screen.overlay;
    if (overlay != nullptr && IsShown(overlay) && overlay->GetKind() != SystemTutorialUI::kNothing) {
        // The overlay shows a step: tap where it points (its confirm when it has one on). A text box
        // takes the tap; a pointer lets it through to what it points at.
        engine::ControlButton* confirm = overlay->GetConfirmButton();
        if (overlay->GetKind() == SystemTutorialUI::kTextWithConfirm && IsOn(confirm)) {
            aim.kind = Aim::TapButton;
            aim.window = WindowPointOf(confirm);
        } else {
            aim.kind = Aim::TapPoint;
            aim.window = engine::Director::getInstance().convertToUI(overlay->GetPoint());
        }
        aim.target = overlay;
        aim.what = "overlay " + std::to_string(SystemTutorialUI::_tutorialType) + "/" +
                   std::to_string(SystemTutorialUI::_step);
        return aim;
    }
    if (screen.popUp.kind != Aim::None) return screen.popUp;
    const Aim board = BoardChoiceAim();
    if (board.kind != Aim::None) return board;
    DiceBoard* dice = screen.dice;
    if (dice == nullptr || !dice->IsActive() || !dice->IsInteractive() || dice->GetThrowState() != 3)
        return aim;
    // A bet the board offers alone (the other one off) is the one to choose first.
    const bool even = IsOn(dice->GetEvenButton()) && !dice->IsEvenChosen();
    const bool odd = IsOn(dice->GetOddButton()) && !dice->IsOddChosen();
    if (even != odd) {
        engine::ControlButton* bet = even ? dice->GetEvenButton() : dice->GetOddButton();
        aim.kind = Aim::TapButton;
        aim.window = WindowPointOf(bet);
        aim.target = bet;
        aim.what = even ? "even" : "odd";
        return aim;
    }
    engine::ControlButton* button = dice->GetThrowButton();
    if (IsOn(button)) {
        aim.kind = Aim::HoldThrow;
        aim.window = WindowPointOf(button);
        aim.target = button;
        aim.what = "throw";
    }
    return aim;
}
