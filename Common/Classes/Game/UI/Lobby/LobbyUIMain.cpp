// The hub's main screen: the lord and the deck, the reward cube, the daily strip, the national buff, the
// VIP mark, the monthly-gold days, the free-draw and empty-energy marks, the menu locks, the buttons on
// and off, the texts and the language switch.
#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// The multiplayer button's two backgrounds. SetLockButton looks each up in the sprite frame cache
// before it sets it, so a frame that is not loaded leaves the button's background as it is.
const char* const kMultiFrame = "button_start_multi.png";
const char* const kMultiLockedFrame = "button_start_multi_dis.png";
const char* const kLanguageSetting = "Language";

// Show and Write ignore a null node, so a layout that does not bind one of the members loses that
// element and the rest of the screen is still written.
void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Gives 0 when the "game_config" table is not loaded. The code below treats 0 as off, so without
// the table the daily strip stays hidden and the achievement and mission buttons stay disabled.
int ReviewExcept() {
    const auto* config = DataManager::Instance()->GetTable<GameConfigData>("game_config");
    return config != nullptr ? config->GetReviewExcept() : 0;
}

using TableRows::RowById;

// LordRow and GeneralRow hand out a pointer to a row that the table owns. Their callers test it
// for null and do not keep it after the call.
const _LORD_DATA* LordRow(int lordId) {
    return RowById<LordData, _LORD_DATA>("lord", lordId);
}

