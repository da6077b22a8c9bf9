/*
 * Turns game values such as ids, classes, seats, levels and percentages into frame names or
 * colours, and applies them to sprites, labels, buttons and nodes. Most setters build a name, look
 * it up in the shared sprite frame cache and re-initialise the sprite with the frame found,
 * restoring the properties chosen by the Keep flags. When no frame is found the sprite keeps its
 * current picture. Setters that need table data fetch the row through DataManager on each call and
 * return early when it is missing. Atlases must be in the cache beforehand; only SetMoveOptionDice
 * asks the cache to load one.
 */
#include "Common/Classes/Util/SpriteImage.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Thread.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

using engine::Color3B;
using engine::ControlState;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Vec2;

namespace {

// What a setter keeps across re-initialisation (rule 3).
enum Keep : unsigned {
    // The flags are single bits, combined with |. A property whose flag is absent is left as
    // initWithSpriteFrame sets it.
    kKeepNothing = 0,
    kKeepAnchor = 1u << 0,
    kKeepOpacity = 1u << 1,
    kKeepScale = 1u << 2,
    kKeepColor = 1u << 3,
    kKeepPosition = 1u << 4,
};

// An empty name stands for "no picture for this value", the answer Pick gives outside its list. It
// becomes null here without a cache lookup, so callers can pass the result of Pick on unchecked.
SpriteFrame* FindFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

// Rules 2-3 for a frame already looked up: puts it on the sprite, keeping what `keep` says. False
// when the sprite or the frame is null (the sprite is then unchanged).
bool PutFrame(Sprite* sprite, SpriteFrame* frame, unsigned keep = kKeepNothing) {
    // Asserted before the null tests, so a call from the wrong thread is noticed even when the
    // frame is missing.
    ENGINE_ASSERT_GL_THREAD();
    if (sprite == nullptr || frame == nullptr) return false;
    // All five properties are read before the re-initialisation. Read afterwards, they would be
    // the values the sprite was reset to, and the flags below would restore nothing.
    const Vec2 anchor = sprite->getAnchorPoint();
    const std::uint8_t opacity = sprite->getOpacity();
    const float scaleX = sprite->getScaleX();
    const float scaleY = sprite->getScaleY();
    const Color3B color = sprite->getColor();
    const Vec2 position = sprite->getPosition();
    sprite->initWithSpriteFrame(frame);
    if (keep & kKeepAnchor) sprite->setAnchorPoint(anchor);
    if (keep & kKeepOpacity) sprite->setOpacity(opacity);
    // Both axes are restored separately, so a sprite that is mirrored or stretched along one axis
    // stays so.
    if (keep & kKeepScale) sprite->setScale(scaleX, scaleY);
    if (keep & kKeepColor) sprite->setColor(color);
    if (keep & kKeepPosition) sprite->setPosition(position);
    return true;
}

// Rules 1-3: puts the named frame on the sprite. The name is only looked up for a sprite.
bool Put(Sprite* sprite, const std::string& name, unsigned keep = kKeepNothing) {
    if (sprite == nullptr) return false;
    return PutFrame(sprite, FindFrame(name), keep);
}

// printf's "%d" and "%.2d" of n, appended.
void AppendNumber(std::string& out, int n) {
    // Sixteen characters are enough for the ten digits of the largest 32-bit magnitude; the sign
    // goes straight to the output.
    char digits[16];
    // The negation is done in unsigned arithmetic because -n would overflow for the smallest int.
    // For -2147483648 this gives 2147483648.
    unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    int length = 0;
    // The digits come out lowest first and are appended in reverse below. The test is at the end
    // so that 0 still yields one digit.
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) out += '-';
    while (length > 0)
        out += digits[--length];
}

// The padding counts digits and not the sign, as a printf precision does: 7 gives "07", -7 gives
// "-07" and 12 gives "12". Only magnitudes below ten need it, so the rest goes to AppendNumber.
void AppendTwoDigits(std::string& out, int n) {
    if (n > -10 && n < 10) {
        if (n < 0) out += '-';
        out += '0';
        out += static_cast<char>('0' + (n < 0 ? -n : n));
        return;
    }
    AppendNumber(out, n);
}

// head + number + tail, the number by `append`.
std::string Name(const char* head, int n, const char* tail,
                 void (*append)(std::string&, int) = AppendNumber) {
    std::string name(head);
    append(name, n);
    name += tail;
    return name;
}

// Puts the frame and then sets the anchor (rule 3, "Anchor (x, y)").
bool PutWithAnchor(Sprite* sprite, const std::string& name, const Vec2& anchor) {
    // The anchor is set after the frame because the re-initialisation could replace it. When the
    // frame is missing the anchor is left alone too, so the old picture does not shift.
    if (!Put(sprite, name)) return false;
    sprite->setAnchorPoint(anchor);
    return true;
}

std::string Num(int n) {
    return IntToString(n);
}

// One of a fixed list of pieces by a 0- or 1-based value; "" outside it.
template <std::size_t N>
std::string Pick(const char* const (&pieces)[N], int value, int first) {
    // Widened before the subtraction, so that no int can overflow and land inside the list. With
    // first = 1, value 3 gives pieces[2], while 0 gives index -1 and so "".
    const long long i = static_cast<long long>(value) - first;
    if (i < 0 || i >= static_cast<long long>(N)) return std::string();
    return pieces[i];
}

template <typename Table>
const Table* GetTable(const char* name) {
    return DataManager::Instance()->GetTable<Table>(name);
}

// Null means either that the table is unavailable or that it has no such row, so callers need a
// single test. The three lookups below follow the same pattern.
const _LORD_DATA* LordRow(int lordId) {
    const LordData* table = GetTable<LordData>("lord");
    return table == nullptr ? nullptr : table->GetData(lordId);
}

const _CUP_DATA* CupRow(int cupId) {
    const CupData* table = GetTable<CupData>("cup");
    return table == nullptr ? nullptr : table->GetData(cupId);
}

const _FORTUNEDICE_DATA* DiceRow(int diceId) {
    const FortuneDiceData* table = GetTable<FortuneDiceData>("fortunedice");
    return table == nullptr ? nullptr : table->GetData(diceId);
}

