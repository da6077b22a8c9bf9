/*
 * Fills and drives the lobby's top bar from the account and the page index. The constructor
 * registers the members by name, the layout reader binds them, and SetSceneIndex then chooses the
 * visible groups, the title and the help button. onEnter writes all values once and starts a timer
 * that compares the account with the copy in m_shown and rewrites what differs. Button presses
 * leave as callback codes through Send, and the press often turns the buttons off until
 * SetEnableButton(true) is called. The level panel opens and closes by timelines, and its state is
 * settled when animationCallBack hears that one has ended.
 */
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// animationCallBack compares the finished timeline with these names, so they must match the names
// in the layout exactly.
const char* const kInfoIn = "InfoPopupIn";
const char* const kInfoOut = "InfoPopupOut";
const char* const kBackFrame = "button_navi_back.png";
const char* const kBackPressedFrame = "button_navi_back_on.png";
const char* const kBuyDisabledFrame = "button_navi_buy_dis.png";
// The tutorial during which only the coin labels follow the account while it is not logged in.
constexpr int kCoinTutorial = 27;
constexpr int kSoundConfirm = 0;
constexpr int kSoundButton = 1;
constexpr int kSoundBack = 2;

// The "exp_user" columns the bar reads.
constexpr int kExpStart = 1;
// Experience needed to cross the level, counted from kExpStart; zero or less leaves the progress
// bar empty.
constexpr int kExpSpan = 2;
constexpr int kRankingBonus = 5;
constexpr int kMultiBonus = 6;
constexpr int kComposeBonus = 7;
// Unlike the three bonuses above, this one is shown without the percent icon when it is the next
// level's gain.
constexpr int kInventory = 8;

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

// This helper and the three below accept null, so a member that the layout does not bind is
// skipped instead of crashing.
void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

bool IsShown(const engine::Node* node) {
    return node != nullptr && node->isVisible();
}