const _GENERAL_DATA* GeneralRow(int generalId) {
    return RowById<GeneralData, _GENERAL_DATA>("general", generalId);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Refreshing

void LobbyUI::RefreshLobbyUI() {
    // The parts below read the account and the tables again on every call and keep no copy, so a
    // change in either shows only after its part has run again. The fixed captions are not among
    // them; SetText writes those.
    SetCubeState(TheAccount().userInfo.rewardCubeState);
    SetDaily();
    SetLord();
    SetGeneral();
    SetUserUI();
    SetVip();
    SetNationalBuff();
    SetEmptyEnergy();
    SetRemainDay();
    SetRightIcon();
    SetFreeCard();
    SetLockButton();
    StoryModeManager::Instance()->FillStoryModeData();
}

// Writes the captions that depend on nothing but the language. Texts with a number or a name in
// them, such as the daily count and the buff percentage, are written by their own methods, so a
// language change needs both this and RefreshLobbyUI.
void LobbyUI::SetText() {
    Write(_tGachaCard, Text("ui_shop_go_cardshop_button_title"));
    Write(_tMonthlyGoldDay, Text("lobbyui_monthlygoldday"));
    Write(_tDeck, Text("ui_lobby_deck"));
    Write(_tNotice, Text("ui_lobby_notice"));
    Write(_tShop, Text("ui_lobby_shop"));
    Write(_tVip, Text("lobbyui_info"));
    Write(_tGameMultiStart, Text("ui_lobby_gamemultistart"));
    Write(_tLordChange, Text("ui_lobby_lordchange"));
    Write(_tStaticRankButtonLabel, Text("ui_lobby_rank"));
    Write(_tUnification, Text("ui_lobby_unification"));
    Write(_tStaticBookShelf, Text("ui_lobbyui_button_bookshelf"));
    Write(_tStaticAchievement, Text("lobby_achievement_title"));
    Write(_tItem, Text("ui_lobby_item"));
    Write(_tFriend, Text("ui_lobby_button_friend"));
    Write(_tStaticMission, Text("ui_lobby_daily_mission"));
}

// ---------------------------------------------------------------------------------------------------
// Buttons on and off

// The hub's buttons: off always takes; on does nothing while a page is open, a request is outstanding
// or the start-up runs, so that no press overtakes what the hub waits for.
void LobbyUI::SetEnableButton(bool enable) {
    // A refused "on" is dropped and not remembered. Code that ends a request or closes a page must
    // therefore first set m_state back to idle or clear m_pageOpen and then call this, or the
    // buttons stay off until the next call.
    if (enable) {
        // Steps 1 to 13 count as running; 0 (not started) and 14 (done) do not.
        const bool startUpRunning = m_step != LOBBY_INIT_NONE && m_step != LOBBY_INIT_DONE;
        if (m_pageOpen || m_state != LOBBY_STATE_IDLE || startUpRunning) return;
    }
    // ApplyButtons makes none of the checks above, so a direct call to it can turn the buttons on
    // while a request is outstanding.
    ApplyButtons(enable, nullptr);
}

// The buttons on or off, but the one held (a press in progress would be lost with it).
void LobbyUI::ApplyButtons(bool enable, engine::ControlButton* held) {
    // Skips the held button as well as unbound ones. With held null, as SetEnableButton passes it,
    // no bound button is spared.
    auto set = [held](engine::ControlButton* button, bool on) {
        if (button != nullptr && button != held) button->setEnabled(on);
    };
    // The mission button is in this list and is set again below; the later call decides its state.
    for (engine::ControlButton* button :
         {_btnGeneralMenu, _btnLordMenu, _btnGameMultiStart, _btnItemMenu, _btnNotice, _btnShop,
          _btnGameSingleStart, _btnLord, _btnVip, _btnUnification, _btnItemFriend, _btnRank, _btnNationalBuff,
          _btnMission, _btnGoogleplay})
        set(button, enable);
    // Off reaches these two buttons like the others, but on also needs a review value other than
    // 0. With enable true and the value 0, the mission button is turned on by the list above and
    // off again here, so the order of the two must stay.
    const bool review = enable && ReviewExcept() != 0;
    set(_btnAchievement, review);
    set(_btnMission, review);
    // The top bar follows the plain on or off value. The held button is not passed on to it.
    if (m_topBar != nullptr) m_topBar->SetEnableButton(enable);
    set(_btnBookShelf, enable);
    set(_btnMonthlyGoldDay, enable);
}

// ---------------------------------------------------------------------------------------------------
// The lord and the deck

void LobbyUI::refreshLordCount() {
    // Shows the number of lord cards less one: four cards give "3". A single card writes "0" and
    // hides the label. The size is unsigned, so the test for 0 keeps an empty list from wrapping
    // round to a huge number.
    const std::size_t owned = TheAccount().lordCards.size();
    Write(_vLordCardCount, owned > 0 ? std::to_string(owned - 1) : "0");
    Show(_vLordCardCount, owned > 1);
}

// Goes from the deck's lord uid to the account's card and from the card's lord id to the table
// row. The level comes from the card; the name, pictures, flag and grade colour come from the row.
void LobbyUI::SetLord() {
    Account& account = TheAccount();
    std::shared_ptr<_InvenLordCardInfo> card =
        account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord));
    const _LORD_DATA* lord = card ? LordRow(card->lordId) : nullptr;
    // Covers both a card the account does not hold and a card whose lord has no row. The two nodes
    // are hidden before anything is written, so the labels and pictures under them keep their old
    // content until a later call succeeds.
    if (lord == nullptr) {
        Show(_loadNode, false);
        Show(_flagNode, false);
        return;
    }
    if (_sLordImage != nullptr) SetGeneralImage(_sLordImage, 2, lord->resourceName);
    if (_sLordImage2 != nullptr) SetGeneralFaceImage(_sLordImage2, 0, lord->resourceName);
    if (_sLordInfoFlag != nullptr) SetLordFlagImage(_sLordInfoFlag, lord->grade);
    Write(_vLordName, lord->name);
    Write(_vLordLevel, std::to_string(card->level));
    if (_vLordLevel != nullptr) _vLordLevel->setColor(GetGradeColor(lord->grade));
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lord->id);
    refreshLordCount();
    Show(_loadNode, true);
    Show(_flagNode, true);
}

