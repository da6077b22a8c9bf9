#include "Engine/TileMap/TMXMapInfo.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"

namespace engine {
namespace {

// Upper bounds that keep a hostile file from asking for absurd allocations.
constexpr long kMaxLayerDimension = 4096;
constexpr long kMaxLayerTiles = 4L * 1024 * 1024;

using tinyxml2::XMLElement;

std::string dirOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Strict integer reading: the whole text (surrounding blanks allowed) must be a number.
bool parseLong(const char* text, long& out) {
    if (!text) return false;
    while (isSpace(*text))
        ++text;
    if (!*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text) return false;
    while (isSpace(*end))
        ++end;
    if (*end) return false;
    out = v;
    return true;
}

bool parseUnsigned(const char* begin, const char* end, std::uint32_t& out) {
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin == end) return false;
    unsigned long long v = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > 0xFFFFFFFFull) return false;
    }
    out = static_cast<std::uint32_t>(v);
    return true;
}

class Parser {
public:
    Parser(TMXMapInfo& info, std::string baseDir, std::string source)
        : info_(info), baseDir_(std::move(baseDir)), source_(std::move(source)) {}

    bool run(const char* data, std::size_t size) {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
            return fail("XML error: ", doc.ErrorStr());
        }
        const XMLElement* map = doc.FirstChildElement("map");
        if (!map) return fail("no <map> element");
        return readMap(*map);
    }

