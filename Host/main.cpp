// The Linux host of the application: runs it headless under the host loop and plays a whole offline
// match with it.
//
//   morvel [--headless] [--resources DIR] [--writable DIR] [--language CODE] [--quiet]
//          [--stage ID | --tutorial N] [--seed N] [--seats LIST] [--touches FILE]
//          [--frames N] [--screenshot FRAME:FILE]...
//   morvel --startup [--loopback] [--frames N] [--realtime] [--screenshot FRAME:FILE]... (and the options
//          above)
//   morvel --tour DIR [--resources DIR] [--writable DIR] [--language CODE] [--stats]
//   morvel --online N [--seed N] [--seats LIST] [--frames N] (and the options above)
//   morvel --journey [--lobby-silent-after STEP] [--journey-from STEP] [--resources DIR] [--writable DIR]
//          [--stats]
//
// It loads the shipped texts and game tables and reports them, checks the sample data, prints the board of
// the stage when one is named, starts the application (its delegate starts the managers and the session
// with the parts of a match) and plays the match: the session readies the stage, changes to the play
// scene, loads and plays it at the fixed 1/45 s step, as fast as the machine runs, until the rules have
// ended it, its result was passed and the lobby runs. The match is printed as it goes, one line per event.
//
// --stage      the scenario stage to play (default 3) and print the board of
// --tutorial   the tutorial to play, 1-4 or 1001-1004
// --seed       the seed of every draw of the match (default 1): the same seed plays the same match
// --seats      the seats in colour order (red, blue, yellow, green), comma-separated: stage (the stage's
//              own), idiot, smart, tutorial or genius (a computer policy), auto (the local seat on
//              automatic play, a stage's default), touch (the local seat played by the touch script)
//              or hand (the local seat played by a new player's hand, a tutorial's default)
// --touches    the touch script of the local seat (makes it a touch seat unless --seats says otherwise)
// --frames     the frame limit of the match (default: 30 rounds of four seats and more; for a tutorial
//              15 minutes of game time); with --startup, the frames to run (default 450)
// --quiet      print the match only (no data report, no board)
// --stats      at the end, print the CPU time used and the peak resident memory to standard error
// --startup    run the application's start-up (the login scene's start-up layer) instead of a match
// --realtime   with --startup, give each frame the wall-clock time instead of the fixed step
// --loopback   with --startup, start the loopback web and lobby servers in the host and go on through the
//              login screen to the lobby as a new player (Host/LoopbackStartup.h); the frames to run at most
//              then default to 8100
// --resources  folder of the shipped assets (default: the assets folder of the build)
// --writable   folder for the files the game writes (default: ./morvel-data)
// --language   text language 0-4 (default: the "Language" setting, English when none is chosen)
// --screenshot after frame FRAME (1 = the first), save the frame as a PNG file at the design resolution;
//              repeatable. Nothing is drawn unless a screenshot is asked for.
// --tour       draw every scene, page and popup of the application to DIR/NAME.png, with DIR/index.html
//              (the screen tour, Common/Classes/App/ScreenTour), instead of a match
// --online     an online match of N clients (2-4) instead: the loopback web, lobby and game servers on
//              127.0.0.1, N test accounts logged in and put in one quick match (through the waiting room,
//              whose seat table and count-down are printed, for two or four), played to its end
//              fast-forwarded (tests/Support/OnlineMatch.h); --seats gives each client's local seat, in
//              client order (auto, idiot, smart, tutorial or genius); each client's transcript is printed,
//              each line marked with its client, then whether every client saw the same turns and standings
// --journey    the player's whole way through the application instead, by taps, against the loopback web,
//              lobby and game servers (Host/LoopbackJourney.h): one line per screen reached and per step
//              taken; it starts from an empty folder "journey" under the writable folder, made afresh
// --lobby-silent-after  with --journey, the lobby server stops answering once the step of that name is
//              reached (the journey then ends at the step it stood at, within that step's time-out)
// --journey-from  with --journey, a returning player's walk: after the start-up and the login it goes on at
//              the step of that name (a step after the login), for the later steps on their own
//
// Exit status: 0 the match ended properly (or the start-up ran its frames, or with --loopback reached the
// lobby, or every screen of the tour opened cleanly, or every client of the online match ended it properly
// and they agree, or the journey reached every step); 1 it did not (the frame limit, a board that could not
// be loaded, data that could not be read, a screenshot not taken, a tour folder that cannot be written, a
// screen that did not open cleanly, a journey that stood at a step: its name is on standard error); 2 a bad
// argument (the usage is printed).

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/App/ScreenTour/ScreenTour.h"
#include "Common/Classes/Game/Logic/Map/BoardReport.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Match/TouchScript.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Thread.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Sprites/Texture.h"
#include "Host/ApplicationFactory.h"
#include "Host/LoopbackJourney.h"
#include "Host/LoopbackStartup.h"
#include "Support/OnlineMatch.h"

