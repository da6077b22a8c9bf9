/*
 * Shows the two dice and the fortune die of a throw and picks the result timeline for the fortune
 * face. Layout loading fills the three sprite members through assignMember, and Load hands the
 * node back hidden. Set then stores the throw and swaps the face images, and Show reads those
 * stored values, so Set has to come before Show. FadeOut and Show both act on the sprites' running
 * actions and opacity.
 */
#include "Common/Classes/Game/Models/DiceInWorld.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The option kinds of a fortune face ("fortunedice" face kinds).
enum OptionKind {
    kMovement = 1,
    kOneMore = 2,
    kGoodFortune = 3,
    kMisfortune = 4,
    kArtifice = 5,
    kVolunteer = 6,
    kPoison = 7
};

// Scans the rows for a matching id. Null covers both a table that is not loaded and an id with no
// row; a returned pointer belongs to the table, so it must not be freed or kept beyond it.
const _FORTUNEDICE_DATA* diceRow(int diceKind) {
    const auto* table = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer())
        if (row->id == diceKind) return row.get();
    return nullptr;
}

}  // namespace

DiceInWorld* DiceInWorld::create() {
    return Autoreleased(new DiceInWorld());
}

DiceInWorld* DiceInWorld::Load(engine::Ref* owner) {
    DiceInWorld* dice = LoadAs<DiceInWorld>("DiceGame", kLayoutFile, owner);
    if (dice != nullptr) dice->setVisible(false);
    return dice;
}

// Gives back one reference per sprite, so whatever fills these members must have taken one.
DiceInWorld::~DiceInWorld() {
    engine::safeRelease(firstdice);
    engine::safeRelease(seconddice);
    engine::safeRelease(thirddice);
}

bool DiceInWorld::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "firstdice", firstdice);
    LAYOUT_BIND_MEMBER(this, "seconddice", seconddice);
    LAYOUT_BIND_MEMBER(this, "thirddice", thirddice);
    return LayoutModel::assignMember(target, name, node);
}

std::string DiceInWorld::ResultSuffix(int optionKind, int value) {
    switch (optionKind) {
        case kMovement:
            if (value == 4) return "Quick";
            if (value == 5 || value == 6) return "RedHorse";
            return "";
        case kOneMore:
            return "OneMore";
        case kGoodFortune:
            return "GoodFortune";
        case kMisfortune:
            return "MisFortune";
        case kArtifice:
            return "Artifice";
        case kVolunteer:
            return "Volunteer";
        case kPoison:
            return "Poison";
        default:
            return "";
    }
}

void DiceInWorld::Set(int diceKind, int die1, int die2, int fortune) {
    m_diceKind = diceKind;
    m_die1 = die1;
    m_die2 = die2;
    m_fortune = fortune;
    SetDiceImage(firstdice, die1, false, diceKind);
    SetDiceImage(seconddice, die2, false, diceKind);
    // The throw is already stored by now, so a layout without this sprite can still run its
    // timeline in Show.
    if (thirddice == nullptr) return;
    thirddice->setVisible(fortune != 0);
    if (fortune != 0) SetDiceImage(thirddice, fortune, true, diceKind);
}

void DiceInWorld::SetOpacity(std::uint8_t opacity) {
    for (engine::Sprite* sprite : {firstdice, seconddice, thirddice})
        if (sprite != nullptr) sprite->setOpacity(opacity);
}

void DiceInWorld::Show() {
    for (engine::Sprite* sprite : {firstdice, seconddice, thirddice}) {
        if (sprite == nullptr) continue;
        // A fade left running from FadeOut would keep lowering the opacity after it is set to 255.
        sprite->stopAllActions();
        sprite->setOpacity(255);
    }
    setVisible(true);
    if (m_fortune == 0) return;
    // Guards the array reads below: faces count from 1, the row's arrays from 0.
    if (m_fortune < 1 || m_fortune > 6) {
        engine::logWarning("dice: no fortune face %d", m_fortune);
        return;
    }
    const _FORTUNEDICE_DATA* row = diceRow(m_diceKind);
    if (row == nullptr) {
        engine::logWarning("dice: no fortune dice %d", m_diceKind);
        return;
    }
    const int face = m_fortune - 1;
    // Example: fortune 3 reads index 2; if that entry has kind 1 and value 5, the timeline name is
    // "OpenRedHorse". With an empty suffix the name is plain "Open".
    runAnimation(std::string(kOpenTimeline) + ResultSuffix(row->faceKind[face], row->faceValue[face]));
}

// Only the opacity changes; the node stays visible, and Show brings the sprites back to 255.
void DiceInWorld::FadeOut(float seconds) {
    for (engine::Sprite* sprite : {firstdice, seconddice, thirddice}) {
        if (sprite == nullptr) continue;
        sprite->stopAllActions();
        sprite->runAction(engine::FadeOut::create(seconds));
    }
}
