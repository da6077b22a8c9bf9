// The screens the lobby hub opens that other areas build: its pages by SCENEINDEX, the card pages of the
// two card containers, and its popups. One row per screen, in LobbyScreens.cpp: the class the screen
// is, the text key of its title, and its maker. A row whose maker is empty stands in with an empty page
// (its title on a panel) or an empty popup (its title and a close button that reports the close as the
// popup will), so that every way through the lobby runs today and nothing waits for a screen that is
// not there.
//
// Adding a screen is one change to its row: put its maker in (and include its header), e.g.
//     {SCENEINDEX_FRIEND, SCENEINDEX_FRIEND, "LobbyUIFriend", "scene_title_friend",
//      [](engine::Node* owner, int) -> UISceneBase* { return LobbyUIFriend::Load(owner); }},
//     {LobbyPopUp::MailBox, "MailBoxUI", "ui_mailbox_title",
//      [](engine::Node* owner, const LobbyPopUpValues&) -> engine::Node* { return MailBoxUI::Load(owner); }},
// The hub does the rest as it does for the stand-in: it makes itself the screen's callback target (a
// UIPageBase, or a CallbackInterface popup), adds it, retains it and acts on the close the screen
// reports. The tests that open every page and popup kind then open the new screen from its shipped
// layout. GL thread only.
#pragma once

#include <functional>
#include <vector>

class UIPageBase;
class UISceneBase;
namespace engine {
class Node;
}

namespace LobbyScreens {

// ---- pages

using PageMaker = std::function<UISceneBase*(engine::Node* owner, int index)>;
struct Page {
    int first = 0;  // the indexes it serves, first to last
    int last = 0;
    const char* className = "";
    const char* titleKey = "";  // what the stand-in shows
    PageMaker make;             // empty: the stand-in
};
const std::vector<Page>& Pages();
// The row of a page index; null for the indexes that open no page (0, 8, 13, 21, 32 to 35, ...).
const Page* FindPage(int index);
// The page of that index (its maker's, or the stand-in), with the index as its scene index; null for an
// index without a page or a page that could not be read.
UISceneBase* MakePage(int index, engine::Node* owner);

// ---- the card containers' pages

using CardPageMaker = std::function<UIPageBase*(engine::Node* container)>;
struct CardPage {
    const char* className = "";
    const char* titleKey = "";
    CardPageMaker make;
};
const std::vector<CardPage>& CardPages();
// The page of that class (its maker's, or the stand-in); null for a class without a row.
UIPageBase* MakeCardPage(const char* className, engine::Node* container);

// ---- popups

enum class LobbyPopUp {
    MailBox,
    FullOptions,
    Options,
    DailyAttendance,
    MonthlyAttendance,
    RankingReward,
    NoticeWeb,
    HelpWeb,
    UnificationMission,
    LordInfo,
    Vip,
    NationalBuff,
    Energy,
    LevelUp,
};

// What the hub hands a popup when it opens it (the attendance day, the ranking reward's four values,
// the web page, the lord id and level, the level reached).
struct LobbyPopUpValues {
    int values[4] = {};
};

using PopUpMaker = std::function<engine::Node*(engine::Node* owner, const LobbyPopUpValues& values)>;
// Closes a popup the hub closes itself (the lord information popup on back); empty: the stand-in's close.
using PopUpCloser = std::function<void(engine::Node* popup)>;
struct PopUp {
    LobbyPopUp id = LobbyPopUp::MailBox;
    const char* className = "";
    const char* titleKey = "";
    PopUpMaker make;  // empty: the stand-in
    PopUpCloser close;
};
const std::vector<PopUp>& PopUps();
const PopUp& FindPopUp(LobbyPopUp id);

// How a stand-in reports, given by the hub: what it does when first shown and when closed (given
// the stand-in itself).
struct StandIn {
    std::function<void()> opened;
    std::function<void(engine::Node* self)> closed;
};
// The popup (its maker's) or the stand-in, read with owner as the file's owner; not added anywhere.
engine::Node* MakePopUp(LobbyPopUp id, engine::Node* owner, const LobbyPopUpValues& values, StandIn standIn);
// The hub closes a popup itself: the row's closer, or the stand-in's close.
void ClosePopUp(LobbyPopUp id, engine::Node* popup);

// ---- help pages

// Whether the help page of that _HELP_SCENE was seen (the stored flag of its "help" row's keyword);
// 0 (no help page) counts as seen.
bool IsHelpSeen(int helpScene);

}  // namespace LobbyScreens
