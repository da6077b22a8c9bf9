/*
 * Shows the unification ranking as a scrolling list, with the player's own record beside it. The
 * popup builds its rows once it enters the stage, from the ranking held by the lobby, and reads
 * the own record from the account, so both have to be stored before then. Each row widget is
 * loaded from its own layout, filled from one ranking entry and handed to the scroll container as
 * a child. Closing only sets a flag and hides the popup.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopupRank.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {
// Widest portrait a row shows; the upgrade pieces drawn over it are given the same width.
constexpr float kPortraitWidth = 200.0f;
// The user record's unification values: own ranking points and own rank, stored from the ranking reply.
constexpr int kOwnPoints = 2;
// Indexes into the account's unificationValues, read by the popup's onEnter.
constexpr int kOwnRank = 3;

// Serves GetLabel of both classes. An unknown name gives null, which the dynamic_cast there passes
// on.
engine::Node* FindMember(const MemberTable& members, const std::string& name) {
    for (const auto& member : members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}
}  // namespace

// ---- a row

LobbyDadivedPopupRankItem::LobbyDadivedPopupRankItem() {
    // These names have to match the row layout's member names, because assignMember binds by them.
    m_members.Add("_sListItemBG", _sListItemBG);
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sGrade", _sGrade);
    m_members.Add("_sSelectFrame", _sSelectFrame);
    m_members.Add("_sEmblem", _sEmblem);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_tRank", _tRank);
    m_members.Add("_tRankPoint", _tRankPoint);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
}

LobbyDadivedPopupRankItem* LobbyDadivedPopupRankItem::create() {
    return CreateScreen(new LobbyDadivedPopupRankItem());
}

LobbyDadivedPopupRankItem* LobbyDadivedPopupRankItem::Load(engine::Node* owner) {
    return ReadScreen<LobbyDadivedPopupRankItem>(kLoaderName, kLayoutFile, owner);
}

LobbyDadivedPopupRankItem::~LobbyDadivedPopupRankItem() {
    m_members.ReleaseAll();
}

bool LobbyDadivedPopupRankItem::assignMember(engine::Ref* target, const std::string& name,
                                             engine::Node* node) {
    // Rows are loaded with the popup as owner, so names addressed to another object have to be
    // turned down here.
    return target == this && m_members.Bind(name, node);
}

const engine::Size& LobbyDadivedPopupRankItem::getContentSize() const {
    // A row is as large as its background picture, and BuildList spaces the list by this size. The
    // layer's own size serves only when the background was not bound.
    return _sListItemBG != nullptr ? _sListItemBG->getContentSize() : engine::Layer::getContentSize();
}

engine::Label* LobbyDadivedPopupRankItem::GetLabel(const std::string& name) const {
    return dynamic_cast<engine::Label*>(FindMember(m_members, name));
}

void LobbyDadivedPopupRankItem::Set(const _UnificationRankingInfo& row) {
    // A lord id from the server is checked against the table before anything reads its row.
    const _LORD_DATA* lord = StoryMode::LordRow(row.lordId);
    // An unknown lord loses the stars and the upgrade pieces, but the rank, points, name and
    // emblem below are still filled in.
    if (lord != nullptr) {
        engine::SpriteFrame* frame = SetGeneralSprite(lord->resourceName);
        if (_sLordImage != nullptr && frame != nullptr) {
            // The frame narrowed to a band about its middle.
            _sLordImage->setSpriteFrame(frame);
            // Works on a copy of the rectangle, so the frame, which other sprites may share, keeps
            // its full width.
            engine::Rect rect = frame->getRect();
            // A frame 260 wide starts 30 further right and becomes 200 wide, losing 30 on each
            // side. One of 180 is left as it is.
            if (rect.size.width > kPortraitWidth) {
                rect.origin.x += (rect.size.width - kPortraitWidth) / 2.0f;
                rect.size.width = kPortraitWidth;
            }
            // Has to follow setSpriteFrame, which would put the full rectangle back. The rotation
            // flag is passed along because a frame can be stored turned in its texture.
            _sLordImage->setTextureRect(rect, frame->isRotated(), rect.size);
        }
        if (_sGrade != nullptr) {
            // Grade 3 gives "lobby_playerbar_star_3.png".
            _sGrade->setSpriteFrame("lobby_playerbar_star_" + std::to_string(lord->grade) + ".png");
            // Anchored at the middle of the left edge, so pictures of different widths all begin
            // at the same place.
            _sGrade->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        }
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, row.lordId,
                               kPortraitWidth);
    } else {
        // Hidden so that the layout's sample stars and pieces don't appear for a lord that can't
        // be looked up.
        StoryMode::Show(_nCharacterUpgrade, false);
        StoryMode::Show(_sGrade, false);
    }
    StoryMode::SetLabel(_tRank, std::to_string(row.rank));
    StoryMode::SetLabel(_tRankPoint, IntToStringComma(row.score));
    StoryMode::SetLabel(_tUserName, row.name);
    SetEmblemImage(_sEmblem, row.emblem, false);
    const auto* countries = DataManager::Instance()->GetTable<CountryData>("countrycode");
    const _COUNTRY_DATA* country = countries != nullptr ? countries->GetData(row.countryCode) : nullptr;
    // With no table or an unknown country code the flag sprite stays as the layout made it.
    if (country != nullptr) SetNationalFlagImage(_sFlag, country->flagCode);
    m_row = row;
}

// ---- the popup

LobbyDadivedPopupRank::LobbyDadivedPopupRank() {
    m_members.Add("_scroll", _scroll);
    m_members.Add("_btnClose", _btnClose);
    m_members.Add("_tRankDesc", _tRankDesc);
    m_members.Add("_tStaticDesc", _tStaticDesc);
    m_members.Add("_tStaticNoRecorder", _tStaticNoRecorder);
}

LobbyDadivedPopupRank* LobbyDadivedPopupRank::create() {
    return CreateScreen(new LobbyDadivedPopupRank());
}

LobbyDadivedPopupRank* LobbyDadivedPopupRank::Load(engine::Node* owner) {
    return ReadScreen<LobbyDadivedPopupRank>(kLoaderName, kLayoutFile, owner);
}

LobbyDadivedPopupRank::~LobbyDadivedPopupRank() {
    m_members.ReleaseAll();
}

bool LobbyDadivedPopupRank::init() {
    if (!engine::Layer::init()) return false;
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    return true;
}

bool LobbyDadivedPopupRank::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyDadivedPopupRank::resolveControlHandler(engine::Ref* target,
                                                                      const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Close", LobbyDadivedPopupRank::onBtn_Close);
    return {};
}

engine::Label* LobbyDadivedPopupRank::GetLabel(const std::string& name) const {
    return dynamic_cast<engine::Label*>(FindMember(m_members, name));
}

void LobbyDadivedPopupRank::onEnter() {
    engine::Layer::onEnter();
    // Comes first because the "no recorder" note below depends on the rows built here.
    BuildList();
    StoryMode::SetLabel(_tStaticDesc, StoryMode::Text("ui_unification_rank_best_record_desc"));
    StoryMode::SetLabel(_tStaticNoRecorder, StoryMode::Text("ui_unification_rank_no_recorder"));
    // Tests the rows that were really built, so the note also appears when the scroll view is
    // absent or no row could be loaded.
    StoryMode::Show(_tStaticNoRecorder, m_rows.empty());
    SetControlButtonLabel(_btnClose, StoryMode::Text("ui_text_btnok").c_str());
    const _UserInfoDetail& user = LobbyServices::Get()->GetAccount().userInfo;
    // A progress of 0 counts as having no record, whatever the stored points and rank say.
    if (user.unificationProgress != 0) {
        // The points go in as text already formatted and the rank as a number, in that order; the
        // format text has to take them the same way.
        const std::string points = IntToStringComma(static_cast<int>(user.unificationValues[kOwnPoints]));
        const int rank = static_cast<int>(user.unificationValues[kOwnRank]);
        StoryMode::SetLabel(_tRankDesc,
                            StoryMode::FormatChecked(StoryMode::Text("ui_unification_rank_record_format"),
                                                     {points, rank}, "ui_unification_rank_record_format"));
    } else {
        StoryMode::SetLabel(_tRankDesc, StoryMode::Text("ui_unification_rank_no_record_format"));
    }
}

void LobbyDadivedPopupRank::BuildList() {
    // Emptied before anything can return early and before the container is replaced, so the list
    // never keeps pointers to rows of an earlier container.
    m_rows.clear();
    if (_scroll == nullptr) return;
    ScrollLayer* layer = ScrollLayer::create();
    if (layer == nullptr) return;
    _scroll->setContainer(layer);
    const auto& ranking = LobbyServices::Get()->GetLobby().unificationRanking;
    // Empty entries are dropped first, so that n counts only usable rows and the positions leave
    // no gap for them. The pointers are borrowed from the lobby's list and used only within this
    // call.
    std::vector<const _UnificationRankingInfo*> rows;
    for (const auto& row : ranking)
        if (row != nullptr) rows.push_back(row.get());
    const int n = static_cast<int>(rows.size());
    engine::Size size;
    for (int i = 0; i < n; ++i) {
        LobbyDadivedPopupRankItem* item = LobbyDadivedPopupRankItem::Load(this);
        // The row's place stays empty and the others keep theirs, since positions come from i and
        // n and not from the rows added so far.
        if (item == nullptr) continue;
        item->Set(*rows[i]);
        size = item->getContentSize();
        // The y axis points up, so the first entry gets the highest place: with 4 rows of height
        // 100 they stand at 300, 200, 100 and 0.
        item->setPosition(engine::Vec2(0.0f, static_cast<float>(n - 1 - i) * size.height));
        layer->addChild(item);
        m_rows.push_back(item);
    }
    // The last row's size stands for all of them, so the rows need equal heights. With no rows
    // there is no size to work with and nothing to scroll.
    if (!m_rows.empty()) {
        layer->setContentSize(engine::Size(size.width, static_cast<float>(n) * size.height));
        // Lines the top of the list up with the top of the view: content 400 high in a view of 250
        // is offset by -150, and a single row of 100 by +150. The content size has to be set
        // first, as it is read back here; false moves there without animation.
        _scroll->setContentOffset(
            engine::Vec2(0.0f, -(layer->getContentSize().height - _scroll->getViewSize().height)), false);
    }
    layer->setScrollView(_scroll);
}

void LobbyDadivedPopupRank::onBtn_Close(engine::Ref*, engine::ControlEvent) {
    m_closed = true;
    setVisible(false);
}

void LobbyDadivedPopupRank::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_btnClose == nullptr || !_btnClose->isEnabled()) return;
    onBtn_Close(nullptr, engine::control_event::kTouchUpInside);
}
