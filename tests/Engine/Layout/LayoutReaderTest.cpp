// The layout reader: node tree, loaders, member and handler binding, custom properties, the node-loaded
// hook, units, and malformed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

// A screen in the shape the game writes them: a layer with the three binding roles.
class TestPopUp : public Layer,
                  public LayoutMemberAssigner,
                  public LayoutSelectorResolver,
                  public LayoutNodeListener {
public:
    static TestPopUp* create() {
        auto* p = new TestPopUp();
        p->init();
        p->autorelease();
        return p;
    }
    ~TestPopUp() override {
        safeRelease(title);
        safeRelease(icon);
        safeRelease(okButton);
        releaseAll(frames);
    }

    bool assignMember(Ref* target, const std::string& name, Node* node) override {
        LAYOUT_BIND_MEMBER(this, "_tTitle", title);
        LAYOUT_BIND_MEMBER(this, "_sIcon", icon);
        LAYOUT_BIND_MEMBER(this, "_btnOK", okButton);
        LAYOUT_BIND_MEMBER_LIST(this, "_sFrame", frames);
        return false;
    }
    bool assignCustomProperty(Ref* target, const std::string& name, const LayoutValue& value) override {
        if (target == this && name == "VocalnoExplode") {
            explodeDelay = value.asFloat();
            return true;
        }
        if (target == this && name == "count") {
            count = value.asInt();
            return true;
        }
        if (target == this && name == "flag") {
            flag = value.asBool();
            return true;
        }
        if (target == this && name == "label") {
            label = value.asString();
            return true;
        }
        return false;
    }
    Control::Handler resolveControlHandler(Ref* target, const std::string& name) override {
        LAYOUT_BIND_HANDLER(this, "onBtn_ok", TestPopUp::onBtnOk);
        return {};
    }
    void onLayoutLoaded(Node* node, LayoutAnimationManager* animations) override {
        ++loadedCalls;
        loadedNode = node;
        loadedAnimations = animations;
        // Every member is bound by the time the hook runs.
        membersBoundAtLoad = title && icon && okButton && frames.size() == 3;
    }
    void onBtnOk(Ref* sender, ControlEvent event) {
        ++okPresses;
        lastEvent = event;
    }

    Label* title = nullptr;
    Sprite* icon = nullptr;
    ControlButton* okButton = nullptr;
    std::vector<Sprite*> frames;
    float explodeDelay = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    int loadedCalls = 0;
    Node* loadedNode = nullptr;
    LayoutAnimationManager* loadedAnimations = nullptr;
    bool membersBoundAtLoad = false;
    int okPresses = 0;
    ControlEvent lastEvent = 0;

private:
    TestPopUp() = default;
};

// An owner that takes members offered to the owner.
class TestOwner : public Ref, public LayoutMemberAssigner, public LayoutSelectorResolver {
public:
    TestOwner() = default;
    bool assignMember(Ref* target, const std::string& name, Node* node) override {
        if (target != this) return false;
        names.push_back(name);
        return true;
    }
    Control::Handler resolveControlHandler(Ref* target, const std::string& name) override {
        if (target == this && name == "onOwnerButton") return [this](Ref*, ControlEvent) { ++presses; };
        return {};
    }
    std::vector<std::string> names;
    int presses = 0;
};