private:
    bool fail(const char* what, const char* detail = "") {
        logError("TMX %s: %s%s", source_.c_str(), what, detail);
        return false;
    }
    bool failAt(const char* what, const std::string& where) {
        std::string message = "TMX " + source_ + ": " + what + " (" + where + ")";
        logError("%s", message.c_str());
        return false;
    }

    bool intAttr(const XMLElement& e, const char* name, long& out, bool required, long low, long high) {
        const char* text = e.Attribute(name);
        if (!text) {
            if (required) return failAt("missing attribute", std::string(e.Name()) + "@" + name);
            return true;
        }
        long v = 0;
        if (!parseLong(text, v) || v < low || v > high) {
            return failAt("bad attribute value", std::string(e.Name()) + "@" + name + "=\"" + text + "\"");
        }
        out = v;
        return true;
    }

    bool floatAttr(const XMLElement& e, const char* name, float& out) {
        const char* text = e.Attribute(name);
        if (!text) return true;
        if (e.QueryFloatAttribute(name, &out) != tinyxml2::XML_SUCCESS) {
            return failAt("bad attribute value", std::string(e.Name()) + "@" + name + "=\"" + text + "\"");
        }
        return true;
    }

    static std::string strAttr(const XMLElement& e, const char* name) {
        const char* text = e.Attribute(name);
        return text ? text : "";
    }

    static void readProperties(const XMLElement& owner, TMXProperties& out) {
        for (const XMLElement* props = owner.FirstChildElement("properties"); props;
             props = props->NextSiblingElement("properties")) {
            for (const XMLElement* p = props->FirstChildElement("property"); p;
                 p = p->NextSiblingElement("property")) {
                const char* name = p->Attribute("name");
                if (!name) continue;
                const char* value = p->Attribute("value");
                // Multi-line values are written as the element's text.
                if (!value) value = p->GetText();
                out[name] = value ? value : "";
            }
        }
    }

    bool readMap(const XMLElement& map) {
        std::string orientation = strAttr(map, "orientation");
        if (orientation.empty() || orientation == "orthogonal") {
            info_.orientation = TMXOrientation::Orthogonal;
        } else if (orientation == "isometric") {
            info_.orientation = TMXOrientation::Isometric;
        } else {
            return failAt("unsupported orientation", orientation);
        }
        if (map.IntAttribute("infinite", 0) != 0) return fail("infinite maps are not supported");

        long w = 0, h = 0, tw = 0, th = 0;
        if (!intAttr(map, "width", w, true, 1, kMaxLayerDimension) ||
            !intAttr(map, "height", h, true, 1, kMaxLayerDimension) ||
            !intAttr(map, "tilewidth", tw, true, 1, 65536) ||
            !intAttr(map, "tileheight", th, true, 1, 65536)) {
            return false;
        }
        info_.mapSize = Size(static_cast<float>(w), static_cast<float>(h));
        info_.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        readProperties(map, info_.properties);

        for (const XMLElement* e = map.FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* name = e->Name();
            bool ok = true;
            if (std::strcmp(name, "tileset") == 0) {
                ok = readTileset(*e);
            } else if (std::strcmp(name, "layer") == 0) {
                ok = readLayer(*e, w, h);
            } else if (std::strcmp(name, "objectgroup") == 0) {
                ok = readObjectGroup(*e);
            }
            if (!ok) return false;
        }
        return true;
    }

    bool readTileset(const XMLElement& element) {
        TMXTilesetInfo ts;
        long firstGid = 1;
        if (!intAttr(element, "firstgid", firstGid, true, 1, static_cast<long>(kTMXGIDMask))) return false;
        ts.firstGid = static_cast<std::uint32_t>(firstGid);

        const XMLElement* body = &element;
        tinyxml2::XMLDocument external;
        std::string imageDir = baseDir_;  // an external tileset's image is beside the .tsx file
        if (const char* source = element.Attribute("source")) {
            std::string path = FileUtils::isAbsolutePath(source) ? source : baseDir_ + source;
            imageDir = path.substr(0, path.rfind('/') + 1);
            std::vector<unsigned char> bytes;
            if (!FileUtils::getInstance().getFileData(path, "rb", bytes)) {
                return failAt("cannot read external tileset", path);
            }
            if (external.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
                tinyxml2::XML_SUCCESS) {
                return failAt("XML error in external tileset", path + ": " + external.ErrorStr());
            }
            body = external.FirstChildElement("tileset");
            if (!body) return failAt("no <tileset> element", path);
        }

        long tw = 0, th = 0, spacing = 0, margin = 0, count = 0, columns = 0;
        if (!intAttr(*body, "tilewidth", tw, true, 1, 65536) ||
            !intAttr(*body, "tileheight", th, true, 1, 65536) ||
            !intAttr(*body, "spacing", spacing, false, 0, 65536) ||
            !intAttr(*body, "margin", margin, false, 0, 65536) ||
            !intAttr(*body, "tilecount", count, false, 0, INT_MAX) ||
            !intAttr(*body, "columns", columns, false, 0, INT_MAX)) {
            return false;
        }
        ts.name = strAttr(*body, "name");
        ts.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        ts.spacing = static_cast<int>(spacing);
        ts.margin = static_cast<int>(margin);
        ts.tileCount = static_cast<int>(count);
        ts.columns = static_cast<int>(columns);
        if (const XMLElement* image = body->FirstChildElement("image")) {
            ts.imageSource = strAttr(*image, "source");
            ts.imagePath =
                FileUtils::isAbsolutePath(ts.imageSource) ? ts.imageSource : imageDir + ts.imageSource;
            long iw = 0, ih = 0;
            if (!intAttr(*image, "width", iw, false, 0, INT_MAX) ||
                !intAttr(*image, "height", ih, false, 0, INT_MAX)) {
                return false;
            }
            ts.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
        }
        for (const XMLElement* tile = body->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            long id = 0;
            if (!intAttr(*tile, "id", id, true, 0, static_cast<long>(kTMXGIDMask))) return false;
            TMXProperties props;
            readProperties(*tile, props);
            if (!props.empty()) ts.tileProperties[static_cast<std::uint32_t>(id)] = std::move(props);
        }
        info_.tilesets.push_back(std::move(ts));
        return true;
    }

    bool readLayer(const XMLElement& element, long mapW, long mapH) {
        TMXLayerInfo layer;
        layer.name = strAttr(element, "name");
        long w = mapW, h = mapH, visible = 1;
        if (!intAttr(element, "width", w, false, 1, kMaxLayerDimension) ||
            !intAttr(element, "height", h, false, 1, kMaxLayerDimension) ||
            !intAttr(element, "visible", visible, false, 0, 1) ||
            !floatAttr(element, "opacity", layer.opacity) || !floatAttr(element, "offsetx", layer.offset.x) ||
            !floatAttr(element, "offsety", layer.offset.y)) {
            return false;
        }
        if (w * h > kMaxLayerTiles) return failAt("layer too large", layer.name);
        if (!(layer.opacity >= 0.0f && layer.opacity <= 1.0f))
            return failAt("opacity out of range", layer.name);
        layer.width = static_cast<int>(w);
        layer.height = static_cast<int>(h);
        layer.visible = visible != 0;
        readProperties(element, layer.properties);

        const XMLElement* data = element.FirstChildElement("data");
        if (!data) return failAt("layer without <data>", layer.name);
        if (!readData(*data, static_cast<std::size_t>(w * h), layer)) return false;
        info_.layers.push_back(std::move(layer));
        return true;
    }

    bool readData(const XMLElement& data, std::size_t count, TMXLayerInfo& layer) {
        std::string encoding = strAttr(data, "encoding");
        std::string compression = strAttr(data, "compression");
        const char* text = data.GetText();
        layer.gids.clear();
        layer.gids.reserve(count);

        if (encoding == "base64") {
            std::vector<unsigned char> bytes;
            if (!tmx::decodeBase64(text ? text : "", bytes))
                return failAt("bad base64 layer data", layer.name);
            if (compression == "zlib" || compression == "gzip") {
                std::vector<unsigned char> raw;
                if (!tmx::inflateData(bytes, count * 4, raw)) {
                    return failAt("bad compressed layer data", layer.name + ", " + compression);
                }
                bytes.swap(raw);
            } else if (!compression.empty()) {
                return failAt("unsupported compression", compression);
            }
            if (bytes.size() != count * 4) return failAt("layer data has the wrong length", layer.name);
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned char* p = &bytes[i * 4];
                layer.gids.push_back(
                    static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
            }
            return true;
        }
        if (!compression.empty()) return failAt("compression without base64", layer.name);
        if (encoding == "csv") {
            const char* p = text ? text : "";
            while (true) {
                const char* comma = std::strchr(p, ',');
                const char* end = comma ? comma : p + std::strlen(p);
                std::uint32_t gid = 0;
                if (!parseUnsigned(p, end, gid)) return failAt("bad CSV layer data", layer.name);
                if (layer.gids.size() == count) return failAt("layer data has the wrong length", layer.name);
                layer.gids.push_back(gid);
                if (!comma) break;
                p = comma + 1;
            }
        } else if (encoding.empty()) {
            for (const XMLElement* tile = data.FirstChildElement("tile"); tile;
                 tile = tile->NextSiblingElement("tile")) {
                std::uint32_t gid = 0;
                const char* g = tile->Attribute("gid");
                if (g && !parseUnsigned(g, g + std::strlen(g), gid))
                    return failAt("bad tile gid", layer.name);
                if (layer.gids.size() == count) return failAt("layer data has the wrong length", layer.name);
                layer.gids.push_back(gid);
            }
        } else {
            return failAt("unsupported encoding", encoding);
        }
        if (layer.gids.size() != count) return failAt("layer data has the wrong length", layer.name);
        return true;
    }

    bool readObjectGroup(const XMLElement& element) {
        TMXObjectGroupInfo group;
        group.name = strAttr(element, "name");
        if (!floatAttr(element, "offsetx", group.offset.x) ||
            !floatAttr(element, "offsety", group.offset.y)) {
            return false;
        }
        readProperties(element, group.properties);
        for (const XMLElement* o = element.FirstChildElement("object"); o;
             o = o->NextSiblingElement("object")) {
            TMXObjectInfo object;
            long id = 0;
            if (!intAttr(*o, "id", id, false, 0, INT_MAX)) return false;
            object.id = static_cast<int>(id);
            object.name = strAttr(*o, "name");
            object.type = strAttr(*o, "type");
            if (object.type.empty()) object.type = strAttr(*o, "class");
            if (!floatAttr(*o, "x", object.x) || !floatAttr(*o, "y", object.y) ||
                !floatAttr(*o, "width", object.width) || !floatAttr(*o, "height", object.height)) {
                return false;
            }
            if (const char* g = o->Attribute("gid")) {
                std::uint32_t gid = 0;
                if (!parseUnsigned(g, g + std::strlen(g), gid)) return failAt("bad object gid", object.name);
                object.gid = gid & kTMXGIDMask;
            }
            readProperties(*o, object.properties);
            group.objects.push_back(std::move(object));
        }
        info_.objectGroups.push_back(std::move(group));
        return true;
    }

    TMXMapInfo& info_;
    std::string baseDir_;
    std::string source_;
};

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::uint32_t TMXLayerInfo::gidAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return index < gids.size() ? (gids[index] & kTMXGIDMask) : 0;
}

