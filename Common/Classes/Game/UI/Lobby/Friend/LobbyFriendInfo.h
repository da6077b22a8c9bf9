// Another player's card, from a friend row or a ranking row: name, ranking points, lord portrait with its
// grade and costume, flag, emblems, level, equipped dice and cup (grey placeholders for the defaults),
// weekly and total win rates, winning record and how long ago the player was last online. Any touch,
// or the back key, asks its owner to close it (CallbackType 19).
//
// Layout "common/ccbi/LobbyFriendInfo.ccbi", loader "LobbyFriendInfo". GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

struct _FriendInfo;
struct _TopRankingInfo;

class LobbyFriendInfo : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyFriendInfo.ccbi";
    static constexpr const char* kLoaderName = "LobbyFriendInfo";
    static constexpr CallbackType kClose = static_cast<CallbackType>(19);
    static constexpr int kDefaultItem = 1;  // the default dice and cup
    static constexpr int kTouchPriority = -127;

    // The player shown, copied from either kind of row.
    struct Player {
        std::string name;
        int lordId = 0;
        int diceId = 0;
        int cupId = 0;
        int points = 0;
        std::string countryCode;
        int emblem = 0;
        int totalWins = 0;
        int totalLosses = 0;
        int weekWins = 0;
        int weekLosses = 0;
        int winChain = 0;
        int bestWinChain = 0;
        int accessSeconds = 0;
        std::uint8_t level = 0;
        std::uint8_t recordEmblem = 0;
    };

    static LobbyFriendInfo* create();
    static LobbyFriendInfo* Load(engine::Node* parent);
    ~LobbyFriendInfo() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // While hidden (the ranking page keeps its card between uses) it takes no touch and no back key.
    bool touchBegan(engine::Touch*) override { return isVisible(); }
    void touchEnded(engine::Touch*) override;

    void SetPopUp(const _FriendInfo& row);
    void SetPopUp(const _TopRankingInfo& row);
    void SetText();

    // 0 with no games, 100 without a loss, else wins / games × 100 in single precision, cut to an integer.
    static int WinRate(int wins, int losses);
    const Player& GetPlayer() const { return m_player; }
    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyFriendInfo();
    void SetPopUP();

    Player m_player;
    MemberTable m_members;
    engine::Sprite* _sLordImageFriendInfo = nullptr;
    engine::Node* _nCharacterUpgradeFriendInfo = nullptr;
    engine::Sprite* _sCharacterUpgradeHatFriendInfo = nullptr;
    engine::Sprite* _sCharacterUpgradeClothFriendInfo = nullptr;
    engine::Sprite* _sGradeFriendInfo = nullptr;
    engine::Label* _tRankPointFriendInfo = nullptr;
    engine::Label* _tUserNameFriendInfo = nullptr;
    engine::Sprite* _sFlagFriendInfo = nullptr;
    engine::Sprite* _sEmblemFriendInfo = nullptr;
    engine::Label* _tTotalFriendInfo = nullptr;
    engine::Label* _tWeekFriendInfo = nullptr;
    engine::Label* _tStaticTotalFriendInfo = nullptr;
    engine::Label* _tStaticWeekFriendInfo = nullptr;
    engine::Label* _tStaticWiningFriendInfo = nullptr;
    engine::Label* _tWiningFriendInfo = nullptr;
    engine::Label* _tAccessFriendInfo = nullptr;
    engine::Sprite* _sDice = nullptr;
    engine::Sprite* _sGrayDice = nullptr;
    engine::Sprite* _sCup = nullptr;
    engine::Sprite* _sGrayCup = nullptr;
    engine::Label* _tLevel = nullptr;
    engine::Label* _tLevel_s = nullptr;
    engine::Sprite* _sRecod = nullptr;
    engine::Label* _tStaticMaxEmblemFriendInfo = nullptr;
};