const char* kPopUp = R"({
  "format": "morvel-layout", "version": 1,
  "root": {
    "type": "Layer", "class": "TestPopUp", "size": {"width": 100, "height": 100, "unit": "percent"},
    "custom": {"VocalnoExplode": 2.5, "count": 7, "flag": true, "label": "hello"},
    "children": [
      {"type": "Label", "member": "_tTitle", "text": "Title", "fontSize": 24, "position": [400, 400]},
      {"type": "Sprite", "member": "_sIcon", "position": {"x": 50, "y": 25, "unit": "percent"}},
      {"type": "Sprite", "member": "_sFrame", "tag": 1},
      {"type": "Sprite", "member": "_sFrame", "tag": 2},
      {"type": "Sprite", "member": "_sFrame", "tag": 3},
      {"type": "ControlButton", "member": "_btnOK", "handler": "onBtn_ok", "title": "OK",
       "preferredSize": [120, 40], "position": [400, 100]},
      {"type": "Node", "member": "_nOwned", "memberOf": "owner"}
    ]
  }
})";

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearAssertionLog();
        setLogHook(nullptr, true);
    }
    void TearDown() override { setLogHook(nullptr, false); }

    Node* readData(const std::string& text, Ref* owner, LayoutReader* reader) {
        return reader->readNodeGraphFromData(text.data(), text.size(), owner, Size(800, 480));
    }
    LayoutReader* popUpReader(LayoutMemberAssigner* assigner = nullptr) {
        LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
        library->registerClass<TestPopUp>("TestPopUp");
        return LayoutReader::create(library, assigner);
    }

    engine::testing::EngineHarness harness;
};

TEST_F(LayoutReaderTest, BindsMembersHandlersCustomPropertiesAndCallsTheLoadedHookOnce) {
    TestOwner owner;
    Node* root = readData(kPopUp, &owner, popUpReader());
    ASSERT_NE(root, nullptr);
    auto* popUp = dynamic_cast<TestPopUp*>(root);
    ASSERT_NE(popUp, nullptr) << "the root is made by the loader of its class";

    ASSERT_NE(popUp->title, nullptr);
    EXPECT_EQ(popUp->title->getString(), "Title");
    ASSERT_NE(popUp->icon, nullptr);
    EXPECT_EQ(popUp->icon->getPosition(), Vec2(400, 120)) << "percent of the parent's size";
    ASSERT_EQ(popUp->frames.size(), 3u) << "repeated names are collected in order";
    EXPECT_EQ(popUp->frames[0]->getTag(), 1);
    EXPECT_EQ(popUp->frames[2]->getTag(), 3);
    ASSERT_NE(popUp->okButton, nullptr);
    EXPECT_EQ(owner.names, std::vector<std::string>{"_nOwned"}) << "memberOf owner goes to the owner";

    EXPECT_FLOAT_EQ(popUp->explodeDelay, 2.5f);
    EXPECT_EQ(popUp->count, 7);
    EXPECT_TRUE(popUp->flag);
    EXPECT_EQ(popUp->label, "hello");

    EXPECT_EQ(popUp->loadedCalls, 1);
    EXPECT_EQ(popUp->loadedNode, root);
    EXPECT_TRUE(popUp->membersBoundAtLoad);
    EXPECT_EQ(popUp->loadedAnimations, LayoutAnimationManager::fromNode(root));
    EXPECT_TRUE(assertionLog().empty());

    // The handler the layout names is registered for touch up inside.
    popUp->okButton->sendActionsForControlEvents(control_event::kTouchDown);
    EXPECT_EQ(popUp->okPresses, 0);
    popUp->okButton->sendActionsForControlEvents(control_event::kTouchUpInside);
    EXPECT_EQ(popUp->okPresses, 1);
    EXPECT_EQ(popUp->lastEvent, control_event::kTouchUpInside);
}

TEST_F(LayoutReaderTest, AnUnclaimedMemberGivesExactlyOneAssertionLine) {
    const std::string text = R"({"root": {"type": "Layer", "class": "TestPopUp", "children": [
        {"type": "Sprite", "member": "_sNobodyHasThis"},
        {"type": "Sprite", "member": "_sIcon"}]}})";
    Node* root = readData(text, nullptr, popUpReader());
    ASSERT_NE(root, nullptr) << "an unclaimed name does not fail the read";
    EXPECT_NE(static_cast<TestPopUp*>(root)->icon, nullptr);
    const std::vector<std::string> lines = assertionLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(.*Engine/Layout/LayoutReader\.cpp function:\w+ line:\d+)")))
        << lines[0];
}

TEST_F(LayoutReaderTest, AMemberOfTheWrongTypeIsLoggedByTheScreenAndStaysNull) {
    const std::string text = R"({"root": {"type": "Layer", "class": "TestPopUp", "children": [
        {"type": "Node", "member": "_sIcon"}]}})";
    Node* root = readData(text, nullptr, popUpReader());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<TestPopUp*>(root)->icon, nullptr);
    const std::vector<std::string> lines = assertionLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(.*LayoutReaderTest\.cpp function:assignMember line:\d+)")))
        << lines[0];
}