bool TMXMapInfo::parseFile(const std::string& filename) {
    clear();
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(filename);
    std::vector<unsigned char> bytes;
    if (path.empty() || !files.getFileData(path, "rb", bytes)) {
        logError("TMX %s: cannot read the file", filename.c_str());
        return false;
    }
    return parseXML(reinterpret_cast<const char*>(bytes.data()), bytes.size(), dirOf(path), filename);
}

bool TMXMapInfo::parseXML(const char* data, std::size_t size, const std::string& baseDir,
                          const std::string& sourceName) {
    clear();
    Parser parser(*this, baseDir, sourceName);
    if (!data || !parser.run(data, size)) {
        clear();
        return false;
    }
    return true;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGID(std::uint32_t gid) const {
    gid &= kTMXGIDMask;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* best = nullptr;
    for (const TMXTilesetInfo& ts : tilesets) {
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    }
    return best;
}

const TMXProperties* TMXMapInfo::propertiesForGID(std::uint32_t gid) const {
    gid &= kTMXGIDMask;
    const TMXTilesetInfo* ts = tilesetForGID(gid);
    if (!ts) return nullptr;
    auto it = ts->tileProperties.find(gid - ts->firstGid);
    return it == ts->tileProperties.end() ? nullptr : &it->second;
}

const TMXLayerInfo* TMXMapInfo::layerNamed(const std::string& name) const {
    for (const TMXLayerInfo& layer : layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::objectGroupNamed(const std::string& name) const {
    for (const TMXObjectGroupInfo& group : objectGroups) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

void TMXMapInfo::clear() {
    orientation = TMXOrientation::Orthogonal;
    mapSize = Size();
    tileSize = Size();
    properties.clear();
    tilesets.clear();
    layers.clear();
    objectGroups.clear();
}

namespace tmx {

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (unsigned char c : text) {
        if (isSpace(static_cast<char>(c))) continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        if (padding > 0) return false;  // data after padding
        int v = base64Value(c);
        if (v < 0) return false;
        ++symbols;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    if (padding > 2) return false;
    // Unpadded input is accepted, but a lone trailing symbol cannot encode a byte.
    if (padding > 0 && symbols % 4 != 0) return false;
    if ((symbols - static_cast<std::size_t>(padding)) % 4 == 1) return false;
    return true;
}

bool inflateData(const std::vector<unsigned char>& in, std::size_t expected,
                 std::vector<unsigned char>& out) {
    out.assign(expected, 0);
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(expected);
    int rc = inflate(&stream, Z_FINISH);
    bool ok = false;
    if (rc == Z_STREAM_END) {
        ok = stream.total_out == expected;
    } else if (rc == Z_BUF_ERROR && stream.avail_out == 0) {
        // The output is full before the stream ended: more data than the layer holds.
        ok = false;
    }
    inflateEnd(&stream);
    if (!ok) out.clear();
    return ok;
}

}  // namespace tmx
}  // namespace engine