namespace {

constexpr int kExitBadArgument = 2;
constexpr int kFirstTutorial = 1001;
constexpr int kTutorials = 4;
// The frames a start-up against the loopback servers runs at most (3 minutes of game time).
constexpr std::uint64_t kLoopbackFrames = 45 * 180;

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
    std::uint64_t frames = 0;
    bool framesGiven = false;
    bool realtime = false;
    bool startup = false;
    bool loopback = false;
    bool tourGiven = false;
    std::string tour;
    bool quiet = false;
    bool stats = false;
    std::string resources;
    std::string writable = "morvel-data";
    int language = -1;
    int stage = -1;
    int tutorial = -1;
    long seed = OfflineMatchSetup::kDefaultSeed;
    std::string seats;
    std::string touches;
    int online = 0;  // clients of an online match; 0: none
    bool journey = false;
    bool silentGiven = false;
    std::string lobbySilentAfter;
    bool fromGiven = false;
    std::string journeyFrom;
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
    std::fprintf(
        stderr,
        "usage: morvel [--headless] [--resources DIR] [--writable DIR] [--language CODE] [--quiet]\n"
        "              [--stats]\n"
        "              [--stage ID | --tutorial N] [--seed N] [--seats LIST] [--touches FILE]\n"
        "              [--frames N] [--screenshot FRAME:FILE]...\n"
        "       morvel --startup [--loopback] [--frames N] [--realtime] [--screenshot FRAME:FILE]...\n"
        "       morvel --tour DIR [--resources DIR] [--writable DIR] [--language CODE] [--stats]\n"
        "       morvel --online N [--seed N] [--seats LIST] [--frames N] [--quiet] [--stats]\n"
        "       morvel --journey [--lobby-silent-after STEP] [--journey-from STEP] [--resources DIR]\n"
        "              [--writable DIR] [--stats]\n"
        "  LIST: seat kinds in colour order (red,blue,yellow,green), each one of\n"
        "        stage, idiot, smart, tutorial, genius, auto, touch, hand\n"
        "        (with --online: each client's seat in client order, auto or a computer policy)\n");
}

// An argument error: its message, then the usage.
int badArgument(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "morvel: %s\n", message.c_str());
    usage();
    return kExitBadArgument;
}