// Members offered by turns to the root and to the owner each reach their own target, read after read with
// one reader, whether the owner takes members itself or only the reader's own assigner does.
TEST_F(LayoutReaderTest, MembersOfferedByTurnsToTheRootAndTheOwnerReachTheirOwnTarget) {
    const std::string text = R"({"root": {"type": "Layer", "class": "TestPopUp", "children": [
        {"type": "Sprite", "member": "_sFrame", "tag": 1},
        {"type": "Node", "member": "_nOwned", "memberOf": "owner"},
        {"type": "Sprite", "member": "_sFrame", "tag": 2},
        {"type": "Node", "member": "_nOwned", "memberOf": "owner", "children": [
          {"type": "Sprite", "member": "_sFrame", "tag": 3}]},
        {"type": "Node", "member": "_nOwned", "memberOf": "owner"}]}})";
    TestOwner fallback;
    LayoutReader* reader = popUpReader(&fallback);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "an owner that takes members" : "an owner that does not");
        TestOwner takes;
        Node* plain = Node::create();
        Ref* owner = pass == 0 ? static_cast<Ref*>(&takes) : plain;
        fallback.names.clear();
        auto* popUp = dynamic_cast<TestPopUp*>(readData(text, owner, reader));
        ASSERT_NE(popUp, nullptr) << reader->getLastError();
        ASSERT_EQ(popUp->frames.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(popUp->frames[static_cast<std::size_t>(i)]->getTag(), i + 1);
        const std::vector<std::string> three(3, "_nOwned");
        EXPECT_EQ(takes.names, pass == 0 ? three : std::vector<std::string>{});
        EXPECT_TRUE(fallback.names.empty()) << "the fallback takes only what is offered to it as the target";
        EXPECT_EQ(assertionLog().size(), pass == 0 ? 0u : 3u)
            << "offered to a plain owner, nobody takes them";
        clearAssertionLog();
    }
}

TEST_F(LayoutReaderTest, TheReadersOwnAssignerTakesWhatTheTargetDoesNot) {
    TestOwner fallback;
    const std::string text =
        R"({"root": {"type": "Node", "children": [{"type": "Sprite", "member": "_sAny"}]}})";
    // The root is a plain node (no hooks), so the member goes to the reader's assigner.
    LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create(), &fallback);
    ASSERT_NE(readData(text, &fallback, reader), nullptr);
    EXPECT_TRUE(fallback.names.empty()) << "the target was the root, not this owner";
    EXPECT_EQ(assertionLog().size(), 1u);
}

TEST_F(LayoutReaderTest, HandlersResolveThroughTheOwnerAndUnresolvedOnesAreLogged) {
    TestOwner owner;
    const std::string text = R"({"root": {"type": "Node", "children": [
        {"type": "ControlButton", "name": "a", "handler": "onOwnerButton", "handlerOf": "owner",
         "events": ["touchDown", "upOutside"]},
        {"type": "ControlButton", "name": "b", "handler": "onMissing", "handlerOf": "owner"}]}})";
    Node* root = readData(text, &owner, LayoutReader::create(LayoutLoaderLibrary::create()));
    ASSERT_NE(root, nullptr);
    auto* a = static_cast<ControlButton*>(root->getChildByName("a"));
    a->sendActionsForControlEvents(control_event::kTouchUpInside);
    EXPECT_EQ(owner.presses, 0) << "registered for the events the file names only";
    a->sendActionsForControlEvents(control_event::kTouchDown | control_event::kTouchUpOutside);
    EXPECT_EQ(owner.presses, 2);
    EXPECT_EQ(assertionLog().size(), 1u) << "onMissing";
}

