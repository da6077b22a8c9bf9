#include "Engine/Layout/LayoutDocument.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Engine/Base/JsonReader.h"
#include "Engine/Controls/ControlEvents.h"

namespace engine {

// ---- LayoutValue ----

LayoutValue LayoutValue::fromInt(int value) {
    LayoutValue v;
    v.type_ = Type::Int;
    v.int_ = value;
    return v;
}

LayoutValue LayoutValue::fromFloat(float value) {
    LayoutValue v;
    v.type_ = Type::Float;
    v.float_ = value;
    return v;
}

LayoutValue LayoutValue::fromBool(bool value) {
    LayoutValue v;
    v.type_ = Type::Bool;
    v.bool_ = value;
    return v;
}

LayoutValue LayoutValue::fromString(const std::string& value) {
    LayoutValue v;
    v.type_ = Type::String;
    v.string_ = value;
    return v;
}

int LayoutValue::asInt() const {
    switch (type_) {
        case Type::Int:
            return int_;
        case Type::Float:
            return static_cast<int>(float_);
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String:
            return std::atoi(string_.c_str());
    }
    return 0;
}

float LayoutValue::asFloat() const {
    switch (type_) {
        case Type::Int:
            return static_cast<float>(int_);
        case Type::Float:
            return float_;
        case Type::Bool:
            return bool_ ? 1.0f : 0.0f;
        case Type::String:
            return static_cast<float>(std::atof(string_.c_str()));
    }
    return 0.0f;
}

bool LayoutValue::asBool() const {
    switch (type_) {
        case Type::Int:
            return int_ != 0;
        case Type::Float:
            return float_ != 0.0f;
        case Type::Bool:
            return bool_;
        case Type::String:
            return !string_.empty() && string_ != "0" && string_ != "false";
    }
    return false;
}

std::string LayoutValue::asString() const {
    switch (type_) {
        case Type::Int:
            return std::to_string(int_);
        case Type::Float: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(float_));
            return buffer;
        }
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::String:
            return string_;
    }
    return {};
}

// ---- geometry ----

namespace {

float resolveAxis(float value, LayoutUnit unit, float parent) {
    return unit == LayoutUnit::Percent ? value * parent / 100.0f : value;
}

}  // namespace

Vec2 LayoutPoint::resolve(const Size& parent) const {
    float px = resolveAxis(x, xUnit, parent.width);
    float py = resolveAxis(y, yUnit, parent.height);
    switch (corner) {
        case LayoutCorner::BottomLeft:
            return {px, py};
        case LayoutCorner::TopLeft:
            return {px, parent.height - py};
        case LayoutCorner::TopRight:
            return {parent.width - px, parent.height - py};
        case LayoutCorner::BottomRight:
            return {parent.width - px, py};
    }
    return {px, py};
}

Size LayoutSize::resolve(const Size& parent) const {
    return {resolveAxis(width, widthUnit, parent.width), resolveAxis(height, heightUnit, parent.height)};
}

const char* animatedPropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Opacity:
            return "opacity";
        case AnimatedProperty::Visible:
            return "visible";
        case AnimatedProperty::Color:
            return "color";
        case AnimatedProperty::Frame:
            return "frame";
    }
    return "?";
}

