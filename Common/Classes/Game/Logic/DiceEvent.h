// The fortune event of one throw. Besides the two number dice each seat throws a fortune die whose six
// faces belong to its dice item (a "fortunedice" row): the face that came up, the fortune card drawn for
// it and the card's value arrive with the throw's reply. The event turns that face into its effect on
// the turn: extra steps, one more throw, a good-fortune or misfortune card (soldiers, tribute percent,
// general HP), a volunteer card, or poison for the other living seats. It shows the event on the
// player's panel and applies the card through the match state writer.
//
// Everything a reply names is checked before it indexes a table: an unknown dice item reads as a die
// without faces, a face outside 1..6 as none, a card or general slot outside its table shows nothing and
// changes nothing.
//
// GL thread only.
#pragma once

#include <memory>
#include <string>

#include "Common/Classes/Data/Tables/MatchTables.h"

struct _GAMEOBJECT_SET;
class WritableGameDataAccessor;

class DiceEvent {
public:
    // Event states.
    enum State { kShowing = 0, kDone = 1, kIdle = 3 };
    // Face kinds (FortuneDiceData::GetType).
    enum FaceKind {
        kDraw = 0,
        kMovement = 1,
        kOneMore = 2,
        kGoodFortune = 3,
        kMisfortune = 4,
        kArtifice = 5,
        kVolunteer = 6,
        kPoison = 7,
        kNoKind = 8
    };
    // Card effects (GoodFortuneData::GetEffectType).
    enum CardEffect { kMilitary = 0, kInterest = 1, kHp = 2, kGeneralHp = 3 };

    static constexpr const char* SCRIPT_FILE = "UI_dice_event_";
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kSpeechSeconds = 3.5f;
    static constexpr int kArtificeShop = 4;

    DiceEvent() = default;
    virtual ~DiceEvent() = default;

    void Initialize(std::shared_ptr<WritableGameDataAccessor> writer, const _GAMEOBJECT_SET* objects);

    void Clear();
    void Obtain(int diceId, int face, int card, int targetSlot, int value);
    // True when there is something to show. Sets the extra steps of a movement or artifice face.
    bool CheckEvent();
    void Occur(int player);
    void Update(float dt);

    bool IsMisfortune() const;
    bool IsGoodfortune() const;
    // The kind of the current face; kNoKind without a face.
    int GetFaceKind() const;
    // The effect of the drawn card; -1 without a card row.
    int GetCardEffect() const;

    int GetState() const { return m_state; }
    bool IsOneMore() const { return m_oneMore; }
    int GetTributePercent() const { return m_tributePercent; }
    int GetExtraSteps() const { return m_extraSteps; }
    int GetFace() const { return m_face; }
    int GetCard() const { return m_card; }
    int GetValue() const { return m_value; }
    int GetTargetSlot() const { return m_target; }

private:
    const _FORTUNE_DATA* CardRow() const;
    std::string ImageName() const;

    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    int m_state = kIdle;
    _FORTUNEDICE_DATA m_faces;
    bool m_oneMore = false;
    int m_tributePercent = 0;
    int m_extraSteps = 0;
    int m_face = 0;
    int m_card = 0;
    int m_target = 0;
    int m_value = -1;
    float m_timer = 0.0f;
};