TEST_F(LayoutReaderTest, BuildsEngineTypesWithTheirProperties) {
    const std::string text = R"({"root": {"type": "Node", "size": [200, 100], "children": [
        {"type": "LayerColor", "name": "shade", "color": [10, 20, 30], "opacity": 180,
         "size": {"width": 50, "height": 50, "unit": "percent"}},
        {"type": "Node", "name": "corner", "position": {"x": 10, "y": 20, "corner": "topRight"},
         "anchor": [0, 1], "scale": [-1, 2], "rotation": 90, "visible": false, "zOrder": 5, "tag": 9},
        {"type": "ScrollView", "name": "list", "viewSize": [100, 50], "containerSize": [100, 300],
         "direction": "vertical", "bounces": false, "contentOffset": [0, -1000],
         "children": [{"type": "Node", "name": "row"}]}]}})";
    LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
    Node* root = readData(text, nullptr, reader);
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* corner = root->getChildByName("corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getPosition(), Vec2(190, 80));
    EXPECT_EQ(corner->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(corner->getScaleX(), -1);
    EXPECT_EQ(corner->getScaleY(), 2);
    EXPECT_EQ(corner->getRotation(), 90);
    EXPECT_FALSE(corner->isVisible());
    EXPECT_EQ(corner->getZOrder(), 5);
    EXPECT_EQ(corner->getTag(), 9);
    auto* shade = dynamic_cast<LayerColor*>(root->getChildByName("shade"));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(shade->getOpacity(), 180);
    auto* list = dynamic_cast<ScrollView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ScrollViewDirection::Vertical);
    EXPECT_EQ(list->getContainer()->getChildByName("row") != nullptr, true)
        << "children go into the container";
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -250)) << "clamped: the view does not bounce";
}

// Each property every node takes reaches the node alone, none of the others changes, and all of them
// together land as each does alone.
TEST_F(LayoutReaderTest, EachCommonPropertyReachesTheNodeAndNoOther) {
    struct Seen {
        Size size;
        bool ignoreAnchor;
        Vec2 anchor, position;
        float scaleX, scaleY, rotation;
        bool cascadeOpacity, cascadeColor;
        int opacity;
        Color3B color;
        bool visible;
        int zOrder, tag;
    };
    const auto read = [&](const std::string& fragment) -> Seen {
        const std::string text = R"({"root": {"type": "Node", "size": [200, 100], "children": [
            {"type": "Node", "name": "n")" +
                                 fragment + "}]}}";
        LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
        Node* root = readData(text, nullptr, reader);
        EXPECT_NE(root, nullptr) << reader->getLastError();
        Node* n = root ? root->getChildByName("n") : nullptr;
        if (!n) return Seen{};
        return Seen{n->getContentSize(),
                    n->isIgnoreAnchorPointForPosition(),
                    n->getAnchorPoint(),
                    n->getPosition(),
                    n->getScaleX(),
                    n->getScaleY(),
                    n->getRotation(),
                    n->isCascadeOpacityEnabled(),
                    n->isCascadeColorEnabled(),
                    n->getOpacity(),
                    n->getColor(),
                    n->isVisible(),
                    n->getZOrder(),
                    n->getTag()};
    };
    struct Case {
        const char* fragment;
        std::function<void(Seen&)> expect;  // turns the bare node's values into the expected ones
    };
    const Case cases[] = {
        {R"("size": [40, 30])", [](Seen& v) { v.size = Size(40, 30); }},
        {R"("ignoreAnchor": true)", [](Seen& v) { v.ignoreAnchor = true; }},
        {R"("anchor": [0.25, 0.75])", [](Seen& v) { v.anchor = Vec2(0.25f, 0.75f); }},
        {R"("position": {"x": 10, "y": 20, "corner": "topRight"})",
         [](Seen& v) { v.position = Vec2(190, 80); }},
        {R"("scale": [-1, 3])",
         [](Seen& v) {
             v.scaleX = -1;
             v.scaleY = 3;
         }},
        {R"("rotation": 45)", [](Seen& v) { v.rotation = 45; }},
        {R"("cascadeOpacity": true)", [](Seen& v) { v.cascadeOpacity = true; }},
        {R"("cascadeColor": true)", [](Seen& v) { v.cascadeColor = true; }},
        {R"("opacity": 17)", [](Seen& v) { v.opacity = 17; }},
        {R"("color": [1, 2, 3])", [](Seen& v) { v.color = Color3B(1, 2, 3); }},
        {R"("visible": false)", [](Seen& v) { v.visible = false; }},
        {R"("zOrder": -4)", [](Seen& v) { v.zOrder = -4; }},
        {R"("tag": 77)", [](Seen& v) { v.tag = 77; }},
    };
    const Seen bare = read("");
    const auto same = [](const Seen& a, const Seen& b) {
        EXPECT_EQ(a.size.width, b.size.width);
        EXPECT_EQ(a.size.height, b.size.height);
        EXPECT_EQ(a.ignoreAnchor, b.ignoreAnchor);
        EXPECT_EQ(a.anchor, b.anchor);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.scaleX, b.scaleX);
        EXPECT_EQ(a.scaleY, b.scaleY);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.cascadeOpacity, b.cascadeOpacity);
        EXPECT_EQ(a.cascadeColor, b.cascadeColor);
        EXPECT_EQ(a.opacity, b.opacity);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.visible, b.visible);
        EXPECT_EQ(a.zOrder, b.zOrder);
        EXPECT_EQ(a.tag, b.tag);
    };
    std::string all;
    Seen allExpected = bare;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        Seen expected = bare;
        c.expect(expected);
        same(read(std::string(", ") + c.fragment), expected);
        all += std::string(", ") + c.fragment;
        c.expect(allExpected);
    }
    SCOPED_TRACE("all together");
    same(read(all), allExpected);
}

