/*
 * Puts the single-player rules' popups, help pages, notices, spinner and tutorial overlay on the
 * play layer. The layer and the object set are fetched through callbacks at each use, so a missing
 * scene gives null or does nothing. Popups made here go through Make, are filled and placed, and
 * are handed back in small holders that retain the node and turn its state into the answers the
 * rules poll; a few others are passed on to the match's own popup set. The tutorial's dice board
 * and seat popups are wrapped in adapters in the same way. The overlay's type and step live in
 * SystemTutorialUI's statics, not in this object.
 */
#include "Common/Classes/Game/Logic/Modes/SingleMatchUI.h"

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialPopUp.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Scene/Director.h"

namespace {

// A popup of the factory as the rules hold it.
class HeldPopUp : public IMatchQuestion {
public:
    // The holder keeps its own reference, so the rules can still ask for the code, the open state
    // and the answer after the layer has let the popup go. The constructor needs a non-null popup;
    // the Show methods check that before they make a holder.
    explicit HeldPopUp(PopUpBase* popUp) : m_popUp(popUp) { m_popUp->retain(); }
    ~HeldPopUp() override { m_popUp->release(); }
    int GetPopUpCode() const override { return m_popUp->GetOpenCode(); }
    // Closed means either off the layer or already announced as closing. The second test matters
    // while a popup is still attached but has given its answer.
    bool IsOpen() const override { return m_popUp->getParent() != nullptr && !m_popUp->HasAnnouncedClose(); }
    void SetPostOnClose(bool post) override { m_post = post; }
    void doCloseWithoutNoti() override {
        // A popup that has already left its parent is not closed a second time.
        if (m_popUp->getParent() != nullptr) m_popUp->doCloseWithoutNoti();
    }
    // Only an explicit yes counts as agreement, so a popup that went away unanswered reads as
    // cancelled.
    bool IsCancelled() const override { return m_popUp->GetAnswer() != PopUpBase::ANSWER_YES; }

private:
    PopUpBase* m_popUp;
    bool m_post = true;
};

class HeldHelp : public ITutorialHelp {
public:
    explicit HeldHelp(TutorialPopUp* help) : m_help(help) { m_help->retain(); }
    ~HeldHelp() override { m_help->release(); }
    // A help page that lost its parent without being finished also counts as finished, otherwise
    // rules that poll it would wait forever.
    bool GetIsFinish() const override { return m_help->GetIsFinish() || m_help->getParent() == nullptr; }
    void Close() override {
        if (m_help->getParent() != nullptr) m_help->doCloseWithoutNoti();
    }

private:
    TutorialPopUp* m_help;
};

class HeldNotice : public IMatchNotice {
public:
    explicit HeldNotice(NoticePopUpUI* notice) : m_notice(notice) { m_notice->retain(); }
    ~HeldNotice() override { m_notice->release(); }
    // Either sign is enough for closed: the dialog has left the layer, or it reports itself closed
    // while still attached.
    bool IsOpen() const override { return m_notice->getParent() != nullptr && !m_notice->IsClosed(); }
    void Close() override {
        // Taking the dialog off does not destroy it while this holder lives; the reference is
        // given back in the destructor.
        if (m_notice->getParent() != nullptr) m_notice->removeFromParentAndCleanup(true);
    }

private:
    NoticePopUpUI* m_notice;
};

// Offset that moves a node by half a window to the left and down, for parents whose origin is the
// window's centre. A window of 1280 by 720 gives (-640, -360).
engine::Vec2 MinusHalfWindow() {
    const engine::Size size = engine::Director::getInstance().getWinSize();
    return engine::Vec2(-size.width / 2.0f, -size.height / 2.0f);
}

}  // namespace

// The system tutorial overlay of the match, on the play layer.
class SingleMatchUI::MatchOverlay : public ITutorialOverlay {
public:
    // Only the reference is stored. The layer is asked for later, in Load, because this object is
    // made while its owner is still being constructed.
    explicit MatchOverlay(const SingleMatchUI& owner) : m_owner(owner) {}
    ~MatchOverlay() override { Drop(); }

