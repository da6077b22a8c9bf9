#include "Common/Classes/App/ScreenTour/TourIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace screen_tour {

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

const char* const kStyle =
    "body{font-family:Helvetica,Arial,sans-serif;background:#f2f2f0;color:#222;margin:24px}"
    "h1{font-size:22px;margin:0 0 4px}p.summary{margin:0 0 20px;color:#444}"
    "div.screens{display:flex;flex-wrap:wrap;gap:16px}"
    "div.screen{background:#fff;border:2px solid #c9c9c4;border-radius:6px;padding:10px;width:400px}"
    "div.screen.failed{border-color:#c0392b;background:#fdf0ee}"
    "div.screen img{display:block;width:400px;height:240px;background:#000}"
    "div.screen div.missing{width:400px;height:240px;background:#444;color:#fff;display:flex;"
    "align-items:center;justify-content:center}"
    "h2{font-size:16px;margin:8px 0 2px}"
    "table.facts{font-size:13px;border-collapse:collapse}table.facts td{padding:1px 8px 1px 0}"
    "span.clean{color:#1e7d32;font-weight:bold}span.failed{color:#c0392b;font-weight:bold}"
    "ul.problems{color:#c0392b;font-size:13px;margin:6px 0;padding-left:18px}"
    "p.note{font-size:13px;color:#555;margin:6px 0}"
    "details{font-size:12px;margin-top:4px}pre{white-space:pre-wrap;margin:4px 0;font-size:11px}"
    "span.fault{color:#c0392b}";

}  // namespace

std::string IndexPage(const Report& report) {
    int clean = 0;
    for (const ScreenResult& screen : report.screens)
        clean += screen.clean ? 1 : 0;
    const int failed = static_cast<int>(report.screens.size()) - clean;
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>Morvel screen tour</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n"
         << "<h1>Morvel screen tour</h1>\n<p class=\"summary\">" << report.screens.size()
         << " screens: " << clean << " opened cleanly, " << failed << " did not.</p>\n"
         << "<div class=\"screens\">\n";
    for (const ScreenResult& screen : report.screens) {
        const std::string name = EscapeHtml(screen.name);
        page << "<div class=\"screen" << (screen.clean ? "" : " failed") << "\" id=\"" << name << "\">\n";
        if (!screen.image.empty()) {
            page << "<a href=\"" << EscapeHtml(screen.image) << "\"><img src=\"" << EscapeHtml(screen.image)
                 << "\" alt=\"" << name << "\" width=\"400\" height=\"240\"></a>\n";
        } else {
            page << "<div class=\"missing\">not drawn</div>\n";
        }
        page << "<h2>" << name << "</h2>\n<table class=\"facts\">\n"
             << "<tr><td>kind</td><td>" << KindName(screen.kind) << "</td></tr>\n"
             << "<tr><td>layout</td><td>"
             << (screen.layoutFile.empty() ? std::string("none") : EscapeHtml(screen.layoutFile))
             << "</td></tr>\n<tr><td>opened</td><td>"
             << (screen.clean ? "<span class=\"clean\">cleanly</span>"
                              : "<span class=\"failed\">FAILED</span>")
             << "</td></tr>\n</table>\n";
        if (!screen.note.empty()) page << "<p class=\"note\">" << EscapeHtml(screen.note) << "</p>\n";
        // The tour's own findings; the faults the log gave are among the log lines below.
        std::vector<std::string> findings;
        for (const std::string& problem : screen.problems)
            if (std::find(screen.log.begin(), screen.log.end(), problem) == screen.log.end())
                findings.push_back(problem);
        if (!findings.empty()) {
            page << "<ul class=\"problems\">\n";
            for (const std::string& finding : findings)
                page << "<li>" << EscapeHtml(finding) << "</li>\n";
            page << "</ul>\n";
        }
        if (!screen.log.empty()) {
            page << "<details" << (screen.clean ? "" : " open") << "><summary>" << screen.log.size()
                 << (screen.log.size() == 1 ? " log line" : " log lines") << "</summary><pre>";
            for (const std::string& line : screen.log) {
                const bool fault =
                    std::find(screen.problems.begin(), screen.problems.end(), line) != screen.problems.end();
                page << (fault ? "<span class=\"fault\">" : "") << EscapeHtml(line)
                     << (fault ? "</span>" : "") << "\n";
            }
            page << "</pre></details>\n";
        }
        page << "</div>\n";
    }
    page << "</div>\n</body>\n</html>\n";
    return page.str();
}

bool WriteIndex(const Report& report, const std::string& folder, std::string* error) {
    const std::filesystem::path path = std::filesystem::path(folder) / "index.html";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << IndexPage(report);
    out.flush();
    if (!out) {
        if (error != nullptr) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace screen_tour
