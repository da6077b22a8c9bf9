// Decoders of the web server's replies that the start-up reads: the version page.
//
// The version page is a JSON object:
//
//     {"binary":   {"version": "1.0.3",
//                   "chn_market": [{"market": 31, "url": "https://store/app"}, ...]},
//      "resource": {"version": 7, "url": "https://web/morvel/res/list.json"}}
//
// "binary"."version" is the current application version, "chn_market" the store page of each market
// (matched to the U8 channel), "resource"."version" the current resource version and "resource"."url"
// the address of the resource version list (ResourcePatchList.h).
//
// Any bytes may be given (a fuzz target calls these).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Market_Info {
    int market = 0;
    std::string url;
};

struct _VERSION_INFO {
    std::string version;               // the server's application version
    std::vector<Market_Info> markets;  // at most one: the entry of the channel's market
    int resourceVersion = 0;
    std::string resourceUrl;
};

// Reads the version page. The market list keeps the first "chn_market" entry whose "market" equals
// the channel read as a decimal number (none when the channel is not a number); the search stops
// there. False (out cleared, *error set) when the text is not an object with a text
// "binary"."version", an integer "resource"."version" and a text "resource"."url", or when
// "chn_market" is not an array or one of its entries before the match is not
// {"market": integer, "url": text}.
bool DecodeVersionInfo(const char* data, std::size_t length, const std::string& channel, _VERSION_INFO& out,
                       std::string* error = nullptr);

// The channel text as a market number; false when it is not a plain decimal number.
bool ParseMarketNumber(const std::string& channel, int& out);
