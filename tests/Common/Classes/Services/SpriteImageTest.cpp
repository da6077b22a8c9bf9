// Sprite-image setters against the shipped atlases and sample tables: one table of (setter, arguments)
// to the frame the sprite shows afterwards (or the sentinel frame it kept), then the multi-node
// setters, the kept and set properties, the hidden cases and the colour rules with their boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "ServicesTestSupport.h"

namespace {

using engine::Color3B;
using engine::Sprite;
using engine::Vec2;
using engine::testing::displayedFrameName;

// The frame every sprite shows before a setter runs; a setter that finds nothing leaves it.
constexpr const char* kSentinel = "UI_button_no_t.png";

class SpriteImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetSpriteCaches();
        services_test::LoadShippedData(harness_);
        services_test::LoadAtlases();
    }
    void TearDown() override {
        services_test::UnloadShippedData();
        engine::testing::resetSpriteCaches();
    }

    static Sprite* Fresh() {
        Sprite* sprite = Sprite::createWithSpriteFrameName(kSentinel);
        EXPECT_EQ(displayedFrameName(sprite), kSentinel);
        return sprite;
    }

    engine::testing::EngineHarness harness_;
};

struct FrameCase {
    const char* what;
    std::function<void(Sprite*)> call;
    std::string frame;  // kSentinel: unchanged
};

