// One player's seat panel on the match HUD: his lord's picture and grade, name, rank, soldiers and total,
// flag and emblem, dice and cup, up to three game-item badges, the artifice tag, the turn highlight, a
// speech bubble and an emoticon face; and, on the local player's panel only (UI position 2), the emoticon
// buttons, the auto-play switch and the join and exit buttons of an online match.
//
// Read from "common/ccbi/Z_IngameUiMain<position + 1>.ccbi" (loader "InGameUiItem"), one file per screen
// position. Two display states switched by timelines: 1 compact ("A"), 2 full ("B"), 3 defeated.
//
// The panel is the local player's when its player index is the account's user id; that one identity
// decides everything local (the emoticon buttons, auto-play, the join question, the rejoin guide).
//
// The panel reaches outside the HUD through the HUD session (HudSession.h): the emoticon buttons send the
// emoticon, the exit button sends the leave, the character button opens the user information popup.
// Buttons ignore presses while a popup is open or a notice is shown (the "PopUp" and "NoticePopUpUI"
// codes the HUD forwards). An emoticon press locks the buttons for three to four seconds.
// GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Game/UI/InGame/PopUpOpenTracker.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Controls/ControlEvents.h"

namespace engine {
class ControlButton;
class Label;
class LayerColor;
class Sprite;
}  // namespace engine
class GamePlayerData;
class InGameEmoticon;
class InGameUISpeech;
class InGameUiItemUse;

class InGameUiItem : public LayoutModel {
public:
    static constexpr const char* kLoaderName = "InGameUiItem";
    static constexpr int kItemSlots = 3;
    static constexpr int kLocalUiPosition = 2;
    static constexpr float kPortraitWidth = 180.0f;
    static constexpr const char* kAutoDiceKey = "AutoDice";
    enum State { kCompact = 1, kFull = 2, kDefeated = 3 };
    enum ButtonMode { kJoinMode = 0, kExitMode = 1 };
    enum Emoticon { kSmile = 0, kCry = 1, kPlz = 2, kAngry = 3, kSurprise = 4 };

    static InGameUiItem* create();
    // Reads the layout of the UI position (0-3) with owner as the reader's owner; null when it cannot.
    static InGameUiItem* Load(engine::Ref* owner, int uiPosition);
    static std::string LayoutFileOf(int uiPosition);
    ~InGameUiItem() override;

    void onEnter() override;
    void onExit() override;

    // ---- set-up
    void InitItem(const GamePlayerData& player);
    void SetColor(const engine::Color3B& main, const engine::Color3B& second);
    void SetText();

    // ---- numbers and marks
    void SetMilitary(int soldiers);
    // The HUD sets these every frame: a number is formatted and its labels set only when it changes.
    void SetTotalMilitary(int total);
    void SetTotalMilitaryOpacity(std::uint8_t opacity);
    void SetLowMilitaryColor(const engine::Color3B& colour);
    void SetRank(int rank);
    // The HUD selects every frame: each highlight is set once, to what it ends up as.
    void SetSelect(bool selected) {
        m_selected = selected;
        if (_nTurnA != nullptr) _nTurnA->setVisible(selected && m_state == kCompact);
        if (_nTurnB != nullptr) _nTurnB->setVisible(selected && m_state == kFull);
    }
    void SetTurn(bool on);
    void SetNationFlag(const std::string& code);
    void SetFlagVisible(bool visible);
    void SetDead();
    void ShowGetMilitary(int amount);
    void ShowBankruptcy();
    void ShowGetArtifice();
    void UpdateArtificeTag(const GamePlayerData& player);
    void SetSiegeLost(bool lost) { m_siegeLost = lost; }
    void ToggleState();

    // ---- items
    void SetItem(int slot, int kind);
    void refreshGameItemSlot(const GamePlayerData& player);
    void SetUseGameItem(const GamePlayerData& player, int kind);
    void UpdateGameItem(float dt);

    // ---- speech and emoticons
    void showSpeechOnemore(const std::string& text, float seconds);
    void showSpeechArtifice(int artificeId, float seconds);
    void showSpeechDiceEvent(const std::string& text, const std::string& picture, float seconds);
    void showSpeechRecruiting(const std::string& title, const std::string& text, const std::string& picture,
                              float seconds);
    void showSpeechInform(const std::string& text, float seconds);
    void showSpeechWarning(const std::string& text, float seconds);
    void showSpeechShop(int kind, const std::string& title, const std::string& text,
                        const std::string& picture, float seconds);
    void showSpeechStatUp(int kind, const std::string& title, const std::string& text, float seconds);
    void hideSpeech();
    void ShowEmoticon(int player, int emoticon);
    void EnableEmoticon(bool enable);
    void PushEmoticonButton(int emoticon);
    void callBackEmoticon(float dt);

