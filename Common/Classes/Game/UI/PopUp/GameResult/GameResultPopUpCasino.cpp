/*
 * Runs the bowl game from two sides: ended timelines lead from one stage to the next, and a
 * per-frame Update polls the account and the lobby for the second pick. Set fills the bowls and
 * starts "Intro", onTimelineEnded chains it to "Shake" and then arms the bowls, and a touch comes
 * back through Callback into selectBowl. The one-more button moves m_requestState from IDLE
 * through WAIT_LOGIN and WAIT_REWARD back to IDLE, after which "Shake1more" arms the unopened
 * bowls. m_pickCount, m_firstBowl and m_secondGranted decide which touch counts. Load has to come
 * before Set, which fills labels and holders bound while the layout is read.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"

#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {
constexpr int kSoundClose = 2;
}  // namespace

GameResultPopUpCasino* GameResultPopUpCasino::create() {
    auto* casino = new GameResultPopUpCasino();
    if (!casino->init()) {
        delete casino;
        return nullptr;
    }
    // The caller gets no reference of its own: the casino lives on only if it is retained or added
    // to a parent.
    casino->autorelease();
    return casino;
}

GameResultPopUpCasino* GameResultPopUpCasino::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The loader lets the reader build this class by name. A root of another class becomes null in
    // the cast below and is logged like an unreadable file.
    library->registerLoader(kLoaderName, []() -> engine::Node* { return GameResultPopUpCasino::create(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* casino = dynamic_cast<GameResultPopUpCasino*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (casino == nullptr) engine::logError("GameResultPopUpCasino: %s could not be read", kLayoutFile);
    return casino;
}

// Gives back the references held on bound nodes, bowls and the notice. m_owner and m_animations
// are plain pointers and are not released.
GameResultPopUpCasino::~GameResultPopUpCasino() {
    engine::safeRelease(_tSelectBowlDesc);
    for (engine::Node*& holder : _nBowl)
        engine::safeRelease(holder);
    engine::safeRelease(_nFinishWithOnemore);
    engine::safeRelease(_btnFinishWithOnemore);
    engine::safeRelease(_tFinishWithOnemore);
    engine::safeRelease(_nOneMore);
    engine::safeRelease(_btnOnemore);
    engine::safeRelease(_tOnemore);
    engine::safeRelease(_nFinish);
    engine::safeRelease(_btnFinish);
    engine::safeRelease(_tFinish);
    engine::safeRelease(_vCash);
    engine::safeRelease(_vOnemoreCost);
    for (GameResultPopUpCasinoItem*& bowl : m_bowls)
        engine::safeRelease(bowl);
    engine::safeRelease(m_notice);
}

void GameResultPopUpCasino::onEnter() {
    engine::Layer::onEnter();
    schedule(&GameResultPopUpCasino::Update);
}

void GameResultPopUpCasino::onExit() {
    unschedule(&GameResultPopUpCasino::Update);
    // A request may still be running when the layer leaves the stage, and Update, which would stop
    // the spinner, no longer runs from here on.
    StopSpinner();
    // The callback captures this, so a timeline that ends later must not reach a layer that may be
    // gone.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// Turns a server index into a reward, or null when it lies outside the list; with three items, 2
// is the last valid index and the initial value 3 gives null. The pointer leads into m_items and
// holds until Set replaces the list.
const _RewardItem* GameResultPopUpCasino::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

// Reads the balance anew on each call, so a change to the account counts at once. A balance equal
// to the price is enough.
bool GameResultPopUpCasino::HasCashForOneMore() const {
    return RewardServices::Account()->GetCash() >= IRewardAccount::kOneMoreRewardCash;
}

void GameResultPopUpCasino::Set(std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
                                const std::vector<_RewardItem>& items) {
    m_firstRewardIndex = firstRewardIndex;
    m_secondRewardId = secondRewardId;
    m_items = items;
    // A bad index does not stop the game: selectBowl looks it up again, gets null and opens the
    // bowl empty.
    if (Item(firstRewardIndex) == nullptr) {
        engine::logError("GameResultPopUpCasino: first reward index %d outside the %zu items",
                         firstRewardIndex, items.size());
    }
    ResultTexts::SetLabel(_tSelectBowlDesc, ResultTexts::Text("ui_reward_casino_select_box"));
    ResultTexts::SetLabel(_tOnemore, ResultTexts::Text("ui_reward_casino_one_more"));
    const std::string done = ResultTexts::Text("ui_reward_casino_done");
    ResultTexts::SetLabel(_tFinish, done);
    ResultTexts::SetLabel(_tFinishWithOnemore, done);
    ResultTexts::SetLabel(_vCash, IntToStringComma(RewardServices::Account()->GetCash()));
    for (int k = 0; k < kBowls; ++k) {
        // A missing holder or an unreadable bowl leaves m_bowls[k] null. The loops over m_bowls
        // skip such entries, so the game goes on with the other bowls.
        if (_nBowl[k] == nullptr) continue;
        GameResultPopUpCasinoItem* bowl = GameResultPopUpCasinoItem::Load(_nBowl[k]);
        if (bowl == nullptr) continue;
        _nBowl[k]->addChild(bowl);
        engine::safeAssign(m_bowls[k], bowl);
        bowl->SetIndex(k);
        bowl->SetOwner(this);
        // Item k is just the starting content of bowl k. If the server chose index 2 and the
        // player opens bowl 0, selectBowl replaces item 0 there with item 2 before the bowl opens.
        if (const _RewardItem* item = Item(k)) bowl->Set(*item);
    }
    for (GameResultPopUpCasinoItem* bowl : m_bowls)
        if (bowl != nullptr) bowl->Close();
    Run("Intro");
}

// The next stage starts from the completion callback, so when a timeline cannot run, the chain
// stays at this stage. The name is stored first and shows where it stopped.
void GameResultPopUpCasino::Run(const char* timeline) {
    m_timeline = timeline;
    if (m_animations == nullptr || !m_animations->runSequence(timeline)) {
        engine::logWarning("GameResultPopUpCasino: timeline %s cannot run", timeline);
    }
}

void GameResultPopUpCasino::onTimelineEnded(const std::string& name) {
    if (name == "Intro") {
        Run("Shake");
    } else if (name == "Shake") {
        // If a bowl is already open when "Shake" ends, Wait would switch its button back on and
        // replace its "open" timeline.
        if (m_pickCount == 0) {
            for (GameResultPopUpCasinoItem* bowl : m_bowls)
                if (bowl != nullptr) bowl->Wait();
        }
    } else if (name == "ShakeEnd") {
        // Runs after either pick: selectBowl turned the buttons off, and they come back once the
        // opening has played.
        setEnableButton(true);
    } else if (name == "Shake1more") {
        // The opened bowl keeps its reward in view and stays locked. With m_firstBowl 1, bowls 0
        // and 2 start waiting.
        for (int k = 0; k < kBowls; ++k)
            if (m_bowls[k] != nullptr && k != m_firstBowl) m_bowls[k]->Wait();
        if (m_firstBowl >= 0 && m_bowls[m_firstBowl] != nullptr) m_bowls[m_firstBowl]->SetEnableButton(false);
    }
}

// Switches both finish buttons together, but ties the one-more button to the cash. When on is true
// and the cash is short, that button keeps its state instead of being turned off.
void GameResultPopUpCasino::setEnableButton(bool on) {
    ResultTexts::SetEnabled(_btnFinish, on);
    ResultTexts::SetEnabled(_btnFinishWithOnemore, on);
    if (!on) {
        ResultTexts::SetEnabled(_btnOnemore, false);
    } else if (HasCashForOneMore()) {
        ResultTexts::SetEnabled(_btnOnemore, true);
    }
}

void GameResultPopUpCasino::Callback(CallbackType type, engine::Ref* object) {
    if (type != CALLBACK_CASINO_BOWL_TOUCHED) return;
    const auto* index = dynamic_cast<const engine::Integer*>(object);
    // selectBowl uses the number as an array index without a range check of its own, so anything
    // outside 0 to 2 has to stop here.
    if (index == nullptr || index->getValue() < 0 || index->getValue() >= kBowls) return;
    selectBowl(index->getValue());
}

void GameResultPopUpCasino::selectBowl(int bowl) {
    // The first pick, or the second once the lobby granted it, on a bowl not opened yet.
    if (m_finished || m_bowls[bowl] == nullptr) return;
    if (m_pickCount == 0) {
        // any bowl
    } else if (m_pickCount == 1 && m_secondGranted && bowl != m_firstBowl) {
        // one of the two bowls not opened
    } else {
        return;
    }
    // Taken once up front, because m_pickCount changes at the end and the steps between depend on
    // which pick this is.
    const bool first = m_pickCount == 0;
    for (GameResultPopUpCasinoItem* b : m_bowls)
        if (b != nullptr) b->SetEnableButton(false);
    // Puts the bowls not chosen back to idle. On the second pick the first bowl is left out so
    // that it stays open: with bowl 0 opened first and bowl 2 now, just bowl 1 is stopped.
    for (int k = 0; k < kBowls; ++k) {
        if (k == bowl || m_bowls[k] == nullptr) continue;
        if (first || k != m_firstBowl) m_bowls[k]->Stop();
    }
    // The first pick offers finishing or one more bowl; the second leaves a single finish button.
    ResultTexts::SetVisible(_nFinishWithOnemore, first);
    ResultTexts::SetVisible(_nOneMore, first);
    ResultTexts::SetVisible(_nFinish, !first);
    // Locks the buttons until "ShakeEnd" has played, so the player cannot leave or ask for another
    // bowl during the opening.
    setEnableButton(false);
    // The reward depends on the order of the pick, not on the bowl touched. It is set before Open
    // so that the bowl uncovers the right content.
    const _RewardItem* item = Item(first ? m_firstRewardIndex : m_secondRewardIndex);
    if (item != nullptr) {
        m_bowls[bowl]->Set(*item);
    } else {
        m_bowls[bowl]->SetEmpty();
    }
    if (first) m_firstBowl = bowl;
    Run("ShakeEnd");
    m_bowls[bowl]->Open();
    ++m_pickCount;
    if (!HasCashForOneMore()) ResultTexts::SetEnabled(_btnOnemore, false);
}

void GameResultPopUpCasino::onBtn_Onemore(engine::Ref*, engine::ControlEvent) {
    if (!HasCashForOneMore()) return;
    // Once, after the first pick, and not while a request runs.
    if (m_finished || m_pickCount != 1 || m_secondGranted || m_requestState != IDLE) return;
    RequestLogin();
}

// Starts the first step of the second pick, and starts it again when a failed login is retried.
// m_waited goes back to zero, so each attempt gets the full reply time. The status is reset before
// the call so that Update does not take an earlier reply for this one.
void GameResultPopUpCasino::RequestLogin() {
    m_requestState = WAIT_LOGIN;
    m_waited = 0.0f;
    IRewardAccount* account = RewardServices::Account();
    account->ResetStatus();
    account->QuickLogin(TextManager::Instance()->GetLanguageCodeToString());
    StartSpinner();
    // Keeps the player from finishing while the request is open.
    setEnableButton(false);
}

// Second step, entered after a good login or when the player retries a failed reward request. The
// buttons are still off from RequestLogin.
void GameResultPopUpCasino::RequestReward() {
    m_requestState = WAIT_REWARD;
    m_waited = 0.0f;
    IRewardLobby* lobby = RewardServices::Lobby();
    lobby->ResetStatus();
    lobby->RequestSecondReward(m_secondRewardId);
    StartSpinner();
}

// Polls the service that the current state waits for and moves on when it has answered or the time
// is up. In IDLE it does nothing.
void GameResultPopUpCasino::Update(float dt) {
    switch (m_requestState) {
        case WAIT_LOGIN: {
            const IRewardAccount* account = RewardServices::Account();
            m_waited += dt;
            const bool done = account->GetCommand() == IRewardAccount::kCommandDone;
            // At 29.9 seconds without a reply it goes on waiting; from 30 it falls through with
            // done false and counts as failed. A reply found in the very frame that crosses the
            // limit is still accepted.
            if (!done && m_waited < kReplyTimeout) return;
            // Stopped before RequestReward starts it again, so that starts and stops stay paired.
            StopSpinner();
            if (done && account->GetStatus() == EServiceStatus::Succeeded) {
                RequestReward();
            } else {
                m_requestState = LOGIN_FAILED;
                ShowFailure();
            }
            return;
        }
        case WAIT_REWARD: {
            const IRewardLobby* lobby = RewardServices::Lobby();
            m_waited += dt;
            const bool done = lobby->GetCommand() == IRewardLobby::kCommandDone;
            if (!done && m_waited < kReplyTimeout) return;
            StopSpinner();
            if (!done || lobby->GetStatus() != EServiceStatus::Succeeded) {
                m_requestState = REWARD_FAILED;
                ShowFailure();
                return;
            }
            m_requestState = IDLE;
            m_secondRewardIndex = lobby->GetSecondRewardIndex();
            const _RewardItem* item = Item(m_secondRewardIndex);
            if (item == nullptr) {
                // A reward that is not among the items cannot be shown: no second bowl, nothing taken here.
                engine::logError("GameResultPopUpCasino: second reward index %d outside the %zu items",
                                 m_secondRewardIndex, m_items.size());
                setEnableButton(true);
                // Has to follow setEnableButton(true), which switches this button on when the cash
                // suffices. The player can then just finish.
                ResultTexts::SetEnabled(_btnOnemore, false);
                return;
            }
            // From here selectBowl accepts a second touch. The finish buttons stay off until that
            // bowl has opened, so a granted reward is shown before the player can leave.
            m_secondGranted = true;
            // The account is updated before the label reads the cash, so the label shows the new
            // balance.
            RewardServices::Account()->UpdateOneMoreReward(item->kind, item->value2);
            ResultTexts::SetLabel(_vCash, IntToStringComma(RewardServices::Account()->GetCash()));
            Run("Shake1more");
            return;
        }
        case LOGIN_FAILED:
        case REWARD_FAILED: {
            if (m_notice == nullptr) return;
            int answer = m_notice->GetAnswer();
            // A notice gone without an answer counts as cancelled.
            if (answer == NoticePopUpUI::ANSWER_NONE && m_notice->getParent() == nullptr)
                answer = NoticePopUpUI::ANSWER_CANCEL;
            if (answer == NoticePopUpUI::ANSWER_NONE) return;
            // The answer was copied beforehand, because this may drop the last reference to the
            // notice.
            engine::safeRelease(m_notice);
            if (answer == NoticePopUpUI::ANSWER_OK) {
                // The state still names the step that failed; it must be read before either
                // request overwrites it.
                if (m_requestState == LOGIN_FAILED) {
                    RequestLogin();
                } else {
                    RequestReward();
                }
            } else {
                m_requestState = IDLE;
                Finish();
            }
            return;
        }
        default:
            return;
    }
}

// Callers set the failed state before calling. Without a notice this method puts the state back to
// IDLE, and a later assignment by the caller would undo that.
void GameResultPopUpCasino::ShowFailure() {
    NoticePopUpUI* notice = NoticePopUpUI::Load("ui_notice_common_title", "tutorial_gameresult_fail", true,
                                                this, NoticePopUpUI::kCustomKind, false);
    if (notice == nullptr) {
        // No notice to answer: the casino ends with what the player has.
        engine::logWarning("GameResultPopUpCasino: the failure notice could not be shown");
        m_requestState = IDLE;
        Finish();
        return;
    }
    // The reference keeps the notice alive after it has left its parent, so Update can still read
    // its answer or see that it is gone.
    engine::safeAssign(m_notice, notice);
}

void GameResultPopUpCasino::StartSpinner() {
    IndicatorManager::Instance()->Start(this);
    m_spinning = true;
}

void GameResultPopUpCasino::StopSpinner() {
    // onExit calls this whether or not a request runs; the flag keeps it from stopping an
    // indicator the casino did not start.
    if (!m_spinning) return;
    m_spinning = false;
    IndicatorManager::Instance()->Stop();
}

void GameResultPopUpCasino::onBtn_Finish(engine::Ref*, engine::ControlEvent) {
    // Also refuses while a failure notice is open, since its answer decides how the casino goes
    // on.
    if (m_requestState != IDLE) return;
    SoundManager::Instance()->PlayEffectSound(kSoundClose);
    Finish();
}

void GameResultPopUpCasino::Finish() {
    if (m_finished) return;
    // Set before the owner is told, so that a call back into Finish from there returns at once and
    // the end is reported a single time.
    m_finished = true;
    retain();  // the owner removes the casino when it hears of the end
    if (m_owner != nullptr) m_owner->Callback(CALLBACK_CASINO_END, this);
    setEnableButton(false);
    release();
}

bool GameResultPopUpCasino::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tSelectBowlDesc", _tSelectBowlDesc);
    // The layout counts its holders from 1 and the array from 0, so "_nBowl_3" is _nBowl[2].
    LAYOUT_BIND_MEMBER(this, "_nBowl_1", _nBowl[0]);
    LAYOUT_BIND_MEMBER(this, "_nBowl_2", _nBowl[1]);
    LAYOUT_BIND_MEMBER(this, "_nBowl_3", _nBowl[2]);
    LAYOUT_BIND_MEMBER(this, "_nFinishWithOnemore", _nFinishWithOnemore);
    LAYOUT_BIND_MEMBER(this, "_btnFinishWithOnemore", _btnFinishWithOnemore);
    LAYOUT_BIND_MEMBER(this, "_tFinishWithOnemore", _tFinishWithOnemore);
    LAYOUT_BIND_MEMBER(this, "_nOneMore", _nOneMore);
    LAYOUT_BIND_MEMBER(this, "_btnOnemore", _btnOnemore);
    LAYOUT_BIND_MEMBER(this, "_tOnemore", _tOnemore);
    LAYOUT_BIND_MEMBER(this, "_nFinish", _nFinish);
    LAYOUT_BIND_MEMBER(this, "_btnFinish", _btnFinish);
    LAYOUT_BIND_MEMBER(this, "_tFinish", _tFinish);
    LAYOUT_BIND_MEMBER(this, "_vCash", _vCash);
    LAYOUT_BIND_MEMBER(this, "_vOnemoreCost", _vOnemoreCost);
    return false;
}

// The names must match those in the layout; an unknown one gets an empty handler.
engine::Control::Handler GameResultPopUpCasino::resolveControlHandler(engine::Ref* target,
                                                                      const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Finish", GameResultPopUpCasino::onBtn_Finish);
    LAYOUT_BIND_HANDLER(this, "onBtn_Onemore", GameResultPopUpCasino::onBtn_Onemore);
    return {};
}

void GameResultPopUpCasino::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // A notice about another node must not replace the casino's animation manager.
    if (node != this) return;
    m_animations = animations;
    if (animations != nullptr)
        animations->setCompletedCallback([this](const std::string& name) { onTimelineEnded(name); });
}

// Lists the same names as assignMember and has to change together with it. A member the layout did
// not bind appears as null.
IBoundMemberList::Members GameResultPopUpCasino::GetDeclaredMembers() const {
    return {{"_tSelectBowlDesc", _tSelectBowlDesc},
            {"_nBowl_1", _nBowl[0]},
            {"_nBowl_2", _nBowl[1]},
            {"_nBowl_3", _nBowl[2]},
            {"_nFinishWithOnemore", _nFinishWithOnemore},
            {"_btnFinishWithOnemore", _btnFinishWithOnemore},
            {"_tFinishWithOnemore", _tFinishWithOnemore},
            {"_nOneMore", _nOneMore},
            {"_btnOnemore", _btnOnemore},
            {"_tOnemore", _tOnemore},
            {"_nFinish", _nFinish},
            {"_btnFinish", _btnFinish},
            {"_tFinish", _tFinish},
            {"_vCash", _vCash},
            {"_vOnemoreCost", _vOnemoreCost}};
}
