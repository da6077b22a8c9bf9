/*
 * Turns one attendance row into what a calendar cell shows and tracks whether the cell's current
 * timeline has ended. The constructor lists the layout's member names; while the layout is read,
 * assignMember binds nodes to them and onLayoutLoaded keeps the animation manager. SetPopUp then
 * writes the row into the bound nodes, and RunAnimation starts a timeline whose end the completion
 * callback notes in m_animationDone. Both belong after the load: without a manager, RunAnimation
 * counts the timeline as ended at once.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUpItem.h"

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// How each reward kind shows on an item cell: the frame, the scale of the sprite (0: unchanged) and the
// amount's colour (-1: unchanged).
struct ItemLook {
    const char* frame;
    float scale;
    int colour;
};

// Reward kinds 0-13 ("COIN" ... "FLAG"); 6 "CUBE" builds its frame from the cube kind, 7 and 8 are the
// card packs.
constexpr int kCube = 6;
constexpr int kLordPack = 7;
constexpr int kLordRandom = 8;
constexpr int kKinds = 14;
// Indexed directly by reward kind, so the row order is part of the data format. Raising kKinds
// without adding a row still compiles and leaves a row with a null frame and colour 0.
constexpr ItemLook kLooks[kKinds] = {
    {"icon_reward_coin.png", 0.0f, 1},
    {"icon_reward_cash.png", 0.0f, 0},
    {"icon_reward_card.png", 0.0f, -1},
    {"lobby_shop_card_general.png", 0.5f, -1},
    {"icon_reward_mandu.png", 0.0f, 2},
    {"icon_reward_jade.png", 0.0f, 3},
    {nullptr, 0.0f, -1},
    {"lobby_shop_card_load10.png", 0.5f, -1},
    {"lobby_shop_card_load.png", 0.5f, -1},
    {"icon_reward_exp.png", 0.0f, 6},
    {"icon_reward_peach.png", 0.0f, 4},
    {"icon_reward_glaze.png", 0.0f, 18},
    {"icon_reward_pill.png", 0.0f, 5},
    {"icon_reward_flag.png", 0.5f, 20},
};

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// A sprite put on a frame keeps its scale where the frame is missing (the sprite stays as it was).
void SetFrame(engine::Sprite* sprite, const std::string& frame, float scale) {
    if (sprite == nullptr) return;
    if (!sprite->initWithSpriteFrameName(frame)) engine::logWarning("attendance: no frame %s", frame.c_str());
    if (scale > 0.0f) sprite->setScale(scale);
}

}  // namespace

AttendancePopUpItem::AttendancePopUpItem() {
    m_members.Add("_itemNode", _itemNode);
    m_members.Add("_sDailyReward", _sDailyReward);
    m_members.Add("_tDailyReward", _tDailyReward);
    m_members.Add("_cardNode", _cardNode);
    m_members.Add("_sDailyReward_card", _sDailyReward_card);
    m_members.Add("_tDailyReward_card", _tDailyReward_card);
    m_members.Add("_tGrade", _tGrade);
    m_members.Add("_tDay", _tDay);
    m_members.Add("_tAttendance", _tAttendance);
    m_members.Add("_nVIP", _nVIP);
    m_members.Add("_tVIP", _tVIP);
    m_members.Add("_tMultiple", _tMultiple);
}

AttendancePopUpItem::~AttendancePopUpItem() {
    // The callback set in onLayoutLoaded captures this, so it must be gone before the cell is, in
    // case the manager lives longer.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
}

AttendancePopUpItem* AttendancePopUpItem::create() {
    auto* cell = new AttendancePopUpItem();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

AttendancePopUpItem* AttendancePopUpItem::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<AttendancePopUpItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* cell = dynamic_cast<AttendancePopUpItem*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (cell == nullptr) engine::logError("attendance: %s could not be read", kLayoutFile);
    return cell;
}

bool AttendancePopUpItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void AttendancePopUpItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this || animations == nullptr) return;
    m_animations = animations;
    m_animations->setCompletedCallback([this](const std::string& ended) {
        // Only the end of the timeline started last counts. If "PopUpDailyCheck1" is started while
        // "PopUpDailyCheckDefault" still runs, a late end of the latter leaves the flag false.
        if (ended == m_lastAnimation) m_animationDone = true;
    });
}

engine::Node* AttendancePopUpItem::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::Label* AttendancePopUpItem::GetLabel(const std::string& name) const {
    return dynamic_cast<engine::Label*>(GetMember(name));
}

void AttendancePopUpItem::SetPopUp(const _ATTENDANCE_DATA& row) {
    // Everything optional starts hidden, so a cell filled a second time keeps nothing from its
    // former row. The cast gives the braced list a single element type, which the loop needs to
    // deduce it.
    for (engine::Node* node : {_itemNode, _cardNode, static_cast<engine::Node*>(_tGrade), _nVIP})
        Show(node, false);
    SetLabel(_tDay, IntToString(row.day));
    SetLabel(_tAttendance, TextManager::Instance()->GetText("ui_attendance_text_attendance"));

    const int kind = row.rewardType;
    // Card packs use their own node, sprite and amount label, and detail is the grade: kind 7 with
    // amount 3 and detail 5 shows "x3" and "5". A kind outside 0-13 enters neither branch and
    // leaves both reward nodes hidden.
    if (kind == kLordPack || kind == kLordRandom) {
        Show(_cardNode, true);
        SetFrame(_sDailyReward_card, kLooks[kind].frame, kLooks[kind].scale);
        SetLabel(_tDailyReward_card, "x" + IntToString(row.amount));
        SetLabel(_tGrade, IntToString(row.detail));
        Show(_tGrade, true);
    } else if (kind >= 0 && kind < kKinds) {
        Show(_itemNode, true);
        const ItemLook& look = kLooks[kind];
        // The cube row has a null frame, from which no std::string may be built; the conditional
        // evaluates only the chosen side. Detail 3 gives "icon_reward_cube_03.png".
        const std::string frame =
            kind == kCube ? "icon_reward_cube_0" + IntToString(row.detail) + ".png" : std::string(look.frame);
        SetFrame(_sDailyReward, frame, look.scale);
        SetLabel(_tDailyReward, "x" + IntToStringComma(row.amount));
        // Colour 0 is a real value, used by the cash row, so the test is for negative numbers and
        // not for zero.
        if (look.colour >= 0) SetItemBMFontColor(_tDailyReward, look.colour);
    }
    // Rank 0 means no doubling, and the mark stays hidden from the reset above. Rank 3 shows
    // "VIP3" and "x2"; the amount label itself is not doubled.
    if (row.vipDoubleRank != 0) {
        Show(_nVIP, true);
        SetLabel(_tVIP, "VIP" + IntToString(row.vipDoubleRank));
        SetLabel(_tMultiple, "x2");
    }
}

void AttendancePopUpItem::RunAnimation(const std::string& name) {
    // Stored before the start because the completion callback compares against it.
    m_lastAnimation = name;
    if (m_animations == nullptr || !m_animations->runSequence(name)) {
        // Without the timeline there is nothing to wait for.
        m_animationDone = true;
        return;
    }
    m_animationDone = false;
}