const SequenceDesc* LayoutDocument::findSequence(const std::string& name) const {
    for (const SequenceDesc& s : sequences)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- parser ----

namespace {

using Json = rapidjson::Value;

constexpr int kMaxDepth = 64;

struct PropertyRule {
    const char* name;
    LayoutPropertyKind kind;
    std::vector<std::string> choices;  // Enum only
};

const std::vector<PropertyRule>& commonProperties() {
    static const std::vector<PropertyRule> rules = {
        {"position", LayoutPropertyKind::Point, {}},    {"anchor", LayoutPropertyKind::Vec2, {}},
        {"size", LayoutPropertyKind::SizeValue, {}},    {"scale", LayoutPropertyKind::Scale, {}},
        {"rotation", LayoutPropertyKind::Float, {}},    {"opacity", LayoutPropertyKind::Opacity, {}},
        {"color", LayoutPropertyKind::Color, {}},       {"visible", LayoutPropertyKind::Bool, {}},
        {"zOrder", LayoutPropertyKind::Int, {}},        {"tag", LayoutPropertyKind::Int, {}},
        {"ignoreAnchor", LayoutPropertyKind::Bool, {}}, {"cascadeOpacity", LayoutPropertyKind::Bool, {}},
        {"cascadeColor", LayoutPropertyKind::Bool, {}},
    };
    return rules;
}

const std::map<std::string, std::vector<PropertyRule>>& typeProperties() {
    static const std::map<std::string, std::vector<PropertyRule>> types = {
        {"Node", {}},
        {"Layer",
         {{"touchEnabled", LayoutPropertyKind::Bool, {}}, {"touchPriority", LayoutPropertyKind::Int, {}}}},
        {"LayerColor",
         {{"touchEnabled", LayoutPropertyKind::Bool, {}}, {"touchPriority", LayoutPropertyKind::Int, {}}}},
        {"Sprite",
         {{"frame", LayoutPropertyKind::String, {}},
          {"file", LayoutPropertyKind::String, {}},
          {"flipX", LayoutPropertyKind::Bool, {}},
          {"flipY", LayoutPropertyKind::Bool, {}}}},
        {"Scale9Sprite",
         {{"frame", LayoutPropertyKind::String, {}},
          {"file", LayoutPropertyKind::String, {}},
          {"insets", LayoutPropertyKind::Rect, {}},
          {"preferredSize", LayoutPropertyKind::SizeValue, {}}}},
        {"Label",
         {{"text", LayoutPropertyKind::String, {}},
          {"font", LayoutPropertyKind::String, {}},
          {"fontSize", LayoutPropertyKind::Float, {}},
          {"dimensions", LayoutPropertyKind::SizeValue, {}},
          {"hAlign", LayoutPropertyKind::Enum, {"left", "center", "right"}},
          {"vAlign", LayoutPropertyKind::Enum, {"top", "center", "bottom"}}}},
        {"LabelBMFont",
         {{"text", LayoutPropertyKind::String, {}}, {"fntFile", LayoutPropertyKind::String, {}}}},
        {"ControlButton",
         {{"title", LayoutPropertyKind::StateText, {}},
          {"titleColor", LayoutPropertyKind::StateColor, {}},
          {"titleFont", LayoutPropertyKind::String, {}},
          {"titleFontSize", LayoutPropertyKind::Float, {}},
          {"background", LayoutPropertyKind::StateText, {}},
          {"preferredSize", LayoutPropertyKind::SizeValue, {}},
          {"enabled", LayoutPropertyKind::Bool, {}},
          {"selected", LayoutPropertyKind::Bool, {}},
          {"highlighted", LayoutPropertyKind::Bool, {}},
          {"zoomOnTouchDown", LayoutPropertyKind::Bool, {}},
          {"touchPriority", LayoutPropertyKind::Int, {}}}},
        {"ScrollView",
         {{"viewSize", LayoutPropertyKind::SizeValue, {}},
          {"containerSize", LayoutPropertyKind::SizeValue, {}},
          {"direction", LayoutPropertyKind::Enum, {"horizontal", "vertical", "both"}},
          {"bounces", LayoutPropertyKind::Bool, {}},
          {"clipping", LayoutPropertyKind::Bool, {}},
          {"touchEnabled", LayoutPropertyKind::Bool, {}},
          {"contentOffset", LayoutPropertyKind::Vec2, {}}}},
    };
    return types;
}

const PropertyRule* findRule(const std::string& type, const std::string& name) {
    for (const PropertyRule& s : commonProperties())
        if (name == s.name) return &s;
    auto it = typeProperties().find(type);
    if (it == typeProperties().end()) return nullptr;
    for (const PropertyRule& s : it->second)
        if (name == s.name) return &s;
    return nullptr;
}

const char* jsonTypeName(const Json& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

class Parser {
public:
    explicit Parser(std::string& error) : error_(error) {}

    bool parseDocument(const Json& json, LayoutDocument& out);

private:
    bool fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    bool number(const Json& v, const std::string& where, float& out) {
        if (!v.IsNumber()) return fail(where, std::string("expected a number, found ") + jsonTypeName(v));
        double d = v.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) return fail(where, "number out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool integer(const Json& v, const std::string& where, int lo, int hi, int& out) {
        if (!v.IsInt()) return fail(where, std::string("expected an integer, found ") + jsonTypeName(v));
        int i = v.GetInt();
        if (i < lo || i > hi)
            return fail(where, "integer " + std::to_string(i) + " outside " + std::to_string(lo) + ".." +
                                   std::to_string(hi));
        out = i;
        return true;
    }
    bool string(const Json& v, const std::string& where, std::string& out) {
        if (!v.IsString()) return fail(where, std::string("expected a string, found ") + jsonTypeName(v));
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    bool boolean(const Json& v, const std::string& where, bool& out) {
        if (!v.IsBool()) return fail(where, std::string("expected true or false, found ") + jsonTypeName(v));
        out = v.GetBool();
        return true;
    }
    bool numberPair(const Json& v, const std::string& where, float& a, float& b) {
        if (!v.IsArray() || v.Size() != 2) return fail(where, "expected [x, y]");
        return number(v[0], where + "[0]", a) && number(v[1], where + "[1]", b);
    }
    bool unit(const Json& v, const std::string& where, LayoutUnit& out) {
        std::string s;
        if (!string(v, where, s)) return false;
        if (s == "points")
            out = LayoutUnit::Points;
        else if (s == "percent")
            out = LayoutUnit::Percent;
        else
            return fail(where, "unknown unit \"" + s + "\" (points or percent)");
        return true;
    }
    bool target(const Json& v, const std::string& where, LayoutTarget& out) {
        std::string s;
        if (!string(v, where, s)) return false;
        if (s == "root")
            out = LayoutTarget::Root;
        else if (s == "owner")
            out = LayoutTarget::Owner;
        else
            return fail(where, "unknown target \"" + s + "\" (root or owner)");
        return true;
    }
    bool color(const Json& v, const std::string& where, Color3B& out) {
        if (!v.IsArray() || v.Size() != 3) return fail(where, "expected a colour [r, g, b]");
        int c[3];
        for (unsigned i = 0; i < 3; ++i)
            if (!integer(v[i], where + "[" + std::to_string(i) + "]", 0, 255, c[i])) return false;
        out = Color3B(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                      static_cast<std::uint8_t>(c[2]));
        return true;
    }
    bool checkKeys(const Json& object, const std::string& where, const std::set<std::string>& allowed) {
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (!allowed.count(key)) return fail(where, "unknown key \"" + key + "\"");
        }
        return true;
    }

    bool point(const Json& v, const std::string& where, LayoutPoint& out);
    bool size(const Json& v, const std::string& where, LayoutSize& out);
    bool property(const Json& v, const PropertyRule& rule, const std::string& where, LayoutProperty& out);
    bool stateMap(const Json& v, const std::string& where, bool colors, LayoutProperty& out);
    bool node(const Json& v, const std::string& where, LayoutNodeDesc& out, int depth);
    bool events(const Json& v, const std::string& where, unsigned& out);
    bool custom(const Json& v, const std::string& where, LayoutNodeDesc& out);
    bool animations(const Json& v, const std::string& where, LayoutNodeDesc& out);
    bool track(const Json& v, const std::string& where, AnimatedProperty property, PropertyTrack& out);
    bool keyframeValue(const Json& v, const std::string& where, AnimatedProperty property,
                       KeyframeValue& out);
    bool easing(const Json& v, const std::string& where, Keyframe& out);
    bool sequence(const Json& v, const std::string& where, SequenceDesc& out);
    bool checkAnimations(const LayoutNodeDesc& node, const LayoutDocument& doc, const std::string& where);

    // Counts one more node or keyframe against the file's limits.
    bool countNode(const std::string& where) {
        if (++nodes_ <= kMaxLayoutNodes) return true;
        return fail(where,
                    "more than " + std::to_string(kMaxLayoutNodes) + " nodes (the most a layout may have)");
    }
    bool countKeyframe(const std::string& where) {
        if (++keyframes_ <= kMaxLayoutKeyframes) return true;
        return fail(where, "more than " + std::to_string(kMaxLayoutKeyframes) +
                               " keyframes (the most a layout may have)");
    }

    std::string& error_;
    std::size_t nodes_ = 0;
    std::size_t keyframes_ = 0;
};

bool Parser::point(const Json& v, const std::string& where, LayoutPoint& out) {
    out = LayoutPoint();
    if (v.IsArray()) return numberPair(v, where, out.x, out.y);
    if (!v.IsObject()) return fail(where, "expected [x, y] or {\"x\", \"y\", ...}");
    if (!checkKeys(v, where, {"x", "y", "unit", "xUnit", "yUnit", "corner"})) return false;
    if (!v.HasMember("x") || !v.HasMember("y")) return fail(where, "a position needs x and y");
    if (!number(v["x"], where + ".x", out.x) || !number(v["y"], where + ".y", out.y)) return false;
    if (v.HasMember("unit")) {
        if (!unit(v["unit"], where + ".unit", out.xUnit)) return false;
        out.yUnit = out.xUnit;
    }
    if (v.HasMember("xUnit") && !unit(v["xUnit"], where + ".xUnit", out.xUnit)) return false;
    if (v.HasMember("yUnit") && !unit(v["yUnit"], where + ".yUnit", out.yUnit)) return false;
    if (v.HasMember("corner")) {
        std::string c;
        if (!string(v["corner"], where + ".corner", c)) return false;
        if (c == "bottomLeft")
            out.corner = LayoutCorner::BottomLeft;
        else if (c == "topLeft")
            out.corner = LayoutCorner::TopLeft;
        else if (c == "topRight")
            out.corner = LayoutCorner::TopRight;
        else if (c == "bottomRight")
            out.corner = LayoutCorner::BottomRight;
        else
            return fail(where + ".corner", "unknown corner \"" + c + "\"");
    }
    return true;
}

bool Parser::size(const Json& v, const std::string& where, LayoutSize& out) {
    out = LayoutSize();
    if (v.IsArray()) {
        if (!numberPair(v, where, out.width, out.height)) return false;
    } else {
        if (!v.IsObject()) return fail(where, "expected [width, height] or {\"width\", \"height\", ...}");
        if (!checkKeys(v, where, {"width", "height", "unit", "widthUnit", "heightUnit"})) return false;
        if (!v.HasMember("width") || !v.HasMember("height"))
            return fail(where, "a size needs width and height");
        if (!number(v["width"], where + ".width", out.width) ||
            !number(v["height"], where + ".height", out.height))
            return false;
        if (v.HasMember("unit")) {
            if (!unit(v["unit"], where + ".unit", out.widthUnit)) return false;
            out.heightUnit = out.widthUnit;
        }
        if (v.HasMember("widthUnit") && !unit(v["widthUnit"], where + ".widthUnit", out.widthUnit))
            return false;
        if (v.HasMember("heightUnit") && !unit(v["heightUnit"], where + ".heightUnit", out.heightUnit))
            return false;
    }
    if (out.width < 0 || out.height < 0) return fail(where, "a size cannot be negative");
    return true;
}

bool Parser::stateMap(const Json& v, const std::string& where, bool colors, LayoutProperty& out) {
    static const char* const names[kLayoutStateCount] = {"normal", "highlighted", "disabled", "selected"};
    if (!v.IsObject()) {
        out.hasState[0] = true;
        return colors ? color(v, where, out.stateColor[0]) : string(v, where, out.stateText[0]);
    }
    if (!checkKeys(v, where, {"normal", "highlighted", "disabled", "selected"})) return false;
    for (std::size_t i = 0; i < kLayoutStateCount; ++i) {
        if (!v.HasMember(names[i])) continue;
        const Json& s = v[names[i]];
        std::string w = where + "." + names[i];
        if (colors ? !color(s, w, out.stateColor[i]) : !string(s, w, out.stateText[i])) return false;
        out.hasState[i] = true;
    }
    return true;
}

bool Parser::property(const Json& v, const PropertyRule& rule, const std::string& where,
                      LayoutProperty& out) {
    out.kind = rule.kind;
    switch (rule.kind) {
        case LayoutPropertyKind::Point:
            return point(v, where, out.point);
        case LayoutPropertyKind::Vec2:
            return numberPair(v, where, out.numbers[0], out.numbers[1]);
        case LayoutPropertyKind::Scale:
            if (v.IsNumber()) {
                if (!number(v, where, out.numbers[0])) return false;
                out.numbers[1] = out.numbers[0];
                return true;
            }
            return numberPair(v, where, out.numbers[0], out.numbers[1]);
        case LayoutPropertyKind::SizeValue:
            return size(v, where, out.size);
        case LayoutPropertyKind::Float:
            return number(v, where, out.numbers[0]);
        case LayoutPropertyKind::Int:
            return integer(v, where, -1000000000, 1000000000, out.integer);
        case LayoutPropertyKind::Opacity:
            return integer(v, where, 0, 255, out.integer);
        case LayoutPropertyKind::Bool:
            return boolean(v, where, out.flag);
        case LayoutPropertyKind::String:
            return string(v, where, out.text);
        case LayoutPropertyKind::Color:
            return color(v, where, out.color);
        case LayoutPropertyKind::Rect:
            if (!v.IsArray() || v.Size() != 4) return fail(where, "expected [x, y, width, height]");
            for (unsigned i = 0; i < 4; ++i)
                if (!number(v[i], where + "[" + std::to_string(i) + "]", out.numbers[i])) return false;
            return true;
        case LayoutPropertyKind::StateText:
            return stateMap(v, where, false, out);
        case LayoutPropertyKind::StateColor:
            return stateMap(v, where, true, out);
        case LayoutPropertyKind::Enum:
            if (!string(v, where, out.text)) return false;
            if (std::find(rule.choices.begin(), rule.choices.end(), out.text) == rule.choices.end())
                return fail(where, "unknown value \"" + out.text + "\"");
            return true;
    }
    return fail(where, "unsupported property");
}

bool Parser::events(const Json& v, const std::string& where, unsigned& out) {
    static const std::map<std::string, unsigned> names = {
        {"touchDown", control_event::kTouchDown},       {"dragInside", control_event::kDragInside},
        {"dragOutside", control_event::kDragOutside},   {"dragEnter", control_event::kDragEnter},
        {"dragExit", control_event::kDragExit},         {"upInside", control_event::kTouchUpInside},
        {"upOutside", control_event::kTouchUpOutside},  {"cancel", control_event::kTouchCancel},
        {"valueChanged", control_event::kValueChanged},
    };
    if (!v.IsArray() || v.Empty()) return fail(where, "expected a non-empty array of event names");
    out = 0;
    for (unsigned i = 0; i < v.Size(); ++i) {
        std::string s;
        if (!string(v[i], where + "[" + std::to_string(i) + "]", s)) return false;
        auto it = names.find(s);
        if (it == names.end()) return fail(where, "unknown control event \"" + s + "\"");
        out |= it->second;
    }
    return true;
}

bool Parser::custom(const Json& v, const std::string& where, LayoutNodeDesc& out) {
    if (!v.IsObject()) return fail(where, "expected an object of custom properties");
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const Json& value = it->value;
        std::string w = where + "." + key;
        if (value.IsBool()) {
            out.custom.emplace_back(key, LayoutValue::fromBool(value.GetBool()));
        } else if (value.IsInt()) {
            out.custom.emplace_back(key, LayoutValue::fromInt(value.GetInt()));
        } else if (value.IsNumber()) {
            float f;
            if (!number(value, w, f)) return false;
            out.custom.emplace_back(key, LayoutValue::fromFloat(f));
        } else if (value.IsString()) {
            out.custom.emplace_back(key, LayoutValue::fromString(value.GetString()));
        } else {
            return fail(w, std::string("a custom property is a number, boolean or string, found ") +
                               jsonTypeName(value));
        }
    }
    return true;
}

bool Parser::easing(const Json& v, const std::string& where, Keyframe& out) {
    static const std::map<std::string, Easing> names = {
        {"linear", Easing::Linear},   {"instant", Easing::Instant},     {"easeIn", Easing::EaseIn},
        {"easeOut", Easing::EaseOut}, {"easeInOut", Easing::EaseInOut}, {"backIn", Easing::BackIn},
        {"backOut", Easing::BackOut}, {"backInOut", Easing::BackInOut},
    };
    std::string s;
    if (!string(v, where, s)) return false;
    auto it = names.find(s);
    if (it == names.end()) return fail(where, "unknown easing \"" + s + "\"");
    out.easing = it->second;
    return true;
}

bool Parser::keyframeValue(const Json& v, const std::string& where, AnimatedProperty property,
                           KeyframeValue& out) {
    switch (property) {
        case AnimatedProperty::Position:
            return point(v, where, out.point);
        case AnimatedProperty::Scale:
            if (v.IsNumber()) {
                if (!number(v, where, out.numbers[0])) return false;
                out.numbers[1] = out.numbers[0];
                return true;
            }
            return numberPair(v, where, out.numbers[0], out.numbers[1]);
        case AnimatedProperty::Rotation:
            return number(v, where, out.numbers[0]);
        case AnimatedProperty::Opacity: {
            int i;
            if (!integer(v, where, 0, 255, i)) return false;
            out.numbers[0] = static_cast<float>(i);
            return true;
        }
        case AnimatedProperty::Visible:
            return boolean(v, where, out.flag);
        case AnimatedProperty::Color:
            return color(v, where, out.color);
        case AnimatedProperty::Frame:
            return string(v, where, out.frame);
    }
    return fail(where, "unsupported property");
}

bool Parser::track(const Json& v, const std::string& where, AnimatedProperty property, PropertyTrack& out) {
    out.property = property;
    if (!v.IsArray() || v.Empty()) return fail(where, "expected a non-empty array of keyframes");
    for (unsigned i = 0; i < v.Size(); ++i) {
        const Json& k = v[i];
        std::string w = where + "[" + std::to_string(i) + "]";
        if (!k.IsObject()) return fail(w, "a keyframe is an object {\"time\", \"value\", ...}");
        if (!checkKeys(k, w, {"time", "value", "easing", "rate"})) return false;
        if (!k.HasMember("time") || !k.HasMember("value")) return fail(w, "a keyframe needs time and value");
        if (!countKeyframe(w)) return false;
        Keyframe key;
        float t;
        if (!number(k["time"], w + ".time", t)) return false;
        if (t < 0) return fail(w + ".time", "a keyframe time cannot be negative");
        key.time = k["time"].GetDouble();
        if (!keyframeValue(k["value"], w + ".value", property, key.value)) return false;
        // Visibility and frames switch; they never blend.
        if (property == AnimatedProperty::Visible || property == AnimatedProperty::Frame)
            key.easing = Easing::Instant;
        if (k.HasMember("easing") && !easing(k["easing"], w + ".easing", key)) return false;
        if (k.HasMember("rate")) {
            if (!number(k["rate"], w + ".rate", key.rate)) return false;
            if (key.rate <= 0) return fail(w + ".rate", "the rate must be positive");
        }
        if (!out.keyframes.empty() && key.time < out.keyframes.back().time)
            return fail(w + ".time", "keyframes must be in time order");
        out.keyframes.push_back(key);
    }
    return true;
}

bool Parser::animations(const Json& v, const std::string& where, LayoutNodeDesc& out) {
    static const std::map<std::string, AnimatedProperty> names = {
        {"position", AnimatedProperty::Position}, {"scale", AnimatedProperty::Scale},
        {"rotation", AnimatedProperty::Rotation}, {"opacity", AnimatedProperty::Opacity},
        {"visible", AnimatedProperty::Visible},   {"color", AnimatedProperty::Color},
        {"frame", AnimatedProperty::Frame},
    };
    if (!v.IsObject()) return fail(where, "expected {\"<sequence>\": {\"<property>\": [keyframes]}}");
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string seq(it->name.GetString(), it->name.GetStringLength());
        std::string ws = where + "." + seq;
        if (!it->value.IsObject()) return fail(ws, "expected {\"<property>\": [keyframes]}");
        std::vector<PropertyTrack>& tracks = out.animations[seq];
        for (auto p = it->value.MemberBegin(); p != it->value.MemberEnd(); ++p) {
            std::string prop(p->name.GetString(), p->name.GetStringLength());
            auto n = names.find(prop);
            if (n == names.end()) return fail(ws, "property \"" + prop + "\" cannot be animated");
            if (n->second == AnimatedProperty::Frame && out.type != "Sprite")
                return fail(ws + "." + prop, "only a Sprite has a displayed frame");
            PropertyTrack t;
            if (!track(p->value, ws + "." + prop, n->second, t)) return false;
            tracks.push_back(std::move(t));
        }
    }
    return true;
}

bool Parser::node(const Json& v, const std::string& where, LayoutNodeDesc& out, int depth) {
    if (!v.IsObject()) return fail(where, "a node is an object");
    if (depth > kMaxDepth) return fail(where, "nodes nested too deeply");
    if (!countNode(where)) return false;
    if (!v.HasMember("type")) return fail(where, "a node needs a type");
    if (!string(v["type"], where + ".type", out.type)) return false;
    auto typeIt = typeProperties().find(out.type);
    if (typeIt == typeProperties().end())
        return fail(where + ".type", "unknown node type \"" + out.type + "\"");
    std::string here = where + "(" + out.type + ")";
    static const std::set<std::string> structural = {"type",     "class",      "name",      "member",
                                                     "memberOf", "handler",    "handlerOf", "events",
                                                     "custom",   "animations", "children"};
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        if (structural.count(key)) continue;
        const PropertyRule* rule = findRule(out.type, key);
        if (!rule) return fail(here, "unknown property \"" + key + "\" for a " + out.type);
        LayoutProperty prop;
        if (!property(it->value, *rule, here + "." + key, prop)) return false;
        out.properties[key] = std::move(prop);
    }
    if (v.HasMember("class") && !string(v["class"], here + ".class", out.className)) return false;
    if (v.HasMember("name") && !string(v["name"], here + ".name", out.name)) return false;
    if (v.HasMember("member")) {
        if (!string(v["member"], here + ".member", out.member)) return false;
        if (out.member.empty()) return fail(here + ".member", "a member name cannot be empty");
        if (!v.HasMember("name")) out.name = out.member;
    }
    if (v.HasMember("memberOf")) {
        if (out.member.empty()) return fail(here + ".memberOf", "memberOf without a member name");
        if (!target(v["memberOf"], here + ".memberOf", out.memberOf)) return false;
    }
    if (v.HasMember("handler")) {
        if (out.type != "ControlButton") return fail(here + ".handler", "only a ControlButton has a handler");
        if (!string(v["handler"], here + ".handler", out.handler)) return false;
        if (out.handler.empty()) return fail(here + ".handler", "a handler name cannot be empty");
        out.handlerEvents = control_event::kTouchUpInside;
    }
    if (v.HasMember("handlerOf")) {
        if (out.handler.empty()) return fail(here + ".handlerOf", "handlerOf without a handler name");
        if (!target(v["handlerOf"], here + ".handlerOf", out.handlerOf)) return false;
    }
    if (v.HasMember("events")) {
        if (out.handler.empty()) return fail(here + ".events", "events without a handler name");
        if (!events(v["events"], here + ".events", out.handlerEvents)) return false;
    }
    if (v.HasMember("custom") && !custom(v["custom"], here + ".custom", out)) return false;
    if (v.HasMember("animations") && !animations(v["animations"], here + ".animations", out)) return false;
    if (v.HasMember("children")) {
        const Json& children = v["children"];
        if (!children.IsArray()) return fail(here + ".children", "expected an array of nodes");
        if (nodes_ + children.Size() > kMaxLayoutNodes)
            return fail(here + ".children", "more than " + std::to_string(kMaxLayoutNodes) +
                                                " nodes (the most a layout may have)");
        out.children.resize(children.Size());
        for (unsigned i = 0; i < children.Size(); ++i) {
            std::string w = here + ".children[" + std::to_string(i) + "]";
            if (!node(children[i], w, out.children[i], depth + 1)) return false;
        }
    }
    return true;
}

