// A reader for XML property lists, the form the atlas description files are written in.
//
// The document is read into a small value tree; dictionaries keep their keys in file order. Only what
// atlases use is interpreted: dict, array, string, integer, real, true, false (date and data are kept
// as text). Geometry strings such as "{{1,2},{3,4}}" are parsed by the helpers below. GL thread.
#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {

class PlistValue {
public:
    enum class Type { String, Integer, Real, Bool, Date, Data, Array, Dict };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // The scalar as text: strings, dates and data as written, numbers as written, "true"/"false".
    const std::string& text() const { return text_; }
    // Numbers and booleans as numbers; strings that hold a number too. Otherwise fallback.
    double asNumber(double fallback = 0.0) const;
    // true/false, non-zero numbers, and the strings "true"/"yes"/"1".
    bool asBool(bool fallback = false) const;

    // Entries of a dictionary in file order (empty for other types).
    const std::vector<std::string>& keys() const { return keys_; }
    // Values of an array, or of a dictionary in the order of keys().
    const std::vector<PlistValue>& values() const { return values_; }
    // The value of key in a dictionary, or null.
    const PlistValue* find(const std::string& key) const;

private:
    friend class PlistParser;
    Type type_ = Type::String;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> values_;
};

// Parses a whole document. On failure returns false and sets error (the root is left empty).
bool parsePropertyList(const char* data, std::size_t size, PlistValue& root, std::string& error);

namespace detail {
// The two readers parsePropertyList is made of (the tests compare them): the plain documents the atlas
// tools write are read straight from the bytes (false, the root of no use, for anything else), the rest
// by the general XML reader, which gives the same tree and words the errors.
bool readPlainPropertyList(const char* data, std::size_t size, PlistValue& root);
bool parsePropertyListAsXml(const char* data, std::size_t size, PlistValue& root, std::string& error);
}  // namespace detail

// "{x,y}" into a point or a size, "{{x,y},{w,h}}" into a rectangle. Spaces are allowed around numbers.
// Return false (leaving out untouched) when the text is not of that shape.
bool parsePlistPoint(const std::string& text, Vec2& out);
bool parsePlistSize(const std::string& text, Size& out);
bool parsePlistRect(const std::string& text, Rect& out);

}  // namespace engine
