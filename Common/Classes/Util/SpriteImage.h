// Sprite-image setters: the one place where a game id, a kind, a seat colour or a number becomes an
// atlas frame name or a colour. Free functions without state.
//
// Rules shared by every setter unless its comment says otherwise:
//  1. The frame name is built from fixed pieces and the arguments, then looked up in the shared
//     sprite-frame cache (the screens load their atlases first; only SetMoveOptionDice loads one).
//  2. A found frame re-initialises the node (anchor back to the centre, colour white, opacity 255).
//     A missing frame leaves the node exactly as it was.
//  3. "Keeps anchor" (opacity, scale, colour, position): read before step 2, set back after it.
//     "Anchor (x, y)": set after the frame is put on.
//  4. "Shown": made visible before the frame is set. "Hidden": made invisible, nothing else.
//  5. An argument outside the listed values leaves the name empty or without its ending, so no frame
//     is found and the node is unchanged (unless the setter hides).
// A null node is ignored. Colour indexes c are seat colours 0 red, 1 blue, 2 yellow, 3 green.
// Table-driven setters read the loaded game tables ("lord" column 22 resource name, "cup" column 5,
// "shop" column 15, "fortunedice" column 19 and faces, "emblem" column 2, "item_color"); with the
// table missing they do nothing.
// GL thread only.
#pragma once

#include <array>
#include <string>

#include "Engine/Base/Geometry.h"

