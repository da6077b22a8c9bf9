/*
 * Shows how a single-player stage ended and animates the lord's experience gain. The layout's
 * nodes arrive through assignMember and are bound by the member table, while onLayoutLoaded hooks
 * the end of the win or defeat timeline. SetPopUp then picks a panel, lets ShowReward spread the
 * granted rewards over nodes and fields, plans the gauge from the lord experience found there and
 * starts the timeline. Update waits for that timeline, moves the gauge and gives OK back when it
 * stops. The button handlers all end in ClosePopUp, which stores the next destination and closes
 * once.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultCards.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// These two names both start the timeline in SetPopUp and are compared in the completion callback,
// so they must match the names in the layout; a mismatch there would leave the gauge waiting.
constexpr const char* kTimelineWin = "BattlePopupResultWin";
constexpr const char* kTimelineLose = "BattlePopupResultLose";
constexpr int kSoundWon = 4;
constexpr int kSoundLost = 5;
// Opacity runs from 0 to 255, so 80 leaves the unused boost icon and text at about 31 percent.
constexpr std::uint8_t kGreyedOpacity = 80;
// The tutorial stage whose lord card reward comes at level 10.
constexpr int kFirstTutorialStage = 1001;

// The lord, stage and cube lookups test the returned pointer before reading a row, and new callers
// should do the same.
template <typename T>
T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

}  // namespace

// Two-step construction: the constructor only sets the codes, and init can fail. A failed popup is
// deleted here, before it reaches the autorelease pool; a successful one belongs to the pool, so
// the caller must add it to a parent or retain it to keep it.
GameResultPopUpSingle* GameResultPopUpSingle::create() {
    auto* popup = new GameResultPopUpSingle();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

GameResultPopUpSingle::~GameResultPopUpSingle() {
    m_members.ReleaseAll();
}

// Members are registered only after the base init succeeds, so when create deletes a failed popup
// its member table is still empty.
bool GameResultPopUpSingle::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    RegisterMembers();
    return true;
}

// Ties each layout name to the field that will receive the node. This has to happen before the
// layout is read, because assignMember can only bind names the table already knows. A new node
// field needs its entry here under the exact name used in the layout.
void GameResultPopUpSingle::RegisterMembers() {
    m_members.Add("_btnSingleOK", _btnSingleOK);
    m_members.Add("_tReward", _tReward);
    m_members.Add("_btnLord", _btnLord);
    m_members.Add("_btnGeneral", _btnGeneral);
    m_members.Add("_btnStrengthenItem", _btnStrengthenItem);
    m_members.Add("_tLord", _tLord);
    m_members.Add("_tGeneral", _tGeneral);
    m_members.Add("_tStrengthen", _tStrengthen);
    m_members.Add("_tStrong", _tStrong);
    m_members.Add("_sLordEffect", _sLordEffect);
    m_members.Add("_sGeneralEffect", _sGeneralEffect);
    m_members.Add("_sItemEffect", _sItemEffect);
    m_members.Add("_nResult_GameLife", _nResult_GameLife);
    m_members.Add("_vGameLife", _vGameLife);
    m_members.Add("_nResult_GameMoney", _nResult_GameMoney);
    m_members.Add("_vGameMoney", _vGameMoney);
    m_members.Add("_nResult_GamePeach", _nResult_GamePeach);
    m_members.Add("_vGamePeach", _vGamePeach);
    m_members.Add("_nResult_GameCash", _nResult_GameCash);
    m_members.Add("_vGameCash", _vGameCash);
    m_members.Add("_nResult_Cube", _nResult_Cube);
    m_members.Add("_sGameCube", _sGameCube);
    m_members.Add("_nResult_GameLord", _nResult_GameLord);
    m_members.Add("_nMaxInventory", _nMaxInventory);
    m_members.Add("_tMaxInventory", _tMaxInventory);
    m_members.Add("_nResult_Tutorial", _nResult_Tutorial);
    m_members.Add("_nScenario_lose_lord", _nScenario_lose_lord);
    m_members.Add("_tScenario_lose_text", _tScenario_lose_text);
    // Panel nodes carry a suffix one higher than their array index: p = 0 registers "_sLordImage1"
    // for m_panels[0], the win panel, and p = 1 registers "_sLordImage2" for m_panels[1], the
    // defeat panel.
    for (int p = 0; p < 2; ++p) {
        Panel& panel = m_panels[p];
        const std::string n = std::to_string(p + 1);
        m_members.Add("_sLordImage" + n, panel.lordImage);
        m_members.Add("_nCharacterUpgrade" + n, panel.upgrade);
        m_members.Add("_sCharacterUpgradeHat" + n, panel.upgradeHat);
        m_members.Add("_sCharacterUpgradeCloth" + n, panel.upgradeCloth);
        m_members.Add("_lordExpGage" + n, panel.lordGauge);
        m_members.Add("_tLordExpGage" + n, panel.lordGaugeText);
        m_members.Add("_expBoostGage" + n, panel.boostGauge);
        m_members.Add("_boostGageDisable" + n, panel.boostDisable);
        m_members.Add("_sboostFrame" + n, panel.boostFrame);
        m_members.Add("_tBoostGage" + n, panel.boostText);
        m_members.Add("_sBoostIcon" + n, panel.boostIcon);
        m_members.Add("_sLevelup" + n, panel.levelUp);
        m_members.Add("_tUserExp" + n, panel.userExp);
        m_members.Add("_tTitle" + n, panel.title);
        m_members.Add("_tSubTitle" + n, panel.subTitle);
        m_members.Add("_tResult" + n, panel.result);
    }
}

// Observer and update schedule are both set up on entry and both undone in onExit, so the popup
// gets neither notifications nor ticks while it is off the scene.
void GameResultPopUpSingle::onEnter() {
    PopUpBase::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &GameResultPopUpSingle::doNotiUsePopUp,
                                                          kGeneralUseNotification);
    schedule(&GameResultPopUpSingle::Update);
}

void GameResultPopUpSingle::onExit() {
    unschedule(&GameResultPopUpSingle::Update);
    engine::NotificationCenter::getInstance().removeObserver(this, kGeneralUseNotification);
    // The completion callback holds a raw this pointer, so it is dropped here to keep the
    // animation manager from calling into a popup that has left.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

// The order of the steps matters: the scenario id and panel come first because later steps read
// them, the rewards come before the gauge and the experience text because ShowReward fills
// m_lordExp and m_userExp, and the timeline starts last, when the content is in place.
void GameResultPopUpSingle::SetPopUp(int /*kind*/, int scenarioId, bool won) {
    m_scenarioId = scenarioId;
    m_panel = won ? 0 : 1;
    Panel& panel = m_panels[m_panel];

    // Everything optional starts hidden, so what is visible at the end is only what a reward or a
    // later step turned on.
    for (engine::Node* group : {_nResult_GameLife, _nResult_GameMoney, _nResult_GameCash, _nResult_Cube,
                                _nResult_GamePeach, _nMaxInventory})
        ResultTexts::SetVisible(group, false);
    ResultTexts::SetVisible(_tReward, false);
    ResultTexts::SetVisible(panel.userExp, false);
    ResultTexts::SetVisible(panel.upgrade, false);
    ResultTexts::SetVisible(panel.boostGauge, false);
    ResultTexts::SetVisible(panel.boostDisable, false);
    ResultTexts::SetVisible(panel.lordImage, true);

    // The rewards.
    m_boostUsed = RewardServices::Account()->IsExpBoostUsed();
    const std::vector<_rewardInfo>& rewards = RewardServices::Lobby()->GetRewardList();
    // With no rewards there is no boosted experience to show either, so the account's boost flag
    // is overridden and the greyed boost branch below is taken.
    if (rewards.empty()) {
        ResultTexts::SetLabel(_tReward, ResultTexts::Text("ui_gameresult_single_reward_not"));
        m_boostUsed = false;
    } else {
        // Besides showing nodes, this loop stores the lord and user experience. Moving it below
        // the gauge plan would make the plan work with a gain of 0.
        for (const _rewardInfo& reward : rewards)
            ShowReward(reward);
        ResultTexts::SetLabel(_tReward, ResultTexts::Text("ui_gameresult_single_reward"));
    }

    // The static texts.
    SetControlButtonLabel(_btnSingleOK, ResultTexts::Text("ui_text_btnok").c_str());
    ResultTexts::SetLabel(_tStrong, ResultTexts::Text("gameresult_popup_single_strong"));
    ResultTexts::SetLabel(_tStrengthen, ResultTexts::Text("gameresult_popup_strengthen_item"));
    ResultTexts::SetLabel(_tLord, ResultTexts::Text("gameresult_popup_strengthen_lord"));
    ResultTexts::SetLabel(_tGeneral, ResultTexts::Text("gameresult_popup_strengthen_general"));
    ResultTexts::SetLabel(_tMaxInventory, ResultTexts::Text("ui_gameresult_single_maxinventory"));
    ResultTexts::SetLabel(panel.boostText, ResultTexts::Format("gameresult_popup_exp", kBoostExp));

    // The lord: its picture (tired after a defeat), narrowed to its middle band.
    const AccountLordCard card = OnlineServices::Account()->GetSelectedLordCard();
    // Both the table and the row may be absent. The portrait then keeps the frame from the layout,
    // and the gauge plan is made with grade 0.
    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(card.lordId) : nullptr;
    if (lord != nullptr) {
        engine::SpriteFrame* frame =
            won ? SetGeneralSprite(lord->resourceName) : SetGeneralTiredSprite(lord->resourceName);
        ResultTexts::CropFrameWidth(panel.lordImage, frame, kPortraitWidth);
    }
    SetCharacterUpgradeSet(panel.upgrade, panel.upgradeHat, panel.upgradeCloth, card.lordId, kPortraitWidth);

    // The gauge.
    const int experience = RewardServices::Account()->GetLordCardExperience(card.cardId);
    LordExpGauge::Plan plan = LordExpGauge::Make(
        Table<ExpLordData>("exp_lord"), lord != nullptr ? lord->grade : 0, card.level, experience, m_lordExp);
    // When the plan reaches the top, the target is replaced by 1.0, so the bar ends completely
    // full instead of at a fraction.
    if (plan.topReached) plan.target = 1.0f;
    // OK is locked only if there is a gain to animate. With a gain of 0 the gauge never starts, so
    // Update would never report a stop and nothing there would unlock the button.
    if (m_lordExp != 0) {
        ResultTexts::SetEnabled(_btnSingleOK, false);
        m_gauge.Start(plan.start, plan.target, plan.levelUps, plan.topReached);
    } else {
        ResultTexts::SetEnabled(_btnSingleOK, true);
    }
    // Places the bar at its starting value now, because Update does not touch it until the
    // timeline has ended and the gauge is running.
    if (panel.lordGauge != nullptr) panel.lordGauge->setScaleX(LordGaugeRun::Scale(plan.start, kGaugeScale));
    ResultTexts::SetLabel(panel.lordGaugeText, ResultTexts::Format("text_format_plus", m_lordExp));

    // The captions.
    ResultTexts::SetVisible(_tReward, won);
    ResultTexts::SetLabel(panel.result,
                          ResultTexts::Text(won ? "ui_gameresult_single_win" : "ui_gameresult_single_lose"));
    SoundManager::Instance()->PlayEffectSound(won ? kSoundWon : kSoundLost);
    const auto* scenarios = Table<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* stage =
        scenarios != nullptr ? scenarios->GetDataByIndex(scenarioId) : nullptr;
    // The stage's defeat picture and text show after a defeat only; they are the stage row's intro columns.
    ResultTexts::SetVisible(_nScenario_lose_lord, !won);
    ResultTexts::SetVisible(_tScenario_lose_text, !won);
    // Without a stage row the defeat picture and text stay visible with their layout content. With
    // one, the frame name is built from the column: a text42 of "7" gives "UI_char_2_7.png".
    if (!won && stage != nullptr) {
        ResultTexts::SetFrame(_nScenario_lose_lord, "UI_char_2_" + stage->text42 + ".png");
        ResultTexts::SetLabel(_tScenario_lose_text, stage->text43);
    }

    // The title and the experience.
    ResultTexts::SetLabel(panel.title, ResultTexts::Text("ui_scenario_text") + IntToString(scenarioId));
    if (stage != nullptr) ResultTexts::SetLabel(panel.subTitle, stage->title + "/" + stage->description);
    ResultTexts::SetVisible(panel.userExp, true);
    // The boost part has its own label with kBoostExp, so it is taken out of the number shown
    // here: 1000 earned with a boost reads as 600 beside the 400. The check for a positive value
    // keeps an absent experience reward at 0 instead of -400.
    int shownExp = m_userExp;
    if (m_boostUsed) {
        if (shownExp > 0) shownExp -= kBoostExp;
        ResultTexts::SetVisible(panel.boostGauge, true);
    } else {
        // Without a boost the gauge stays hidden and its frame, icon and text are dimmed, so the
        // player sees the bonus as something not received.
        ResultTexts::SetVisible(panel.boostDisable, true);
        if (panel.boostFrame != nullptr) panel.boostFrame->setColor(engine::Color3B(200, 200, 200));
        if (panel.boostIcon != nullptr) panel.boostIcon->setOpacity(kGreyedOpacity);
        if (panel.boostText != nullptr) {
            panel.boostText->setOpacity(kGreyedOpacity);
            panel.boostText->setColor(engine::Color3B(255, 255, 255));
        }
    }
    ResultTexts::SetLabel(panel.userExp, ResultTexts::Format("gameresult_popup_exp", shownExp));

    const char* timeline = won ? kTimelineWin : kTimelineLose;
    engine::LayoutAnimationManager* animations = GetAnimations();
    // If the timeline cannot start, its completion callback will not come. Marking it as ended by
    // hand lets Update run the gauge anyway; otherwise a locked OK button would wait on a timeline
    // that never plays.
    if (animations == nullptr || !animations->runSequence(timeline)) {
        engine::logWarning("GameResultPopUpSingle: timeline %s cannot run", timeline);
        m_timelineEnded = true;
    }
}

