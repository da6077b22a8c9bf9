// The player's whole way through the application (--journey), against the loopback web, lobby and game
// servers started in the host (LoopbackStartup): the start-up with a resource patch, the login of a new
// account, the lobby, each lobby page and back, a purchase in the shop, the collection book, the story
// map, a quick match through the waiting room into an online match against a second client, its result,
// and the game left from the lobby (the device's back key and the question's OK: the hub offers no
// log-out).
//
// The way is a table of steps (JourneySteps.h), walked one frame at a time under the host loop at the
// fixed step; every step is done by taps through touch dispatch at the centre of the button a person
// would press, once the button has been shown and switched on for kReactionFrames frames, and every step
// has a time-out in frames. The walk stops at the first step that is not reached within its time-out.
// The matches played on the device draw from a seeded source whose clock runs only while a match is shown
// (SeededMatchRandom), so that they play alike, and the lines are the same, on every run.
//
// Lines (standard output): the walk's ("journey: step N/M NAME", "journey: screen NAME", "journey: tap
// NAME", "journey: reached NAME", "journey: stood at step NAME: WHY"), and the start-up's own lines
// ("start-up: ..."; LoopbackStartup.h) while the start-up and the login run. GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JourneyOptions {
    // After the step of that name is reached the lobby server stops answering (a fault to show that the
    // walk ends at the step it stood at within its time-out); empty: never.
    std::string lobbySilentAfter;
    // The walk goes on at the step of that name once the start-up and the login are over, with a returning
    // player far enough in the story that the hub locks no menu (the later steps on their own); empty:
    // the whole way, as a new player.
    std::string startAt;
};

struct JourneyOutcome {
    bool finished = false;
    std::string stoodAt;  // the step it stood at (empty when finished)
    std::string why;
    std::uint64_t frames = 0;      // frames run
    std::uint64_t stepFrames = 0;  // frames the step it stood at ran
    std::size_t stepsReached = 0;
    std::size_t steps = 0;
};

class LoopbackJourney {
public:
    static constexpr int kReactionFrames = 10;
    // The resource patch the start-up installs: its version, and the file it brings.
    static constexpr int kPatchVersion = 1;
    static constexpr const char* kPatchFile = "journey/patch-note.txt";

    // The names of the steps, in order.
    static std::vector<std::string> StepNames();
    // Whether a step of that name exists.
    static bool IsStep(const std::string& name);
    // Whether a walk can start at the step of that name (one after the login).
    static bool CanStartAt(const std::string& name);

    // Runs the whole journey. The host must have loaded its data (the deployment settings, the data-file
    // key) and not launched the application yet; the writable folder should be empty (a new player's).
    static JourneyOutcome Run(const JourneyOptions& options);
};