bool parse(int argc, char** argv, Arguments& args, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        auto bad = [&](const char* what) {
            *error = std::string(what) + " for " + flag + ": \"" + argv[i] + "\"";
            return false;
        };
        if (flag == "--headless") {
            // The only mode there is; accepted for the scripts that say so.
        } else if (flag == "--realtime") {
            args.realtime = true;
        } else if (flag == "--startup") {
            args.startup = true;
        } else if (flag == "--loopback") {
            args.loopback = true;
        } else if (flag == "--quiet") {
            args.quiet = true;
        } else if (flag == "--stats") {
            args.stats = true;
        } else if (flag == "--frames" && hasValue) {
            if (!parseCount(argv[++i], args.frames)) return bad("not a frame count");
            args.framesGiven = true;
        } else if (flag == "--resources" && hasValue) {
            args.resources = argv[++i];
        } else if (flag == "--writable" && hasValue) {
            args.writable = argv[++i];
        } else if (flag == "--language" && hasValue) {
            long code = 0;
            if (!parseInt(argv[++i], 0, 4, code)) return bad("not a language 0-4");
            args.language = static_cast<int>(code);
        } else if (flag == "--screenshot" && hasValue) {
            Screenshot shot;
            if (!parseScreenshot(argv[++i], shot)) return bad("not FRAME:FILE");
            args.screenshots.push_back(shot);
        } else if (flag == "--stage" && hasValue) {
            long id = 0;
            if (!parseInt(argv[++i], 0, 1000000, id)) return bad("not a stage id");
            args.stage = static_cast<int>(id);
        } else if (flag == "--tutorial" && hasValue) {
            long id = 0;
            if (!parseInt(argv[++i], 1, kFirstTutorial + kTutorials - 1, id) ||
                (id > kTutorials && id < kFirstTutorial))
                return bad("not a tutorial 1-4 or 1001-1004");
            args.tutorial = static_cast<int>(id <= kTutorials ? kFirstTutorial + id - 1 : id);
        } else if (flag == "--seed" && hasValue) {
            long seed = 0;
            if (!parseInt(argv[++i], 0, 2147483647L, seed)) return bad("not a seed 0-2147483647");
            args.seed = seed;
        } else if (flag == "--seats" && hasValue) {
            args.seats = argv[++i];
        } else if (flag == "--touches" && hasValue) {
            args.touches = argv[++i];
        } else if (flag == "--online" && hasValue) {
            long clients = 0;
            if (!parseInt(argv[++i], OnlineMatchSetup::kMinClients, OnlineMatchSetup::kMaxClients, clients))
                return bad("not a number of clients 2-4");
            args.online = static_cast<int>(clients);
        } else if (flag == "--journey") {
            args.journey = true;
        } else if (flag == "--lobby-silent-after" && hasValue) {
            args.lobbySilentAfter = argv[++i];
            args.silentGiven = true;
        } else if (flag == "--journey-from" && hasValue) {
            args.journeyFrom = argv[++i];
            args.fromGiven = true;
        } else if (flag == "--tour" && hasValue) {
            args.tour = argv[++i];
            args.tourGiven = true;
        } else {
            static const char* const kValued[] = {"--frames",
                                                  "--resources",
                                                  "--writable",
                                                  "--language",
                                                  "--screenshot",
                                                  "--stage",
                                                  "--tutorial",
                                                  "--seed",
                                                  "--seats",
                                                  "--touches",
                                                  "--tour",
                                                  "--online",
                                                  "--lobby-silent-after",
                                                  "--journey-from"};
            bool valued = false;
            for (const char* name : kValued)
                valued = valued || flag == name;
            *error = valued ? "no value for " + flag : "unknown argument \"" + flag + "\"";
            return false;
        }
    }
    if (args.stage >= 0 && args.tutorial >= 0) {
        *error = "--stage and --tutorial name two games";
        return false;
    }
    if (args.tourGiven) {
        if (args.tour.empty()) {
            *error = "--tour needs a folder";
            return false;
        }
        const bool plays = args.startup || args.stage >= 0 || args.tutorial >= 0 || !args.seats.empty() ||
                           !args.touches.empty() || !args.screenshots.empty() || args.framesGiven ||
                           args.realtime || args.seed != OfflineMatchSetup::kDefaultSeed;
        if (plays) {
            *error = "--tour draws the screens; it takes no match, start-up or screenshot options";
            return false;
        }
    }
    if (args.loopback && !args.startup) {
        *error = "--loopback only with --startup (it starts the servers the start-up logs in to)";
        return false;
    }
    if (args.online > 0) {
        const bool offline = args.startup || args.stage >= 0 || args.tutorial >= 0 || !args.touches.empty() ||
                             !args.screenshots.empty() || args.tourGiven || args.realtime;
        if (offline) {
            *error =
                "--online plays an online match; it takes no stage, tutorial, touch, screenshot, start-up or "
                "tour options";
            return false;
        }
    }
    if (args.silentGiven && !args.journey) {
        *error = "--lobby-silent-after only with --journey";
        return false;
    }
    if (args.silentGiven && !LoopbackJourney::IsStep(args.lobbySilentAfter)) {
        *error = "--lobby-silent-after names no step of the journey: \"" + args.lobbySilentAfter + "\"";
        return false;
    }
    if (args.fromGiven && !args.journey) {
        *error = "--journey-from only with --journey";
        return false;
    }
    if (args.fromGiven && !LoopbackJourney::CanStartAt(args.journeyFrom)) {
        *error = "--journey-from names no step after the login: \"" + args.journeyFrom + "\"";
        return false;
    }
    if (args.journey) {
        const bool other = args.startup || args.loopback || args.stage >= 0 || args.tutorial >= 0 ||
                           !args.seats.empty() || !args.touches.empty() || !args.screenshots.empty() ||
                           args.tourGiven || args.online > 0 || args.framesGiven || args.realtime ||
                           args.seed != OfflineMatchSetup::kDefaultSeed;
        if (other) {
            *error =
                "--journey walks the whole application; it takes no match, start-up, tour, online or "
                "screenshot options";
            return false;
        }
    }
    if (args.realtime && !args.startup) {
        *error = "--realtime only with --startup (a match runs at the fixed step)";
        return false;
    }
    return true;
}

