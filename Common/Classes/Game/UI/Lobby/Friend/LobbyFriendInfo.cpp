/*
 * Fills a card with one player's data. Either SetPopUp overload copies its row into m_player
 * through the Copy template, and the shared SetPopUP writes the labels and sprites from that copy,
 * so the card does not need the row afterwards. Load has to come first, since the node members
 * stay null until the layout binds them by name through assignMember. Entering the scene writes
 * the fixed captions and registers for touches, and leaving it unregisters. The card never removes
 * itself: a touch or the back key only sends kClose to its owner.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

constexpr int kSecondsADay = 86400;
constexpr float kCostumeHeight = 150.0f;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// A label that the layout did not bind is null and is passed over, as are nodes in Show.
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

// The "lord" row of that id, or null (a server id the table does not know is no row).
const _LORD_DATA* LordRow(int lordId) {
    return TableRows::RowById<LordData, _LORD_DATA>("lord", lordId);
}

// The two row types name these fields alike except for the points, which is why those come as an
// argument. A new Player field needs a line here and must exist in both row types under the same
// name.
template <class Row>
LobbyFriendInfo::Player Copy(const Row& row, int points) {
    LobbyFriendInfo::Player p;
    p.name = row.name;
    p.lordId = row.lordId;
    p.diceId = row.diceId;
    p.cupId = row.cupId;
    p.points = points;
    p.countryCode = row.countryCode;
    p.emblem = row.emblem;
    p.totalWins = row.totalWins;
    p.totalLosses = row.totalLosses;
    p.weekWins = row.weekWins;
    p.weekLosses = row.weekLosses;
    p.winChain = row.winChain;
    p.bestWinChain = row.bestWinChain;
    p.accessSeconds = row.accessSeconds;
    p.level = row.level;
    p.recordEmblem = row.recordEmblem;
    return p;
}

}  // namespace

// GetMember, GetText and assignMember find nodes by these strings, so they have to match the names
// used in the layout.
LobbyFriendInfo::LobbyFriendInfo() {
    m_members.Add("_sLordImageFriendInfo", _sLordImageFriendInfo);
    m_members.Add("_nCharacterUpgradeFriendInfo", _nCharacterUpgradeFriendInfo);
    m_members.Add("_sCharacterUpgradeHatFriendInfo", _sCharacterUpgradeHatFriendInfo);
    m_members.Add("_sCharacterUpgradeClothFriendInfo", _sCharacterUpgradeClothFriendInfo);
    m_members.Add("_sGradeFriendInfo", _sGradeFriendInfo);
    m_members.Add("_tRankPointFriendInfo", _tRankPointFriendInfo);
    m_members.Add("_tUserNameFriendInfo", _tUserNameFriendInfo);
    m_members.Add("_sFlagFriendInfo", _sFlagFriendInfo);
    m_members.Add("_sEmblemFriendInfo", _sEmblemFriendInfo);
    m_members.Add("_tTotalFriendInfo", _tTotalFriendInfo);
    m_members.Add("_tWeekFriendInfo", _tWeekFriendInfo);
    m_members.Add("_tStaticTotalFriendInfo", _tStaticTotalFriendInfo);
    m_members.Add("_tStaticWeekFriendInfo", _tStaticWeekFriendInfo);
    m_members.Add("_tStaticWiningFriendInfo", _tStaticWiningFriendInfo);
    m_members.Add("_tWiningFriendInfo", _tWiningFriendInfo);
    m_members.Add("_tAccessFriendInfo", _tAccessFriendInfo);
    m_members.Add("_sDice", _sDice);
    m_members.Add("_sGrayDice", _sGrayDice);
    m_members.Add("_sCup", _sCup);
    m_members.Add("_sGrayCup", _sGrayCup);
    m_members.Add("_tLevel", _tLevel);
    m_members.Add("_tLevel_s", _tLevel_s);
    m_members.Add("_sRecod", _sRecod);
    m_members.Add("_tStaticMaxEmblemFriendInfo", _tStaticMaxEmblemFriendInfo);
}

LobbyFriendInfo::~LobbyFriendInfo() = default;

LobbyFriendInfo* LobbyFriendInfo::create() {
    auto* page = new LobbyFriendInfo();
    if (!page->init()) {
        // The page is not in the autorelease pool yet, so a failed init has to delete it directly.
        delete page;
        return nullptr;
    }
    // The caller gets a page it does not own and must retain it or give it a parent to keep it.
    page->autorelease();
    return page;
}

bool LobbyFriendInfo::init() {
    if (!UIPageBase::init()) return false;
    setKeypadEnabled(true);
    return true;
}

LobbyFriendInfo* LobbyFriendInfo::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The reader creates this class by its loader name, so the registration has to precede the
    // read.
    library->registerClass<LobbyFriendInfo>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The result is null both when the file cannot be read and when its root is another class.
    // Either case is logged and passed on, so callers have to test for null.
    auto* page = dynamic_cast<LobbyFriendInfo*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("friends: %s could not be read", kLayoutFile);
    return page;
}

bool LobbyFriendInfo::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names offered for another target are refused and leave the table untouched.
    return target == this && m_members.Bind(name, node);
}

void LobbyFriendInfo::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {}

engine::Node* LobbyFriendInfo::GetMember(const std::string& name) const {
    // An unknown name and a member that is still unbound both give null.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

std::string LobbyFriendInfo::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    // An empty result can mean an empty label, a missing one or a node that is not a label.
    return label != nullptr ? label->getString() : std::string();
}

void LobbyFriendInfo::onEnter() {
    UIPageBase::onEnter();
    SetText();
    // It takes every touch while it is up.
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
}

void LobbyFriendInfo::onExit() {
    // Matches the registration in onEnter; without it the dispatcher would go on sending touches
    // to a card that has left the scene.
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    UIPageBase::onExit();
}

void LobbyFriendInfo::touchEnded(engine::Touch*) {
    // Only touches claimed by touchBegan end here, so a touch that began while the card was hidden
    // does not close it.
    SendCallback(kClose);
}

void LobbyFriendInfo::keyBackClicked() {
    if (!isVisible() || NoticePopUpUI::isExistSystemMessage) return;
    SendCallback(kClose);
}

void LobbyFriendInfo::SetText() {
    SetLabel(_tStaticTotalFriendInfo, Text("popup_battleplay_rate_label"));
    SetLabel(_tStaticWeekFriendInfo, Text("lobbyfriendinfo_week_desc"));
    SetLabel(_tStaticWiningFriendInfo, Text("lobbyfriendinfo_wining_desc"));
    SetLabel(_tStaticMaxEmblemFriendInfo, Text("lobbyfriendinfo_record"));
}

int LobbyFriendInfo::WinRate(int wins, int losses) {
    // Widened before the addition, so that two large counts cannot overflow an int.
    const long long games = static_cast<long long>(wins) + losses;
    if (games <= 0) return 0;
    if (losses == 0) return 100;
    // The fraction is cut, not rounded: 2 wins and 1 loss give 66.67 and so 66.
    return static_cast<int>(static_cast<float>(wins) / static_cast<float>(games) * 100.0f);
}

void LobbyFriendInfo::SetPopUp(const _FriendInfo& row) {
    // A friend row supplies its points and a ranking row its score; both end up in Player::points
    // and in the same label.
    m_player = Copy(row, row.points);
    SetPopUP();
}

void LobbyFriendInfo::SetPopUp(const _TopRankingInfo& row) {
    m_player = Copy(row, row.score);
    SetPopUP();
}

// Can run again on the same card for another player, so whatever a branch below may change has to
// be considered for the next fill as well.
void LobbyFriendInfo::SetPopUP() {
    const Player& p = m_player;
    SetLabel(_tUserNameFriendInfo, p.name);
    SetLabel(_tRankPointFriendInfo, IntToStringComma(p.points));
    SetLabel(_tWeekFriendInfo, FormatString(Text("lobbyfriendinfo_week"), p.weekWins, p.weekLosses,
                                            WinRate(p.weekWins, p.weekLosses)));
    SetLabel(_tTotalFriendInfo,
             FormatString(Text("lobbyfriendinfo_rate"), WinRate(p.totalWins, p.totalLosses)));
    SetLabel(_tWiningFriendInfo, FormatString(Text("lobbyfriendinfo_wining"), p.winChain, p.bestWinChain));
    // Whole days, cut down: 90000 seconds make 1 day, and 172799 still make 1. Anything under
    // 86400 gives 0 and takes the other text, which is always passed a 1.
    const int days = p.accessSeconds / kSecondsADay;
    SetLabel(_tAccessFriendInfo, days >= 1 ? FormatString(Text("lobbyfriendinfo_day_access"), days)
                                           : FormatString(Text("lobbyfriendinfo_oneday_access"), 1));

    // Without a row for this lord id the portrait, grade and costume are left as they are.
    if (const _LORD_DATA* lord = LordRow(p.lordId)) {
        if (engine::SpriteFrame* frame = SetGeneralSprite(lord->resourceName))
            if (_sLordImageFriendInfo != nullptr) _sLordImageFriendInfo->setSpriteFrame(frame);
        // Grade 3 loads "lobby_playerbar_star_3.png". The anchor at the middle of the left edge
        // keeps that edge in place however wide the frame is, and it is set only after the new
        // frame has loaded.
        if (_sGradeFriendInfo != nullptr && _sGradeFriendInfo->initWithSpriteFrameName(
                                                "lobby_playerbar_star_" + IntToString(lord->grade) + ".png"))
            _sGradeFriendInfo->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        SetCharacterUpgradeSet(_nCharacterUpgradeFriendInfo, _sCharacterUpgradeHatFriendInfo,
                               _sCharacterUpgradeClothFriendInfo, p.lordId, kCostumeHeight);
    }
    SetEmblemImage(_sEmblemFriendInfo, p.emblem, false);
    SetEmblemImage(_sRecod, p.recordEmblem, false);
    SetNationalFlagImage(_sFlagFriendInfo, p.countryCode);
    // One string serves both level labels, so they cannot show different levels.
    const std::string level = FormatString(Text("lobbyfriendinfo_level"), static_cast<int>(p.level));
    SetLabel(_tLevel, level);
    SetLabel(_tLevel_s, level);

    // Starts from the look for default items, grey pictures shown and coloured ones hidden.
    // Otherwise the dice or cup of the player shown before would remain on a reused card.
    Show(_sGrayDice, true);
    Show(_sGrayCup, true);
    Show(_sDice, false);
    Show(_sCup, false);
    // Id 1 keeps the grey dice, while an id such as 5 hides it and shows the dice picture for that
    // id. The cup below follows the same rule.
    if (p.diceId != kDefaultItem) {
        Show(_sGrayDice, false);
        Show(_sDice, true);
        SetDiceItemImage(_sDice, p.diceId, 0);
    }
    if (p.cupId != kDefaultItem) {
        Show(_sGrayCup, false);
        Show(_sCup, true);
        SetCupImage(_sCup, p.cupId, 1);
    }
}
