// The ranking page (lobby page 18): the player's emblems (in use, best, the last three), the player's
// ranking (position, grade emblem, score, week, total and win-chain lines) and, by tab, the player's
// neighbourhood, the top ranking, the reward table, a country's ranking, the honor ranking and the
// world ranking (one row per country; a row opens its country's ranking). The hub asks for the player's
// ranking before it opens the page; the page asks for the other lists itself, one request at a time,
// and polls the lobby service every 1/30 s.
//
// A list that fails is not shown and the page falls back to the player's ranking as it has it, sending
// nothing more. A failed emblem switch leaves the switch as it was. At the top grade the next-grade panel
// shows the top grade again and no score still needed.
//
// Layout "common/ccbi/LobbyRankingUI.ccbi", loader "LobbyRankingUI". GL thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class LobbyRankingRow;
class UIPageBase;
struct _TopRankingInfo;

class LobbyRankingUI : public UISceneBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyRankingUI.ccbi";
    static constexpr const char* kLoaderName = "LobbyRankingUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    enum Tab {
        TAB_MY_INFO = 0,
        TAB_MY_RANK = 1,
        TAB_TOP = 2,
        TAB_REWARD = 3,
        TAB_COUNTRY = 4,
        TAB_HONOR = 5,
        TAB_WORLD = 6,
        TAB_NONE = 7
    };
    enum Pending { PENDING_NONE = 0, PENDING_EMBLEM = 3 };  // else the tab whose list is asked for

    // Wins as a percentage of the games: 0 without games, 100 without losses, else cut to an integer.
    static int Rate(int wins, int losses);

    // Makes the player information page over `page` when `shown` is null, fills it with the record and
    // returns it (the area that has the page installs it). Without one, a player row opens nothing.
    using FriendInfoMaker =
        std::function<UIPageBase*(engine::Node* page, UIPageBase* shown, const _TopRankingInfo& record)>;
    static void SetFriendInfoMaker(FriendInfoMaker maker);
    static constexpr int kFriendInfoZOrder = 10;
    static constexpr CallbackType kFriendInfoClosed = static_cast<CallbackType>(19);  // from the card

    static LobbyRankingUI* create();
    static LobbyRankingUI* Load(engine::Node* parent);
    ~LobbyRankingUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void Callback(CallbackType type, engine::Ref* object) override;
    void Update(float dt);

    void setTap(int tab, const std::string& countryCode);
    void refreshStaticTexts();
    void refreshUsingEmblem();
    void refreshHistoryEmblem();
    void refreshMyRanking();
    void refreshHistoricScore();
    void updateRewardScroll();
    void updateMyRankScroll();

    void onBtn_MyRank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_TopRank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_RewardList(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_WorldRank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_HonorRank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CheckVisible(engine::Ref* sender, engine::ControlEvent event);

    int GetTab() const { return m_tab; }
    int GetPending() const { return m_pending; }
    // The player information page, made on the first player row tapped (null before), and whether it shows.
    UIPageBase* GetFriendInfo() const { return m_friendInfo; }
    bool IsFriendInfoShown() const;
    void SetFriendInfo(const _TopRankingInfo& record);
    void SetEnableFriendInfo(bool on);
    const std::vector<LobbyRankingRow*>& GetRows(int tab) const;
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyRankingUI();
    void Ask(int tab, const std::string& countryCode);
    void BuildList(int tab);
    void HideLists();
    bool TabButton();
    engine::ScrollView* ViewOf(int tab) const;

    MemberTable m_members;
    engine::ScrollView* _scrollViewTopRank = nullptr;
    engine::ScrollView* _scrollViewMyRank = nullptr;
    engine::ScrollView* _scrollViewReward = nullptr;
    engine::ScrollView* _scrollViewCountryRank = nullptr;
    engine::ScrollView* _scrollViewHonorRank = nullptr;
    engine::ScrollView* _scrollViewWorldRank = nullptr;
    engine::Node* _nodeGradation = nullptr;
    engine::ControlButton* _btnMyRank = nullptr;
    engine::ControlButton* _btnTopRank = nullptr;
    engine::ControlButton* _btnRewardList = nullptr;
    engine::ControlButton* _btnWorldRank = nullptr;
    engine::ControlButton* _btnHonorRank = nullptr;
    engine::Label* _tRankAnnouncement = nullptr;
    engine::Sprite* _sUsingEmblem = nullptr;
    engine::Label* _tUsingEmblemName = nullptr;
    engine::Label* _tUsingEmblemRemainTime = nullptr;
    engine::ControlButton* _btnCheckVisible = nullptr;
    engine::Label* _tStaticVisibleEmblem = nullptr;
    engine::Sprite* _sHistoryEmblem[3] = {};
    engine::Sprite* _sHistoryEmblemBest = nullptr;
    engine::Label* _tHistoryEmblemName[3] = {};
    engine::Label* _tHistoryEmblemRemainTime[3] = {};
    engine::Label* _tHistoryEmblemNameBest = nullptr;
    engine::Label* _tStaticBestRecord = nullptr;
    engine::Node* _nodeMyRank = nullptr;
    engine::Label* _tStaticMyRank = nullptr;
    engine::Label* _tMyPosition = nullptr;
    engine::Sprite* _sMyRankEmblem = nullptr;
    engine::Label* _vMyRankScore = nullptr;
    engine::Label* _tHistoricScore = nullptr;
    engine::Label* _tHistoricText = nullptr;
    engine::Node* _nodeMyInfo = nullptr;
    engine::Sprite* _sCurEmblem = nullptr;
    engine::Sprite* _sNextEmblem = nullptr;
    engine::Label* _tCurGrad = nullptr;
    engine::Label* _tCurValue = nullptr;
    engine::Label* _tNextGrad = nullptr;
    engine::Label* _tNextValue = nullptr;
    engine::Label* _tNeedValue = nullptr;

    int m_tab = TAB_NONE;
    int m_pending = PENDING_NONE;
    UIPageBase* m_friendInfo = nullptr;  // retained
    bool m_emblemShown = false;
    std::vector<LobbyRankingRow*> m_rows[7];  // by tab; owned by the scroll containers
};