const _ITEMCOLOR_DATA* ItemColorRow(int kind) {
    const ItemColorData* table = GetTable<ItemColorData>("item_color");
    return table == nullptr ? nullptr : table->GetData(kind);
}

// The pose piece of the avatar frames: "03", "02", "01" for poses 0, 1, 2; "" otherwise.
std::string PosePiece(int pose) {
    static const char* const kPieces[] = {"03", "02", "01"};
    return Pick(kPieces, pose, 0);
}

// Reads three consecutive values of the row as red, green and blue. The callers start at 0 for
// text and at 3 for buttons, so a row must hold at least six values.
Color3B ItemColor(const _ITEMCOLOR_DATA& row, int firstValue) {
    const auto channel = [&](int i) {
        const int v = row.values[firstValue + i];
        // Clamped before narrowing to eight bits; otherwise a table value of 300 would wrap round
        // to 44.
        return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return Color3B(channel(0), channel(1), channel(2));
}

// The item colour type for which SetItemButtonColor and SetItemColor leave the current colour
// alone.
constexpr int kItemColorNone = 26;
constexpr int kShopKindDice = 5;

// Seat colours of texts, sprites and HP gauges.
bool SeatTextColor(int c, Color3B& out) {
    static constexpr Color3B kColors[4] = {{255, 80, 80}, {27, 200, 255}, {242, 210, 29}, {66, 230, 21}};
    // The colour is written only on success, so callers must test the result before using it.
    if (c < 0 || c > 3) return false;
    out = kColors[c];
    return true;
}

// The glow of a general's level, or false for level 5 or less.
bool GlowOf(int level, Color3B& color, std::uint8_t& opacity) {
    // The bands are 6 to 9, 10 to 12, 13 to 14, and 15 and up, each test relying on the earlier
    // ones having failed. Opacity rises with the band from 100 to 255. On false neither output is
    // written.
    if (level <= 5) return false;
    if (level <= 9) {
        color = Color3B(0, 255, 255);
        opacity = 100;
    } else if (level <= 12) {
        color = Color3B(0, 255, 0);
        opacity = 130;
    } else if (level <= 14) {
        color = Color3B(255, 180, 0);
        opacity = 200;
    } else {
        color = Color3B(215, 0, 0);
        opacity = 255;
    }
    return true;
}

// The two frames are looked up independently, so a missing one leaves its own states as they were
// while the other is still applied. The disabled state shares the normal frame.
void SetButtonFrames(engine::ControlButton* button, const std::string& normal,
                     const std::string& highlighted) {
    if (button == nullptr) return;
    if (SpriteFrame* frame = FindFrame(normal)) {
        button->setBackgroundSpriteFrameForState(frame, ControlState::Normal);
        button->setBackgroundSpriteFrameForState(frame, ControlState::Disabled);
    }
    if (SpriteFrame* frame = FindFrame(highlighted)) {
        button->setBackgroundSpriteFrameForState(frame, ControlState::Highlighted);
    }
}

// The same title goes to all three states, so the text stays the same when the button is pressed
// or disabled.
void SetButtonTitle(engine::ControlButton* button, const std::string& title) {
    if (button == nullptr) return;
    button->setTitleForState(title, ControlState::Normal);
    button->setTitleForState(title, ControlState::Highlighted);
    button->setTitleForState(title, ControlState::Disabled);
}

}  // namespace

// --- cards, generals and lords ---------------------------------------------------------------------

void SetGeneralRageFrame(Sprite* sprite, bool rage) {
    Put(sprite, rage ? "card_general_frame.png" : "card_general_frame_1.png");
}

// Classes run from 1 to 4, for c, b, a and s. Either sprite may be null without affecting the
// other, and a class outside the range leaves both as they are.
void SetGeneralClassImage(Sprite* classSprite, Sprite* background, int generalClass) {
    static const char* const kClass[] = {"card_gen_lv_c.png", "card_gen_lv_b.png", "card_gen_lv_a.png",
                                         "card_gen_lv_s.png"};
    static const char* const kBackground[] = {"card_general_bg_c.png", "card_general_bg_b.png",
                                              "card_general_bg_a.png", "card_general_bg_s.png"};
    Put(classSprite, Pick(kClass, generalClass, 1));
    Put(background, Pick(kBackground, generalClass, 1));
}

// The list ends at class 3, so class 4 leaves the sprite unchanged here, unlike in
// SetGeneralClassImage. The anchor is kept here, which that function does not do.
void SetOnlyClassImage(Sprite* sprite, int generalClass) {
    static const char* const kClass[] = {"card_gen_lv_c.png", "card_gen_lv_b.png", "card_gen_lv_a.png"};
    Put(sprite, Pick(kClass, generalClass, 1), kKeepAnchor);
}

void SetGeneralNationImage(Sprite* sprite, int nation) {
    static const char* const kNation[] = {"card_gen_na_chock.png", "card_gen_na_we.png", "card_gen_na_oh.png",
                                          "card_gen_na_nutral.png"};
    Put(sprite, Pick(kNation, nation, 1));
}

void SetCountryIcon(Sprite* sprite, int nation) {
    static const char* const kNation[] = {"icon_general_chock.png", "icon_general_we.png",
                                          "icon_general_oh.png", "icon_general_nu.png"};
    Put(sprite, Pick(kNation, nation, 1));
}

void SetStatusIcon(Sprite* sprite, int iconType) {
    static const char* const kIcon[] = {"button_general_health.png", "button_general_power.png",
                                        "button_general_intel.png"};
    Put(sprite, Pick(kIcon, iconType, 1));
}

void SetGeneralImage(Sprite* sprite, int style, const std::string& res) {
    if (res.empty()) return;
    static const char* const kPrefix[] = {"UI_char_", "UI_sin_char_", "UI_char_2_"};
    const std::string prefix = Pick(kPrefix, style, 0);
    // Pick gives "" for a style outside 0 to 2. Without this test the name would shrink to the
    // bare resource name plus ".png", which could match an unrelated frame.
    if (prefix.empty()) return;
    Put(sprite, prefix + res + ".png", kKeepAnchor);
}

