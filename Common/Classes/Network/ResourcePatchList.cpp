/*
 * Turns the bytes of a version list into records, all or nothing. DecodeResourcePatchList walks
 * the JSON array, checks each entry and each of its files while copying them, and leaves through
 * Fail at the first mismatch, so the caller ends with the full list or an empty one.
 * ParseDecimalSize and IsHexDigest hold the text rules; SameMd5 applies the same digest rule
 * before it compares. No state is kept between calls.
 */
#include "Common/Classes/Network/ResourcePatchList.h"

#include <charconv>
#include <cmath>

#include "Common/Classes/Network/PatchFiles.h"
#include "Common/Classes/Util/JSONParser.h"

namespace {

// Returns false so that a rejecting branch is one return statement. Clearing here matters because
// entries before the bad one have already been pushed.
bool Fail(std::vector<_RESOURCE_PATCH_VERSION>& out, std::string* error, const char* message) {
    out.clear();
    if (error != nullptr) *error = message;
    return false;
}

bool IsHexDigest(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace

// Writes out only on success. The end-pointer test refuses trailing text: "1.5MB" stops at the M
// and fails.
bool ParseDecimalSize(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    float value = 0.0f;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars also accepts "inf", "nan" and a leading minus, hence the tests for finite and
    // negative values; "-0.25" is refused here.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) || value < 0.0f) return false;
    out = value;
    return true;
}

bool SameMd5(const std::string& a, const std::string& b) {
    // Malformed digests do not match even when identical: two empty strings give false. Past this
    // test both sizes are 32, so one index serves both strings.
    if (!IsHexDigest(a) || !IsHexDigest(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'F') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'F') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool DecodeResourcePatchList(const char* data, std::size_t length, std::vector<_RESOURCE_PATCH_VERSION>& out,
                             std::string* error) {
    out.clear();
    JSONParser parser;
    if (data == nullptr || length == 0 || !parser.LoadData(data, length))
        return Fail(out, error, "the version list is not JSON");
    const rapidjson::Value& root = parser.GetRoot();
    if (!root.IsArray()) return Fail(out, error, "the version list is not an array");
    for (const auto& element : root.GetArray()) {
        const rapidjson::Value& version = JSONParser::Member(element, "version");
        const rapidjson::Value& url = JSONParser::Member(element, "url");
        const rapidjson::Value& size = JSONParser::Member(element, "size");
        const rapidjson::Value& list = JSONParser::Member(element, "list");
        if (!version.IsInt() || !url.IsString() || !size.IsString() || !list.IsArray())
            return Fail(out, error, "a version entry lacks a member or has one of the wrong type");
        _RESOURCE_PATCH_VERSION entry;
        entry.version = version.GetInt();
        // Copying by length keeps a NUL that a JSON escape may have put inside the string.
        entry.url.assign(url.GetString(), url.GetStringLength());
        if (!ParseDecimalSize(std::string(size.GetString(), size.GetStringLength()), entry.size))
            return Fail(out, error, "a version entry's size is not a number");
        for (const auto& file : list.GetArray()) {
            const rapidjson::Value& name = JSONParser::Member(file, "name");
            const rapidjson::Value& md5 = JSONParser::Member(file, "md5");
            if (!name.IsString() || !md5.IsString())
                return Fail(out, error, "a file entry lacks its name or digest");
            _FILE_INFO info;
            info.name.assign(name.GetString(), name.GetStringLength());
            info.md5.assign(md5.GetString(), md5.GetStringLength());
            // A name such as "patch/" would denote a folder, not a file, so a trailing separator
            // is refused as well.
            if (!PatchFiles::IsSafeRelativePath(info.name) || info.name.back() == '/' ||
                info.name.back() == '\\')
                return Fail(out, error, "a file's name is not a path inside the writable directory");
            if (!IsHexDigest(info.md5))
                return Fail(out, error, "a file's digest is not 32 hexadecimal digits");
            entry.files.push_back(std::move(info));
        }
        out.push_back(std::move(entry));
    }
    return true;
}
