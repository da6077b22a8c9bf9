#include "Common/Classes/Game/Match/TouchScript.h"

#include <fstream>
#include <sstream>

#include "Engine/Base/Geometry.h"

namespace {

constexpr float kDesignWidth = 800.0f;
constexpr float kDesignHeight = 480.0f;

bool ReadFrame(const std::string& word, std::uint64_t* frame) {
    if (word.empty() || word.size() > 12 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *frame = std::stoull(word);
    return *frame >= 1;
}

// A coordinate: digits with at most one decimal point, within the design screen.
bool ReadCoordinate(const std::string& word, float limit, float* value) {
    if (word.empty() || word.size() > 12 || word.find_first_not_of("0123456789.") != std::string::npos ||
        word.find('.') != word.rfind('.') || word == ".")
        return false;
    std::istringstream in(word);
    double number = 0.0;
    in >> number;
    if (in.fail() || number < 0.0 || number > limit) return false;
    *value = static_cast<float>(number);
    return true;
}

std::string Trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

bool TouchScript::Read(std::istream& in, TouchScript* out, std::vector<std::string>* errors) {
    TouchScript script;
    std::vector<std::string> found;
    std::string line;
    int number = 0;
    auto refuse = [&](const std::string& why) {
        if (static_cast<int>(found.size()) < kMaxErrors)
            found.push_back("line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::vector<std::string> word;
        for (std::string w; words >> w;)
            word.push_back(w);
        ScriptedTouch touch;
        if (!ReadFrame(word[0], &touch.frame)) {
            refuse("\"" + word[0] + "\" is not a frame number (1 or more)");
            continue;
        }
        const std::string command = word.size() > 1 ? word[1] : std::string();
        if (command == "back") {
            if (word.size() != 2) {
                refuse("\"back\" takes no point");
                continue;
            }
            touch.kind = ScriptedTouch::Back;
            script.m_touches.push_back(touch);
            continue;
        }
        if (command == "tap") {
            touch.kind = ScriptedTouch::Tap;
        } else if (command == "down") {
            touch.kind = ScriptedTouch::Down;
        } else if (command == "move") {
            touch.kind = ScriptedTouch::Move;
        } else if (command == "up") {
            touch.kind = ScriptedTouch::Up;
        } else {
            refuse(command.empty() ? std::string("no touch after the frame")
                                   : "no touch \"" + command + "\" (tap, down, move, up or back)");
            continue;
        }
        if (word.size() != 4) {
            refuse("\"" + command + "\" takes a point X Y");
            continue;
        }
        if (!ReadCoordinate(word[2], kDesignWidth, &touch.point.x) ||
            !ReadCoordinate(word[3], kDesignHeight, &touch.point.y)) {
            refuse("the point " + word[2] + " " + word[3] + " is not on the 800 x 480 screen");
            continue;
        }
        script.m_touches.push_back(touch);
    }
    if (in.bad()) refuse("the script could not be read");
    if (errors != nullptr) *errors = found;
    if (!found.empty()) return false;
    if (out != nullptr) *out = std::move(script);
    return true;
}

bool TouchScript::ReadFile(const std::string& path, TouchScript* out, std::vector<std::string>* errors) {
    std::ifstream in(path);
    if (!in) {
        if (errors != nullptr) *errors = {"the touch script " + path + " cannot be opened"};
        return false;
    }
    return Read(in, out, errors);
}

std::vector<engine::HostEvent> TouchScript::Events() const {
    using Kind = engine::HostEvent::Kind;
    std::vector<engine::HostEvent> events;
    for (ScriptedTouch touch : m_touches) {
        // The host gives an event once that many frames have run: before frame FRAME, after FRAME - 1.
        touch.frame -= 1;
        switch (touch.kind) {
            case ScriptedTouch::Back:
                events.push_back(engine::HostEvent::backKey(touch.frame));
                break;
            case ScriptedTouch::Tap:
                events.push_back(
                    engine::HostEvent::touchAtDesign(touch.frame, Kind::TouchBegan, 0, touch.point));
                events.push_back(
                    engine::HostEvent::touchAtDesign(touch.frame, Kind::TouchEnded, 0, touch.point));
                break;
            case ScriptedTouch::Down:
                events.push_back(
                    engine::HostEvent::touchAtDesign(touch.frame, Kind::TouchBegan, 0, touch.point));
                break;
            case ScriptedTouch::Move:
                events.push_back(
                    engine::HostEvent::touchAtDesign(touch.frame, Kind::TouchMoved, 0, touch.point));
                break;
            case ScriptedTouch::Up:
                events.push_back(
                    engine::HostEvent::touchAtDesign(touch.frame, Kind::TouchEnded, 0, touch.point));
                break;
        }
    }
    return events;
}
