/*
 * Fills the three kinds of ranking rows from lobby records and data tables, and reports taps on
 * them to a callback target. Each row is read from its layout by Load, which also picks the
 * background whose size becomes the row's size; Set then writes the record into the bound labels
 * and sprites. A tapped player or country row passes itself to the target, which reads the stored
 * record or country code back from it. Load therefore has to come before Set, and Set before any
 * tap can report something useful.
 */
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingItems.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using TableRows::Table;

// The emblem's name, or "" for an id the table lacks.
std::string EmblemName(int id) {
    // A row counts only when its own id equals the requested one, so a lookup that lands on
    // another row gives an empty name just like a missing table does.
    const auto* emblems = Table<EmblemData>("emblem");
    const _EMBLEM_DATA* row = emblems != nullptr ? emblems->GetData(id) : nullptr;
    return row != nullptr && row->id == id ? row->name : std::string();
}

}  // namespace

LobbyRankingRow::~LobbyRankingRow() {
    m_members.ReleaseAll();
}

// The list places its rows by this size, so it should be asked after Load has chosen the
// background. Without a background the layer's own content size is the answer.
engine::Size LobbyRankingRow::getRowSize() const {
    return m_background != nullptr ? m_background->getContentSize() : getContentSize();
}

// Linear search by layout name over the declared members. Null comes back both for a name that was
// not declared and for a member the layout has not bound. The const_cast is needed because
// Declared hands out const nodes.
engine::Node* LobbyRankingRow::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// Takes only members addressed to this very row; for another target it returns false and binds
// nothing.
bool LobbyRankingRow::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// ---------------------------------------------------------------------------------------------------
// A ranked player

LobbyRankingTopRankItem::LobbyRankingTopRankItem() {
    // The pointers are still null here: the table learns which name belongs to which field, and
    // Bind fills the field while the layout is read. A name must match the one in the layout
    // exactly, or its field stays null.
    m_members.Add("_sListItemBG", _sListItemBG);
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sGradeStar", _sGradeStar);
    m_members.Add("_sTopThreeIcon", _sTopThreeIcon);
    m_members.Add("_sRankEmblem", _sRankEmblem);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_sSelectFrame", _sSelectFrame);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_vRank", _vRank);
    m_members.Add("_vThousandRank", _vThousandRank);
    m_members.Add("_vRankScore", _vRankScore);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_btnFriendInfo", _btnFriendInfo);
}

LobbyRankingTopRankItem* LobbyRankingTopRankItem::create() {
    return CreateScreen(new LobbyRankingTopRankItem());
}

LobbyRankingTopRankItem* LobbyRankingTopRankItem::Load(engine::Node* parent) {
    LobbyRankingTopRankItem* row =
        ReadScreen<LobbyRankingTopRankItem>("LobbyRankingTopRankItem", kLayoutFile, parent);
    // The sprite is bound only once ReadScreen has finished, so the background cannot be chosen in
    // the constructor. A failed read gives null, which is passed on to the caller.
    if (row != nullptr) row->m_background = row->_sListItemBG;
    return row;
}

// Writes one ranking record into the row and keeps a copy of it for the information callback. It
// can be called again to show another record, since each visibility and text is set anew.
void LobbyRankingTopRankItem::Set(int index, const _TopRankingInfo& record) {
    SocialTexts::SetLordPicture(_sLordImage, _sGradeStar, record.lordId, kPictureWidth);
    SocialTexts::SetLabel(_vRank, IntToString(record.rank));
    SocialTexts::SetLabel(_vThousandRank, IntToString(record.rank));
    // Both labels get the rank, but the range decides which one shows: 999 appears in _vRank, 1000
    // in _vThousandRank, and a negative rank in neither.
    SocialTexts::SetVisible(_vRank, record.rank >= 0 && record.rank < 1000);
    SocialTexts::SetVisible(_vThousandRank, record.rank > 999);
    SetTopRankImage(_sTopThreeIcon, record.rank);
    SocialTexts::SetLabel(_vRankScore, IntToStringComma(record.score));
    SocialTexts::SetLabel(_tUserName, record.name);
    // The player's own row is found by nickname, the same comparison that makes onBtn_FriendInfo
    // ignore a tap on it.
    SocialTexts::SetVisible(_sSelectFrame,
                            record.name == LobbyServices::Get()->GetAccount().userInfo.nickname);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, record.lordId,
                           kPictureWidth);
    SetEmblemImage(_sRankEmblem, record.emblem, false);
    SocialTexts::SetFlag(_sFlag, record.countryCode);
    m_record = record;
    m_index = index;
}

// Lets the page switch the row's button off while the player information is open, so a tap cannot
// reach the list behind it.
void LobbyRankingTopRankItem::TouchEnable(bool on) {
    if (_btnFriendInfo != nullptr) _btnFriendInfo->setTouchEnabled(on);
}

void LobbyRankingTopRankItem::onBtn_FriendInfo(engine::Ref*, engine::ControlEvent) {
    // The player's own row does not open an information page. For other rows the row itself is the
    // callback's object, and the target takes the record from GetRankInfo.
    if (m_record.name == LobbyServices::Get()->GetAccount().userInfo.nickname) return;
    if (m_target != nullptr) m_target->Callback(kInfoCallback, this);
}

engine::Control::Handler LobbyRankingTopRankItem::resolveControlHandler(engine::Ref* target,
                                                                        const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_FriendInfo", LobbyRankingTopRankItem::onBtn_FriendInfo);
    // An empty handler tells the reader that this row has no handler of that name.
    return {};
}

