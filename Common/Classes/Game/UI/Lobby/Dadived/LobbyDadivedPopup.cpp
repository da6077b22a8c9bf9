/*
 * Fills one popup from a "conquest" row and carries it from its opening animation to its close.
 * Set has to run before the popup enters the stage, because onEnter reads the completed flag
 * stored there to choose the timeline. While that timeline plays, the animating flag holds back
 * both the OK button and the tap that closes. Every way of closing ends in Close, which the back
 * key reaches through the same two handlers as the button and the tap.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

enum Actor { kLord = 0, kGeneral = 1 };
// Values of the row's reward type columns that SetReward can draw. The numbers are matched against
// table data, so they have to keep their gaps; a type not listed here shows no reward node.
enum Reward { kLordCard = 0, kCube = 7, kElixir = 10, kFlag = 11, kMaterialCup = 13 };
constexpr int kElixirColour = 5;
constexpr int kGlazeColour = 18;

// The actor's name key and picture name: a general's own row, a lord's grade-1 row.
struct ActorInfo {
    std::string name;
    std::string picture;
};

// Both strings stay empty when the actor type is neither of the two or the row is not found. The
// callers don't test for that and go on with the empty name or picture.
ActorInfo ActorOf(const _CONQUEST_DATA& row) {
    ActorInfo info;
    if (row.actorType == kGeneral) {
        const auto* generals = DataManager::Instance()->GetTable<GeneralData>("general");
        const _GENERAL_DATA* general = StoryMode::RowById(generals, row.actorId);
        if (general != nullptr) info = {general->name, general->resourceName};
    } else if (row.actorType == kLord) {
        const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
        const _LORD_DATA* lord = lords != nullptr ? lords->GetData(row.actorId, 1) : nullptr;
        // The row is accepted only if it carries the id that was asked for, so a lookup that
        // returns another lord's row can't put a wrong name or face on the popup.
        if (lord != nullptr && lord->uniqueId == row.actorId) info = {lord->name, lord->resourceName};
    }
    return info;
}

// Climbs to the root, because a node whose own flag is visible is still off the screen when a
// parent is hidden. A null node counts as shown, so the caller tests for null first.
bool Shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

LobbyDadivedPopup::LobbyDadivedPopup() {
    // Each string has to equal the member name used in the layout file: assignMember passes the
    // layout's names to this table, and GetNode searches the same names.
    m_members.Add("_btnOk", _btnOk);
    m_members.Add("_tDescription", _tDescription);
    m_members.Add("_tFortressName", _tFortressName);
    m_members.Add("_tFortressNameBack", _tFortressNameBack);
    m_members.Add("_tRewardDesc", _tRewardDesc);
    m_members.Add("_nCardReward", _nCardReward);
    m_members.Add("_sFace", _sFace);
    m_members.Add("_cardBGSprite", _cardBGSprite);
    m_members.Add("_cardFrameSprite", _cardFrameSprite);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_cardNameLabel", _cardNameLabel);
    m_members.Add("_cardLevelShadowLabel", _cardLevelShadowLabel);
    m_members.Add("_cardLevelLabel", _cardLevelLabel);
    m_members.Add("_tCardCount", _tCardCount);
    m_members.Add("_nReward", _nReward);
    m_members.Add("_sReward", _sReward);
    m_members.Add("_vRewardValue", _vRewardValue);
    m_members.Add("_nCubeName", _nCubeName);
    m_members.Add("_tCubeName", _tCubeName);
    m_members.Add("_nDoChallenge", _nDoChallenge);
    m_members.Add("_tStaticDoChallenge", _tStaticDoChallenge);
    m_members.Add("_tStaticDoChallengeBack", _tStaticDoChallengeBack);
    m_members.Add("_layerGradientProgress", _layerGradientProgress);
    m_members.Add("_tProgress", _tProgress);
    m_members.Add("_tRegionComplete", _tRegionComplete);
    m_members.Add("_tStaticGuideMailBox", _tStaticGuideMailBox);
    m_members.Add("_sGeneral", _sGeneral);
    m_members.Add("_sGeneral2", _sGeneral2);
}

LobbyDadivedPopup* LobbyDadivedPopup::create() {
    return CreateScreen(new LobbyDadivedPopup());
}

LobbyDadivedPopup* LobbyDadivedPopup::Load(engine::Node* owner) {
    LobbyDadivedPopup* popup = ReadScreen<LobbyDadivedPopup>(kLoaderName, kLayoutFile, owner);
    if (popup != nullptr) {
        // One-by-one mode hands over single touches, which lets touchBegan decide for each whether
        // the popup claims it. This is done here and not in init, so create() alone does not apply
        // these settings.
        popup->setTouchMode(engine::TouchMode::OneByOne);
        popup->setTouchPriority(kTouchPriority);
        popup->setTouchEnabled(true);
    }
    return popup;
}

LobbyDadivedPopup::~LobbyDadivedPopup() {
    m_members.ReleaseAll();
}

bool LobbyDadivedPopup::init() {
    if (!engine::Layer::init()) return false;
    // Without this the back key would not arrive at keyBackClicked.
    setKeypadEnabled(true);
    return true;
}

bool LobbyDadivedPopup::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // A name meant for another object is refused before the table sees it, so a nested layout with
    // an equal member name can't overwrite this popup's pointer.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyDadivedPopup::resolveControlHandler(engine::Ref* target,
                                                                  const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", LobbyDadivedPopup::onBtn_ok);
    return {};
}

void LobbyDadivedPopup::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the manager that comes with the popup's own root is kept, since onEnter looks for its
    // timelines there.
    if (node != this) return;
    m_animations = animations;
}

engine::Node* LobbyDadivedPopup::GetNode(const std::string& name) const {
    // A linear search over the declared names, with null for an unknown one. The table hands out
    // const pointers, hence the cast.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::Label* LobbyDadivedPopup::GetLabel(const std::string& name) const {
    // The cast also gives null for a name that is declared but belongs to a node of another type,
    // such as "_btnOk".
    return dynamic_cast<engine::Label*>(GetNode(name));
}

void LobbyDadivedPopup::onEnter() {
    engine::Layer::onEnter();
    const std::string challenge = StoryMode::Text("ui_unification_do_challenge_desc");
    StoryMode::SetLabel(_tStaticDoChallenge, challenge);
    StoryMode::SetLabel(_tStaticDoChallengeBack, challenge);
    StoryMode::SetLabel(_tStaticGuideMailBox, StoryMode::Text("ui_unification_check_your_mailbox"));
    SetControlButtonLabel(_btnOk, StoryMode::Text("ui_text_btnok").c_str());
    // Read once, here: a later Set with another completed value changes how taps are handled but
    // does not start the other timeline.
    const std::string timeline = m_completed ? "complete" : "open";
    // Raised before the timeline starts, and the callback is installed before it too, so a
    // sequence that finishes at once still leaves the flag lowered.
    m_animating = true;
    if (m_animations != nullptr) {
        m_animations->setCompletedCallback([this](const std::string&) { m_animating = false; });
        if (m_animations->runSequence(timeline)) return;
    }
    // Reached when there is no animation manager or the timeline can't be run. No callback will
    // come then, and a flag left up would keep OK and taps blocked for good.
    m_animating = false;
}

void LobbyDadivedPopup::onExit() {
    // The callback captures a bare this pointer, so it is dropped before the popup leaves the
    // stage and may be destroyed.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

void LobbyDadivedPopup::Set(int region, int progress, bool secondReward, bool completed, bool showChallenge) {
    // The form, the region and the challenge note are set before the row is checked, so they hold
    // even for a region that is not in the table.
    m_completed = completed;
    m_region = region;
    const auto* table = DataManager::Instance()->GetTable<ConquestData>("conquest");
    const _CONQUEST_DATA* row = StoryMode::RowById(table, region);
    StoryMode::Show(_nDoChallenge, showChallenge);
    if (row == nullptr) return;
    const std::string name = row->name;
    StoryMode::SetLabel(_tFortressName, name);
    StoryMode::SetLabel(_tFortressNameBack, name);
    SetMissionDescription(*row);
    SetReward(*row, secondReward);
    SetProgress(progress, row->goal);
    // Both pictures are of the same actor, so the row is resolved once and its picture name used
    // twice.
    const ActorInfo actor = ActorOf(*row);
    SetGeneralImage(_sGeneral, 2, actor.picture);
    SetGeneralFaceImage(_sGeneral2, 0, actor.picture);
}

// Picks a text key and, with it, one of two argument lists, then formats at the end. A mission of
// type 0 with values 3 and 5 and goal 10 passes {3, 5, name, 10}; type 6 with a third value of 2
// passes {2, name, 10}.
std::string LobbyDadivedPopup::MissionText(const _CONQUEST_DATA& row) {
    const std::string n = ActorOf(row).name;
    const int p5 = row.missionValue[0], p6 = row.missionValue[1], p7 = row.missionValue[2], g = row.goal;
    // An actor type other than general takes the lord texts in the cases that have both.
    const bool general = row.actorType == kGeneral;
    const char* key = nullptr;
    bool lordForm = false;  // P5, P6, N, G; otherwise P7, N, G
    switch (row.missionType) {
        case 0:
            key = "mission_format_lord_win";
            lordForm = true;
            break;
        case 1:
            // This text takes the name and the goal only, which fits neither shared argument list,
            // so it is formatted and returned here.
            if (row.flag8) {
                const std::string format = StoryMode::Text("mission_format_promote_general_occupy");
                return StoryMode::FormatChecked(format, {n, g}, "mission_format_promote_general_occupy");
            }
            key = "mission_format_general_occupy";
            break;
        case 2:
            // Types 2 to 5 have a text for each actor. The key and lordForm have to switch
            // together, since the lord texts are given four values and the general ones three.
            key = general ? "mission_format_general_import_fortress" : "mission_format_lord_import_fortress";
            lordForm = !general;
            break;
        case 3:
            key = general ? "mission_format_general_bankruptcy" : "mission_format_lord_bankruptcy";
            lordForm = !general;
            break;
        case 4:
            key = general ? "mission_format_general_king_fortress" : "mission_format_lord_king_fortress";
            lordForm = !general;
            break;
        case 5:
            key = general ? "mission_format_general_nearthree_fortress"
                          : "mission_format_lord_nearthree_fortress";
            lordForm = !general;
            break;
        case 6:
            key = "mission_format_general_mantoman_win";
            break;
        case 7:
            key = "mission_format_general_defence_fortress";
            break;
        default:
            // Returning here keeps the null key away from the text lookup below.
            return "";
    }
    const std::string format = StoryMode::Text(key);
    if (lordForm) return StoryMode::FormatChecked(format, {p5, p6, n, g}, key);
    return StoryMode::FormatChecked(format, {p7, n, g}, key);
}

void LobbyDadivedPopup::SetMissionDescription(const _CONQUEST_DATA& row) {
    SetShadowLabel(_tDescription, MissionText(row).c_str(), engine::Size(0.0f, 0.0f), 1.0f, 1.0f);
    const std::string name = row.name;
    // Filled in both forms of the popup; the completed flag is not consulted here.
    StoryMode::SetLabel(_tRegionComplete,
                        StoryMode::FormatChecked(StoryMode::Text("ui_unification_regeion_desc"), {name},
                                                 "ui_unification_regeion_desc"));
    StoryMode::SetLabel(_tFortressName, name);
}

void LobbyDadivedPopup::SetReward(const _CONQUEST_DATA& row, bool secondReward) {
    // Type, id and amount switch as one set, because an id is meaningful only with the type from
    // the same set.
    const int kind = secondReward ? row.reward2Type : row.rewardType;
    const int id = secondReward ? row.reward2Id : row.rewardId;
    const int amount = secondReward ? row.reward2Amount : row.rewardAmount;
    // Everything is hidden first and each case shows what it needs, so a second call with another
    // type leaves nothing of the earlier reward behind.
    StoryMode::Show(_nCardReward, false);
    StoryMode::Show(_nReward, false);
    StoryMode::Show(_nCubeName, false);
    // An amount of 5 reads "x5"; 1 or less shows no count.
    StoryMode::Show(_vRewardValue, amount >= 2);
    if (amount >= 2) StoryMode::SetLabel(_vRewardValue, "x" + std::to_string(amount));
    // A table names its frame with or without the ".png".
    auto frame = [this](const std::string& name) { ResultTexts::SetFrame(_sReward, name); };
    switch (kind) {
        case kLordCard: {
            const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
            const _LORD_DATA* lord = StoryMode::RowById(lords, id);
            // Leaves before the card node is shown, so an unknown lord id gives no card at all
            // rather than the layout's sample one.
            if (lord == nullptr) return;
            StoryMode::Show(_nCardReward, true);
            StoryMode::SetLabel(_cardNameLabel, lord->name);
            // The card is always drawn at level 1. Label and shadow need the same text, while the
            // grade colour goes to the front label only.
            StoryMode::SetLabel(_cardLevelLabel, "1");
            StoryMode::SetLabel(_cardLevelShadowLabel, "1");
            if (_cardLevelLabel != nullptr) _cardLevelLabel->setColor(GetGradeColor(lord->grade));
            SetLordDeckImage(_sFace, _cardBGSprite, _cardFrameSprite, lord->resourceName, lord->grade);
            SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, id,
                                   210.0f);
            // The card has its own counter, written for every amount, 1 included.
            StoryMode::SetLabel(_tCardCount, IntToAmountString(amount));
            return;
        }
        case kCube: {
            StoryMode::Show(_nReward, true);
            // Takes back the count that may have been switched on above: a cube is described by
            // its name instead.
            StoryMode::Show(_vRewardValue, false);
            const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
            const _CUBE_DATA* cube = StoryMode::RowById(cubes, id);
            if (cube == nullptr) return;
            frame(cube->image);
            StoryMode::Show(_nCubeName, true);
            StoryMode::SetLabel(_tCubeName, cube->name);
            return;
        }
        // From this case on the reward id is not read; the type alone decides the picture.
        case kElixir:
            StoryMode::Show(_nReward, true);
            frame("icon_reward_pill.png");
            SetItemBMFontColor(_vRewardValue, kElixirColour);
            return;
        case kFlag:
            StoryMode::Show(_nReward, true);
            frame("icon_reward_flag.png");
            return;
        case kMaterialCup:
            StoryMode::Show(_nReward, true);
            frame("icon_reward_glaze.png");
            SetItemBMFontColor(_vRewardValue, kGlazeColour);
            return;
        default:
            return;
    }
}

void LobbyDadivedPopup::SetProgress(int progress, int goal) {
    StoryMode::SetLabel(_tProgress, StoryMode::FormatChecked(StoryMode::Text("format_progress"),
                                                             {progress, goal}, "format_progress"));
    // The bar is optional, but the text above is written either way.
    if (_layerGradientProgress == nullptr) return;
    _layerGradientProgress->setVisible(progress != 0);
    // A goal of 0 would leave the scale undefined: the bar then shows full.
    if (progress != 0)
        _layerGradientProgress->setScaleX(goal > 0 ? static_cast<float>(progress) / static_cast<float>(goal)
                                                   : 1.0f);
}

void LobbyDadivedPopup::Close() {
    // A second close, for example the back key after a tap, changes nothing.
    if (m_closed) return;
    m_closed = true;
    setVisible(false);
}

void LobbyDadivedPopup::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    // Only the animation holds OK back; neither the completed form nor the tap block matters here.
    if (m_animating) return;
    Close();
}

bool LobbyDadivedPopup::touchBegan(engine::Touch* touch) {
    // A touch on the OK button is the button's own.
    return !(touch != nullptr && _btnOk != nullptr && _btnOk->isEnabled() && Shown(_btnOk) &&
             _btnOk->isTouchInside(touch));
}

void LobbyDadivedPopup::touchEnded(engine::Touch*) {
    // The touch itself is not used, which is why keyBackClicked can pass null.
    if (m_completed || m_animating || m_tapCloseBlocked) return;
    Close();
}

void LobbyDadivedPopup::keyBackClicked() {
    // While a system message is up, the back key must not close the popup beneath it.
    if (NoticePopUpUI::isExistSystemMessage) return;
    // An enabled OK button makes the key act as a press on it, even where taps are blocked.
    // Otherwise the key follows the rules for a tap, so the completed form stays open.
    if (_btnOk != nullptr && _btnOk->isEnabled())
        onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    else
        touchEnded(nullptr);
}
