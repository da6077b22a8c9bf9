/*
 * Drives one seat's panel in the match HUD: soldiers, rank, lord, items, artifice tag, speech
 * bubble, emoticons and the join, exit and auto-play buttons. Load binds the layout's nodes and
 * stores the UI position, then InitItem fills the panel from the player's data, builds the nested
 * widgets and starts the per-frame item check. After that m_state decides which timelines and turn
 * light apply, and onTimelineEnded finishes what a timeline began. Button presses go out through
 * HudSession, which must be set before InitItem. SetColor reads the colour that InitItem stores,
 * so it belongs after it.
 */
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/InGame/InGameEmoticon.h"
#include "Common/Classes/Game/UI/InGame/InGameUISpeech.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {
constexpr float kEmoticonTick = 1.0f;
// Counted in calls of callBackEmoticon, which come once per kEmoticonTick.
constexpr int kCoolDownTicks = 3;
constexpr int kPanelZOrderWithPopUp = 6;
constexpr int kGeneralInfoZOrder = 5;
constexpr int kButtonSound = 1;
constexpr std::uint8_t kDeadPictureOpacity = 80;
constexpr std::uint8_t kDeadNameOpacity = 100;
constexpr std::uint8_t kDeadNumberOpacity = 50;
const engine::Color3B kGrey(128, 128, 128);

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

bool IsShown(const engine::Node* node) {
    return node != nullptr && node->isVisible();
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // Id 0 stands for no lord and is not looked up. Callers must be ready for null, which InitItem
    // turns into grade 0.
    return lords != nullptr && lordId != 0 ? lords->GetData(lordId) : nullptr;
}

// The artifices the local player's tag names.
const char* ArtificeNameKey(int artificeId) {
    // An id outside this list gives null, and UpdateArtificeTag then writes an empty name.
    switch (artificeId) {
        case 1:
            return "artifice_name_invalidate";
        case 2:
            return "artifice_name_impregnable";
        case 3:
            return "artifice_name_bluff";
        case 13:
            return "artifice_name_revival";
        case 15:
            return "artifice_name_absolutedefence";
        case 16:
            return "artifice_name_fireguard";
        default:
            return nullptr;
    }
}

bool IsMultiplayer(int gameType) {
    return gameType == 2 || gameType == 3;
}
}  // namespace

InGameUiItem* InGameUiItem::create() {
    return Autoreleased(new InGameUiItem());
}

std::string InGameUiItem::LayoutFileOf(int uiPosition) {
    // Positions count from 0 and the layout files from 1, so position 0 loads
    // "common/ccbi/Z_IngameUiMain1.ccbi".
    return "common/ccbi/Z_IngameUiMain" + std::to_string(uiPosition + 1) + ".ccbi";
}

InGameUiItem* InGameUiItem::Load(engine::Ref* owner, int uiPosition) {
    const std::string file = LayoutFileOf(uiPosition);
    InGameUiItem* item = LoadAs<InGameUiItem>(kLoaderName, file.c_str(), owner);
    // The position is stored after the layout has been read, so code that runs during loading
    // cannot rely on it. InitItem later hands it to the speech bubble to pick the side.
    if (item != nullptr) item->m_uiPosition = uiPosition;
    return item;
}

InGameUiItem::~InGameUiItem() {
    // The nested widgets go first, while the container nodes they were added to are still retained
    // by this panel.
    ReleaseWidgets();
    // The slots are grouped by pointer type because a braced list in a range loop needs elements
    // of one type. A member newly bound in assignMember needs its entry in the matching list here,
    // or its reference is kept for good.
    for (engine::Node** slot :
         {&_nTurnA, &_nTurnB, &_nPlayer, &_nItem[0], &_nItem[1], &_nItem[2], &_nStrategy, &_nSpeech, &_nLord,
          &_nDice, &_nCup, &_nAutoPlay, &_nEmoticon, &_nEmoticonBtn, &_nGeneralInfo, &_nCountDown,
          &_nTurnLightShort, &_nTurnLightFull})
        engine::safeRelease(*slot);
    for (engine::Label** slot :
         {&_vMilitary, &_vMilitaryA, &_vTotalMilitary, &_tTotalMilitary, &_vPlayerName, &_vRank, &_vRank_s})
        engine::safeRelease(*slot);
    for (engine::Sprite** slot :
         {&_sFlagA, &_sFlagB, &_flagFrame, &_sGeneralImage, &_sCharacterUpgradeHat, &_sCharacterUpgradeCloth,
          &_sEmblem, &_sGrade, &_sDice, &_sCup, &_sNoDice, &_sNoCup, &_sCheckAuto, &_sFrameColor_a,
          &_sFrameColor, &_sFrameColorSmall_a, &_sFrameColorSmall})
        engine::safeRelease(*slot);
    for (engine::ControlButton** slot : {&_btnCharacter, &_btnToggle, &_btnAutoPlay, &_btnJoin, &_btnExit,
                                         &_btnCry, &_btnSmile, &_btnPlz, &_btnAngry, &_btnSurprise})
        engine::safeRelease(*slot);
    engine::releaseAll(_sFrame);
    engine::releaseAll(_layerFrame);
    engine::releaseAll(_sFrameLight);
}

