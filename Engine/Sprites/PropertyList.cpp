#include "Engine/Sprites/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

double PlistValue::asNumber(double fallback) const {
    switch (type_) {
        case Type::Bool:
            return text_ == "true" ? 1.0 : 0.0;
        case Type::Integer:
        case Type::Real:
        case Type::String: {
            if (text_.empty()) return fallback;
            char* end = nullptr;
            errno = 0;
            double v = std::strtod(text_.c_str(), &end);
            while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r'))
                ++end;
            if (errno != 0 || end == text_.c_str() || *end != '\0' || !std::isfinite(v)) return fallback;
            return v;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return text_ == "true";
        case Type::Integer:
        case Type::Real:
            return asNumber(0.0) != 0.0;
        case Type::String:
            if (text_ == "true" || text_ == "yes" || text_ == "YES" || text_ == "1") return true;
            if (text_ == "false" || text_ == "no" || text_ == "NO" || text_ == "0") return false;
            return fallback;
        default:
            return fallback;
    }
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return &values_[i];
    }
    return nullptr;
}

class PlistParser {
public:
    // Nesting deeper than this is refused rather than risking the stack on a hostile file.
    static constexpr int kMaxDepth = 64;

    static bool read(const tinyxml2::XMLElement* element, PlistValue& out, std::string& error, int depth) {
        if (depth > kMaxDepth) {
            error = "nesting too deep";
            return false;
        }
        const char* name = element->Name();
        const char* text = element->GetText();
        if (std::strcmp(name, "dict") == 0) {
            out.type_ = PlistValue::Type::Dict;
            const tinyxml2::XMLElement* child = element->FirstChildElement();
            while (child) {
                if (std::strcmp(child->Name(), "key") != 0) {
                    error = std::string("expected <key> in <dict>, found <") + child->Name() + ">";
                    return false;
                }
                const char* key = child->GetText();
                const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
                if (!valueElement) {
                    error = std::string("key '") + (key ? key : "") + "' has no value";
                    return false;
                }
                PlistValue value;
                if (!read(valueElement, value, error, depth + 1)) return false;
                out.keys_.emplace_back(key ? key : "");
                out.values_.push_back(std::move(value));
                child = valueElement->NextSiblingElement();
            }
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            out.type_ = PlistValue::Type::Array;
            for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                PlistValue value;
                if (!read(child, value, error, depth + 1)) return false;
                out.values_.push_back(std::move(value));
            }
            return true;
        }
        struct Scalar {
            const char* tag;
            PlistValue::Type type;
        };
        static const Scalar scalars[] = {
            {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
            {"real", PlistValue::Type::Real},     {"date", PlistValue::Type::Date},
            {"data", PlistValue::Type::Data},
        };
        for (const Scalar& s : scalars) {
            if (std::strcmp(name, s.tag) == 0) {
                out.type_ = s.type;
                out.text_ = text ? text : "";
                if ((s.type == PlistValue::Type::Integer || s.type == PlistValue::Type::Real) &&
                    std::isnan(out.asNumber(std::nan("")))) {
                    error = std::string("<") + name + "> holds '" + out.text_ + "', not a number";
                    return false;
                }
                return true;
            }
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out.type_ = PlistValue::Type::Bool;
            out.text_ = name;
            return true;
        }
        error = std::string("unknown element <") + name + ">";
        return false;
    }
};

bool parsePropertyList(const char* data, std::size_t size, PlistValue& root, std::string& error) {
    root = PlistValue();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = std::string("XML error: ") + (doc.ErrorStr() ? doc.ErrorStr() : "unknown");
        return false;
    }
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (top && std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    if (!top) {
        error = "empty property list";
        return false;
    }
    PlistValue value;
    if (!PlistParser::read(top, value, error, 0)) return false;
    root = std::move(value);
    return true;
}

namespace {

// Reads exactly count comma-separated numbers from text after removing every brace. The braces
// must balance and appear where the shape expects them; this is checked by the callers' patterns.
bool readNumbers(const std::string& text, const char* pattern, float* out, int count) {
    // pattern uses '{', '}', ',' and 'n' (a number); spaces in text are skipped everywhere.
    const char* p = text.c_str();
    int n = 0;
    auto skipSpace = [&p] {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
    };
    for (const char* q = pattern; *q; ++q) {
        skipSpace();
        if (*q == 'n') {
            if (n >= count) return false;
            char* end = nullptr;
            errno = 0;
            float v = std::strtof(p, &end);
            if (end == p || errno != 0 || !std::isfinite(v)) return false;
            out[n++] = v;
            p = end;
        } else {
            if (*p != *q) return false;
            ++p;
        }
    }
    skipSpace();
    return *p == '\0' && n == count;
}

}  // namespace

bool parsePlistPoint(const std::string& text, Vec2& out) {
    float v[2];
    if (!readNumbers(text, "{n,n}", v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parsePlistSize(const std::string& text, Size& out) {
    float v[2];
    if (!readNumbers(text, "{n,n}", v, 2)) return false;
    out = Size(v[0], v[1]);
    return true;
}

bool parsePlistRect(const std::string& text, Rect& out) {
    float v[4];
    if (!readNumbers(text, "{{n,n},{n,n}}", v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
