// Stored settings: typed values by key, kept in a file in the writable directory.
//
// A value keeps the type it was set with; reading it as another type gives the default. Changes live in
// memory until flush(), which replaces the file atomically, so a crash leaves either the previous or the
// new generation on disk, never a torn file. A corrupt file is moved aside to "<name>.corrupt" and the
// defaults are used. The file is read on first use; set the writable directory before that.
// Thread-safe: platform callbacks may store values from their own threads.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class UserDefault {
public:
    static UserDefault& getInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const char* key) { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key) { return getStringForKey(key, std::string()); }
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void removeKey(const char* key);

    // Writes every value to the settings file atomically. False (with a warning) when it failed.
    bool flush();
    // Drops the values in memory and reads the file again from the writable directory (tests).
    void reload();
    // Forgets every value in memory without touching the file; the next use reads the file again.
    void reset();

    // Name of the settings file inside the writable directory.
    static const char* fileName() { return "UserDefault.json"; }
    // Full path of the settings file ("" while no writable directory is set).
    std::string filePath() const;

private:
    UserDefault() = default;

    using Value = std::variant<bool, int, float, double, std::string>;

    // Both expect mutex_ to be held.
    void ensureLoaded();
    void load();
    template <typename T>
    T get(const char* key, T defaultValue);
    void set(const char* key, Value value);

    std::map<std::string, Value> values_;
    bool loaded_ = false;
    std::mutex mutex_;
};

}  // namespace engine
