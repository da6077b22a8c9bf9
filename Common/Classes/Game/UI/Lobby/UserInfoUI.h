// The top bar of the lobby and of the screens that borrow it: the player's level and experience, coin,
// cash, energy with its refill count-down, glaze, jade, the experience-boost games, a rented dice and
// the mail count, with the buy, level-information, option, mailbox, back and help buttons.
//
// What it shows depends on the page under it (the page index, a SCENEINDEX): on the lobby's main page
// (0) the lobby group and the level-information panel; on a page, that page's title, a back button and
// the page's group of balances (the tables in UserInfoUI.cpp). The bar has no logic of its own: every
// button is a CallbackType code to its callback target (the lobby hub, or a popup that took the bar):
// 27 buy (boxed page), 57 energy, 2 and 3 the level panel, 8 options, 12 mailbox, 10 back, 11 help.
//
// The values come from the account (LobbyServices); they are written again every 0.2 s where they
// changed, the energy texts and timers every time. When the account's energy rose on its timer the bar
// asks its target to refresh the lobby (62).
//
// Layout "common/ccbi/UserInfoUI.ccbi", loader "UserInfoUI"; timelines "InfoPopupIn" and "InfoPopupOut"
// open and close the level panel. GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine

class UserInfoUI : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeListener,
                   public IUserInfoBar,
                   public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/UserInfoUI.ccbi";
    static constexpr const char* kLoaderName = "UserInfoUI";
    static constexpr float kRefreshInterval = 0.2f;
    static constexpr int kTitleLayers = 5;
    static constexpr int kMaxLevel = 60;

    static UserInfoUI* create();
    // Reads the bar's layout with the owner as the file's owner; not added to any parent.
    static UserInfoUI* Load(engine::Node* owner);

    ~UserInfoUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- the page under the bar
    void SetSceneIndex(int index);
    int GetSceneIndex() const { return m_sceneIndex; }
    // The page index is not the main page's.
    bool GetHaveBackButton() const { return m_sceneIndex != SCENEINDEX_MAIN; }
    // The level-information panel is shown.
    bool IsOpenUserInfo() const;
    // A shop page (22 to 24, 26 to 31; 25 is a shop tab that does not count).
    bool IsShopScene() const;
    // The help page of the current index (_HELP_SCENE; 0 none).
    int GetHelpScene() const { return m_helpScene; }

    // ---- the target and the buttons
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    CallbackInterface* GetCallbackTarget() const { return m_target; }
    void SetEnableButton(bool enable) override;
    void SetEnableBack(bool enable) override;
    // Both energy-buy buttons (still never enabled at the maximum energy).
    void SetEnableChargeButton(bool enable);
    void SetEnableHelpIcon(bool enable);
    // Set by the hub while its exit question is up: the buy, level, option and mailbox buttons do nothing.
    void SetExitConfirmation(bool shown) { m_exitConfirmation = shown; }
    bool IsExitConfirmation() const { return m_exitConfirmation; }

    // ---- the values
    // Takes a fresh copy of the account's values and writes every label.
    void SetUserUI();
    // Every 0.2 s: the values that changed, the energy every time, the rented dice.
    void UpdateUserUI(float dt);
    // The level panel's texts.
    void SetlevelBonusText();
    void RefreshText() { SetlevelBonusText(); }
    void SetRentalDice();

    void runAnimation(const std::string& name);
    const std::string& GetTimelineName() const { return m_timeline; }

    // ---- the buttons, the back key and touches
    void onBtn_buy(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_buyEnergy(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_LevelInfo(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_option(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_mailbox(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_back(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_help(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;
    bool touchBegan(engine::Touch* touch) override;

    // ---- the nodes tests read
    engine::Label* GetTitle(int layer) const;
    engine::Label* GetEnergyTimer() const { return _tEnergyTimer; }
    engine::Label* GetEnergyTimerDefault() const { return _tEnergyTimerDefault; }
    engine::Label* GetEnergyText() const { return _tEnergy; }
    engine::Label* GetCoin() const { return _vCoin; }
    engine::Label* GetCoinDefault() const { return _vCoinDefault; }
    engine::Label* GetMailCount() const { return _vMailCount; }
    engine::Label* GetNextLevelBonus() const { return _tnextlevelbonus; }
    engine::Label* GetNextLevelBonusNum() const { return _tnextlevelbonusnum; }
    engine::Sprite* GetPercentIcon() const { return _sPercentIcon; }
    engine::Sprite* GetLevelProgress() const { return _sLevelProgress; }
    engine::Node* GetLevelPanel() const { return _nLevelability; }
    engine::Node* GetRentalNode() const { return _nRental; }
    engine::Label* GetRentalTime() const { return _tRentalTime; }
    engine::ControlButton* GetBackButton() const { return _btnBack; }
    engine::ControlButton* GetBuyEnergyButton() const { return _btnBuyEnergy; }
    engine::ControlButton* GetBuyEnergyDefaultButton() const { return _btnBuyEnergyDefault; }
    engine::ControlButton* GetLevelInfoButton() const { return _btnLevelInfo; }
    engine::Node* GetNode(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    UserInfoUI();
    // The account values the labels show.
    struct Shown {
        std::uint8_t level = 0;
        std::uint32_t exp = 0;
        std::int32_t coin = 0;
        std::int32_t cash = 0;
        std::uint8_t energy = 0;
        std::uint32_t maxEnergy = 0;
        std::uint32_t glaze = 0;
        std::size_t mailCount = 0;
        std::uint32_t jade = 0;
        std::uint32_t boostGames = 0;
        std::uint32_t diceId = 1;
    };
    void updateNumberOfAssets();
    void refreshVisibleNode();
    void refreshSceneInfo();
    void refreshHelpAlarm();
    void refreshButtonState();
    void WriteLevel();
    void WriteCoin();
    void WriteCash();
    void WriteEnergy();
    bool EnergyBelowMaximum() const;
    void Send(CallbackType code, engine::Ref* object = nullptr);
    void animationCallBack(const std::string& name);

    MemberTable m_members;
    engine::LayoutAnimationManager* m_animations = nullptr;
    int m_sceneIndex = SCENEINDEX_SHOP_TITLE;
    bool m_levelPanel = false;
    Shown m_shown;
    CallbackInterface* m_target = nullptr;
    int m_helpScene = 0;
    bool m_exitConfirmation = false;
    std::string m_timeline;

    engine::Label* _vUserLevel = nullptr;
    engine::Sprite* _sLevelProgress = nullptr;
    engine::Label* _vExpBoostCount = nullptr;
    engine::Node* _nBooster = nullptr;
    engine::ControlButton* _btnLevelInfo = nullptr;
    engine::ControlButton* _btnBuyCoin = nullptr;
    engine::Label* _vCoin = nullptr;
    engine::ControlButton* _btnBuyCash = nullptr;
    engine::Label* _vCash = nullptr;
    engine::ControlButton* _btnBuyEnergy = nullptr;
    engine::Label* _tEnergy = nullptr;
    engine::Label* _tEnergyTimer = nullptr;
    engine::ControlButton* _btnOption = nullptr;
    engine::ControlButton* _btnMailbox = nullptr;
    engine::Label* _vMailCount = nullptr;
    engine::Node* _nLobby = nullptr;
    engine::ControlButton* _btnBack = nullptr;
    engine::Label* _tBackHelpBold[kTitleLayers] = {};
    engine::ControlButton* _btnHelp = nullptr;
    engine::ControlButton* _btnHelpWithAlarm = nullptr;
    engine::Node* _nBackHelp = nullptr;
    engine::ControlButton* _btnBuyCoinDefault = nullptr;
    engine::Label* _vCoinDefault = nullptr;
    engine::Node* _nCoinDefault = nullptr;
    engine::ControlButton* _btnBuyCashDefault = nullptr;
    engine::Label* _vCashDefault = nullptr;
    engine::Node* _nCashDefault = nullptr;
    engine::ControlButton* _btnBuyEnergyDefault = nullptr;
    engine::Label* _tEnergyDefault = nullptr;
    engine::Label* _tEnergyTimerDefault = nullptr;
    engine::Node* _nLifeDefault = nullptr;
    engine::ControlButton* _btnBuyGlaze = nullptr;
    engine::Label* _vGlaze = nullptr;
    engine::Node* _nGlaze = nullptr;
    engine::Node* _nHelp = nullptr;
    engine::Sprite* _sHelpAlarm = nullptr;
    engine::Node* _nJade = nullptr;
    engine::Label* _vJade = nullptr;
    engine::Node* _nJadeShop = nullptr;
    engine::Label* _vJadeShop = nullptr;
    engine::Node* _nDefault = nullptr;
    engine::Node* _nLevelability = nullptr;
    engine::Label* _tlevelability = nullptr;
    engine::Label* _tnextlevel = nullptr;
    engine::Label* _trankingbonus = nullptr;
    engine::Label* _tnextlevelbonus = nullptr;
    engine::Label* _tmultigamebonus = nullptr;
    engine::Label* _tcomposbonus = nullptr;
    engine::Label* _tcomposbonusnum = nullptr;
    engine::Label* _tmultigamebonusnum = nullptr;
    engine::Label* _trankingbonusnum = nullptr;
    engine::Label* _tnextlevelbonusnum = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::Sprite* _backSprite = nullptr;
    engine::Node* _nRental = nullptr;
    engine::Sprite* _sRentalDice = nullptr;
    engine::Label* _tRentalTime = nullptr;
    engine::Label* _tInventory = nullptr;
    engine::Label* _tInventoryNum = nullptr;
    engine::Sprite* _sPercentIcon = nullptr;
};