    void Load() override {
        engine::Node* layer = m_owner.Layer();
        // A second Load keeps the overlay that is already there, so it can be called again without
        // stacking two of them.
        if (m_overlay != nullptr || layer == nullptr) return;
        m_overlay = SystemTutorialUI::Load(layer, true);
        if (m_overlay == nullptr) return;
        // The extra reference keeps m_overlay valid even if the layer drops its children first;
        // Drop gives it back.
        m_overlay->retain();
        m_overlay->setPosition(MinusHalfWindow());
        layer->addChild(m_overlay, SystemTutorialUI::kTopZOrder);
        m_overlay->setVisible(false);
    }
    void Show(int type) override {
        // The type is started in the shared state first, since Begin shows the current row of that
        // state. Without a loaded overlay the type is still current, and Advance can run through
        // it.
        SystemTutorialUI::Start(type);
        if (m_overlay != nullptr) m_overlay->Begin();
    }
    void Advance() override {
        if (m_overlay != nullptr) {
            m_overlay->Next(true);
            return;
        }
        // Without an overlay on screen the type still runs through its rows.
        ++SystemTutorialUI::_step;
        // The step counts up to the number of rows: with three rows, going from 1 to 2 leaves the
        // type running, and going from 2 to 3 marks it complete. Rules that wait for completion
        // therefore go on even with nothing on screen.
        if (SystemTutorialUI::_step >= SystemTutorialUI::GetCountFromType(SystemTutorialUI::_tutorialType))
            SystemTutorialUI::_stepComplete = true;
    }
    void Hide() override {
        if (m_overlay != nullptr) m_overlay->setVisible(false);
    }
    void Finish() override {
        // The shared state is ended even when no overlay was loaded, because Show may have started
        // a type without one.
        SystemTutorialUI::Finish();
        Drop();
    }
    int GetType() const override { return SystemTutorialUI::_tutorialType; }
    bool IsStepComplete() const override { return SystemTutorialUI::_stepComplete; }

    SystemTutorialUI* Get() const { return m_overlay; }

private:
    void Drop() {
        // Reached from both Finish and the destructor, so a second call must do nothing. The
        // overlay is detached before the last use of the pointer, and the pointer is cleared after
        // the release.
        if (m_overlay == nullptr) return;
        if (m_overlay->getParent() != nullptr) m_overlay->removeFromParentAndCleanup(true);
        m_overlay->release();
        m_overlay = nullptr;
    }

    const SingleMatchUI& m_owner;
    SystemTutorialUI* m_overlay = nullptr;
};

// The match HUD's dice board as the tutorial drives it.
class SingleMatchUI::HudDice : public ITutorialDiceBoard {
public:
    // Not owned, and null until TutorialDiceOf sets it. The methods below use it unchecked, so the
    // adapter must be reached through TutorialDiceOf.
    DiceBoard* board = nullptr;

    bool IsActive() const override { return board->IsActive(); }
    bool IsThrowStarted() const override { return board->IsPressed(); }
    bool IsDiceRevealed() const override { return board->IsOpenFinished(); }
    bool IsEvenChosen() const override { return board->IsEvenChosen(); }
    bool IsOddChosen() const override { return board->IsOddChosen(); }
    void SetThrowInput(bool on) override { board->SetEnabled(on); }
    void SetNeedleHeld(bool held) override { board->SetNeedleFrozen(held); }
    void SetNeedleStartAngle(float degrees) override { board->SetTutorialNeedleAngle(degrees); }
    void SetFirstTutorialDice(bool on) override { board->SetFirstTutorialDice(on); }
    void SetTutorialPoint(bool on) override { board->SetTutorialPoint(on); }
    void SetButtonsEnable(bool on) override { board->SetButtonEnable(on); }
    void SetEvenButton(bool enable, bool highlight) override {
        board->SetEvenButtonEnable(enable);
        board->SetEvenButtonHighligh(highlight);
    }
    void SetOddButton(bool enable, bool highlight) override {
        board->SetOddButtonEnable(enable);
        board->SetOddButtonHighligh(highlight);
    }
    void SetThrowButton(bool enable) override { board->SetThrowButtonEnable(enable); }
    void SetTutorialEvenOddCount(int left, int total) override {
        board->SetTutorialEvenOddCount(left, total);
    }
    void SetEvenOddPrice(int price) override { board->SetEvenOddPrice(price); }
    void SetShown(bool shown) override {
        // Showing only makes the node visible again, while hiding goes through the board's own
        // Hide.
        if (shown) {
            board->setVisible(true);
        } else {
            board->Hide();
        }
    }
};