void SetGeneralFaceImage(Sprite* sprite, int expression, const std::string& res) {
    if (res.empty()) return;
    // The endings do not follow the index: expression 3 uses _05, 4 uses _04 and 5 uses _06. Keep
    // the order when adding entries.
    static const char* const kEnding[] = {"_01.png", "_02.png", "", "_05.png", "_04.png", "_06.png"};
    Put(sprite, "UI_char_2_" + res + Pick(kEnding, expression, 0), kKeepAnchor);
}

// Sets nothing in spite of its name: it returns the frame for the caller to place, or null when
// the cache has none. It builds the same name that SetGeneralImage builds for style 2.
SpriteFrame* SetGeneralSprite(const std::string& res) {
    return FindFrame("UI_char_2_" + res + ".png");
}

// Also only returns a frame. The "_02" ending is the one SetGeneralFaceImage uses for expression
// 1.
SpriteFrame* SetGeneralTiredSprite(const std::string& res) {
    return FindFrame("UI_char_2_" + res + "_02.png");
}

// An empty res leaves only the face unchanged; the background and border depend on the grade alone
// and are still put.
void SetLordDeckImage(Sprite* face, Sprite* background, Sprite* border, const std::string& res, int grade) {
    SetGeneralImage(face, 2, res);
    Put(background, "card_bg_" + Num(grade) + ".png", kKeepAnchor);
    Put(border, "card_frame_" + Num(grade) + ".png", kKeepAnchor);
}

void SetLordImage(Sprite* sprite, int lordId) {
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) return;
    Put(sprite, "ingame_char_" + lord->resourceName + ".png", kKeepAnchor);
}

namespace {

// The lords that have no upgrade art: grade 4 or less, or unique id 11. Null when the row is missing.
const _LORD_DATA* UpgradeLord(engine::Node* container, int lordId) {
    // Decides visibility as well as returning the row. With no row, the container stays as it was;
    // for a lord without upgrade art it is hidden; otherwise it is shown and the row returned.
    // Callers stop on null, so a null container also leaves their sprites untouched.
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr || container == nullptr) return nullptr;
    if (lord->grade <= 4 || lord->uniqueId == 11) {
        container->setVisible(false);
        return nullptr;
    }
    container->setVisible(true);
    return lord;
}

// Shows only a strip centred in the frame's texture rectangle. With a rectangle starting at y =
// 100 and 200 high, a height of 80 gives y = 100 + (200 - 80) * 0.5 = 160, so the strip covers 160
// to 240.
void PutBand(Sprite* sprite, const std::string& name, float height) {
    if (sprite == nullptr) return;
    SpriteFrame* frame = FindFrame(name);
    if (frame == nullptr) return;
    const engine::Rect& rect = frame->getRect();
    // A band taller than the frame would show its neighbours in the texture: the frame's own height then.
    height = std::min(height, rect.size.height);
    const engine::Rect band(rect.origin.x, rect.origin.y + (rect.size.height - height) * 0.5f,
                            rect.size.width, height);
    // Initialises from the texture directly instead of going through PutFrame, so no property of
    // the sprite is saved or restored.
    sprite->initWithTexture(frame->getTexture(), band, frame->isRotated());
}

}  // namespace

// Both layers keep the position and anchor they had, but scale, opacity and colour are not
// restored, so a caller that changes those must set them after this call.
void SetCharacterUpgradeSet(engine::Node* container, Sprite* first, Sprite* second, int lordId) {
    const _LORD_DATA* lord = UpgradeLord(container, lordId);
    if (lord == nullptr) return;
    const std::string base = "char_up_" + lord->resourceName;
    Put(first, base + "_01.png", kKeepPosition | kKeepAnchor);
    Put(second, base + "_02.png", kKeepPosition | kKeepAnchor);
}

// Uses the same lord test and names as the overload above, but each sprite gets a centred band of
// the given height. Position and anchor are not restored here.
void SetCharacterUpgradeSet(engine::Node* container, Sprite* first, Sprite* second, int lordId,
                            float height) {
    const _LORD_DATA* lord = UpgradeLord(container, lordId);
    if (lord == nullptr) return;
    const std::string base = "char_up_" + lord->resourceName;
    PutBand(first, base + "_01.png", height);
    PutBand(second, base + "_02.png", height);
}

// The costume is looked up separately. When a lord has no "_up_01" frame, that sprite keeps its
// former picture and visibility, which matters if the caller reuses it for another lord.
void SetMultiResultAvatar(Sprite* body, Sprite* costume, const std::string& res) {
    Put(body, "ingame_char_" + res + ".png", kKeepScale | kKeepAnchor);
    Put(costume, "ingame_char_" + res + "_up_01.png", kKeepScale | kKeepAnchor);
}

void SetThumbnailPromoteImage(Sprite* sprite, bool unlocked) {
    Put(sprite, unlocked ? "lobby_load_jin_unlock.png" : "lobby_load_jin_lock.png");
}

void SetGeneralPromoteSlot(Sprite* sprite, bool result) {
    Put(sprite, result ? "card_increase_bg_card_gn_result.png" : "card_increase_bg_card_gn.png");
}

void SetThumbnailImage(Sprite* sprite, int n) {
    Put(sprite, "card_change_thumbnail_" + Num(n) + ".png");
}

// The grade is padded to two digits, so grade 5 gives "lobby_book_title_05.png". The two sprites
// are set independently.
void SetLordGradeForShelf(Sprite* title, Sprite* bottom, int grade) {
    Put(title, FormatString("lobby_book_title_%02d.png", grade));
    Put(bottom, FormatString("lobby_book_bot_%02d.png", grade));
}

void SetLordFlagImage(Sprite* sprite, int n) {
    Put(sprite, "lobby_deck_load_flag_" + Num(n) + ".png");
}

void SetPassiveSkill(Sprite* sprite, const std::string& name) {
    Put(sprite, "icon_skill_" + name + ".png");
}