TEST_F(SpriteImageTest, SettersShowTheirFrame) {
    const std::string S = kSentinel;
    const FrameCase cases[] = {
        // cards, generals and lords
        {"rage on", [](Sprite* s) { SetGeneralRageFrame(s, true); }, "card_general_frame.png"},
        {"rage off", [](Sprite* s) { SetGeneralRageFrame(s, false); }, "card_general_frame_1.png"},
        {"only class 1", [](Sprite* s) { SetOnlyClassImage(s, 1); }, "card_gen_lv_c.png"},
        {"only class 3", [](Sprite* s) { SetOnlyClassImage(s, 3); }, "card_gen_lv_a.png"},
        {"only class 4: none", [](Sprite* s) { SetOnlyClassImage(s, 4); }, S},
        {"nation 1", [](Sprite* s) { SetGeneralNationImage(s, 1); }, "card_gen_na_chock.png"},
        {"nation 4", [](Sprite* s) { SetGeneralNationImage(s, 4); }, "card_gen_na_nutral.png"},
        {"nation 0", [](Sprite* s) { SetGeneralNationImage(s, 0); }, S},
        {"country icon 2", [](Sprite* s) { SetCountryIcon(s, 2); }, "icon_general_we.png"},
        {"country icon 4", [](Sprite* s) { SetCountryIcon(s, 4); }, "icon_general_nu.png"},
        {"status 1", [](Sprite* s) { SetStatusIcon(s, 1); }, "button_general_health.png"},
        {"status 3", [](Sprite* s) { SetStatusIcon(s, 3); }, "button_general_intel.png"},
        {"status 0", [](Sprite* s) { SetStatusIcon(s, 0); }, S},
        {"general style 0", [](Sprite* s) { SetGeneralImage(s, 0, "gen01"); }, "UI_char_gen01.png"},
        {"general style 1", [](Sprite* s) { SetGeneralImage(s, 1, "gen01"); }, "UI_sin_char_gen01.png"},
        {"general style 2", [](Sprite* s) { SetGeneralImage(s, 2, "gen01"); }, "UI_char_2_gen01.png"},
        {"general empty res", [](Sprite* s) { SetGeneralImage(s, 2, ""); }, S},
        {"face 0", [](Sprite* s) { SetGeneralFaceImage(s, 0, "gen02"); }, "UI_char_2_gen02_01.png"},
        {"face 3", [](Sprite* s) { SetGeneralFaceImage(s, 3, "gen02"); }, "UI_char_2_gen02_05.png"},
        {"face 4", [](Sprite* s) { SetGeneralFaceImage(s, 4, "gen02"); }, "UI_char_2_gen02_04.png"},
        {"face 5", [](Sprite* s) { SetGeneralFaceImage(s, 5, "gen02"); }, "UI_char_2_gen02_06.png"},
        {"face 2: none", [](Sprite* s) { SetGeneralFaceImage(s, 2, "gen02"); }, S},
        {"lord image", [](Sprite* s) { SetLordImage(s, 6); }, "ingame_char_brannoc.png"},
        {"promote unlocked", [](Sprite* s) { SetThumbnailPromoteImage(s, true); },
         "lobby_load_jin_unlock.png"},
        {"promote locked", [](Sprite* s) { SetThumbnailPromoteImage(s, false); }, "lobby_load_jin_lock.png"},
        {"promote slot", [](Sprite* s) { SetGeneralPromoteSlot(s, true); },
         "card_increase_bg_card_gn_result.png"},
        {"thumbnail 3", [](Sprite* s) { SetThumbnailImage(s, 3); }, "card_change_thumbnail_3.png"},
        {"lord flag 2", [](Sprite* s) { SetLordFlagImage(s, 2); }, "lobby_deck_load_flag_2.png"},
        {"skill", [](Sprite* s) { SetPassiveSkill(s, "DICE_MILITARY"); }, "icon_skill_DICE_MILITARY.png"},
        {"weapon", [](Sprite* s) { SetWeapon(s, "weapon_02"); }, "weapon_02.png"},
        // board figures and seat markers
        {"avatar pose 0", [](Sprite* s) { SetAvatarImage(s, 1, 0, 0); }, "ingame_char_aldric_color1_03.png"},
        {"avatar pose 2", [](Sprite* s) { SetAvatarImage(s, 1, 3, 2); }, "ingame_char_aldric_color4_01.png"},
        {"avatar pose 3", [](Sprite* s) { SetAvatarImage(s, 1, 0, 3); }, S},
        {"cloth pose 1", [](Sprite* s) { SetAvatarClothImage(s, 6, 1); }, "ingame_char_brannoc_up_02.png"},
        {"emoticon", [](Sprite* s) { SetAvatarImageEmoticon(s, 1, 1, 2); },
         "in_char_aldric_color2_01_03.png"},
        {"arrow", [](Sprite* s) { SetArrowColorImage(s, 2); }, "frame_util_arrow_ingame_03.png"},
        {"shadow focused", [](Sprite* s) { SetShadowImage(s, 0, true); }, "ingame_focus_eff_01.png"},
        {"shadow", [](Sprite* s) { SetShadowImage(s, 3, false); }, "ingame_focus_bg_04.png"},
        {"ready fire", [](Sprite* s) { SetAvatarReadyFireImage(s, 1); }, "ingame_focus_fire_02.png"},
        {"flag", [](Sprite* s) { SetFlagImage(s, 1, 8); }, "ingame_flag_color2_09.png"},
        {"chest", [](Sprite* s) { SetTreasureChestIcon(s, 2); }, "UI_ingame_box_icon_02.png"},
        // dice, cups and move numbers
        {"cup item 3", [](Sprite* s) { SetCupItemImage(s, 3); }, "UI_game_cup3_01.png"},
        {"cup item 0", [](Sprite* s) { SetCupItemImage(s, 0); }, S},
        {"cup 10", [](Sprite* s) { SetCupImage(s, 10); }, "UI_game_cup10_02.png"},
        {"cup 0", [](Sprite* s) { SetCupImage(s, 0); }, S},
        {"cup id 2, 3", [](Sprite* s) { SetCupImage(s, 2, 3); }, "UI_game_cup2_03.png"},
        {"dice item kind 0", [](Sprite* s) { SetDiceItemImage(s, 4, 0); }, "UI_dice04_01.png"},
        {"dice item kind 7", [](Sprite* s) { SetDiceItemImage(s, 4, 7); }, "UI_dice04_02.png"},
        {"dice item 0", [](Sprite* s) { SetDiceItemImage(s, 0, 0); }, S},
        {"dice face 3", [](Sprite* s) { SetDiceImage(s, 3, false, 2); }, "UI_game_dice02_03.png"},
        {"dice face 3 lit", [](Sprite* s) { SetDiceImage(s, 3, true, 2); }, "UI_game_dice02_09.png"},
        {"dice face 0", [](Sprite* s) { SetDiceImage(s, 0, true, 2); }, S},
        {"move 0", [](Sprite* s) { SetMoveCountNumber(s, 0); }, "UI_game_num_0.png"},
        {"move 9", [](Sprite* s) { SetMoveCountNumber(s, 9); }, "UI_game_num_9.png"},
        {"move 10", [](Sprite* s) { SetMoveCountNumber(s, 10); }, S},
        {"move -1", [](Sprite* s) { SetMoveCountNumber(s, -1); }, S},
        {"plus", [](Sprite* s) { SetSignIcon(s, true); }, "UI_game_num_plus.png"},
        {"minus", [](Sprite* s) { SetSignIcon(s, false); }, "UI_game_num_minus.png"},
        {"lobby dice", [](Sprite* s) { SetLobbyDiceImage(s, 2); }, "button_shop_12.png"},
        {"lobby dice unknown", [](Sprite* s) { SetLobbyDiceImage(s, 99); }, S},
        {"shop cup 3", [](Sprite* s) { SetShopCupImage(s, 3); }, "lobby_shop_cup_03.png"},
        {"shop cup 0", [](Sprite* s) { SetShopCupImage(s, 0); }, S},
        {"ingame cup 1", [](Sprite* s) { SetInGameUICupImage(s, 1); }, "lobby_shop_cup_dis.png"},
        {"ingame cup 4", [](Sprite* s) { SetInGameUICupImage(s, 4); }, "lobby_shop_cup_04.png"},
        {"shop dice 3", [](Sprite* s) { SetShopDiceImage(s, 3); }, "UI_dice03_01.png"},
        {"ingame dice 1", [](Sprite* s) { SetInGameUIDiceImage(s, 1); }, "lobby_shop_dice_dis.png"},
        {"ingame dice 5", [](Sprite* s) { SetInGameUIDiceImage(s, 5); }, "UI_dice05_01.png"},
        // battle scene, fortresses and popups
        {"grade s", [](Sprite* s) { SetGradeImage(s, 0); }, "UI_sin_result_icon_s.png"},
        {"grade f", [](Sprite* s) { SetGradeImage(s, 4); }, "UI_sin_result_icon_f.png"},
        {"grade 5", [](Sprite* s) { SetGradeImage(s, 5); }, S},
        {"result mark", [](Sprite* s) { SetResultMark(s, 1); }, "UI_sin_result_icon_2.png"},
        {"tax soldier", [](Sprite* s) { SetTaxSoldierColor(s, 3); }, "UI_sin_battle_soidier3_01.png"},
        {"tax soldier helm", [](Sprite* s) { SetTaxSoldierMenghweckColor(s, 2); },
         "UI_sin_battle_soidier2_meng.png"},
        {"mini back", [](Sprite* s) { SetMiniBackSoldier(s, 0); }, "UI_sin_battle_soidier1_back.png"},
        {"mini helm", [](Sprite* s) { SetMiniSoldierChangeHelm(s, 3); }, "UI_sin_battle_soidier4_meng.png"},
        {"mini soldier", [](Sprite* s) { SetMiniSoldier(s, 1, 3); }, "UI_sin_battle_soidier2_03.png"},
        {"soldier helmet", [](Sprite* s) { SetSoldier(s, 2, 1, true); }, "UI_sin_bg_soldier_03_meng_1.png"},
        {"soldier", [](Sprite* s) { SetSoldier(s, 2, 4, false); }, "UI_sin_bg_soldier_03_4.png"},
        {"battle flag", [](Sprite* s) { SetFlag(s, 3); }, "battle_castle_flag_04.png"},
        {"fortress bg", [](Sprite* s) { SetFortressBGStyle(s, 0); }, "UI_sin_bg_01.png"},
        {"castle style", [](Sprite* s) { SetCastleStyle(s, 1); }, "UI_popup_info_castle_style_02.png"},
        {"castle size 0", [](Sprite* s) { SetCastle(s, 0, 0); }, "UI_cas_01_a.png"},
        {"castle size 4", [](Sprite* s) { SetCastle(s, 2, 4); }, "UI_cas_03_e.png"},
        {"castle size 5", [](Sprite* s) { SetCastle(s, 2, 5); }, S},
        {"castle type 0", [](Sprite* s) { SetCastleType(s, 0); }, "icon_ingame_castle_1.png"},
        {"castle type 3", [](Sprite* s) { SetCastleType(s, 3); }, "icon_ingame_castle_4.png"},
        {"castle type 4", [](Sprite* s) { SetCastleType(s, 4); }, "icon_ingame_castle.png"},
        {"castle type -1", [](Sprite* s) { SetCastleType(s, -1); }, "icon_ingame_castle.png"},
        {"popup large", [](Sprite* s) { SetPopUpLargeBG(s, 2); }, "UI_popup_bg_03.png"},
        {"popup", [](Sprite* s) { SetPopUpBG(s, 0); }, "UI_popup_info_castle_01.png"},
        {"window frame", [](Sprite* s) { SetWindowFrame(s, 3); }, "UI_sin_battle_board_payer_frame4.png"},
        {"horse 9 a", [](Sprite* s) { SetHorse(s, 9, 0); }, "UI_sin_horse_09_a.png"},
        {"horse 10 b", [](Sprite* s) { SetHorse(s, 10, 1); }, "UI_sin_horse_10_b.png"},
        {"horse side 2", [](Sprite* s) { SetHorse(s, 9, 2); }, S},
        // icons, marks and rewards
        {"delta +", [](Sprite* s) { SetDeltaGageImage(s, 1); }, "frame_progress_bar_yellowgreen.png"},
        {"delta -", [](Sprite* s) { SetDeltaGageImage(s, -1); }, "frame_progress_bar_red.png"},
        {"money coin", [](Sprite* s) { SetGameMoneyIcon(s, 0); }, "icon_navi_coin.png"},
        {"money peach", [](Sprite* s) { SetGameMoneyIcon(s, 9); }, "icon_navi_peach.png"},
        {"rank 1", [](Sprite* s) { SetTopRankImage(s, 1); }, "icon_label_1st.png"},
        {"rank 5", [](Sprite* s) { SetTopRankImage(s, 5); }, "icon_label_5th.png"},
        {"reward card", [](Sprite* s) { SetRewardIcon(s, 0); }, "icon_reward_card.png"},
        {"reward exp", [](Sprite* s) { SetRewardIcon(s, 8); }, "icon_reward_exp.png"},
        {"reward glaze", [](Sprite* s) { SetRewardIcon(s, 12); }, "icon_reward_glaze.png"},
        {"reward 6", [](Sprite* s) { SetRewardIcon(s, 6); }, S},
        {"vip reward", [](Sprite* s) { SetVipRewardIcon(s, "energy"); }, "icon_reward_energy.png"},
        {"cube", [](Sprite* s) { SetCubeImage(s, 3); }, "icon_reward_cube_03.png"},
        {"vip mark", [](Sprite* s) { SetVipMark(s, "7"); }, "icon_vip_07.png"},
        {"eye", [](Sprite* s) { SetEyeImage(s, "odd"); }, "UI_gamble_eye_odd.png"},
        {"flag kr", [](Sprite* s) { SetNationalFlagImage(s, "kr"); }, "fl_kr.png"},
        {"flag unknown", [](Sprite* s) { SetNationalFlagImage(s, "zz"); }, "fl_default.png"},
        {"star", [](Sprite* s) { SetGradeSprite(s, "3"); }, "UI_ingame_profile_star_3.png"},
        {"emblem 2", [](Sprite* s) { SetEmblemImage(s, 2, false); }, "lobby_rank_emblem_02.png"},
    };
    for (const FrameCase& c : cases) {
        Sprite* sprite = Fresh();
        c.call(sprite);
        EXPECT_EQ(displayedFrameName(sprite), c.frame) << c.what;
    }
}