// Turns one reward entry into visible nodes, or into a stored number for the two experience kinds.
// It relies on m_scenarioId being set and on the optional groups having been hidden by SetPopUp.
void GameResultPopUpSingle::ShowReward(const _rewardInfo& reward) {
    // Shared by the countable rewards: shows the group and writes the amount with a prefix, so 50
    // reads "x50". The last argument picks the font colour through SetItemBMFontColor.
    auto amount = [&reward](engine::Node* group, engine::Label* label, int color) {
        ResultTexts::SetVisible(group, true);
        ResultTexts::SetLabel(label, "x" + IntToString(reward.amount));
        SetItemBMFontColor(label, color);
    };
    switch (reward.kind) {
        case SERVER_REWARD_TYPE::LordCard: {
            ResultTexts::SetVisible(_nResult_GameLord, true);
            const int level = m_scenarioId == kFirstTutorialStage ? 10 : 1;
            // No card node means no picture, but the group stays visible and the inventory notice
            // below is still decided by the flag.
            if (engine::Node* card = ResultCards::MakeLordCard(this, reward.itemId, level)) {
                card->setScale(kCardScale);
                if (_nResult_GameLord != nullptr) _nResult_GameLord->addChild(card, -1);
            }
            // The full-inventory notice depends on the server's flag for this reward, not on a
            // count made here.
            if (reward.rewardFlag) ResultTexts::SetVisible(_nMaxInventory, true);
            break;
        }
        case SERVER_REWARD_TYPE::GeneralCard: {
            ResultTexts::SetVisible(_nResult_GameLord, true);
            if (engine::Node* card = ResultCards::MakeGeneralCard(this)) {
                const engine::Size size = card->getContentSize();
                // Shifts the card left and down by half its unscaled size: a card of 200 by 300
                // goes to (-100, -150). The lord card above gets no such shift.
                card->setPosition(engine::Vec2(-size.width / 2.0f, -size.height / 2.0f));
                card->setScale(kCardScale);
                if (_nResult_GameLord != nullptr) _nResult_GameLord->addChild(card);
            }
            break;
        }
        case SERVER_REWARD_TYPE::Coin:
            amount(_nResult_GameMoney, _vGameMoney, 1);
            break;
        case SERVER_REWARD_TYPE::Cash:
            amount(_nResult_GameCash, _vGameCash, 0);
            break;
        case SERVER_REWARD_TYPE::LordExp:
            // Only stored here; SetPopUp reads it for the gauge plan and the "plus" text. It is
            // assigned rather than added, so with several entries of this kind the last one
            // counts.
            m_lordExp = reward.amount;
            break;
        case SERVER_REWARD_TYPE::Energy:
            amount(_nResult_GameLife, _vGameLife, 2);
            break;
        case SERVER_REWARD_TYPE::UserExp:
            // Kept as the full amount, boost included; SetPopUp takes the boost out for display.
            m_userExp = reward.amount;
            break;
        case SERVER_REWARD_TYPE::RewardCube:
            // An item id of 0 means no cube was granted, and the group stays hidden. A cube
            // without a table row is still shown, with the frame from the layout.
            if (reward.itemId != 0) {
                ResultTexts::SetVisible(_nResult_Cube, true);
                ResultTexts::SetVisible(_sGameCube, true);
                const auto* cubes = Table<CubeData>("cube");
                if (const _CUBE_DATA* cube = cubes != nullptr ? cubes->GetData(reward.itemId) : nullptr)
                    ResultTexts::SetFrame(_sGameCube, cube->image);
            }
            break;
        case SERVER_REWARD_TYPE::Peach:
            amount(_nResult_GamePeach, _vGamePeach, 4);
            break;
        // Reward kinds without a place in this layout are passed over silently.
        default:
            break;
    }
}

