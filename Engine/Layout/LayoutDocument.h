// The document model of a layout file and its JSON parser.
//
// A layout file is JSON text (see FORMAT.md beside this file). parseLayoutDocument checks the whole
// text against the format before anything is built: node types, property names and value types, units,
// keyframes and sequences. A file that does not match is refused with one error message; nothing in it
// is half-accepted. This part knows nothing of nodes and runs on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {

// A custom property value as the file gives it: a JSON integer is an Int, a number with a fraction or
// exponent a Float, true/false a Bool and text a String. Readers convert as asked.
class LayoutValue {
public:
    enum class Type { Int, Float, Bool, String };

    static LayoutValue fromInt(int value);
    static LayoutValue fromFloat(float value);
    static LayoutValue fromBool(bool value);
    static LayoutValue fromString(const std::string& value);

    Type getType() const { return type_; }
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;

private:
    Type type_ = Type::Int;
    int int_ = 0;
    float float_ = 0.0f;
    bool bool_ = false;
    std::string string_;
};

enum class LayoutUnit { Points, Percent };
// The corner of the parent a position is measured from (x grows away from it, to the inside).
enum class LayoutCorner { BottomLeft, TopLeft, TopRight, BottomRight };
// Who a member name, handler name or callback is offered to.
enum class LayoutTarget { Root, Owner };

struct LayoutPoint {
    float x = 0.0f;
    float y = 0.0f;
    LayoutUnit xUnit = LayoutUnit::Points;
    LayoutUnit yUnit = LayoutUnit::Points;
    LayoutCorner corner = LayoutCorner::BottomLeft;
    // The position in points inside a parent of the given content size.
    Vec2 resolve(const Size& parent) const;
};

struct LayoutSize {
    float width = 0.0f;
    float height = 0.0f;
    LayoutUnit widthUnit = LayoutUnit::Points;
    LayoutUnit heightUnit = LayoutUnit::Points;
    Size resolve(const Size& parent) const;
};

// Control states, in the order per-state properties are stored.
enum class LayoutState { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 3 };
constexpr std::size_t kLayoutStateCount = 4;

enum class LayoutPropertyKind {
    Point,      // position: [x, y] or {x, y, unit, xUnit, yUnit, corner}
    Vec2,       // [x, y]
    Scale,      // a number or [x, y]
    SizeValue,  // [w, h] or {width, height, unit, widthUnit, heightUnit}
    Float,
    Int,
    Opacity,  // integer 0-255
    Bool,
    String,
    Color,       // [r, g, b], integers 0-255
    Rect,        // [x, y, w, h]
    StateText,   // a string (normal state) or {normal, highlighted, disabled, selected}
    StateColor,  // a colour (normal state) or {normal, ...: colour}
    Enum,        // one of a fixed set of strings
};

struct LayoutProperty {
    LayoutPropertyKind kind = LayoutPropertyKind::Float;
    LayoutPoint point;
    LayoutSize size;
    float numbers[4] = {0, 0, 0, 0};
    int integer = 0;
    bool flag = false;
    std::string text;
    Color3B color;
    // Per-state values; hasState tells which states the file gave.
    std::array<bool, kLayoutStateCount> hasState{};
    std::array<std::string, kLayoutStateCount> stateText;
    std::array<Color3B, kLayoutStateCount> stateColor;
};

enum class AnimatedProperty { Position, Scale, Rotation, Opacity, Visible, Color, Frame };
const char* animatedPropertyName(AnimatedProperty property);

// How the value moves from a keyframe to the next one.
enum class Easing { Linear, Instant, EaseIn, EaseOut, EaseInOut, BackIn, BackOut, BackInOut };

struct KeyframeValue {
    LayoutPoint point;          // Position
    float numbers[2] = {0, 0};  // Scale x/y; Rotation and Opacity in numbers[0]
    Color3B color;              // Color
    bool flag = false;          // Visible
    std::string frame;          // Frame (a sprite frame name)
};

struct Keyframe {
    double time = 0.0;
    KeyframeValue value;
    Easing easing = Easing::Linear;
    float rate = 2.0f;  // EaseIn/EaseOut/EaseInOut exponent
};

struct PropertyTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keyframes;  // sorted by time
};

struct LayoutNodeDesc {
    std::string type;       // engine node type: "Node", "Layer", "Sprite", ...
    std::string className;  // custom class, created by the loader of that name; "" for the plain type
    std::string name;       // node name ("" = none); defaults to the member name
    std::string member;     // member name offered to the binding hook ("" = not offered)
    LayoutTarget memberOf = LayoutTarget::Root;
    std::string handler;  // control button / menu item handler name ("" = none)
    LayoutTarget handlerOf = LayoutTarget::Root;
    unsigned handlerEvents = 0;  // control events the handler is registered for
    std::map<std::string, LayoutProperty, std::less<>> properties;
    std::vector<std::pair<std::string, LayoutValue>> custom;       // in file order
    std::map<std::string, std::vector<PropertyTrack>> animations;  // sequence name -> tracks
    std::vector<LayoutNodeDesc> children;
};

struct CallbackKeyframe {
    double time = 0.0;
    std::string name;
    LayoutTarget target = LayoutTarget::Root;
};

struct SoundKeyframe {
    double time = 0.0;
    std::string file;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

struct SequenceDesc {
    std::string name;
    double length = 0.0;
    std::string next;                         // sequence started when this one completes ("" = none)
    std::vector<CallbackKeyframe> callbacks;  // sorted by time, ties in file order
    std::vector<SoundKeyframe> sounds;        // sorted by time, ties in file order
};

struct LayoutDocument {
    LayoutNodeDesc root;
    std::vector<SequenceDesc> sequences;
    std::string autoPlay;  // "" = none
    const SequenceDesc* findSequence(const std::string& name) const;
};

// What one layout file may hold at most; a file past any of them is refused whole (the largest shipped
// layout is some 120 KB with some 550 nodes and 350 keyframes). Bytes are checked before the text is
// parsed, nodes and keyframes (property, callback and sound keyframes together) as it is checked.
constexpr std::size_t kMaxLayoutBytes = 4u << 20;
constexpr std::size_t kMaxLayoutNodes = 4096;
constexpr std::size_t kMaxLayoutKeyframes = 65536;

// Parses and checks a whole layout file. On failure returns false with a one-line message in error
// (where, and what was wrong); out is then unspecified.
bool parseLayoutDocument(const char* text, std::size_t length, LayoutDocument& out, std::string& error);

// The refusal of a file of that many bytes, past kMaxLayoutBytes ("" when it is within it).
std::string layoutSizeError(std::size_t bytes);

}  // namespace engine
