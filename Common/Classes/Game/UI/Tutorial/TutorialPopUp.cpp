/*
 * Builds a help popup whose look is chosen by one content state. The layout reader hands nodes
 * over by name and init's pre-sized lists take them, then onLayoutLoaded hides the state-dependent
 * ones so that SetPopUp can show just those its state needs. Four states are paged: PageCounter
 * picks the counter that belongs to m_state, and ShowPage, SetButtons and the two turn handlers
 * all work through it. Other states show a single text or only their help node. The order must be
 * init, layout binding, then SetPopUp, because the bind helpers write into existing list slots.
 */
#include "Common/Classes/Game/UI/Tutorial/TutorialPopUp.h"

#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Ordered by content state, with state n at index n - 1: state 4 takes index 3,
// "_special_help_Node". SetPopUp relies on this order, so an entry cannot be moved without
// renumbering the states.
const char* const kHelpNodes[] = {"_first_help_node",       "_diceluck_help_Node",   "_dice_help_Node",
                                  "_special_help_Node",     "_general_help_Node",    "_interest_help_Node",
                                  "_getfortress_help_node", "_prisoner_help_node",   "_largecastle_help_node",
                                  "_largedamage_help_node", "_attacktime_help_node", "_battle_help_node",
                                  "_health_help_node",      "_nDicePerfect",         "_itemNode"};
const char* const kFirstPages[] = {"_destroy_help_Node", "_rank_help_Node", "_ingame_help_Node"};
// Page i pairs with kSpecialTexts[i]: page 1 shows "_volcanoNode" together with
// "tutorial_new_text_157". Reorder both arrays or neither.
const char* const kSpecialPages[] = {"_artificeNode", "_volcanoNode", "_recruitingCenterNode",
                                     "_libraryNode",  "_upgradeNode", "_mapwarpNode"};
const char* const kPerfectPages[] = {"_nDicePerfect1", "_nDicePerfect2"};
const char* const kDiceSprites[] = {"_fortune_dice", "_fortune_dice1", "_fortune_dice2"};
// Runs parallel to kStatTexts: onEnter gives the label at index i the text at index i, so the two
// arrays need the same length and order.
const char* const kStatLabels[] = {"_healthLabel",       "_health_contentLabel",
                                   "_powerLabel",        "_power_contentLabel",
                                   "_intelligenceLabel", "_intelligence_contentLabel"};
const char* const kStatTexts[] = {"tutorial_popup_health_general", "tutorial_popup_healthcontent_general",
                                  "tutorial_popup_power_general",  "tutorial_popup_powercontent_general",
                                  "tutorial_popup_int_general",    "tutorial_popup_intcontent_general"};
const char* const kFirstTexts[] = {"tutorial_new_text_9", "tutorial_new_text_10", "tutorial_new_text_181"};
// One text per dice page. The length is tied to LastPage, which answers 3 for the dice state, and
// to the two dice page arrays below.
const char* const kDiceTexts[] = {"tutorial_new_text_15", "tutorial_new_text_16", "tutorial_new_text_17",
                                  "tutorial_new_text_18"};
const char* const kSpecialTexts[] = {"tutorial_new_text_27", "tutorial_new_text_157", "tutorial_new_text_29",
                                     "tutorial_new_text_30", "tutorial_new_text_31",  "tutorial_new_text_32"};
const char* const kPerfectTexts[] = {"tutorial_new_text_178", "tutorial_new_text_179"};
// The one text of the states without pages, by state (none for the paged states).
const char* const kSingle[] = {nullptr,
                               nullptr,
                               "tutorial_new_text_182",
                               nullptr,
                               nullptr,
                               nullptr,
                               "tutorial_new_text_20",
                               "tutorial_new_text_19",
                               "tutorial_new_text_21",
                               "tutorial_new_text_22",
                               "tutorial_new_text_71",
                               "tutorial_new_text_180",
                               "tutorial_new_text_86",
                               "tutorial_new_text_94",
                               nullptr,
                               "tutorial_new_text_174"};