// The CPU time the process used and its peak resident memory, on standard error.
void printStats() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    std::fprintf(stderr, "morvel: %.3f s of CPU, peak resident memory %ld KiB (%.1f MiB)\n", cpu,
                 usage.ru_maxrss, static_cast<double>(usage.ru_maxrss) / 1024.0);
}

// The shipped assets of the build this program belongs to: <build>/assets next to <build>/Host.
std::string defaultResources() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path().parent_path() / "assets").string();
}

// The match to play from the arguments; false (with a message) for a seat list, a touch script or a game
// that does not do.
bool matchSetup(const Arguments& args, OfflineMatchSetup& setup, std::string* error) {
    setup.tutorial = args.tutorial >= 0;
    setup.gameId = setup.tutorial    ? args.tutorial
                   : args.stage >= 0 ? args.stage
                                     : OfflineMatchSetup::kDefaultStage;
    setup.seed = args.seed;
    setup.frameCap = args.framesGiven ? args.frames : OfflineMatchSetup::DefaultFrameCap(setup.tutorial);
    if (!args.seats.empty() && !SeatPlan::Parse(args.seats, &setup.seats, error)) return false;
    if (!args.touches.empty()) {
        std::vector<std::string> errors;
        if (!TouchScript::ReadFile(args.touches, &setup.touches, &errors)) {
            std::ostringstream text;
            text << "the touch script " << args.touches << " is refused:";
            for (const std::string& line : errors)
                text << "\n  " << line;
            *error = text.str();
            return false;
        }
        const int local = OfflineMatch::LocalSeat(setup.gameId);
        if (local >= 0 && setup.seats.Get(local).type == SeatKind::Stage) {
            SeatKind touch;
            touch.type = SeatKind::Touch;
            setup.seats.Set(local, touch);
        }
    }
    return OfflineMatch::Check(setup, error);
}

int run(Arguments& args);
int runTour(const Arguments& args);
int runOnline(const Arguments& args);
int runJourney(const Arguments& args);

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string error;
    if (!parse(argc, argv, args, &error)) return badArgument(error);
    const int status = run(args);
    if (args.stats) printStats();
    return status;
}

namespace {

int run(Arguments& args) {
    std::string error;
    // A tour folder that cannot be written ends the run before anything is read or written.
    if (args.tourGiven && !screen_tour::PrepareFolder(args.tour, &error)) {
        std::fprintf(stderr, "morvel: %s\n", error.c_str());
        return 1;
    }
    engine::markGLThread();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(args.resources.empty() ? defaultResources() : args.resources);
    std::string writable = std::filesystem::absolute(args.writable).string();
    if (args.journey) {
        // A new player's device: nothing written yet.
        const std::filesystem::path folder = std::filesystem::path(writable) / "journey";
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "morvel: the journey's folder %s cannot be made: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 1;
        }
        writable = folder.string() + "/";
    }
    files.setWritablePath(writable);

