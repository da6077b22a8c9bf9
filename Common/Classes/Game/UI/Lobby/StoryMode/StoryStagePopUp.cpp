/*
 * Shows one story stage with its goal, progress bar, reward and buttons. SetPopUp fills it from
 * the stage's table row and the progress in StoryModeManager, and its order matters, because
 * SetButtons adjusts the visibility SetComplate has chosen. Each frame, Update slides the bar and
 * polls an open notice for the player's answer. Tutorials and lobby pages are started from here,
 * while matches, payment and closing go to the callback target as codes. For a stage just
 * completed, the end of the opening timeline starts the completion timeline.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryStagePopUp.h"

#include <cmath>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Timeline names of the layout. OnTimelineEnded compares with the first, so a renamed timeline has
// to be changed here too.
const char* const kOpen = "Open";
const char* const kComplete = "Complete";
constexpr int kButtonSound = 1;
constexpr int kCloseSound = 2;
// In bytes; applied to the filled price question before it goes to the notice.
constexpr int kNoticeTextLimit = 127;

// Reward kinds of the stage rows.
enum StageReward {
    // These numbers are compared with rewardType of the stage rows, so they have to stay as the
    // table uses them. For a number not listed, SetReward shows no reward.
    REWARD_LORD_CARD = 0,
    REWARD_COIN = 2,
    REWARD_CASH = 3,
    REWARD_JADE = 5,
    REWARD_CUBE = 6,
    REWARD_LORD_RANDOM = 8,
    REWARD_PEACH = 9,
    REWARD_ELIXIR = 10,
    REWARD_FLAG = 11,
    REWARD_GLAZE = 12,
    REWARD_EXP_BOOST = 16,
    REWARD_GENERAL = 21,
    REWARD_DICE = 22,
};

// Kept inside the function, the starter is built on first use and is empty until someone sets it.
std::function<void(int)>& TutorialStarter() {
    static std::function<void(int)> starter;
    return starter;
}

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

}  // namespace

// Replaces the way tutorials are started; passing an empty function returns to GameManager's own
// start.
void StoryStagePopUp::SetTutorialStarter(std::function<void(int)> starter) {
    TutorialStarter() = std::move(starter);
}

// Sorts a mission type by what the challenge button has to do: 2 starts a tutorial, 5 leads to a
// lobby page, 12 is a match.
StoryStagePopUp::Challenge StoryStagePopUp::ChallengeOf(int type) {
    if (type >= 0 && type <= 3) return CHALLENGE_TUTORIAL;
    switch (type) {
        case 4:
        case 5:
        case 6:
        case 8:
        case 16:
        case 17:
        case 18:
            return CHALLENGE_LOBBY_PAGE;
        default:
            break;
    }
    // The gap between the two ranges, 16 to 18, has already returned above. Type 7, negative types
    // and those from 30 up are in no group, and the button does nothing for them.
    if ((type >= 9 && type <= 15) || (type >= 19 && type <= 29)) return CHALLENGE_MATCH;
    return CHALLENGE_NOTHING;
}

// The price covers only the share still missing. With a target of 10 and a counter of 4 it is (10
// - 4) * 100 / 10 = 60 percent of the full price; at 10 of 10 it is 0 percent. The first test also
// keeps a target of 0 out of the division.
int StoryStagePopUp::PriceOf(int fullPrice, int target, int counter) {
    if (target <= 0) return 0;
    const float percent = static_cast<float>(target - counter) * 100.0f / static_cast<float>(target);
    return GetRoundingUpValueFromPercent_Float(static_cast<float>(fullPrice), percent);
}

StoryStagePopUp::StoryStagePopUp() {
    // The names must match the layout's, letter for letter. Note that _tComplate and _tComplete
    // are two different labels, so neither spelling can be changed to the other.
    m_members.Add("_tStage", _tStage);
    m_members.Add("_tChallenge", _tChallenge);
    m_members.Add("_tChallengeBack", _tChallengeBack);
    m_members.Add("_tComplate", _tComplate);
    m_members.Add("_tProgress", _tProgress);
    m_members.Add("_layerGradientProgress", _layerGradientProgress);
    m_members.Add("_tDescription", _tDescription);
    m_members.Add("_tReward", _tReward);
    m_members.Add("_nLordDescription", _nLordDescription);
    m_members.Add("_tLordDescription", _tLordDescription);
    m_members.Add("_sLord", _sLord);
    m_members.Add("_nLordUpgrade", _nLordUpgrade);
    m_members.Add("_sLordUpgradeHat", _sLordUpgradeHat);
    m_members.Add("_sLordUpgradeCloth", _sLordUpgradeCloth);
    m_members.Add("_nStamp", _nStamp);
    m_members.Add("_nCardReward", _nCardReward);
    m_members.Add("_sCardBG", _sCardBG);
    m_members.Add("_sFace", _sFace);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_sCardFrame", _sCardFrame);
    m_members.Add("_tCardName", _tCardName);
    m_members.Add("_tCardLevelShadow", _tCardLevelShadow);
    m_members.Add("_tCardLevel", _tCardLevel);
    m_members.Add("_tCardCount", _tCardCount);
    m_members.Add("_nGeneralReward", _nGeneralReward);
    m_members.Add("_sGeneralClass", _sGeneralClass);
    m_members.Add("_sGeneralCardBg", _sGeneralCardBg);
    m_members.Add("_sGeneralFace", _sGeneralFace);
    m_members.Add("_sGeneralCardFrame", _sGeneralCardFrame);
    m_members.Add("_tGeneralName", _tGeneralName);
    m_members.Add("_tGeneralInt", _tGeneralInt);
    m_members.Add("_tGeneralStr", _tGeneralStr);
    m_members.Add("_tGeneralHp", _tGeneralHp);
    m_members.Add("_sGeneralNation", _sGeneralNation);
    m_members.Add("_nReward", _nReward);
    m_members.Add("_sReward", _sReward);
    m_members.Add("_vRewardValue", _vRewardValue);
    m_members.Add("_nRandomLord", _nRandomLord);
    m_members.Add("_tRandomLordGrade", _tRandomLordGrade);
    m_members.Add("_nOK", _nOK);
    m_members.Add("_tOK", _tOK);
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_nComplete", _nComplete);
    m_members.Add("_tComplete", _tComplete);
    m_members.Add("_btnComplete", _btnComplete);
    m_members.Add("_tNeedCash", _tNeedCash);
    m_members.Add("_nNeedGameLife", _nNeedGameLife);
    m_members.Add("_tNeedGameLife", _tNeedGameLife);
    m_members.Add("_sNeedGameLife", _sNeedGameLife);
    m_members.Add("_nClose", _nClose);
    m_members.Add("_tClose", _tClose);
    m_members.Add("_btnClose", _btnClose);
    m_members.Add("_btnExit", _btnExit);
    m_members.Add("_nOneButton", _nOneButton);
    m_members.Add("_tOneButton", _tOneButton);
    m_members.Add("_btnOneButton", _btnOneButton);
    m_members.Add("_nOneButtonLife", _nOneButtonLife);
    m_members.Add("_sOneButtonLife", _sOneButtonLife);
    m_members.Add("_tOneButtonLife", _tOneButtonLife);
}

StoryStagePopUp* StoryStagePopUp::create() {
    return CreateScreen(new StoryStagePopUp());
}

StoryStagePopUp* StoryStagePopUp::Load(engine::Node* owner) {
    return ReadScreen<StoryStagePopUp>(kLoaderName, kLayoutFile, owner);
}

StoryStagePopUp::~StoryStagePopUp() {
    // The notice is given the popup's parent where there is one, so it would not vanish together
    // with the popup and has to be taken out here.
    if (m_notice != nullptr) m_notice->removeFromParent();
    engine::safeRelease(m_notice);
    m_members.ReleaseAll();
}

bool StoryStagePopUp::init() {
    if (!engine::Layer::init()) return false;
    // The popup takes the touches of the map under it; its own buttons come first.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

bool StoryStagePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler StoryStagePopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", StoryStagePopUp::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_complete", StoryStagePopUp::onBtn_complete);
    LAYOUT_BIND_HANDLER(this, "onBtn_exit", StoryStagePopUp::onBtn_exit);
    return {};
}

void StoryStagePopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
    // The callback holds a plain pointer to this popup, which is why onExit clears it.
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { OnTimelineEnded(name); });
}

void StoryStagePopUp::onEnter() {
    engine::Layer::onEnter();
    schedule(&StoryStagePopUp::Update);
}

void StoryStagePopUp::onExit() {
    // Undoes onEnter's schedule. The notice is closed as well, since with Update stopped nobody
    // would read its answer.
    unschedule(&StoryStagePopUp::Update);
    CloseNotice();
    m_waitingAnswer = false;
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// Searches the declared names one by one; an unknown name gives null.
engine::Node* StoryStagePopUp::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}
engine::ControlButton* StoryStagePopUp::GetButton(const std::string& name) const {
    // Null both for an unknown name and for a member that is not a button.
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}
engine::Label* StoryStagePopUp::GetLabel(const std::string& name) const {
    return dynamic_cast<engine::Label*>(GetMember(name));
}

// Used to block the popup while the gold notice is open; buttons the layout lacks are skipped.
void StoryStagePopUp::SetEnableButton(bool on) {
    for (engine::ControlButton* button : {_btnExit, _btnOK, _btnOneButton, _btnComplete, _btnClose})
        if (button != nullptr) button->setEnabled(on);
}

// Chooses one of three button sets: close alone when done, the single button, or the pair of
// challenge and complete. When done is true, single has no effect. SetButtons may change the
// result afterwards.
void StoryStagePopUp::SetComplate(bool done, bool single) {
    StoryMode::Show(_nClose, done);
    StoryMode::Show(_nOK, !done && !single);
    StoryMode::Show(_nComplete, !done && !single);
    StoryMode::Show(_nOneButton, !done && single);
}

void StoryStagePopUp::SetText() {
    StoryMode::SetLabel(_tChallenge, StoryMode::Text("unification_challenge"));
    StoryMode::SetLabel(_tChallengeBack, StoryMode::Text("unification_challenge"));
    StoryMode::SetLabel(_tComplete, StoryMode::Text("storystage_complete"));
    StoryMode::SetLabel(_tClose, StoryMode::Text("ui_text_btnok"));
}

// Reads m_world and m_area, so SetPopUp stores these before calling it. A stage without a row
// keeps the button texts it had.
void StoryStagePopUp::SetButtonText() {
    const _STORY_AREA_DATA* row = StoryMode::StageRow(StoryMode::StageId(m_world, m_area));
    if (row == nullptr) return;
    std::string text = row->buttonText;
    if (m_world == 1) {
        // Only steps of the first world that lie behind the account's stage offer a retry: with
        // storyStage 3, steps 1 and 2 do if their mission type is 0 to 2. Type 3 keeps the table's
        // text although it is a tutorial as well.
        if (m_area < static_cast<int>(TheAccount().userInfo.storyStage) && row->missionType >= 0 &&
            row->missionType <= 2)
            text = StoryMode::Text("unification_retry");
        for (engine::Label* label : {_tOK, _tOneButton})
            if (label != nullptr) label->setPosition(engine::Vec2(0.0f, 2.0f));
    }
    StoryMode::SetLabel(_tOK, text);
    StoryMode::SetLabel(_tOneButton, text);
}

// The scale is the filled share of the bar: 0 is empty, 1 is full.
void StoryStagePopUp::SetBar(float scale) {
    if (_layerGradientProgress != nullptr) _layerGradientProgress->setScaleX(scale);
}

// Fills the popup for a step of a world. withProgress shows the change just reported and lets the
// bar move; otherwise the step's place relative to the player's current stage decides what is
// shown. The layout must be loaded by then, or there are no members to fill.
void StoryStagePopUp::SetPopUp(int world, int area, bool withProgress) {
    m_world = world;
    m_area = area;
    m_progress = withProgress;
    SetText();
    SetButtonText();
    RunAnimation(kOpen);
    const _STORY_AREA_DATA* row = StoryMode::StageRow(StoryMode::StageId(world, area));
    if (row == nullptr) {
        // Without a row there is no target for the bar, so Update must not start moving it.
        m_progress = false;
        return;
    }
    StoryMode::SetLabel(_tStage, StoryMode::WorldName(world) + " - " + std::to_string(area));
    // Starts hidden; the branches for steps already passed show it again, and for a completion
    // just reported OnTimelineEnded does.
    StoryMode::Show(_nStamp, false);
    const StoryModeManager* story = StoryModeManager::Instance();
    const int target = row->missionTarget;
    // A target of 0 shows an empty bar and needs no gold.
    const auto share = [target](int count) { return target > 0 ? static_cast<float>(count) / target : 0.0f; };
    std::string progress;
    std::string price;
    m_price = 0;
    if (withProgress) {
        const int first = story->m_reportedValue;
        const int second = story->m_reportedProgress;
        // The bar opens at the share of the reported value and Update slides it to that of the
        // reported progress. With a target of 8, a value of 4 and a progress of 2, it runs from
        // 0.5 to 0.25.
        SetBar(share(first));
        // The end point is held between 0 and 1, so a progress above the target stops at a full
        // bar.
        m_targetScale = std::min(1.0f, std::max(0.0f, share(second)));
        m_currentScale =
            _layerGradientProgress != nullptr ? _layerGradientProgress->getScaleX() : share(first);
        progress = std::to_string(first) + "/" + std::to_string(target);
        // The price follows the stage progress held by the manager, not the two reported numbers
        // the bar uses.
        m_price = PriceOf(row->goldPrice, target, story->m_stageProgress);
        price = std::to_string(m_price);
        if (first == target) {
            SetComplate(true, false);
            // Remembered for later: it makes the end of "Open" start the completion timeline and
            // changes the code that onBtn_exit sends.
            m_completed = true;
        }
    } else if (world < story->m_world) {
        // Every step of an earlier world counts as done, so it shows the stamp, a full count and a
        // full bar without looking at any counter.
        StoryMode::Show(_nStamp, true);
        progress = std::to_string(target) + "/" + std::to_string(target);
        SetBar(1.0f);
        if (_layerGradientProgress != nullptr) _layerGradientProgress->setScaleY(1.0f);
        // This one stage keeps its single button even though its world is passed; the others get
        // only the close button.
        if (row->id == kEarlierWorldException) {
            SetComplate(false, true);
        } else {
            SetComplate(true, false);
        }
    } else if (world == story->m_world && area == story->m_area) {
        const int counter = story->m_stageProgress;
        // The player's current stage: what is left to pay shrinks as the counter grows.
        m_price = PriceOf(row->goldPrice, target, counter);
        price = std::to_string(m_price);
        progress = std::to_string(counter) + "/" + std::to_string(target);
        SetBar(share(counter));
        if (counter == target) {
            SetComplate(true, false);
        } else {
            // With nothing to pay there is no use for a separate complete button, so the single
            // button is chosen.
            SetComplate(false, m_price == 0);
        }
    } else if (world == story->m_world && area < story->m_area) {
        // A step before the current one in the same world: done, like those of earlier worlds.
        StoryMode::Show(_nStamp, true);
        SetComplate(true, false);
        progress = std::to_string(target) + "/" + std::to_string(target);
        SetBar(1.0f);
    } else {
        // A stage the player has not reached: no progress yet, so the full 100 percent of the
        // price applies.
        m_price = GetRoundingUpValueFromPercent_Float(static_cast<float>(row->goldPrice), 100.0f);
        price = std::to_string(m_price);
        SetComplate(false, m_price == 0);
        progress = "0/" + std::to_string(target);
        SetBar(0.0f);
    }
    StoryMode::SetLabel(_tProgress, progress);
    StoryMode::SetLabel(_tNeedCash, "x" + price);
    SetDescription(*row);
    SetReward(*row);
    StoryMode::SetLabel(_tReward, StoryMode::Text(row->rewardTitle ? "rank_reward_popup_desc"
                                                                   : "ui_unification_complete_title"));
    // Comes last because it overrides part of the visibility set by SetComplate above.
    SetButtons(*row);
}

void StoryStagePopUp::SetDescription(const _STORY_AREA_DATA& row) {
    const _LORD_DATA* lord = row.lordId != 0 ? StoryMode::LordRow(row.lordId) : nullptr;
    // One format, two ways to fill it: with the lord's name and the target where the row names a lord,
    // else with the target. A format that fits neither shows unfilled.
    auto fill = [&row](std::initializer_list<FormatArg> args) {
        // The empty fallback serves as a signal: an empty result means the values did not fit, and
        // the next way is tried.
        return StoryMode::FormatChecked(row.missionText, args, std::string());
    };
    std::string text;
    // For a row with a lord, "%s ... %d" is filled at once. "%d" alone fails here, because the
    // name is left over, and is filled by the next line. A text without conversions fails both and
    // is shown as it stands.
    if (lord != nullptr) text = fill({lord->name, row.missionTarget});
    if (text.empty()) text = fill({row.missionTarget});
    if (text.empty()) text = row.missionText;
    if (text.size() > static_cast<std::size_t>(kTextLimit)) text.resize(kTextLimit);
    if (lord != nullptr) {
        StoryMode::SetLabel(_tLordDescription, text);
        SetGeneralImage(_sLord, 2, lord->resourceName);
        // The lord's description and the plain one exclude each other, so each branch shows its
        // own and hides the other.
        StoryMode::Show(_nLordDescription, true);
        StoryMode::Show(_nLordUpgrade, false);
        StoryMode::Show(_tDescription, false);
    } else {
        // A lord id of 0 means the row names no lord. Any other id that ends up here is missing
        // from the table; that is logged and the plain description is used.
        if (row.lordId != 0) engine::logWarning("story stage %d: no lord %d", row.id, row.lordId);
        StoryMode::SetLabel(_tDescription, text);
        StoryMode::Show(_tDescription, true);
        StoryMode::Show(_nLordDescription, false);
    }
}

// Shared by the rewards that consist of one picture and a value. A null frame keeps the sprite's
// present picture, and a negative colour keeps the label's present colour.
void StoryStagePopUp::ShowItem(const char* frame, float scale, const std::string& value, int colour) {
    StoryMode::Show(_nReward, true);
    if (_sReward != nullptr) {
        if (frame != nullptr) _sReward->setSpriteFrame(frame);
        _sReward->setScale(scale);
    }
    StoryMode::SetLabel(_vRewardValue, value);
    if (colour >= 0) SetItemBMFontColor(_vRewardValue, colour);
}

void StoryStagePopUp::SetReward(const _STORY_AREA_DATA& row) {
    // All four reward groups are hidden first, so a reward whose row is missing, or whose type is
    // unknown, leaves none of an earlier stage's groups visible.
    for (engine::Node* node : {_nCardReward, _nGeneralReward, _nReward, _nRandomLord})
        StoryMode::Show(node, false);
    DataManager* data = DataManager::Instance();
    const std::string amount = IntToAmountString(row.rewardAmount);
    switch (row.rewardType) {
        case REWARD_LORD_CARD: {
            const _LORD_DATA* lord = StoryMode::LordRow(row.rewardId);
            if (lord == nullptr) break;
            StoryMode::Show(_nCardReward, true);
            SetLordDeckImage(_sFace, _sCardBG, _sCardFrame, lord->resourceName, lord->grade);
            SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth,
                                   lord->id);
            StoryMode::SetLabel(_tCardName, lord->name);
            // The level is always shown as 1; the stage row is not asked for one.
            StoryMode::SetLabel(_tCardLevel, "1");
            StoryMode::SetLabel(_tCardLevelShadow, "1");
            StoryMode::SetLabel(_tCardCount, amount);
            break;
        }
        case REWARD_COIN:
            // Coins are written out in full with separators, while the other rewards use the short
            // amount text.
            ShowItem("icon_reward_coin.png", 0.8f, "x" + IntToStringComma(row.rewardAmount), 1);
            break;
        case REWARD_CASH:
            ShowItem("icon_reward_cash.png", 0.8f, amount, 0);
            break;
        case REWARD_JADE:
            ShowItem("icon_reward_jade.png", 0.8f, amount, 3);
            break;
        case REWARD_CUBE: {
            const _CUBE_DATA* cube = StoryMode::RowById(data->GetTable<CubeData>("cube"), row.rewardId);
            if (cube == nullptr) break;
            // Grades 1 to 5 give the colours 21 to 25; any other grade gets 26.
            const int colour = cube->grade >= 1 && cube->grade <= 5 ? 20 + cube->grade : 26;
            // The table names the cube's picture without its file extension.
            const std::string image = cube->image + ".png";
            ShowItem(image.c_str(), 0.8f, amount, colour);
            break;
        }
        case REWARD_LORD_RANDOM:
            ShowItem("lobby_shop_card_load.png", 0.8f, amount, 19);
            StoryMode::Show(_nRandomLord, true);
            // For this kind rewardId is the grade of the random lord, not the id of a row, so
            // nothing is looked up.
            StoryMode::SetLabel(_tRandomLordGrade, std::to_string(row.rewardId));
            // Moves the value aside for this reward only; the other kinds do not set its position.
            if (_vRewardValue != nullptr) _vRewardValue->setPositionX(35.0f);
            break;
        case REWARD_PEACH:
            ShowItem("icon_reward_peach.png", 0.8f, amount, 4);
            break;
        case REWARD_ELIXIR:
            ShowItem("icon_reward_pill.png", 0.8f, amount, 5);
            break;
        case REWARD_FLAG:
            ShowItem("icon_reward_flag.png", 0.5f, amount, 20);
            break;
        case REWARD_GLAZE:
            ShowItem("icon_reward_glaze.png", 0.75f, amount, 18);
            break;
        case REWARD_EXP_BOOST:
            ShowItem("icon_reward_exp.png", 0.7f, amount, 6);
            break;
        case REWARD_GENERAL: {
            const auto* generals = data->GetTable<GeneralData>("general");
            const _GENERAL_DATA* general = StoryMode::RowById(generals, row.rewardId);
            if (general == nullptr) break;
            StoryMode::Show(_nGeneralReward, true);
            SetGeneralImage(_sGeneralFace, 2, general->resourceName);
            SetGeneralRageFrame(_sGeneralCardFrame, false);
            // The class comes from the stage row, not from the general's own row.
            SetGeneralClassImage(_sGeneralClass, _sGeneralCardBg, row.rewardClass);
            StoryMode::SetLabel(_tGeneralName, general->name);
            StoryMode::SetLabel(_tGeneralInt, std::to_string(general->intellect));
            StoryMode::SetLabel(_tGeneralStr, std::to_string(general->strength));
            StoryMode::SetLabel(_tGeneralHp, std::to_string(general->hp));
            break;
        }
        case REWARD_DICE: {
            const auto* dice = data->GetTable<FortuneDiceData>("fortunedice");
            const _FORTUNEDICE_DATA* die = StoryMode::RowById(dice, row.rewardId);
            if (die == nullptr) break;
            // The joined name is a temporary that lives until ShowItem returns, so its pointer may
            // be used within the call but not kept. The -1 leaves the label's colour alone.
            ShowItem((die->image + ".png").c_str(), 0.7f, amount, -1);
            break;
        }
        default:
            break;
    }
}

void StoryStagePopUp::SetButtons(const _STORY_AREA_DATA&) {
    const StoryModeManager* story = StoryModeManager::Instance();
    const Account& account = TheAccount();
    // The first world works with the single button alone, whatever SetComplate chose. It has no
    // life display and no way to pay.
    if (m_world == 1) {
        for (engine::Node* node : {_nOK, _nClose, _nComplete, _nNeedGameLife, _nOneButtonLife})
            StoryMode::Show(node, false);
        // While a reported change is being shown, the single button is not forced on here, so a
        // completed stage keeps it hidden.
        if (!m_progress) StoryMode::Show(_nOneButton, true);
        if (_btnOneButton != nullptr)
            _btnOneButton->setEnabled(m_area <= static_cast<int>(account.userInfo.storyStage));
        return;
    }
    // Each pair swaps a label for a sprite: with energy left the labels show, without it the
    // sprites do.
    const bool energy = account.userInfo.energy > 0;
    StoryMode::Show(_tNeedGameLife, energy);
    StoryMode::Show(_tOneButtonLife, energy);
    StoryMode::Show(_sNeedGameLife, !energy);
    StoryMode::Show(_sOneButtonLife, !energy);
    const bool current = m_world == story->m_world && m_area == story->m_area;
    if (current) {
        StoryMode::Show(_nOK, true);
        StoryMode::Show(_nComplete, true);
    }
    // Only the player's current stage can be challenged or paid for with these two; on any other
    // stage they are disabled, even where they are visible.
    for (engine::ControlButton* button : {_btnOK, _btnComplete})
        if (button != nullptr) button->setEnabled(current);
}

// If there is no animation manager or the timeline cannot run, the end is reported at once, so
// whatever waits for it still happens.
void StoryStagePopUp::RunAnimation(const std::string& name) {
    m_timeline = name;
    if (m_animations == nullptr || !m_animations->runSequence(name)) OnTimelineEnded(name);
}

void StoryStagePopUp::OnTimelineEnded(const std::string& name) {
    // Only the end of "Open" on a completed stage goes on. The end of "Complete" returns here, so
    // starting that timeline below cannot loop, even when it ends at once.
    if (name != kOpen || !m_completed) return;
    StoryMode::Show(_nStamp, true);
    RunAnimation(kComplete);
    // SetButtons hid the close button in the first world, so it is brought back once the
    // completion is shown.
    if (m_world == 1) SetComplate(true, false);
}

void StoryStagePopUp::Send(CallbackType code) {
    if (m_target != nullptr) m_target->Callback(code, this);
}

// Does two independent jobs each frame: it moves the bar while m_progress is set, and it looks for
// an answer while a notice is open.
void StoryStagePopUp::Update(float dt) {
    if (m_progress) {
        // Towards the target from either side, never past it.
        const float step = dt * kBarSpeed;
        const float distance = m_targetScale - m_currentScale;
        // Within one step of the goal, the bar is set exactly on it and stops. With a step of 0.1,
        // a distance of 0.3 moves it by 0.1, while a distance of 0.05 ends the movement; otherwise
        // it would swing around the goal.
        if (std::fabs(distance) <= step) {
            m_currentScale = m_targetScale;
            m_progress = false;
        } else {
            m_currentScale += distance > 0.0f ? step : -step;
        }
        SetBar(m_currentScale);
    }
    // Neither button pressed yet means that both tests below fail, and the question is asked again
    // in the next frame.
    if (!m_waitingAnswer || m_notice == nullptr) return;
    const int pressed = m_notice->GetPressedButton();
    if (pressed == NoticePopUpUI::PRESSED_OK) {
        // The waiting state and the notice are cleared before anything is sent, so the same answer
        // is not handled twice. Send comes last in both branches, as the target may then change
        // the scene.
        m_waitingAnswer = false;
        CloseNotice();
        // m_page tells which notice was open: a page means the player lacks the cash and is led to
        // the shop, kNoPage means the price was accepted.
        if (m_page != kNoPage) {
            StoryModeManager* story = StoryModeManager::Instance();
            story->ChangeUpdateMessage(false);
            // Stored before Send, so the page is already known when the target reacts to the code.
            story->m_lobbyPageToOpen = m_page;
            Send(kGoToLobby);
        } else {
            Send(kCompleteWithGold);
        }
    } else if (pressed == NoticePopUpUI::PRESSED_CANCEL) {
        m_waitingAnswer = false;
        CloseNotice();
        // Cancelling returns to the state before the press: no page is remembered and the buttons
        // work again.
        m_page = kNoPage;
        SetEnableButton(true);
    }
}

void StoryStagePopUp::CloseNotice() {
    if (m_notice == nullptr) return;
    // Taken out of the scene first; the popup's own reference is given up afterwards, so the
    // pointer stays usable for this call.
    m_notice->removeFromParent();
    engine::safeRelease(m_notice);
}

void StoryStagePopUp::onBtn_exit(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kCloseSound);
    // A completed stage sends a code of its own, which lets the target treat that exit differently
    // from a plain one.
    Send(m_completed ? kExitAfterCompletion : kExit);
}

void StoryStagePopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    toChallenge();
}

// Starts what the stage's mission asks for. A step without a row does nothing.
void StoryStagePopUp::toChallenge() {
    const int stageId = StoryMode::StageId(m_world, m_area);
    const _STORY_AREA_DATA* row = StoryMode::StageRow(stageId);
    if (row == nullptr) return;
    StoryModeManager* story = StoryModeManager::Instance();
    const std::string event = "story_" + std::to_string(stageId);
    switch (ChallengeOf(row->missionType)) {
        case CHALLENGE_TUTORIAL: {
            // Mission types 0 to 3 map to four consecutive matches, beginning with
            // kFirstTutorialMatch.
            const int game = kFirstTutorialMatch + row->missionType;
            if (TutorialStarter()) {
                TutorialStarter()(game);
            } else {
                GameManager::Instance()->StartTutorial(game);
            }
            DataEyeManager::Instance()->BeginStageEvent(event);
            break;
        }
        case CHALLENGE_LOBBY_PAGE:
            // Written before the change of scene, because GoToLobby replaces the scene this popup
            // belongs to.
            story->m_lobbyPageStage = stageId;
            DataEyeManager::Instance()->BeginStageEvent(event);
            StoryMode::GoToLobby();
            break;
        case CHALLENGE_MATCH:
            // A match needs energy. Without it the target is asked to open the energy screen
            // instead.
            Send(TheAccount().userInfo.energy > 0 ? kPlay : kOpenEnergy);
            break;
        case CHALLENGE_NOTHING:
            break;
    }
}

void StoryStagePopUp::onBtn_complete(engine::Ref*, engine::ControlEvent) {
    // A second press is ignored while a notice waits for its answer, and so is a step that has no
    // stage.
    if (m_waitingAnswer || StoryMode::StageId(m_world, m_area) == 0) return;
    std::string text;
    // A negative price counts as 0 here. Without that, the cast to unsigned would make it a huge
    // amount that nobody could pay.
    if (TheAccount().userInfo.cash < static_cast<std::uint32_t>(std::max(0, m_price))) {
        m_page = kCashShopPage;
        text = StoryMode::Text("storystage_gold_warning");
    } else {
        m_page = kNoPage;
        // If the text does not take exactly one number, its key is shown instead of a half-filled
        // question.
        text = StoryMode::FormatChecked(StoryMode::Text("storystage_gold_question"), {m_price},
                                        "storystage_gold_question");
        if (text.size() > static_cast<std::size_t>(kNoticeTextLimit)) text.resize(kNoticeTextLimit);
    }
    CloseNotice();
    // Given the popup's parent where there is one, so the notice is not a child of the popup and
    // must be removed separately.
    NoticePopUpUI* notice = NoticePopUpUI::Load(StoryMode::Text("ui_notice_common_title"), text, true,
                                                getParent() ? getParent() : this);
    // Without a notice the buttons stay enabled and no answer is awaited, so the player can press
    // again.
    if (notice == nullptr) return;
    notice->SetOwnerPolled(true);
    // The popup keeps its own reference, because Update goes on reading the pressed button from
    // this pointer.
    engine::safeAssign(m_notice, notice);
    // The buttons stay off until the player cancels; after OK it is up to the target how things go
    // on.
    SetEnableButton(false);
    m_waitingAnswer = true;
}
