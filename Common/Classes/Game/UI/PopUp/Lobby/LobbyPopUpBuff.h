// The national buff explained: how many generals of the deck belong to the player's nation (an empty
// slot counts the current lord's default general of that slot), the bonus that count earns from
// "national_buff", the table's four steps, and the player's current and next nation. It has no button:
// the lobby hub takes it away when a touch ends while it is up.
//
// Layout "common/ccbi/LobbyPopUpBuff.ccbi", loader "LobbyPopUpBuff". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

struct _UserInfoDetail;
class Account;

class LobbyPopUpBuff : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyPopUpBuff.ccbi";
    static constexpr const char* kLoaderName = "LobbyPopUpBuff";
    static constexpr int kSteps = 4;

    static LobbyPopUpBuff* create();
    static LobbyPopUpBuff* Load(engine::Node* parent);
    ~LobbyPopUpBuff() override;
    void onEnter() override;

    void SetText();
    void SetPopUp();
    // The deck's generals of the player's nation (a general or lord the tables do not know counts for
    // no nation).
    static int CountNationGenerals(const Account& account);

    int GetCount() const { return m_count; }
    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyPopUpBuff();

    int m_count = 0;
    bool m_filled = false;
    MemberTable m_members;
    engine::Label* _tCurNational = nullptr;
    engine::Sprite* _sCurNationalIcon = nullptr;
    engine::Label* _tNationalBuff = nullptr;
    engine::Label* _tBuff = nullptr;
    engine::Label* m_desc[kSteps] = {};
    engine::Label* m_percent[kSteps] = {};
    engine::Label* _tNextNational = nullptr;
    engine::Sprite* _sNextNationalIcon = nullptr;
    engine::Label* _tNextDesc = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tTitle = nullptr;
};