// These lists are built from the arrays above during static initialization, so a key added to an
// array reaches its list without a further edit. kNamedLabels repeats the one key that onEnter
// uses as a literal, and kNamedSingle also passes on the null entries of kSingle.
const NamedTextList kNamedStats("TutorialPopUp", kStatTexts);
const NamedTextList kNamedFirst("TutorialPopUp", kFirstTexts);
const NamedTextList kNamedDice("TutorialPopUp", kDiceTexts);
const NamedTextList kNamedSpecial("TutorialPopUp", kSpecialTexts);
const NamedTextList kNamedPerfect("TutorialPopUp", kPerfectTexts);
const NamedTextList kNamedSingle("TutorialPopUp", kSingle);
const NamedTextList kNamedLabels("TutorialPopUp", {"ui_ingameui_totalmilitary"});
// The dice pages: the highlighted face of the first sprite, and the dice row shown.
const int kDicePageFace[] = {3, 4, 6, 3};
// Read with the same page index as kDicePageFace: page 2 shows face 6 from dice row 4, while page
// 0 shows face 3 from row 8.
const int kDicePageSet[] = {8, 3, 4, 6};

// Finds the slot by the position of the name in the array. N comes from the array, not from the
// list, so the list must already hold at least N slots; init sees to that. A matching name returns
// whatever the binding answers, and false makes assignMember go on to its next candidates.
template <typename T, std::size_t N>
bool BindAt(std::vector<T*>& list, const char* const (&names)[N], const std::string& name,
            engine::Node* node) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return engine::bindLayoutMember(list[i], node, __FILE__, __func__, __LINE__);
    }
    return false;
}

// Layout names count from 1 and slots from 0, so "_vInfo_1" fills slot 0 and "_vInfo_10" slot 9.
// The whole name is compared, which keeps "_vInfo_1" from also catching "_vInfo_10". An empty list
// matches nothing.
template <typename T>
bool BindNumbered(std::vector<T*>& list, const char* prefix, const std::string& name, engine::Node* node) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (name == prefix + std::to_string(i + 1))
            return engine::bindLayoutMember(list[i], node, __FILE__, __func__, __LINE__);
    }
    return false;
}

template <typename T>
void ReleaseList(std::vector<T*>& list) {
    for (T*& node : list)
        engine::safeRelease(node);
}

// The names come as a bare pointer without a length, so the array must be at least as long as the
// list. The sizes assigned in init match the arrays for this reason.
template <typename T>
void AddMembers(IBoundMemberList::Members& out, const std::vector<T*>& list, const char* const* names) {
    for (std::size_t i = 0; i < list.size(); ++i)
        out.emplace_back(names[i], list[i]);
}

template <typename T>
void AddNumbered(IBoundMemberList::Members& out, const std::vector<T*>& list, const char* prefix) {
    for (std::size_t i = 0; i < list.size(); ++i)
        out.emplace_back(prefix + std::to_string(i + 1), list[i]);
}

// A node the layout did not bind stays null and is skipped, so callers need no check of their own.
void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

void SetText(engine::Label* label, const char* key) {
    if (label != nullptr) label->setString(TextManager::Instance()->GetText(key));
}

}  // namespace

