/*
 * Reads label texts and shown frame names off nodes by their run-time type, and watches the
 * lookups of the one shared SpriteFrameCache. A FrameLookupRecorder keeps nothing but the earlier
 * recording flag: the entries live in the cache, so recorders alive together share one list.
 * Creating a recorder empties that list; destroying it leaves the entries in place.
 */
#include "Engine/Sprites/SpriteTesting.h"

#include "Engine/Sprites/Animation.h"
#include "Engine/Sprites/Font.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/Texture.h"

namespace engine::testing {

bool readLabelText(const Node* node, std::string& out) {
    out.clear();
    const auto* label = dynamic_cast<const Label*>(node);
    if (!label) return false;
    out = label->getString();
    return true;
}

std::string labelText(const Node* node) {
    std::string text;
    // The result can be ignored, as readLabelText clears the text before it looks at the node.
    readLabelText(node, text);
    return text;
}

std::string displayedFrameName(const Node* node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->getDisplayFrameName();
    if (const auto* scale9 = dynamic_cast<const Scale9Sprite*>(node)) return scale9->getSpriteFrameName();
    return std::string();
}

void resetSpriteCaches() {
    AnimationCache::getInstance().removeAllAnimations();
    SpriteFrameCache::getInstance().reset();
    TextureCache::getInstance().removeAllTextures();
    TextureCache::getInstance().setDecodedLimit(TextureCache::kDefaultDecodedLimit);
    Label::clearBitmapFontCache();
    FontCache::getInstance().reset();
}

// The flag is saved before the body turns recording on, so an inner recorder finds it on and
// leaves it on for the outer one.
FrameLookupRecorder::FrameLookupRecorder() : wasRecording_(SpriteFrameCache::getInstance().isRecording()) {
    SpriteFrameCache::getInstance().clearLookups();
    SpriteFrameCache::getInstance().setRecording(true);
}

FrameLookupRecorder::~FrameLookupRecorder() {
    SpriteFrameCache::getInstance().setRecording(wasRecording_);
}

// Refers to the cache's own list, which later lookups extend and clear empties; names gives a
// copy.
const std::vector<SpriteFrameCache::Lookup>& FrameLookupRecorder::lookups() const {
    return SpriteFrameCache::getInstance().getLookups();
}

std::vector<std::string> FrameLookupRecorder::names() const {
    std::vector<std::string> out;
    for (const auto& l : lookups())
        out.push_back(l.name);
    return out;
}

std::vector<std::string> FrameLookupRecorder::missing() const {
    return SpriteFrameCache::getInstance().getMissingNames();
}

bool FrameLookupRecorder::wasAsked(const std::string& name) const {
    for (const auto& l : lookups()) {
        if (l.name == name) return true;
    }
    return false;
}

void FrameLookupRecorder::clear() {
    SpriteFrameCache::getInstance().clearLookups();
}

}  // namespace engine::testing
