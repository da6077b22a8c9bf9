// The application launched for the whole-match tools of bench/: the shipped assets of this build
// (<build>/assets next to <build>/bench), a writable folder of the tool's own, the data loaded the way the
// start-up loads it, then the application delegate run. GL thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

inline bool StartLaunchedApp(const char* writableName, std::unique_ptr<AppDelegate>* app,
                             std::string* error) {
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        *error = "cannot find the program's folder";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot((exe.parent_path().parent_path() / "assets").string());
    const std::filesystem::path writable = std::filesystem::temp_directory_path() / writableName;
    std::filesystem::create_directories(writable, ec);
    files.setWritablePath(writable.string());
    std::ostringstream report;
    if (RunDataReport(files.getResourceRoot(), report, 3) != 0) {
        *error = "the shipped data cannot be loaded (are the assets built?)\n" + report.str();
        return false;
    }
    AppDelegate::ResetManagers();
    *app = std::make_unique<AppDelegate>();
    if ((*app)->run() != 0) {
        *error = "the application did not start";
        return false;
    }
    return true;
}