TEST_F(LayoutReaderTest, ReadsFilesByTheGameNamesWithTheExtensionAdded) {
    const std::string dir = harness.writableDir();
    std::filesystem::create_directories(dir + "common/ccbi");
    std::ofstream(dir + "common/ccbi/Sample.ccbi") << R"({"root": {"type": "Node", "name": "sample"}})";
    harness.setResourceRoot(dir);
    LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
    Node* byName = reader->readNodeGraphFromFile("common/ccbi/Sample");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getName(), "sample");
    EXPECT_NE(reader->readNodeGraphFromFile("common/ccbi/Sample.ccbi"), nullptr);
    EXPECT_NE(reader->getAnimationManager(), nullptr);
}

// Malformed input: a logged error, a null result the caller sees, no hook called, no crash.
struct BadLayout {
    const char* what;
    const char* text;
};

const BadLayout kBadLayouts[] = {
    {"not JSON", "{\"root\": {\"type\": \"Node\""},
    {"trailing garbage", "{\"root\": {\"type\": \"Node\"}} x"},
    {"empty", ""},
    {"top level array", "[1, 2]"},
    {"no root", "{\"sequences\": []}"},
    {"unknown node type", "{\"root\": {\"type\": \"Teapot\"}}"},
    {"unknown property", "{\"root\": {\"type\": \"Node\", \"colour\": [1, 2, 3]}}"},
    {"position of the wrong type", "{\"root\": {\"type\": \"Node\", \"position\": \"left\"}}"},
    {"opacity out of range", "{\"root\": {\"type\": \"Node\", \"opacity\": 300}}"},
    {"visible not a bool", "{\"root\": {\"type\": \"Node\", \"visible\": 1}}"},
    {"colour with two channels", "{\"root\": {\"type\": \"Node\", \"color\": [1, 2]}}"},
    {"unknown unit",
     "{\"root\": {\"type\": \"Node\", \"position\": {\"x\": 1, \"y\": 2, \"unit\": \"inch\"}}}"},
    {"children not an array", "{\"root\": {\"type\": \"Node\", \"children\": {}}}"},
    {"bad child", "{\"root\": {\"type\": \"Node\", \"children\": [{\"type\": 3}]}}"},
    {"handler on a sprite", "{\"root\": {\"type\": \"Sprite\", \"handler\": \"onX\"}}"},
    {"unknown event",
     "{\"root\": {\"type\": \"ControlButton\", \"handler\": \"onX\", \"events\": [\"poke\"]}}"},
    {"custom property object", "{\"root\": {\"type\": \"Node\", \"custom\": {\"a\": {}}}}"},
    {"class without a loader", "{\"root\": {\"type\": \"Layer\", \"class\": \"NoSuchClass\"}}"},
    {"class of another type", "{\"root\": {\"type\": \"Sprite\", \"class\": \"TestPopUp\"}}"},
    {"sequence without a length", "{\"root\": {\"type\": \"Node\"}, \"sequences\": [{\"name\": \"a\"}]}"},
    {"negative length",
     "{\"root\": {\"type\": \"Node\"}, \"sequences\": [{\"name\": \"a\", \"length\": -1}]}"},
    {"duplicate sequence",
     "{\"root\": {\"type\": \"Node\"}, \"sequences\": [{\"name\": \"a\", \"length\": 1}, {\"name\": \"a\", "
     "\"length\": 1}]}"},
    {"unknown autoPlay", "{\"root\": {\"type\": \"Node\"}, \"autoPlay\": \"nope\"}"},
    {"callback after the end",
     "{\"root\": {\"type\": \"Node\"}, \"sequences\": [{\"name\": \"a\", \"length\": 1, \"callbacks\": "
     "[{\"time\": 2, \"name\": \"onX\"}]}]}"},
    {"keyframes for an undeclared sequence",
     "{\"root\": {\"type\": \"Node\", \"animations\": {\"b\": {\"rotation\": [{\"time\": 0, \"value\": "
     "1}]}}}}"},
    {"keyframes out of order",
     "{\"root\": {\"type\": \"Node\", \"animations\": {\"a\": {\"rotation\": [{\"time\": 0.5, \"value\": 1}, "
     "{\"time\": 0.1, \"value\": 2}]}}}, \"sequences\": [{\"name\": \"a\", \"length\": 1}]}"},
    {"frame keyframes on a node",
     "{\"root\": {\"type\": \"Node\", \"animations\": {\"a\": {\"frame\": [{\"time\": 0, \"value\": "
     "\"x.png\"}]}}}, "
     "\"sequences\": [{\"name\": \"a\", \"length\": 1}]}"},
    {"unknown easing",
     "{\"root\": {\"type\": \"Node\", \"animations\": {\"a\": {\"rotation\": [{\"time\": 0, \"value\": 1, "
     "\"easing\": \"wobble\"}]}}}, \"sequences\": [{\"name\": \"a\", \"length\": 1}]}"},
    {"wrong format name", "{\"format\": \"something-else\", \"root\": {\"type\": \"Node\"}}"},
    {"nested too deeply", nullptr},
};

