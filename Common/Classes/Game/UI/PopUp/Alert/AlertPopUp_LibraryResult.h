// What a library visit raised (popup kind 12, "PopUp" 22 open, 23 close, no dimming): one ability, or
// two on the double page, with the bonus rows, the player's generals and the description; it closes
// after the owner's time. A general list longer than the five slots shows its first five.
// Layout "common/ccbi/AlertPopUp_LibraryResult.ccbi", loader "AlertPopUp_LibraryResult". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_LibraryResult : public ArtificeAlertBase {
public:
    static constexpr int kKind = 12;
    static constexpr int kOpenCode = 22;
    static constexpr int kSlots = 5;
    static constexpr std::size_t kMaxDescription = 255;
    // BOOK_ABILITY_TYPE.
    enum Ability { kStrength = 0, kIntellect = 1, kHp = 2, kNone = 3 };

    static AlertPopUp_LibraryResult* create();

    void SetPopUp_LibraryResult(int player, int firstKind, int firstTotal, int firstBonus, int secondKind,
                                int secondTotal, int secondBonus, float seconds);
    bool IsDouble() const { return m_double; }
    bool IsFemale() const { return m_female; }

private:
    struct Line {
        engine::Sprite* type = nullptr;
        engine::Sprite* num = nullptr;
        engine::Sprite* sign = nullptr;
        engine::Sprite* addNum = nullptr;
        engine::Sprite* addPlus = nullptr;
        engine::Node* bonus = nullptr;
        engine::Label* staticBonus = nullptr;
        engine::Label* staticActiveBonus = nullptr;
    };
    struct Slot {
        engine::Node* node = nullptr;
        engine::Sprite* general = nullptr;
        engine::Sprite* multiple = nullptr;
        engine::Sprite* number = nullptr;
    };

    AlertPopUp_LibraryResult();
    void closeAlert(float);
    static void SetBonus(const Line& line, int bonus);
    // The kind's name; the icon and tint go to the line. "" for a kind without them.
    static std::string SetKind(const Line& line, int kind, bool iconAndTint);

    std::array<Slot, kSlots> m_slots;
    engine::Node* _nNormal = nullptr;
    engine::Node* _nDouble = nullptr;
    Line m_single;
    std::array<Line, 2> m_lines;
    engine::Label* _tLibraryResultTitle = nullptr;
    engine::Label* _tLibraryResultDiscription = nullptr;
    bool m_double = false;
    bool m_female = false;
};