TEST_F(SpriteImageTest, ReturnedFrames) {
    struct Case {
        const char* what;
        engine::SpriteFrame* frame;
        const char* name;  // nullptr: none
    };
    const Case cases[] = {
        {"general", SetGeneralSprite("gen03"), "UI_char_2_gen03.png"},
        {"tired", SetGeneralTiredSprite("gen03"), "UI_char_2_gen03_02.png"},
        {"unknown general", SetGeneralSprite("nobody"), nullptr},
        {"hp 91", SetHPSprite(91), "UI_popup_info_player_gage_01.png"},
        {"hp 90", SetHPSprite(90), "UI_popup_info_player_gage_02.png"},
        {"hp 61", SetHPSprite(61), "UI_popup_info_player_gage_02.png"},
        {"hp 60", SetHPSprite(60), "UI_popup_info_player_gage_03.png"},
        {"hp 31", SetHPSprite(31), "UI_popup_info_player_gage_03.png"},
        {"hp 30", SetHPSprite(30), "UI_popup_info_player_gage_04.png"},
        {"hp 0", SetHPSprite(0), "UI_popup_info_player_gage_04.png"},
        {"hp -1", SetHPSprite(-1), "UI_popup_info_player_gage_01.png"},
        {"hp -5", SetHPSprite(-5), "UI_popup_info_player_gage_01.png"},
    };
    for (const Case& c : cases) {
        if (c.name == nullptr) {
            EXPECT_EQ(c.frame, nullptr) << c.what;
        } else {
            ASSERT_NE(c.frame, nullptr) << c.what;
            EXPECT_EQ(c.frame->getName(), c.name) << c.what;
        }
    }
}

