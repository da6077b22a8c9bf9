// The order of one director frame with every part present: HTTP completions, per-frame updates, interval
// timers, actions, layout timelines, the pending scene change and the autorelease drain.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Scene/ActionInstant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "LoopbackServer.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Writes an event when the autorelease pool (or anyone) destroys it.
class Marker : public Ref {
public:
    static Marker* create(Events* events) {
        auto* marker = new Marker(events);
        marker->autorelease();
        return marker;
    }
    ~Marker() override { events_->push_back("drain"); }

private:
    explicit Marker(Events* events) : events_(events) {}
    Events* events_;
};

// A scene that writes its per-frame update, its timer, its entry and its exit.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(const std::string& name, Events* events) {
        auto* scene = new ProbeScene();
        scene->init();
        scene->name_ = name;
        scene->events_ = events;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        events_->push_back("enter " + name_);
    }
    void onExit() override {
        events_->push_back("exit " + name_);
        Scene::onExit();
    }
    void update(float) override { events_->push_back("update"); }
    void tick(float) { events_->push_back("timer"); }

private:
    std::string name_;
    Events* events_ = nullptr;
};

TEST(FrameOrderTest, HttpSchedulerActionsTimelinesSceneChangeThenDrain) {
    markGLThread();
    Director& director = Director::getInstance();
    director.reset();
    Events events;

    ProbeScene* first = ProbeScene::create("first", &events);
    ProbeScene* second = ProbeScene::create("second", &events);
    second->retain();  // kept until the change that uses it
    director.runWithScene(first);
    director.mainLoop(1.0f / 45.0f);
    ASSERT_EQ(director.getRunningScene(), first);

    first->scheduleUpdate();
    first->schedule(&ProbeScene::tick);
    first->runAction(CallFunc::create([&] { events.push_back("action"); }));

    const std::string layout = R"({"root": {"type": "Layer"}, "sequences": [{"name": "now", "length": 0}]})";
    LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
    Node* root = reader->readNodeGraphFromData(layout.data(), layout.size(), nullptr, Size(800, 480));
    ASSERT_NE(root, nullptr) << reader->getLastError();
    first->addChild(root);
    LayoutAnimationManager* timeline = reader->getAnimationManager();
    timeline->setCompletedCallback([&](const std::string&) {
        events.push_back("timeline");
        director.replaceScene(second);
        EXPECT_EQ(director.getRunningScene(), first) << "a change asked inside the frame waits for its end";
    });
    ASSERT_TRUE(timeline->runSequence("now"));

    // A refused connection: the completion is ready on the worker before the frame runs.
    HttpRequest* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/");
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        EXPECT_FALSE(response->isSucceed());
        events.push_back("http");
        Marker::create(&events);
    });
    HttpClient* client = HttpClient::getInstance();
    client->send(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client->getReadyCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(client->getReadyCount(), 1u);
    AutoreleasePool::getInstance().clear();  // what the set-up autoreleased is not part of the frame
    events.clear();

    director.mainLoop(1.0f / 45.0f);
    EXPECT_EQ(events, (Events{"http", "update", "timer", "action", "timeline", "exit first", "enter second",
                              "drain"}));
    EXPECT_EQ(director.getRunningScene(), second);

    second->release();
    HttpClient::destroyInstance();
    director.reset();
}

}  // namespace
}  // namespace engine
