#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

// An observer that records its calls in a shared journal and may run an action from its handler.
class Probe : public Ref {
public:
    Probe(std::string name, std::vector<std::string>& journal, bool* destroyed = nullptr)
        : name_(std::move(name)), journal_(journal), destroyed_(destroyed) {}
    ~Probe() override {
        NotificationCenter::getInstance().removeAllObservers(this);
        if (destroyed_) *destroyed_ = true;
    }

    void onNote(Ref* payload) {
        journal_.push_back(name_ + (payload ? ":" + NotificationCenter::describePayload(payload) : ""));
        if (action) action();
    }
    void onOther(Ref*) { journal_.push_back(name_ + ":other"); }

    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool* destroyed_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { center().reset(); }
    void TearDown() override {
        for (Probe* p : probes)
            p->release();
        center().reset();
        engine::AutoreleasePool::getInstance().clear();
    }

    static NotificationCenter& center() { return NotificationCenter::getInstance(); }
    Probe* probe(const std::string& name) {
        probes.push_back(new Probe(name, journal));
        return probes.back();
    }
    void observe(Probe* p, const std::string& note = "n") { center().addObserver(p, &Probe::onNote, note); }

    std::vector<std::string> journal;
    std::vector<Probe*> probes;
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInOrder) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    observe(a);
    observe(b);
    center().addObserver(b, &Probe::onOther, "other");
    center().postNotification("n", engine::String::create("4"));
    center().postNotification("other");
    center().postNotification("nobody");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:4", "b:4", "b:other"}));
}

TEST_F(NotificationCenterTest, SameTargetAndNameIsAddedOnce) {
    Probe* a = probe("a");
    observe(a);
    observe(a);
    center().addObserver(a, &Probe::onOther, "n");  // another method, same name: still one observer
    EXPECT_EQ(center().observerCount(), 1u);
    center().postNotification("n");
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfAndAnotherDuringAPost) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    observe(a);
    observe(b);
    observe(c);
    a->action = [&] {
        center().removeObserver(a, "n");
        center().removeObserver(b, "n");
    };
    center().postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));  // b was in the snapshot but removed
    journal.clear();
    center().postNotification("n");
    EXPECT_EQ(journal, std::vector<std::string>{"c"});
}

TEST_F(NotificationCenterTest, ObserverRemovingAnEarlierOneAndAllOfALaterOne) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    observe(a);
    observe(b);
    observe(c);
    center().addObserver(c, &Probe::onOther, "other");
    b->action = [&] {
        center().removeObserver(a, "n");  // already called in this post
        EXPECT_EQ(center().removeAllObservers(c), 2);
    };
    center().postNotification("n");
    b->action = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    journal.clear();
    center().postNotification("n");
    center().postNotification("other");
    EXPECT_EQ(journal, std::vector<std::string>{"b"});
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostIsCalledFromTheNextPost) {
    Probe* a = probe("a");
    Probe* d = probe("d");
    observe(a);
    a->action = [&] { observe(d); };
    center().postNotification("n");
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    journal.clear();
    center().postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "d"}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversCountsAndLeavesOthers) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    observe(a, "x");
    observe(a, "y");
    observe(a, "z");
    observe(b, "x");
    EXPECT_EQ(center().removeAllObservers(a), 3);
    EXPECT_EQ(center().removeAllObservers(a), 0);
    EXPECT_FALSE(center().hasObserver(a, "x"));
    EXPECT_TRUE(center().hasObserver(b, "x"));
    for (const char* note : {"x", "y", "z"})
        center().postNotification(note);
    EXPECT_EQ(journal, std::vector<std::string>{"b"});
    center().removeObserver(b, "not observed");  // no effect
    EXPECT_EQ(center().observerCount(), 1u);
}

// A row freed by its own notification: the handler drops the last reference to its target. The target
// lives until the post ends, and the observers after it are still served.
TEST_F(NotificationCenterTest, HandlerMayReleaseItsOwnTargetAndAnother) {
    bool firstGone = false;
    bool secondGone = false;
    Probe* first = new Probe("first", journal, &firstGone);
    Probe* second = new Probe("second", journal, &secondGone);
    Probe* last = probe("last");
    observe(first);
    observe(second);
    observe(last);
    first->action = [&] {
        first->release();
        second->release();  // second's destructor would remove its observer, but it is held
        EXPECT_FALSE(firstGone);
        EXPECT_FALSE(secondGone);
    };
    center().postNotification("n");
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "last"}));
    EXPECT_EQ(center().observerCount(), 1u);
}

TEST_F(NotificationCenterTest, SenderFiltersPayloads) {
    Probe* a = probe("a");
    Probe* any = probe("any");
    engine::Integer* mine = engine::Integer::create(1);
    engine::Integer* theirs = engine::Integer::create(2);
    center().addObserver(a, &Probe::onNote, "n", mine);
    observe(any);
    center().postNotification("n", mine);
    center().postNotification("n", theirs);
    center().postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "any:1", "any:2", "a", "any"}));
}

TEST_F(NotificationCenterTest, NestedPostsUseTheirOwnSnapshots) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    observe(a, "outer");
    observe(b, "inner");
    a->action = [&] {
        center().removeObserver(a, "outer");
        center().postNotification("inner");
    };
    center().postNotification("outer");
    center().postNotification("outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotificationCenterTest, RecordingHookDescribesPayloads) {
    struct Case {
        Ref* payload;
        std::string description;
    };
    engine::Dictionary* dictionary = engine::Dictionary::create();
    Probe* plain = probe("plain");
    const std::vector<Case> cases = {
        {nullptr, ""},
        {engine::String::create("1"), "1"},
        {engine::Integer::create(-65), "-65"},
        {engine::Bool::create(true), "true"},
        {engine::Float::create(0.5f), "0.5"},
        {engine::Double::create(2.25), "2.25"},
        {dictionary, "<dictionary>"},
        {plain, "<object>"},
    };
    std::vector<std::string> hooked;
    center().setPostHook([&](const std::string& name, Ref* payload) { hooked.push_back(name); });
    center().setRecording(true);
    for (const Case& c : cases)
        center().postNotification("PopUp", c.payload);
    ASSERT_EQ(center().recordedPosts().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(center().recordedPosts()[i].name, "PopUp");
        EXPECT_EQ(center().recordedPosts()[i].payload, cases[i].description) << i;
    }
    EXPECT_EQ(hooked.size(), cases.size());
    center().clearRecordedPosts();
    center().setRecording(false);
    center().postNotification("PopUp");
    EXPECT_TRUE(center().recordedPosts().empty());
}

}  // namespace