// Until autorelease is called nothing else owns the popup, so a failed init deletes it directly.
// Afterwards the caller must retain it or add it to a parent to keep it alive.
TutorialPopUp* TutorialPopUp::create() {
    auto* popup = new TutorialPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives back the node references held in the member slots. A newly bound member needs its release
// added here as well.
TutorialPopUp::~TutorialPopUp() {
    ReleaseList(_helpNodes);
    engine::safeRelease(_contentNode);
    engine::safeRelease(_special_contentLabel);
    engine::safeRelease(_contentNodeSingle);
    engine::safeRelease(_contentLabelSingle);
    ReleaseList(_firstPages);
    ReleaseList(_specialPages);
    ReleaseList(_perfectPages);
    ReleaseList(_dice);
    engine::safeRelease(_btn_Exit);
    engine::safeRelease(_btnNextPlayerNum);
    engine::safeRelease(_btnPrevPlayerNum);
    engine::safeRelease(_pointNode);
    engine::safeRelease(_Next_pointNode);
    ReleaseList(_statLabels);
    ReleaseList(_totalMilitary);
    ReleaseList(_vName);
    ReleaseList(_vHp);
    ReleaseList(_vLevel);
    ReleaseList(_sPromoteFrame);
    ReleaseList(_sPromoteIcon);
    ReleaseList(_vInfo);
}

// Sizes the lists before any layout is read: BindAt indexes them without a bounds check and
// BindNumbered takes its search range from their size. The literal sizes must follow the name
// arrays, for example 15 for kHelpNodes and 6 for kStatLabels. _vInfo holds two labels per
// general, hence 10.
bool TutorialPopUp::init() {
    _helpNodes.assign(15, nullptr);
    _firstPages.assign(3, nullptr);
    _specialPages.assign(6, nullptr);
    _perfectPages.assign(2, nullptr);
    _dice.assign(3, nullptr);
    _statLabels.assign(6, nullptr);
    _totalMilitary.assign(4, nullptr);
    _vName.assign(kGeneralRows, nullptr);
    _vHp.assign(kGeneralRows, nullptr);
    _vLevel.assign(kGeneralRows, nullptr);
    _sPromoteFrame.assign(kGeneralRows, nullptr);
    _sPromoteIcon.assign(kGeneralRows, nullptr);
    _vInfo.assign(2 * kGeneralRows, nullptr);
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void TutorialPopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
    // The callback may come for a node other than the popup itself; the starting state is set only
    // once the popup's own layout is complete.
    if (node != this) return;
    // SetPopUp shows the node of its state but does not hide those of other states, so it depends
    // on everything being hidden here first.
    for (engine::Node* help : _helpNodes)
        Show(help, false);
    Show(_pointNode, false);
    Show(_Next_pointNode, false);
    Show(_contentNode, false);
    Show(_contentNodeSingle, false);
    Show(_btn_Exit, true);
}

void TutorialPopUp::onEnter() {
    PopUpBase::onEnter();
    // The list size set in init bounds the index into kStatTexts, so both must stay at six.
    for (std::size_t i = 0; i < _statLabels.size(); ++i)
        SetText(_statLabels[i], kStatTexts[i]);
    for (engine::Label* label : _totalMilitary)
        SetText(label, "ui_ingameui_totalmilitary");
}

// Page numbers start at 0, so each answer is the length of that state's text array minus one:
// three first-help texts give 2, six special texts give 5. The turn handlers use it to keep the
// page inside those arrays, and ShowPage repeats the same numbers, so a new page means changing
// both.
int TutorialPopUp::LastPage() const {
    switch (m_state) {
        case kFirstHelp:
            return 2;
        case kDice:
            return 3;
        case kDicePerfect:
            return 1;
        default:
            return 5;
    }
}

// Returns a reference so that the turn handlers can change the counter in place. Every state other
// than the three named shares the special counter, so the value has meaning only while a paged
// state is current.
int& TutorialPopUp::PageCounter() {
    switch (m_state) {
        case kFirstHelp:
            return m_firstPage;
        case kDice:
            return m_dicePage;
        case kDicePerfect:
            return m_dicePerfectPage;
        default:
            return m_specialPage;
    }
}

// The cast only lets a const method reuse the switch in PageCounter; the counter is read and
// copied, not changed.
int TutorialPopUp::GetPage() const {
    return const_cast<TutorialPopUp*>(this)->PageCounter();
}

// Expects the all-hidden state left by onLayoutLoaded. State 2, for example, shows
// "_diceluck_help_Node" from index 1, then falls to the single-text part and shows
// "tutorial_new_text_182".
void TutorialPopUp::SetPopUp(int state) {
    // Must come before everything else, because PageCounter, LastPage and ShowPage choose by
    // m_state.
    m_state = state;
    if (state >= 1 && state <= 15) Show(_helpNodes[static_cast<std::size_t>(state - 1)], true);
    switch (state) {
        case kFirstHelp:
        case kDice:
        case kSpecial:
        case kDicePerfect:
            Show(_contentNode, true);
            // The counters are reset before ShowPage and SetButtons read them. The special counter
            // has no reset here and goes on from its current value, which is 0 in a new popup.
            if (state == kFirstHelp) m_firstPage = 0;
            if (state == kDice) m_dicePage = 0;
            if (state == kDicePerfect) m_dicePerfectPage = 0;
            if (state == kFirstHelp) FillGenerals();
            ShowPage();
            SetButtons();
            Show(_Next_pointNode, true);
            return;
        // This state has no text in kSingle, so it needs its own case to get the point node shown.
        case kGeneral:
            Show(_pointNode, true);
            return;
        default:
            break;
    }
    // The range test has to stand before the lookup, since kSingle has entries for 0 to 15 only.
    // State 0 and unknown states end here with no text shown.
    if (state < 0 || state > 15 || kSingle[state] == nullptr) return;
    Show(_contentNodeSingle, true);
    Show(_pointNode, true);
    SetText(_contentLabelSingle, kSingle[state]);
}

// Uses the page as an unchecked index, so the counter must lie between 0 and LastPage. In each
// case exactly one of the two point nodes is shown: _Next_pointNode while pages remain, _pointNode
// on the last one.
void TutorialPopUp::ShowPage() {
    const int page = PageCounter();
    switch (m_state) {
        case kFirstHelp:
            SetText(_special_contentLabel, kFirstTexts[page]);
            for (int i = 0; i < 3; ++i)
                Show(_firstPages[static_cast<std::size_t>(i)], i == page);
            Show(_pointNode, page == 2);
            Show(_Next_pointNode, page != 2);
            return;
        case kDice:
            SetText(_special_contentLabel, kDiceTexts[page]);
            // Only the first sprite is drawn highlighted and changes its face with the page. The
            // other two keep faces 2 and 3, follow the page's dice row and are dimmed to an
            // opacity of 100 out of 255.
            SetDiceImage(_dice[0], kDicePageFace[page], true, kDicePageSet[page]);
            SetDiceImage(_dice[1], 2, false, kDicePageSet[page]);
            SetDiceImage(_dice[2], 3, false, kDicePageSet[page]);
            if (_dice[1] != nullptr) _dice[1]->setOpacity(100);
            if (_dice[2] != nullptr) _dice[2]->setOpacity(100);
            Show(_pointNode, page == 3);
            Show(_Next_pointNode, page != 3);
            return;
        case kDicePerfect:
            SetText(_special_contentLabel, kPerfectTexts[page]);
            for (int i = 0; i < 2; ++i)
                Show(_perfectPages[static_cast<std::size_t>(i)], i == page);
            Show(_pointNode, page == 1);
            Show(_Next_pointNode, page != 1);
            return;
        default:
            SetText(_special_contentLabel, kSpecialTexts[page]);
            for (int i = 0; i < 6; ++i)
                Show(_specialPages[static_cast<std::size_t>(i)], i == page);
            Show(_pointNode, page == 5);
            Show(_Next_pointNode, page != 5);
            return;
    }
}

// Disables the button that would leave the range: on the first dice page only next is enabled, on
// page 3 only previous.
void TutorialPopUp::SetButtons() {
    const int page = PageCounter();
    if (_btnPrevPlayerNum != nullptr) _btnPrevPlayerNum->setEnabled(page > 0);
    if (_btnNextPlayerNum != nullptr) _btnNextPlayerNum->setEnabled(page < LastPage());
}

// Fills the five rows from the match given to SetMatch. It runs once, when the first help opens,
// so the table is a snapshot and later changes in the match do not appear. Without a match or a
// local player every row is emptied.
void TutorialPopUp::FillGenerals() {
    const GamePlayingData* match = s_match;
    const GamePlayerData* seat = match != nullptr ? match->GetLocalPlayerData() : nullptr;
    const auto* names = DataManager::Instance()->GetTable<GeneralData>("general");
    for (int row = 0; row < kGeneralRows; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        // The player may have fewer than five generals, so the row is checked before the list is
        // indexed.
        const bool has = seat != nullptr && row < static_cast<int>(seat->GetGeneralList().size());
        const GameGeneralData* general =
            has ? match->GetGeneralData(seat->GetPlayerIndex(), seat->GetGeneralList()[r]) : nullptr;
        if (general == nullptr) {
            // A general the match has no record of shows an empty row.
            for (engine::Label* label : {_vName[r], _vHp[r], _vLevel[r], _vInfo[2 * r], _vInfo[2 * r + 1]})
                if (label != nullptr) label->setString("");
            Show(_sPromoteFrame[r], false);
            Show(_sPromoteIcon[r], false);
            continue;
        }
        // The match record holds the live values, while the name comes from the static table. A
        // missing table or entry leaves the name blank but still fills the rest of the row.
        const _GENERAL_DATA* data = names != nullptr ? names->GetData(general->GetGeneralID()) : nullptr;
        if (_vName[r] != nullptr) {
            _vName[r]->setString(data != nullptr ? data->name : std::string());
            // The name colour follows the general's class; a class outside 1 to 4 leaves the
            // label's present colour.
            switch (general->GetClass()) {
                case 1:
                    _vName[r]->setColor(engine::Color3B(200, 200, 200));
                    break;
                case 2:
                    _vName[r]->setColor(engine::Color3B(57, 243, 0));
                    break;
                case 3:
                    _vName[r]->setColor(engine::Color3B(0, 168, 243));
                    break;
                case 4:
                    _vName[r]->setColor(engine::Color3B(236, 23, 255));
                    break;
                default:
                    break;
            }
        }
        // A partner id of 0 means there is none, so frame and icon are both hidden.
        const bool promoted = general->GetLordPartner() != 0;
        Show(_sPromoteFrame[r], promoted);
        Show(_sPromoteIcon[r], promoted);
        if (_vLevel[r] != nullptr) _vLevel[r]->setString(IntToString(general->GetLevel()));
        const int health = general->GetHP();
        if (_vHp[r] != nullptr) {
            _vHp[r]->setString(IntToString(health));
            _vHp[r]->setColor(SetHPColor(health));
        }
        // The order fixes the labels: strength goes to slot 2r and intellect to 2r + 1. The third
        // general (r = 2) therefore uses "_vInfo_5" and "_vInfo_6".
        const int stats[2] = {general->GetStrength(), general->GetIntellect()};
        for (int s = 0; s < 2; ++s) {
            int shown = stats[s];
            // Below 100 health a stat is scaled by 0.4 plus 0.6 times the health fraction, so 40
            // percent remains even at health 0. At health 50 the factor is 0.7, and a strength of
            // 95 gives 66.5, shown as 66 because the cast drops the fraction. From 100 health on
            // the stat is shown unchanged.
            if (health < 100)
                shown = static_cast<int>(static_cast<double>(stats[s]) *
                                         (static_cast<double>(health) / 100.0 * 0.6 + 0.4));
            engine::Label* label = _vInfo[2 * r + static_cast<std::size_t>(s)];
            if (label == nullptr) continue;
            label->setString(IntToString(shown));
            label->setColor(SetHPColor(shown));
        }
    }
}

// The test against LastPage holds even if the press arrives while the button should be disabled.
// The page is raised through the reference first, since SetButtons and ShowPage fetch the counter
// again.
void TutorialPopUp::onBtn_Nextplay(engine::Ref*, engine::ControlEvent) {
    int& page = PageCounter();
    if (page >= LastPage()) return;
    ++page;
    SetButtons();
    ShowPage();
}

// Mirrors onBtn_Nextplay with 0 as the lower limit.
void TutorialPopUp::onBtn_Prevplay(engine::Ref*, engine::ControlEvent) {
    int& page = PageCounter();
    if (page <= 0) return;
    --page;
    SetButtons();
    ShowPage();
}

void TutorialPopUp::onBtn_exit(engine::Ref*, engine::ControlEvent) {
    // A second press finds the flag set and returns, so the close is requested only once.
    if (m_finished) return;
    m_finished = true;
    doCloseWithoutNoti();
}

// Tries the fixed name arrays, then the single members, then the numbered families, and leaves
// names unknown here to PopUpBase. Targets other than this popup are refused at once.
bool TutorialPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (BindAt(_helpNodes, kHelpNodes, name, node)) return true;
    if (BindAt(_firstPages, kFirstPages, name, node)) return true;
    if (BindAt(_specialPages, kSpecialPages, name, node)) return true;
    if (BindAt(_perfectPages, kPerfectPages, name, node)) return true;
    if (BindAt(_dice, kDiceSprites, name, node)) return true;
    if (BindAt(_statLabels, kStatLabels, name, node)) return true;
    LAYOUT_BIND_MEMBER(this, "_contentNode", _contentNode);
    LAYOUT_BIND_MEMBER(this, "_special_contentLabel", _special_contentLabel);
    LAYOUT_BIND_MEMBER(this, "_contentNodeSingle", _contentNodeSingle);
    LAYOUT_BIND_MEMBER(this, "_contentLabelSingle", _contentLabelSingle);
    LAYOUT_BIND_MEMBER(this, "_btn_Exit", _btn_Exit);
    LAYOUT_BIND_MEMBER(this, "_btnNextPlayerNum", _btnNextPlayerNum);
    LAYOUT_BIND_MEMBER(this, "_btnPrevPlayerNum", _btnPrevPlayerNum);
    LAYOUT_BIND_MEMBER(this, "_pointNode", _pointNode);
    LAYOUT_BIND_MEMBER(this, "_Next_pointNode", _Next_pointNode);
    if (BindNumbered(_totalMilitary, "_tStaticTotalMilitary", name, node)) return true;
    if (BindNumbered(_vName, "_vName_", name, node)) return true;
    if (BindNumbered(_vHp, "_vHp_", name, node)) return true;
    if (BindNumbered(_vLevel, "_vLevel_", name, node)) return true;
    if (BindNumbered(_sPromoteFrame, "_sPromoteFrame_", name, node)) return true;
    if (BindNumbered(_sPromoteIcon, "_sPromoteIcon_", name, node)) return true;
    if (BindNumbered(_vInfo, "_vInfo_", name, node)) return true;
    return PopUpBase::assignMember(target, name, node);
}

