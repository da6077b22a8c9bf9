/*
 * Runs two reward popups whose nodes come from a layout: each constructor registers its member
 * pointers by name, and the layout reader then fills them through assignMember. The owner calls
 * Load, then SetPopUp on the alert or Set on the completion popup to choose the pictures and
 * texts. From there control passes to the player: a touch or the back key ends the alert, the OK
 * button ends the other. Both endings only set m_closed and hide the layer, so the popup stays in
 * the scene until its owner has polled IsClosed.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedRewardPopups.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Scans the declared members in order and returns the first with that name, or null for a name
// that was never declared. The list hands out const nodes, hence the cast for callers that need to
// change them.
engine::Node* FindMember(const MemberTable& members, const std::string& name) {
    for (const auto& member : members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

}  // namespace

// ---- the reward alert

LobbyDadivedPopupAlert::LobbyDadivedPopupAlert() {
    // Each name must match the one assignMember receives from the layout, because Bind looks
    // members up by it. No other code in the class sets these pointers, so one left out here stays
    // null.
    m_members.Add("_nRewardDice", _nRewardDice);
    m_members.Add("_sRewardDice", _sRewardDice);
    m_members.Add("_sRewardDiceRandom", _sRewardDiceRandom);
    m_members.Add("_nRewardCard", _nRewardCard);
    m_members.Add("_cardBGSprite", _cardBGSprite);
    m_members.Add("_cardSprite", _cardSprite);
    m_members.Add("_cardFrameSprite", _cardFrameSprite);
    m_members.Add("_cardNameLabel", _cardNameLabel);
    m_members.Add("_cardLevelShadowLabel", _cardLevelShadowLabel);
    m_members.Add("_cardLevelLabel", _cardLevelLabel);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_nRewardMoney", _nRewardMoney);
    m_members.Add("_sRewardMoney", _sRewardMoney);
    m_members.Add("_vRewardMoneyValue", _vRewardMoneyValue);
    m_members.Add("_tDescription", _tDescription);
}

// Gives a popup without the touch setup, which is done in Load alone.
LobbyDadivedPopupAlert* LobbyDadivedPopupAlert::create() {
    return CreateScreen(new LobbyDadivedPopupAlert());
}

LobbyDadivedPopupAlert* LobbyDadivedPopupAlert::Load(engine::Node* owner) {
    LobbyDadivedPopupAlert* popup = ReadScreen<LobbyDadivedPopupAlert>(kLoaderName, kLayoutFile, owner);
    if (popup != nullptr) {
        // The mode and priority are in place before touch is switched on. A failed read skips all
        // of this and the caller gets null.
        popup->setTouchMode(engine::TouchMode::OneByOne);
        popup->setTouchPriority(kTouchPriority);
        popup->setTouchEnabled(true);
    }
    return popup;
}

LobbyDadivedPopupAlert::~LobbyDadivedPopupAlert() {
    m_members.ReleaseAll();
}

bool LobbyDadivedPopupAlert::init() {
    if (!engine::Layer::init()) return false;
    // Without the keypad switched on, keyBackClicked would not be delivered to this layer.
    setKeypadEnabled(true);
    return true;
}

bool LobbyDadivedPopupAlert::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Members meant for another target are turned down before the table is asked, so a name that
    // happens to match cannot overwrite a pointer here.
    return target == this && m_members.Bind(name, node);
}

engine::Node* LobbyDadivedPopupAlert::GetNode(const std::string& name) const {
    return FindMember(m_members, name);
}

void LobbyDadivedPopupAlert::SetPopUp(int kind, int id, bool allClear) {
    // Everything is hidden first, so a second call with another kind does not leave the earlier
    // reward showing. A kind other than kCube or kDice ends with all four hidden and the
    // description unchanged.
    for (engine::Node* node :
         {_nRewardCard, _nRewardDice, _nRewardMoney, static_cast<engine::Node*>(_vRewardMoneyValue)})
        StoryMode::Show(node, false);
    // With allClear this one text serves both kinds; otherwise each kind has its own.
    const char* after = "ui_unification_complete_after_reward_desc";
    if (kind == kCube) {
        StoryMode::Show(_nRewardMoney, true);
        const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
        const _CUBE_DATA* cube = StoryMode::RowById(cubes, id);
        // An id without a row in the cube table leaves the sprite's frame as it was; the
        // description is set either way.
        if (cube != nullptr) ResultTexts::SetFrame(_sRewardMoney, cube->image);
        StoryMode::SetLabel(_tDescription,
                            StoryMode::Text(allClear ? after : "ui_unification_reward_desc_cube"));
    } else if (kind == kDice) {
        StoryMode::Show(_nRewardDice, true);
        // Both sprites are switched in both branches, so the popup can be set again: kind 12 with
        // id 5 shows the chosen dice and hides the random one, and id 0 then swaps them.
        if (id != 0) {
            SetLobbyDiceImage(_sRewardDice, id);
            StoryMode::Show(_sRewardDice, true);
            StoryMode::Show(_sRewardDiceRandom, false);
        } else {
            StoryMode::Show(_sRewardDice, false);
            StoryMode::Show(_sRewardDiceRandom, true);
        }
        StoryMode::SetLabel(_tDescription,
                            StoryMode::Text(allClear ? after : "ui_unification_reward_desc_dice"));
    }
}

void LobbyDadivedPopupAlert::touchEnded(engine::Touch*) {
    // touchBegan claims each touch, so this runs for a touch anywhere; once closed, further
    // touches change nothing while the owner has yet to remove the popup.
    if (m_closed) return;
    m_closed = true;
    setVisible(false);
}

void LobbyDadivedPopupAlert::keyBackClicked() {
    // While a system message is up, the back key must not also close the alert beneath it.
    if (NoticePopUpUI::isExistSystemMessage) return;
    // Null is fine here because touchEnded does not use its argument.
    touchEnded(nullptr);
}

// ---- the all-unified popup

LobbyDadivedEventWin::LobbyDadivedEventWin() {
    m_members.Add("_sLord", _sLord);
    m_members.Add("_sLord2", _sLord2);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_nCardReward", _nCardReward);
    m_members.Add("_cardBGSprite", _cardBGSprite);
    m_members.Add("_cardSprite", _cardSprite);
    m_members.Add("_cardFrameSprite", _cardFrameSprite);
    m_members.Add("_cardNameLabel", _cardNameLabel);
    m_members.Add("_cardLevelShadowLabel", _cardLevelShadowLabel);
    m_members.Add("_cardLevelLabel", _cardLevelLabel);
    m_members.Add("_nCharacterUpgradeReward", _nCharacterUpgradeReward);
    m_members.Add("_sCharacterUpgradeHatReward", _sCharacterUpgradeHatReward);
    m_members.Add("_sCharacterUpgradeClothReward", _sCharacterUpgradeClothReward);
    m_members.Add("_nReward", _nReward);
    m_members.Add("_sRewardCube", _sRewardCube);
    m_members.Add("_sRewardDice", _sRewardDice);
    m_members.Add("_vRewardValue", _vRewardValue);
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_tStaticCelebration", _tStaticCelebration);
    m_members.Add("_tStaticDoChallenge", _tStaticDoChallenge);
    m_members.Add("_tCompleteRankBack", _tCompleteRankBack);
    m_members.Add("_tCompleteRank", _tCompleteRank);
}

LobbyDadivedEventWin* LobbyDadivedEventWin::create() {
    return CreateScreen(new LobbyDadivedEventWin());
}

LobbyDadivedEventWin* LobbyDadivedEventWin::Load(engine::Node* owner) {
    // Needs no touch setup like the alert's, since closing goes through the OK button's handler.
    return ReadScreen<LobbyDadivedEventWin>(kLoaderName, kLayoutFile, owner);
}

LobbyDadivedEventWin::~LobbyDadivedEventWin() {
    m_members.ReleaseAll();
}

bool LobbyDadivedEventWin::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyDadivedEventWin::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    // The string has to equal the selector name in the layout; for other names an empty handler
    // goes back.
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", LobbyDadivedEventWin::onBtn_ok);
    return {};
}

engine::Node* LobbyDadivedEventWin::GetNode(const std::string& name) const {
    return FindMember(m_members, name);
}

void LobbyDadivedEventWin::onEnter() {
    engine::Layer::onEnter();
    // These texts do not depend on the result, so they are set on entering, separately from Set.
    StoryMode::SetLabel(_tStaticCelebration, StoryMode::Text("ui_unification_complete_title"));
    StoryMode::SetLabel(_tStaticDoChallenge, StoryMode::Text("ui_unification_complete_desc"));
    SetControlButtonLabel(_btnOK, StoryMode::Text("ui_text_btnok").c_str());
}

// The kinds here are this class's own constants, 13 for a dice and 6 for a cube, not the alert's
// 12 and 7. Passing the alert's 12 would hide both reward sprites.
void LobbyDadivedEventWin::Set(int lordId, int kind, int rewardId, int record) {
    const _LORD_DATA* lord = StoryMode::LordRow(lordId);
    if (lord != nullptr) {
        SetGeneralImage(_sLord, 2, lord->resourceName);
        SetGeneralFaceImage(_sLord2, 0, lord->resourceName);
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId);
    } else {
        // With no row for the lord there is no resource name to load, so both portraits keep what
        // they had and only the costume node is hidden.
        StoryMode::Show(_nCharacterUpgrade, false);
    }
    // Each sprite's visibility is set from the kind on each call, so kind 13 shows the dice and
    // hides the cube, and a later call with 6 reverses that.
    StoryMode::Show(_sRewardDice, kind == kDice);
    StoryMode::Show(_sRewardCube, kind == kCube);
    if (kind == kDice)
        SetLobbyDiceImage(_sRewardDice, rewardId);
    else
        SetCubeImage(_sRewardCube, rewardId);
    const std::string line =
        StoryMode::FormatChecked(StoryMode::Text("ui_unification_complete_record_format"),
                                 {IntToStringComma(record)}, "ui_unification_complete_record_format");
    // Both labels get the same line and must be changed together.
    StoryMode::SetLabel(_tCompleteRank, line);
    StoryMode::SetLabel(_tCompleteRankBack, line);
}

void LobbyDadivedEventWin::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    // No guard is needed against a second press: it would only store the same values again.
    m_closed = true;
    setVisible(false);
}