TEST_F(SpriteImageTest, KeptAndSetProperties) {
    Sprite* sprite = Fresh();
    sprite->setAnchorPoint(Vec2(0.1f, 0.9f));
    sprite->setOpacity(77);
    sprite->setScale(1.5f);
    sprite->setColor(Color3B(1, 2, 3));
    sprite->setPosition(Vec2(5, 6));

    SetOnlyClassImage(sprite, 2);  // keeps anchor only
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.1f, 0.9f));
    EXPECT_EQ(sprite->getOpacity(), 255) << "re-initialised";
    EXPECT_EQ(sprite->getColor(), Color3B(255, 255, 255));

    sprite->setOpacity(77);
    sprite->setColor(Color3B(1, 2, 3));
    SetMoveCountNumber(sprite, 4);  // keeps opacity, anchor and colour
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.1f, 0.9f));
    EXPECT_EQ(sprite->getOpacity(), 77);
    EXPECT_EQ(sprite->getColor(), Color3B(1, 2, 3));

    SetShopCupImage(sprite, 2);  // keeps anchor and scale
    EXPECT_EQ(sprite->getScale(), 1.5f);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.1f, 0.9f));

    SetAvatarImage(sprite, 1, 0, 1);  // anchor (0.5, 0)
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.0f));
    SetAvatarImageEmoticon(sprite, 1, 0, 0);  // anchor (0.5, 0.2)
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.2f));

    // A missing frame leaves everything, anchor included.
    sprite->setAnchorPoint(Vec2(0.3f, 0.3f));
    SetAvatarImage(sprite, 1, 0, 7);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.3f, 0.3f));
    EXPECT_EQ(displayedFrameName(sprite), "in_char_aldric_color1_01_01.png");
}

TEST_F(SpriteImageTest, TaxRowsShowWhatTheSingleSettersShow) {
    // A row of soldiers with gaps, set at once and one by one from the same changed state: each pair of
    // sprites ends up alike, and each name is asked for once per row.
    const auto dirty = [](Sprite* sprite) {
        sprite->setAnchorPoint(Vec2(0.1f, 0.9f));
        sprite->setOpacity(77);
        sprite->setScale(1.5f, 0.5f);
        sprite->setColor(Color3B(1, 2, 3));
        sprite->setPosition(Vec2(5, 6));
        return sprite;
    };
    for (const int colour : {3, 2, 0}) {  // 0: no such frames
        SCOPED_TRACE(colour);
        Sprite* row[4] = {dirty(Fresh()), nullptr, dirty(Fresh()), dirty(Fresh())};
        Sprite* helmets[4] = {dirty(Fresh()), dirty(Fresh()), nullptr, dirty(Fresh())};
        Sprite* single[4] = {dirty(Fresh()), nullptr, dirty(Fresh()), dirty(Fresh())};
        Sprite* singleHelmets[4] = {dirty(Fresh()), dirty(Fresh()), nullptr, dirty(Fresh())};
        engine::testing::FrameLookupRecorder recorder;
        SetTaxSoldierColors(row, helmets, 4, colour);
        EXPECT_EQ(recorder.names().size(), 2u);
        for (int i = 0; i < 4; ++i) {
            SetTaxSoldierColor(single[i], colour);
            SetTaxSoldierMenghweckColor(singleHelmets[i], colour);
        }
        for (int i = 0; i < 4; ++i) {
            for (const auto& pair :
                 {std::make_pair(row[i], single[i]), std::make_pair(helmets[i], singleHelmets[i])}) {
                if (pair.first == nullptr) continue;
                EXPECT_EQ(displayedFrameName(pair.first), displayedFrameName(pair.second)) << i;
                EXPECT_EQ(pair.first->getAnchorPoint(), pair.second->getAnchorPoint()) << i;
                EXPECT_EQ(pair.first->getOpacity(), pair.second->getOpacity()) << i;
                EXPECT_EQ(pair.first->getScaleX(), pair.second->getScaleX()) << i;
                EXPECT_EQ(pair.first->getScaleY(), pair.second->getScaleY()) << i;
                EXPECT_EQ(pair.first->getColor(), pair.second->getColor()) << i;
                EXPECT_EQ(pair.first->getPosition(), pair.second->getPosition()) << i;
                EXPECT_EQ(pair.first->getContentSize(), pair.second->getContentSize()) << i;
            }
        }
        if (colour == 3) {
            EXPECT_EQ(displayedFrameName(row[0]), "UI_sin_battle_soidier3_01.png");
            EXPECT_EQ(displayedFrameName(helmets[3]), "UI_sin_battle_soidier3_meng.png");
            EXPECT_EQ(row[0]->getOpacity(), 255) << "re-initialised";
        }
        if (colour == 0) {
            EXPECT_EQ(displayedFrameName(row[2]), kSentinel);
        }
    }
    Sprite* none[2] = {nullptr, nullptr};
    engine::testing::FrameLookupRecorder recorder;
    SetTaxSoldierColors(none, none, 2, 3);
    EXPECT_TRUE(recorder.names().empty()) << "nothing to show, nothing looked up";
}

TEST_F(SpriteImageTest, ShownAndHidden) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> call;
        bool visible;
        std::string frame;
    };
    const std::string S = kSentinel;
    const Case cases[] = {
        {"delta 0", [](Sprite* s) { SetDeltaGageImage(s, 0); }, false, S},
        {"delta 5", [](Sprite* s) { SetDeltaGageImage(s, 5); }, true, "frame_progress_bar_yellowgreen.png"},
        {"money 2", [](Sprite* s) { SetGameMoneyIcon(s, 2); }, false, S},
        {"money 4", [](Sprite* s) { SetGameMoneyIcon(s, 4); }, true, "icon_navi_jade.png"},
        {"rank 0", [](Sprite* s) { SetTopRankImage(s, 0); }, false, S},
        {"rank 6", [](Sprite* s) { SetTopRankImage(s, 6); }, false, S},
        {"rank 3", [](Sprite* s) { SetTopRankImage(s, 3); }, true, "icon_label_3rd.png"},
        {"emblem 0", [](Sprite* s) { SetEmblemImage(s, 0, false); }, true, "lobby_rank_no.png"},
        {"emblem 0 hidden", [](Sprite* s) { SetEmblemImage(s, 0, true); }, false, S},
        {"emblem 3", [](Sprite* s) { SetEmblemImage(s, 3, true); }, true, "lobby_rank_emblem_03.png"},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Fresh();
        sprite->setVisible(!c.visible);
        c.call(sprite);
        EXPECT_EQ(sprite->isVisible(), c.visible) << c.what;
        EXPECT_EQ(displayedFrameName(sprite), c.frame) << c.what;
    }
    // A flag with neither its own frame nor the default is hidden.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("fl_default.png");
    Sprite* sprite = Fresh();
    SetNationalFlagImage(sprite, "zz");
    EXPECT_FALSE(sprite->isVisible());
    SetNationalFlagImage(sprite, "kr");
    EXPECT_TRUE(sprite->isVisible());
}

