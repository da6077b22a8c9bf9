#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Engine/Base/Value.h"

namespace {

using engine::AutoreleasePool;
using engine::Dictionary;
using engine::Integer;
using engine::Ref;
using engine::String;

class ValueTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// Counts its own destruction.
class Tracked : public Ref {
public:
    explicit Tracked(int& destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST_F(ValueTest, FactoriesReturnAutoreleasedObjects) {
    Integer* i = Integer::create(7);
    String* s = String::create("x");
    EXPECT_EQ(i->getValue(), 7);
    EXPECT_EQ(i->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(i));
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(s));
    EXPECT_TRUE(engine::Bool::create(true)->getValue());
    EXPECT_EQ(engine::Float::create(0.25f)->getValue(), 0.25f);
    EXPECT_EQ(engine::Double::create(0.1)->getValue(), 0.1);
}

TEST_F(ValueTest, StringConversions) {
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    const std::vector<Case> cases = {
        {"0", 0, 0.0, false},
        {"1", 1, 1.0, true},
        {"-65", -65, -65.0, true},
        {"  42abc", 42, 42.0, true},
        {"3.75", 3, 3.75, true},
        {"", 0, 0.0, false},
        {"false", 0, 0.0, false},
        {"true", 0, 0.0, true},
        {"abc", 0, 0.0, true},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999.0, true},
        {"+7", 7, 7.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.asInt);
        EXPECT_EQ(s->doubleValue(), c.asDouble);
        EXPECT_EQ(s->floatValue(), static_cast<float>(c.asDouble));
        EXPECT_EQ(s->boolValue(), c.asBool);
    }
}

TEST_F(ValueTest, CreateWithFormat) {
    EXPECT_STREQ(String::createWithFormat("%d", 65)->getCString(), "65");
    EXPECT_STREQ(String::createWithFormat("_label%02d", 3)->getCString(), "_label03");
    std::string longText(5000, 'y');
    EXPECT_EQ(String::createWithFormat("%s!", longText.c_str())->getString(), longText + "!");
    EXPECT_EQ(String::createWithFormat("%s", "")->length(), 0u);
    EXPECT_TRUE(String::create("ab")->isEqual(String::createWithFormat("a%c", 'b')));
    EXPECT_FALSE(String::create("ab")->isEqual(nullptr));
}

TEST_F(ValueTest, DictionaryRetainsAndReleases) {
    int destroyed = 0;
    Dictionary* dict = Dictionary::create();
    dict->retain();
    Tracked* a = new Tracked(destroyed);
    Tracked* b = new Tracked(destroyed);
    dict->setObject(a, "a");
    dict->setObject(b, 2);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
    b->release();
    EXPECT_EQ(destroyed, 0);  // held by the dictionary

    dict->setObject(a, "a");  // the same object again: kept alive
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(dict->objectForKey("a"), a);

    dict->setObject(Integer::create(5), "a");  // replacing releases the old value
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dict->objectForKeyAs<Integer>("a")->getValue(), 5);
    EXPECT_EQ(dict->objectForKeyAs<String>("a"), nullptr);

    EXPECT_TRUE(dict->removeObjectForKey(2));
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(dict->removeObjectForKey(2));
    EXPECT_EQ(dict->objectForKey(2), nullptr);

    Tracked* c = new Tracked(destroyed);
    dict->setObject(c, 9);
    c->release();
    dict->release();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 3);  // the dictionary's destruction released c
}

TEST_F(ValueTest, DictionaryKeysAndCount) {
    Dictionary* dict = Dictionary::create();
    dict->setObject(Integer::create(1), "b");
    dict->setObject(Integer::create(2), "a");
    dict->setObject(Integer::create(3), 10);
    dict->setObject(Integer::create(4), -1);
    EXPECT_EQ(dict->count(), 4u);
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dict->allIntKeys(), (std::vector<int>{-1, 10}));
    EXPECT_EQ(dict->objectForKey("10"), nullptr);  // string and int keys are separate
    dict->setObject(nullptr, "a");                 // null removes
    EXPECT_EQ(dict->allKeys(), std::vector<std::string>{"b"});
    dict->removeAllObjects();
    EXPECT_EQ(dict->count(), 0u);
}

}  // namespace