    // The application data path: texts and tables loaded the way the start-up layer loads them.
    std::ostringstream discarded;
    // The journey prints its own lines only.
    const bool quiet = args.quiet || args.journey;
    std::ostream& report = quiet ? static_cast<std::ostream&>(discarded) : std::cout;
    if (RunDataReport(files.getResourceRoot(), report, args.language) != 0) {
        if (quiet) std::cerr << discarded.str();
        return 1;
    }
    // The deployment's limit on decoded textures (the configuration is read by the data report).
    engine::TextureCache::getInstance().setDecodedLimit(
        static_cast<std::size_t>(DeploymentConfig::Current().textureMemoryMiB) << 20);
    if (CheckShippedData(report) != 0) {
        if (quiet) std::cerr << discarded.str();
        return 1;
    }

    if (args.tourGiven) return runTour(args);
    if (args.journey) return runJourney(args);
    if (args.online > 0) return runOnline(args);

    OfflineMatchSetup setup;
    if (!args.startup && !matchSetup(args, setup, &error)) return badArgument(error);
    const int board = args.stage >= 0 ? args.stage : -1;
    if (board >= 0 && !args.quiet && PrintStageBoard(board, std::cout) != 0) {
        std::fprintf(stderr, "morvel: the board of stage %d cannot be read\n", board);
        return 1;
    }
    std::cout.flush();

    // The loopback servers are up before the application's network layer starts.
    LoopbackStartup loopback;
    if (args.loopback && !loopback.Start(&error)) {
        std::fprintf(stderr, "morvel: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<engine::Application> app = createApplication();
    if (app->run() != 0) return 1;

    bool screenshotsOk = true;
    if (!args.screenshots.empty()) engine::Renderer::install();
    auto takeScreenshots = [&](std::uint64_t frame) {
        for (Screenshot& shot : args.screenshots) {
            if (shot.frame != frame) continue;
            engine::Image image;
            shot.taken =
                engine::Director::getInstance().renderFrame(image) && engine::savePngFile(image, shot.file);
            if (shot.taken) {
                std::printf("morvel: frame %llu saved to %s\n", static_cast<unsigned long long>(frame),
                            shot.file.c_str());
            }
        }
    };
    auto reportScreenshots = [&](std::uint64_t frames) {
        for (const Screenshot& shot : args.screenshots) {
            if (shot.taken) continue;
            std::fprintf(stderr, "morvel: no screenshot of frame %llu in %s (%llu frames ran)\n",
                         static_cast<unsigned long long>(shot.frame), shot.file.c_str(),
                         static_cast<unsigned long long>(frames));
            screenshotsOk = false;
        }
    };

    if (args.startup) {
        engine::HostRunner::Options options;
        options.realtime = args.realtime;
        options.maxFrames = args.framesGiven ? args.frames : args.loopback ? kLoopbackFrames : 450;
        engine::HostRunner runner(options);
        if (args.loopback) loopback.Attach(runner);
        if (!args.screenshots.empty()) {
            if (args.loopback) {
                runner.setFrameObserver(loopback.FrameObserver(takeScreenshots));
            } else {
                runner.setFrameObserver(takeScreenshots);
            }
        }
        const std::uint64_t frames = runner.run();
        reportScreenshots(frames);
        std::printf("morvel: ran %llu frames headless%s (%.3f s of game time)\n",
                    static_cast<unsigned long long>(frames), args.realtime ? " in real time" : "",
                    runner.getTimeRun());
        if (args.loopback) {
            const bool reached = loopback.ReachedLobby();
            const std::string last = loopback.LastScreen();
            app.reset();
            loopback.Stop();
            if (!reached) {
                std::fprintf(
                    stderr,
                    "morvel: the start-up did not reach the lobby within %llu frames (it stood at %s)\n",
                    static_cast<unsigned long long>(frames), last.c_str());
                return 1;
            }
        }
        return screenshotsOk ? 0 : 1;
    }

    OfflineMatch::FrameObserver observer;
    if (!args.screenshots.empty()) observer = takeScreenshots;
    const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, std::cout, observer);
    std::cout.flush();
    reportScreenshots(outcome.frames);
    switch (outcome.result) {
        case OfflineMatchOutcome::Ended:
            std::fprintf(stderr, "morvel: the match ended after %llu frames (%.1f s of game time)\n",
                         static_cast<unsigned long long>(outcome.frames),
                         static_cast<double>(outcome.frames) / 45.0);
            return screenshotsOk ? 0 : 1;
        case OfflineMatchOutcome::Abandoned:
            std::fprintf(stderr, "morvel: the board of %s %d could not be loaded\n",
                         setup.tutorial ? "tutorial" : "stage", setup.gameId);
            return 1;
        default:
            std::fprintf(stderr, "morvel: the match did not end within %llu frames\n",
                         static_cast<unsigned long long>(outcome.frames));
            return 1;
    }
}

// The screen tour: the application launched as for a match, then every screen of the tour's table drawn
// into the folder, one line each, and the index page.
int runTour(const Arguments& args) {
    std::unique_ptr<engine::Application> app = createApplication();
    if (app->run() != 0) return 1;
    screen_tour::Options options;
    options.progress = &std::cout;
    screen_tour::Report report;
    std::string error;
    const bool written = screen_tour::Run(screen_tour::Screens(), args.tour, options, &report, &error);
    const std::vector<std::string> failed = report.Failed();
    std::cout << "tour: " << report.screens.size() << " screens drawn to " << args.tour << ", "
              << report.screens.size() - failed.size() << " opened cleanly; the index is "
              << (std::filesystem::path(args.tour) / "index.html").string() << "\n";
    std::cout.flush();
    if (!written) {
        std::fprintf(stderr, "morvel: %s\n", error.c_str());
        return 1;
    }
    if (!failed.empty()) {
        std::string names;
        for (const std::string& name : failed)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "morvel: %zu screens did not open cleanly: %s\n", failed.size(), names.c_str());
        return 1;
    }
    return 0;
}

