// The card widgets the scenario result shows for a card reward (the collection's lord and general card
// widgets), behind makers the collection screens install. Until they do, no widget is made and the
// reward's group shows without a card.
// GL thread only.
#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace ResultCards {

// A lord card of that lord at that level, owned by the node; an autoreleased node, or null.
using LordCardMaker = std::function<engine::Node*(engine::Node* owner, int lordId, int level)>;
// A general card in its default look, owned by the node; an autoreleased node, or null.
using GeneralCardMaker = std::function<engine::Node*(engine::Node* owner)>;

void SetLordCardMaker(LordCardMaker maker);
void SetGeneralCardMaker(GeneralCardMaker maker);
engine::Node* MakeLordCard(engine::Node* owner, int lordId, int level);
engine::Node* MakeGeneralCard(engine::Node* owner);

}  // namespace ResultCards