TEST_F(SpriteImageTest, MultiSpriteSetters) {
    Sprite* a = Fresh();
    Sprite* b = Fresh();
    SetGeneralClassImage(a, b, 4);
    EXPECT_EQ(displayedFrameName(a), "card_gen_lv_s.png");
    EXPECT_EQ(displayedFrameName(b), "card_general_bg_s.png");
    SetGeneralClassImage(a, b, 5);
    EXPECT_EQ(displayedFrameName(a), "card_gen_lv_s.png") << "class 5 changes neither";

    Sprite* face = Fresh();
    Sprite* border = Fresh();
    b->setAnchorPoint(Vec2(0, 1));
    SetLordDeckImage(face, b, border, "aldric", 3);
    EXPECT_EQ(displayedFrameName(face), "UI_char_2_aldric.png");
    EXPECT_EQ(displayedFrameName(b), "card_bg_3.png");
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(displayedFrameName(border), "card_frame_3.png");

    SetLordGradeForShelf(a, b, 4);
    EXPECT_EQ(displayedFrameName(a), "lobby_book_title_04.png");
    EXPECT_EQ(displayedFrameName(b), "lobby_book_bot_04.png");

    SetMultiResultAvatar(a, b, "corwen");
    EXPECT_EQ(displayedFrameName(a), "ingame_char_corwen.png");
    EXPECT_EQ(displayedFrameName(b), "ingame_char_corwen_up_01.png");
}

TEST_F(SpriteImageTest, CharacterUpgradeSet) {
    struct Case {
        int lordId;
        bool shown;
        const char* first;  // nullptr: unchanged
    };
    // Lord 4 has grade 4; 5 grade 5; 55 is unique id 11 at grade 5; 10 brannoc grade 5.
    const Case cases[] = {{4, false, nullptr},
                          {5, true, "char_up_aldric_01.png"},
                          {55, false, nullptr},
                          {10, true, "char_up_brannoc_01.png"}};
    for (const Case& c : cases) {
        // No band; a band 20 high; a band taller than the 64-high frame, which shows the frame alone
        // (not its neighbours in the texture).
        for (const float band : {0.0f, 20.0f, 200.0f}) {
            const bool cut = band > 0.0f;
            engine::Node* container = engine::Node::create();
            container->setVisible(!c.shown);
            Sprite* first = Fresh();
            Sprite* second = Fresh();
            first->setPosition(Vec2(7, 8));
            first->setAnchorPoint(Vec2(0, 0));
            if (cut) {
                SetCharacterUpgradeSet(container, first, second, c.lordId, band);
            } else {
                SetCharacterUpgradeSet(container, first, second, c.lordId);
            }
            EXPECT_EQ(container->isVisible(), c.shown) << c.lordId;
            if (c.first == nullptr) {
                EXPECT_EQ(displayedFrameName(first), kSentinel) << c.lordId;
                EXPECT_EQ(displayedFrameName(second), kSentinel) << c.lordId;
                continue;
            }
            engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance().getSpriteFrameByName(c.first);
            ASSERT_NE(frame, nullptr);
            if (cut) {
                // The band centred in the 64-high frame.
                const engine::Rect& r = frame->getRect();
                const float height = std::min(band, r.size.height);
                EXPECT_EQ(
                    first->getTextureRect(),
                    engine::Rect(r.origin.x, r.origin.y + (r.size.height - height) / 2, r.size.width, height))
                    << c.lordId << " band " << band;
            } else {
                EXPECT_EQ(displayedFrameName(first), c.first) << c.lordId;
                EXPECT_EQ(first->getPosition(), Vec2(7, 8));
                EXPECT_EQ(first->getAnchorPoint(), Vec2(0, 0));
                const std::string secondName =
                    std::string(c.first).replace(std::string(c.first).size() - 6, 2, "02");
                EXPECT_EQ(displayedFrameName(second), secondName) << c.lordId;
            }
        }
    }
}

TEST_F(SpriteImageTest, Avatar3DPosesAndParts) {
    for (const int pose : {0, 1, 2}) {
        Sprite* base = Fresh();
        Sprite* costume = Fresh();
        std::array<Sprite*, 6> bodies{};
        std::array<Sprite*, 6> costumes{};
        for (auto& s : bodies)
            s = Fresh();
        for (auto& s : costumes)
            s = Fresh();
        SetAvatar3DImage(base, costume, bodies, costumes, 6, 2, pose);
        const std::string m = pose == 0 ? "03" : (pose == 1 ? "02" : "01");
        EXPECT_EQ(displayedFrameName(base), "in_char_brannoc_color3_" + m + "_00.png") << pose;
        EXPECT_EQ(displayedFrameName(costume), "in_char_brannoc_up_" + m + "_00.png") << pose;
        EXPECT_EQ(base->getAnchorPoint(), Vec2(0.5f, 0.2f));
        const char* const parts[6] = {"00", "01", "02", "04", "05", "06"};
        for (std::size_t i = 0; i < 6; ++i) {
            if (pose == 2) {
                EXPECT_EQ(displayedFrameName(bodies[i]), kSentinel) << "pose 2 leaves the lists";
                EXPECT_EQ(displayedFrameName(costumes[i]), kSentinel);
                continue;
            }
            EXPECT_EQ(displayedFrameName(bodies[i]), "in_char_brannoc_color3_" + m + "_" + parts[i] + ".png");
            EXPECT_EQ(displayedFrameName(costumes[i]), "in_char_brannoc_up_" + m + "_" + parts[i] + ".png");
            EXPECT_EQ(costumes[i]->getAnchorPoint(), Vec2(0.5f, 0.2f));
        }
    }
}

