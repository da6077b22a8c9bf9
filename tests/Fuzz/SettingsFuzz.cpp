// The stored settings file: read at start-up, then written back and read again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    engine::FileUtils::getInstance().setWritablePath(fuzz::scratchFolder() + "settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // A clean folder: a bad file is moved aside, and those copies must not pile up.
    const std::string folder = engine::FileUtils::getInstance().getWritablePath();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove(entry.path(), ec);
    fuzz::writeScratch(std::string("settings/") + engine::UserDefault::fileName(), data, size);

    settings.reset();
    settings.reload();
    (void)settings.getIntegerForKey("Language", -1);
    (void)settings.getStringForKey("LoginType", "");
    (void)settings.getFloatForKey("EffectVolume", 1.0f);
    (void)settings.getBoolForKey("BGMMute", false);

    // What was read is written back whole and reads back the same.
    settings.setStringForKey("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    if (!settings.flush()) __builtin_trap();
    settings.reset();
    settings.reload();
    if (settings.getStringForKey("fuzz", "") != std::string(reinterpret_cast<const char*>(data), size))
        __builtin_trap();
    settings.reset();
    return 0;
}