bool InGameUiItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Each string has to match the member name in the layout exactly. The three item nodes count
    // from 1 in the layout and from 0 in _nItem, so "_nItem1" lands in _nItem[0].
    LAYOUT_BIND_MEMBER(this, "_nTurnA", _nTurnA);
    LAYOUT_BIND_MEMBER(this, "_nTurnB", _nTurnB);
    LAYOUT_BIND_MEMBER(this, "_nPlayer", _nPlayer);
    LAYOUT_BIND_MEMBER(this, "_nItem1", _nItem[0]);
    LAYOUT_BIND_MEMBER(this, "_nItem2", _nItem[1]);
    LAYOUT_BIND_MEMBER(this, "_nItem3", _nItem[2]);
    LAYOUT_BIND_MEMBER(this, "_nStrategy", _nStrategy);
    LAYOUT_BIND_MEMBER(this, "_nSpeech", _nSpeech);
    LAYOUT_BIND_MEMBER(this, "_vMilitary", _vMilitary);
    LAYOUT_BIND_MEMBER(this, "_vMilitaryA", _vMilitaryA);
    LAYOUT_BIND_MEMBER(this, "_vTotalMilitary", _vTotalMilitary);
    LAYOUT_BIND_MEMBER(this, "_tTotalMilitary", _tTotalMilitary);
    LAYOUT_BIND_MEMBER(this, "_vPlayerName", _vPlayerName);
    LAYOUT_BIND_MEMBER(this, "_sFlagA", _sFlagA);
    LAYOUT_BIND_MEMBER(this, "_sFlagB", _sFlagB);
    LAYOUT_BIND_MEMBER(this, "_flagFrame", _flagFrame);
    LAYOUT_BIND_MEMBER(this, "_sGeneralImage", _sGeneralImage);
    LAYOUT_BIND_MEMBER(this, "_nLord", _nLord);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    LAYOUT_BIND_MEMBER(this, "_sEmblem", _sEmblem);
    LAYOUT_BIND_MEMBER(this, "_sGrade", _sGrade);
    LAYOUT_BIND_MEMBER(this, "_vRank", _vRank);
    LAYOUT_BIND_MEMBER(this, "_vRank_s", _vRank_s);
    LAYOUT_BIND_MEMBER(this, "_btnCharacter", _btnCharacter);
    LAYOUT_BIND_MEMBER(this, "_btnToggle", _btnToggle);
    LAYOUT_BIND_MEMBER(this, "_btnAutoPlay", _btnAutoPlay);
    LAYOUT_BIND_MEMBER(this, "_btnJoin", _btnJoin);
    LAYOUT_BIND_MEMBER(this, "_btnExit", _btnExit);
    LAYOUT_BIND_MEMBER(this, "_sDice", _sDice);
    LAYOUT_BIND_MEMBER(this, "_sCup", _sCup);
    LAYOUT_BIND_MEMBER(this, "_sNoDice", _sNoDice);
    LAYOUT_BIND_MEMBER(this, "_sNoCup", _sNoCup);
    LAYOUT_BIND_MEMBER(this, "_nDice", _nDice);
    LAYOUT_BIND_MEMBER(this, "_nCup", _nCup);
    LAYOUT_BIND_MEMBER(this, "_nAutoPlay", _nAutoPlay);
    LAYOUT_BIND_MEMBER(this, "_sCheckAuto", _sCheckAuto);
    LAYOUT_BIND_MEMBER(this, "_nEmoticon", _nEmoticon);
    LAYOUT_BIND_MEMBER(this, "_nEmoticonBtn", _nEmoticonBtn);
    LAYOUT_BIND_MEMBER(this, "_nGeneralInfo", _nGeneralInfo);
    LAYOUT_BIND_MEMBER(this, "_nCountDown", _nCountDown);
    LAYOUT_BIND_MEMBER(this, "_nTurnLightShort", _nTurnLightShort);
    LAYOUT_BIND_MEMBER(this, "_nTurnLightFull", _nTurnLightFull);
    LAYOUT_BIND_MEMBER(this, "_btnCry", _btnCry);
    LAYOUT_BIND_MEMBER(this, "_btnSmile", _btnSmile);
    LAYOUT_BIND_MEMBER(this, "_btnPlz", _btnPlz);
    LAYOUT_BIND_MEMBER(this, "_btnAngry", _btnAngry);
    LAYOUT_BIND_MEMBER(this, "_btnSurprise", _btnSurprise);
    LAYOUT_BIND_MEMBER(this, "_sFrameColor_a", _sFrameColor_a);
    LAYOUT_BIND_MEMBER(this, "_sFrameColor", _sFrameColor);
    LAYOUT_BIND_MEMBER(this, "_sFrameColorSmall_a", _sFrameColorSmall_a);
    LAYOUT_BIND_MEMBER(this, "_sFrameColorSmall", _sFrameColorSmall);
    // These names may occur on several nodes, and the lists collect them all. SetColor walks the
    // lists without null tests, unlike the single members.
    LAYOUT_BIND_MEMBER_LIST(this, "_sFrame", _sFrame);
    LAYOUT_BIND_MEMBER_LIST(this, "_layerFrame", _layerFrame);
    LAYOUT_BIND_MEMBER_LIST(this, "_sFrameLight", _sFrameLight);
    return false;
}

engine::Control::Handler InGameUiItem::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The exit button has no handler name of its own in this list; onBtn_Join serves both buttons
    // and tells them apart by m_buttonMode.
    LAYOUT_BIND_HANDLER(this, "onBtn_character", InGameUiItem::onBtn_character);
    LAYOUT_BIND_HANDLER(this, "onBtn_Toggle", InGameUiItem::onBtn_Toggle);
    LAYOUT_BIND_HANDLER(this, "onBtn_Join", InGameUiItem::onBtn_Join);
    LAYOUT_BIND_HANDLER(this, "onBtn_cry", InGameUiItem::onBtn_cry);
    LAYOUT_BIND_HANDLER(this, "onBtn_smile", InGameUiItem::onBtn_smile);
    LAYOUT_BIND_HANDLER(this, "onBtn_plz", InGameUiItem::onBtn_plz);
    LAYOUT_BIND_HANDLER(this, "onBtn_angry", InGameUiItem::onBtn_angry);
    // The handler name is spelled "onBtn_suprise" here and must stay so to match the layout,
    // although the method is onBtn_surprise.
    LAYOUT_BIND_HANDLER(this, "onBtn_suprise", InGameUiItem::onBtn_surprise);
    LAYOUT_BIND_HANDLER(this, "onBtn_AutoPlay", InGameUiItem::onBtn_AutoPlay);
    return {};
}

