// The one way files and replies from outside are parsed as JSON.
//
// A document is read by the iterative parser (no recursion, whatever the input) and refused when its
// arrays and objects nest deeper than kJsonMaxDepth, so nothing that walks a parsed document later can
// run out of stack either. A refusal is a parse error like any other: the result is false, says why and
// where, and the document is left null.
//
//     rapidjson::Document doc;
//     const engine::JsonResult parsed = engine::parseJson(doc, text, length);
//     if (!parsed) logWarning("settings: %s", parsed.message.c_str());
//
// Header only (the data tools use it without the engine libraries). Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

// Deepest nesting of arrays and objects accepted: far beyond any file of ours, and shallow enough for
// code that walks a document recursively.
constexpr unsigned kJsonMaxDepth = 256;

struct JsonResult {
    bool ok = false;
    std::size_t offset = 0;  // where the error was found (bytes from the start)
    std::string message;     // "" on success

    explicit operator bool() const { return ok; }
};

namespace json_detail {

// Forwards the reader's events to the document and stops the parse past the depth limit.
template <typename Document>
class DepthLimitedHandler {
public:
    using Ch = typename Document::Ch;

    explicit DepthLimitedHandler(Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned i) { return document_.Uint(i); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t i) { return document_.Uint64(i); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(s, length, copy);
    }
    bool String(const Ch* s, rapidjson::SizeType length, bool copy) {
        return document_.String(s, length, copy);
    }
    bool Key(const Ch* s, rapidjson::SizeType length, bool copy) { return document_.Key(s, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

    bool tooDeep() const { return tooDeep_; }

private:
    bool enter() {
        if (depth_ >= kJsonMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    Document& document_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
};

template <unsigned Flags, typename Stream>
struct Generator {
    Stream& stream;
    JsonResult& result;

    template <typename Document>
    bool operator()(Document& document) {
        DepthLimitedHandler<Document> handler(document);
        rapidjson::Reader reader;
        const rapidjson::ParseResult parsed =
            reader.Parse<Flags | rapidjson::kParseIterativeFlag>(stream, handler);
        result.ok = !parsed.IsError();
        result.offset = parsed.IsError() ? parsed.Offset() : 0;
        if (handler.tooDeep()) {
            result.message =
                "arrays and objects nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        } else if (parsed.IsError()) {
            result.message = rapidjson::GetParseError_En(parsed.Code());
        }
        return result.ok;
    }
};

template <unsigned Flags, typename Stream>
JsonResult parseStream(rapidjson::Document& document, Stream& stream) {
    JsonResult result;
    Generator<Flags, Stream> generator{stream, result};
    document.SetNull();
    document.Populate(generator);
    if (!result.ok) document.SetNull();
    return result;
}

}  // namespace json_detail

// Parses length bytes of UTF-8 text; a NUL byte ends the text, as it ends a C string.
template <unsigned Flags = rapidjson::kParseDefaultFlags>
JsonResult parseJson(rapidjson::Document& document, const char* text, std::size_t length) {
    static const char empty = '\0';
    rapidjson::MemoryStream memory(text != nullptr ? text : &empty, text != nullptr ? length : 0);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    return json_detail::parseStream<Flags>(document, stream);
}

// Parses NUL-terminated text in place: the document's strings point into text, which must outlive it.
template <unsigned Flags = rapidjson::kParseDefaultFlags>
JsonResult parseJsonInsitu(rapidjson::Document& document, char* text) {
    rapidjson::InsituStringStream stream(text);
    return json_detail::parseStream<Flags | rapidjson::kParseInsituFlag>(document, stream);
}

// "<message> at offset <n>", for log lines.
inline std::string describeJsonError(const JsonResult& result) {
    return result.message + " at offset " + std::to_string(result.offset);
}

}  // namespace engine
