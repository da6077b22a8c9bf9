// The paged help popup of the tutorial matches (popup kind 32): one help page per content state, some of
// them in pages the player turns, and the first help's table of the local player's five generals.
//
// It ends with its exit button: the finished flag is set and it closes without announcing a close (the
// tutorial rules poll GetIsFinish every frame). Layout "common/ccbi/TutorialPopUp.ccbi", loader
// "TutorialPopUp". GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class GamePlayingData;

class TutorialPopUp : public PopUpBase {
public:
    static constexpr int kKind = 32;
    static constexpr int kOpenCode = 66;
    static constexpr int kGeneralRows = 5;

    // TutorialPopUp::ContentState.
    enum ContentState {
        kFirstHelp = 1,
        kDiceLuck = 2,
        kDice = 3,
        kSpecial = 4,
        kGeneral = 5,
        kInterest = 6,
        kGetFortress = 7,
        kPrisoner = 8,
        kLargeCastle = 9,
        kLargeDamage = 10,
        kAttackTime = 11,
        kBattle = 12,
        kHealth = 13,
        kDicePerfect = 14,
        kItem = 15,
    };

    static TutorialPopUp* create();
    ~TutorialPopUp() override;
    bool init() override;
    void onEnter() override;

    // The match whose local player's generals the first help shows (not owned; null shows none).
    static void SetMatch(const GamePlayingData* match) { s_match = match; }

    void SetPopUp(int state);
    bool GetIsFinish() const { return m_finished; }

    void onBtn_exit(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Nextplay(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Prevplay(engine::Ref* sender, engine::ControlEvent event);

    int GetState() const { return m_state; }
    // The page of the current paged state.
    int GetPage() const;
    engine::ControlButton* GetNextButton() const { return _btnNextPlayerNum; }
    engine::ControlButton* GetPrevButton() const { return _btnPrevPlayerNum; }
    engine::ControlButton* GetExitButton() const { return _btn_Exit; }
    engine::Label* GetPageLabel() const { return _special_contentLabel; }
    engine::Label* GetSingleLabel() const { return _contentLabelSingle; }
    engine::Label* GetGeneralName(int row) const { return At(_vName, row); }
    engine::Label* GetGeneralInfo(int n) const { return At(_vInfo, n); }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    TutorialPopUp() : PopUpBase(kKind, kOpenCode) {}
    // The last page of a paged state.
    int LastPage() const;
    int& PageCounter();
    void ShowPage();
    void SetButtons();
    void FillGenerals();
    template <typename T>
    static T* At(const std::vector<T*>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                                   : nullptr;
    }

    static inline const GamePlayingData* s_match = nullptr;

    int m_state = 0;
    int m_firstPage = 0;
    int m_dicePage = 0;
    int m_specialPage = 0;
    int m_dicePerfectPage = 0;
    bool m_finished = false;

    std::vector<engine::Node*> _helpNodes;  // one per content state 1-15
    engine::Node* _contentNode = nullptr;
    engine::Label* _special_contentLabel = nullptr;
    engine::Node* _contentNodeSingle = nullptr;
    engine::Label* _contentLabelSingle = nullptr;
    std::vector<engine::Node*> _firstPages;    // destroy, rank, ingame
    std::vector<engine::Node*> _specialPages;  // artifice, volcano, recruiting, library, upgrade, warp
    std::vector<engine::Node*> _perfectPages;  // dice perfect 1 and 2
    std::vector<engine::Sprite*> _dice;        // the three dice sprites
    engine::ControlButton* _btn_Exit = nullptr;
    engine::ControlButton* _btnNextPlayerNum = nullptr;
    engine::ControlButton* _btnPrevPlayerNum = nullptr;
    engine::Node* _pointNode = nullptr;
    engine::Node* _Next_pointNode = nullptr;
    std::vector<engine::Label*> _statLabels;  // health, power and intelligence with their contents
    std::vector<engine::Label*> _totalMilitary;
    std::vector<engine::Label*> _vName;
    std::vector<engine::Label*> _vHp;
    std::vector<engine::Label*> _vLevel;
    std::vector<engine::Node*> _sPromoteFrame;
    std::vector<engine::Node*> _sPromoteIcon;
    std::vector<engine::Label*> _vInfo;  // two per general: strength, intellect
};