// The player's whole way through the application against the loopback servers.
int runJourney(const Arguments& args) {
    JourneyOptions options;
    options.lobbySilentAfter = args.lobbySilentAfter;
    options.startAt = args.journeyFrom;
    const JourneyOutcome outcome = LoopbackJourney::Run(options);
    std::cout.flush();
    if (!outcome.finished) {
        std::fprintf(stderr,
                     "morvel: the journey stood at step %s (%zu of %zu steps reached; %llu frames in that "
                     "step, %llu in all): %s\n",
                     outcome.stoodAt.c_str(), outcome.stepsReached, outcome.steps,
                     static_cast<unsigned long long>(outcome.stepFrames),
                     static_cast<unsigned long long>(outcome.frames), outcome.why.c_str());
        return 1;
    }
    std::fprintf(stderr, "morvel: the journey reached all %zu steps in %llu frames\n", outcome.steps,
                 static_cast<unsigned long long>(outcome.frames));
    return 0;
}

// An online match of args.online clients against the loopback servers.
int runOnline(const Arguments& args) {
    OnlineMatchSetup setup;
    setup.clients = args.online;
    setup.seed = args.seed;
    setup.resources = engine::FileUtils::getInstance().getResourceRoot();
    setup.writable = std::filesystem::absolute(args.writable).string() + "/online";
    if (args.framesGiven) setup.frameCap = args.frames;
    // The host has the lobby's screens: each client waits for the others in the waiting room.
    setup.waitingRoom = true;
    if (!args.seats.empty()) {
        std::stringstream list(args.seats);
        std::string item;
        while (std::getline(list, item, ',')) {
            SeatKind kind;
            if (!SeatKind::Parse(item, &kind)) return badArgument("no seat kind \"" + item + "\"");
            setup.seats.push_back(kind);
        }
    }
    std::string error;
    if (!OnlineMatch::Check(setup, &error)) return badArgument(error);
    const OnlineMatchOutcome outcome = OnlineMatch::Play(setup);
    OnlineMatch::Print(outcome, std::cout);
    {
        // The game server's own view of the match, for a look at what it saw.
        std::ofstream server(setup.writable + "/server/transcript.txt");
        server << outcome.refereeTranscript;
    }
    std::cout.flush();
    if (!outcome.AllEndedProperly()) {
        std::fprintf(stderr, "morvel: the online match did not end properly on every client\n");
        return 1;
    }
    if (!outcome.agree) {
        std::fprintf(stderr, "morvel: the clients of the online match disagree\n");
        return 1;
    }
    std::fprintf(stderr, "morvel: the online match of %d clients ended after %llu frames\n", setup.clients,
                 static_cast<unsigned long long>(outcome.frames));
    return 0;
}

}  // namespace
