/*
 * Keeps the two installed card makers in file-wide variables and calls them on request. A later
 * Set call replaces the maker, and an empty one uninstalls it.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultCards.h"

#include "Engine/Base/Log.h"

namespace {
ResultCards::LordCardMaker g_lordMaker;
ResultCards::GeneralCardMaker g_generalMaker;
}  // namespace

namespace ResultCards {

void SetLordCardMaker(LordCardMaker maker) {
    g_lordMaker = std::move(maker);
}

void SetGeneralCardMaker(GeneralCardMaker maker) {
    g_generalMaker = std::move(maker);
}

// Calling an empty std::function would throw, so a missing maker is logged and answered with null.
engine::Node* MakeLordCard(engine::Node* owner, int lordId, int level) {
    if (!g_lordMaker) {
        engine::logWarning("ResultCards: no lord card widget is available");
        return nullptr;
    }
    return g_lordMaker(owner, lordId, level);
}

engine::Node* MakeGeneralCard(engine::Node* owner) {
    if (!g_generalMaker) {
        engine::logWarning("ResultCards: no general card widget is available");
        return nullptr;
    }
    return g_generalMaker(owner);
}

}  // namespace ResultCards