// The name is the whole stem of the frame; only the extension is added.
void SetWeapon(Sprite* sprite, const std::string& name) {
    Put(sprite, name + ".png");
}

// --- board figures and seat markers ----------------------------------------------------------------

void SetAvatarImage(Sprite* sprite, int lordId, int c, int pose) {
    // The seat c counts from 0 while the frame names count from 1, and PosePiece reverses the pose
    // order: c = 1 with pose 0 ends in "_color2_03.png". The anchor is the bottom centre, so the
    // figure stands on its position.
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) return;
    PutWithAnchor(
        sprite, "ingame_char_" + lord->resourceName + "_color" + Num(c + 1) + "_" + PosePiece(pose) + ".png",
        Vec2(0.5f, 0.0f));
}

// The costume name has no seat colour, so the seats share one picture. It uses the same pose piece
// and anchor as SetAvatarImage, which lets it lie over the body.
void SetAvatarClothImage(Sprite* sprite, int lordId, int pose) {
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) return;
    PutWithAnchor(sprite, "ingame_char_" + lord->resourceName + "_up_" + PosePiece(pose) + ".png",
                  Vec2(0.5f, 0.0f));
}

// The pose piece is fixed at "01", which is pose 2 in PosePiece. Both c and n count from 0: c = 0
// with n = 2 ends in "_color1_01_03.png". The leading zero is literal, so two digits hold only for
// n up to 8.
void SetAvatarImageEmoticon(Sprite* sprite, int lordId, int c, int n) {
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) return;
    PutWithAnchor(
        sprite, "in_char_" + lord->resourceName + "_color" + Num(c + 1) + "_" + "01_0" + Num(n + 1) + ".png",
        Vec2(0.5f, 0.2f));
}

void SetAvatar3DImage(Sprite* base, Sprite* costume, const std::array<Sprite*, 6>& bodies,
                      const std::array<Sprite*, 6>& costumes, int lordId, int c, int pose) {
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord == nullptr) return;
    // The anchor is a fifth of the way up, as in SetAvatarImageEmoticon. One value is shared by
    // the bases and the parts so that they stay aligned.
    const Vec2 anchor(0.5f, 0.2f);
    const std::string& res = lord->resourceName;
    const std::string m = PosePiece(pose);
    const std::string body = "in_char_" + res + "_color" + Num(c + 1) + "_" + m;
    // Only poses 0 and 1 touch the twelve part sprites. For pose 2 the parts keep their former
    // pictures and only the base and costume below change.
    if (pose == 0 || pose == 1) {
        // The array index is not the part number: 3 is skipped, so bodies[3] shows part 04 and
        // bodies[5] part 06. Part 00 goes both to the first entry and to the base sprite.
        static constexpr int kParts[6] = {0, 1, 2, 4, 5, 6};
        for (std::size_t i = 0; i < 6; ++i) {
            PutWithAnchor(bodies[i], body + "_0" + Num(kParts[i]) + ".png", anchor);
            PutWithAnchor(costumes[i],
                          FormatString("in_char_%s_up_%s_%.2d.png", res.c_str(), m.c_str(), kParts[i]),
                          anchor);
        }
    }
    PutWithAnchor(base, body + "_00.png", anchor);
    PutWithAnchor(costume, "in_char_" + res + "_up_" + m + "_00.png", anchor);
}

void SetArrowColorImage(Sprite* sprite, int c) {
    PutWithAnchor(sprite, "frame_util_arrow_ingame_0" + Num(c + 1) + ".png", Vec2(0.5f, 0.0f));
}

// Focus only switches the name prefix. Opacity is kept, so a value the caller has set survives the
// change of picture.
void SetShadowImage(Sprite* sprite, int c, bool focused) {
    Put(sprite, (focused ? "ingame_focus_eff_0" : "ingame_focus_bg_0") + Num(c + 1) + ".png",
        kKeepOpacity | kKeepAnchor);
}

void SetAvatarReadyFireImage(Sprite* sprite, int c) {
    Put(sprite, "ingame_focus_fire_0" + Num(c + 1) + ".png", kKeepOpacity | kKeepAnchor);
}

// Both numbers count from 0: c = 0 with n = 4 gives "ingame_flag_color1_05.png".
void SetFlagImage(Sprite* sprite, int c, int n) {
    Put(sprite, FormatString("ingame_flag_color%d_%.2d.png", c + 1, n + 1), kKeepOpacity | kKeepAnchor);
}

void SetTreasureChestIcon(Sprite* sprite, int n) {
    Put(sprite, "UI_ingame_box_icon_" + FormatString("%.2d", n) + ".png", kKeepAnchor);
}

// --- dice, cups and move numbers -------------------------------------------------------------------

void SetIngameDiceImage(engine::ControlButton* roll, Sprite* gauge, Sprite* gaugeBackground, Sprite* cup1,
                        Sprite* cup2, Sprite* cup3, int cupNumber, Sprite* dice1, Sprite* dice2,
                        int diceNumber) {
    // Static, so these two names are built once and not on each call.
    static const std::string kRollNormal = "button_battle_red.png";
    static const std::string kRollHighlighted = "button_battle_red_on.png";
    SetButtonFrames(roll, kRollNormal, kRollHighlighted);
    // Each sprite is optional and is tested before its name is built. The gauge names pad the
    // number and the cup names do not: cup 3 gives "UI_game_gage_03.png" but
    // "UI_game_cup3_01.png".
    if (gauge != nullptr) Put(gauge, Name("UI_game_gage_", cupNumber, ".png", AppendTwoDigits), kKeepAnchor);
    if (gaugeBackground != nullptr)
        Put(gaugeBackground, Name("UI_game_gage_bg_", cupNumber, ".png", AppendTwoDigits), kKeepAnchor);
    if (cup1 != nullptr) Put(cup1, Name("UI_game_cup", cupNumber, "_01.png"));
    if (cup2 != nullptr) Put(cup2, Name("UI_game_cup", cupNumber, "_02.png"));
    if (cup3 != nullptr) Put(cup3, Name("UI_game_cup", cupNumber, "_03.png"));
    // Pads the dice number by choosing the head: 7 gives "UI_game_dice07_01.png" and 12 gives
    // "UI_game_dice12_01.png". The first die shows face 1 and the second face 6.
    const char* diceHead = diceNumber > 9 ? "UI_game_dice" : "UI_game_dice0";
    if (dice1 != nullptr) Put(dice1, Name(diceHead, diceNumber, "_01.png"));
    if (dice2 != nullptr) Put(dice2, Name(diceHead, diceNumber, "_06.png"));
}

