#include "Engine/Base/Value.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {

Integer* Integer::create(int value) {
    Integer* object = new Integer(value);
    object->autorelease();
    return object;
}

Bool* Bool::create(bool value) {
    Bool* object = new Bool(value);
    object->autorelease();
    return object;
}

Float* Float::create(float value) {
    Float* object = new Float(value);
    object->autorelease();
    return object;
}

Double* Double::create(double value) {
    Double* object = new Double(value);
    object->autorelease();
    return object;
}

String* String::create(const std::string& value) {
    String* object = new String(value);
    object->autorelease();
    return object;
}

String* String::createWithFormat(const char* format, ...) {
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        int length = std::vsnprintf(nullptr, 0, format, args);
        if (length > 0) {
            text.resize(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, again);
            text.resize(static_cast<std::size_t>(length));
        }
        va_end(again);
        va_end(args);
    }
    return create(text);
}

int String::intValue() const {
    errno = 0;
    long long value = std::strtoll(value_.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The numbers are read in the C locale: the program never changes it, and the data always uses '.'.
float String::floatValue() const {
    return std::strtof(value_.c_str(), nullptr);
}

double String::doubleValue() const {
    return std::strtod(value_.c_str(), nullptr);
}

bool String::boolValue() const {
    return !(value_.empty() || value_ == "0" || value_ == "false");
}

Dictionary* Dictionary::create() {
    Dictionary* object = new Dictionary();
    object->autorelease();
    return object;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

namespace {
template <class Map, class Key>
void setEntry(Map& map, const Key& key, Ref* object) {
    auto it = map.find(key);
    if (it == map.end()) {
        object->retain();
        map.emplace(key, object);
        return;
    }
    // Retain first: replacing an entry by the same object must not delete it.
    object->retain();
    Ref* old = it->second;
    it->second = object;
    old->release();
}

template <class Map, class Key>
bool removeEntry(Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end()) return false;
    Ref* old = it->second;
    map.erase(it);
    old->release();
    return true;
}

template <class Map, class Key>
Ref* findEntry(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    setEntry(strings_, key, object);
}

void Dictionary::setObject(Ref* object, int key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    setEntry(ints_, key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    return findEntry(strings_, key);
}

Ref* Dictionary::objectForKey(int key) const {
    return findEntry(ints_, key);
}

bool Dictionary::removeObjectForKey(const std::string& key) {
    return removeEntry(strings_, key);
}

bool Dictionary::removeObjectForKey(int key) {
    return removeEntry(ints_, key);
}

void Dictionary::removeAllObjects() {
    // Swap out first: a released value's destructor may touch this dictionary.
    std::map<std::string, Ref*> strings;
    std::map<int, Ref*> ints;
    strings.swap(strings_);
    ints.swap(ints_);
    for (auto& entry : strings)
        entry.second->release();
    for (auto& entry : ints)
        entry.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(strings_.size());
    for (const auto& entry : strings_)
        keys.push_back(entry.first);
    return keys;
}

std::vector<int> Dictionary::allIntKeys() const {
    std::vector<int> keys;
    keys.reserve(ints_.size());
    for (const auto& entry : ints_)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
