// A batch node: a parent for sprites that all show one texture (drawn together on a real screen).
//
// Children must be sprites of the batch node's texture. Another kind of node, or a sprite of another
// texture, logs a warning and is still added, so the tree stays as the caller built it; the renderer
// draws every child as it would outside a batch. GL thread.
#pragma once

#include <string>

#include "Engine/Scene/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    // The texture of a file (through the texture cache). A missing file logs a warning and gives a batch
    // node without a texture (not null).
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    // The capacity asked for; the batch grows past it as needed.
    unsigned getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    // How many children broke the one-texture rule (tests).
    unsigned getMismatchCount() const { return mismatches_; }

protected:
    SpriteBatchNode() = default;

private:
    Texture2D* texture_ = nullptr;
    unsigned capacity_ = kDefaultCapacity;
    unsigned mismatches_ = 0;
};

}  // namespace engine
