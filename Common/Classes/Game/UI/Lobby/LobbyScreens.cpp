/*
 * Turns a scene index, a card page's class name or a popup id into a loaded screen, by way of
 * three tables whose rows pair a key and a title key with a maker. The Make functions find the row
 * and run its maker; a row without one yields an empty page or popup carrying the row's title.
 * Makers load the screen, then hand it its values and callback target, and pass on null when
 * loading fails. ClosePopUp goes through the same popup table, so it needs the id the popup was
 * made with. IsHelpSeen stands apart from the tables and reads a saved flag.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"

#include <cstring>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"
#include "Common/Classes/Game/UI/Card/Lord/CardComposeUI.h"
#include "Common/Classes/Game/UI/Card/Lord/CardSellLordUI.h"
#include "Common/Classes/Game/UI/Card/Lord/ChangeLordUI.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementUI.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/SelectDicePopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUp.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LevelupPopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpBuff.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Platform/UserDefault.h"

namespace LobbyScreens {

// ---------------------------------------------------------------------------------------------------
// The rows. A screen that lands puts its maker in its row.

const std::vector<Page>& Pages() {
    // Built once, on the first call, and constant afterwards, so the row pointers FindPage hands
    // out stay valid. The first two fields are the first and last scene index a row covers, both
    // included. One class may have several rows, as LordMenuUI does for its two index ranges.
    static const std::vector<Page> pages = {
        {SCENEINDEX_SELECT_SCENARIO, SCENEINDEX_SELECT_SCENARIO, "SelectScenarioUI",
         "scene_title_select_scenario",
         [](engine::Node* owner, int) -> UISceneBase* { return SelectScenarioUI::Load(owner); }},
        {SCENEINDEX_GENERAL_CHANGE, SCENEINDEX_GENERAL_SELL, "GeneralMenuUI", "scene_title_change_general",
         [](engine::Node* owner, int) -> UISceneBase* { return GeneralMenuUI::Load(owner); }},
        {SCENEINDEX_LORD_CHANGE, SCENEINDEX_LORD_COMPOSE, "LordMenuUI", "scene_title_change_lord",
         [](engine::Node* owner, int) -> UISceneBase* { return LordMenuUI::Load(owner); }},
        {SCENEINDEX_LORD_COMBINE, SCENEINDEX_LORD_CHANGE_PROMOTE, "LordMenuUI", "scene_title_change_lord",
         [](engine::Node* owner, int) -> UISceneBase* { return LordMenuUI::Load(owner); }},
        {SCENEINDEX_ITEM_DICE, SCENEINDEX_ITEM_CUBE, "ItemMenuUI", "scene_title_item_dice",
         [](engine::Node* owner, int) -> UISceneBase* { return ItemMenuUI::Load(owner); }},
        {SCENEINDEX_FRIEND, SCENEINDEX_FRIEND, "LobbyUIFriend", "scene_title_friend",
         [](engine::Node* owner, int) -> UISceneBase* {
             // The maker is installed before the page is loaded, so the page can call it from the
             // start. The setter is static and the function captures nothing, so installing it
             // again on each opening changes nothing and no reference to this call is left behind.
             LobbyUIFriend::SetFriendInfoMaker(
                 [](engine::Node* page, const _FriendInfo& info) -> UIPageBase* {
                     LobbyFriendInfo* shown = LobbyFriendInfo::Load(page);
                     // A null page is passed back to the friend page as it is, so the caller has
                     // to expect it.
                     if (shown != nullptr) shown->SetPopUp(info);
                     return shown;
                 });
             return LobbyUIFriend::Load(owner);
         }},
        {SCENEINDEX_RANKING, SCENEINDEX_RANKING, "LobbyRankingUI", "scene_title_rank",
         [](engine::Node* owner, int) -> UISceneBase* {
             // As with the friend page, the maker is set before loading. This one is also given
             // the page already shown, so that it can be refilled.
             LobbyRankingUI::SetFriendInfoMaker(
                 [](engine::Node* page, UIPageBase* shown, const _TopRankingInfo& record) -> UIPageBase* {
                     // A null page or one of another class comes out of the cast as null, and a
                     // new info page is loaded. Otherwise the same page is filled with the new
                     // record, so going from one player to the next builds no second page.
                     auto* info = dynamic_cast<LobbyFriendInfo*>(shown);
                     if (info == nullptr) info = LobbyFriendInfo::Load(page);
                     if (info != nullptr) info->SetPopUp(record);
                     return info;
                 });
             return LobbyRankingUI::Load(owner);
         }},
        // 19 and 20: the achievements and the daily missions (the hub is the daily page's target).
        {SCENEINDEX_ACHIEVEMENT, SCENEINDEX_ACHIEVEMENT, "LobbyAchievementUI", "scene_title_achievement",
         [](engine::Node* owner, int) -> UISceneBase* { return LobbyAchievementUI::Load(owner); }},
        {SCENEINDEX_DAILY_MISSION, SCENEINDEX_DAILY_MISSION, "LobbyAchievementUI",
         "scene_title_daily_mission",
         [](engine::Node* owner, int) -> UISceneBase* {
             LobbyAchievementUI* page = LobbyAchievementUI::Load(owner);
             // The achievement row and this one load the same class and layout entry point; this
             // call alone makes it the daily page. It runs before MakePage gives the page its
             // scene index.
             if (page != nullptr) page->SetDaily(true);
             return page;
         }},
        {SCENEINDEX_SHOP_CASH, SCENEINDEX_SHOP_LAST, "ShopMenuUI", "ui_lobby_shop",
         [](engine::Node* owner, int) -> UISceneBase* { return ShopMenuUI::Load(owner); }},
    };
    return pages;
}

// The card pages, keyed by class name. MakeCardPage compares that string in full, so it must match
// what callers pass, letter for letter. Two rows may share a title key, as the two compose pages
// do, because the title takes no part in the search.
const std::vector<CardPage>& CardPages() {
    static const std::vector<CardPage> pages = {
        {"CardGeneralChange", "ui_cardbutton_changegenenal_name",
         [](engine::Node* container) -> UIPageBase* { return CardGeneralChange::Load(container); }},
        {"CardGeneralCompose", "ui_cardbutton_compose_name",
         [](engine::Node* container) -> UIPageBase* { return CardGeneralCompose::Load(container); }},
        {"CardGeneralClassUp", "ui_cardbutton_promotion_name",
         [](engine::Node* container) -> UIPageBase* { return CardGeneralClassUp::Load(container); }},
        {"CardGeneralSell", "ui_cardbutton_sell_lord_name",
         [](engine::Node* container) -> UIPageBase* { return CardGeneralSell::Load(container); }},
        {"ChangeLordUI", "ui_cardbutton_changelord_name",
         [](engine::Node* container) -> UIPageBase* { return ChangeLordUI::Load(container); }},
        {"CardComposeUI", "ui_cardbutton_compose_name",
         [](engine::Node* container) -> UIPageBase* { return CardComposeUI::Load(container); }},
        {"CardSellLordUI", "ui_cardbutton_sell_lord_name",
         [](engine::Node* container) -> UIPageBase* { return CardSellLordUI::Load(container); }},
        // The item panel's tabs.
        {"SelectDicePopUp", "scene_title_item_dice",
         [](engine::Node* container) -> UIPageBase* { return SelectDicePopUp::Load(container); }},
        {"SelectCupPopUp", "scene_title_item_cup",
         [](engine::Node* container) -> UIPageBase* { return SelectCupPopUp::Load(container); }},
        {"CubeUI", "scene_title_item_cube",
         [](engine::Node* container) -> UIPageBase* { return CubeUI::Load(container); }},
    };
    return pages;
}

const std::vector<PopUp>& PopUps() {
    // The order matters for the first row only: FindPopUp falls back to it for an id it does not
    // find. The last field of a row is an optional closer, which ClosePopUp runs in place of its
    // own handling. The numbers a maker takes from values are read by position, so a caller must
    // fill them in the order that row expects.
    static const std::vector<PopUp> popups = {
        {LobbyPopUp::MailBox, "MailBoxUI", "ui_mailbox_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             MailBoxUI* popup = MailBoxUI::Load(owner);
             // The node class and CallbackInterface are unrelated types, so only a dynamic cast
             // can get from one to the other. An owner that does not implement the interface, or a
             // null owner, leaves the popup with a null target. The other rows that take a target
             // work the same way.
             if (popup != nullptr) popup->SetCallbackTarget(dynamic_cast<CallbackInterface*>(owner));
             return popup;
         },
         nullptr},
        {LobbyPopUp::FullOptions, "OptionUI", "ui_option_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             OptionUI* popup = OptionUI::Load(owner);
             // The full options and the plain options below are separate classes under separate
             // ids, though they share a title key; a change to how one is wired has to be made in
             // the other as well.
             if (popup != nullptr) popup->SetOwner(dynamic_cast<CallbackInterface*>(owner));
             return popup;
         },
         nullptr},
        {LobbyPopUp::Options, "OptionUIU8", "ui_option_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             OptionUIU8* popup = OptionUIU8::Load(owner);
             if (popup != nullptr) popup->SetOwner(dynamic_cast<CallbackInterface*>(owner));
             return popup;
         },
         nullptr},
        {LobbyPopUp::DailyAttendance, "AttendancePopUp", "ui_attendance_daily_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             AttendancePopUp* popup = AttendancePopUp::Load(owner);
             // The first value goes to the popup unchecked. The monthly row below does the same
             // with its own class.
             if (popup != nullptr) popup->SetPopUp(values.values[0]);
             return popup;
         },
         nullptr},
        {LobbyPopUp::MonthlyAttendance, "AttendancePopUp28", "ui_attendance_month_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             AttendancePopUp28* popup = AttendancePopUp28::Load(owner);
             if (popup != nullptr) popup->SetPopUp(values.values[0]);
             return popup;
         },
         nullptr},
        // Made through the popup factory (kind 33): the reward id, the score, the rank and the rank's kind.
        {LobbyPopUp::RankingReward, "LobbyRankingRewardPopUp", "ui_ranking_reward_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             // The factory returns a general popup type, so the cast both reaches the class's own
             // Set and turns a popup of another class into null. With the values 5, 1200, 3 and 1
             // the call becomes Set(5, 1200, 3, 1).
             auto* popup = dynamic_cast<LobbyRankingRewardPopUp*>(
                 PopUpManager::Instance()->GetSpecificTypePopUp(POPUP_LOBBY_RANKING_REWARD, owner));
             if (popup != nullptr)
                 popup->Set(values.values[0], values.values[1], values.values[2], values.values[3]);
             return popup;
         },
         nullptr},
        {LobbyPopUp::NoticeWeb, "HtmlTopUI", "ui_lobby_notice",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             // Without an owner the page posts "close_help" when it closes.
             HtmlTopUI* page = HtmlTopUI::Load(owner);
             if (page != nullptr) page->Set(values.values[0]);
             return page;
         },
         nullptr},
        {LobbyPopUp::HelpWeb, "HtmlTopUI", "ui_help_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             HtmlTopUI* page = HtmlTopUI::Load(owner);
             if (page == nullptr) return nullptr;
             // This is what sets the help page apart from the notice page, which is the same class
             // loaded without an owner. It is done before Set, so the page knows its owner by the
             // time it gets its value.
             page->SetOwner(dynamic_cast<CallbackInterface*>(owner));
             page->Set(values.values[0]);
             return page;
         },
         nullptr},
        // The recommended mission: values region, its progress, the campaign completed before.
        {LobbyPopUp::UnificationMission, "LobbyDadivedPopup", "ui_unification_mission_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             LobbyDadivedPopup* popup = LobbyDadivedPopup::Load(owner);
             // The third value is a number used as a flag: 0 is false and anything else is true.
             // The values 2, 4 and 1 therefore give Set(2, 4, true, false, true), where the last
             // two arguments are fixed by this row and cannot be chosen by the caller.
             if (popup != nullptr)
                 popup->Set(values.values[0], values.values[1], values.values[2] != 0, false, true);
             return popup;
         },
         nullptr},
        {LobbyPopUp::LordInfo, "CardThumbnail", "scene_title_lord_info",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             // values: the equipped lord's data id and level.
             CardThumbnail* popup = CardThumbnail::Load(owner);
             if (popup == nullptr) return nullptr;
             // The target is a plain field of the thumbnail, set before the popup is filled.
             popup->target = dynamic_cast<CallbackInterface*>(owner);
             popup->SetPopUp(values.values[0], values.values[1], false);
             return popup;
         },
         [](engine::Node* popup) {
             // The one closer in the table. The cast is needed because closers receive a bare
             // node, and a node of another class is left alone.
             if (auto* thumbnail = dynamic_cast<CardThumbnail*>(popup)) thumbnail->Close();
         }},
        {LobbyPopUp::Vip, "LobbyVipPopUp", "ui_vip_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             LobbyVipPopUp* popup = LobbyVipPopUp::Load(owner);
             if (popup != nullptr) popup->SetCallbackTarget(dynamic_cast<CallbackInterface*>(owner));
             return popup;
         },
         nullptr},
        {LobbyPopUp::NationalBuff, "LobbyPopUpBuff", "nationalbuff_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             // This popup takes neither values nor a callback target, so the owner is all it is
             // given.
             return LobbyPopUpBuff::Load(owner);
         },
         nullptr},
        {LobbyPopUp::Energy, "LobbyPopUpEnergy", "ui_energy_charge_title",
         [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* {
             LobbyPopUpEnergy* popup = LobbyPopUpEnergy::Load(owner);
             if (popup != nullptr) popup->SetCallbackTarget(dynamic_cast<CallbackInterface*>(owner));
             return popup;
         },
         nullptr},
        {LobbyPopUp::LevelUp, "LevelupPopUpUI", "levelup_popup_title",
         [](engine::Node* owner, const LobbyPopUpValues& values) -> engine::Node* {
             // The value is an argument of Load itself, ahead of the owner, so unlike the other
             // popups this one has it while it is being loaded.
             return LevelupPopUpUI::Load(values.values[0], owner);
         },
         nullptr},
    };
    return popups;
}

// ---------------------------------------------------------------------------------------------------
// Making them

const Page* FindPage(int index) {
    // Both ends of the range count and the first row that fits wins, so ranges should not overlap.
    // Index 20 fails the row 19 to 19, because 20 is above its last index, and is taken by the row
    // 20 to 20. An index in no range gives null.
    for (const Page& page : Pages())
        if (index >= page.first && index <= page.last) return &page;
    return nullptr;
}

UISceneBase* MakePage(int index, engine::Node* owner) {
    const Page* row = FindPage(index);
    // No row means no page, not even an empty one, since the title would have to come from the
    // row.
    if (row == nullptr) return nullptr;
    UISceneBase* page =
        row->make ? row->make(owner, index) : LobbyEmptyPage::Load(owner, row->titleKey, false);
    // One row can serve many indices, and most makers ignore the index they are given, so this is
    // where the page learns which of them was asked for. It happens after loading, so the page
    // cannot rely on its index while its layout is being read.
    if (page != nullptr) page->SetSceneIndex(static_cast<SCENEINDEX>(index));
    return page;
}

UIPageBase* MakeCardPage(const char* className, engine::Node* container) {
    for (const CardPage& row : CardPages()) {
        // The contents are compared, not the pointers, so a name built at run time works too. The
        // name must not be null, because strcmp does not allow it. The first row with the name
        // decides, and the loop goes no further.
        if (std::strcmp(row.className, className) != 0) continue;
        return row.make ? row.make(container) : LobbyEmptyPage::Load(container, row.titleKey, true);
    }
    return nullptr;
}

// Returns a reference, so callers need no null test. An id without a row gets the first row, the
// mail box, which also means that the table must never be empty.
const PopUp& FindPopUp(LobbyPopUp id) {
    for (const PopUp& row : PopUps())
        if (row.id == id) return row;
    return PopUps().front();
}

engine::Node* MakePopUp(LobbyPopUp id, engine::Node* owner, const LobbyPopUpValues& values, StandIn standIn) {
    const PopUp& row = FindPopUp(id);
    // A popup with a real maker does not use the two callbacks in standIn; they are dropped when
    // this function returns. They reach a popup only on the path below, where they are moved into
    // the empty popup.
    if (row.make) return row.make(owner, values);
    return LobbyEmptyPopUp::Load(owner, row.titleKey, std::move(standIn.opened), std::move(standIn.closed));
}

void ClosePopUp(LobbyPopUp id, engine::Node* popup) {
    // Null is accepted, so a caller may close a popup that failed to load.
    if (popup == nullptr) return;
    const PopUp& row = FindPopUp(id);
    // The row's own closer comes first. Without one, only the empty popup is closed here,
    // recognised by its class and not by its id; a popup that fits neither case is left as it is.
    if (row.close) {
        row.close(popup);
    } else if (auto* standIn = dynamic_cast<LobbyEmptyPopUp*>(popup)) {
        standIn->Close();
    }
}

bool IsHelpSeen(int helpScene) {
    // True means that there is nothing left to show, so scene 0 counts as seen without a look at
    // the table.
    if (helpScene == 0) return true;
    const auto* table = DataManager::Instance()->GetTable<HelpData>("help");
    const _HELP_DATA* row = table != nullptr ? table->GetDataFromScene(helpScene) : nullptr;
    // The null test has to stay first, since the others read the row. A row of another scene
    // counts as no row, and an empty keyword leaves no key to look up, so each of these cases
    // reports the help as seen.
    if (row == nullptr || row->scene != helpScene || row->keyword.empty()) return true;
    // The row's keyword is itself the settings key. A key never written reads as false, so a help
    // scene is unseen until something stores true under its keyword, and two rows with the same
    // keyword would share one flag.
    return engine::UserDefault::getInstance().getBoolForKey(row->keyword.c_str(), false);
}

}  // namespace LobbyScreens