// The five deck slots; a slot without a card (0 or a card the account does not hold) stays hidden.
void LobbyUI::SetGeneral() {
    // The deck holds card uids, not general ids, so each slot needs two look-ups: the uid to the
    // account's card, then the card's generalId to the table row. A failure in either hides the
    // slot.
    Account& account = TheAccount();
    const std::vector<std::uint32_t>& deck = account.userInfo.deck.generals;
    for (int n = 0; n < kDeckSlots; ++n) {
        // The deck list may be shorter than the five slots. With three entries, slots 3 and 4 read
        // as uid 0 and are hidden instead of reading past the end.
        const std::uint32_t uid =
            static_cast<std::size_t>(n) < deck.size() ? deck[static_cast<std::size_t>(n)] : 0;
        std::shared_ptr<_InvenGeneralCardInfo> card =
            uid != 0 ? account.GetGeneralCardInfo(static_cast<std::int32_t>(uid)) : nullptr;
        const _GENERAL_DATA* general = card ? GeneralRow(card->generalId) : nullptr;
        if (general == nullptr) {
            Show(_generalNode[n], false);
            continue;
        }
        // One name is drawn by five labels, so all of them must get the same text; a label left
        // out would still show the name of the slot's previous general.
        for (engine::Label* layer : _tGeneralName[n])
            Write(layer, general->name);
        // The check takes the slot number as well as the general's id. Its answer picks the face
        // picture or the normal one and also decides whether the promote icon shows, so the two
        // always agree.
        const bool rage = account.CheckRageGeneral(n, general->id);
        if (_sGeneralImage[n] != nullptr) {
            if (rage) {
                SetGeneralFaceImage(_sGeneralImage[n], 0, general->resourceName);
            } else {
                SetGeneralImage(_sGeneralImage[n], 2, general->resourceName);
            }
        }
        Show(_sGeneralPromoteIcon[n], rage);
        Show(_generalNode[n], true);
    }
}

// ---------------------------------------------------------------------------------------------------
// The marks

void LobbyUI::SetCubeState(int state) {
    // 0 hides the mark, 1 writes "n" and 2 writes "o". A state outside these leaves the mark as
    // the last call set it.
    switch (state) {
        case 0:
            Show(_tBoxState, false);
            Show(_sBoxState, false);
            break;
        case 1:
        case 2:
            Show(_tBoxState, true);
            Show(_sBoxState, true);
            Write(_tBoxState, state == 1 ? "n" : "o");
            break;
        default:
            break;
    }
}

void LobbyUI::SetDaily() {
    // Hidden first, so that the early return below leaves no old strip on screen. 3 of 5 missions
    // done shows the strip; 5 of 5 hides it, and so does 0 of 0.
    Show(_nodeDaily, false);
    const _UserInfoDetail& user = TheAccount().userInfo;
    if (user.dailyMissionDone == user.dailyMissionTotal || ReviewExcept() == 0) return;
    Show(_nodeDaily, true);
    Write(_tDaily, FormatString(Text("lobbyui_daily"), static_cast<int>(user.dailyMissionDone),
                                static_cast<int>(user.dailyMissionTotal)));
    SetDailyIcon();
}

void LobbyUI::SetDailyIcon() {
    const auto* table = DataManager::Instance()->GetTable<AchievementData>("achievement");
    const _ACHIEVEMENT_DATA* daily = table != nullptr ? table->GetDailyData() : nullptr;
    if (daily == nullptr || _sDailyIcon == nullptr) return;
    // Types 2, 3 and 9 are drawn from the type alone, while type 7 needs the reward's id to choose
    // the cube picture. For another type the sprite keeps the picture it had.
    switch (daily->rewardType) {
        case 2:
        case 3:
        case 9:
            SetRewardIcon(_sDailyIcon, daily->rewardType);
            break;
        case 7:
            SetCubeImage(_sDailyIcon, daily->rewardId);
            break;
        default:
            break;
    }
}