void InGameUiItem::onEnter() {
    LayoutModel::onEnter();
    m_buttonMode = kJoinMode;
    // The tick runs from entering the scene on, not from a button press, so a cool-down begins
    // somewhere within a tick.
    schedule(&InGameUiItem::callBackEmoticon, kEmoticonTick);
}

void InGameUiItem::onExit() {
    // UpdateGameItem is scheduled by InitItem and not by onEnter, so a panel that leaves the scene
    // and comes back gets its item check again with the next InitItem.
    unschedule(&InGameUiItem::UpdateGameItem);
    unschedule(&InGameUiItem::callBackEmoticon);
    LayoutModel::onExit();
}

// ---------------------------------------------------------------------------------------------------
// Set-up

void InGameUiItem::ReleaseWidgets() {
    // Each widget is taken off its parent before this panel gives up its own reference. The other
    // order could free the widget while the pointer is still needed for the removal.
    for (InGameUiItemUse*& slot : m_slots) {
        if (slot != nullptr) slot->removeFromParentAndCleanup(true);
        engine::safeRelease(slot);
    }
    for (InGameUiItemUse** widget : {&m_artificeTag}) {
        if (*widget != nullptr) (*widget)->removeFromParentAndCleanup(true);
        engine::safeRelease(*widget);
    }
    if (m_emoticon != nullptr) m_emoticon->removeFromParentAndCleanup(true);
    engine::safeRelease(m_emoticon);
    if (m_speech != nullptr) m_speech->removeFromParentAndCleanup(true);
    engine::safeRelease(m_speech);
}

void InGameUiItem::LoadWidgets() {
    // Clearing first lets InitItem run again on the same panel without leaving doubled widgets
    // under the containers. It drops the emoticon and the speech bubble as well, and InitItem
    // loads those two itself further on.
    ReleaseWidgets();
    for (int slot = 0; slot < kItemSlots; ++slot) {
        InGameUiItemUse* item = InGameUiItemUse::Load(this);
        // A slot whose widget did not load stays null and the others are still filled, so later
        // code tests each slot before using it.
        if (item == nullptr) continue;
        engine::safeAssign(m_slots[slot], item);
        m_slotPlaying[slot] = false;
        if (_nItem[slot] != nullptr) _nItem[slot]->addChild(item);
    }
    if (InGameUiItemUse* tag = InGameUiItemUse::Load(this)) {
        engine::safeAssign(m_artificeTag, tag);
        m_artificeNamed = 0;
        tag->Set(InGameUiItemUse::GameItemType::Artifice);
        tag->setVisible(false);
        if (_nStrategy != nullptr) _nStrategy->addChild(tag);
    }
}

