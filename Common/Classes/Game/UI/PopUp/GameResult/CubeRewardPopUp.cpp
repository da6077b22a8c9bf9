/*
 * Shows either the reward drawn from a cube or a cube won as a prize, and closes on OK or the back
 * key. SetPopUp and SetMultiRewardPopUp fill the same layout in different ways and both finish in
 * RunTimeline; the callback installed by onLayoutLoaded then sets m_timelineEnded, which the back
 * key waits for. The popup claims touches itself and relays them to the OK button, whose handler
 * leads to Close. For a prize, Close or onExit clears the session's pending flag, with m_closed
 * keeping the two from both doing it. ResultCubePrize picks the cube and opens the popup on the
 * play layer.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Manager/PopUpManager.h"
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

constexpr const char* kLobbyTimeline = "BattlePopupEvent";
constexpr const char* kPrizeTimeline = "BattlePopupResult";
constexpr int kSoundConfirm = 0;

// Ties a reward kind to its picture and to the colour of the amount. Rows are found by comparing
// kind, not by position, since the kinds jump from 2 to 9.
struct IconKind {
    int kind;
    const char* picture;
    int color;  // EItemColorType::Type, -1 = none
};

// The cube table's reward kinds shown with an icon and an amount.
constexpr IconKind kIconKinds[] = {
    {0, "icon_reward_coin.png", 1},    {1, "icon_reward_cash.png", 0},  {2, "icon_reward_mandu.png", 2},
    {9, "icon_reward_peach.png", 4},   {10, "icon_reward_pill.png", 5}, {11, "icon_reward_flag.png", -1},
    {12, "icon_reward_glaze.png", 18}, {13, "icon_reward_jade.png", 3},
};
// Kinds 3, 4 and 5 have their own branches in SetPopUp. These run only when the icon table has no
// match, so adding one of them to the table would bypass its branch.
constexpr int kKindLord = 3;
constexpr int kKindLordPack = 4;
constexpr int kKindCube = 5;
constexpr int kKindFlag = 11;

// Gives null when the table is not loaded; the callers also check the row itself before using it.
const _CUBE_DATA* CubeRow(int row) {
    const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
    return cubes != nullptr ? cubes->GetData(row) : nullptr;
}

}  // namespace

// The new popup is handed to the autorelease pool, so a caller that wants to keep it must retain
// it or add it to a parent. If init fails it is deleted directly, before the pool knows of it.
CubeRewardPopUp* CubeRewardPopUp::create() {
    auto* popup = new CubeRewardPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The bound members are owned references, so a member added to assignMember needs its release here
// too.
CubeRewardPopUp::~CubeRewardPopUp() {
    engine::safeRelease(_okButton);
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tTitle_s);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_nCardReward);
    engine::safeRelease(_cardBGSprite);
    engine::safeRelease(_cardSprite);
    engine::safeRelease(_cardFrameSprite);
    engine::safeRelease(_cardNameLabel);
    engine::safeRelease(_cardLevelShadowLabel);
    engine::safeRelease(_cardLevelLabel);
    engine::safeRelease(_nCharacterUpgrade);
    engine::safeRelease(_sCharacterUpgradeHat);
    engine::safeRelease(_sCharacterUpgradeCloth);
    engine::safeRelease(_nReward);
    engine::safeRelease(_sReward);
    engine::safeRelease(_vRewardValue);
    engine::safeRelease(_vRewardCube);
    engine::safeRelease(_sCube);
}

bool CubeRewardPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    setKeypadEnabled(true);
    // Every touch comes here first and goes on to the OK button only.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(true);
    return true;
}

void CubeRewardPopUp::onEnter() {
    PopUpBase::onEnter();
    SetControlButtonLabel(_okButton, ResultTexts::Text("ui_text_btnok").c_str());
}

void CubeRewardPopUp::onExit() {
    // The callback holds a bare pointer to this popup, so it is dropped before the popup leaves
    // the screen.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    // A prize that leaves the screen without OK must not keep the end of the match waiting.
    if (m_multiPrize && !m_closed) {
        // Marks the popup as closed too, so a later Close does not clear the flag a second time.
        m_closed = true;
        ResultSession::Get()->SetResultPending(false);
    }
    PopUpBase::onExit();
}

// Resets m_timelineEnded before starting. If the timeline cannot start, no completion will arrive,
// so the flag is set at once; otherwise the back key would stay blocked.
void CubeRewardPopUp::RunTimeline(const char* name) {
    m_timelineEnded = false;
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->runSequence(name)) {
        engine::logWarning("CubeRewardPopUp: timeline %s cannot run", name);
        m_timelineEnded = true;
    }
}

// Swaps the amount label for the name label, which share the role of describing the reward
// picture. SetPopUp may already have written an amount; hiding that label keeps the two from
// showing together.
void CubeRewardPopUp::ShowName(const std::string& name) {
    ResultTexts::SetVisible(_vRewardValue, false);
    ResultTexts::SetVisible(_vRewardCube, true);
    ResultTexts::SetLabel(_vRewardCube, name);
    if (_vRewardCube != nullptr) _vRewardCube->setFontSize(kNameFontSize);
}

// The reward comes from the lobby service, while cubeRow only supplies the description and the
// picture of the opened cube. The general labels are set first and the branch for the reward's
// kind then changes what differs.
void CubeRewardPopUp::SetPopUp(int cubeRow) {
    const CubeOpenReward reward = RewardServices::Lobby()->GetCubeReward();
    const _CUBE_DATA* cube = CubeRow(cubeRow);
    const std::string title = ResultTexts::Text("cube_open_popup_title");
    ResultTexts::SetLabel(_tTitle, title);
    ResultTexts::SetLabel(_tTitle_s, title);
    std::string description;
    if (cube != nullptr) {
        for (const _CUBE_REWARD& entry : cube->rewards) {
            // Kind, id and amount must all agree, because one cube may list the same kind several
            // times. With entries (0, 0, 100) and (0, 0, 500), a reward of kind 0, id 0 and amount
            // 500 takes the second text. Without a match the description stays empty.
            if (entry.kind == reward.kind && entry.id == reward.id && entry.amount == reward.amount) {
                description = entry.text;
                break;
            }
        }
    }
    ResultTexts::SetVisible(_vRewardCube, false);
    ResultTexts::SetVisible(_nCardReward, false);
    ResultTexts::SetVisible(_tDescription, true);
    ResultTexts::SetLabel(_tDescription, description);
    if (cube != nullptr) ResultTexts::SetFrame(_sCube, cube->image);
    ResultTexts::SetLabel(_vRewardValue, "x" + IntToString(reward.amount));

    bool iconShown = false;
    // Kind 9, for example, gets the peach picture and colour 4. Kind 11 has colour -1, so its
    // amount keeps the label's colour, and its picture is drawn at half scale.
    for (const IconKind& k : kIconKinds) {
        if (k.kind != reward.kind) continue;
        iconShown = true;
        ResultTexts::SetFrame(_sReward, k.picture);
        if (k.color >= 0) SetItemBMFontColor(_vRewardValue, k.color);
        if (k.kind == kKindFlag && _sReward != nullptr) _sReward->setScale(0.5f);
    }
    // A kind known neither here nor in the table, such as 7, keeps the picture already in the
    // layout and shows its amount.
    if (!iconShown) {
        if (reward.kind == kKindLord) {
            const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
            // If the lord row is missing, the card's texts and pictures stay as the layout has
            // them, yet the card node still replaces the reward node below.
            if (const _LORD_DATA* lord = lords != nullptr ? lords->GetData(reward.id) : nullptr) {
                ResultTexts::SetLabel(_cardNameLabel, lord->name);
                ResultTexts::SetLabel(_cardLevelLabel, "1");
                ResultTexts::SetLabel(_cardLevelShadowLabel, "1");
                if (_cardLevelLabel != nullptr) _cardLevelLabel->setColor(GetGradeColor(lord->grade));
                SetLordDeckImage(_cardSprite, _cardBGSprite, _cardFrameSprite, lord->resourceName,
                                 lord->grade);
                SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth,
                                       reward.id, kCardHeight);
            }
            ResultTexts::SetVisible(_nReward, false);
            ResultTexts::SetVisible(_nCardReward, true);
        } else if (reward.kind == kKindLordPack) {
            ShowName(description);
            // The pack's id is part of the picture name: id 2 gives "icon_reward_card_2.png".
            ResultTexts::SetFrame(_sReward, "icon_reward_card_" + IntToString(reward.id) + ".png");
        } else if (reward.kind == kKindCube) {
            const _CUBE_DATA* prize = CubeRow(reward.id);
            if (prize != nullptr) {
                ResultTexts::SetFrame(_sReward, prize->image);
                ShowName(prize->name);
            } else {
                // An empty name still hides the amount, so an unknown cube does not appear as a
                // bare "x1".
                ShowName(std::string());
            }
        }
    }
    RunTimeline(kLobbyTimeline);
}

// Setting m_multiPrize makes Close and onExit clear the session's pending flag; this method does
// not raise that flag itself. Unlike in SetPopUp, the cube's picture goes into the reward sprite,
// because here the cube is the reward. An unknown row leaves the picture alone and gives an empty
// name.
void CubeRewardPopUp::SetMultiRewardPopUp(int cubeRow, bool firstPlay) {
    m_multiPrize = true;
    const _CUBE_DATA* cube = CubeRow(cubeRow);
    const std::string name = cube != nullptr ? cube->name : std::string();
    if (cube != nullptr) ResultTexts::SetFrame(_sReward, cube->image);
    ResultTexts::SetVisible(_tDescription, true);
    const std::string title =
        ResultTexts::Text(firstPlay ? "cubereward_popup_title_reward" : "cubereward_popup_title_win");
    ResultTexts::SetLabel(_tTitle, title);
    ResultTexts::SetLabel(_tTitle_s, title);
    const std::string description =
        ResultTexts::Format(firstPlay ? "cube_reward_first_play" : "cube_reward_win", name);
    ShowName(name);
    ResultTexts::SetLabel(_tDescription, description);
    RunTimeline(kPrizeTimeline);
}

// m_closed is set first, so pressing OK and the back key together closes once, and the onExit that
// follows finds the pending flag already dealt with.
void CubeRewardPopUp::Close() {
    if (m_closed) return;
    m_closed = true;
    if (m_multiPrize) ResultSession::Get()->SetResultPending(false);
    SetPayload(GetCloseCode());
    SoundManager::Instance()->PlayEffectSound(kSoundConfirm);
    doClose();
}

// Does not look at m_timelineEnded, so OK can close the popup while the timeline is still running.
void CubeRewardPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    Close();
}

void CubeRewardPopUp::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage || !m_timelineEnded) return;
    Close();
}

// Returns true even for a touch beside the button, which keeps it from what lies below.
// m_okTouched records whether OK accepted the touch, and the later touch events are passed on only
// in that case.
bool CubeRewardPopUp::touchBegan(engine::Touch* touch) {
    m_okTouched = _okButton != nullptr && _okButton->touchBegan(touch);
    return true;
}

void CubeRewardPopUp::touchMoved(engine::Touch* touch) {
    if (m_okTouched && _okButton != nullptr) _okButton->touchMoved(touch);
}

void CubeRewardPopUp::touchEnded(engine::Touch* touch) {
    if (!m_okTouched || _okButton == nullptr) return;
    // Cleared before the button runs, since its handler may close the popup.
    m_okTouched = false;
    retain();  // OK closes the popup
    _okButton->touchEnded(touch);
    release();
}

void CubeRewardPopUp::touchCancelled(engine::Touch* touch) {
    if (!m_okTouched || _okButton == nullptr) return;
    m_okTouched = false;
    _okButton->touchCancelled(touch);
}

// Links layout nodes to members by name, so the strings must match the layout exactly. A name that
// no line takes ends in false. Keep the list in step with the destructor and GetDeclaredMembers.
bool CubeRewardPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_okButton", _okButton);
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tTitle_s", _tTitle_s);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_nCardReward", _nCardReward);
    LAYOUT_BIND_MEMBER(this, "_cardBGSprite", _cardBGSprite);
    LAYOUT_BIND_MEMBER(this, "_cardSprite", _cardSprite);
    LAYOUT_BIND_MEMBER(this, "_cardFrameSprite", _cardFrameSprite);
    LAYOUT_BIND_MEMBER(this, "_cardNameLabel", _cardNameLabel);
    LAYOUT_BIND_MEMBER(this, "_cardLevelShadowLabel", _cardLevelShadowLabel);
    LAYOUT_BIND_MEMBER(this, "_cardLevelLabel", _cardLevelLabel);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    LAYOUT_BIND_MEMBER(this, "_nReward", _nReward);
    LAYOUT_BIND_MEMBER(this, "_sReward", _sReward);
    LAYOUT_BIND_MEMBER(this, "_vRewardValue", _vRewardValue);
    LAYOUT_BIND_MEMBER(this, "_vRewardCube", _vRewardCube);
    LAYOUT_BIND_MEMBER(this, "_sCube", _sCube);
    return false;
}

engine::Control::Handler CubeRewardPopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", CubeRewardPopUp::onBtn_ok);
    // Other handler names get an empty handler.
    return {};
}

void CubeRewardPopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // The call may concern another node; only the popup's own layout may set up the button and the
    // callback.
    if (node != this) return;
    // The popup hands touches to OK itself.
    if (_okButton != nullptr) _okButton->setTouchEnabled(false);
    if (animations != nullptr) {
        animations->setCompletedCallback([this](const std::string& name) {
            // Other sequences that complete do not unlock the back key, so a new opening timeline
            // has to be added here.
            if (name == kLobbyTimeline || name == kPrizeTimeline) m_timelineEnded = true;
        });
    }
}

// Lists the same names as assignMember, each with its current pointer; a null entry means that the
// member is not bound.
IBoundMemberList::Members CubeRewardPopUp::GetDeclaredMembers() const {
    return {{"_okButton", _okButton},
            {"_tTitle", _tTitle},
            {"_tTitle_s", _tTitle_s},
            {"_tDescription", _tDescription},
            {"_nCardReward", _nCardReward},
            {"_cardBGSprite", _cardBGSprite},
            {"_cardSprite", _cardSprite},
            {"_cardFrameSprite", _cardFrameSprite},
            {"_cardNameLabel", _cardNameLabel},
            {"_cardLevelShadowLabel", _cardLevelShadowLabel},
            {"_cardLevelLabel", _cardLevelLabel},
            {"_nCharacterUpgrade", _nCharacterUpgrade},
            {"_sCharacterUpgradeHat", _sCharacterUpgradeHat},
            {"_sCharacterUpgradeCloth", _sCharacterUpgradeCloth},
            {"_nReward", _nReward},
            {"_sReward", _sReward},
            {"_vRewardValue", _vRewardValue},
            {"_vRewardCube", _vRewardCube},
            {"_sCube", _sCube}};
}

bool ResultCubePrize::OpenOnPlayLayer() const {
    if (!IsWon()) return false;
    engine::Node* layer = ResultSession::Get()->GetPlayLayer();
    // With no play layer the popup manager is not asked at all. The cast turns a popup of another
    // type into null, so both cases end in the same warning and return false.
    auto* cube = layer != nullptr
                     ? dynamic_cast<CubeRewardPopUp*>(
                           PopUpManager::Instance()->GetSpecificTypePopUp(CubeRewardPopUp::kKind, layer))
                     : nullptr;
    if (cube == nullptr) {
        engine::logWarning("match result: the cube reward could not be shown");
        return false;
    }
    // The win cube comes first: with winCube 3 and firstPlayCube 5, row 3 is shown with the win
    // texts and row 5 is not shown.
    if (winCube != 0) {
        cube->SetMultiRewardPopUp(winCube, false);
    } else {
        cube->SetMultiRewardPopUp(firstPlayCube, true);
    }
    // The popup is filled before it is attached to the layer.
    cube->setParentWithDefaultPosition(layer);
    return true;
}
