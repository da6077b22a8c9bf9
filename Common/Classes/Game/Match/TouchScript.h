// A person's touches for the local seat, read from a text file: one touch a line,
//
//   FRAME tap X Y       a touch that begins and ends at the point
//   FRAME down X Y      a touch begins
//   FRAME move X Y      it moves
//   FRAME up X Y        it ends
//   FRAME back          the back key
//
// FRAME is the frame of the run before which the touch is given (1 = the first frame), X and Y a point
// of the 800 x 480 design screen (digits with at most one decimal point, as many as wanted). Words are
// separated by blanks (space, tab, carriage return, vertical tab, form feed). Blank lines and lines
// starting with '#' are skipped. A line that is not one of these (any other control byte or a byte
// outside ASCII included) is refused with its number, what is wrong with it and a printable excerpt
// (other bytes written as \xNN); a script with a bad line is not used at all. Reading costs time in
// proportion to the script's length; the host sorts the touches by frame once.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Host/HostRunner.h"

struct ScriptedTouch {
    enum Kind { Tap = 0, Down = 1, Move = 2, Up = 3, Back = 4 };
    std::uint64_t frame = 0;
    Kind kind = Tap;
    engine::Vec2 point;
};

class TouchScript {
public:
    static constexpr int kMaxErrors = 10;

    // Reads a script; false when it has bad lines (errors: one message a bad line, at most kMaxErrors).
    static bool Read(std::istream& in, TouchScript* out, std::vector<std::string>* errors);
    static bool ReadFile(const std::string& path, TouchScript* out, std::vector<std::string>* errors);

    const std::vector<ScriptedTouch>& Touches() const { return m_touches; }
    // The host's events of the touches (window points by the director's frame size now).
    std::vector<engine::HostEvent> Events() const;

private:
    std::vector<ScriptedTouch> m_touches;
};
