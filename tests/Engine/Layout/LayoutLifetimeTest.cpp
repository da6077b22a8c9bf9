// Lifetime of a layout and its timelines: a root that is itself animated is destroyed exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

// Counts destructions of the layout's root.
class CountedLayer : public Layer {
public:
    static int destroyed;
    static CountedLayer* create() {
        auto* layer = new CountedLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    ~CountedLayer() override { ++destroyed; }
};
int CountedLayer::destroyed = 0;

// Frames stepped before the layout is removed: while its sequence runs, after it ended, never shown.
class LayoutLifetimeTest : public ::testing::TestWithParam<int> {};

TEST_P(LayoutLifetimeTest, AnAnimatedRootIsReleasedOnceWhenTheLayoutGoes) {
    engine::testing::EngineHarness harness;
    Scene* scene = harness.runScene(Scene::create());
    CountedLayer::destroyed = 0;
    const std::string text = R"({"root": {"type": "Layer", "class": "CountedLayer", "animations":
        {"fade": {"opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}]}}},
        "sequences": [{"name": "fade", "length": 0.5}], "autoPlay": "fade"})";
    const int frames = GetParam();
    std::vector<std::string> errors;
    setLogHook(
        [&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        },
        true);
    {
        LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
        library->registerClass<CountedLayer>("CountedLayer");
        LayoutReader reader(library, nullptr, nullptr, nullptr);
        Node* root = reader.readNodeGraphFromData(text.data(), text.size(), nullptr, Size(800, 480));
        ASSERT_NE(root, nullptr) << reader.getLastError();
        ASSERT_NE(LayoutAnimationManager::fromNode(root), nullptr);
        if (frames >= 0) scene->addChild(root);
    }
    harness.step(frames > 0 ? frames : 0);
    scene->removeAllChildren();
    harness.step(1);  // the pool drains at the end of the frame
    setLogHook(nullptr);
    EXPECT_EQ(CountedLayer::destroyed, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Frames, LayoutLifetimeTest, ::testing::Values(-1, 0, 5, 30));

}  // namespace