// Counts the deck's generals that belong to the account's nation and looks the bonus up by that
// count. With five generals, three of them of that nation, the row for 3 gives the percentage. It
// must run again after a change of deck or nation.
void LobbyUI::SetNationalBuff() {
    Account& account = TheAccount();
    const int nation = account.userInfo.nationId;
    const std::string nationKey = "nationalbuff_national_" + std::to_string(nation);
    Write(_tNationalBuff, FormatString(Text("nationalbuff_lobby"), std::string(Text(nationKey.c_str()))));
    if (_sNationalIcon != nullptr) SetCountryIcon(_sNationalIcon, nation);
    Show(_nodeNational, true);
    int count = 0;
    for (std::uint32_t uid : account.userInfo.deck.generals) {
        // Empty slots, cards the account does not hold and generals without a row do not count
        // towards the buff.
        if (uid == 0) continue;
        std::shared_ptr<_InvenGeneralCardInfo> card =
            account.GetGeneralCardInfo(static_cast<std::int32_t>(uid));
        const _GENERAL_DATA* general = card ? GeneralRow(card->generalId) : nullptr;
        if (general != nullptr && general->nation == nation) ++count;
    }
    const auto* buffs = DataManager::Instance()->GetTable<NationalbuffData>("national_buff");
    const _NATIONALBUFF_DATA* buff = buffs != nullptr ? buffs->GetDataToGneralCount(count) : nullptr;
    // Without a row for the count the label shows a bonus of 0, so the percentage of an earlier
    // deck does not stay on screen.
    Write(_tBuffPercent, FormatString(Text("text_format_plus"), buff != nullptr ? buff->bonusPercent : 0));
    // Despite its name, SetCountryColor is used here for the colour it returns; the label and its
    // sprite are coloured by the two lines below.
    const engine::Color3B colour = SetCountryColor(nation);
    if (_tBuffPercent != nullptr) _tBuffPercent->setColor(colour);
    if (_sBuffPercent != nullptr) _sBuffPercent->setColor(colour);
}

void LobbyUI::SetVip() {
    Show(_sVipMark, true);
}

void LobbyUI::SetEmptyEnergy() {
    Show(_nEmptyEnergy, TheAccount().userInfo.energy == 0);
}

void LobbyUI::SetRemainDay() {
    const int days = TheAccount().userInfo.monthlyGoldDays;
    // With no days left only the node is hidden. The label keeps its old number, which is written
    // again before it next matters.
    Show(_nRemainDay, days != 0);
    if (days != 0) Write(_tRemainDay, FormatString("%d", days));
}

void LobbyUI::SetFreeCard() {
    const _UserInfoDetail& user = TheAccount().userInfo;
    // One free draw, lord or general, is enough. Exactly one of the two marks is visible
    // afterwards.
    const bool free = user.freeLordCard || user.freeGeneralCard;
    Show(_nFreeCard, free);
    Show(_nHotCard, !free);
}

// The "conquest_new_stage" row of a story stage: the stage's own row, or the first for a stage the table
// does not hold (a new account's stage 0).
const _STORY_AREA_DATA* LobbyUI::StageRow(int stage) const {
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    // Null comes back when the table is missing or empty, so callers have to test for it.
    if (table == nullptr || table->GetContainer().empty()) return nullptr;
    const int rows = static_cast<int>(table->GetContainer().size());
    // Takes the rows to be numbered from 1 without gaps. In a table of 61 rows, stage 7 reads row
    // 7, while 0 and 62 both read row 1.
    return table->GetData(stage >= 1 && stage <= rows ? stage : 1);
}

void LobbyUI::SetRightIcon() {
    const _STORY_AREA_DATA* row = StageRow(static_cast<int>(TheAccount().userInfo.storyStage));
    // Uses the same flag that locks multiplayer. While it is set the method returns without
    // touching the nodes, so they keep the visibility they had; it does not hide them. A missing
    // row counts as unlocked.
    if (row != nullptr && row->menuLock[3]) return;
    Show(_nGachaCard, true);
    Show(_nBookShelf, true);
    const bool review = ReviewExcept() != 0;
    Show(_achievementNode, review);
    Show(_nDailyAchievement, review);
    Show(_nMonthlyGoldDay, review);
}

// ---------------------------------------------------------------------------------------------------
// The menu locks

