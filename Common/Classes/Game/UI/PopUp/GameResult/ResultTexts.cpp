/*
 * Helpers the result screens use to fetch and shorten texts and to change labels, buttons and
 * sprites that a layout may have left null. The setters skip a null target, so callers need no
 * checks of their own. Sprites can be given a whole named frame or a centred band cut out of one.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"

#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace ResultTexts {

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

std::string Cut(const std::string& text) {
    if (text.size() <= kMaxFormatted) return text;
    // Example: in a 256-byte text whose last two bytes, 254 and 255, begin a three-byte character,
    // end steps from 255 to 254, the lead byte, and 254 bytes are kept. Reading text[end] is in
    // range because the text is longer than the limit here.
    std::size_t end = kMaxFormatted;
    // Back over continuation bytes so that the cut falls between two characters.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void SetVisible(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void SetEnabled(engine::ControlButton* button, bool enabled) {
    if (button != nullptr) button->setEnabled(enabled);
}

bool SetFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr || name.empty()) return false;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    std::string found = name;
    if (!cache.hasSpriteFrame(found)) {
        found = name + ".png";
        if (!cache.hasSpriteFrame(found)) return false;
    }
    // Read before the frame changes and written back after it, so the layout's placement holds
    // whatever setDisplayFrame does to these values.
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    const float scaleX = sprite->getScaleX();
    const float scaleY = sprite->getScaleY();
    sprite->setDisplayFrame(cache.getSpriteFrameByName(found));
    sprite->setAnchorPoint(anchor);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return true;
}

void CropFrameHeight(engine::Sprite* sprite, engine::SpriteFrame* frame, float height) {
    if (sprite == nullptr || frame == nullptr) return;
    engine::Rect rect = frame->getRect();
    // A band taller than the frame would show its neighbours in the texture: the frame's own height then.
    if (height > rect.size.height) height = rect.size.height;
    // Half of what is cut goes above the band: a frame 100 high at y 40 cut to 60 starts at y 60.
    rect.origin.y += (rect.size.height - height) / 2.0f;
    rect.size.height = height;
    // Unlike SetFrame, nothing is put back after the re-initialisation, so a caller that depends
    // on anchor or scale must set them afterwards.
    sprite->initWithTexture(frame->getTexture(), rect, frame->isRotated());
}

void CropFrameWidth(engine::Sprite* sprite, engine::SpriteFrame* frame, float width) {
    if (sprite == nullptr || frame == nullptr) return;
    engine::Rect rect = frame->getRect();
    if (width > rect.size.width) width = rect.size.width;
    rect.origin.x += (rect.size.width - width) / 2.0f;
    rect.size.width = width;
    sprite->initWithTexture(frame->getTexture(), rect, frame->isRotated());
}

}  // namespace ResultTexts