bool Parser::sequence(const Json& v, const std::string& where, SequenceDesc& out) {
    if (!v.IsObject()) return fail(where, "a sequence is an object");
    if (!checkKeys(v, where, {"name", "length", "next", "callbacks", "sounds"})) return false;
    if (!v.HasMember("name") || !v.HasMember("length"))
        return fail(where, "a sequence needs a name and a length");
    if (!string(v["name"], where + ".name", out.name)) return false;
    if (out.name.empty()) return fail(where + ".name", "a sequence name cannot be empty");
    float length;
    if (!number(v["length"], where + ".length", length)) return false;
    if (length < 0) return fail(where + ".length", "a length cannot be negative");
    out.length = v["length"].GetDouble();
    if (v.HasMember("next") && !string(v["next"], where + ".next", out.next)) return false;
    auto timeOf = [&](const Json& k, const std::string& w, double& time) {
        float t;
        if (!k.HasMember("time")) return fail(w, "a keyframe needs a time");
        if (!number(k["time"], w + ".time", t)) return false;
        time = k["time"].GetDouble();
        if (time < 0 || time > out.length)
            return fail(w + ".time", "the time must lie between 0 and the sequence length");
        return true;
    };
    if (v.HasMember("callbacks")) {
        const Json& list = v["callbacks"];
        if (!list.IsArray()) return fail(where + ".callbacks", "expected an array");
        for (unsigned i = 0; i < list.Size(); ++i) {
            const Json& k = list[i];
            std::string w = where + ".callbacks[" + std::to_string(i) + "]";
            if (!k.IsObject()) return fail(w, "a callback keyframe is an object");
            if (!countKeyframe(w)) return false;
            if (!checkKeys(k, w, {"time", "name", "target"})) return false;
            CallbackKeyframe c;
            if (!timeOf(k, w, c.time)) return false;
            if (!k.HasMember("name") || !string(k["name"], w + ".name", c.name) || c.name.empty())
                return fail(w + ".name", "a callback keyframe needs a name");
            if (k.HasMember("target") && !target(k["target"], w + ".target", c.target)) return false;
            out.callbacks.push_back(c);
        }
    }
    if (v.HasMember("sounds")) {
        const Json& list = v["sounds"];
        if (!list.IsArray()) return fail(where + ".sounds", "expected an array");
        for (unsigned i = 0; i < list.Size(); ++i) {
            const Json& k = list[i];
            std::string w = where + ".sounds[" + std::to_string(i) + "]";
            if (!k.IsObject()) return fail(w, "a sound keyframe is an object");
            if (!countKeyframe(w)) return false;
            if (!checkKeys(k, w, {"time", "file", "pitch", "pan", "gain"})) return false;
            SoundKeyframe s;
            if (!timeOf(k, w, s.time)) return false;
            if (!k.HasMember("file") || !string(k["file"], w + ".file", s.file) || s.file.empty())
                return fail(w + ".file", "a sound keyframe needs a file");
            if (k.HasMember("pitch") && !number(k["pitch"], w + ".pitch", s.pitch)) return false;
            if (k.HasMember("pan") && !number(k["pan"], w + ".pan", s.pan)) return false;
            if (k.HasMember("gain") && !number(k["gain"], w + ".gain", s.gain)) return false;
            out.sounds.push_back(s);
        }
    }
    std::stable_sort(out.callbacks.begin(), out.callbacks.end(),
                     [](const CallbackKeyframe& a, const CallbackKeyframe& b) { return a.time < b.time; });
    std::stable_sort(out.sounds.begin(), out.sounds.end(),
                     [](const SoundKeyframe& a, const SoundKeyframe& b) { return a.time < b.time; });
    return true;
}