void Enable(engine::ControlButton* button, bool enable) {
    if (button != nullptr) button->setEnabled(enable);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

std::string Plus(int value) {
    return "+" + std::to_string(value);
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// The level is clamped to the table's rows, which count from 1: with 60 rows, level 0 reads row 1
// and level 61 reads row 60. Null means the table is missing or empty, and callers must check for
// it.
const _EXP_USER_DATA* ExpRow(int level) {
    const auto* table = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    if (table == nullptr || table->GetContainer().empty()) return nullptr;
    const int rows = static_cast<int>(table->GetContainer().size());
    return table->GetData(std::clamp(level, 1, rows));
}

// The seconds of one energy point (game_config row 1, second column).
int EnergyPeriod() {
    // A missing table or row gives 0, which WriteEnergy turns into zero seconds left.
    const auto* table = DataManager::Instance()->GetTable<GameConfigData>("game_config");
    const _GAME_CONFIG_DATA* row = table != nullptr ? table->GetData() : nullptr;
    return row != nullptr ? row->energyChargeSeconds : 0;
}

struct SceneInfo {
    const char* title;  // "" for an empty title
    int help;           // _HELP_SCENE
};

// The title and help page of a page index.
SceneInfo InfoOf(int index) {
    // A help value of 0 means the page has no help, and SetEnableHelpIcon then hides the help
    // group.
    switch (index) {
        case 1:
            return {"scene_title_select_scenario", 0};
        case 2:
            return {"scene_title_change_general", 5};
        case 3:
        case 4:
        case 5:
            return {"scene_title_upgrade_general", 5};
        case 6:
            return {"scene_title_change_lord", 2};
        case 7:
            return {"scene_title_compose_card", 3};
        case 8:
            return {"scene_title_shop", 0};
        case 9:
            return {"scene_title_combine_card", 4};
        case 10:
            return {"scene_title_promote_card", 12};
        case 11:
            return {"scene_title_sell_lord", 2};
        case 12:
            return {"scene_title_changepromote", 13};
        case 13:
            return {"scene_title_lord_info", 1};
        case 14:
            return {"scene_title_item_dice", 7};
        case 15:
            return {"scene_title_item_cup", 8};
        case 16:
            return {"scene_title_item_cube", 0};
        case 17:
            return {"scene_title_friend", 0};
        case 18:
            return {"scene_title_rank", 0};
        case 19:
            return {"scene_title_achievement", 0};
        case 21:
            return {"ui_lobby_gamemultistart", 0};
        case 22:
        case 23:
        case 24:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
            return {"ui_lobby_shop", 0};
        case 32:
        case 33:
            return {"ui_lobby_unification", 0};
        // Pages 0, 20 and 25 end here along with unknown indexes: no title and no help.
        default:
            return {"", 0};
    }
}

}  // namespace

// Returns null if init fails; otherwise the bar is autoreleased, so the caller has to add it to a
// parent or retain it to keep it.
UserInfoUI* UserInfoUI::create() {
    auto* bar = new UserInfoUI();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

UserInfoUI* UserInfoUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<UserInfoUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both when the read fails and when the file's root is of another class,
    // so callers must check the result.
    auto* bar = dynamic_cast<UserInfoUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (bar == nullptr) engine::logError("UserInfoUI: %s could not be read", kLayoutFile);
    return bar;
}

// The names are the ones the layout file uses. They have to be registered before the file is read,
// because assignMember can only bind a name that the table knows.
UserInfoUI::UserInfoUI() {
    m_members.Add("_vUserLevel", _vUserLevel);
    m_members.Add("_sLevelProgress", _sLevelProgress);
    m_members.Add("_vExpBoostCount", _vExpBoostCount);
    m_members.Add("_nBooster", _nBooster);
    m_members.Add("_btnLevelInfo", _btnLevelInfo);
    m_members.Add("_btnBuyCoin", _btnBuyCoin);
    m_members.Add("_vCoin", _vCoin);
    m_members.Add("_btnBuyCash", _btnBuyCash);
    m_members.Add("_vCash", _vCash);
    m_members.Add("_btnBuyEnergy", _btnBuyEnergy);
    m_members.Add("_tEnergy", _tEnergy);
    m_members.Add("_tEnergyTimer", _tEnergyTimer);
    m_members.Add("_btnOption", _btnOption);
    m_members.Add("_btnMailbox", _btnMailbox);
    m_members.Add("_vMailCount", _vMailCount);
    m_members.Add("_nLobby", _nLobby);
    m_members.Add("_btnBack", _btnBack);
    // The layout counts the title layers from 1: "_tBackHelpBold1" goes to element 0 and
    // "_tBackHelpBold5" to element 4.
    for (int n = 0; n < kTitleLayers; ++n)
        m_members.Add("_tBackHelpBold" + std::to_string(n + 1), _tBackHelpBold[n]);
    m_members.Add("_btnHelp", _btnHelp);
    m_members.Add("_btnHelpWithAlarm", _btnHelpWithAlarm);
    m_members.Add("_nBackHelp", _nBackHelp);
    m_members.Add("_btnBuyCoinDefault", _btnBuyCoinDefault);
    m_members.Add("_vCoinDefault", _vCoinDefault);
    m_members.Add("_nCoinDefault", _nCoinDefault);
    m_members.Add("_btnBuyCashDefault", _btnBuyCashDefault);
    m_members.Add("_vCashDefault", _vCashDefault);
    m_members.Add("_nCashDefault", _nCashDefault);
    m_members.Add("_btnBuyEnergyDefault", _btnBuyEnergyDefault);
    m_members.Add("_tEnergyDefault", _tEnergyDefault);
    m_members.Add("_tEnergyTimerDefault", _tEnergyTimerDefault);
    m_members.Add("_nLifeDefault", _nLifeDefault);
    m_members.Add("_btnBuyGlaze", _btnBuyGlaze);
    m_members.Add("_vGlaze", _vGlaze);
    m_members.Add("_nGlaze", _nGlaze);
    m_members.Add("_nHelp", _nHelp);
    m_members.Add("_sHelpAlarm", _sHelpAlarm);
    m_members.Add("_nJade", _nJade);
    m_members.Add("_vJade", _vJade);
    m_members.Add("_nJadeShop", _nJadeShop);
    m_members.Add("_vJadeShop", _vJadeShop);
    m_members.Add("_nDefault", _nDefault);
    m_members.Add("_nLevelability", _nLevelability);
    m_members.Add("_tlevelability", _tlevelability);
    m_members.Add("_tnextlevel", _tnextlevel);
    m_members.Add("_trankingbonus", _trankingbonus);
    m_members.Add("_tnextlevelbonus", _tnextlevelbonus);
    m_members.Add("_tmultigamebonus", _tmultigamebonus);
    m_members.Add("_tcomposbonus", _tcomposbonus);
    m_members.Add("_tcomposbonusnum", _tcomposbonusnum);
    m_members.Add("_tmultigamebonusnum", _tmultigamebonusnum);
    m_members.Add("_trankingbonusnum", _trankingbonusnum);
    m_members.Add("_tnextlevelbonusnum", _tnextlevelbonusnum);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_backSprite", _backSprite);
    m_members.Add("_nRental", _nRental);
    m_members.Add("_sRentalDice", _sRentalDice);
    m_members.Add("_tRentalTime", _tRentalTime);
    m_members.Add("_tInventory", _tInventory);
    m_members.Add("_tInventoryNum", _tInventoryNum);
    m_members.Add("_sPercentIcon", _sPercentIcon);
}

UserInfoUI::~UserInfoUI() {
    // The callback captured this bar, so it has to be removed before the bar is gone.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    // The manager is cleared only while it still points at this bar; a different bar registered
    // since then stays registered.
    if (UserInfoManager::HasInstance() && UserInfoManager::Instance()->GetUserInfoUI() == this)
        UserInfoManager::Instance()->Clear();
    m_members.ReleaseAll();
}

bool UserInfoUI::init() {
    if (!engine::Layer::init()) return false;
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    return true;
}

void UserInfoUI::onEnter() {
    engine::Layer::onEnter();
    // Not swallowing: the bar only watches for a touch that closes its level panel.
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, 0, false);
    schedule(&UserInfoUI::UpdateUserUI, kRefreshInterval);
    // Writes the values at once instead of after the first interval, and fills m_shown, against
    // which UpdateUserUI compares.
    SetUserUI();
    SetlevelBonusText();
}

