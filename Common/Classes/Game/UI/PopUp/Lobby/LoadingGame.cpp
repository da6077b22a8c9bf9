/*
 * Builds the loading page in two steps: Load reads the layout, during which assignMember binds the
 * nodes, and SetPopUp fills it. SetPopUp takes one random number and splits it into a picture row
 * and a tip draw, unless FixedTipRow names the tip for the current tutorial type; ShowTip then
 * writes the chosen row into the labels. Rows are kept as positions counted from 1, so that 0 can
 * mean no choice. A missing table costs the page that part, with a warning, and the rest is still
 * filled.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/LoadingGame.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The boards' fixed labels and their texts.
struct FixedText {
    const char* member;
    const char* key;
};
// An entry's position ties together its member name, its text key and the slot in m_fixed that the
// constructor registers and SetText writes. A list shorter than kFixedLabels would still compile
// and leave null names at the end.
constexpr FixedText kFixedTexts[LoadingGame::kFixedLabels] = {
    {"_tipGrade1", "text_loading_tip22"},         {"_tipGrade2", "text_loading_tip1"},
    {"_tipGrade3", "text_loading_tip22"},         {"_tipLevel1", "text_loading_tip16"},
    {"_tipLevel2", "text_loading_tip17"},         {"_tipLevel3", "text_loading_tip18"},
    {"_tipPromotion1", "text_loading_tip19"},     {"_tipPromotion2", "text_loading_tip20"},
    {"_tipPromotion3", "text_loading_tip21"},     {"_tipDadivedLabel1", "text_loading_tip10"},
    {"_tipDadivedLabel2", "text_loading_tip11"},  {"_tipDadivedLabel3", "text_loading_tip12"},
    {"_tipMapping1", "optionui_facebook_login"},  {"_tipMapping2", "optionui_google_login"},
    {"_tipMappingLabel1", "text_loading_tip15"},  {"_tipAutoDiceLabel1", "text_loading_tip13"},
    {"_tipAutoDiceLabel2", "text_loading_tip14"}, {"_tipAutoDiceLabel3", "ui_gameroom_recommenditem_name4"},
};

// The tutorial games with a tip of their own (the one of type 79 draws like an ordinary match).
constexpr int kTutorialFirstGame = 0;
constexpr int kTutorialSecondGame = 43;
constexpr int kTutorialFourthGame = 88;

bool UsesAlternativeWeight() {
    // Without a service system the ordinary weights apply, as they do for a state of 0.
    if (!ServiceSystem::HasInstance()) return false;
    return ServiceSystem::Instance()->GetAccount().userInfo.googlePlayState != 0;
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

LoadingGame::LoadingGame() {
    m_members.Add("_sImage", _sImage);
    m_members.Add("_titleLabel_s", _titleLabel_s);
    m_members.Add("_titleLabel", _titleLabel);
    m_members.Add("_titleNode", _titleNode);
    m_members.Add("_tTips", _tTips);
    m_members.Add("_nTipBoard", _nTipBoard);
    // Board names count from 1 and kinds from 0: kind 0 is "_tipNode1" and kind 5 is "_tipNode6".
    for (int k = 0; k < kBoards; ++k)
        m_members.Add("_tipNode" + std::to_string(k + 1), m_boards[k]);
    for (int k = 0; k < kFixedLabels; ++k)
        m_members.Add(kFixedTexts[k].member, m_fixed[k]);
    m_members.Add("_btnMapping1", _btnMapping1);
    m_members.Add("_btnMapping2", _btnMapping2);
    m_members.Add("_btnMapping3", _btnMapping3);
}

LoadingGame::~LoadingGame() = default;

LoadingGame* LoadingGame::create() {
    auto* page = new LoadingGame();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

LoadingGame* LoadingGame::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LoadingGame>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<LoadingGame*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("loading: %s could not be read", kLayoutFile);
    return page;
}

bool LoadingGame::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names meant for another target are refused before the table is asked.
    return target == this && m_members.Bind(name, node);
}

engine::Node* LoadingGame::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::Node* LoadingGame::GetTipBoard(int kind) const {
    // The kind comes from table data, so a value outside 0 to 5 gives null instead of reading past
    // the array.
    return kind >= 0 && kind < kBoards ? m_boards[kind] : nullptr;
}

void LoadingGame::SetText() {
    // The page resolves no handlers for these buttons, so they are disabled and only seen. Below,
    // the second is forced visible and the third hidden, while the first keeps the visibility the
    // layout gave it.
    for (engine::ControlButton* button : {_btnMapping1, _btnMapping2, _btnMapping3})
        if (button != nullptr) button->setEnabled(false);
    TextManager* texts = TextManager::Instance();
    for (int k = 0; k < kFixedLabels; ++k)
        SetLabel(m_fixed[k], texts->GetText(kFixedTexts[k].key));
    if (_btnMapping2 != nullptr) _btnMapping2->setVisible(true);
    if (_btnMapping3 != nullptr) _btnMapping3->setVisible(false);
}

int LoadingGame::DrawTipRow(const std::vector<int>& weights, long draw) {
    // Summed in long long so that large int weights do not overflow. Negative weights are skipped
    // here and in the walk below, which keeps both on the same total.
    long long sum = 0;
    for (int weight : weights)
        if (weight > 0) sum += weight;
    if (sum <= 0) return 0;
    // Taking the draw as unsigned keeps r between 0 and sum - 1 even when the draw is negative.
    const long long r =
        static_cast<long long>(static_cast<unsigned long>(draw) % static_cast<unsigned long long>(sum));
    long long running = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        if (weights[k] <= 0) continue;
        running += weights[k];
        // Weights {0, 3, 2} with draw 9 give sum 5 and r 4: the running total is 3 after the
        // second row and 5 after the third, so the result is 3. With draw 7, r is 2 and the result
        // is 2. The comparison must stay strict, or the second row would also take r 3.
        if (running > r) return static_cast<int>(k) + 1;
    }
    return 0;
}

// The results are positions in "loadingtip", not ids, so reordering that table changes the tips
// the tutorial games show.
int LoadingGame::FixedTipRow(int tutorialType) {
    switch (tutorialType) {
        case kTutorialFirstGame:
            return 1;
        case kTutorialSecondGame:
        case kTutorialFourthGame:
            return 2;
        default:
            return 0;
    }
}

void LoadingGame::SetPopUp() {
    SetText();
    // ShowTip turns on one board at most, so all are hidden first; otherwise a second call could
    // leave the earlier board showing.
    for (engine::Node* board : m_boards)
        if (board != nullptr) board->setVisible(false);

    // One draw of the match's random source serves the picture and the tip: the page draws as often as
    // the transition picture it replaced did, so that a seeded match plays as before after it.
    const unsigned long draw = static_cast<unsigned long>(MatchRandom::Lrand48());
    DataManager* data = DataManager::Instance();
    const auto* images = data->GetTable<LoadingImageData>("loadingimage");
    const std::size_t pictures = images != nullptr ? images->GetContainer().size() : 0;
    // The check also keeps zero out of the modulo here and the division for the tip. With 4
    // pictures and draw 30 the picture row is 30 % 4 + 1 = 3, and the tip draws with 30 / 4 = 7.
    if (pictures > 0) {
        m_pictureRow = static_cast<int>(draw % pictures) + 1;
        const _LOADINGIMAGE_DATA* row = images->GetData(m_pictureRow);
        // A null row leaves the name empty, and the sprite is then not touched.
        m_picture = row != nullptr ? row->file : std::string();
        if (_sImage != nullptr && !m_picture.empty()) {
            if (!_sImage->initWithFile(m_picture))
                engine::logWarning("loading: picture %s not found", m_picture.c_str());
            _sImage->setVisible(true);
        }
    } else {
        engine::logWarning("loading: the \"loadingimage\" table has no rows; no loading picture");
    }

    const auto* tips = data->GetTable<LoadingTipData>("loadingtip");
    // Stands in for a missing table, which is then handled like a table without rows.
    const LoadingTipData::ContainerType empty;
    const auto& rows = tips != nullptr ? tips->GetContainer() : empty;
    const int type = SystemTutorialUI::_tutorialType;
    // A fixed tip does not save the random draw: it was already taken above, so the match's
    // sequence advances by the same amount.
    int chosen = FixedTipRow(type);
    if (chosen == 0) {
        // Another tutorial type has no tip of its own: it draws as an ordinary match does.
        const bool alternative = UsesAlternativeWeight();
        // Collected in row order, so that the result of DrawTipRow is a position in rows.
        std::vector<int> weights;
        weights.reserve(rows.size());
        for (const auto& row : rows)
            weights.push_back(alternative ? row->altWeight : row->weight);
        // The quotient is the part of the draw the picture did not use; reusing the remainder
        // would tie certain tips to certain pictures.
        const unsigned long tipDraw = pictures > 0 ? draw / pictures : draw;
        if (!weights.empty()) chosen = DrawTipRow(weights, static_cast<long>(tipDraw));
    }
    // Reached by an empty table, by weights that are all 0, and by a fixed row beyond the table's
    // end.
    if (chosen < 1 || chosen > static_cast<int>(rows.size())) {
        engine::logWarning("loading: no loading tip to show");
        m_tipRow = 0;
        if (_nTipBoard != nullptr) _nTipBoard->setVisible(false);
        return;
    }
    m_tipRow = chosen;
    ShowTip(*rows[static_cast<std::size_t>(chosen - 1)]);
}

void LoadingGame::ShowTip(const _LOADINGTIP_DATA& row) {
    // A kind without a board of its own shows the tip without one.
    if (engine::Node* board = GetTipBoard(row.loadingType)) board->setVisible(true);
    SetLabel(_titleLabel, row.title);
    SetLabel(_titleLabel_s, row.title);
    SetLabel(_tTips, row.text);
    // An earlier call that found no tip may have hidden the board, so it is shown again here.
    if (_nTipBoard != nullptr) _nTipBoard->setVisible(true);
}