// Here n is the picture number itself, not a cup id, and 0 leaves the sprite as it is. This takes
// the "_01" picture of the cup, where the two-argument SetCupImage takes "_02".
void SetCupItemImage(Sprite* sprite, int n) {
    if (n == 0) return;
    Put(sprite, "UI_game_cup" + Num(n) + "_01.png", kKeepAnchor);
}

void SetCupImage(Sprite* sprite, int n) {
    if (n == 0) return;
    Put(sprite, "UI_game_cup" + Num(n) + "_02.png", kKeepAnchor);
}

// Unlike the two-argument overload, this takes a cup id and finds the picture number in the cup
// table. Here n selects the view of the cup, padded to two digits.
void SetCupImage(Sprite* sprite, int cupId, int n) {
    const _CUP_DATA* cup = CupRow(cupId);
    if (cup == nullptr) return;
    Put(sprite, FormatString("UI_game_cup%d_%.2d.png", cup->imageNumber, n));
}

void SetDiceItemImage(Sprite* sprite, int n, int imageKind) {
    if (n == 0) return;
    Put(sprite, "UI_dice" + FormatString("%.2d", n) + (imageKind == 0 ? "_01.png" : "_02.png"));
}

// The highlighted faces are numbered after the six plain ones. Face 3 of set 2 is
// "UI_game_dice02_03.png", or "UI_game_dice02_09.png" when highlighted. Face 0 leaves the sprite
// unchanged.
void SetDiceImage(Sprite* sprite, int face, bool highlighted, int diceSet) {
    if (face == 0) return;
    Put(sprite, "UI_game_dice" + FormatString("%.2d", diceSet) +
                    FormatString("_%.2d.png", highlighted ? face + 6 : face));
}

// There is one picture per digit, so larger numbers must be split by the caller. Colour is kept
// along with opacity and anchor, so a tint applied earlier survives each new digit.
void SetMoveCountNumber(Sprite* sprite, int n) {
    if (n < 0 || n > 9) return;
    Put(sprite, "UI_game_num_" + Num(n) + ".png", kKeepOpacity | kKeepAnchor | kKeepColor);
}

void SetSignIcon(Sprite* sprite, bool plus) {
    Put(sprite, std::string("UI_game_num_") + (plus ? "plus.png" : "minus.png"));
}

void SetLobbyDiceImage(Sprite* sprite, int productId) {
    const ShopData* shop = GetTable<ShopData>("shop");
    if (shop == nullptr) return;
    // Goes from product id to row id to row, restricted to the dice kind because the lookup is by
    // kind and product together. A row id of 0 is taken as not found.
    const int rowId = shop->GetDataIndex(kShopKindDice, productId);
    if (rowId == 0) return;
    const _SHOP_DATA* row = shop->GetDataFromIndex(rowId);
    if (row == nullptr) return;
    Put(sprite, row->buttonImage + ".png");
}

// The id is translated to a picture number through the cup table, so the two need not be equal.
// Scale is kept as well as the anchor, so a size set by the caller survives.
void SetShopCupImage(Sprite* sprite, int cupId) {
    if (cupId == 0) return;
    const _CUP_DATA* cup = CupRow(cupId);
    if (cup == nullptr) return;
    Put(sprite, FormatString("lobby_shop_cup_%.2d.png", cup->imageNumber), kKeepAnchor | kKeepScale);
}

// Cup 1 has a picture of its own and needs no table row. The other ids follow the shop rule,
// including 0, which leaves the sprite alone.
void SetInGameUICupImage(Sprite* sprite, int cupId) {
    if (cupId == 1) {
        Put(sprite, "lobby_shop_cup_dis.png", kKeepAnchor | kKeepScale);
    } else {
        SetShopCupImage(sprite, cupId);
    }
}

void SetShopDiceImage(Sprite* sprite, int diceId) {
    const _FORTUNEDICE_DATA* dice = DiceRow(diceId);
    if (dice == nullptr) return;
    Put(sprite, dice->image + ".png", kKeepAnchor | kKeepScale);
}

// The dice counterpart of SetInGameUICupImage: die 1 has a fixed picture, and the other ids take
// the image named in their table row.
void SetInGameUIDiceImage(Sprite* sprite, int diceId) {
    if (diceId == 1) {
        Put(sprite, "lobby_shop_dice_dis.png", kKeepAnchor | kKeepScale);
    } else {
        SetShopDiceImage(sprite, diceId);
    }
}

// Returns 1 once a known face kind has been handled and 0 when the die, the face or its kind is
// unknown. The 1 does not confirm that a frame was found, since the result of Put is not examined.
int SetMoveOptionDice(Sprite* sprite, int faceIndex, int diceId) {
    if (diceId == 0) return 0;
    const _FORTUNEDICE_DATA* dice = DiceRow(diceId);
    // The index is checked here because it is used below to read faceKind and faceValue directly.
    if (dice == nullptr || faceIndex < 0 || faceIndex > 5) return 0;
    std::string name = "UI_game_dice" + FormatString("%.2d", diceId);
    switch (dice->faceKind[faceIndex]) {
        case 0:
            name += "_num_zero.png";
            break;
        case 1: {
            static const char* const kPlus[] = {"_num_plusone.png",   "_num_plustwo.png",
                                                "_num_plusthree.png", "_num_plusfour.png",
                                                "_num_plusfive.png",  "_num_plussix.png"};
            // Only kind 1 reads the face value. For die 2, a value of 3 gives
            // "UI_game_dice02_num_plusthree.png" and -1 gives "UI_game_dice02_num_minusone.png".
            const int value = dice->faceValue[faceIndex];
            name += value == -1 ? std::string("_num_minusone.png") : Pick(kPlus, value, 1);
            break;
        }
        case 2:
            name += "_num_onemore.png";
            break;
        case 3:
            name += "_num_lucky.png";
            break;
        case 4:
            name += "_num_bad.png";
            break;
        case 5:
            name += "_num_artifice.png";
            break;
        case 6:
            name += "_num_volunteer.png";
            break;
        case 7:
            name += "_num_poison.png";
            break;
        default:
            return 0;
    }
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // The atlas is loaded only when the frame is not cached yet. Put repeats the lookup
    // afterwards, so a frame that has just been loaded is found in the same call.
    if (FindFrame(name) == nullptr) cache.addSpriteFramesWithFile(SpriteImage::kDiceAtlas);
    Put(sprite, name, kKeepOpacity | kKeepAnchor);
    return 1;
}

