// Looking for a node of a type in a tree: the first at or below a node (depth first, the node itself
// before its children), or the last in drawing order (the one on top). GL thread only.
#pragma once

#include "Engine/Scene/Node.h"

namespace engine {

template <class T>
T* findBelow(Node* node) {
    if (node == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (Node* child : node->getChildren())
        if (T* found = findBelow<T>(child)) return found;
    return nullptr;
}

template <class T>
T* findLastBelow(Node* node) {
    if (node == nullptr) return nullptr;
    T* found = nullptr;
    for (Node* child : node->getChildren())
        if (T* below = findLastBelow<T>(child)) found = below;
    if (found == nullptr) found = dynamic_cast<T*>(node);
    return found;
}

}  // namespace engine