// Runs on each tick between onEnter and onExit, driving the defeat effects and the gauge; both
// wait for m_timelineEnded.
void GameResultPopUpSingle::Update(float dt) {
    m_elapsed += dt;
    // The angle is computed from the total time, not added up per frame: at 30 per second it is 60
    // after 2 seconds and a full 360 after 12. The three effects therefore stay in step.
    if (m_panel == 1 && m_timelineEnded) {
        m_defeatEffectTime += dt;
        for (engine::Node* effect :
             {static_cast<engine::Node*>(_sItemEffect), static_cast<engine::Node*>(_sGeneralEffect),
              static_cast<engine::Node*>(_sLordEffect)})
            if (effect != nullptr) effect->setRotation(m_defeatEffectTime * kEffectTurnRate);
    }
    Panel& panel = m_panels[m_panel];
    // m_elapsed counts from the first tick, not from the end of the timeline. The 0.2 second delay
    // therefore matters only if the timeline ends sooner than that, for example when it could not
    // run at all.
    if (m_gauge.IsRunning() && m_timelineEnded && m_elapsed >= kGaugeDelay) {
        const LordGaugeRun::Step step = m_gauge.Advance(dt);
        // The mark is switched on at the first level gained and is not switched off again, so
        // further level-ups leave it as it is.
        if (step.levelUp) ResultTexts::SetVisible(panel.levelUp, true);
        // This is the counterpart to the lock in SetPopUp. After the stop IsRunning is expected to
        // be false, so the step that stops the gauge has to be the one that unlocks OK.
        if (step.stopped) ResultTexts::SetEnabled(_btnSingleOK, true);
        // The value is read after Advance, so the bar shows this tick's position, including the
        // final one.
        if (panel.lordGauge != nullptr)
            panel.lordGauge->setScaleX(LordGaugeRun::Scale(m_gauge.GetValue(), kGaugeScale));
    }
}