// --- battle scene, fortresses, popups and buttons --------------------------------------------------

void SetGradeImage(Sprite* sprite, int grade) {
    // The best grade comes first and counting starts at 0, the reverse of the general classes,
    // where 1 is c and 4 is s.
    static const char* const kGrade[] = {"UI_sin_result_icon_s.png", "UI_sin_result_icon_a.png",
                                         "UI_sin_result_icon_b.png", "UI_sin_result_icon_c.png",
                                         "UI_sin_result_icon_f.png"};
    Put(sprite, Pick(kGrade, grade, 0));
}

void SetResultMark(Sprite* sprite, int i) {
    Put(sprite, "UI_sin_result_icon_" + Num(i + 1) + ".png");
}

// Here n goes into the name as it is, while the SetMiniSoldier family adds 1 to its index. So n =
// 1 here and i = 0 there name the same soldier.
void SetTaxSoldierColor(Sprite* sprite, int n) {
    if (sprite != nullptr) Put(sprite, Name("UI_sin_battle_soidier", n, "_01.png"));
}

void SetTaxSoldierMenghweckColor(Sprite* sprite, int n) {
    if (sprite != nullptr) Put(sprite, Name("UI_sin_battle_soidier", n, "_meng.png"));
}

// Gives the same result as calling the two setters above for each soldier, but looks each picture
// up at most once. Both arrays must have count entries; null entries are skipped.
void SetTaxSoldierColors(Sprite* const* soldiers, Sprite* const* helmeted, int count, int n) {
    SpriteFrame* soldier = nullptr;
    SpriteFrame* helmet = nullptr;
    // Separate flags are needed because a null frame is also a valid answer. Testing the pointer
    // instead would repeat a failed lookup for each soldier.
    bool soldierLooked = false;
    bool helmetLooked = false;
    for (int i = 0; i < count; ++i) {
        if (soldiers[i] != nullptr) {
            if (!soldierLooked) soldier = FindFrame(Name("UI_sin_battle_soidier", n, "_01.png"));
            soldierLooked = true;
            PutFrame(soldiers[i], soldier);
        }
        if (helmeted[i] != nullptr) {
            if (!helmetLooked) helmet = FindFrame(Name("UI_sin_battle_soidier", n, "_meng.png"));
            helmetLooked = true;
            PutFrame(helmeted[i], helmet);
        }
    }
}

void SetMiniBackSoldier(Sprite* sprite, int i) {
    Put(sprite, "UI_sin_battle_soidier" + Num(i + 1) + "_back.png");
}

void SetMiniSoldierChangeHelm(Sprite* sprite, int i) {
    Put(sprite, "UI_sin_battle_soidier" + Num(i + 1) + "_meng.png");
}

// Only i counts from 0; m is used as given. So i = 1 with m = 2 gives
// "UI_sin_battle_soidier2_02.png".
void SetMiniSoldier(Sprite* sprite, int i, int m) {
    Put(sprite, "UI_sin_battle_soidier" + Num(i + 1) + "_0" + Num(m) + ".png");
}

// The helmet changes the middle of the name: i = 1 with m = 3 gives
// "UI_sin_bg_soldier_02_meng_3.png" with it and "UI_sin_bg_soldier_02_3.png" without.
void SetSoldier(Sprite* sprite, int i, int m, bool helmet) {
    Put(sprite, "UI_sin_bg_soldier_0" + Num(i + 1) + (helmet ? "_meng_" : "_") + Num(m) + ".png");
}

void SetFlag(Sprite* sprite, int i) {
    PutWithAnchor(sprite, "battle_castle_flag_0" + Num(i + 1) + ".png", Vec2(0.5f, 0.0f));
}

void SetFortressBGStyle(Sprite* sprite, int i) {
    Put(sprite, "UI_sin_bg_0" + Num(i + 1) + ".png");
}

void SetCastleStyle(Sprite* sprite, int i) {
    Put(sprite, "UI_popup_info_castle_style_0" + Num(i + 1) + ".png");
}

void SetCastle(Sprite* sprite, int i, int size) {
    static const char* const kSize[] = {"_a.png", "_b.png", "_c.png", "_d.png", "_e.png"};
    Put(sprite, "UI_cas_0" + Num(i + 1) + Pick(kSize, size, 0), kKeepAnchor);
}

// Size counts from 0, so size 0 gives "icon_ingame_castle_1.png". This list has four sizes where
// SetCastle has five.
void SetCastleType(Sprite* sprite, int size) {
    static const char* const kSize[] = {"_1", "_2", "_3", "_4"};
    Put(sprite, "icon_ingame_castle" + Pick(kSize, size, 0) + ".png");
}

void SetPopUpLargeBG(Sprite* sprite, int i) {
    Put(sprite, "UI_popup_bg_0" + Num(i + 1) + ".png");
}

void SetPopUpBG(Sprite* sprite, int i) {
    Put(sprite, "UI_popup_info_castle_0" + Num(i + 1) + ".png");
}

void SetWindowFrame(Sprite* sprite, int i) {
    Put(sprite, "UI_sin_battle_board_payer_frame" + Num(i + 1) + ".png");
}