// Fills the whole panel for one player and may be called again. The order matters: m_local is
// needed by HideAI and SetText, m_lordGrade by the grade picture and the emoticon buttons, and
// m_colour by the speech bubble, so each is set before the step that reads it.
void InGameUiItem::InitItem(const GamePlayerData& player) {
    IHudSession* session = HudSession::Get();
    const int gameType = session->GetGameType();
    // 1. The one identity of the local seat: its player index is the account's user id.
    m_player = player.GetPlayerIndex();
    m_local = m_player == session->GetLocalUserId();
    m_joinPressed = m_exitPressed = false;
    setVisible(true);
    // 2. The room's client record (none offline) and the lord row.
    const RoomClientInfo* client = session->GetClientInfo(m_player);
    const int lordId = player.GetLordData().GetLordID();
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) engine::logWarning("seat panel: no lord %d for player %d", lordId, m_player);
    // A missing lord counts as grade 0, which further down hides the hat and cloth and allows just
    // the three basic emoticon buttons.
    m_lordGrade = lord != nullptr ? lord->grade : 0;
    // 3. The item slots and the artifice tag.
    LoadWidgets();
    // 4. The local panel's emoticon bar and auto-play switch (online only).
    if (m_local) {
        // The buttons start disabled, and a later EnableEmoticon(true) opens them.
        EnableEmoticon(false);
        if (IsMultiplayer(gameType)) {
            Show(_nEmoticonBtn, true);
            Show(_nAutoPlay, true);
            // The stored choice is read with false as the default and passed through
            // setAutoActive, so the button, the check mark and the session agree with it from the
            // start.
            setAutoActive(engine::UserDefault::getInstance().getBoolForKey(kAutoDiceKey, false));
        } else {
            // Offline there is no auto-play; the stored choice is kept for the next online match.
            Show(_nEmoticonBtn, false);
            Show(_nAutoPlay, false);
            // The fields are set by hand here because setAutoActive would write false to the user
            // settings and lose the stored choice.
            m_auto = false;
            if (_btnAutoPlay != nullptr) _btnAutoPlay->setHighlighted(true);
            Show(_sCheckAuto, false);
            session->SetAutoDice(false);
        }
    } else {
        Show(_nEmoticonBtn, false);
        Show(_nAutoPlay, false);
    }
    // 5. Dice and cup.
    SetDiceItemImage(_sDice, player.GetDiceID(), 0);
    SetShopCupImage(_sCup, player.GetCupID());
    // Id 1 means no special dice or cup: the "No" sprite shows and the item's node is hidden. With
    // any other id it is the other way round.
    Show(_sNoDice, player.GetDiceID() == 1);
    Show(_nDice, player.GetDiceID() != 1);
    Show(_sNoCup, player.GetCupID() == 1);
    Show(_nCup, player.GetCupID() != 1);
    // 6. The flag of the client's country (online).
    if (IsMultiplayer(gameType) && client != nullptr) {
        const auto* countries = DataManager::Instance()->GetTable<CountryData>("countrycode");
        // The client's text is the key into the country table. Without a table or a row the flag
        // code is empty.
        const _COUNTRY_DATA* country = countries != nullptr ? countries->GetData(client->text) : nullptr;
        SetNationFlag(country != nullptr ? country->flagCode : std::string());
    } else {
        SetFlagVisible(false);
    }
    // 7. The emblem: the records carry none, so the panel shows the empty emblem.
    SetEmblemImage(_sEmblem, 0, false);
    // 8. Numbers, colour, name, grade.
    HideAI();
    SetMilitary(player.GetMilitary());
    SetTotalMilitary(player.GetTotalMilitary());
    // Must be set before InitSpeech below, which tints the bubble with it, and before SetColor,
    // which builds file names from it.
    m_colour = player.GetColor();
    SetLabel(_vPlayerName, player.GetName());
    SetGradeSprite(_sGrade, std::to_string(m_lordGrade));
    // 9. The emoticon face and the speech bubble.
    if (InGameEmoticon* emoticon = InGameEmoticon::Load(this)) {
        engine::safeAssign(m_emoticon, emoticon);
        emoticon->setVisible(false);
        if (_nEmoticon != nullptr) _nEmoticon->addChild(emoticon);
    }
    if (InGameUISpeech* speech = InGameUISpeech::Load(this)) {
        engine::safeAssign(m_speech, speech);
        speech->InitSpeech(m_colour, m_uiPosition);
        if (_nSpeech != nullptr) _nSpeech->addChild(speech);
    }
    // 10. The lord's picture, at most 180 wide around its centre.
    if (lord != nullptr && _sGeneralImage != nullptr) {
        // The null test covers a picture that could not be found; the sprite then keeps the frame
        // it had.
        if (engine::SpriteFrame* frame = SetGeneralSprite(lord->resourceName)) {
            _sGeneralImage->setSpriteFrame(frame);
            engine::Rect rect = frame->getRect();
            // A frame 240 wide is cut by 60: the origin moves 30 to the right and the width
            // becomes 180, so the middle stays in view. Narrower frames are left whole. Rotated
            // frames are skipped, since their rectangle in the texture does not have its width
            // along x.
            if (!frame->isRotated() && rect.size.width > kPortraitWidth) {
                rect.origin.x += (rect.size.width - kPortraitWidth) * 0.5f;
                rect.size.width = kPortraitWidth;
                _sGeneralImage->setTextureRect(rect);
            }
        }
    }
    // A lord row is certain in the other branch, because a grade of 5 or more can come from
    // nowhere else.
    if (m_lordGrade < 5) {
        Show(_sCharacterUpgradeHat, false);
        Show(_sCharacterUpgradeCloth, false);
    } else {
        SetCharacterUpgradeSet(_nLord, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId,
                               kPortraitWidth);
    }
    // 11. The local seat waiting to rejoin, and the emoticon buttons its lord's grade allows.
    if (m_local) {
        // This has to follow HideAI above, which hides the join button and shows grade and emblem;
        // the other order would undo the waiting state. The auto-play node hidden here comes back
        // when the player presses join in onBtn_Join.
        if (player.GetType() == EPlayerType::Remote) {
            session->ShowGuide(TextManager::Instance()->GetText("ingame_guide_msg_wait_gamejoin"));
            Show(_btnJoin, true);
            Show(_btnExit, false);
            Show(_sGrade, false);
            Show(_sEmblem, false);
            Show(_nAutoPlay, false);
        }
        Show(_btnCry, true);
        Show(_btnSmile, true);
        Show(_btnPlz, true);
        // Grade 4 adds the angry button and grade 5 the surprise button as well, so a grade 3 lord
        // has three buttons and a grade 5 lord has five.
        Show(_btnAngry, m_lordGrade >= 4);
        Show(_btnSurprise, m_lordGrade >= 5);
    }
    // 12.
    schedule(&InGameUiItem::UpdateGameItem);
    SetText();
    // State and timeline are set together, as in ToggleState: the panel counts as full as soon as
    // "AtoB" starts, not when it ends.
    m_state = kFull;
    runAnimation("AtoB");
}

void InGameUiItem::SetButtonTitle(engine::ControlButton* button, const char* key) {
    if (button != nullptr) SetControlButtonLabel(button, TextManager::Instance()->GetText(key));
}

void InGameUiItem::SetText() {
    // UpdateArtificeTag looks a name up when the artifice differs from this value. A held artifice
    // is never 0 at that point, so 0 forces a fresh lookup in the current language.
    m_artificeNamed = 0;  // the artifice's name is looked up again
    SetLabel(_tTotalMilitary, TextManager::Instance()->GetText("ui_ingameui_totalmilitary"));
    if (m_local) SetButtonTitle(_btnJoin, "ui_ingameui_join");
    SetButtonTitle(_btnCharacter, "ingame_ui_show_general_info");
}