TEST_F(LayoutReaderTest, MalformedLayoutsFailVisiblyWithoutCallingHooks) {
    std::string deep = "{\"root\": ";
    for (int i = 0; i < 100; ++i)
        deep += "{\"type\": \"Node\", \"children\": [";
    deep += "{\"type\": \"Node\"}";
    for (int i = 0; i < 100; ++i)
        deep += "]}";
    deep += "}";

    std::vector<std::string> errors;
    setLogHook(
        [&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        },
        true);
    for (const BadLayout& bad : kBadLayouts) {
        SCOPED_TRACE(bad.what);
        errors.clear();
        TestOwner owner;
        LayoutReader* reader = popUpReader(&owner);
        const std::string text = bad.text ? bad.text : deep;
        EXPECT_EQ(readData(text, &owner, reader), nullptr);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(reader->getLastError().empty());
        EXPECT_EQ(reader->getAnimationManager(), nullptr);
        EXPECT_TRUE(owner.names.empty());
    }
    EXPECT_TRUE(assertionLog().empty());
}

TEST_F(LayoutReaderTest, EveryTruncationAndByteFlipOfAGoodFileIsHandled) {
    const std::string good = kPopUp;
    int failed = 0;
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Every proper prefix is broken JSON (the closing brace is last).
        LayoutReader* reader = popUpReader();
        if (!readData(good.substr(0, n), nullptr, reader))
            ++failed;
        else
            ADD_FAILURE() << "a prefix of " << n << " bytes was accepted";
        // A flipped byte may or may not still read; it must not crash (the sanitizer build checks).
        std::string flipped = good;
        flipped[n] = static_cast<char>(flipped[n] ^ 0x5a);
        readData(flipped, nullptr, popUpReader());
        AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(failed, static_cast<int>(good.size()));
}

