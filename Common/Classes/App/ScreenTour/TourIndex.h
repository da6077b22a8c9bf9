// The screen tour's index page: DIR/index.html shows every screen's image with its name, its kind, its
// layout file and whether it opened cleanly; a screen that did not is marked, with what the tour found
// and the log lines it gave beside it (the faults among them in red). Self-contained HTML (no script, no
// outside file but the images).
#pragma once

#include <string>

#include "Common/Classes/App/ScreenTour/ScreenTour.h"

namespace screen_tour {

// The page's text.
std::string IndexPage(const Report& report);
// Writes it to folder/index.html. False with the reason.
bool WriteIndex(const Report& report, const std::string& folder, std::string* error);

// Text made safe inside HTML elements and attribute values.
std::string EscapeHtml(const std::string& text);

}  // namespace screen_tour
