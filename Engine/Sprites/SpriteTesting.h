// Readers for the test harness: what a label says, which frame a sprite shows, and which frame names
// the code asked the sprite-frame cache for. GL thread.
#pragma once

#include <string>
#include <vector>

#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

class Node;

namespace testing {

// The text of a Label; false (out cleared) for null or another kind of node.
bool readLabelText(const Node* node, std::string& out);
// The same, "" for anything that is not a label.
std::string labelText(const Node* node);

// The name of the frame a Sprite or Scale9Sprite shows ("" for none, or another kind of node).
std::string displayedFrameName(const Node* node);

// Empties the sprite caches: animations, sprite frames (with the lookup record and the names already
// warned about), textures, parsed bitmap fonts and font faces (with the fonts warned about). Objects still
// retained elsewhere stay alive.
void resetSpriteCaches();

// Records frame lookups while it lives: starts with an empty record and recording on, and puts the
// recorder back as it found it (recording flag; the earlier entries are not restored).
class FrameLookupRecorder {
public:
    FrameLookupRecorder();
    ~FrameLookupRecorder();
    FrameLookupRecorder(const FrameLookupRecorder&) = delete;
    FrameLookupRecorder& operator=(const FrameLookupRecorder&) = delete;

    const std::vector<SpriteFrameCache::Lookup>& lookups() const;
    // Every name asked for (either kind), in order, repeats included.
    std::vector<std::string> names() const;
    // Names asked for and not found, each once.
    std::vector<std::string> missing() const;
    bool wasAsked(const std::string& name) const;
    void clear();

private:
    bool wasRecording_;
};

}  // namespace testing
}  // namespace engine