TEST_F(LayoutReaderTest, AMissingFileFailsVisibly) {
    std::vector<std::string> errors;
    setLogHook(
        [&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        },
        true);
    LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
    EXPECT_EQ(reader->readNodeGraphFromFile("common/ccbi/NoSuchScreen"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("common/ccbi/NoSuchScreen.ccbi"), std::string::npos) << errors[0];
}

TEST_F(LayoutReaderTest, AFailedReadBindsNothing) {
    // The class check fails on the last node: the members before it must not have been offered.
    const std::string text = R"({"root": {"type": "Layer", "class": "TestPopUp", "children": [
        {"type": "Sprite", "member": "_sIcon"},
        {"type": "Sprite", "class": "TestPopUp"}]}})";
    int created = 0;
    LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
    std::vector<TestPopUp*> made;
    library->registerLoader("TestPopUp", [&]() -> Node* {
        ++created;
        made.push_back(TestPopUp::create());
        return made.back();
    });
    EXPECT_EQ(readData(text, nullptr, LayoutReader::create(library)), nullptr);
    ASSERT_EQ(created, 2);
    EXPECT_EQ(made[0]->icon, nullptr);
    EXPECT_EQ(made[0]->loadedCalls, 0);
}

// An owner that takes the custom properties offered to it and records them as "node name.property=value".
class PropertyOwner : public Ref, public LayoutMemberAssigner {
public:
    bool assignMember(Ref*, const std::string&, Node*) override { return false; }
    bool assignCustomProperty(Ref* target, const std::string& name, const LayoutValue& value) override {
        auto* node = dynamic_cast<Node*>(target);
        taken.push_back((node != nullptr ? node->getName() : std::string("?")) + "." + name + "=" +
                        value.asString());
        return true;
    }
    std::vector<std::string> taken;
};

