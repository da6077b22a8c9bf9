// The dice shown on the board after a throw, read from "common/ccbi/Z_DiceGame.ccbi" (loader
// "DiceGame"): the two dice ("firstdice", "seconddice") and the fortune die ("thirddice"). The dice
// board sets the faces after each throw, shows them, and fades them out when it opens again.
//
// Showing a fortune face runs the result timeline "Open" + the suffix of the face's option (the
// "fortunedice" row of the player's dice): movement 4 "Quick", movement 5 or 6 "RedHorse", other
// movements none; 2 "OneMore", 3 "GoodFortune", 4 "MisFortune", 5 "Artifice", 6 "Volunteer", 7 "Poison";
// anything else none. Without a fortune face only the two dice show and no timeline runs.
//
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Sprite;
}

class DiceInWorld : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_DiceGame.ccbi";
    static constexpr const char* kOpenTimeline = "Open";
    static constexpr int kZOrder = 100;

    static DiceInWorld* create();
    // Reads the dice with owner as the reader's owner, hidden. Null when the layout cannot be read.
    static DiceInWorld* Load(engine::Ref* owner);
    ~DiceInWorld() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // diceKind: the id of the player's dice (a "fortunedice" row); fortune 0 = no fortune face.
    void Set(int diceKind, int die1, int die2, int fortune);
    void Show();
    void FadeOut(float seconds);
    void Hide() { FadeOut(0.5f); }
    void SetOpacity(std::uint8_t opacity);
    void InitializePosition(const engine::Vec2& point) { setPosition(point); }

    // The suffix of a fortune face's option kind and value ("" for none).
    static std::string ResultSuffix(int optionKind, int value);

    int GetDie1() const { return m_die1; }
    int GetDie2() const { return m_die2; }
    int GetFortune() const { return m_fortune; }
    int GetDiceKind() const { return m_diceKind; }
    engine::Sprite* GetFirstDice() const { return firstdice; }
    engine::Sprite* GetSecondDice() const { return seconddice; }
    engine::Sprite* GetThirdDice() const { return thirddice; }

private:
    DiceInWorld() = default;
    engine::Sprite* firstdice = nullptr;
    engine::Sprite* seconddice = nullptr;
    engine::Sprite* thirddice = nullptr;
    int m_die1 = 0;
    int m_die2 = 0;
    int m_fortune = 0;
    int m_diceKind = 0;
};