TEST_F(SpriteImageTest, InGameDiceControl) {
    for (const int dice : {7, 12}) {
        engine::ControlButton* roll = engine::ControlButton::create();
        Sprite* gauge = Fresh();
        Sprite* gaugeBg = Fresh();
        Sprite* cups[3] = {Fresh(), Fresh(), Fresh()};
        Sprite* d1 = Fresh();
        Sprite* d2 = Fresh();
        engine::testing::FrameLookupRecorder recorder;
        SetIngameDiceImage(roll, gauge, gaugeBg, cups[0], cups[1], cups[2], 3, d1, d2, dice);
        EXPECT_EQ(displayedFrameName(roll->getBackgroundSpriteForState(engine::ControlState::Normal)),
                  "button_battle_red.png");
        EXPECT_EQ(displayedFrameName(roll->getBackgroundSpriteForState(engine::ControlState::Highlighted)),
                  "button_battle_red_on.png");
        EXPECT_EQ(displayedFrameName(gauge), "UI_game_gage_03.png");
        EXPECT_EQ(displayedFrameName(gaugeBg), "UI_game_gage_bg_03.png");
        EXPECT_EQ(displayedFrameName(cups[2]), "UI_game_cup3_03.png");
        if (dice == 7) {
            EXPECT_EQ(displayedFrameName(d1), "UI_game_dice07_01.png");
            EXPECT_EQ(displayedFrameName(d2), "UI_game_dice07_06.png");
        } else {
            // Dice 12 has no art in the sample set: the name is still asked for.
            EXPECT_TRUE(recorder.wasAsked("UI_game_dice12_01.png"));
            EXPECT_TRUE(recorder.wasAsked("UI_game_dice12_06.png"));
        }
    }
}

TEST_F(SpriteImageTest, InGameDiceControlNamesEveryNumber) {
    // The names the roll control asks for, by the rules of its comment, over small, large and negative
    // numbers.
    for (const int number : {0, 1, 9, 10, 99, 123, -1, -10}) {
        SCOPED_TRACE(number);
        Sprite* s = Fresh();
        engine::testing::FrameLookupRecorder recorder;
        SetIngameDiceImage(nullptr, s, s, s, s, s, number, s, s, number);
        char two[32];
        std::snprintf(two, sizeof two, "%.2d", number);
        const std::string n = std::to_string(number);
        const std::string dice = number > 9 ? n : "0" + n;
        const std::vector<std::string> expected = {"UI_game_gage_" + std::string(two) + ".png",
                                                   "UI_game_gage_bg_" + std::string(two) + ".png",
                                                   "UI_game_cup" + n + "_01.png",
                                                   "UI_game_cup" + n + "_02.png",
                                                   "UI_game_cup" + n + "_03.png",
                                                   "UI_game_dice" + dice + "_01.png",
                                                   "UI_game_dice" + dice + "_06.png"};
        EXPECT_EQ(recorder.names(), expected);
    }
}

// A fortune-dice table whose first die has a movement face of value 7 and an unknown face kind.
class PatchedDice : public FortuneDiceData {
public:
    void ConstructFrom(const tagDataTable& table) override {
        FortuneDiceData::ConstructFrom(table);
        m_container.at(0)->faceValue[1] = 7;
        m_container.at(0)->faceKind[5] = 8;
        m_container.at(0)->faceValue[4] = -1;
        m_container.at(0)->faceKind[4] = 1;
    }
};

TEST_F(SpriteImageTest, MoveOptionDice) {
    engine::testing::resetSpriteCaches();
    services_test::LoadAtlases(false);  // the setter loads the dice atlas itself
    ASSERT_TRUE(DataManager::Instance()->BindData("fortunedice", std::make_shared<PatchedDice>()));
    struct Case {
        int face;
        int dice;
        int result;
        const char* frame;  // nullptr: unchanged
        const char* asked;  // a name that must have been asked for, or nullptr
    };
    const Case cases[] = {
        {0, 1, 1, "UI_game_dice01_num_plusone.png", nullptr},
        {1, 1, 1, nullptr, "UI_game_dice01"},  // movement 7: no ending
        {2, 1, 1, "UI_game_dice01_num_zero.png", nullptr},
        {3, 1, 1, "UI_game_dice01_num_lucky.png", nullptr},
        {4, 1, 1, "UI_game_dice01_num_minusone.png", nullptr},
        {5, 1, 0, nullptr, nullptr},  // unknown kind
        {4, 2, 1, "UI_game_dice02_num_artifice.png", nullptr},
        {0, 3, 1, "UI_game_dice03_num_volunteer.png", nullptr},
        {6, 1, 0, nullptr, nullptr},
        {-1, 1, 0, nullptr, nullptr},
        {0, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Fresh();
        sprite->setOpacity(90);
        sprite->setAnchorPoint(Vec2(0.4f, 0.6f));
        engine::testing::FrameLookupRecorder recorder;
        EXPECT_EQ(SetMoveOptionDice(sprite, c.face, c.dice), c.result) << c.face << " " << c.dice;
        EXPECT_EQ(displayedFrameName(sprite), c.frame ? c.frame : kSentinel) << c.face << " " << c.dice;
        EXPECT_EQ(sprite->getOpacity(), 90);
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.4f, 0.6f));
        if (c.asked) {
            EXPECT_TRUE(recorder.wasAsked(c.asked)) << c.face << " " << c.dice;
        }
    }
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isFileLoaded(SpriteImage::kDiceAtlas));
}

TEST_F(SpriteImageTest, Buttons) {
    engine::ControlButton* button = engine::ControlButton::create();
    SetMiniButton(button, 1, "Info");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Normal)),
              "UI_popup_info_player_tab_02.png");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Disabled)),
              "UI_popup_info_player_tab_02.png");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Highlighted)),
              "UI_popup_info_player_tab_02_t.png");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Highlighted), "Info");
    SetControlButton(button, 4, "No");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Normal)),
              "UI_button_no.png");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Highlighted)),
              "UI_button_no_t.png");
    SetControlButton(button, 0, "OK");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Normal)),
              "UI_button_ok_01.png");
    EXPECT_EQ(displayedFrameName(button->getBackgroundSpriteForState(engine::ControlState::Highlighted)),
              "UI_button_ok_01_t.png");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Disabled), "OK");
}