namespace {

// The fortress management or the general choice a person's seat holds open, as the tutorial guides it.
class GuidedMatchPopUp : public IGuidedPopUp {
public:
    // The three pointers are views of one popup under different types. At most one of management
    // and general is expected to be set; for a pay-or-fight question both are null, and every
    // setter does nothing while IsOpen still answers.
    GuidedMatchPopUp(PopUpBase* popUp, FortressManagementPopUp* management, BattleSelectPopUp* general)
        : m_popUp(popUp), m_management(management), m_general(general) {
        // One reference on the base pointer covers all three views, since they are the same
        // object.
        m_popUp->retain();
    }
    ~GuidedMatchPopUp() override { m_popUp->release(); }
    bool IsOpen() const override { return m_popUp->getParent() != nullptr && !m_popUp->HasAnnouncedClose(); }
    void SetButtonEnable(bool enable) override {
        // Calls that only one kind of popup knows are dropped for the other, so the script need
        // not ask which one is open.
        if (m_management != nullptr) m_management->SetButtonEnable(enable);
        if (m_general != nullptr) m_general->SetButtonEnable(enable);
    }
    void SetOkButtonEnable(bool enable) override {
        if (m_management != nullptr) m_management->SetOkButtonEnable(enable);
    }
    void SetS2OkButtonEnable(bool enable) override {
        if (m_management != nullptr) m_management->SetS2OkButtonEnable(enable);
    }
    void SetButtonLock(bool locked) override {
        if (m_management != nullptr) m_management->SetConfirmLock(locked);
    }
    void SetSlotEnable(bool enable, int slot) override {
        if (m_general != nullptr) m_general->SetButtonEnable(enable, slot);
    }
    void SetChangeButtonEnable(bool enable) override {
        if (m_general != nullptr) m_general->SetChangeButtonEnable(enable);
    }

private:
    PopUpBase* m_popUp;  // retained
    FortressManagementPopUp* m_management;
    BattleSelectPopUp* m_general;
};

}  // namespace

// The callbacks are kept and asked again at each use, so they must stay callable as long as this
// object lives.
SingleMatchUI::SingleMatchUI(std::function<engine::Node*()> layer, std::function<_GAMEOBJECT_SET*()> objects,
                             std::function<bool()> hold)
    : m_layer(std::move(layer)),
      m_objects(std::move(objects)),
      m_overlay(std::make_unique<MatchOverlay>(*this)),
      m_dice(std::make_unique<HudDice>()) {
    // The hold check is stored in SystemTutorialUI's static state, not in this object, which is
    // why the destructor has to take it out again.
    SystemTutorialUI::SetHoldCheck(std::move(hold));
}

SingleMatchUI::~SingleMatchUI() {
    // The overlay goes first, while the hold check is still in place. Clearing the check
    // afterwards keeps the static state from calling into a session that may be gone.
    m_overlay.reset();
    SystemTutorialUI::SetHoldCheck(nullptr);
}

void SingleMatchUI::WinningCount(int kind, int count) {
    _GAMEOBJECT_SET* objects = Objects();
    // The object set holds the HUD by its interface. The cast yields null for a missing set, a
    // missing HUD or another implementation, and the call is then skipped.
    if (auto* hud = dynamic_cast<InGameUI*>(objects != nullptr ? objects->inGameUI : nullptr))
        hud->WinningCount(kind, count);
}

bool SingleMatchUI::IsSkipRequested() const {
    _GAMEOBJECT_SET* objects = Objects();
    const auto* hud = dynamic_cast<const InGameUI*>(objects != nullptr ? objects->inGameUI : nullptr);
    // The skip request is the HUD's leave request; without such a HUD none is ever reported.
    return hud != nullptr && hud->IsLeaveRequested();
}

