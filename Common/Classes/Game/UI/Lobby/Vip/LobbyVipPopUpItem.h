// One benefit of a VIP rank in the VIP popup's list: its icon and its description. Its size is its
// background's.
//
// Layout "common/ccbi/LobbyVipPopUpItem.ccbi", loader "LobbyVipPopUpItem". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine

class LobbyVipPopUpItem : public engine::Layer,
                          public engine::LayoutMemberAssigner,
                          public engine::LayoutSelectorResolver,
                          public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyVipPopUpItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyVipPopUpItem";

    static LobbyVipPopUpItem* create();
    static LobbyVipPopUpItem* Load(engine::Node* parent);
    ~LobbyVipPopUpItem() override;

    // The "vip_list" row of that id (its position).
    void Set(int vipListRowId);
    // The row's size in the list: its background's (the engine's content size is not virtual).
    engine::Size GetRowSize() const;
    std::string GetDescription() const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyVipPopUpItem();

    MemberTable m_members;
    engine::Scale9Sprite* _sItemBG = nullptr;
    engine::Sprite* _sItem = nullptr;
    engine::Label* _vDescription = nullptr;
};
