#include "Engine/Sprites/PropertyList.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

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

    // The plain documents the atlas tools write, read straight from the bytes into the same tree the
    // general reader gives: an optional declaration and document type, then plist (or a bare value) with
    // the elements above, attributes ignored. Anything else (comments, entities, carriage returns,
    // text between elements, a malformed or unknown element, too deep a nesting) gives false and is left
    // to the general reader, which also words the errors.
    static bool readPlain(const char* data, std::size_t size, PlistValue& out) {
        Cursor c{data, data + size};
        if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) return false;
        c.skipSpace();
        if (c.startsWith("<?xml")) {
            const char* close = c.find("?>");
            if (!close) return false;
            c.p = close + 2;
            c.skipSpace();
        }
        if (c.startsWith("<!DOCTYPE")) {
            const char* close = c.find(">");
            if (!close || std::memchr(c.p, '[', static_cast<std::size_t>(close - c.p))) return false;
            c.p = close + 1;
            c.skipSpace();
        }
        std::string_view name;
        bool closed = false;
        if (!c.startTag(&name, &closed)) return false;
        if (name == "plist") {
            if (closed) return false;
            c.skipSpace();
            if (!c.startTag(&name, &closed) || !plainValue(c, name, closed, out, 0)) return false;
            c.skipSpace();
            if (!c.endTag("plist")) return false;
        } else if (!plainValue(c, name, closed, out, 0)) {
            return false;
        }
        c.skipSpace();
        return c.p == c.end;
    }

private:
    struct Cursor {
        const char* p;
        const char* end;

        static bool isSpace(char ch) {
            return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f';
        }
        static bool isNameChar(char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == ':' || ch == '.' ||
                   ch == '-';
        }
        void skipSpace() {
            while (p < end && isSpace(*p))
                ++p;
        }
        bool startsWith(std::string_view s) const {
            return static_cast<std::size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
        }
        const char* find(std::string_view s) const {
            for (const char* q = p; static_cast<std::size_t>(end - q) >= s.size(); ++q)
                if (std::memcmp(q, s.data(), s.size()) == 0) return q;
            return nullptr;
        }
        std::string_view name() {
            const char* from = p;
            if (p < end && std::isalpha(static_cast<unsigned char>(*p))) {
                while (p < end && isNameChar(*p))
                    ++p;
            }
            return std::string_view(from, static_cast<std::size_t>(p - from));
        }
        // "<name attr="v" ...>" or "... />"; the attributes are skipped.
        bool startTag(std::string_view* tag, bool* closed) {
            if (p >= end || *p != '<') return false;
            ++p;
            *tag = name();
            if (tag->empty()) return false;
            while (true) {
                const bool spaced = p < end && isSpace(*p);
                skipSpace();
                if (p >= end) return false;
                if (*p == '>') {
                    ++p;
                    *closed = false;
                    return true;
                }
                if (*p == '/') {
                    if (end - p < 2 || p[1] != '>') return false;
                    p += 2;
                    *closed = true;
                    return true;
                }
                if (!spaced || name().empty()) return false;
                skipSpace();
                if (p >= end || *p != '=') return false;
                ++p;
                skipSpace();
                if (p >= end || (*p != '"' && *p != '\'')) return false;
                const char quote = *p++;
                while (p < end && *p != quote) {
                    if (*p == '<' || *p == '&' || *p == '\r' || *p == '\0') return false;
                    ++p;
                }
                if (p >= end) return false;
                ++p;
            }
        }
        bool endTag(std::string_view tag) {
            if (!startsWith("</")) return false;
            p += 2;
            if (name() != tag || p >= end || *p != '>') return false;
            ++p;
            return true;
        }
        // The text up to the next tag, as the general reader keeps it ("" when it is all spaces).
        bool text(std::string* out) {
            const char* from = p;
            bool blank = true;
            while (p < end && *p != '<') {
                if (*p == '&' || *p == '\r' || *p == '\0') return false;
                blank = blank && isSpace(*p);
                ++p;
            }
            if (blank)
                out->clear();
            else
                out->assign(from, static_cast<std::size_t>(p - from));
            return true;
        }
    };

    static bool plainValue(Cursor& c, std::string_view name, bool closed, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return false;
        if (name == "dict" || name == "array") {
            const bool dict = name == "dict";
            out.type_ = dict ? PlistValue::Type::Dict : PlistValue::Type::Array;
            if (closed) return true;
            while (true) {
                c.skipSpace();
                if (c.startsWith("</")) return c.endTag(name);
                std::string_view child;
                bool childClosed = false;
                if (!c.startTag(&child, &childClosed)) return false;
                if (dict) {
                    if (child != "key") return false;
                    std::string key;
                    if (!childClosed && (!c.text(&key) || !c.endTag("key"))) return false;
                    c.skipSpace();
                    if (c.startsWith("</") || !c.startTag(&child, &childClosed)) return false;
                    out.keys_.push_back(std::move(key));
                }
                PlistValue value;
                if (!plainValue(c, child, childClosed, value, depth + 1)) return false;
                out.values_.push_back(std::move(value));
            }
        }
        static const std::pair<std::string_view, PlistValue::Type> scalars[] = {
            {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
            {"real", PlistValue::Type::Real},     {"date", PlistValue::Type::Date},
            {"data", PlistValue::Type::Data},     {"true", PlistValue::Type::Bool},
            {"false", PlistValue::Type::Bool},
        };
        for (const auto& scalar : scalars) {
            if (name != scalar.first) continue;
            out.type_ = scalar.second;
            if (!closed && (!c.text(&out.text_) || !c.endTag(name))) return false;
            if (out.type_ == PlistValue::Type::Bool) out.text_.assign(name);
            if ((out.type_ == PlistValue::Type::Integer || out.type_ == PlistValue::Type::Real) &&
                std::isnan(out.asNumber(std::nan(""))))
                return false;
            return true;
        }
        return false;
    }
};

bool parsePropertyList(const char* data, std::size_t size, PlistValue& root, std::string& error) {
    root = PlistValue();
    PlistValue plain;
    if (detail::readPlainPropertyList(data, size, plain)) {
        root = std::move(plain);
        return true;
    }
    return detail::parsePropertyListAsXml(data, size, root, error);
}

bool detail::readPlainPropertyList(const char* data, std::size_t size, PlistValue& root) {
    root = PlistValue();
    return PlistParser::readPlain(data, size, root);
}

bool detail::parsePropertyListAsXml(const char* data, std::size_t size, PlistValue& root,
                                    std::string& error) {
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