void SingleMatchUI::ClearSkipRequest() {
    _GAMEOBJECT_SET* objects = Objects();
    if (auto* hud = dynamic_cast<InGameUI*>(objects != nullptr ? objects->inGameUI : nullptr))
        hud->SetLeaveRequested(false);
}

ITutorialDiceBoard* SingleMatchUI::TutorialDiceOf(IDiceBoard& board) {
    // A board that implements the tutorial interface itself is used directly; the adapter is only
    // for the plain DiceBoard. Any other board gives null.
    if (auto* tutorial = dynamic_cast<ITutorialDiceBoard*>(&board)) return tutorial;
    auto* hud = dynamic_cast<DiceBoard*>(&board);
    if (hud == nullptr) return nullptr;
    // There is one adapter for all calls, so asking for another board also redirects pointers
    // returned earlier.
    m_dice->board = hud;
    return m_dice.get();
}

std::shared_ptr<IGuidedPopUp> SingleMatchUI::GuidedPopUpOf(PlayerLogic& controller) {
    if (auto* guided = dynamic_cast<IGuidedController*>(&controller)) {
        IGuidedPopUp* popUp = guided->GetGuidedPopUp();
        // The controller keeps ownership of its popup, hence the deleter that does nothing. The
        // result must not be held after the controller has dropped the popup.
        return popUp != nullptr ? std::shared_ptr<IGuidedPopUp>(popUp, [](IGuidedPopUp*) {}) : nullptr;
    }
    auto* local = dynamic_cast<LocalPlayerLogic*>(&controller);
    engine::Node* layer = Layer();
    // The local controller exposes only its popup's code, so the node itself has to be searched
    // for on the play layer.
    if (local == nullptr || local->GetPopUp() == nullptr || layer == nullptr) return nullptr;
    // The controller's popup is the one on the layer that opened with its code.
    const int code = local->GetPopUp()->GetPopUpCode();
    for (engine::Node* child : layer->getChildren()) {
        auto* popUp = dynamic_cast<PopUpBase*>(child);
        // A popup that is closing can still be on the layer with the same code; skipping it lets
        // the search reach the one that is really open.
        if (popUp == nullptr || popUp->GetOpenCode() != code || popUp->HasAnnouncedClose()) continue;
        auto* management = dynamic_cast<FortressManagementPopUp*>(popUp);
        auto* general = dynamic_cast<BattleSelectPopUp*>(popUp);
        // The pay-or-fight question is the controller's popup too; the lessons only wait for it to be up.
        const bool payOrFight = dynamic_cast<FortressPayPopUp*>(popUp) != nullptr;
        // Matching by code is not enough: a popup of a type the lessons do not guide is passed
        // over, and the search goes on.
        if (management == nullptr && general == nullptr && !payOrFight) continue;
        return std::make_shared<GuidedMatchPopUp>(popUp, management, general);
    }
    return nullptr;
}

engine::Node* SingleMatchUI::Make(int kind) {
    engine::Node* layer = Layer();
    // The kind is looked up before the factory is asked, so an unregistered kind ends as null,
    // which callers treat as a popup that is already closed.
    if (layer == nullptr || PopUpManager::Find(kind) == nullptr) return nullptr;
    return PopUpManager::Instance()->GetSpecificTypePopUp(kind, layer);
}

namespace {

template <typename P>
P* Placed(engine::Node* made, engine::Node* layer) {
    auto* popUp = dynamic_cast<P*>(made);
    if (popUp != nullptr) popUp->setParentWithDefaultPosition(layer);
    return popUp;
}

}  // namespace

std::shared_ptr<IMatchPopUp> SingleMatchUI::ShowWinningCondition(bool /*scenario*/, float seconds, int stage,
                                                                 bool showConditions,
                                                                 const std::vector<std::string>& names,
                                                                 bool showCounts) {
    // The scenario flag plays no part here. The popup comes from the match's own info popups, and
    // null is returned when the object set offers none.
    IMatchInfoPopUps* popUps = InfoPopUpsOf(Objects());
    return popUps != nullptr ? popUps->ShowWinningCondition(seconds, stage, showConditions, names, showCounts)
                             : nullptr;
}

