/*
 * Fills the ranking reward popup and closes it once. Set writes the rank and score, looks up the
 * reward row and packs what the row grants into the lines from the top, hiding the rest. Labels
 * and icons are bound by name while the layout is read, so Set has to come after that; on unbound
 * labels its texts are dropped. The OK button and the back key both end in OnOK, where m_closed
 * stops a second close.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

#include <type_traits>

namespace {

constexpr int kSoundClose = 2;
constexpr int kCoin = 0;

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

// The row at that 1-based position, null outside the table (a server id is not trusted to index it).
template <class Table>
const auto* RowAt(const char* name, int position) {
    const auto* table = DataManager::Instance()->GetTable<Table>(name);
    using Row = std::remove_pointer_t<decltype(table->GetData(0))>;
    // The test for positions below 1 comes before the cast, because a negative number cast to an
    // unsigned type would turn into a huge one. With 10 rows, positions 1 to 10 give a row, while
    // 0, -3 and 11 give null.
    if (table == nullptr || position < 1 || static_cast<std::size_t>(position) > table->GetContainer().size())
        return static_cast<const Row*>(nullptr);
    return table->GetData(position);
}

}  // namespace

// Sets all four icons, not just the wanted one, so a line that held a card before and now holds
// money loses its card icon.
void LobbyRankingRewardPopUp::_RewardNode::SetIcon(RankingRewardType::eRankingRewardType type) {
    Show(money, type == RankingRewardType::MONEY);
    Show(card, type == RankingRewardType::CARD);
    Show(stuff, type == RankingRewardType::STUFF);
    Show(emblem, type == RankingRewardType::EMBLEM);
}

LobbyRankingRewardPopUp::LobbyRankingRewardPopUp() : PopUpBase(kKind, kOpenCode) {
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tTitle_s", _tTitle_s);
    m_members.Add("_tStaticRewardDesc", _tStaticRewardDesc);
    m_members.Add("_tRank", _tRank);
    m_members.Add("_sEmblem", _sEmblem);
    m_members.Add("_tScore", _tScore);
    m_members.Add("_btnOK", _btnOK);
    for (int i = 0; i < kLines; ++i) {
        _RewardNode& line = m_lines[static_cast<std::size_t>(i)];
        // The layout counts its lines from 1 and the array from 0: m_lines[0] is bound to
        // "_nodeReward1", m_lines[3] to "_nodeReward4".
        const std::string n = std::to_string(i + 1);
        m_members.Add("_nodeReward" + n, line.node);
        m_members.Add("_sRewardMoney" + n, line.money);
        m_members.Add("_sRewardCard" + n, line.card);
        m_members.Add("_sRewardStuff" + n, line.stuff);
        m_members.Add("_sRewardEmblem" + n, line.emblem);
        m_members.Add("_tRewardDesc" + n, line.desc);
    }
}

LobbyRankingRewardPopUp::~LobbyRankingRewardPopUp() = default;

LobbyRankingRewardPopUp* LobbyRankingRewardPopUp::create() {
    auto* popup = new LobbyRankingRewardPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool LobbyRankingRewardPopUp::init() {
    // The payload holds the open code from here until OnOK replaces it with the close code.
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Without this the popup gets no back key, and keyBackClicked is not called.
    setKeypadEnabled(true);
    return true;
}

void LobbyRankingRewardPopUp::onExit() {
    PopUpBase::onExit();
    doTouchEnabled(true);
}

bool LobbyRankingRewardPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names that this class does not declare are passed on to the base, which may have members of
    // its own.
    if (target == this && m_members.Bind(name, node)) return true;
    return PopUpBase::assignMember(target, name, node);
}

engine::Control::Handler LobbyRankingRewardPopUp::resolveControlHandler(engine::Ref* target,
                                                                        const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", LobbyRankingRewardPopUp::onBtn_ok);
    return {};
}

// Gives an empty string for an unknown name, a member not yet bound and a member that is not a
// label, so callers cannot tell these cases from an empty text.
std::string LobbyRankingRewardPopUp::GetText(const std::string& member) const {
    for (const auto& bound : m_members.Declared())
        if (bound.first == member) {
            auto* label = dynamic_cast<const engine::Label*>(bound.second);
            return label != nullptr ? label->getString() : std::string();
        }
    return std::string();
}

void LobbyRankingRewardPopUp::Set(int rewardId, int score, int rank, int rankKind) {
    SetLabel(_tTitle, Text("rank_reward_popup_title"));
    SetLabel(_tTitle_s, Text("rank_reward_popup_title"));
    SetLabel(_tStaticRewardDesc, Text("rank_reward_popup_desc"));
    SetLabel(_tRank, RankDataToString(rankKind, rank));
    SetLabel(_tScore, IntToStringComma(score));
    SetControlButtonLabel(_btnOK, Text("ui_text_btnok").c_str());

    const _RANK_REWARD_DATA* row = RowAt<RankRewardData>("rank_reward", rewardId);
    if (row == nullptr) engine::logWarning("ranking reward: no reward row %d", rewardId);
    SetEmblemImage(_sEmblem, row != nullptr ? row->emblemId : 0, row == nullptr);

    // The lines are packed from the first one down: a reward the row does not give takes no line.
    std::size_t next = 0;
    auto fill = [this, &next](RankingRewardType::eRankingRewardType type, const std::string& text) {
        _RewardNode& line = m_lines[next++];
        line.SetIcon(type);
        SetLabel(line.desc, text);
        Show(line.node, true);
        return &line;
    };
    if (row != nullptr) {
        if (row->money >= 1) {
            const std::string currency =
                Text(row->costType != kCoin ? "ui_lobby_mailbox_cash" : "ui_lobby_mailbox_coin");
            _RewardNode* line = fill(RankingRewardType::MONEY,
                                     FormatString(Text("rank_reward_money_format"), currency, row->money));
            // The word in the text and the icon both follow costType, so they have to be changed
            // together.
            SetGameMoneyIcon(line->money, row->costType);
        }
        // The third value alone decides whether there is a card line; the first two are just
        // passed to the text.
        if (row->cardValue[2] >= 1)
            fill(RankingRewardType::CARD, FormatString(Text("rank_reward_card_format"), row->cardValue[0],
                                                       row->cardValue[1], row->cardValue[2]));
        if (row->itemCount > 0)
            fill(RankingRewardType::STUFF,
                 FormatString(Text("rank_reward_stuff_format"), row->itemId, row->itemCount));
        if (row->emblemId != 0) {
            // An emblem id without a table row still takes a line, with an empty name in its text.
            const _EMBLEM_DATA* emblem = RowAt<EmblemData>("emblem", row->emblemId);
            _RewardNode* line = fill(RankingRewardType::EMBLEM,
                                     FormatString(Text("rank_reward_emblem_format"),
                                                  emblem != nullptr ? emblem->name : std::string()));
            SetEmblemImage(line->emblem, row->emblemId, false);
        }
    }
    // Starts where the packing stopped. Without a row that is 0, so all lines are hidden,
    // including those shown by an earlier call.
    for (; next < m_lines.size(); ++next)
        Show(m_lines[next].node, false);
}

void LobbyRankingRewardPopUp::OnOK() {
    if (m_closed) return;
    // Set before anything else, so a back key after an OK press neither plays the sound nor closes
    // again.
    m_closed = true;
    // The close code has to be in the payload by the time doClose runs.
    SetPayload(GetCloseCode());
    SoundManager::Instance()->PlayEffectSound(kSoundClose);
    doClose();
}

void LobbyRankingRewardPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    OnOK();
}

void LobbyRankingRewardPopUp::keyBackClicked() {
    // The back key is ignored here while a system message is up; the OK button has no such test.
    if (NoticePopUpUI::isExistSystemMessage) return;
    OnOK();
}
