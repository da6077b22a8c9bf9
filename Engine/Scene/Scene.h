// A scene: the root of a node tree the director runs. It fills the design size.
#pragma once

#include "Engine/Scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
