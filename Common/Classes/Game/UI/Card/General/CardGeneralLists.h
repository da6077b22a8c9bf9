// What the general-card pages share: reading a page's layout, the account's owned cards and deck, the
// equipped lord's nation and rage count, the card capacity, and the list sorts (stable, so that equal
// keys keep the account's order). GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

class Account;
class CardGeneral;
namespace engine {
class ScrollView;
}

namespace CardGeneralLists {

// Reads a page whose root is of class T, registered under loader, with owner as the file's owner.
// Null (logged) when the file cannot be read.
template <class T>
T* Read(const char* loader, const char* file, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
    if (page == nullptr) engine::logError("cards: %s could not be read", file);
    return page;
}

// The bound node of that member name, or null.
inline engine::Node* FindMember(const MemberTable& members, const std::string& name) {
    for (const auto& member : members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// The equipped lord card: its lord data id, grade, nation and the rage count of its grade ("composecost"
// column 8); zeros when there is none.
struct Lord {
    int lordId = 0;
    int level = 0;
    int grade = 0;
    int nation = 0;
    int rageCount = 0;
};
Lord EquippedLord(const Account& account);

// Copies of every owned general card, by ascending inventory id.
std::vector<_InvenGeneralCardInfo> OwnedCards(const Account& account);
// The deck's entry n (0-4), 0 when there is none.
std::uint32_t DeckEntry(const Account& account, int n);
// Whether the inventory id is one of the five deck entries.
bool IsDeckCard(const Account& account, int inventoryId);
// "exp_user" column 8 of the user's level, plus 50.
int CardCapacity(const Account& account);
// "general" column 20, 0 when the general is unknown.
int NationOf(int generalId);
// 0 class (high to low), 1 HP, 2 strength, 3 intelligence (high to low, with the class and level
// additions); other values leave the order.
void Sort(std::vector<_InvenGeneralCardInfo>& cards, int sort);

// Puts the cards into a new list container of the view, one card per row, from the left edge: a
// sideways list. Each card is scaled by scale; a short list still fills the view's width.
void PlaceSideways(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, float scale);
// Puts the cards into a new list container of the view in lines of columns cards, the first line at the
// top and in view; each line is a row of the list. Cards are scaled by (sx, sy); a cell is (card width
// + gap) * sx wide.
void PlaceGrid(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, float sx, float sy,
               int columns, float gap);

// Scrolls a sideways list so that the card with that inventory id is the first in view, unless the list
// would then end inside the view: then its end meets the view's (or it starts at the left edge when it is
// narrower than the view). Nothing when the list does not show the card.
void ScrollSidewaysTo(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, int inventoryId);

}  // namespace CardGeneralLists
