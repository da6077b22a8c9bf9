// Boxed values and the dictionary: reference-counted objects that travel as Ref* (notification
// payloads, dictionary entries). create() factories return autoreleased objects. GL thread.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Base/Ref.h"

namespace engine {

class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

class Float : public Ref {
public:
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    explicit Float(float value) : value_(value) {}
    float value_;
};

class Double : public Ref {
public:
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double value) : value_(value) {}
    double value_;
};

class String : public Ref {
public:
    static String* create(const std::string& value);
    // printf-style; a format error gives the empty string.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return value_.c_str(); }
    const std::string& getString() const { return value_; }
    std::size_t length() const { return value_.size(); }
    bool isEqual(const String* other) const { return other && other->value_ == value_; }

    // Leading decimal number, as atoi/atof read it: 0 when the text does not start with one;
    // values beyond the int range are clamped.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false"; true otherwise.
    bool boolValue() const;

private:
    explicit String(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

// Maps string keys and int keys to objects. The dictionary retains what it holds and releases it when
// the entry is replaced or removed, or when the dictionary is destroyed. Keys iterate in sorted order.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    // A null object removes the key.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, int key);
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(int key) const;
    // The object cast to T, or null when missing or of another type.
    template <class T>
    T* objectForKeyAs(const std::string& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    template <class T>
    T* objectForKeyAs(int key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    bool removeObjectForKey(const std::string& key);
    bool removeObjectForKey(int key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    std::vector<int> allIntKeys() const;
    // String and int entries together.
    std::size_t count() const { return strings_.size() + ints_.size(); }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> strings_;
    std::map<int, Ref*> ints_;
};

}  // namespace engine
