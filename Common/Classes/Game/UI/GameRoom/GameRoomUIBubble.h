// The bubble over a waiting-room seat: the phrase of one emoticon for the length of its "play"
// timeline, then hidden again. A second phrase while one shows restarts the timeline with the new text.
//
// Layout "common/ccbi/GameRoomUIBubble.ccbi", loader "GameRoomUIBubble"; the timeline's end keyframe
// "onCallbackEnd" hides it. GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Label;
}

class GameRoomUIBubble : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameRoomUIBubble.ccbi";
    static constexpr const char* kLoaderName = "GameRoomUIBubble";
    static constexpr const char* kTimeline = "play";

    static GameRoomUIBubble* create();
    // Reads the layout with parent as the file's owner; null when it cannot be read. Hidden.
    static GameRoomUIBubble* Load(engine::Ref* parent);
    ~GameRoomUIBubble() override;

    // Writes the phrase of "room_emoticon" row index + 1, shows the bubble and plays its timeline.
    void Set(int index);
    void onCallbackEnd(engine::Node*);

    engine::Label* GetCaption() const { return _tCaption; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::LayoutCallback resolveCallback(engine::Ref* target, const std::string& name) override;

private:
    GameRoomUIBubble() = default;

    engine::Node* _nodeBubbleCaption = nullptr;
    engine::Node* _sBubble = nullptr;
    engine::Label* _tCaption = nullptr;
};