// Answers kGeneralUseNotification by enabling OK whatever the gauge is doing; the gauge itself
// keeps running.
void GameResultPopUpSingle::doNotiUsePopUp(engine::Ref*) {
    ResultTexts::SetEnabled(_btnSingleOK, true);
}

// The flag lets only the first press through. A second press on any button would otherwise
// overwrite the stored destination and call doClose again.
void GameResultPopUpSingle::ClosePopUp(int target) {
    if (m_closed) return;
    m_closed = true;
    RewardServices::Account()->SetAutoMovingTarget(target);
    // Replaces the open code set in init with the close code, ahead of the doClose call.
    SetPayload(GetCloseCode());
    doClose();
}

void GameResultPopUpSingle::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::Lobby);
}
// The shortcuts are not held back by the gauge: SetPopUp locks only _btnSingleOK, so these can
// close the popup while the bar is still moving.
void GameResultPopUpSingle::onBtn_lord(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::LordCard);
}
void GameResultPopUpSingle::onBtn_general(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::GeneralCard);
}
void GameResultPopUpSingle::onBtn_StrengthenItem(engine::Ref*, engine::ControlEvent) {
    ClosePopUp(EAutoMovingTarget::StrengthenItem);
}

// The inverse of the handlers above: gives the button whose press leads to the target, or null for
// a target this popup does not offer.
engine::ControlButton* GameResultPopUpSingle::GetButton(int target) const {
    switch (target) {
        case EAutoMovingTarget::Lobby:
            return _btnSingleOK;
        case EAutoMovingTarget::LordCard:
            return _btnLord;
        case EAutoMovingTarget::GeneralCard:
            return _btnGeneral;
        case EAutoMovingTarget::StrengthenItem:
            return _btnStrengthenItem;
        default:
            return nullptr;
    }
}

// The owner check comes first, so names meant for another target never reach the table.
bool GameResultPopUpSingle::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// Links the names written in the layout to the press handlers. A name that matches none of them
// gets an empty handler.
engine::Control::Handler GameResultPopUpSingle::resolveControlHandler(engine::Ref* target,
                                                                      const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", GameResultPopUpSingle::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_lord", GameResultPopUpSingle::onBtn_lord);
    LAYOUT_BIND_HANDLER(this, "onBtn_general", GameResultPopUpSingle::onBtn_general);
    LAYOUT_BIND_HANDLER(this, "onBtn_StrengthenItem", GameResultPopUpSingle::onBtn_StrengthenItem);
    return {};
}

void GameResultPopUpSingle::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // Notifications for other nodes must not install this popup's callback, and without an
    // animation manager there is nothing to hook.
    if (node != this || animations == nullptr) return;
    animations->setCompletedCallback([this](const std::string& name) {
        // The callback gets the name of whichever timeline finished, so others are ignored. The
        // comparison is by text, since name is a std::string.
        if (name == kTimelineWin || name == kTimelineLose) m_timelineEnded = true;
    });
}
