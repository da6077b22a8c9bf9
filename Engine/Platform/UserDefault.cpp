#include "Engine/Platform/UserDefault.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Engine/Base/JsonReader.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"
#include "Engine/Platform/FileUtils.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

// The settings file is one JSON object:
//   {"format": 1, "count": N, "values": {"<key>": {"<type>": <value>}, ...}}
// with <type> one of "bool", "int", "float", "double", "string". "count" is the number of entries and
// guards against a file that parses but lost entries. Floats are written with enough digits to read
// back exactly; NaN and infinities are written as NaN, Infinity and -Infinity.

namespace engine {
namespace {

constexpr int kFormat = 1;
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag;

// Indexed like the alternatives of UserDefault::Value.
const char* const kTypeNames[] = {"bool", "int", "float", "double", "string"};

// Removes temporary files left by a flush that was interrupted (the process was killed mid-write).
void removeStaleTemporaries(const std::string& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::string prefix = fileName + ".tmp.";
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            ::unlink((folder + entry->d_name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

std::string UserDefault::filePath() const {
    const std::string& folder = FileUtils::getInstance().getWritablePath();
    if (folder.empty()) return std::string();
    return folder + fileName();
}

void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefault::load() {
    values_.clear();
    loaded_ = true;
    std::string path = filePath();
    if (path.empty()) {
        logWarning("UserDefault: no writable directory; settings start empty");
        return;
    }
    removeStaleTemporaries(FileUtils::getInstance().getWritablePath(), fileName());
    // A link (dangling or not), a pipe or a device planted in the settings file's place is never read
    // through, nor replaced without a word: it is moved aside like a corrupt file.
    const std::string planted = describeNonRegularFile(path);
    if (planted.empty() && !FileUtils::getInstance().isFileExist(path)) return;  // first run

    std::string problem;
    std::vector<unsigned char> bytes;
    rapidjson::Document doc;
    const bool readable = planted.empty() && FileUtils::getInstance().getFileData(path, "rb", bytes);
    JsonResult parsed;
    if (readable)
        parsed = parseJson<kParseFlags>(doc, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!planted.empty()) {
        problem = planted + ", not a regular file";
    } else if (!readable) {
        problem = "unreadable";
    } else if (!parsed) {
        problem = describeJsonError(parsed);
    } else if (!doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsInt() ||
               !doc.HasMember("count") || !doc["count"].IsUint() || !doc.HasMember("values") ||
               !doc["values"].IsObject()) {
        problem = "not a settings file";
    } else if (doc["format"].GetInt() != kFormat) {
        problem = "unknown format " + std::to_string(doc["format"].GetInt());
    } else if (doc["count"].GetUint() != doc["values"].MemberCount()) {
        problem = "entry count does not match";
    }

    std::map<std::string, Value> loaded;
    if (problem.empty()) {
        for (const auto& member : doc["values"].GetObject()) {
            std::string key(member.name.GetString(), member.name.GetStringLength());
            const rapidjson::Value& entry = member.value;
            if (!entry.IsObject() || entry.MemberCount() != 1) {
                problem = "malformed entry \"" + key + "\"";
                break;
            }
            const auto& typed = *entry.MemberBegin();
            std::string type(typed.name.GetString(), typed.name.GetStringLength());
            const rapidjson::Value& v = typed.value;
            if (type == "bool" && v.IsBool()) {
                loaded[key] = v.GetBool();
            } else if (type == "int" && v.IsInt()) {
                loaded[key] = v.GetInt();
            } else if (type == "float" && v.IsNumber()) {
                loaded[key] = static_cast<float>(v.GetDouble());
            } else if (type == "double" && v.IsNumber()) {
                loaded[key] = v.GetDouble();
            } else if (type == "string" && v.IsString()) {
                loaded[key] = std::string(v.GetString(), v.GetStringLength());
            } else {
                problem = "bad value for \"" + key + "\"";
                break;
            }
        }
    }

    if (!problem.empty()) {
        // Keep the bad file for inspection instead of overwriting it on the next flush; an earlier bad
        // file kept aside is not replaced either.
        std::string aside = path + ".corrupt";
        for (int n = 1; n < 100 && ::access(aside.c_str(), F_OK) == 0; ++n)
            aside = path + ".corrupt." + std::to_string(n);
        const char* what = planted.empty() ? "corrupt" : "refused";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            logWarning("UserDefault: %s is %s (%s); defaults are used, the file was moved to %s",
                       path.c_str(), what, problem.c_str(), aside.c_str());
        else
            logWarning("UserDefault: %s is %s (%s); defaults are used; moving it aside failed: %s",
                       path.c_str(), what, problem.c_str(), std::strerror(errno));
        return;
    }
    values_.swap(loaded);
}

template <typename T>
T UserDefault::get(const char* key, T defaultValue) {
    if (!key) return defaultValue;
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;  // stored with another type
}

void UserDefault::set(const char* key, Value value) {
    if (!key) {
        logWarning("UserDefault: a value was set without a key");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    values_[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    return get<bool>(key, defaultValue);
}
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    return get<int>(key, defaultValue);
}
float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return get<float>(key, defaultValue);
}
double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    return get<double>(key, defaultValue);
}
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    return get<std::string>(key, defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    set(key, value);
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    set(key, value);
}
void UserDefault::setFloatForKey(const char* key, float value) {
    set(key, value);
}
void UserDefault::setDoubleForKey(const char* key, double value) {
    set(key, value);
}
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    set(key, value);
}

bool UserDefault::hasKey(const char* key) {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return values_.count(key) != 0;
}

void UserDefault::removeKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    values_.erase(key);
}

bool UserDefault::flush() {
    static_assert(std::variant_size_v<Value> == sizeof kTypeNames / sizeof kTypeNames[0]);
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    std::string path = filePath();
    if (path.empty()) {
        logWarning("UserDefault: cannot flush: no writable directory");
        return false;
    }

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      kWriteFlags>
        writer(buffer);
    writer.StartObject();
    writer.Key("format");
    writer.Int(kFormat);
    writer.Key("count");
    writer.Uint(static_cast<unsigned>(values_.size()));
    writer.Key("values");
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.StartObject();
        writer.Key(kTypeNames[value.index()]);
        switch (value.index()) {
            case 0:
                writer.Bool(std::get<bool>(value));
                break;
            case 1:
                writer.Int(std::get<int>(value));
                break;
            case 2:
                writer.Double(static_cast<double>(std::get<float>(value)));
                break;
            case 3:
                writer.Double(std::get<double>(value));
                break;
            default: {
                const std::string& text = std::get<std::string>(value);
                writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
                break;
            }
        }
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    buffer.Put('\n');

    if (!FileUtils::getInstance().writeToFile(path, buffer.GetString(), buffer.GetSize())) {
        logWarning("UserDefault: flush to %s failed", path.c_str());
        return false;
    }
    return true;
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    load();
}

void UserDefault::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.clear();
    loaded_ = false;
}

}  // namespace engine
