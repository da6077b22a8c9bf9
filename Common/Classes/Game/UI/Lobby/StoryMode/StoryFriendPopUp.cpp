/*
 * Lists the friends who stand on the stage the player clicked, one row each, and asks to be closed
 * when a touch ends. The popup takes the clicked world and area from StoryModeManager, keeps the
 * positions of the matching friends in the lobby's friend list and loads a row layout for each. A
 * row is given only such a position and looks up lord, emblem and country itself. Set belongs
 * after the layout has been read, because the list needs the bound scroll view.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryFriendPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
// One height serves both the lord's portrait and the costume laid over it, so the two keep the
// same measure.
constexpr float kPortraitHeight = 200.0f;

// The lobby's live list, by reference. Popup and rows store positions in it, which hold only while
// its order stays the same.
const std::vector<std::shared_ptr<_FriendInfo>>& Friends() {
    return LobbyServices::Get()->GetLobby().friendList;
}
}  // namespace

// ---- a row

StoryFriendPopUpItem::StoryFriendPopUpItem() {
    // These names are the keys assignMember receives, so they must match the layout; a member the
    // layout does not fill stays null.
    m_members.Add("_sListItemBG", _sListItemBG);
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sEmblem", _sEmblem);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_sGrade", _sGrade);
}

StoryFriendPopUpItem* StoryFriendPopUpItem::create() {
    return CreateScreen(new StoryFriendPopUpItem());
}

StoryFriendPopUpItem* StoryFriendPopUpItem::Load(engine::Node* owner) {
    return ReadScreen<StoryFriendPopUpItem>(kLoaderName, kLayoutFile, owner);
}

StoryFriendPopUpItem::~StoryFriendPopUpItem() {
    m_members.ReleaseAll();
}

bool StoryFriendPopUpItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// Before the layout has bound the background, the layer's own size is returned. BuildList spaces
// the rows by this value.
const engine::Size& StoryFriendPopUpItem::getContentSize() const {
    return _sListItemBG != nullptr ? _sListItemBG->getContentSize() : engine::Layer::getContentSize();
}

// A position outside the list, or an empty entry, returns before anything changes; a new row then
// keeps index -1.
void StoryFriendPopUpItem::Set(int index) {
    const auto& friends = Friends();
    if (index < 0 || static_cast<std::size_t>(index) >= friends.size() || friends[index] == nullptr) return;
    m_index = index;
    const _FriendInfo& info = *friends[index];
    const _LORD_DATA* lord = StoryMode::LordRow(info.lordId);
    if (lord != nullptr) {
        StoryMode::SetPortraitBand(_sLordImage, lord->resourceName, kPortraitHeight);
        if (_sGrade != nullptr) {
            _sGrade->setSpriteFrame("lobby_playerbar_star_" + std::to_string(lord->grade) + ".png");
            // Anchored at the middle of its left edge, the star picture starts at the same point
            // whatever the width of the grade's frame.
            _sGrade->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        }
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth,
                               info.lordId, kPortraitHeight);
    } else {
        // No lord row means no grade and no costume, so both are hidden while the rest of the row
        // is still filled.
        StoryMode::Show(_nCharacterUpgrade, false);
        StoryMode::Show(_sGrade, false);
    }
    SetEmblemImage(_sEmblem, info.emblem, false);
    const auto* countries = DataManager::Instance()->GetTable<CountryData>("countrycode");
    const _COUNTRY_DATA* country = countries != nullptr ? countries->GetData(info.countryCode) : nullptr;
    // An unknown country code leaves the flag sprite as it was.
    if (country != nullptr) SetNationalFlagImage(_sFlag, country->flagCode);
    StoryMode::SetLabel(_tUserName, info.name);
}

// ---- the popup

StoryFriendPopUp::StoryFriendPopUp() {
    m_members.Add("_scroll", _scroll);
    m_members.Add("_tStaticNoRecorder", _tStaticNoRecorder);
    m_members.Add("_nGradation", _nGradation);
    m_members.Add("_tTitle", _tTitle);
}

StoryFriendPopUp* StoryFriendPopUp::create() {
    return CreateScreen(new StoryFriendPopUp());
}

StoryFriendPopUp* StoryFriendPopUp::Load(engine::Node* owner) {
    return ReadScreen<StoryFriendPopUp>(kLoaderName, kLayoutFile, owner);
}

StoryFriendPopUp::~StoryFriendPopUp() {
    m_members.ReleaseAll();
}

bool StoryFriendPopUp::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool StoryFriendPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void StoryFriendPopUp::onEnter() {
    engine::Layer::onEnter();
    StoryMode::SetLabel(_tStaticNoRecorder, "");
    StoryMode::SetLabel(_tTitle, StoryMode::Text("unification_friendlist_title"));
}

// The id is only stored. The filter uses the clicked world and area, so these must be set in
// StoryModeManager before the call.
void StoryFriendPopUp::Set(int stageId) {
    m_stageId = stageId;
    m_friends.clear();
    const StoryModeManager* story = StoryModeManager::Instance();
    const int world = story->GetClickedWorldIndex();
    const int area = story->GetClickedAreaIndex();
    const auto& friends = Friends();
    for (std::size_t i = 0; i < friends.size(); ++i)
        if (friends[i] != nullptr && StoryMode::FriendStandsOn(*friends[i], world, area))
            m_friends.push_back(static_cast<int>(i));
    BuildList();
}

void StoryFriendPopUp::BuildList() {
    // The rows are plain pointers to children of the old scroll layer, so they are dropped before
    // that layer is replaced.
    m_rows.clear();
    if (_scroll == nullptr) return;
    ScrollLayer* layer = ScrollLayer::create();
    if (layer == nullptr) return;
    _scroll->setContainer(layer);
    const int n = static_cast<int>(m_friends.size());
    engine::Size row;
    for (int i = 0; i < n; ++i) {
        StoryFriendPopUpItem* item = StoryFriendPopUpItem::Load(this);
        if (item == nullptr) continue;
        item->Set(m_friends[i]);
        row = item->getContentSize();
        // Y grows upwards, so the first friend gets the highest place: three rows of height 100
        // sit at 200, 100 and 0.
        item->setPosition(engine::Vec2(0.0f, static_cast<float>(n - i - 1) * row.height));
        layer->addChild(item);
        m_rows.push_back(item);
    }
    if (!m_rows.empty()) {
        layer->setContentSize(engine::Size(row.width, static_cast<float>(n) * row.height));
        // Scrolls to the top of the list: content of 300 in a view of 250 gives an offset of -50.
        // Content of 100 gives +150, which lifts a short list to the view's upper edge.
        _scroll->setContentOffset(
            engine::Vec2(0.0f, -(layer->getContentSize().height - _scroll->getViewSize().height)), false);
    }
    layer->setScrollView(_scroll);
}

void StoryFriendPopUp::touchEnded(engine::Touch*) {
    if (m_target != nullptr) m_target->Callback(kClose, this);
}