void InGameUiItem::SetColor(const engine::Color3B& main, const engine::Color3B& second) {
    for (engine::Sprite* frame : _sFrame)
        frame->setColor(main);
    for (engine::LayerColor* frame : _layerFrame)
        frame->setColor(main);
    for (engine::Sprite* frame : _sFrameLight)
        frame->setColor(second);
    // The casts bring sprites and labels to one pointer type, which the braced list needs.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_sFrameColor_a), static_cast<engine::Node*>(_sFrameColor),
          static_cast<engine::Node*>(_sFrameColorSmall_a), static_cast<engine::Node*>(_sFrameColorSmall),
          static_cast<engine::Node*>(_tTotalMilitary), static_cast<engine::Node*>(_vTotalMilitary)})
        if (node != nullptr) node->setColor(main);
    // Colours count from 0 and the pictures from 1: colour 2 gives "in_button_03.png" and
    // "in_button_03_on.png". The disabled state shares the normal picture, so a disabled button
    // looks the same as an idle one.
    const std::string button = "in_button_0" + std::to_string(m_colour + 1) + ".png";
    const std::string buttonOn = "in_button_0" + std::to_string(m_colour + 1) + "_on.png";
    for (engine::ControlButton* target : {_btnToggle, _btnJoin}) {
        if (target == nullptr) continue;
        target->setBackgroundSpriteFrameForState(button, engine::ControlState::Normal);
        target->setBackgroundSpriteFrameForState(buttonOn, engine::ControlState::Highlighted);
        target->setBackgroundSpriteFrameForState(button, engine::ControlState::Disabled);
        if (target == _btnJoin) target->setPreferredSize(engine::Size(106.0f, 106.0f));
    }
    if (_flagFrame != nullptr)
        _flagFrame->setSpriteFrame("in_frame_flag0" + std::to_string(m_colour + 1) + ".png");
    engine::Node* lights[2] = {_nTurnLightShort, _nTurnLightFull};
    for (int i = 0; i < 2; ++i) {
        // The old glow is removed before a new one is loaded, so repeated colour changes do not
        // pile glows up on a light. The pointer is cleared even when the light is missing or the
        // load fails, which keeps a removed glow from being touched next time.
        if (m_turnGlows[i] != nullptr) m_turnGlows[i]->removeFromParentAndCleanup(true);
        m_turnGlows[i] = nullptr;
        if (lights[i] == nullptr) continue;
        if (InGameUIMainPlayerTurn* glow = InGameUIMainPlayerTurn::Load(this)) {
            glow->Set(main);
            lights[i]->addChild(glow);
            // Stored without a reference of its own: the glow lives as a child of the light node,
            // which this panel retains.
            m_turnGlows[i] = glow;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Numbers and marks

void InGameUiItem::SetMilitary(int soldiers) {
    // The count is formatted and the labels laid out just when the value changes. The flag is
    // needed beside the number because the labels may not show it yet, as on the first call or
    // after SetDead has written a zero over it.
    if (m_militaryShown && soldiers == m_military) return;
    m_military = soldiers;
    m_militaryShown = true;
    const std::string text = IntToManString(soldiers);
    SetLabel(_vMilitary, text);
    SetLabel(_vMilitaryA, text);
}

void InGameUiItem::SetTotalMilitary(int total) {
    if (m_totalShown && total == m_totalMilitary) return;
    m_totalMilitary = total;
    m_totalShown = true;
    SetLabel(_vTotalMilitary, IntToManString(total));
}

void InGameUiItem::SetTotalMilitaryOpacity(std::uint8_t opacity) {
    if (_vTotalMilitary != nullptr) _vTotalMilitary->setOpacity(opacity);
    if (_tTotalMilitary != nullptr) _tTotalMilitary->setOpacity(opacity);
}

void InGameUiItem::SetLowMilitaryColor(const engine::Color3B& colour) {
    if (_vMilitary != nullptr) _vMilitary->setColor(colour);
    if (_vMilitaryA != nullptr) _vMilitaryA->setColor(colour);
}

void InGameUiItem::SetRank(int rank) {
    if (rank == m_rankShown) return;
    m_rankShown = rank;
    SetLabel(_vRank, std::to_string(rank));
    SetLabel(_vRank_s, std::to_string(rank));
}

// Both lights go off first, so a change between compact and full cannot leave the other one
// burning. In the defeated state neither condition holds and both stay dark, even with on set to
// true.
void InGameUiItem::SetTurn(bool on) {
    Show(_nTurnLightShort, false);
    Show(_nTurnLightFull, false);
    if (m_state == kCompact) Show(_nTurnLightShort, on);
    if (m_state == kFull) Show(_nTurnLightFull, on);
}

void InGameUiItem::SetNationFlag(const std::string& code) {
    SetNationalFlagImage(_sFlagA, code);
    SetNationalFlagImage(_sFlagB, code);
}

void InGameUiItem::SetFlagVisible(bool visible) {
    Show(_sFlagA, visible);
    Show(_sFlagB, visible);
    Show(_flagFrame, false);
}

void InGameUiItem::SetDead() {
    // The HUD calls this every frame for a bankrupt seat: the zero is formatted once, and the button
    // laid out again only when it is not disabled yet.
    if (_sGeneralImage != nullptr) _sGeneralImage->setOpacity(kDeadPictureOpacity);
    if (_vPlayerName != nullptr) _vPlayerName->setOpacity(kDeadNameOpacity);
    static const std::string zero = IntToStringComma(0);
    for (engine::Label* label : {_vMilitary, _vMilitaryA, _vTotalMilitary}) {
        if (label == nullptr) continue;
        label->setOpacity(kDeadNumberOpacity);
        label->setString(zero);
    }
    // The labels now show zero behind the back of SetMilitary and SetTotalMilitary. Clearing the
    // flags makes their next call write the label even if the number equals the one remembered.
    m_totalShown = false;
    m_militaryShown = false;
    Show(_vRank, false);
    if (_btnCharacter != nullptr) {
        if (_btnCharacter->isEnabled()) _btnCharacter->setEnabled(false);
        _btnCharacter->setColor(kGrey);
    }
    if (_tTotalMilitary != nullptr) _tTotalMilitary->setOpacity(kDeadNumberOpacity);
}

void InGameUiItem::ShowGetMilitary(int amount) {
    // A gain plays at once. Zero or a negative amount plays the loss timeline just when
    // m_siegeLost is set, and the flag is then used up, so one lost siege gives one animation. In
    // the defeated state no timeline fits, yet the flag is still cleared.
    if (amount > 0) {
        if (m_state == kCompact) runAnimation("GetSoldierA");
        if (m_state == kFull) runAnimation("GetSoldierB");
    } else if (m_siegeLost) {
        if (m_state == kCompact) runAnimation("LoseSoldierA");
        if (m_state == kFull) runAnimation("LoseSoldierB");
        m_siegeLost = false;
    }
}

void InGameUiItem::ShowBankruptcy() {
    // Set before ToggleState, because onTimelineEnded looks at it when "BtoA" ends. A full panel
    // is thus folded first and then plays "Defeat", while a compact one plays it straight away. In
    // the defeated state a repeated call starts nothing.
    m_bankrupt = true;
    if (m_state == kCompact) {
        m_state = kDefeated;
        runAnimation("Defeat");
    } else if (m_state == kFull) {
        ToggleState();
    }
}

void InGameUiItem::ShowGetArtifice() {
    if (m_artificeTag != nullptr) m_artificeTag->Play();
}

void InGameUiItem::UpdateArtificeTag(const GamePlayerData& player) {
    if (m_artificeTag == nullptr) return;
    const int artifice = player.GetArtifice();
    if (artifice == 0) {
        m_artificeTag->setVisible(false);
        return;
    }
    const int kind =
        m_local ? InGameUiItemUse::GameItemType::MyArtifice : InGameUiItemUse::GameItemType::Artifice;
    // Set is called on a change of kind alone, so repeated updates do not restart the tag. The
    // local seat gets the kind that carries a name; other seats get the plain one.
    if (m_artificeTag->GetKind() != kind) m_artificeTag->Set(kind);
    // The name is looked up once per artifice and remembered by id. Other seats never reach this
    // lookup, so their tag gives no name away.
    if (m_local && artifice != m_artificeNamed) {
        m_artificeNamed = artifice;
        // An artifice the texts name nothing for shows no name (not the one before it).
        const char* key = ArtificeNameKey(artifice);
        m_artificeTag->SetArtificeName(key != nullptr ? TextManager::Instance()->GetText(key)
                                                      : std::string());
    }
    m_artificeTag->setVisible(true);
}

void InGameUiItem::ToggleState() {
    if (m_state == kCompact) {
        // The state changes before the timeline runs, so SetTurn and ShowGetMilitary already use
        // the new layout during the movement. A defeated panel matches neither branch and does not
        // move.
        m_state = kFull;
        Show(_nTurnB, false);
        runAnimation("AtoB");
    } else if (m_state == kFull) {
        m_state = kCompact;
        Show(_nTurnA, false);
        runAnimation("BtoA");
    }
}

void InGameUiItem::onTimelineEnded(const std::string& name) {
    // An end reported for a timeline that has since been replaced is ignored. Without this test, a
    // "BtoA" already overtaken by "Defeat" could start the defeat a second time.
    if (name != GetCurrentTimeline()) return;
    if (m_bankrupt && name == "BtoA") {
        m_state = kDefeated;
        runAnimation("Defeat");
    }
    // The selection is applied again after the current timeline ends, including the case where
    // "Defeat" has just been started.
    SetSelect(m_selected);
}

// ---------------------------------------------------------------------------------------------------
// Items

void InGameUiItem::SetItem(int slot, int kind) {
    if (InGameUiItemUse* item = GetItemSlot(slot)) item->Set(kind);
}

void InGameUiItem::refreshGameItemSlot(const GamePlayerData& player) {
    // Items are packed from the left in a fixed order and the rest is emptied. A player with a
    // manifesto and a double lap bonus but no ginseng gets manifesto, bonus, empty. Three possible
    // items fit the three slots, so another item kind would need another slot.
    int slot = 0;
    if (player.HasGinSeng()) SetItem(slot++, InGameUiItemUse::GameItemType::Ginseng);
    if (player.HasManifesto()) SetItem(slot++, InGameUiItemUse::GameItemType::Manifesto);
    if (player.HasDoubleLapBonus()) SetItem(slot++, InGameUiItemUse::GameItemType::DoubleLapBonus);
    while (slot < kItemSlots)
        SetItem(slot++, InGameUiItemUse::GameItemType::Empty);
}

void InGameUiItem::SetUseGameItem(const GamePlayerData&, int kind) {
    for (int slot = 0; slot < kItemSlots; ++slot) {
        InGameUiItemUse* item = m_slots[slot];
        // The first slot that shows this kind plays and the search stops, so one use animates one
        // slot. If no slot shows it, nothing happens.
        if (item == nullptr || item->GetKind() != kind) continue;
        item->Play();
        // The flag follows the widget's real state: if Play did not start anything, UpdateGameItem
        // has nothing to wait for.
        m_slotPlaying[slot] = item->GetPlayState() == InGameUiItemUse::kPlaying;
        return;
    }
}

void InGameUiItem::UpdateGameItem(float) {
    // Most frames no slot has finished playing: that is found without asking the session.
    static_assert(kItemSlots == 3, "the slots are read one by one");
    if (!m_slotPlaying[0] && !m_slotPlaying[1] && !m_slotPlaying[2]) return;
    bool finished = false;
    for (int slot = 0; slot < kItemSlots; ++slot)
        finished =
            finished || (m_slotPlaying[slot] && m_slots[slot] != nullptr && m_slots[slot]->IsComplete());
    if (!finished) return;
    IHudSession* session = HudSession::Get();
    // The flags are still set at this point, so while the pre-game is not done the finished slots
    // are simply found again in the next frame and the refill waits.
    if (!session->IsPreGameDone()) return;
    bool refill = false;
    for (int slot = 0; slot < kItemSlots; ++slot) {
        if (!m_slotPlaying[slot] || m_slots[slot] == nullptr || !m_slots[slot]->IsComplete()) continue;
        // The flag is cleared per finished slot, so one that is still playing keeps being watched
        // and gets its own refill later.
        m_slotPlaying[slot] = false;
        refill = true;
    }
    if (!refill) return;
    const GamePlayingData* match = session->GetPlayingData();
    // The player is fetched again by index because the data passed to InitItem is not kept.
    // Without a match or a record for this seat the slots stay as they are.
    const GamePlayerData* player = match != nullptr ? match->GetPlayerData(m_player) : nullptr;
    if (player != nullptr) refreshGameItemSlot(*player);
}

// ---------------------------------------------------------------------------------------------------
// Speech and emoticons

void InGameUiItem::showSpeechOnemore(const std::string& text, float seconds) {
    // Each of these calls passes straight through to the bubble and does nothing when its layout
    // could not be loaded, so the HUD need not test for it.
    if (m_speech != nullptr) m_speech->ShowSpeechOnemore(text, seconds);
}
void InGameUiItem::showSpeechArtifice(int artificeId, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechArtifice(artificeId, seconds);
}
void InGameUiItem::showSpeechDiceEvent(const std::string& text, const std::string& picture, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechDiceEvent(text, picture, seconds);
}
void InGameUiItem::showSpeechRecruiting(const std::string& title, const std::string& text,
                                        const std::string& picture, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechRecruiting(title, text, picture, seconds);
}
void InGameUiItem::showSpeechInform(const std::string& text, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechInform(text, seconds);
}
void InGameUiItem::showSpeechWarning(const std::string& text, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechWarning(text, seconds);
}
void InGameUiItem::showSpeechShop(int kind, const std::string& title, const std::string& text,
                                  const std::string& picture, float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechShop(kind, title, text, picture, seconds);
}
void InGameUiItem::showSpeechStatUp(int kind, const std::string& title, const std::string& text,
                                    float seconds) {
    if (m_speech != nullptr) m_speech->ShowSpeechStatUp(kind, title, text, seconds);
}
void InGameUiItem::hideSpeech() {
    if (m_speech != nullptr) m_speech->HideSpeech();
}

void InGameUiItem::ShowEmoticon(int player, int emoticon) {
    if (m_emoticon != nullptr) m_emoticon->Show(player, emoticon);
}

engine::ControlButton* InGameUiItem::GetEmoticonButton(int emoticon) const {
    switch (emoticon) {
        case kSmile:
            return _btnSmile;
        case kCry:
            return _btnCry;
        case kPlz:
            return _btnPlz;
        case kAngry:
            return _btnAngry;
        case kSurprise:
            return _btnSurprise;
        default:
            return nullptr;
    }
}

void InGameUiItem::SetEmoticonButtons(bool enabled) {
    // The loop relies on kSmile being the lowest and kSurprise the highest emoticon number. A
    // number without a button yields null and is skipped.
    for (int emoticon = kSmile; emoticon <= kSurprise; ++emoticon) {
        if (engine::ControlButton* button = GetEmoticonButton(emoticon)) button->setEnabled(enabled);
    }
}

void InGameUiItem::EnableEmoticon(bool enable) {
    // The wish is stored even during a cool-down, which takes precedence: the buttons stay off for
    // now, and callBackEmoticon applies the stored wish when the cool-down is over.
    m_emoticonEnabled = enable;
    SetEmoticonButtons(enable && !m_coolDown);
}

void InGameUiItem::PushEmoticonButton(int emoticon) {
    if (m_coolDown) return;
    // The press is just sent to the session here; the face itself appears through ShowEmoticon.
    HudSession::Get()->SendEmoticon(emoticon);
    m_coolDown = true;
    m_coolDownTicks = 0;
    SetEmoticonButtons(false);
}

void InGameUiItem::callBackEmoticon(float) {
    if (!m_coolDown) return;
    // After a press the counter goes 0 to 1, 2 and 3 on three ticks and the fourth tick opens the
    // buttons. As the first tick may come right after the press, the wait is between three and
    // four seconds.
    if (m_coolDownTicks < kCoolDownTicks) {
        ++m_coolDownTicks;
        SetEmoticonButtons(false);
        return;
    }
    m_coolDown = false;
    m_coolDownTicks = 0;
    SetEmoticonButtons(m_emoticonEnabled);
}

void InGameUiItem::onBtn_smile(engine::Ref*, engine::ControlEvent) {
    PushEmoticonButton(kSmile);
}
void InGameUiItem::onBtn_cry(engine::Ref*, engine::ControlEvent) {
    PushEmoticonButton(kCry);
}
void InGameUiItem::onBtn_plz(engine::Ref*, engine::ControlEvent) {
    PushEmoticonButton(kPlz);
}
void InGameUiItem::onBtn_angry(engine::Ref*, engine::ControlEvent) {
    PushEmoticonButton(kAngry);
}
void InGameUiItem::onBtn_surprise(engine::Ref*, engine::ControlEvent) {
    PushEmoticonButton(kSurprise);
}

// ---------------------------------------------------------------------------------------------------
// Auto-play, join and exit

void InGameUiItem::setAutoActive(bool on) {
    m_auto = on;
    // The button is highlighted while auto-play is off, the reverse of the check mark. InitItem
    // sets the same pair by hand for offline games.
    if (_btnAutoPlay != nullptr) _btnAutoPlay->setHighlighted(!on);
    Show(_sCheckAuto, on);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(kAutoDiceKey, on);
    // Flushed at once so the choice is still there at the next start, even if the game is closed
    // abruptly.
    settings.flush();
    HudSession::Get()->SetAutoDice(on);
}

void InGameUiItem::onBtn_AutoPlay(engine::Ref*, engine::ControlEvent) {
    m_autoBanner = !m_autoBanner;
    Show(_sCheckAuto, m_autoBanner);
    setAutoActive(!m_auto);
}

// Puts the panel in join mode with a fresh, unpressed join button. Grade and emblem are hidden
// along with it, and HideAI brings them back.
void InGameUiItem::ShowAI() {
    m_buttonMode = kJoinMode;
    m_joinPressed = false;
    Show(_btnJoin, true);
    SetButtonTitle(_btnJoin, "ui_ingameui_join");
    Show(_btnExit, false);
    Show(_sGrade, false);
    Show(_sEmblem, false);
}

void InGameUiItem::HideAI() {
    // InitItem calls this for any seat, so panels other than the local one leave here with their
    // buttons and marks untouched.
    if (!m_local) return;
    m_buttonMode = kJoinMode;
    m_joinPressed = false;
    Show(_btnJoin, false);
    Show(_btnExit, false);
    Show(_sGrade, true);
    Show(_sEmblem, true);
}

void InGameUiItem::ShowExit() {
    m_exitPressed = false;
    // The mode must change along with the buttons, because ShowWait and onBtn_Join look at
    // m_buttonMode to know which of the two is meant.
    m_buttonMode = kExitMode;
    Show(_btnJoin, false);
    Show(_sGrade, false);
    Show(_sEmblem, false);
    Show(_btnExit, true);
    SetButtonTitle(_btnExit, "ui_ingameui_exit");
}

void InGameUiItem::ShowWait() {
    // The title of the button in use changes to the waiting text and the button stays visible. The
    // mode is not changed here, which onBtn_Join depends on right after this call.
    if (m_buttonMode == kExitMode) {
        Show(_btnExit, true);
        SetButtonTitle(_btnExit, "ui_ingameui_wait");
    } else {
        Show(_btnJoin, true);
        SetButtonTitle(_btnJoin, "ui_ingameui_wait");
        Show(_btnExit, false);
    }
    Show(_sGrade, false);
    Show(_sEmblem, false);
}

bool InGameUiItem::IsAIVisible() const {
    // The button's visibility is itself the state; there is no separate flag. It therefore stays
    // true while the join button shows the waiting text, and ButtonsBlocked keeps the other
    // buttons shut during that time.
    return IsShown(_btnJoin);
}

bool InGameUiItem::IsEXITVisible() const {
    return IsShown(_btnExit);
}

void InGameUiItem::onBtn_Join(engine::Ref*, engine::ControlEvent) {
    // A press counts for the local seat alone, and just while one of the two buttons is on show.
    if (!m_local || (!IsAIVisible() && !IsEXITVisible())) return;
    ShowWait();
    if (m_buttonMode == kJoinMode) {
        Show(_nAutoPlay, true);
        // Joining merely leaves a mark here and sends nothing, whereas leaving sends the goodbye
        // at once for the local user.
        m_joinPressed = true;
    } else {
        m_exitPressed = true;
        HudSession::Get()->SendGoodByeSync(HudSession::Get()->GetLocalUserId());
    }
}

void InGameUiItem::EnableJoin(bool enable) {
    if (_btnJoin != nullptr) _btnJoin->setEnabled(enable);
}

// ---------------------------------------------------------------------------------------------------
// Other buttons

namespace {
bool HasOpenNotice(const engine::Node* node) {
    // Searches depth first through the whole tree below the node, since a notice may hang at any
    // level. A closed notice that is still attached does not count, but its children are searched
    // too.
    for (const engine::Node* child : node->getChildren()) {
        const auto* notice = dynamic_cast<const NoticePopUpUI*>(child);
        if (notice != nullptr && !notice->IsClosed()) return true;
        if (HasOpenNotice(child)) return true;
    }
    return false;
}
}  // namespace

bool InGameUiItem::IsNoticeShown() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene != nullptr && HasOpenNotice(scene);
}

bool InGameUiItem::ButtonsBlocked() const {
    // The cheap test of the panel's own pop-ups comes first, so the walk through the scene is
    // spared when one is open. A visible join button blocks as well.
    return m_popUps.IsOpen() || IsNoticeShown() || IsAIVisible() ||
           HudSession::Get()->IsUserInformationOpen();
}

void InGameUiItem::ShowGeneralInfo() {
    // A bankrupt seat shows no information, while onBtn_Toggle needs no such test because
    // ToggleState ignores a defeated panel.
    if (ButtonsBlocked() || m_bankrupt) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    engine::Node* popUp = HudSession::Get()->MakeUserInformation(this, m_player);
    if (popUp == nullptr) return;
    // Raised just when there is a pop-up to show, so a failed one leaves the panel's order alone.
    // The pop-up is a descendant of the panel, so the panel itself has to rise for it to lie over
    // its neighbours.
    setZOrder(kPanelZOrderWithPopUp);
    if (_nGeneralInfo != nullptr) {
        _nGeneralInfo->addChild(popUp, kGeneralInfoZOrder);
    } else {
        addChild(popUp, kGeneralInfoZOrder);
    }
}

void InGameUiItem::onBtn_character(engine::Ref*, engine::ControlEvent) {
    ShowGeneralInfo();
}

void InGameUiItem::onBtn_Toggle(engine::Ref*, engine::ControlEvent) {
    if (ButtonsBlocked()) return;
    ToggleState();
}

// ---------------------------------------------------------------------------------------------------
// Notifications

void InGameUiItem::doNotification(int code) {
    // The pop-up record keeps track of the codes, and ButtonsBlocked reads the outcome through
    // IsOpen.
    m_popUps.Note(code);
}

void InGameUiItem::doEndNotification(int code) {
    // "0" when a notice is shown, "1" or "2" when it is answered. The buttons ask the scene instead
    // (IsNoticeShown): a notice that closes without an answer must not block them for good.
    m_noticeOpen = code == 0;
}