// The number is padded by choosing the head, so 9 gives "UI_sin_horse_09" and 10 gives
// "UI_sin_horse_10". The extension comes with the side piece.
void SetHorse(Sprite* sprite, int n, int side) {
    static const char* const kSide[] = {"_a.png", "_b.png"};
    Put(sprite, (n <= 9 ? "UI_sin_horse_0" : "UI_sin_horse_") + Num(n) + Pick(kSide, side, 0));
}

// The highlighted frame is the normal name with "_t" added, and i = 0 is tab 01. The title is set
// even when the frames are missing.
void SetMiniButton(engine::ControlButton* button, int i, const std::string& title) {
    const std::string base = "UI_popup_info_player_tab_0" + Num(i + 1);
    SetButtonFrames(button, base + ".png", base + "_t.png");
    SetButtonTitle(button, title);
}

void SetControlButton(engine::ControlButton* button, int i, const std::string& title) {
    // Index 4 selects the "no" button; other values select an "ok" button numbered from 1, so 0
    // gives "UI_button_ok_01". The explicit std::string gives both branches of the conditional the
    // same type.
    const std::string base = std::string("UI_button_") + (i == 4 ? std::string("no") : "ok_0" + Num(i + 1));
    SetButtonFrames(button, base + ".png", base + "_t.png");
    SetButtonTitle(button, title);
}

// --- icons, marks and rewards ----------------------------------------------------------------------

void SetDeltaGageImage(Sprite* sprite, int delta) {
    if (sprite == nullptr) return;
    if (delta == 0) {
        sprite->setVisible(false);
        return;
    }
    // Shown again explicitly, because an earlier call with a delta of 0 may have hidden the same
    // sprite.
    sprite->setVisible(true);
    Put(sprite, delta >= 1 ? "frame_progress_bar_yellowgreen.png" : "frame_progress_bar_red.png",
        kKeepAnchor);
}

void SetGameMoneyIcon(Sprite* sprite, int costType) {
    if (sprite == nullptr) return;
    const char* name = nullptr;
    switch (costType) {
        case 0:
            name = "icon_navi_coin.png";
            break;
        case 1:
            name = "icon_navi_cash.png";
            break;
        case 4:
            name = "icon_navi_jade.png";
            break;
        case 9:
            name = "icon_navi_peach.png";
            break;
        default:
            // An unlisted cost type hides the icon instead of leaving the previous currency on
            // screen. The listed types show it again below.
            sprite->setVisible(false);
            return;
    }
    sprite->setVisible(true);
    Put(sprite, name);
}

void SetTopRankImage(Sprite* sprite, int rank) {
    if (sprite == nullptr) return;
    static const char* const kRank[] = {"icon_label_1st.png", "icon_label_2nd.png", "icon_label_3rd.png",
                                        "icon_label_4th.png", "icon_label_5th.png"};
    const std::string name = Pick(kRank, rank, 1);
    // An empty name means the rank is outside 1 to 5. The sprite is then hidden, so a reused list
    // row does not keep the label of another rank.
    if (name.empty()) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    Put(sprite, name);
}

void SetRewardIcon(Sprite* sprite, int giftType) {
    // Stays empty for a type without an icon, and Put then does nothing. Unlike SetGameMoneyIcon,
    // this leaves both the old picture and the visibility unchanged.
    const char* name = "";
    switch (giftType) {
        case 0:
            name = "icon_reward_card.png";
            break;
        case 1:
            name = "icon_reward_general.png";
            break;
        case 2:
            name = "icon_reward_coin.png";
            break;
        case 3:
            name = "icon_reward_cash.png";
            break;
        case 4:
            name = "icon_reward_mandu.png";
            break;
        case 5:
            name = "icon_reward_jade.png";
            break;
        case 8:
            name = "icon_reward_exp.png";
            break;
        case 12:
            name = "icon_reward_glaze.png";
            break;
        default:
            break;
    }
    Put(sprite, name);
}

void SetVipRewardIcon(Sprite* sprite, const std::string& name) {
    Put(sprite, "icon_reward_" + name + ".png");
}

void SetCubeImage(Sprite* sprite, int n) {
    Put(sprite, "icon_reward_cube_0" + Num(n) + ".png");
}

void SetVipMark(Sprite* sprite, const std::string& level) {
    Put(sprite, "icon_vip_0" + level + ".png");
}

void SetEyeImage(Sprite* sprite, const std::string& name) {
    Put(sprite, "UI_gamble_eye_" + name + ".png");
}

void SetNationalFlagImage(Sprite* sprite, const std::string& code) {
    if (sprite == nullptr) return;
    // The default flag is tried only when the first Put fails, which works because a failed Put
    // leaves the sprite unchanged. The sprite is hidden only if neither flag is available.
    const bool found = Put(sprite, "fl_" + code + ".png") || Put(sprite, "fl_default.png");
    sprite->setVisible(found);
}

void SetGradeSprite(Sprite* sprite, const std::string& text) {
    Put(sprite, "UI_ingame_profile_star_" + text + ".png");
}

void SetEmblemImage(Sprite* sprite, int emblemId, bool hideWhenNone) {
    if (sprite == nullptr) return;
    // Shown first because an earlier call may have hidden it. If the emblem has no row, the sprite
    // therefore ends up visible with its former picture.
    sprite->setVisible(true);
    if (emblemId == 0) {
        if (hideWhenNone) {
            sprite->setVisible(false);
            return;
        }
        Put(sprite, "lobby_rank_no.png");
        return;
    }
    const EmblemData* table = GetTable<EmblemData>("emblem");
    const _EMBLEM_DATA* emblem = table == nullptr ? nullptr : table->GetData(emblemId);
    if (emblem == nullptr) return;
    // The table's image name is used whole, whereas the shop and dice images get ".png" added.
    Put(sprite, emblem->image);
}

// --- colours ---------------------------------------------------------------------------------------

void SetLayerColor(engine::LayerColor* layer, int color) {
    if (layer == nullptr) return;
    static constexpr Color3B kColors[4] = {{181, 26, 0}, {0, 32, 99}, {205, 136, 16}, {60, 100, 0}};
    // A value outside 0 to 3 turns the layer white, while the text and sprite setters below leave
    // the colour unchanged in that case.
    layer->setColor(color >= 0 && color <= 3 ? kColors[color] : Color3B(255, 255, 255));
}

