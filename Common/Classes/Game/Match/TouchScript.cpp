#include "Common/Classes/Game/Match/TouchScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Engine/Base/Geometry.h"

namespace {

constexpr float kDesignWidth = 800.0f;
constexpr float kDesignHeight = 480.0f;
// The latest frame a touch may name: a month of game time at 45 frames a second, far past any run.
constexpr std::uint64_t kMaxFrame = 45ull * 60 * 60 * 24 * 31;
// What a refusal shows of a line or a word.
constexpr std::size_t kExcerpt = 40;

// The separators of a line's words: every blank the C locale knows, and nothing else.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The text as a refusal may show it: printable ASCII as it is, any other byte as \xNN, cut after
// kExcerpt characters.
std::string Printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == kExcerpt) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The first byte that no script line may hold (a control character other than a blank, or a byte
// outside ASCII); npos when there is none.
std::size_t FirstForeignByte(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && !IsBlank(static_cast<char>(c))) || c >= 0x7f) return i;
    }
    return std::string::npos;
}

// A frame number: digits only, from 1 to kMaxFrame. "" when it is one, else what is wrong with it.
std::string ReadFrame(const std::string& word, std::uint64_t* frame) {
    const std::size_t first = word.find_first_not_of('0');
    if (word.find_first_not_of("0123456789") != std::string::npos || first == std::string::npos)
        return "\"" + Printable(word) + "\" is not a frame number (1 or more)";
    if (word.size() - first > 15)
        return "frame " + Printable(word) + " is past the last frame a run can reach";
    *frame = std::stoull(word.substr(first));
    if (*frame > kMaxFrame) return "frame " + Printable(word) + " is past the last frame a run can reach";
    return std::string();
}

// A coordinate: digits with at most one decimal point, of any length, from 0 to limit. "" when it is
// one; else what is wrong with it, and *offScreen tells whether it is a number past the limit.
std::string ReadCoordinate(const char* axis, const std::string& word, float limit, float* value,
                           bool* offScreen) {
    const bool digits = !word.empty() && word.find_first_not_of("0123456789.") == std::string::npos &&
                        word.find('.') == word.rfind('.') && word != ".";
    if (!digits) {
        *offScreen = false;
        return std::string(axis) + " \"" + Printable(word) +
               "\" is not a number (digits with at most one decimal point)";
    }
    const double number = std::strtod(word.c_str(), nullptr);
    if (!(number <= static_cast<double>(limit))) {
        *offScreen = true;
        return std::string(axis) + " " + Printable(word) + " is past " +
               std::to_string(static_cast<int>(limit));
    }
    *value = static_cast<float>(number);
    return std::string();
}

}  // namespace

bool TouchScript::Read(std::istream& in, TouchScript* out, std::vector<std::string>* errors) {
    TouchScript script;
    std::vector<std::string> found;
    std::string line;
    std::uint64_t number = 0;
    auto refuse = [&](const std::string& why) {
        if (static_cast<int>(found.size()) < kMaxErrors)
            found.push_back("line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::size_t foreign = FirstForeignByte(line);
        if (foreign != std::string::npos) {
            refuse("\"" + Printable(line) + "\" holds a byte that is not text (" +
                   Printable(line.substr(foreign, 1)) + ")");
            continue;
        }
        const std::vector<std::string> word = Words(line);
        if (word.empty() || word[0][0] == '#') continue;
        ScriptedTouch touch;
        const std::string frameError = ReadFrame(word[0], &touch.frame);
        if (!frameError.empty()) {
            refuse(frameError);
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
                                   : "no touch \"" + Printable(command) + "\" (tap, down, move, up or back)");
            continue;
        }
        if (word.size() != 4) {
            refuse("\"" + command + "\" takes a point X Y");
            continue;
        }
        bool offScreen = false;
        std::string why = ReadCoordinate("x", word[2], kDesignWidth, &touch.point.x, &offScreen);
        if (why.empty()) why = ReadCoordinate("y", word[3], kDesignHeight, &touch.point.y, &offScreen);
        if (!why.empty()) {
            refuse("the point " + Printable(word[2]) + " " + Printable(word[3]) +
                   (offScreen ? " is not on the 800 x 480 screen: " : " is refused: ") + why);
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