std::shared_ptr<IMatchQuestion> SingleMatchUI::ShowQuestion(const std::string& title, const std::string& text,
                                                            bool twoButtons) {
    auto* popUp = dynamic_cast<IngamePopUpMessage*>(Make(POPUP_INGAME_MESSAGE));
    if (popUp == nullptr) return nullptr;
    // The text and the number of buttons are set before the popup is placed on the layer.
    popUp->SetPopUp(title, text, twoButtons);
    popUp->setParentWithDefaultPosition(Layer());
    return std::make_shared<HeldPopUp>(popUp);
}

std::shared_ptr<IMatchPopUp> SingleMatchUI::ShowAlertText(const std::string& text, float seconds) {
    auto* popUp = dynamic_cast<AlertPopUp_Text*>(Make(POPUP_ALERT_TEXT));
    if (popUp == nullptr) return nullptr;
    popUp->SetPopUp_AlertText(text, seconds);
    popUp->setParentWithDefaultPosition(Layer());
    return std::make_shared<HeldPopUp>(popUp);
}

std::shared_ptr<IMatchPopUp> SingleMatchUI::ShowGameResultEvent() {
    _GAMEOBJECT_SET* objects = Objects();
    return objects != nullptr && objects->popUps != nullptr ? objects->popUps->ShowGameResultEvent()
                                                            : nullptr;
}

bool SingleMatchUI::IsLoadingDiceDone(int stage) {
    return LoadingDicePopUp::CheckShow(stage);
}

std::shared_ptr<IMatchPopUp> SingleMatchUI::ShowLoadingDice(int stage) {
    auto* popUp = dynamic_cast<LoadingDicePopUp*>(Make(POPUP_LOADING_DICE));
    if (popUp == nullptr) return nullptr;
    popUp->setParentWithDefaultPosition(Layer());
    popUp->SetPopUp(stage);
    return std::make_shared<HeldPopUp>(popUp);
}

std::shared_ptr<IMatchPopUp> SingleMatchUI::ShowGameResultSingle(int winningKind, int stage, bool won) {
    _GAMEOBJECT_SET* objects = Objects();
    return objects != nullptr && objects->popUps != nullptr
               ? objects->popUps->ShowGameResultSingle(winningKind, stage, won)
               : nullptr;
}

std::shared_ptr<ITutorialHelp> SingleMatchUI::ShowTutorialHelp(int content) {
    auto* help = dynamic_cast<TutorialPopUp*>(Make(POPUP_TUTORIAL));
    if (help == nullptr) return nullptr;
    _GAMEOBJECT_SET* objects = Objects();
    // The match data is set on the class, not on the page, and must be in place before SetPopUp.
    // Without a session null is set, so no earlier match's data stays behind.
    TutorialPopUp::SetMatch(
        objects != nullptr && objects->session != nullptr ? objects->session->GetPlayingData() : nullptr);
    help->SetPopUp(content);
    help->setParentWithDefaultPosition(Layer());
    return std::make_shared<HeldHelp>(help);
}

std::shared_ptr<IMatchNotice> SingleMatchUI::ShowNotice(int kind, const std::string& title,
                                                        const std::string& text, bool twoButtons) {
    engine::Node* layer = Layer();
    if (layer == nullptr) return nullptr;
    NoticePopUpUI* notice = NoticePopUpUI::Load(title, text, twoButtons, layer, kind);
    if (notice == nullptr) return nullptr;
    notice->setPosition(MinusHalfWindow());
    // The notice gets the same z-order as the overlay, so it is not covered by the play layer's
    // ordinary children.
    notice->setZOrder(SystemTutorialUI::kTopZOrder);
    return std::make_shared<HeldNotice>(notice);
}

void SingleMatchUI::StartSpinner() {
    engine::Node* layer = Layer();
    if (layer == nullptr) return;
    IndicatorManager::Instance()->Start(layer);
    // The position belongs to the shared manager, so StopSpinner has to put the default back for
    // its other users.
    IndicatorManager::Instance()->SetPosition(engine::Vec2(0.0f, 0.0f));
}

void SingleMatchUI::StopSpinner() {
    // Needs no layer, so the spinner can be stopped even after the play scene has gone.
    IndicatorManager::Instance()->Stop();
    IndicatorManager::Instance()->SetDefultPosition();
}