void SetTextColor(engine::Label* label, int color) {
    Color3B c;
    // The order of the tests matters: c is filled by SeatTextColor and may be used only after it
    // returns true.
    if (label != nullptr && SeatTextColor(color, c)) label->setColor(c);
}

void SetSpriteColor(Sprite* sprite, int color) {
    Color3B c;
    if (sprite != nullptr && SeatTextColor(color, c)) sprite->setColor(c);
}

void SetHPGauge(Sprite* sprite, int index) {
    Color3B c;
    if (sprite != nullptr && SeatTextColor(index, c)) sprite->setColor(c);
}

// The limits are exclusive at the lower end: 91 takes the first colour, 90 the second, 60 the
// third and 30 the fourth. Zero still belongs to the fourth, and only negative values give black.
Color3B SetHPColor(int percent) {
    if (percent > 90) return Color3B(52, 228, 252);
    if (percent > 60) return Color3B(75, 253, 47);
    if (percent > 30) return Color3B(254, 234, 52);
    if (percent >= 0) return Color3B(217, 59, 64);
    return Color3B(0, 0, 0);
}

// Uses the same bands as SetHPColor, with 04 for the lowest. The default 01 serves values above 90
// and also negative ones. The frame is returned, not set, and is null when it is not cached.
SpriteFrame* SetHPSprite(int percent) {
    const char* name = "UI_popup_info_player_gage_01.png";
    if (percent >= 0 && percent <= 30) {
        name = "UI_popup_info_player_gage_04.png";
    } else if (percent > 30 && percent <= 60) {
        name = "UI_popup_info_player_gage_03.png";
    } else if (percent > 60 && percent <= 90) {
        name = "UI_popup_info_player_gage_02.png";
    }
    return FindFrame(name);
}

// Grades 1 to 3 are white and 4 to 7 pale yellow; a grade outside 1 to 7 gives black.
Color3B GetGradeColor(int grade) {
    if (grade >= 1 && grade <= 3) return Color3B(255, 255, 255);
    if (grade >= 4 && grade <= 7) return Color3B(255, 247, 133);
    return Color3B(0, 0, 0);
}

Color3B SetCountryColor(int nation) {
    switch (nation) {
        case 1:
            return Color3B(75, 253, 47);
        case 2:
            return Color3B(52, 228, 252);
        case 3:
            return Color3B(217, 59, 64);
        case 4:
            return Color3B(254, 234, 52);
        default:
            return Color3B(255, 255, 255);
    }
}

void SetItemButtonColor(Sprite* sprite, int itemColorType) {
    if (sprite == nullptr || itemColorType == kItemColorNone) return;
    const _ITEMCOLOR_DATA* row = ItemColorRow(itemColorType);
    // Buttons use values 3 to 5 of the row, while the text setters use 0 to 2, so one row carries
    // both colours.
    if (row != nullptr) sprite->setColor(ItemColor(*row, 3));
}

void SetItemColor(engine::Label* label, int itemColorType) {
    if (label == nullptr || itemColorType == kItemColorNone) return;
    const _ITEMCOLOR_DATA* row = ItemColorRow(itemColorType);
    if (row != nullptr) label->setColor(ItemColor(*row, 0));
}

void SetItemBMFontColor(engine::Label* label, int itemColorType) {
    SetItemColor(label, itemColorType);
}

// No type is exempt here: the value that SetItemColor skips is looked up like the others. It
// accepts any node, not just a label.
void SetGameMoneyColor(engine::Node* node, int itemColorType) {
    if (node == nullptr) return;
    const _ITEMCOLOR_DATA* row = ItemColorRow(itemColorType);
    if (row != nullptr) node->setColor(ItemColor(*row, 0));
}

void SetGapArrowImage(engine::Label* label, int gap) {
    if (label == nullptr) return;
    if (gap == 0) {
        label->setVisible(false);
        // The text is replaced even though the label is hidden, so an old gap cannot reappear if
        // other code makes it visible.
        label->setString("-");
        return;
    }
    label->setVisible(true);
    // Widened before negating, since the smallest int has no positive counterpart. The sign is
    // written separately and the padding applies to the digits: 5 gives "+05" and -12 gives "-12".
    const long long magnitude = gap < 0 ? -static_cast<long long>(gap) : gap;
    if (gap > 0) {
        label->setColor(Color3B(0, 255, 0));
        // The gap in at least two digits.
        label->setString("+" + FormatString("%.2lld", magnitude));
    } else {
        label->setColor(Color3B(255, 0, 0));
        label->setString("-" + FormatString("%.2lld", magnitude));
    }
}

// The node carries the visibility and the sprite the colour. Level 10, for example, shows the node
// and tints the sprite green at opacity 130, while level 5 hides the node and leaves the tint
// alone.
void SetGlowImage(engine::Node* node, Sprite* sprite, int level) {
    if (node == nullptr) return;
    node->setVisible(true);
    Color3B color;
    std::uint8_t opacity = 0;
    if (!GlowOf(level, color, opacity)) {
        node->setVisible(false);
        return;
    }
    // Checked only now, so that a null sprite does not stop the node from being shown or hidden.
    if (sprite == nullptr) return;
    sprite->setColor(color);
    sprite->setOpacity(opacity);
}

// Works on two sprites without a parent node and returns whether the level glows. The second
// sprite is only shown or hidden; colour and opacity go to the first alone.
bool SetGlowImage(Sprite* sprite, Sprite* second, int level) {
    if (sprite != nullptr) sprite->setVisible(true);
    if (second != nullptr) second->setVisible(true);
    Color3B color;
    std::uint8_t opacity = 0;
    if (!GlowOf(level, color, opacity)) {
        if (sprite != nullptr) sprite->setVisible(false);
        if (second != nullptr) second->setVisible(false);
        return false;
    }
    if (sprite != nullptr) {
        sprite->setColor(color);
        sprite->setOpacity(opacity);
    }
    return true;
}