void UserInfoUI::onExit() {
    // Undoes onEnter's registrations in the reverse order, so neither the timer nor a touch
    // reaches a bar that is off the stage.
    unschedule(&UserInfoUI::UpdateUserUI);
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

// Nodes meant for another target, such as the file's owner, are refused here without looking at
// the name.
bool UserInfoUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// The strings are the selector names in the layout; a name that is not listed gets an empty
// handler.
engine::Control::Handler UserInfoUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_buy", UserInfoUI::onBtn_buy);
    LAYOUT_BIND_HANDLER(this, "onBtn_buyEnergy", UserInfoUI::onBtn_buyEnergy);
    LAYOUT_BIND_HANDLER(this, "onBtn_LevelInfo", UserInfoUI::onBtn_LevelInfo);
    LAYOUT_BIND_HANDLER(this, "onBtn_option", UserInfoUI::onBtn_option);
    LAYOUT_BIND_HANDLER(this, "onBtn_mailbox", UserInfoUI::onBtn_mailbox);
    LAYOUT_BIND_HANDLER(this, "onBtn_back", UserInfoUI::onBtn_back);
    LAYOUT_BIND_HANDLER(this, "onBtn_help", UserInfoUI::onBtn_help);
    return {};
}

void UserInfoUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // The listener can be told of other nodes too; only the bar's own load has all its members
    // bound.
    if (node != this) return;
    m_animations = animations;
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { animationCallBack(name); });
    // Both start hidden whatever the layout says; onBtn_LevelInfo and SetRentalDice show them when
    // they apply.
    Show(_nLevelability, false);
    Show(_nRental, false);
    for (engine::Node* bonus : {_trankingbonus, _trankingbonusnum, _tcomposbonus, _tcomposbonusnum,
                                _tmultigamebonus, _tmultigamebonusnum, _tnextlevelbonus, _tnextlevelbonusnum})
        Show(bonus, true);
}

// Layers count from 1 as in the layout names; 0 or 6 gives null.
engine::Label* UserInfoUI::GetTitle(int layer) const {
    return layer >= 1 && layer <= kTitleLayers ? _tBackHelpBold[layer - 1] : nullptr;
}

