// The application object: launch once, background and foreground once per change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Host/Application.h"
#include "Engine/Scene/Director.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

class RecordingApp : public Application {
public:
    explicit RecordingApp(bool launches) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return launches_;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance().startAnimation();
    }
    std::vector<std::string> calls;

private:
    bool launches_;
};

}  // namespace

TEST(ApplicationTest, LaunchesOnceAndForwardsStateChangesOnce) {
    EngineHarness harness;
    RecordingApp app(true);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.run(), 0);
    app.enterBackground();
    app.enterBackground();
    EXPECT_TRUE(app.isInBackground());
    EXPECT_FALSE(Director::getInstance().isAnimating());
    app.enterForeground();
    app.enterForeground();
    EXPECT_TRUE(Director::getInstance().isAnimating());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST(ApplicationTest, AFailedLaunchReturnsNonZeroAndIgnoresStateChanges) {
    EngineHarness harness;
    {
        RecordingApp app(false);
        EXPECT_EQ(app.run(), 1);
        app.enterBackground();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"launch"}));
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
