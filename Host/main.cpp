// The Linux host of the application: runs it headless under the host loop.
//
//   morvel [--headless] [--frames N] [--realtime] [--resources DIR] [--writable DIR] [--language CODE]
//              [--stage ID] [--screenshot FRAME:FILE]...
//
// It loads the shipped texts and game tables and reports them, checks the sample data, prints the board of
// a stage when one is named, then runs the application for the given number of frames.
//
// --frames N     frames to run (default 450, ten seconds at 45 frames per second)
// --realtime     give each frame the wall-clock time instead of the fixed 1/45 s step
// --resources    folder of the shipped assets (default: the assets folder of the build)
// --writable     folder for the files the game writes (default: ./morvel-data)
// --language     text language 0-4 (default: the "Language" setting, English when none is chosen)
// --stage        print the board of this stage of the scenario table
// --screenshot   after frame FRAME (1 = the first), save the frame as a PNG file at the design resolution;
//                repeatable. Nothing is drawn unless a screenshot is asked for.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/Data/Tables/SampleDataCheck.h"
#include "Common/Classes/Game/Logic/Map/BoardReport.h"

#include "Engine/Base/Image.h"
#include "Engine/Base/Thread.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Host/ApplicationFactory.h"

namespace {

struct Screenshot {
    std::uint64_t frame = 0;
    std::string file;
    bool taken = false;
};

// "FRAME:FILE" with FRAME at least 1 and a file name.
bool parseScreenshot(const std::string& text, Screenshot& out) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string frame = text.substr(0, colon);
    if (frame.find_first_not_of("0123456789") != std::string::npos || frame.size() > 12) return false;
    out.frame = std::stoull(frame);
    out.file = text.substr(colon + 1);
    return out.frame >= 1;
}

struct Arguments {
    std::vector<Screenshot> screenshots;
    std::uint64_t frames = 450;
    bool realtime = false;
    std::string resources;
    std::string writable = "morvel-data";
    int language = -1;
    int stage = -1;
};

bool parseInt(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < low || n > high) return false;
    out = n;
    return true;
}

// Digits only, at least one, within 64 bits: an empty value or one that overflows is refused.
bool parseCount(const char* text, std::uint64_t& out) {
    if (*text == '\0') return false;
    std::uint64_t n = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(*c - '0');
        if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

void usage() {
    std::fprintf(stderr,
                 "usage: morvel [--headless] [--frames N] [--realtime] [--resources DIR] [--writable DIR]"
                 " [--language CODE] [--stage ID] [--screenshot FRAME:FILE]...\n");
}

bool parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--headless") {
            // The only mode there is; accepted for the scripts that say so.
        } else if (flag == "--realtime") {
            args.realtime = true;
        } else if (flag == "--frames" && hasValue) {
            if (!parseCount(argv[++i], args.frames)) return false;
        } else if (flag == "--resources" && hasValue) {
            args.resources = argv[++i];
        } else if (flag == "--writable" && hasValue) {
            args.writable = argv[++i];
        } else if (flag == "--language" && hasValue) {
            long code = 0;
            if (!parseInt(argv[++i], 0, 4, code)) return false;
            args.language = static_cast<int>(code);
        } else if (flag == "--screenshot" && hasValue) {
            Screenshot shot;
            if (!parseScreenshot(argv[++i], shot)) return false;
            args.screenshots.push_back(shot);
        } else if (flag == "--stage" && hasValue) {
            long id = 0;
            if (!parseInt(argv[++i], 0, 1000000, id)) return false;
            args.stage = static_cast<int>(id);
        } else {
            return false;
        }
    }
    return true;
}

// The shipped assets of the build this program belongs to: <build>/assets next to <build>/Host.
std::string defaultResources() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path().parent_path() / "assets").string();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        usage();
        return 2;
    }
    engine::markGLThread();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(args.resources.empty() ? defaultResources() : args.resources);
    files.setWritablePath(std::filesystem::absolute(args.writable).string());

    // The application data path: texts and tables loaded the way the start-up layer loads them.
    if (RunDataReport(files.getResourceRoot(), std::cout, args.language) != 0) return 1;
    if (CheckSampleData(std::cout) != 0) return 1;
    if (args.stage >= 0 && PrintStageBoard(args.stage, std::cout) != 0) return 1;

    std::unique_ptr<engine::Application> app = createApplication();
    if (app->run() != 0) return 1;

    engine::HostRunner::Options options;
    options.realtime = args.realtime;
    options.maxFrames = args.frames;
    engine::HostRunner runner(options);
    bool screenshotsOk = true;
    if (!args.screenshots.empty()) {
        engine::Renderer::install();
        runner.setFrameObserver([&](std::uint64_t frame) {
            for (Screenshot& shot : args.screenshots) {
                if (shot.frame != frame) continue;
                engine::Image image;
                shot.taken = engine::Director::getInstance().renderFrame(image) &&
                             engine::savePngFile(image, shot.file);
                if (shot.taken) {
                    std::printf("morvel: frame %llu saved to %s\n", static_cast<unsigned long long>(frame),
                                shot.file.c_str());
                }
            }
        });
    }
    const std::uint64_t frames = runner.run();
    for (const Screenshot& shot : args.screenshots) {
        if (shot.taken) continue;
        std::fprintf(stderr, "morvel: no screenshot of frame %llu in %s (%llu frames ran)\n",
                     static_cast<unsigned long long>(shot.frame), shot.file.c_str(),
                     static_cast<unsigned long long>(frames));
        screenshotsOk = false;
    }
    std::printf("morvel: ran %llu frames headless%s (%.3f s of game time)\n",
                static_cast<unsigned long long>(frames), args.realtime ? " in real time" : "",
                runner.getTimeRun());
    return screenshotsOk ? 0 : 1;
}