// A name not listed here yields an empty handler; the base class is not asked.
engine::Control::Handler TutorialPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_exit", TutorialPopUp::onBtn_exit);
    LAYOUT_BIND_HANDLER(this, "onBtn_Nextplay", TutorialPopUp::onBtn_Nextplay);
    LAYOUT_BIND_HANDLER(this, "onBtn_Prevplay", TutorialPopUp::onBtn_Prevplay);
    return {};
}

// Lists each member under its layout name, with a null pointer for one that was not bound. Names
// and prefixes must match those in assignMember, so a new member has to be entered in both.
IBoundMemberList::Members TutorialPopUp::GetDeclaredMembers() const {
    Members out;
    AddMembers(out, _helpNodes, kHelpNodes);
    AddMembers(out, _firstPages, kFirstPages);
    AddMembers(out, _specialPages, kSpecialPages);
    AddMembers(out, _perfectPages, kPerfectPages);
    AddMembers(out, _dice, kDiceSprites);
    AddMembers(out, _statLabels, kStatLabels);
    out.emplace_back("_contentNode", _contentNode);
    out.emplace_back("_special_contentLabel", _special_contentLabel);
    out.emplace_back("_contentNodeSingle", _contentNodeSingle);
    out.emplace_back("_contentLabelSingle", _contentLabelSingle);
    out.emplace_back("_btn_Exit", _btn_Exit);
    out.emplace_back("_btnNextPlayerNum", _btnNextPlayerNum);
    out.emplace_back("_btnPrevPlayerNum", _btnPrevPlayerNum);
    out.emplace_back("_pointNode", _pointNode);
    out.emplace_back("_Next_pointNode", _Next_pointNode);
    AddNumbered(out, _totalMilitary, "_tStaticTotalMilitary");
    AddNumbered(out, _vName, "_vName_");
    AddNumbered(out, _vHp, "_vHp_");
    AddNumbered(out, _vLevel, "_vLevel_");
    AddNumbered(out, _sPromoteFrame, "_sPromoteFrame_");
    AddNumbered(out, _sPromoteIcon, "_sPromoteIcon_");
    AddNumbered(out, _vInfo, "_vInfo_");
    return out;
}
