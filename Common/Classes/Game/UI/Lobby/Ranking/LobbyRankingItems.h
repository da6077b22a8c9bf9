// The rows of the ranking page: a ranked player (LobbyRankingTopRankItem: picture, rank, score, emblem,
// flag; it reports CallbackType 47 to open the player's information), a country of the world ranking
// (LobbyRankingCutlineItem; 46 opens that country's ranking) and a reward of the reward table
// (LobbyRankingRewardItem). Layouts "common/ccbi/<class>.ccbi", loaders of the class names. GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

// What the three rows share: the binding, the size of their background, a callback target.
class LobbyRankingRow : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutNodeListener,
                        public IBoundMemberList {
public:
    ~LobbyRankingRow() override;
    bool init() override { return engine::Layer::init(); }
    // The target is kept as a plain pointer without a reference, so it has to outlive the row's
    // taps. While it is null, taps are not reported.
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    engine::Size getRowSize() const;
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    // Default for rows without buttons, such as the reward row; the two rows that can be tapped
    // override it.
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

protected:
    // Protected, so that a row exists only as one of the subclasses, whose constructors declare
    // the members for the layout.
    LobbyRankingRow() = default;
    // Filled by the subclass constructor before the layout is read; assignMember can bind only the
    // names declared by then.
    MemberTable m_members;
    engine::Node* m_background = nullptr;  // the member whose size is the row's
    CallbackInterface* m_target = nullptr;
};

// A player's row, used for the neighbourhood, top, country and honor lists alike. It keeps its
// whole record, so the page can open the information without searching the list again.
class LobbyRankingTopRankItem : public LobbyRankingRow {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyRankingTopRankItem.ccbi";
    // Must differ from kCountryCallback, because LobbyRankingUI::Callback tells the two kinds of
    // tapped rows apart by this number.
    static constexpr CallbackType kInfoCallback = static_cast<CallbackType>(47);
    // Passed both for the portrait and for the hat and cloth laid over it, so the two calls work
    // to the same width.
    static constexpr float kPictureWidth = 195.0f;
    static LobbyRankingTopRankItem* create();
    static LobbyRankingTopRankItem* Load(engine::Node* parent);
    // Call it on a row that came from Load; the sprites and labels it fills are null before that.
    void Set(int index, const _TopRankingInfo& record);
    void TouchEnable(bool on);
    // Refers to the row's own copy, so it is valid only as long as the row lives and changes with
    // the next Set.
    const _TopRankingInfo& GetRankInfo() const { return m_record; }
    void onBtn_FriendInfo(engine::Ref* sender, engine::ControlEvent event);
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    LobbyRankingTopRankItem();
    engine::Sprite* _sListItemBG = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sGradeStar = nullptr;
    engine::Sprite* _sTopThreeIcon = nullptr;
    engine::Sprite* _sRankEmblem = nullptr;
    engine::Sprite* _sFlag = nullptr;
    engine::Sprite* _sSelectFrame = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    // This label and _vThousandRank hold the same number; Set shows at most one of them, depending
    // on whether the rank is below 1000.
    engine::Label* _vRank = nullptr;
    engine::Label* _vThousandRank = nullptr;
    engine::Label* _vRankScore = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::ControlButton* _btnFriendInfo = nullptr;
    // A copy, not a pointer into the lobby's lists, so the row stays valid when a new answer
    // replaces them.
    _TopRankingInfo m_record;
    int m_index = -1;
};

// A country's row. It takes the same record type as a player's row but shows only rank, score and
// flag.
class LobbyRankingCutlineItem : public LobbyRankingRow {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyRankingCutlineItem.ccbi";
    static constexpr CallbackType kCountryCallback = static_cast<CallbackType>(46);
    static LobbyRankingCutlineItem* create();
    static LobbyRankingCutlineItem* Load(engine::Node* parent);
    void Set(int index, const _TopRankingInfo& record);
    const std::string& GetCountryCode() const { return m_countryCode; }
    void onBtn_CountryRank(engine::Ref* sender, engine::ControlEvent event);
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    LobbyRankingCutlineItem();
    engine::Sprite* _sItemBG = nullptr;
    engine::Sprite* _sRankIcon = nullptr;
    engine::Sprite* _sFlag = nullptr;
    engine::Label* _tRankScore = nullptr;
    engine::Label* _vRank = nullptr;
    engine::ControlButton* _btnCountryRank = nullptr;
    // Empty until Set; the page passes it to setTap when the row is tapped.
    std::string m_countryCode;
};

// A reward's row, filled from the table by id rather than from a lobby record. It has no button
// and reports nothing.
class LobbyRankingRewardItem : public LobbyRankingRow {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyRankingRewardItem.ccbi";
    static LobbyRankingRewardItem* create();
    static LobbyRankingRewardItem* Load(engine::Node* parent);
    // The reward text of the id-th "rank_reward" row (the money line only with a review exception).
    static std::string RewardText(int id, bool withMoney);
    // Does nothing when the table has no row with that id, so the labels keep the layout's texts.
    void Set(int id);

private:
    LobbyRankingRewardItem();
    engine::Node* _nodeRankingReward = nullptr;
    engine::Sprite* _sListItemBG = nullptr;
    engine::Sprite* _sRewardEmblem = nullptr;
    engine::Label* _tRank = nullptr;
    engine::Label* _tRewardDesc = nullptr;
};
