/*
 * An emoticon bubble is loaded hidden; Set fills its caption, shows it and starts its timeline,
 * and the layout callback onCallbackEnd hides it again, so one instance can serve many emoticons.
 */
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIBubble.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

GameRoomUIBubble* GameRoomUIBubble::create() {
    return Autoreleased(new GameRoomUIBubble());
}

GameRoomUIBubble* GameRoomUIBubble::Load(engine::Ref* parent) {
    GameRoomUIBubble* bubble = LoadAs<GameRoomUIBubble>(kLoaderName, kLayoutFile, parent);
    if (bubble != nullptr) bubble->setVisible(false);
    return bubble;
}

GameRoomUIBubble::~GameRoomUIBubble() {
    // The same three members that assignMember binds; one added there needs its release here too.
    engine::safeRelease(_nodeBubbleCaption);
    engine::safeRelease(_sBubble);
    engine::safeRelease(_tCaption);
}

void GameRoomUIBubble::Set(int index) {
    const auto* table = DataManager::Instance()->GetTable<RoomEmoticonData>("room_emoticon");
    // The index counts from 0 and the lookup key from 1, so index 0 reads row 1. Without a table
    // or row the caption is emptied, which keeps an earlier emoticon's text from showing again.
    const _ROOM_EMOTICON_DATA* row = table != nullptr ? table->GetData(index + 1) : nullptr;
    if (_tCaption != nullptr) _tCaption->setString(row != nullptr ? row->name : std::string());
    setVisible(true);
    runAnimation(kTimeline);
}

void GameRoomUIBubble::onCallbackEnd(engine::Node*) {
    setVisible(false);
}

bool GameRoomUIBubble::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nodeBubbleCaption", _nodeBubbleCaption);
    LAYOUT_BIND_MEMBER(this, "_sBubble", _sBubble);
    LAYOUT_BIND_MEMBER(this, "_tCaption", _tCaption);
    return false;
}

engine::LayoutCallback GameRoomUIBubble::resolveCallback(engine::Ref* target, const std::string& name) {
    // The quoted name is the link to the layout, so renaming only the method is harmless, but
    // changing the string would leave the bubble visible.
    LAYOUT_BIND_CALLBACK(this, "onCallbackEnd", GameRoomUIBubble::onCallbackEnd);
    return {};
}