TEST_F(SpriteImageTest, ReturnedColours) {
    struct Case {
        const char* what;
        Color3B got;
        Color3B expected;
    };
    const Case cases[] = {
        {"hp 91", SetHPColor(91), {52, 228, 252}},
        {"hp 90", SetHPColor(90), {75, 253, 47}},
        {"hp 61", SetHPColor(61), {75, 253, 47}},
        {"hp 60", SetHPColor(60), {254, 234, 52}},
        {"hp 31", SetHPColor(31), {254, 234, 52}},
        {"hp 30", SetHPColor(30), {217, 59, 64}},
        {"hp 0", SetHPColor(0), {217, 59, 64}},
        {"hp -1", SetHPColor(-1), {0, 0, 0}},
        {"grade 0", GetGradeColor(0), {0, 0, 0}},
        {"grade 1", GetGradeColor(1), {255, 255, 255}},
        {"grade 3", GetGradeColor(3), {255, 255, 255}},
        {"grade 4", GetGradeColor(4), {255, 247, 133}},
        {"grade 7", GetGradeColor(7), {255, 247, 133}},
        {"grade 8", GetGradeColor(8), {0, 0, 0}},
        {"nation 0", SetCountryColor(0), {255, 255, 255}},
        {"nation 1", SetCountryColor(1), {75, 253, 47}},
        {"nation 2", SetCountryColor(2), {52, 228, 252}},
        {"nation 3", SetCountryColor(3), {217, 59, 64}},
        {"nation 4", SetCountryColor(4), {254, 234, 52}},
        {"nation 5", SetCountryColor(5), {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(SpriteImageTest, NodeColours) {
    const Color3B untouched(9, 9, 9);
    struct Case {
        const char* what;
        std::function<void(engine::Node*)> call;
        Color3B expected;
    };
    const _ITEMCOLOR_DATA* coin = DataManager::Instance()->GetTable<ItemColorData>("item_color")->GetData(1);
    ASSERT_NE(coin, nullptr);
    const Color3B coinText(coin->values[0], coin->values[1], coin->values[2]);
    const Color3B coinButton(coin->values[3], coin->values[4], coin->values[5]);
    const Case cases[] = {
        {"layer 0",
         [](engine::Node* n) { SetLayerColor(static_cast<engine::LayerColor*>(n), 0); },
         {181, 26, 0}},
        {"layer 3",
         [](engine::Node* n) { SetLayerColor(static_cast<engine::LayerColor*>(n), 3); },
         {60, 100, 0}},
        {"layer 4",
         [](engine::Node* n) { SetLayerColor(static_cast<engine::LayerColor*>(n), 4); },
         {255, 255, 255}},
        {"text 0", [](engine::Node* n) { SetTextColor(static_cast<engine::Label*>(n), 0); }, {255, 80, 80}},
        {"text 3", [](engine::Node* n) { SetTextColor(static_cast<engine::Label*>(n), 3); }, {66, 230, 21}},
        {"text 4", [](engine::Node* n) { SetTextColor(static_cast<engine::Label*>(n), 4); }, untouched},
        {"text -1", [](engine::Node* n) { SetTextColor(static_cast<engine::Label*>(n), -1); }, untouched},
        {"sprite 1", [](engine::Node* n) { SetSpriteColor(static_cast<Sprite*>(n), 1); }, {27, 200, 255}},
        {"gauge 2", [](engine::Node* n) { SetHPGauge(static_cast<Sprite*>(n), 2); }, {242, 210, 29}},
        {"gauge 4", [](engine::Node* n) { SetHPGauge(static_cast<Sprite*>(n), 4); }, untouched},
        {"item text coin", [](engine::Node* n) { SetItemColor(static_cast<engine::Label*>(n), 1); },
         coinText},
        {"item font coin", [](engine::Node* n) { SetItemBMFontColor(static_cast<engine::Label*>(n), 1); },
         coinText},
        {"item button coin", [](engine::Node* n) { SetItemButtonColor(static_cast<Sprite*>(n), 1); },
         coinButton},
        {"item text 26", [](engine::Node* n) { SetItemColor(static_cast<engine::Label*>(n), 26); },
         untouched},
        {"item button 26", [](engine::Node* n) { SetItemButtonColor(static_cast<Sprite*>(n), 26); },
         untouched},
        {"money coin", [](engine::Node* n) { SetGameMoneyColor(n, 1); }, coinText},
    };
    for (const Case& c : cases) {
        engine::Node* node = nullptr;
        const std::string what = c.what;
        if (what.rfind("layer", 0) == 0) {
            node = engine::LayerColor::create();
        } else if (what.rfind("text", 0) == 0 || what.rfind("item text", 0) == 0 ||
                   what.rfind("item font", 0) == 0) {
            node = engine::Label::createWithSystemFont("x", "Helvetica", 12);
        } else {
            node = Fresh();
        }
        node->setColor(untouched);
        c.call(node);
        EXPECT_EQ(node->getColor(), c.expected) << c.what;
    }
    // Kind 26 reads its row for the money colour: the style-D lookup falls back to the first row.
    const _ITEMCOLOR_DATA* none = DataManager::Instance()->GetTable<ItemColorData>("item_color")->GetData(26);
    ASSERT_NE(none, nullptr);
    engine::Node* node = engine::Node::create();
    node->setColor(untouched);
    SetGameMoneyColor(node, 26);
    EXPECT_EQ(node->getColor(), Color3B(none->values[0], none->values[1], none->values[2]));
}

TEST_F(SpriteImageTest, GapArrow) {
    struct Case {
        int gap;
        bool visible;
        const char* text;
        Color3B color;
    };
    const Case cases[] = {{0, false, "-", {9, 9, 9}},        {-3, true, "-03", {255, 0, 0}},
                          {7, true, "+07", {0, 255, 0}},     {12, true, "+12", {0, 255, 0}},
                          {-120, true, "-120", {255, 0, 0}}, {INT_MIN, true, "-2147483648", {255, 0, 0}}};
    for (const Case& c : cases) {
        engine::Label* label = engine::Label::createWithSystemFont("", "Helvetica", 12);
        label->setVisible(!c.visible);
        label->setColor(Color3B(9, 9, 9));
        SetGapArrowImage(label, c.gap);
        EXPECT_EQ(label->isVisible(), c.visible) << c.gap;
        EXPECT_EQ(label->getString(), c.text) << c.gap;
        EXPECT_EQ(label->getColor(), c.color) << c.gap;
    }
}

TEST_F(SpriteImageTest, GlowByLevel) {
    struct Case {
        int level;
        bool glows;
        Color3B color;
        int opacity;
    };
    const Case cases[] = {
        {5, false, {9, 9, 9}, 50},      {6, true, {0, 255, 255}, 100}, {9, true, {0, 255, 255}, 100},
        {10, true, {0, 255, 0}, 130},   {12, true, {0, 255, 0}, 130},  {13, true, {255, 180, 0}, 200},
        {14, true, {255, 180, 0}, 200}, {15, true, {215, 0, 0}, 255},  {40, true, {215, 0, 0}, 255},
    };
    for (const Case& c : cases) {
        engine::Node* node = engine::Node::create();
        Sprite* sprite = Fresh();
        Sprite* second = Fresh();
        for (Sprite* s : {sprite, second}) {
            s->setColor(Color3B(9, 9, 9));
            s->setOpacity(50);
        }
        node->setVisible(false);
        SetGlowImage(node, sprite, c.level);
        EXPECT_EQ(node->isVisible(), c.glows) << c.level;
        EXPECT_EQ(sprite->getColor(), c.color) << c.level;
        EXPECT_EQ(sprite->getOpacity(), c.opacity) << c.level;

        sprite->setColor(Color3B(9, 9, 9));
        sprite->setOpacity(50);
        sprite->setVisible(false);
        EXPECT_EQ(SetGlowImage(sprite, second, c.level), c.glows) << c.level;
        EXPECT_EQ(sprite->isVisible(), c.glows);
        EXPECT_EQ(second->isVisible(), c.glows);
        EXPECT_EQ(sprite->getColor(), c.color) << c.level;
        EXPECT_EQ(second->getColor(), Color3B(9, 9, 9)) << "only the first sprite glows";
    }
}

TEST_F(SpriteImageTest, NullNodesAreIgnored) {
    SetGeneralRageFrame(nullptr, true);
    SetDeltaGageImage(nullptr, 0);
    SetNationalFlagImage(nullptr, "kr");
    SetEmblemImage(nullptr, 0, true);
    SetGapArrowImage(nullptr, 3);
    SetGlowImage(static_cast<engine::Node*>(nullptr), nullptr, 9);
    EXPECT_FALSE(SetGlowImage(static_cast<Sprite*>(nullptr), nullptr, 3));
    SetIngameDiceImage(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr, 1);
    EXPECT_EQ(SetMoveOptionDice(nullptr, 0, 1), 1);
}

}  // namespace

namespace {

// The shipped atlases hold every frame the table-driven setters ask for over the whole sample set.
TEST_F(SpriteImageTest, AtlasesCoverTheSampleData) {
    DataManager* data = DataManager::Instance();
    const auto* lords = data->GetTable<LordData>("lord");
    const auto* cups = data->GetTable<CupData>("cup");
    const auto* dice = data->GetTable<FortuneDiceData>("fortunedice");
    const auto* emblems = data->GetTable<EmblemData>("emblem");
    ASSERT_TRUE(lords && cups && dice && emblems);
    engine::testing::FrameLookupRecorder recorder;
    Sprite* s = Fresh();
    std::array<Sprite*, 6> parts{};
    for (auto& p : parts)
        p = Fresh();
    for (std::size_t id = 1; id <= lords->GetContainer().size(); ++id) {
        const int lord = static_cast<int>(id);
        SetLordImage(s, lord);
        for (int pose = 0; pose < 3; ++pose) {
            SetAvatarClothImage(s, lord, pose);
            for (int c = 0; c < 4; ++c) {
                SetAvatarImage(s, lord, c, pose);
                SetAvatar3DImage(s, s, parts, parts, lord, c, pose);
            }
        }
        for (int c = 0; c < 4; ++c)
            SetAvatarImageEmoticon(s, lord, c, 0);
        SetCharacterUpgradeSet(engine::Node::create(), s, s, lord);
        const std::string& res = lords->GetData(lord)->resourceName;
        for (const int style : {0, 1, 2})
            SetGeneralImage(s, style, res);
        SetLordDeckImage(s, s, s, res, lords->GetData(lord)->grade);
        SetMultiResultAvatar(s, s, res);
    }
    for (std::size_t id = 1; id <= cups->GetContainer().size(); ++id) {
        const int cup = static_cast<int>(id);
        SetShopCupImage(s, cup);
        for (int n = 1; n <= 3; ++n)
            SetCupImage(s, cup, n);
        const int number = cups->GetData(cup)->imageNumber;
        SetCupItemImage(s, number);
        SetCupImage(s, number);
        SetIngameDiceImage(engine::ControlButton::create(), s, s, s, s, s, number, s, s, 1);
    }
    for (std::size_t id = 1; id <= dice->GetContainer().size(); ++id) {
        const int die = static_cast<int>(id);
        SetShopDiceImage(s, die);
        for (int face = 0; face < 6; ++face) {
            if (dice->GetData(die)->faceKind[face] == 1 && dice->GetData(die)->faceValue[face] > 6) continue;
            SetMoveOptionDice(s, face, die);
        }
        for (int face = 1; face <= 6; ++face) {
            SetDiceImage(s, face, false, die);
            SetDiceImage(s, face, true, die);
        }
        SetDiceItemImage(s, die, 0);
        SetDiceItemImage(s, die, 1);
    }
    for (std::size_t id = 1; id <= emblems->GetContainer().size(); ++id) {
        SetEmblemImage(s, static_cast<int>(id), false);
    }
    for (int product = 1; product <= 3; ++product)
        SetLobbyDiceImage(s, product);
    EXPECT_TRUE(recorder.missing().empty())
        << "first missing frame: " << (recorder.missing().empty() ? "" : recorder.missing().front());
    EXPECT_GT(recorder.names().size(), 1000u);
}

}  // namespace
