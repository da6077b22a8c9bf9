#include "Engine/Sprites/SpriteBatchNode.h"

#include "Engine/Base/Log.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/Texture.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    // The texture cache warns about a missing file.
    return createWithTexture(TextureCache::getInstance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* batch = new SpriteBatchNode();
    batch->init();
    batch->setTexture(texture);
    batch->capacity_ = capacity;
    batch->autorelease();
    return batch;
}

SpriteBatchNode::~SpriteBatchNode() {
    safeRelease(texture_);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    safeAssign(texture_, texture);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Node::addChild(child, zOrder, tag);  // the base decides what a null child means
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        ++mismatches_;
        logWarning("SpriteBatchNode: child is not a sprite");
    } else if (sprite->getTexture() != texture_) {
        ++mismatches_;
        logWarning("SpriteBatchNode: child sprite shows '%s', not the batch texture '%s'",
                   sprite->getTexture() ? sprite->getTexture()->getPath().c_str() : "(none)",
                   texture_ ? texture_->getPath().c_str() : "(none)");
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