// Below a plain root: a custom class takes its own custom properties and has its loaded hook called
// once, while an engine node's custom properties go to the owner; a member inside the custom class is
// still offered to the document root; a layer's touch properties reach it and a button's its own.
TEST_F(LayoutReaderTest, NestedCustomClassesBindThemselvesAndEngineNodesOfferTheirPropertiesToTheOwner) {
    const std::string text = R"({"root": {"type": "Node", "name": "top", "children": [
        {"type": "Sprite", "name": "plain", "custom": {"count": 3}},
        {"type": "Layer", "class": "TestPopUp", "name": "inner", "custom": {"count": 4},
         "touchPriority": -5, "touchEnabled": true,
         "children": [{"type": "Sprite", "member": "_sIcon"}]},
        {"type": "Layer", "name": "layer", "touchPriority": 3, "touchEnabled": true},
        {"type": "ControlButton", "name": "button", "touchPriority": -7}]}})";
    PropertyOwner owner;
    // The members are offered to the document root (a plain node) and so to the reader's assigner.
    TestOwner fallback;
    LayoutReader* reader = popUpReader(&fallback);
    Node* root = readData(text, &owner, reader);
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(owner.taken, std::vector<std::string>{"plain.count=3"});
    auto* inner = dynamic_cast<TestPopUp*>(root->getChildByName("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count, 4);
    EXPECT_EQ(inner->loadedCalls, 1);
    EXPECT_EQ(inner->loadedNode, inner);
    EXPECT_EQ(inner->getTouchPriority(), -5);
    EXPECT_TRUE(inner->isTouchEnabled());
    auto* layer = dynamic_cast<Layer*>(root->getChildByName("layer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTouchPriority(), 3);
    EXPECT_TRUE(layer->isTouchEnabled());
    auto* button = dynamic_cast<ControlButton*>(root->getChildByName("button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTouchPriority(), -7);
    EXPECT_EQ(inner->icon, nullptr) << "offered to the root, not to the class around it";
    EXPECT_EQ(assertionLog().size(), 1u) << "_sIcon, offered to the plain root, is taken by nobody";
}

// Owners of three shapes: the binding hook first after the reference count, the hook behind other bases
// (so that it lies elsewhere in the object), and no hook at all.
class Padding {
public:
    virtual ~Padding() = default;
    double padding[5] = {};
};

class NearOwner : public Ref, public LayoutMemberAssigner {
public:
    bool assignMember(Ref* target, const std::string& name, Node*) override {
        if (target != this) return false;
        names.push_back("near " + name);
        return true;
    }
    std::vector<std::string> names;
};

class FarOwner : public Padding, public Ref, public LayoutMemberAssigner {
public:
    bool assignMember(Ref* target, const std::string& name, Node*) override {
        if (target != this) return false;
        names.push_back("far " + name);
        return true;
    }
    std::vector<std::string> names;
};

// A listener whose hook lies behind its node base, made by a loader like any screen.
class FarListener : public Padding, public Layer, public LayoutNodeListener {
public:
    static FarListener* create() {
        auto* p = new FarListener();
        p->init();
        p->autorelease();
        return p;
    }
    void onLayoutLoaded(Node* node, LayoutAnimationManager*) override { loaded.push_back(node); }
    std::vector<Node*> loaded;
};

// Read after read with one reader, owners and classes of different shapes take turns: each read finds
// the hooks of the objects it is given (their own, wherever they lie in them, or none), and a class that
// is a Layer is still refused where the file declares a Sprite.
TEST_F(LayoutReaderTest, EachReadFindsTheHooksOfItsOwnObjectsWhateverReadCameBefore) {
    const std::string text = R"({"root": {"type": "Layer", "class": "FarListener", "children": [
        {"type": "Node", "member": "_nOwned", "memberOf": "owner"},
        {"type": "Layer", "class": "TestPopUp", "children": [{"type": "Sprite", "member": "_sIcon"}]},
        {"type": "Layer", "class": "FarListener"}]}})";
    LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
    library->registerClass<TestPopUp>("TestPopUp");
    library->registerClass<FarListener>("FarListener");
    LayoutReader* reader = LayoutReader::create(library);
    NearOwner near;
    FarOwner far;
    Node* plain = Node::create();
    const std::vector<Ref*> owners = {&near, &far, plain, &far, &near, plain, &near};
    for (std::size_t pass = 0; pass < owners.size(); ++pass) {
        SCOPED_TRACE(pass);
        near.names.clear();
        far.names.clear();
        clearAssertionLog();
        auto* root = dynamic_cast<FarListener*>(readData(text, owners[pass], reader));
        ASSERT_NE(root, nullptr) << reader->getLastError();
        EXPECT_EQ(near.names, owners[pass] == &near ? std::vector<std::string>{"near _nOwned"}
                                                    : std::vector<std::string>{});
        EXPECT_EQ(far.names, owners[pass] == &far ? std::vector<std::string>{"far _nOwned"}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(assertionLog().size(), owners[pass] == plain ? 2u : 1u)
            << "_sIcon goes to the root, which takes no members; a plain owner takes none either";
        ASSERT_EQ(root->getChildrenCount(), 3u);
        auto* inner = dynamic_cast<TestPopUp*>(root->getChildren()[1]);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->icon, nullptr);
        EXPECT_EQ(inner->loadedCalls, 1);
        auto* last = dynamic_cast<FarListener*>(root->getChildren()[2]);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->loaded, std::vector<Node*>{last});
        EXPECT_EQ(root->loaded, std::vector<Node*>{root});
    }
    const std::string wrong = R"({"root": {"type": "Sprite", "class": "FarListener"}})";
    EXPECT_EQ(readData(wrong, &near, reader), nullptr);
    EXPECT_NE(reader->getLastError().find("is not a Sprite"), std::string::npos) << reader->getLastError();
    EXPECT_NE(readData(text, &far, reader), nullptr) << reader->getLastError();
}

}  // namespace