    // ---- auto-play, join and exit
    void setAutoActive(bool on);
    void ShowAI();
    void HideAI();
    void ShowExit();
    void ShowWait();
    void EnableJoin(bool enable);
    bool IsAIVisible() const;
    bool IsEXITVisible() const;

    // ---- buttons
    void ShowGeneralInfo();
    void onBtn_character(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Toggle(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Join(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cry(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_smile(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_plz(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_angry(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_surprise(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_AutoPlay(engine::Ref* sender, engine::ControlEvent event);

    // ---- notifications the HUD forwards
    void doNotification(int code);
    void doEndNotification(int code);
    // A popup left without a close: forget it (the HUD's timers).
    void ForgetPopUp(int openCode) { m_popUps.Forget(openCode); }
    // Whether a notice dialog that has not closed is in the running scene.
    static bool IsNoticeShown();

    // ---- read back
    int GetUiPosition() const { return m_uiPosition; }
    int GetPlayerIndex() const { return m_player; }
    bool IsLocal() const { return m_local; }
    int GetState() const { return m_state; }
    int GetColour() const { return m_colour; }
    bool IsAutoActive() const { return m_auto; }
    bool IsAutoBanner() const { return m_autoBanner; }
    bool IsPopUpOpen() const { return m_popUps.IsOpen(); }
    bool IsNoticeOpen() const { return m_noticeOpen; }
    int GetTotalMilitary() const { return m_totalMilitary; }
    bool IsSelected() const { return m_selected; }
    bool IsSiegeLost() const { return m_siegeLost; }
    bool IsBankrupt() const { return m_bankrupt; }
    int GetButtonMode() const { return m_buttonMode; }
    bool IsJoinPressed() const { return m_joinPressed; }
    bool IsExitPressed() const { return m_exitPressed; }
    bool IsEmoticonCoolingDown() const { return m_coolDown; }
    InGameUiItemUse* GetItemSlot(int slot) const {
        return slot >= 0 && slot < kItemSlots ? m_slots[slot] : nullptr;
    }
    bool IsSlotPlaying(int slot) const { return slot >= 0 && slot < kItemSlots && m_slotPlaying[slot]; }
    InGameUiItemUse* GetArtificeTag() const { return m_artificeTag; }
    InGameEmoticon* GetEmoticon() const { return m_emoticon; }
    InGameUISpeech* GetSpeech() const { return m_speech; }
    engine::Node* GetCountDownNode() const { return _nCountDown; }
    engine::Node* GetStrategyNode() const { return _nStrategy; }
    engine::Node* GetGeneralInfoNode() const { return _nGeneralInfo; }
    engine::ControlButton* GetEmoticonButton(int emoticon) const;
    engine::ControlButton* GetJoinButton() const { return _btnJoin; }
    engine::ControlButton* GetExitButton() const { return _btnExit; }
    engine::ControlButton* GetAutoPlayButton() const { return _btnAutoPlay; }
    engine::ControlButton* GetCharacterButton() const { return _btnCharacter; }
    engine::ControlButton* GetToggleButton() const { return _btnToggle; }
    engine::Label* GetMilitaryLabel() const { return _vMilitary; }
    engine::Label* GetMilitaryLabelA() const { return _vMilitaryA; }
    engine::Label* GetTotalMilitaryLabel() const { return _vTotalMilitary; }
    engine::Label* GetRankLabel() const { return _vRank; }
    engine::Label* GetNameLabel() const { return _vPlayerName; }
    engine::Node* GetTurnA() const { return _nTurnA; }
    engine::Node* GetTurnB() const { return _nTurnB; }
    engine::Node* GetTurnLightShort() const { return _nTurnLightShort; }
    engine::Node* GetTurnLightFull() const { return _nTurnLightFull; }
    engine::Node* GetAutoPlayNode() const { return _nAutoPlay; }
    engine::Sprite* GetCheckAuto() const { return _sCheckAuto; }
    engine::Node* GetEmoticonBar() const { return _nEmoticonBtn; }
    engine::Sprite* GetGradeSprite() const { return _sGrade; }
    engine::Sprite* GetEmblemSprite() const { return _sEmblem; }
    engine::Sprite* GetNoDice() const { return _sNoDice; }
    engine::Sprite* GetNoCup() const { return _sNoCup; }
    engine::Node* GetDiceNode() const { return _nDice; }
    engine::Node* GetCupNode() const { return _nCup; }
    engine::Sprite* GetPortrait() const { return _sGeneralImage; }
    const std::vector<engine::Sprite*>& GetFrames() const { return _sFrame; }
    const std::vector<engine::Sprite*>& GetLightFrames() const { return _sFrameLight; }
    const std::vector<engine::LayerColor*>& GetLayerFrames() const { return _layerFrame; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    InGameUiItem() = default;
    bool ButtonsBlocked() const;
    void SetEmoticonButtons(bool enabled);
    void SetButtonTitle(engine::ControlButton* button, const char* key);
    void LoadWidgets();
    void ReleaseWidgets();

    int m_uiPosition = 0;
    int m_player = -1;
    bool m_local = false;
    int m_state = kFull;
    int m_colour = 4;
    int m_lordGrade = 0;
    InGameUiItemUse* m_slots[kItemSlots] = {};  // retained
    bool m_slotPlaying[kItemSlots] = {};
    InGameUiItemUse* m_artificeTag = nullptr;  // retained
    InGameEmoticon* m_emoticon = nullptr;      // retained
    InGameUISpeech* m_speech = nullptr;        // retained
    engine::Node* m_turnGlows[2] = {};         // children of the turn lights
    bool m_auto = false;
    bool m_autoBanner = false;
    PopUpOpenTracker m_popUps;
    bool m_noticeOpen = false;
    int m_totalMilitary = 0;
    bool m_totalShown = false;  // the total's label shows m_totalMilitary
    int m_rankShown = 0;        // the rank the rank labels show (0: none yet)
    int m_military = 0;
    bool m_militaryShown = false;  // the soldier labels show m_military
    int m_artificeNamed = 0;       // the artifice whose name the tag shows (0: none yet)
    bool m_selected = false;
    bool m_siegeLost = false;
    bool m_bankrupt = false;
    int m_buttonMode = kJoinMode;
    bool m_joinPressed = false;
    bool m_exitPressed = false;
    bool m_emoticonEnabled = false;
    bool m_coolDown = false;
    int m_coolDownTicks = 0;

    engine::Node* _nTurnA = nullptr;
    engine::Node* _nTurnB = nullptr;
    engine::Node* _nPlayer = nullptr;
    engine::Node* _nItem[kItemSlots] = {};
    engine::Node* _nStrategy = nullptr;
    engine::Node* _nSpeech = nullptr;
    engine::Label* _vMilitary = nullptr;
    engine::Label* _vMilitaryA = nullptr;
    engine::Label* _vTotalMilitary = nullptr;
    engine::Label* _tTotalMilitary = nullptr;
    engine::Label* _vPlayerName = nullptr;
    engine::Sprite* _sFlagA = nullptr;
    engine::Sprite* _sFlagB = nullptr;
    engine::Sprite* _flagFrame = nullptr;
    engine::Sprite* _sGeneralImage = nullptr;
    engine::Node* _nLord = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Sprite* _sEmblem = nullptr;
    engine::Sprite* _sGrade = nullptr;
    engine::Label* _vRank = nullptr;
    engine::Label* _vRank_s = nullptr;
    engine::ControlButton* _btnCharacter = nullptr;
    engine::ControlButton* _btnToggle = nullptr;
    engine::ControlButton* _btnAutoPlay = nullptr;
    engine::ControlButton* _btnJoin = nullptr;
    engine::ControlButton* _btnExit = nullptr;
    engine::Sprite* _sDice = nullptr;
    engine::Sprite* _sCup = nullptr;
    engine::Sprite* _sNoDice = nullptr;
    engine::Sprite* _sNoCup = nullptr;
    engine::Node* _nDice = nullptr;
    engine::Node* _nCup = nullptr;
    engine::Node* _nAutoPlay = nullptr;
    engine::Sprite* _sCheckAuto = nullptr;
    engine::Node* _nEmoticon = nullptr;
    engine::Node* _nEmoticonBtn = nullptr;
    engine::Node* _nGeneralInfo = nullptr;
    engine::Node* _nCountDown = nullptr;
    engine::Node* _nTurnLightShort = nullptr;
    engine::Node* _nTurnLightFull = nullptr;
    engine::ControlButton* _btnCry = nullptr;
    engine::ControlButton* _btnSmile = nullptr;
    engine::ControlButton* _btnPlz = nullptr;
    engine::ControlButton* _btnAngry = nullptr;
    engine::ControlButton* _btnSurprise = nullptr;
    engine::Sprite* _sFrameColor_a = nullptr;
    engine::Sprite* _sFrameColor = nullptr;
    engine::Sprite* _sFrameColorSmall_a = nullptr;
    engine::Sprite* _sFrameColorSmall = nullptr;
    std::vector<engine::Sprite*> _sFrame;
    std::vector<engine::LayerColor*> _layerFrame;
    std::vector<engine::Sprite*> _sFrameLight;
};
