/*
 * Turns the bytes of the version page into a _VERSION_INFO and picks the one market entry that
 * fits the channel. DecodeVersionInfo() checks the required fields, fills a local record and moves
 * it to the caller as its last step. Failures leave through Fail(), so the caller gets either a
 * complete record or an empty one.
 */
#include "Common/Classes/Network/WebReplies.h"

#include <charconv>

#include "Common/Classes/Util/JSONParser.h"

namespace {

bool Fail(_VERSION_INFO& out, std::string* error, const char* message) {
    out = _VERSION_INFO();
    if (error != nullptr) *error = message;
    return false;
}

}  // namespace

bool ParseMarketNumber(const std::string& channel, int& out) {
    if (channel.empty()) return false;
    const char* begin = channel.data();
    const char* end = begin + channel.size();
    int value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    // from_chars skips no spaces and takes no "+", and the end check refuses trailing text: "31"
    // gives 31, while "31a" and "99999999999" fail and leave out unchanged. A leading minus is
    // accepted.
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    return true;
}

bool DecodeVersionInfo(const char* data, std::size_t length, const std::string& channel, _VERSION_INFO& out,
                       std::string* error) {
    out = _VERSION_INFO();
    JSONParser parser;
    if (data == nullptr || length == 0 || !parser.LoadData(data, length))
        return Fail(out, error, "the version page is not JSON");
    const rapidjson::Value& root = parser.GetRoot();
    if (!root.IsObject()) return Fail(out, error, "the version page is not an object");
    const rapidjson::Value& binary = JSONParser::Member(root, "binary");
    const rapidjson::Value& resource = JSONParser::Member(root, "resource");
    const rapidjson::Value& version = JSONParser::Member(binary, "version");
    const rapidjson::Value& markets = JSONParser::Member(binary, "chn_market");
    const rapidjson::Value& resourceVersion = JSONParser::Member(resource, "version");
    const rapidjson::Value& resourceUrl = JSONParser::Member(resource, "url");
    if (!version.IsString()) return Fail(out, error, "the version page has no application version");
    if (!resourceVersion.IsInt() || !resourceUrl.IsString())
        return Fail(out, error, "the version page has no resource version and list address");
    // A null market list is accepted and leaves markets empty.
    if (!markets.IsNull() && !markets.IsArray()) return Fail(out, error, "the market list is not an array");

    _VERSION_INFO info;
    info.version.assign(version.GetString(), version.GetStringLength());
    info.resourceVersion = resourceVersion.GetInt();
    info.resourceUrl.assign(resourceUrl.GetString(), resourceUrl.GetStringLength());
    int wanted = 0;
    // Kept apart from wanted, so that an unusable channel does not match a market numbered 0.
    const bool hasChannel = ParseMarketNumber(channel, wanted);
    if (markets.IsArray()) {
        for (const auto& entry : markets.GetArray()) {
            const rapidjson::Value& market = JSONParser::Member(entry, "market");
            const rapidjson::Value& url = JSONParser::Member(entry, "url");
            // Tested before the channel is compared, so a bad entry ahead of the match fails the
            // whole page. With channel "31" and entries 10, 31 and a broken one, the loop stops at
            // 31 and the page is accepted; without a usable channel the broken entry is reached
            // and fails it.
            if (!market.IsInt() || !url.IsString()) return Fail(out, error, "a market entry is malformed");
            if (hasChannel && market.GetInt() == wanted) {
                info.markets.push_back(
                    Market_Info{market.GetInt(), std::string(url.GetString(), url.GetStringLength())});
                break;  // the search stops at the channel's market
            }
        }
    }
    out = std::move(info);
    return true;
}