namespace engine {
class ControlButton;
class Label;
class LayerColor;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace SpriteImage {
// The atlas SetMoveOptionDice loads when its frame is missing.
constexpr const char* kDiceAtlas = "common/Atlas/dice_set.plist";
}  // namespace SpriteImage

// --- cards, generals and lords ---------------------------------------------------------------------
// true "card_general_frame.png", false "card_general_frame_1.png".
void SetGeneralRageFrame(engine::Sprite* sprite, bool rage);
// Class 1-4: "card_gen_lv_c/b/a/s.png" and "card_general_bg_c/b/a/s.png"; each sprite set on its own.
void SetGeneralClassImage(engine::Sprite* classSprite, engine::Sprite* background, int generalClass);
// Class 1-3: "card_gen_lv_c/b/a.png"; keeps anchor.
void SetOnlyClassImage(engine::Sprite* sprite, int generalClass);
// Nation 1-4: "card_gen_na_chock/we/oh/nutral.png".
void SetGeneralNationImage(engine::Sprite* sprite, int nation);
// Nation 1-4: "icon_general_chock/we/oh/nu.png".
void SetCountryIcon(engine::Sprite* sprite, int nation);
// EAbilityIconType 1 "button_general_health.png", 2 "..._power.png", 3 "..._intel.png".
void SetStatusIcon(engine::Sprite* sprite, int iconType);
// Style 0 "UI_char_" + res, 1 "UI_sin_char_" + res, 2 "UI_char_2_" + res, + ".png"; keeps anchor; an
// empty res changes nothing.
void SetGeneralImage(engine::Sprite* sprite, int style, const std::string& res);
// "UI_char_2_" + res + 0 "_01.png", 1 "_02.png", 3 "_05.png", 4 "_04.png", 5 "_06.png"; keeps anchor.
void SetGeneralFaceImage(engine::Sprite* sprite, int expression, const std::string& res);
// The frame "UI_char_2_" + res + ".png", or null.
engine::SpriteFrame* SetGeneralSprite(const std::string& res);
// The frame "UI_char_2_" + res + "_02.png", or null.
engine::SpriteFrame* SetGeneralTiredSprite(const std::string& res);
// Face: SetGeneralImage style 2; background "card_bg_" + grade; border "card_frame_" + grade; each
// keeps its own anchor.
void SetLordDeckImage(engine::Sprite* face, engine::Sprite* background, engine::Sprite* border,
                      const std::string& res, int grade);
// "ingame_char_" + lord column 22 + ".png"; keeps anchor.
void SetLordImage(engine::Sprite* sprite, int lordId);
// Lords of grade 4 or less, and unique id 11: the container is hidden. Otherwise it is shown and the
// sprites get "char_up_" + column 22 + "_01.png" / "_02.png", keeping position and anchor.
void SetCharacterUpgradeSet(engine::Node* container, engine::Sprite* first, engine::Sprite* second,
                            int lordId);
// The same condition; each sprite is re-initialised with a band of its frame, height high, centred
// vertically in the frame (nothing saved or restored).
void SetCharacterUpgradeSet(engine::Node* container, engine::Sprite* first, engine::Sprite* second,
                            int lordId, float height);
// Body "ingame_char_" + res + ".png", costume "ingame_char_" + res + "_up_01.png"; each keeps scale and
// anchor.
void SetMultiResultAvatar(engine::Sprite* body, engine::Sprite* costume, const std::string& res);
// true "lobby_load_jin_unlock.png", false "lobby_load_jin_lock.png".
void SetThumbnailPromoteImage(engine::Sprite* sprite, bool unlocked);
// true "card_increase_bg_card_gn_result.png", false "card_increase_bg_card_gn.png".
void SetGeneralPromoteSlot(engine::Sprite* sprite, bool result);
// "card_change_thumbnail_" + n + ".png".
void SetThumbnailImage(engine::Sprite* sprite, int n);
// "lobby_book_title_%02d.png" and "lobby_book_bot_%02d.png" with the grade.
void SetLordGradeForShelf(engine::Sprite* title, engine::Sprite* bottom, int grade);
// "lobby_deck_load_flag_" + n + ".png".
void SetLordFlagImage(engine::Sprite* sprite, int n);
// "icon_skill_" + name + ".png".
void SetPassiveSkill(engine::Sprite* sprite, const std::string& name);
// name + ".png".
void SetWeapon(engine::Sprite* sprite, const std::string& name);

// --- board figures and seat markers ----------------------------------------------------------------
// "ingame_char_" + col 22 + "_color" + (c + 1) + "_" + m + ".png", m "03", "02", "01" for pose 0, 1, 2
// (empty otherwise); anchor (0.5, 0).
void SetAvatarImage(engine::Sprite* sprite, int lordId, int c, int pose);
// "ingame_char_" + col 22 + "_up_" + m + ".png"; anchor (0.5, 0).
void SetAvatarClothImage(engine::Sprite* sprite, int lordId, int pose);
// "in_char_" + col 22 + "_color" + (c + 1) + "_01_0" + (n + 1) + ".png"; anchor (0.5, 0.2).
void SetAvatarImageEmoticon(engine::Sprite* sprite, int lordId, int c, int n);
// Poses 0 and 1: body sprite i gets "in_char_" + col 22 + "_color" + (c + 1) + "_" + m + "_0" + k and
// costume sprite i "in_char_%s_up_%s_%.2d.png", k = 0, 1, 2, 4, 5, 6. Every pose: base
// "in_char_..._" + m + "_00.png", costume "in_char_" + col 22 + "_up_" + m + "_00.png". Anchors
// (0.5, 0.2).
void SetAvatar3DImage(engine::Sprite* base, engine::Sprite* costume,
                      const std::array<engine::Sprite*, 6>& bodies,
                      const std::array<engine::Sprite*, 6>& costumes, int lordId, int c, int pose);
// "frame_util_arrow_ingame_0" + (c + 1) + ".png"; anchor (0.5, 0).
void SetArrowColorImage(engine::Sprite* sprite, int c);
// focused "ingame_focus_eff_0" + (c + 1), else "ingame_focus_bg_0" + (c + 1); keeps opacity, anchor.
void SetShadowImage(engine::Sprite* sprite, int c, bool focused);
// "ingame_focus_fire_0" + (c + 1) + ".png"; keeps opacity and anchor.
void SetAvatarReadyFireImage(engine::Sprite* sprite, int c);
// "ingame_flag_color%d_%.2d.png" with c + 1 and n + 1; keeps opacity and anchor.
void SetFlagImage(engine::Sprite* sprite, int c, int n);
// "UI_ingame_box_icon_" + %.2d n + ".png"; keeps anchor.
void SetTreasureChestIcon(engine::Sprite* sprite, int n);

// --- dice, cups and move numbers -------------------------------------------------------------------
// The roll control: button backgrounds "button_battle_red.png" (normal, disabled) and
// "button_battle_red_on.png" (highlighted); gauges "UI_game_gage_%.2d.png" / "UI_game_gage_bg_%.2d.png"
// (keep anchor); cups "UI_game_cup%d_01/02/03.png"; dice "UI_game_dice%.2d_01.png" and "..._06.png".
void SetIngameDiceImage(engine::ControlButton* roll, engine::Sprite* gauge, engine::Sprite* gaugeBackground,
                        engine::Sprite* cup1, engine::Sprite* cup2, engine::Sprite* cup3, int cupNumber,
                        engine::Sprite* dice1, engine::Sprite* dice2, int diceNumber);
// "UI_game_cup" + n + "_01.png"; n 0 nothing; keeps anchor.
void SetCupItemImage(engine::Sprite* sprite, int n);
// "UI_game_cup" + n + "_02.png"; n 0 nothing; keeps anchor.
void SetCupImage(engine::Sprite* sprite, int n);
// "UI_game_cup%d_%.2d.png" with the cup's column 5 and n.
void SetCupImage(engine::Sprite* sprite, int cupId, int n);
// "UI_dice" + %.2d n + "_01.png" for image kind 0, "_02.png" otherwise; n 0 nothing.
void SetDiceItemImage(engine::Sprite* sprite, int n, int imageKind);
// "UI_game_dice" + %.2d set + "_%.2d.png" with the face (face + 6 highlighted); face 0 nothing.
void SetDiceImage(engine::Sprite* sprite, int face, bool highlighted, int diceSet);
// "UI_game_num_" + n + ".png" for n 0-9; keeps opacity, anchor and colour.
void SetMoveCountNumber(engine::Sprite* sprite, int n);
// "UI_game_num_plus.png" / "UI_game_num_minus.png".
void SetSignIcon(engine::Sprite* sprite, bool plus);
// The "shop" row of shop kind 5 and the product: column 15 + ".png".
void SetLobbyDiceImage(engine::Sprite* sprite, int productId);
// "lobby_shop_cup_%.2d.png" with the cup's column 5; id 0 nothing; keeps anchor and scale.
void SetShopCupImage(engine::Sprite* sprite, int cupId);
// Id 1 "lobby_shop_cup_dis.png" (keeps anchor and scale); others SetShopCupImage.
void SetInGameUICupImage(engine::Sprite* sprite, int cupId);
// The "fortunedice" row's column 19 + ".png"; keeps anchor and scale.
void SetShopDiceImage(engine::Sprite* sprite, int diceId);
// Id 1 "lobby_shop_dice_dis.png" (keeps anchor and scale); others SetShopDiceImage.
void SetInGameUIDiceImage(engine::Sprite* sprite, int diceId);
// The face (index 0-5) of a fortune die: "UI_game_dice" + %.2d id + an ending by the face's kind;
// loads the dice atlas when the frame is missing; keeps opacity and anchor. Returns 0 for dice id 0,
// a missing row, a face index outside 0-5 or an unlisted kind (nothing changes), otherwise 1.
int SetMoveOptionDice(engine::Sprite* sprite, int faceIndex, int diceId);

// --- battle scene, fortresses, popups and buttons (i is 0-based) -------------------------------------
// EBattleGrade 0-4: "UI_sin_result_icon_s/a/b/c/f.png".
void SetGradeImage(engine::Sprite* sprite, int grade);
void SetResultMark(engine::Sprite* sprite, int i);                // "UI_sin_result_icon_" + (i + 1)
void SetTaxSoldierColor(engine::Sprite* sprite, int n);           // "UI_sin_battle_soidier%d_01.png"
void SetTaxSoldierMenghweckColor(engine::Sprite* sprite, int n);  // "UI_sin_battle_soidier%d_meng.png"
// Both setters above over count pairs (soldiers[i], then helmeted[i]); each name is looked up once.
void SetTaxSoldierColors(engine::Sprite* const* soldiers, engine::Sprite* const* helmeted, int count, int n);
void SetMiniBackSoldier(engine::Sprite* sprite, int i);        // "UI_sin_battle_soidier" + (i + 1) + "_back"
void SetMiniSoldierChangeHelm(engine::Sprite* sprite, int i);  // ... + (i + 1) + "_meng"
void SetMiniSoldier(engine::Sprite* sprite, int i, int m);     // ... + (i + 1) + "_0" + m
// helmet: "UI_sin_bg_soldier_0" + (i + 1) + "_meng_" + m, else "UI_sin_bg_soldier_0" + (i + 1) + "_" + m.
void SetSoldier(engine::Sprite* sprite, int i, int m, bool helmet);
void SetFlag(engine::Sprite* sprite, int i);             // "battle_castle_flag_0" + (i + 1); anchor (0.5, 0)
void SetFortressBGStyle(engine::Sprite* sprite, int i);  // "UI_sin_bg_0" + (i + 1)
void SetCastleStyle(engine::Sprite* sprite, int i);      // "UI_popup_info_castle_style_0" + (i + 1)
// "UI_cas_0" + (i + 1) + "_a" .. "_e" for size 0-4; keeps anchor.
void SetCastle(engine::Sprite* sprite, int i, int size);
// "icon_ingame_castle_1" .. "_4" for size 0-3, "icon_ingame_castle.png" for any other size.
void SetCastleType(engine::Sprite* sprite, int size);
void SetPopUpLargeBG(engine::Sprite* sprite, int i);  // "UI_popup_bg_0" + (i + 1)
void SetPopUpBG(engine::Sprite* sprite, int i);       // "UI_popup_info_castle_0" + (i + 1)
void SetWindowFrame(engine::Sprite* sprite, int i);   // "UI_sin_battle_board_payer_frame" + (i + 1)
// "UI_sin_horse_0" + n (n 9 or less) or "UI_sin_horse_" + n, then "_a.png" side 0, "_b.png" side 1.
void SetHorse(engine::Sprite* sprite, int n, int side);
// Backgrounds "UI_popup_info_player_tab_0" + (i + 1) + ".png" (normal, disabled) and "..._t.png"
// (highlighted); the title for the three states.
void SetMiniButton(engine::ControlButton* button, int i, const std::string& title);
// i 4: "UI_button_no.png" / "UI_button_no_t.png"; others "UI_button_ok_0" + (i + 1) + ".png" / "_t.png".
void SetControlButton(engine::ControlButton* button, int i, const std::string& title);

// --- icons, marks and rewards ----------------------------------------------------------------------
// Shown; delta >= 1 "frame_progress_bar_yellowgreen.png", <= -1 "frame_progress_bar_red.png"; keeps
// anchor; 0 hidden.
void SetDeltaGageImage(engine::Sprite* sprite, int delta);
// Shown; ECostType 0 coin, 1 cash, 4 jade, 9 peach ("icon_navi_*.png"); any other hidden.
void SetGameMoneyIcon(engine::Sprite* sprite, int costType);
// Shown; rank 1-5 "icon_label_1st.png" .. "icon_label_5th.png"; any other hidden.
void SetTopRankImage(engine::Sprite* sprite, int rank);
// GIFTTYPE 0 card, 1 general, 2 coin, 3 cash, 4 mandu, 5 jade, 8 exp, 12 glaze ("icon_reward_*.png").
void SetRewardIcon(engine::Sprite* sprite, int giftType);
void SetVipRewardIcon(engine::Sprite* sprite, const std::string& name);  // "icon_reward_" + name
void SetCubeImage(engine::Sprite* sprite, int n);                        // "icon_reward_cube_0" + n
void SetVipMark(engine::Sprite* sprite, const std::string& level);       // "icon_vip_0" + level
void SetEyeImage(engine::Sprite* sprite, const std::string& name);       // "UI_gamble_eye_" + name
// "fl_" + code + ".png", else "fl_default.png"; shown when either is found, hidden when both are
// missing.
void SetNationalFlagImage(engine::Sprite* sprite, const std::string& code);
void SetGradeSprite(engine::Sprite* sprite, const std::string& text);  // "UI_ingame_profile_star_" + text
// Shown first; id != 0: the "emblem" row's column 2 is the frame name; id 0: "lobby_rank_no.png", or
// hidden when hideWhenNone is set.
void SetEmblemImage(engine::Sprite* sprite, int emblemId, bool hideWhenNone);

// --- colours ---------------------------------------------------------------------------------------
// EPlayerColor 0 (181, 26, 0), 1 (0, 32, 99), 2 (205, 136, 16), 3 (60, 100, 0), other white.
void SetLayerColor(engine::LayerColor* layer, int color);
// 0 (255, 80, 80), 1 (27, 200, 255), 2 (242, 210, 29), 3 (66, 230, 21); other values nothing.
void SetTextColor(engine::Label* label, int color);
void SetSpriteColor(engine::Sprite* sprite, int color);
void SetHPGauge(engine::Sprite* sprite, int index);
// Above 90 (52, 228, 252); 61-90 (75, 253, 47); 31-60 (254, 234, 52); 0-30 (217, 59, 64); negative black.
engine::Color3B SetHPColor(int percent);
// "UI_popup_info_player_gage_02.png" 61-90, "_03" 31-60, "_04" 0-30, "_01" above 90 or negative.
engine::SpriteFrame* SetHPSprite(int percent);
// 1-3 white; 4-7 (255, 247, 133); other black.
engine::Color3B GetGradeColor(int grade);
// Nation 1 (75, 253, 47), 2 (52, 228, 252), 3 (217, 59, 64), 4 (254, 234, 52); other white.
engine::Color3B SetCountryColor(int nation);
// "item_color" columns 4-6 of the kind; kind 26 nothing.
void SetItemButtonColor(engine::Sprite* sprite, int itemColorType);
// "item_color" columns 1-3; kind 26 nothing.
void SetItemColor(engine::Label* label, int itemColorType);
void SetItemBMFontColor(engine::Label* label, int itemColorType);
// "item_color" columns 1-3, kind 26 included.
void SetGameMoneyColor(engine::Node* node, int itemColorType);
// Gap 0: hidden, text "-"; above 0: shown, green, "+" and the gap as "%0.2d"; below 0: shown, red,
// "-" and the magnitude as "%0.2d".
void SetGapArrowImage(engine::Label* label, int gap);
// The node is shown; level 5 or less hides it; otherwise the sprite gets the glow of the level:
// 6-9 (0, 255, 255) opacity 100; 10-12 (0, 255, 0) 130; 13-14 (255, 180, 0) 200; 15+ (215, 0, 0) 255.
void SetGlowImage(engine::Node* node, engine::Sprite* sprite, int level);
// Both shown; level 5 or less hides both and returns false; otherwise the first gets the glow and the
// call returns true.
bool SetGlowImage(engine::Sprite* sprite, engine::Sprite* second, int level);