// ---------------------------------------------------------------------------------------------------
// A country

LobbyRankingCutlineItem::LobbyRankingCutlineItem() {
    m_members.Add("_sItemBG", _sItemBG);
    m_members.Add("_sRankIcon", _sRankIcon);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_tRankScore", _tRankScore);
    m_members.Add("_vRank", _vRank);
    m_members.Add("_btnCountryRank", _btnCountryRank);
}

LobbyRankingCutlineItem* LobbyRankingCutlineItem::create() {
    return CreateScreen(new LobbyRankingCutlineItem());
}

LobbyRankingCutlineItem* LobbyRankingCutlineItem::Load(engine::Node* parent) {
    LobbyRankingCutlineItem* row =
        ReadScreen<LobbyRankingCutlineItem>("LobbyRankingCutlineItem", kLayoutFile, parent);
    if (row != nullptr) row->m_background = row->_sItemBG;
    return row;
}

// The index is ignored: a country row keeps only the country code, which the page needs to request
// that country's ranking after a tap.
void LobbyRankingCutlineItem::Set(int, const _TopRankingInfo& record) {
    m_countryCode = record.countryCode;
    SocialTexts::SetLabel(_vRank, IntToString(record.rank));
    SocialTexts::SetLabel(_tRankScore, IntToStringComma(record.score));
    SocialTexts::SetFlag(_sFlag, record.countryCode);
    SetTopRankImage(_sRankIcon, record.rank);
}

void LobbyRankingCutlineItem::onBtn_CountryRank(engine::Ref*, engine::ControlEvent) {
    if (m_target != nullptr) m_target->Callback(kCountryCallback, this);
}

engine::Control::Handler LobbyRankingCutlineItem::resolveControlHandler(engine::Ref* target,
                                                                        const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_CountryRank", LobbyRankingCutlineItem::onBtn_CountryRank);
    return {};
}

// ---------------------------------------------------------------------------------------------------
// A reward

LobbyRankingRewardItem::LobbyRankingRewardItem() {
    m_members.Add("_nodeRankingReward", _nodeRankingReward);
    m_members.Add("_sListItemBG", _sListItemBG);
    m_members.Add("_sRewardEmblem", _sRewardEmblem);
    m_members.Add("_tRank", _tRank);
    m_members.Add("_tRewardDesc", _tRewardDesc);
}

LobbyRankingRewardItem* LobbyRankingRewardItem::create() {
    return CreateScreen(new LobbyRankingRewardItem());
}

LobbyRankingRewardItem* LobbyRankingRewardItem::Load(engine::Node* parent) {
    LobbyRankingRewardItem* row =
        ReadScreen<LobbyRankingRewardItem>("LobbyRankingRewardItem", kLayoutFile, parent);
    if (row != nullptr) row->m_background = row->_sListItemBG;
    return row;
}

// Builds up to four lines in a fixed order: money, card, item, emblem. A part the reward lacks
// adds no line, and an unknown id or missing table gives an empty string.
std::string LobbyRankingRewardItem::RewardText(int id, bool withMoney) {
    const auto* rewards = Table<RankRewardData>("rank_reward");
    const _RANK_REWARD_DATA* row = rewards != nullptr ? rewards->GetData(id) : nullptr;
    if (row == nullptr) return std::string();
    std::string text;
    if (withMoney && row->money > 0) {
        // The cost type only picks the currency's name: 0 gives the coin text, anything else the
        // cash text.
        const std::string money =
            SocialTexts::Text(row->costType != 0 ? "ui_lobby_mailbox_cash" : "ui_lobby_mailbox_coin");
        text += FormatString(SocialTexts::Text("rank_reward_money_format"), money, row->money) + "\n";
    }
    // The third card value alone decides whether the card line appears; the first two are only
    // printed.
    if (row->cardValue[2] > 0) {
        text += FormatString(SocialTexts::Text("rank_reward_card_format"), row->cardValue[0],
                             row->cardValue[1], row->cardValue[2]) +
                "\n";
    }
    if (row->itemCount > 0)
        text +=
            FormatString(SocialTexts::Text("rank_reward_stuff_format"), row->itemId, row->itemCount) + "\n";
    if (row->emblemId != 0)
        text += FormatString(SocialTexts::Text("rank_reward_emblem_format"), EmblemName(row->emblemId));
    // Each line but the emblem's ends in a line break. A reward with a card and no emblem would
    // thus end in an empty line, which is cut here.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void LobbyRankingRewardItem::Set(int id) {
    const auto* rewards = Table<RankRewardData>("rank_reward");
    const _RANK_REWARD_DATA* row = rewards != nullptr ? rewards->GetData(id) : nullptr;
    // An unknown id leaves the labels and the emblem as the layout made them.
    if (row == nullptr) return;
    // Only rank type 2 with a bound other than 0 is worded as a score. Type 2 with bound 0, and
    // the other types, go through RankDataToString.
    if (row->rankType == 2 && row->bound != 0) {
        SocialTexts::SetLabel(_tRank,
                              FormatString(SocialTexts::Text("rankingui_rewardlist_score"), row->bound));
    } else {
        SocialTexts::SetLabel(_tRank, RankDataToString(row->rankType, row->bound));
    }
    SetEmblemImage(_sRewardEmblem, row->emblemId, false);
    const auto* config = Table<GameConfigData>("game_config");
    // The money line needs a configuration row with a nonzero review exception; when the table is
    // missing the line is left out.
    SocialTexts::SetLabel(_tRewardDesc, RewardText(id, config != nullptr && config->GetReviewExcept() != 0));
}