bool Parser::checkAnimations(const LayoutNodeDesc& node, const LayoutDocument& doc,
                             const std::string& where) {
    for (const auto& entry : node.animations) {
        const SequenceDesc* seq = doc.findSequence(entry.first);
        if (!seq) return fail(where, "animations for an undeclared sequence \"" + entry.first + "\"");
        for (const PropertyTrack& t : entry.second)
            if (t.keyframes.back().time > seq->length)
                return fail(where, std::string("a ") + animatedPropertyName(t.property) +
                                       " keyframe lies beyond the length of \"" + seq->name + "\"");
    }
    for (const LayoutNodeDesc& child : node.children) {
        std::string w = where + "/" + (child.name.empty() ? child.type : child.name);
        if (!checkAnimations(child, doc, w)) return false;
    }
    return true;
}

bool Parser::parseDocument(const Json& json, LayoutDocument& out) {
    if (!json.IsObject()) return fail("document", "the top level is an object");
    if (!checkKeys(json, "document", {"format", "version", "root", "sequences", "autoPlay"})) return false;
    if (json.HasMember("format")) {
        std::string f;
        if (!string(json["format"], "document.format", f)) return false;
        if (f != "morvel-layout") return fail("document.format", "not a layout file (\"" + f + "\")");
    }
    if (json.HasMember("version")) {
        int version;
        if (!integer(json["version"], "document.version", 1, 1, version)) return false;
    }
    if (!json.HasMember("root")) return fail("document", "no root node");
    if (!node(json["root"], "root", out.root, 0)) return false;
    if (json.HasMember("sequences")) {
        const Json& list = json["sequences"];
        if (!list.IsArray()) return fail("document.sequences", "expected an array");
        for (unsigned i = 0; i < list.Size(); ++i) {
            SequenceDesc s;
            if (!sequence(list[i], "sequences[" + std::to_string(i) + "]", s)) return false;
            if (out.findSequence(s.name)) return fail("sequences", "two sequences named \"" + s.name + "\"");
            out.sequences.push_back(std::move(s));
        }
        for (const SequenceDesc& s : out.sequences)
            if (!s.next.empty() && !out.findSequence(s.next))
                return fail("sequences." + s.name + ".next", "no sequence named \"" + s.next + "\"");
    }
    if (json.HasMember("autoPlay")) {
        if (!string(json["autoPlay"], "document.autoPlay", out.autoPlay)) return false;
        if (!out.findSequence(out.autoPlay))
            return fail("document.autoPlay", "no sequence named \"" + out.autoPlay + "\"");
    }
    return checkAnimations(out.root, out, "root");
}

}  // namespace

bool parseLayoutDocument(const char* text, std::size_t length, LayoutDocument& out, std::string& error) {
    out = LayoutDocument();
    error.clear();
    if (!text || length == 0) {
        error = "empty file";
        return false;
    }
    error = layoutSizeError(length);
    if (!error.empty()) return false;
    rapidjson::Document json;
    const JsonResult parsed = parseJson(json, text, length);
    if (!parsed) {
        error = "JSON error at offset " + std::to_string(parsed.offset) + ": " + parsed.message;
        return false;
    }
    Parser parser(error);
    return parser.parseDocument(json, out);
}

std::string layoutSizeError(std::size_t bytes) {
    if (bytes <= kMaxLayoutBytes) return std::string();
    return "the layout is " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxLayoutBytes) + " a layout may have";
}

}  // namespace engine