void LobbyUI::SetLockButton() {
    // Puts the icons and lock marks into the unlocked state first, so that a lock the player has
    // since passed disappears. The row's flags then lock menus again: index 0 is the lord, 1 the
    // generals, 2 the items and 3 multiplayer.
    Show(_nIconLord, true);
    Show(_sIconGeneral, true);
    Show(_sIconItem, true);
    Show(_sLockLord, false);
    Show(_sLockGeneral, false);
    Show(_sLockItem, false);
    Show(_sLockMulty, false);
    const int stage = static_cast<int>(TheAccount().userInfo.storyStage);
    // Stage 61 still reads its row; from 62 on, the icons and lock marks stay as reset above.
    // Without this test, a stage past the end of the table would get row 1 and its locks from
    // StageRow.
    if (stage > kLastLockingStage) return;
    const _STORY_AREA_DATA* row = StageRow(stage);
    if (row == nullptr) return;
    if (row->menuLock[0]) {
        Show(_nIconLord, false);
        Show(_sLockLord, true);
    }
    if (row->menuLock[1]) {
        Show(_sIconGeneral, false);
        Show(_sLockGeneral, true);
    }
    if (row->menuLock[2]) {
        Show(_sIconItem, false);
        Show(_sLockItem, true);
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    if (row->menuLock[3]) {
        Show(_sLockMulty, true);
        // The locked picture is set for all three states, so the button looks locked whether it is
        // disabled, idle or pressed.
        if (_btnGameMultiStart != nullptr && frames.getSpriteFrameByName(kMultiLockedFrame) != nullptr) {
            for (engine::ControlState state : {engine::ControlState::Disabled, engine::ControlState::Normal,
                                               engine::ControlState::Highlighted})
                _btnGameMultiStart->setBackgroundSpriteFrameForState(kMultiLockedFrame, state);
        }
    } else if (_btnGameMultiStart != nullptr && frames.getSpriteFrameByName(kMultiFrame) != nullptr) {
        _btnGameMultiStart->setBackgroundSpriteFrameForState(kMultiFrame, engine::ControlState::Disabled);
    }
}

// Names the stage tied to the locked menu: the stage in region 1 with this mission type gives the
// step, and the first world gives the name in front of it. A world called "Plains" and step 5 make
// "Plains5". A missing table or row leaves its part empty and the notice still opens.
void LobbyUI::ShowLockNotice(int missionType) {
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const auto* worlds = DataManager::Instance()->GetTable<StoryWorldData>("conquest_new_world");
    const _STORY_AREA_DATA* stage =
        stages != nullptr ? stages->GetDataFromRegionAndMission(1, missionType) : nullptr;
    const _STORY_WORLD_DATA* world =
        worlds != nullptr && !worlds->GetContainer().empty() ? worlds->GetContainer().front().get() : nullptr;
    const std::string name = (world != nullptr ? world->name : std::string()) +
                             (stage != nullptr ? std::to_string(stage->step) : "");
    NoticePopUpUI::Load("ui_popup_notice_title", FormatString(Text("ui_lobby_lock_menu"), name), false, this);
}

// ---------------------------------------------------------------------------------------------------
// The language

// The language the full options popup chose: the texts and the tables in it, the screens written again.
// The tables it replaces stay alive until the hub goes, so that no open screen loses the rows it holds.
void LobbyUI::refreshLanguage() {
    // m_chosenLanguage starts at -1, so a call before a language was chosen changes nothing.
    if (m_chosenLanguage < 0) return;
    TextManager::Instance()->SetLocationCode(static_cast<NOTIONALCODE>(m_chosenLanguage));
    DataManager* data = DataManager::Instance();
    // Has to come before Destroy, while the manager still lists its tables. The number after "#"
    // is the count of tables kept so far, which grows with each one, so a second language change
    // does not collide with the first: after 40 kept tables, its first key ends in "#40".
    for (const auto& table : data->GetTables())
        m_retiredTables.emplace(table.first + "#" + std::to_string(m_retiredTables.size()), table.second);
    data->Destroy();
    data->InitializeFromJSON(DataManager::kDataFolder);
    data->InitializeData();
    // Must follow the reload, because it looks up the lord, the generals and the stage again and
    // so writes their names from the new tables.
    RefreshLobbyUI();
    if (m_topBar != nullptr) m_topBar->RefreshText();
    SetText();
    engine::UserDefault::getInstance().setIntegerForKey(kLanguageSetting, m_chosenLanguage);
}
