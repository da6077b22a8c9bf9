// The HUD of a four-player match read from its shipped layouts, for the HUD and panel tests.
//
// Seats (player index: UI position, colour, lord): 1 the local player (2, red, lord 1 of grade 1),
// 2 (0, blue, lord 9 of grade 4), 3 (1, yellow, lord 15 of grade 5), 4 (3, green, lord 61 of unique id 13).
// Turn order 2, 3, 1, 4.
#pragma once

#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudColors.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "HudTestSupport.h"

namespace hud_test {

class HudMatchTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        MakeSeats();
    }
    void TearDown() override {
        if (hud_ != nullptr) hud_->removeFromParentAndCleanup(true);
        engine::safeRelease(hud_);
        HudTest::TearDown();
    }

    virtual void MakeSeats() {
        session_.AddPlayer(2, 0, 1, 9, 5000);
        session_.AddPlayer(3, 1, 2, 15, 5000);
        session_.AddPlayer(1, 2, 0, 1, 5000, EPlayerType::Local);
        session_.AddPlayer(4, 3, 3, 61, 5000);
    }

    // Reads the HUD, fills it from the match and puts it in the running scene, as loading does.
    InGameUI* MakeHud() {
        hud_ = InGameUI::Load(nullptr);
        EXPECT_NE(hud_, nullptr);
        if (hud_ == nullptr) return nullptr;
        hud_->retain();
        hud_->setPlayer(session_.match);
        layer_->addChild(hud_);
        harness_.step();
        return hud_;
    }

    InGameUiItem* Panel(int player) { return hud_->GetItemOfPlayer(player); }
    // The timeline the HUD runs now ("" when none).
    std::string Running() const {
        engine::LayoutAnimationManager* animations = hud_->GetAnimations();
        return animations != nullptr ? animations->getRunningSequenceName() : std::string();
    }

    InGameUI* hud_ = nullptr;
};

}  // namespace hud_test
