// The ranking reward of the past period (popup kind 33, "PopUp" 70 open, 71 close), which the lobby hub
// shows in its start-up when the account holds one: the rank reached, the score, the period's emblem and
// up to four reward lines from the "rank_reward" row of the reward id. The lines are packed from the first
// one down in the order money, card, item, emblem, each only when the row gives it; the lines left over
// are hidden. A reward id without a row shows the rank and the score and no reward (logged), never the
// table's first row. OK (or the back key while no system message is shown) closes it once.
// Layout "common/ccbi/LobbyRankingRewardPopup.ccbi", loader "LobbyRankingRewardPopUp". GL thread only.
#pragma once

#include <array>
#include <string>

#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

namespace RankingRewardType {
enum eRankingRewardType { MONEY = 0, CARD = 1, STUFF = 2, EMBLEM = 3 };
}

class LobbyRankingRewardPopUp : public PopUpBase {
public:
    static constexpr int kKind = 33;
    static constexpr int kOpenCode = 70;
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyRankingRewardPopup.ccbi";
    static constexpr const char* kLoaderName = "LobbyRankingRewardPopUp";
    static constexpr int kLines = 4;

    // One reward line: its node, the four icons (one shown, of the line's type) and its text.
    struct _RewardNode {
        engine::Node* node = nullptr;
        engine::Sprite* money = nullptr;
        engine::Sprite* card = nullptr;
        engine::Sprite* stuff = nullptr;
        engine::Sprite* emblem = nullptr;
        engine::Label* desc = nullptr;
        void SetIcon(RankingRewardType::eRankingRewardType type);
    };

    static LobbyRankingRewardPopUp* create();
    ~LobbyRankingRewardPopUp() override;
    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    // rewardId: 1-based "rank_reward" row; rankKind 0 ranking, 1 cut line, else too few games.
    void Set(int rewardId, int score, int rank, int rankKind);
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void OnOK();

    const _RewardNode& GetLine(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    std::string GetText(const std::string& member) const;
    bool IsClosed() const { return m_closed; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyRankingRewardPopUp();

    MemberTable m_members;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tStaticRewardDesc = nullptr;
    engine::Label* _tRank = nullptr;
    engine::Sprite* _sEmblem = nullptr;
    engine::Label* _tScore = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    std::array<_RewardNode, kLines> m_lines;
    bool m_closed = false;
};