// Searches the registered members by name; null for an unknown name. The table lists its nodes as
// const, hence the cast.
engine::Node* UserInfoUI::GetNode(const std::string& member) const {
    for (const auto& entry : m_members.Declared())
        if (entry.first == member) return const_cast<engine::Node*>(entry.second);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The page under the bar

void UserInfoUI::SetSceneIndex(int index) {
    // The index has to be stored first, since both refreshes work from it.
    m_sceneIndex = index;
    refreshVisibleNode();
    // refreshVisibleNode reaches this only for a page with help and outside a tutorial; calling it
    // here sets the two help buttons in the other cases as well.
    refreshHelpAlarm();
}

bool UserInfoUI::IsOpenUserInfo() const {
    return IsShown(_nLevelability);
}

bool UserInfoUI::IsShopScene() const {
    return (m_sceneIndex >= 22 && m_sceneIndex <= 24) || (m_sceneIndex >= 26 && m_sceneIndex <= 31);
}

void UserInfoUI::refreshVisibleNode() {
    // Everything is hidden first, so the branches below only need to name what their page shows
    // and nothing of the previous page remains.
    for (engine::Node* group : {_nLobby, _nDefault, _nBackHelp, _nCoinDefault, _nCashDefault, _nLifeDefault,
                                _nGlaze, _nHelp, _nJade, _nJadeShop, _nRental})
        Show(group, false);
    const int i = m_sceneIndex;
    // Shows the four groups that every page except the main one shares, then the balances or help
    // particular to that page.
    auto pageGroups = [this](std::initializer_list<engine::Node*> extra) {
        for (engine::Node* group : {_nDefault, _nBackHelp, _nCoinDefault, _nCashDefault})
            Show(group, true);
        for (engine::Node* group : extra)
            Show(group, true);
    };
    if (i == SCENEINDEX_MAIN) {
        Show(_nLobby, true);
        // SetRentalDice itself decides whether the rental group appears, so it must run after the
        // hiding above.
        SetRentalDice();
    } else if (i == 32 || i == 33) {
        pageGroups({_nLifeDefault});
        SetRentalDice();
    } else if ((i >= 2 && i <= 7) || (i >= 9 && i <= 12)) {
        pageGroups({_nHelp});
    } else if (i == 13) {
        pageGroups({_nLifeDefault, _nHelp});
    } else if (i >= 14 && i <= 16) {
        pageGroups({_nGlaze, _nHelp});
    } else if (i == 17) {
        pageGroups({_nJade});
    } else if (i == 8 || (i >= 22 && i <= 31)) {
        // The range takes in 25, which IsShopScene leaves out.
        pageGroups({_nJadeShop});
    } else {
        // The remaining pages, for example 1 and 18 to 21.
        pageGroups({_nLifeDefault});
    }
    // Must come last, because it may hide a group shown above: page 16 shows _nHelp, but its help
    // value is 0, so outside a tutorial SetEnableHelpIcon hides it again.
    refreshSceneInfo();
}

void UserInfoUI::refreshSceneInfo() {
    const SceneInfo info = InfoOf(m_sceneIndex);
    // An empty key is not looked up; the title is simply blank.
    const std::string title = info.title[0] != '\0' ? Text(info.title) : "";
    // The title is drawn by several labels together, so all of them must get the same text.
    for (engine::Label* layer : _tBackHelpBold)
        Write(layer, title);
    m_helpScene = info.help;
    SetEnableHelpIcon(true);
}

// Leaves exactly one of the two help buttons visible: the plain one when the page has no help or
// its help was already seen, otherwise the one with the alarm.
void UserInfoUI::refreshHelpAlarm() {
    Show(_sHelpAlarm, false);
    Show(_btnHelpWithAlarm, false);
    Show(_btnHelp, false);
    if (m_helpScene == 0 || LobbyScreens::IsHelpSeen(m_helpScene)) {
        Show(_btnHelp, true);
    } else {
        Show(_sHelpAlarm, true);
        Show(_btnHelpWithAlarm, true);
    }
}

void UserInfoUI::SetEnableHelpIcon(bool enable) {
    // While a system tutorial runs, help stays off whatever the argument says, and visibility is
    // left alone.
    if (SystemTutorialUI::_tutorialType != -1) {
        Enable(_btnHelp, false);
        Enable(_btnHelpWithAlarm, false);
        return;
    }
    if (m_helpScene != 0) {
        Enable(_btnHelp, enable);
        Enable(_btnHelpWithAlarm, enable);
        refreshHelpAlarm();
    } else {
        // Hides the whole group, which covers both buttons, so their enabled state does not matter
        // here.
        Show(_nHelp, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons on and off

bool UserInfoUI::EnergyBelowMaximum() const {
    // Reads the account itself and not m_shown, so the answer is current even between two
    // refreshes.
    const _UserInfoDetail& user = TheAccount().userInfo;
    return user.energy < user.maxEnergy;
}

void UserInfoUI::SetEnableButton(bool enable) {
    // Energy can be bought only below the maximum: at 10 of 10 the energy buttons stay off even
    // when the rest are turned on.
    const bool energy = enable && EnergyBelowMaximum();
    // On this page only the back button follows the argument; buying stays off even for
    // SetEnableButton(true).
    if (m_sceneIndex == SCENEINDEX_QUICK_MATCH) {
        Enable(_btnBack, enable);
        Enable(_btnBuyCoinDefault, false);
        Enable(_btnBuyCashDefault, false);
        Enable(_btnBuyEnergyDefault, false);
    } else if (m_sceneIndex == SCENEINDEX_UNIFICATION || m_sceneIndex == SCENEINDEX_STORY_AREA_MAP) {
        Enable(_btnBack, enable);
        Enable(_btnBuyCoinDefault, false);
        Enable(_btnBuyCashDefault, false);
        // These two pages differ from the quick match in that energy may still be bought.
        Enable(_btnBuyEnergyDefault, energy);
    } else {
        for (engine::ControlButton* button :
             {_btnBuyCash, _btnBuyCoin, _btnLevelInfo, _btnOption, _btnMailbox, _btnBack, _btnBuyCoinDefault,
              _btnBuyCashDefault, _btnBuyGlaze, _btnHelpWithAlarm})
            Enable(button, enable);
        Enable(_btnBuyEnergy, energy);
        Enable(_btnBuyEnergyDefault, energy);
        // _btnHelp is not in the list above because this call sets it, and during a tutorial it
        // also overrides what the list did to _btnHelpWithAlarm.
        SetEnableHelpIcon(enable);
    }
    refreshButtonState();
}

// Changes the energy buttons alone, for example after the energy changed, without waking the other
// buttons.
void UserInfoUI::SetEnableChargeButton(bool enable) {
    const bool energy = enable && EnergyBelowMaximum();
    Enable(_btnBuyEnergy, energy);
    Enable(_btnBuyEnergyDefault, energy);
}

void UserInfoUI::SetEnableBack(bool enable) {
    Enable(_btnBack, enable);
}

void UserInfoUI::refreshButtonState() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The back picture is a sprite of its own that onBtn_back swaps, so it is put back to the
    // unpressed frame here. A frame that is not in the cache is not set.
    if (_backSprite != nullptr && frames.getSpriteFrameByName(kBackFrame) != nullptr)
        _backSprite->setSpriteFrame(kBackFrame);
    // Without the disabled picture the buttons keep the background they have.
    if (frames.getSpriteFrameByName(kBuyDisabledFrame) == nullptr) return;
    for (engine::ControlButton* button :
         {_btnBuyCoinDefault, _btnBuyCashDefault, _btnBuyEnergy, _btnBuyEnergyDefault})
        if (button != nullptr)
            button->setBackgroundSpriteFrameForState(kBuyDisabledFrame, engine::ControlState::Disabled);
}

// ---------------------------------------------------------------------------------------------------
// The values

void UserInfoUI::updateNumberOfAssets() {
    // Only copies; writing labels is left to the callers, which lets UpdateUserUI compare the old
    // copy with the new one.
    Account& account = TheAccount();
    const _UserInfoDetail& user = account.userInfo;
    m_shown.level = user.level;
    m_shown.exp = user.userExp;
    // The account holds an unsigned amount and the copy a signed one: 3000000000 is capped at
    // 2147483647 instead of turning negative.
    m_shown.coin = static_cast<std::int32_t>(std::min<std::uint32_t>(user.coin, 0x7fffffff));
    m_shown.cash = static_cast<std::int32_t>(std::min<std::uint32_t>(user.cash, 0x7fffffff));
    m_shown.energy = user.energy;
    m_shown.maxEnergy = user.maxEnergy;
    m_shown.glaze = user.glaze;
    m_shown.mailCount = LobbyServices::Get()->GetLobby().mailList.size();
    m_shown.jade = user.jade;
    m_shown.boostGames = user.expBoostGames;
    m_shown.diceId = user.diceId;
}

void UserInfoUI::WriteLevel() {
    Write(_vUserLevel, std::to_string(m_shown.level));
    if (_sLevelProgress == nullptr) return;
    // Null without the table, in which case the bar is drawn empty.
    const _EXP_USER_DATA* row = ExpRow(m_shown.level);
    float progress = 0.0f;
    if (row != nullptr && row->values[kExpSpan] > 0) {
        // Computed in double so that experience below the level's start gives a negative number
        // rather than wrapping round; the clamp then makes it 0.
        const double into = static_cast<double>(m_shown.exp) - row->values[kExpStart];
        // With a start of 1000, a span of 200 and 1050 experience, 50 / 200 gives a scale of 0.25.
        progress = static_cast<float>(std::clamp(into / row->values[kExpSpan], 0.0, 1.0));
    }
    _sLevelProgress->setScaleX(progress);
}

void UserInfoUI::WriteCoin() {
    // The same text goes to the label of the lobby group and to that of the page group, so either
    // is right when its group is shown.
    const std::string coin = IntToStringComma(m_shown.coin);
    Write(_vCoin, coin);
    Write(_vCoinDefault, coin);
}

void UserInfoUI::WriteCash() {
    const std::string cash = IntToStringComma(m_shown.cash);
    Write(_vCash, cash);
    Write(_vCashDefault, cash);
}

// The energy over its maximum and the time to the next point: the period less the seconds already
// charged, never below zero; "00:00" at the maximum.
void UserInfoUI::WriteEnergy() {
    Account& account = TheAccount();
    // Read straight from the account, because the charged seconds are not part of m_shown.
    const _UserInfoDetail& user = account.userInfo;
    const std::string energy = std::to_string(user.energy) + "/" + std::to_string(user.maxEnergy);
    Write(_tEnergy, energy);
    Write(_tEnergyDefault, energy);
    std::string timer = "00:00";
    if (user.energy < user.maxEnergy) {
        // Both sides are widened and subtracted as signed numbers: a period of 300 with 120
        // seconds charged leaves 180, and 310 charged gives -10, which the clamp raises to 0.
        const long long left =
            static_cast<long long>(EnergyPeriod()) - static_cast<long long>(user.energyChargeSeconds);
        timer = secondToString(static_cast<int>(std::clamp<long long>(left, 0, 0x7fffffff)));
    }
    Write(_tEnergyTimer, timer);
    Write(_tEnergyTimerDefault, timer);
    // Without a target the flag stays set, so the refresh is sent once a target is there.
    if (account.energyChanged && m_target != nullptr) {
        // Cleared before sending, so that a target which makes the bar write its energy again does
        // not cause a second refresh.
        account.energyChanged = false;
        Send(CALLBACK_REFRESH_LOBBY);
    }
}

// Writes every value without comparing. It is the counterpart of UpdateUserUI for when the labels
// may hold anything, as on entering.
void UserInfoUI::SetUserUI() {
    updateNumberOfAssets();
    WriteLevel();
    WriteCoin();
    WriteCash();
    WriteEnergy();
    Write(_vGlaze, std::to_string(m_shown.glaze));
    Write(_vJade, std::to_string(m_shown.jade));
    Write(_vJadeShop, std::to_string(m_shown.jade));
    Write(_vExpBoostCount, std::to_string(m_shown.boostGames));
    Show(_nBooster, m_shown.boostGames != 0);
    Write(_vMailCount, std::to_string(m_shown.mailCount));
    Show(_vMailCount, m_shown.mailCount != 0);
}

void UserInfoUI::UpdateUserUI(float) {
    Account& account = TheAccount();
    const _UserInfoDetail& user = account.userInfo;
    if (!user.loggedIn) {
        // Before login the account is not followed, except for the coins in this tutorial; the
        // other labels keep their last text.
        if (SystemTutorialUI::_tutorialType == kCoinTutorial) {
            m_shown.coin = static_cast<std::int32_t>(std::min<std::uint32_t>(user.coin, 0x7fffffff));
            WriteCoin();
        }
        return;
    }
    // Has to be a copy, because the next call overwrites m_shown.
    const Shown before = m_shown;
    updateNumberOfAssets();
    // The progress depends on both values, so a change of either redraws the level.
    if (m_shown.level != before.level || m_shown.exp != before.exp) WriteLevel();
    if (m_shown.coin != before.coin) WriteCoin();
    if (m_shown.cash != before.cash) WriteCash();
    if (m_shown.glaze != before.glaze) Write(_vGlaze, std::to_string(m_shown.glaze));
    if (m_shown.mailCount != before.mailCount) {
        Write(_vMailCount, std::to_string(m_shown.mailCount));
        Show(_vMailCount, m_shown.mailCount >= 1);
    }
    if (m_shown.jade != before.jade) {
        Write(_vJade, std::to_string(m_shown.jade));
        Write(_vJadeShop, std::to_string(m_shown.jade));
    }
    if (m_shown.boostGames != before.boostGames) {
        Write(_vExpBoostCount, std::to_string(m_shown.boostGames));
        Show(_nBooster, m_shown.boostGames != 0);
    }
    // Runs without a comparison, since the count-down moves even while the energy stands still; it
    // is also where the lobby refresh is sent.
    WriteEnergy();
    // Only a rental already on display is counted down here. Once it has been hidden, it takes
    // another call of SetRentalDice, such as a page change to the main page, to show it again.
    if (IsShown(_nRental)) SetRentalDice();
}

void UserInfoUI::SetRentalDice() {
    Account& account = TheAccount();
    // Taken from the account and not from m_shown, so it also works before the first copy was
    // made.
    const std::uint32_t dice = account.userInfo.diceId;
    if (!account.IsRentalDice(dice)) {
        Show(_nRental, false);
        return;
    }
    // An expired rental may report a negative time; it is treated as 0, and the group is hidden.
    const std::int64_t left = std::max<std::int64_t>(0, account.RenTalDicTime(dice));
    if (left == 0) {
        Show(_nRental, false);
        return;
    }
    Show(_nRental, true);
    // The time is 64 bits wide and the formatter takes an int, so it is capped at the largest int
    // first.
    Write(_tRentalTime,
          secondToStringColonORday(static_cast<int>(std::min<std::int64_t>(left, 0x7fffffff)), 3));
    if (_sRentalDice != nullptr) SetDiceItemImage(_sRentalDice, static_cast<int>(dice), 0);
}

// The level panel: the bonuses of the current level, and the first of them that the next level
// raises (the current level's own row at the last level).
void UserInfoUI::SetlevelBonusText() {
    const _UserInfoDetail& user = TheAccount().userInfo;
    const int level = user.level;
    const _EXP_USER_DATA* now = ExpRow(level);
    // At level 60 and above the row is compared with itself, so no difference is found and the
    // next-level line is hidden below.
    const _EXP_USER_DATA* next = level >= kMaxLevel ? now : ExpRow(level + 1);
    // Shown again on each call, because an earlier call may have hidden it for an inventory gain.
    Show(_sPercentIcon, true);
    if (now != nullptr && next != nullptr) {
        struct Bonus {
            int column;
            const char* key;
        };
        // The order is the priority: only one gain fits the line, and the first that differs is
        // taken.
        const Bonus order[] = {{kMultiBonus, "UserInfoUI_multiplaybonus"},
                               {kRankingBonus, "UserInfoUI_rankingbonus"},
                               {kComposeBonus, "UserInfoUI_compose"},
                               {kInventory, "levelup_popup_inventory"}};
        bool changed = false;
        for (const Bonus& bonus : order) {
            // For example, a ranking bonus of 3 now and 4 next, with an equal multiplayer bonus,
            // writes "+1" beside the ranking text.
            const int difference = next->values[bonus.column] - now->values[bonus.column];
            if (difference == 0) continue;
            changed = true;
            Write(_tnextlevelbonus, Text(bonus.key));
            Write(_tnextlevelbonusnum, Plus(difference));
            // The inventory gain is a plain number, so the percent sign beside it goes.
            if (bonus.column == kInventory) Show(_sPercentIcon, false);
            break;
        }
        // Both labels are set either way, so a line hidden at one level returns at a level that
        // has a gain.
        Show(_tnextlevelbonus, changed);
        Show(_tnextlevelbonusnum, changed);
        Write(_trankingbonusnum, Plus(now->values[kRankingBonus]));
        Write(_tmultigamebonusnum, Plus(now->values[kMultiBonus]));
        Write(_tcomposbonusnum, Plus(now->values[kComposeBonus]));
        Write(_tInventoryNum, Plus(now->values[kInventory]));
    }
    // From here on the texts do not need the table and are written even when its rows are missing.
    Show(_nBooster, user.expBoostGames != 0);
    Write(_vExpBoostCount, std::to_string(user.expBoostGames));
    Write(_trankingbonus, Text("UserInfoUI_rankingbonus"));
    Write(_tcomposbonus, Text("UserInfoUI_compose"));
    Write(_tmultigamebonus, Text("UserInfoUI_multiplaybonus"));
    Write(_tnextlevel, Text("UserInfoUI_Nextlevel"));
    Write(_tlevelability, Text("UserInfoUI_levelability"));
    Write(_tInventory, Text("levelup_popup_inventory"));
    Write(_tUserName, user.nickname);
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void UserInfoUI::Send(CallbackType code, engine::Ref* object) {
    // With no target set the code is dropped silently.
    if (m_target != nullptr) m_target->Callback(code, object);
}

void UserInfoUI::onBtn_buy(engine::Ref* sender, engine::ControlEvent) {
    if (m_exitConfirmation) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The tag tells the buy buttons apart, as they share this handler; a sender that is not a node
    // gets -1 and opens nothing.
    const int tag = button != nullptr ? button->getTag() : -1;
    int page = SCENEINDEX_NONE;
    if (tag == 0) {
        page = SCENEINDEX_SHOP_COIN;
    } else if (tag == 1) {
        page = SCENEINDEX_SHOP_CASH;
    } else if (tag >= 2 && tag <= 6) {
        // Five tags, 2 to 6, lead to the same item page.
        page = SCENEINDEX_SHOP_ITEM;
    }
    // A button whose tag names no shop page opens nothing and leaves the bar as it was.
    if (page == SCENEINDEX_NONE) return;
    // Done before sending, so a target that turns the buttons on during the callback has the last
    // word.
    SetEnableButton(false);
    // The page travels boxed, because the callback's argument is an object.
    Send(CALLBACK_GOTO_SHOP, engine::Integer::create(page));
}

void UserInfoUI::onBtn_buyEnergy(engine::Ref*, engine::ControlEvent) {
    // Checked again at the press, since the energy may have filled up after the button was last
    // enabled.
    if (EnergyBelowMaximum()) Send(CALLBACK_OPEN_ENERGY);
}

void UserInfoUI::onBtn_LevelInfo(engine::Ref*, engine::ControlEvent) {
    // The level panel belongs to the main page and does not open while the exit question is up.
    if (m_sceneIndex != SCENEINDEX_MAIN || m_exitConfirmation) return;
    m_levelPanel = !m_levelPanel;
    // Stays off while the panel is open; animationCallBack enables it with the others after the
    // closing timeline.
    Enable(_btnLevelInfo, false);
    Show(_nLevelability, m_levelPanel);
    Show(_sHelpAlarm, false);
    runAnimation(kInfoIn);
    // Paired with CALLBACK_LOBBY_ENABLE, which animationCallBack sends once the panel has closed.
    Send(CALLBACK_LOBBY_DISABLE);
}

void UserInfoUI::onBtn_option(engine::Ref*, engine::ControlEvent) {
    // The target is checked here as well as in Send, so that no sound is played for a press that
    // leads nowhere.
    if (m_exitConfirmation || m_target == nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    Send(CALLBACK_OPEN_OPTIONS);
}

void UserInfoUI::onBtn_mailbox(engine::Ref*, engine::ControlEvent) {
    if (m_exitConfirmation || m_target == nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    Send(CALLBACK_OPEN_MAILBOX);
}

void UserInfoUI::onBtn_back(engine::Ref*, engine::ControlEvent event) {
    // Touching down only changes the picture; the page is left on release, and sliding off the
    // button cancels it.
    if (event == engine::control_event::kTouchDown) {
        if (_backSprite != nullptr) _backSprite->setSpriteFrame(kBackPressedFrame);
        return;
    }
    if (event == engine::control_event::kTouchUpOutside) {
        if (_backSprite != nullptr) _backSprite->setSpriteFrame(kBackFrame);
        return;
    }
    // Every other event counts as the press. keyBackClicked passes 0 to get here.
    SoundManager::Instance()->PlayEffectSound(kSoundBack);
    Send(CALLBACK_BACK);
    // Also restores the unpressed back picture through refreshButtonState. It comes after the
    // callback, so the buttons end up off even if the target enabled them, and the bar must still
    // exist at this point.
    SetEnableButton(false);
}

void UserInfoUI::onBtn_help(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundConfirm);
    Send(CALLBACK_HELP);
    // As with back, the bar is used after the callback, and the buttons are off when this returns.
    SetEnableButton(false);
}

void UserInfoUI::keyBackClicked() {
    // The key is ignored while a system message or the busy indicator is up.
    if (NoticePopUpUI::isExistSystemMessage || IndicatorManager::Instance()->IsPlaying()) return;
    if (m_sceneIndex == SCENEINDEX_MAIN) {
        // The main page has no page to go back to, so the key acts like a touch and closes an open
        // level panel. touchBegan does not use its argument, so null is fine.
        touchBegan(nullptr);
        return;
    }
    // The key obeys the button's enabled state, so it cannot leave a page while
    // SetEnableButton(false) or SetEnableBack(false) holds.
    if (_btnBack != nullptr && _btnBack->isEnabled()) onBtn_back(_btnBack, 0);
}

bool UserInfoUI::touchBegan(engine::Touch*) {
    // The name check keeps a second touch from starting the closing timeline over. A touch during
    // the opening timeline closes the panel at once.
    if (IsShown(_nLevelability) && m_timeline != kInfoOut) runAnimation(kInfoOut);
    // The touch is not claimed, so the bar does not follow it any further.
    return false;
}

void UserInfoUI::runAnimation(const std::string& name) {
    // Remembered until animationCallBack clears it, which is how touchBegan knows that the panel
    // is already closing.
    m_timeline = name;
    if (m_animations != nullptr) m_animations->runSequence(name);
}

void UserInfoUI::animationCallBack(const std::string& name) {
    if (name == kInfoOut) {
        m_timeline.clear();
        // Hidden only now, at the end, so that the closing timeline can be seen.
        Show(_nLevelability, false);
        // Turns on every button the current page allows, among them the level button that
        // onBtn_LevelInfo turned off.
        SetEnableButton(true);
        // Reset so that the next press on the level button toggles it to true and opens the panel.
        m_levelPanel = false;
        // onBtn_LevelInfo hid the help alarm, so it is worked out again here.
        refreshHelpAlarm();
        Send(CALLBACK_LOBBY_ENABLE);
    } else if (name == kInfoIn) {
        // The panel stays open; clearing the name just marks that no timeline is running.
        m_timeline.clear();
    }
}
