// The unification ranking popup: the ranking rows the lobby service holds, first row on top, each with
// the player's lord, grade stars, upgrade costume, emblem, national flag, name, rank and points; above
// them the player's own best record and rank. It sends nothing and never removes itself: its close sets
// the closed flag and hides it, and its owner polls the flag, removes and releases it.
// LobbyDadivedPopupRankItem is one row.
//
// Layouts "common/ccbi/LobbyDadivedPopupRank.ccbi" and "common/ccbi/LobbyDadivedPopupRankItem.ccbi"
// (loaders of the same names). GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class LobbyDadivedPopupRankItem : public engine::Layer,
                                  public engine::LayoutMemberAssigner,
                                  public engine::LayoutSelectorResolver,
                                  public engine::LayoutNodeListener,
                                  public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedPopupRankItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedPopupRankItem";

    static LobbyDadivedPopupRankItem* create();
    static LobbyDadivedPopupRankItem* Load(engine::Node* owner);
    ~LobbyDadivedPopupRankItem() override;
    void Set(const _UnificationRankingInfo& row);
    // The row's size: its background's.
    const engine::Size& getContentSize() const;
    const _UnificationRankingInfo& GetRow() const { return m_row; }
    engine::Label* GetLabel(const std::string& name) const;
    engine::Sprite* GetFlag() const { return _sFlag; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedPopupRankItem();
    _UnificationRankingInfo m_row;
    MemberTable m_members;
    engine::Node* _sListItemBG = nullptr;
    engine::Sprite *_sLordImage = nullptr, *_sGrade = nullptr, *_sSelectFrame = nullptr, *_sEmblem = nullptr,
                   *_sFlag = nullptr;
    engine::Label *_tRank = nullptr, *_tRankPoint = nullptr, *_tUserName = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite *_sCharacterUpgradeHat = nullptr, *_sCharacterUpgradeCloth = nullptr;
};

class LobbyDadivedPopupRank : public engine::Layer,
                              public engine::LayoutMemberAssigner,
                              public engine::LayoutSelectorResolver,
                              public engine::LayoutNodeListener,
                              public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedPopupRank.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedPopupRank";

    static LobbyDadivedPopupRank* create();
    static LobbyDadivedPopupRank* Load(engine::Node* owner);
    ~LobbyDadivedPopupRank() override;
    bool init() override;
    void onEnter() override;

    bool IsClosed() const { return m_closed; }
    const std::vector<LobbyDadivedPopupRankItem*>& GetRows() const { return m_rows; }
    engine::ScrollView* GetScroll() const { return _scroll; }
    engine::ControlButton* GetCloseButton() const { return _btnClose; }
    engine::Label* GetLabel(const std::string& name) const;

    void onBtn_Close(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedPopupRank();
    void BuildList();

    bool m_closed = false;
    std::vector<LobbyDadivedPopupRankItem*> m_rows;  // children of the scroll layer
    MemberTable m_members;
    engine::ScrollView* _scroll = nullptr;
    engine::ControlButton* _btnClose = nullptr;
    engine::Label *_tRankDesc = nullptr, *_tStaticDesc = nullptr, *_tStaticNoRecorder = nullptr;
};
