// The placeholder application: one scene holding one empty layer.
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Host/ApplicationFactory.h"

namespace {

class EmptyApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(engine::kDesignSize);
        director.setDisplayStats(false);
        director.setAnimationInterval(1.0 / 45.0);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance().startAnimation(); }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() {
    return std::make_unique<EmptyApplication>();
}
