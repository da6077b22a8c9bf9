// The target of an offensive artifice that strikes a player (steal, general disease, pass out) (popup
// kind 23, "PopUp" 46 open, 47 on a choice, "1" when its 10-second count-down runs out). One slot per
// screen position for every player who can be struck: not the artifice's user, not a bankrupt player.
// The default target is the richest such player (ties by turn order; none when nobody has soldiers).
//
// Only the buttons of the shown candidates take a touch, so nobody targets himself or an empty slot;
// the owner reads the chosen player's index (-1 when there is none).
//
// Layout "common/ccbi/Z_IngameUiSelArtificeTarget.ccbi", loader "SelectArtificeTargetPopUp".
// GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class SelectArtificeTargetPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 23;
    static constexpr int kOpenCode = 46;
    static constexpr int kPositions = 4;
    static constexpr int kNoPosition = 4;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr float kPortraitHeight = 200.0f;

    static SelectArtificeTargetPopUp* create();
    bool init() override;
    void onEnter() override;

    void SetPopUp(int artificeId);
    // The default position (4: nobody).
    int SetSelectPlayerIndex() const;

    int GetChosenPosition() const { return m_chosenPosition; }
    // The chosen candidate's player index, -1 when none is chosen.
    int GetChoice() const override;
    int GetPlayerIndexAt(int position) const;
    bool IsCandidate(int position) const;
    void SetEnable(bool enabled) override { m_enabled = enabled; }
    void SetLimitTargetIndex(int index) override { m_limit = index; }

    void onButton(int position);

private:
    struct Slot {
        engine::Node* player = nullptr;
        engine::Sprite* general = nullptr;
        engine::Sprite* grade = nullptr;
        engine::Sprite* emblem = nullptr;
        engine::Sprite* arrow = nullptr;
        engine::Node* arrowNode = nullptr;
        engine::ControlButton* button = nullptr;
        engine::Node* countDown = nullptr;
        engine::Sprite* hat = nullptr;
        engine::Sprite* cloth = nullptr;
        engine::Sprite* frame = nullptr;
        engine::Node* lord = nullptr;
    };

    SelectArtificeTargetPopUp();
    void SetArtifice(int artificeId);
    void SetPlayer();
    void SetColor();
    // Whether the player at that record may be struck (not the user, not bankrupt).
    static bool IsTargetable(const GamePlayerData& record, int user);
    void onBtn_lefttop(engine::Ref*, engine::ControlEvent) { onButton(0); }
    void onBtn_righttop(engine::Ref*, engine::ControlEvent) { onButton(1); }
    void onBtn_rightbottom(engine::Ref*, engine::ControlEvent) { onButton(2); }
    void onBtn_leftbottom(engine::Ref*, engine::ControlEvent) { onButton(3); }

    int m_chosenPosition = kNoPosition;
    std::array<int, kPositions> m_players{};
    std::array<bool, kPositions> m_candidates{};
    int m_limit = 0;
    bool m_enabled = true;
    bool m_closed = false;
    engine::Sprite* _sArtificeImage = nullptr;
    engine::Label* _tArtificeName = nullptr;
    engine::Label* _tArtificeDescription = nullptr;
    engine::Label* _tGuideDesc = nullptr;
    std::array<Slot, kPositions> m_slots;
};
