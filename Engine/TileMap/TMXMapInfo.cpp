/*
 * Turns TMX map XML into the fields of a TMXMapInfo and answers lookups on the result. parseFile
 * resolves the name, reuses a cached copy if the file's stamp still matches, and otherwise hands
 * the bytes to parseXML, which runs a one-use Parser that walks the elements in document order and
 * copies values out of the XML tree. External tilesets and object templates are read along the
 * way, relative to the file that names them. The first error is logged and stops the parse, and
 * parseXML then clears the map, so a caller sees either a whole map or an empty one.
 */
#include "Engine/TileMap/TMXMapInfo.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileStamp.h"
#include "Engine/Platform/FileUtils.h"

namespace engine {
namespace {

// Upper bounds that keep a hostile file from asking for absurd allocations.
constexpr long kMaxLayerDimension = 4096;
// A layer must pass this as well as the side limit: 2048 x 2048 is 4194304 tiles and just fits,
// while 4096 x 4096 is 16777216 and is refused. The side limit is tested first, which keeps the
// product small enough for a 32-bit long.
constexpr long kMaxLayerTiles = 4L * 1024 * 1024;

using tinyxml2::XMLElement;

// Keeps the trailing slash because underFolder simply joins the two strings: "maps/a.tmx" gives
// "maps/", and a bare "a.tmx" gives "", which leaves relative names as they are.
std::string dirOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A fixed set of characters rather than std::isspace, whose answer depends on the locale and which
// is undefined for negative char values.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Strict integer reading: the whole text (surrounding blanks allowed) must be a number.
bool parseLong(const char* text, long& out) {
    if (!text) return false;
    while (isSpace(*text))
        ++text;
    if (!*text) return false;
    // strtol reports overflow only through errno and never resets it, so an old error left there
    // would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text) return false;
    while (isSpace(*end))
        ++end;
    // Anything but blanks after the digits refuses the text, so "12 " reads as 12 and "12px"
    // fails. out is written only on success.
    if (*end) return false;
    out = v;
    return true;
}

// Reads digits in [begin, end) without needing a terminator, so CSV entries can be parsed in
// place. Unlike parseLong it takes no sign, and an empty or blank range is an error rather than
// zero.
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
        // Tested after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
        // the 64-bit value cannot wrap however long the text is. 4294967295 passes and 4294967296
        // fails.
        if (v > 0xFFFFFFFFull) return false;
    }
    out = static_cast<std::uint32_t>(v);
    return true;
}

// State for reading one map: the running tile total, the layer order and the template cache all
// start fresh with a new Parser and are not reset by run, so use one object per parse. It writes
// straight into the given TMXMapInfo, which can be left half filled when run returns false;
// parseXML clears it then.
class Parser {
public:
    Parser(TMXMapInfo& info, std::string baseDir, std::string source)
        : info_(info), baseDir_(std::move(baseDir)), source_(std::move(source)) {}

    // The document lives only for this call, so everything kept must be copied out of it before
    // returning; no XMLElement pointer or attribute text may be stored in info_.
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
    // Both fail functions return false so that a reader can log and leave in one statement.
    // Callers pass that false upwards without logging again, which gives one message per failed
    // parse.
    bool fail(const char* what, const char* detail = "") {
        logError("TMX %s: %s%s", source_.c_str(), what, detail);
        return false;
    }
    bool failAt(const char* what, const std::string& where) {
        std::string message = "TMX " + source_ + ": " + what + " (" + where + ")";
        // The message goes through "%s" because it holds text from the map, where a percent sign
        // would otherwise be taken as a format directive.
        logError("%s", message.c_str());
        return false;
    }

    // Bounds are inclusive. An absent optional attribute succeeds and leaves out untouched, so the
    // caller must load the default into it first; readLayer relies on this to fall back to the
    // map's own size.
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

    // Same contract as an optional intAttr: absent means success with out unchanged. readObject
    // depends on that to keep a template's position and size where the instance gives none. No
    // range is checked here.
    bool floatAttr(const XMLElement& e, const char* name, float& out) {
        const char* text = e.Attribute(name);
        if (!text) return true;
        if (e.QueryFloatAttribute(name, &out) != tinyxml2::XML_SUCCESS) {
            return failAt("bad attribute value", std::string(e.Name()) + "@" + name + "=\"" + text + "\"");
        }
        return true;
    }

    // A missing attribute and an empty one both come back as "", so code that must tell them apart
    // has to ask Attribute first, as readObject does.
    static std::string strAttr(const XMLElement& e, const char* name) {
        const char* text = e.Attribute(name);
        return text ? text : "";
    }

    // Adds to out instead of replacing it, and a name that occurs twice keeps its last value. A
    // property without a name is skipped; one with neither a value attribute nor text is stored as
    // an empty string.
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

    // The map's size must be read before its children, since layers without a width or height take
    // it from mapW_ and mapH_. A missing orientation counts as orthogonal.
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

        mapW_ = w;
        mapH_ = h;
        // One pass in document order. That order sets the layers' order numbers, and it means a
        // template can only be matched to tilesets that stand before the object layer using it.
        for (const XMLElement* e = map.FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* name = e->Name();
            if (std::strcmp(name, "tileset") == 0) {
                if (!readTileset(*e)) return false;
            } else if (std::strcmp(name, "properties") == 0 || std::strcmp(name, "editorsettings") == 0) {
                // Read above, or the editor's own settings.
            } else if (!readLayerElement(*e, Group())) {
                return false;
            }
        }
        return true;
    }

    // What the groups around a layer add to it.
    struct Group {
        Vec2 offset;
        float opacity = 1.0f;
        bool visible = true;
        TMXProperties properties;
    };

    // std::map-style insert does nothing when the name is already present, so the nearest value
    // wins. Nested groups work the same way, because each group has already merged its outer
    // group's properties before its children see them.
    static void inherit(TMXProperties& own, const TMXProperties& fromGroups) {
        for (const auto& entry : fromGroups)
            own.insert(entry);  // the layer's own value of a name stays
    }

    // A tile, image or object layer, or a group of them; anything else refuses the map.
    bool readLayerElement(const XMLElement& e, const Group& group) {
        const char* name = e.Name();
        if (std::strcmp(name, "layer") == 0) return readLayer(e, group);
        if (std::strcmp(name, "objectgroup") == 0) return readObjectGroup(e, group);
        if (std::strcmp(name, "imagelayer") == 0) return readImageLayer(e, group);
        if (std::strcmp(name, "group") == 0) return readGroup(e, group);
        return failAt("unsupported element", std::string("<") + name + ">");
    }

    // Common attributes of every layer kind.
    bool readLayerBase(const XMLElement& e, const Group& group, Vec2& offset, float& opacity, bool& visible,
                       TMXProperties& properties) {
        long shown = 1;
        Vec2 own;
        float alpha = 1.0f;
        if (!intAttr(e, "visible", shown, false, 0, 1) || !floatAttr(e, "opacity", alpha) ||
            !floatAttr(e, "offsetx", own.x) || !floatAttr(e, "offsety", own.y)) {
            return false;
        }
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too.
        if (!(alpha >= 0.0f && alpha <= 1.0f)) return failAt("opacity out of range", strAttr(e, "name"));
        // Offsets add, opacities multiply and visibility needs both, so children get absolute
        // values and no group has to be kept. A layer at opacity 0.5 in a group at 0.5 ends at
        // 0.25, and a shown layer in a hidden group is hidden.
        offset = own + group.offset;
        opacity = alpha * group.opacity;
        visible = shown != 0 && group.visible;
        readProperties(e, properties);
        inherit(properties, group.properties);
        return true;
    }

    // Groups leave no entry of their own in the map: their children are appended to the same flat
    // lists as top-level layers, with the group's effect already folded in. The combined Group is
    // passed down, so nesting accumulates level by level.
    bool readGroup(const XMLElement& element, const Group& outer) {
        Group group;
        if (!readLayerBase(element, outer, group.offset, group.opacity, group.visible, group.properties))
            return false;
        for (const XMLElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (std::strcmp(e->Name(), "properties") == 0) continue;
            if (!readLayerElement(*e, group)) return false;
        }
        return true;
    }

    bool readImageLayer(const XMLElement& element, const Group& group) {
        TMXImageLayerInfo layer;
        layer.name = strAttr(element, "name");
        if (!readLayerBase(element, group, layer.offset, layer.opacity, layer.visible, layer.properties))
            return false;
        long repeatX = 0, repeatY = 0;
        if (!intAttr(element, "repeatx", repeatX, false, 0, 1) ||
            !intAttr(element, "repeaty", repeatY, false, 0, 1))
            return false;
        layer.repeatX = repeatX != 0;
        layer.repeatY = repeatY != 0;
        if (const XMLElement* image = element.FirstChildElement("image")) {
            layer.imageSource = strAttr(*image, "source");
            if (layer.imageSource.empty()) return failAt("image layer without an image source", layer.name);
            layer.imagePath = underFolder(baseDir_, layer.imageSource);
            long iw = 0, ih = 0;
            if (!intAttr(*image, "width", iw, false, 0, INT_MAX) ||
                !intAttr(*image, "height", ih, false, 0, INT_MAX))
                return false;
            layer.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
        }
        // Tile and image layers draw from one counter although they go into separate lists, so
        // their relative order can be restored: tile, image, tile gives 0, 1, 2. Object groups
        // take no number.
        layer.order = nextOrder_++;
        info_.imageLayers.push_back(std::move(layer));
        return true;
    }

    bool readTileset(const XMLElement& element) {
        TMXTilesetInfo ts;
        long firstGid = 1;
        // firstgid belongs to the map's own element, even for an external tileset, because it says
        // where this map places the tiles. Zero is refused, since GID 0 means an empty cell.
        if (!intAttr(element, "firstgid", firstGid, true, 1, static_cast<long>(kTMXGIDMask))) return false;
        ts.firstGid = static_cast<std::uint32_t>(firstGid);

        const XMLElement* body = &element;
        // Declared outside the if block because body may point into it until the end of the
        // function; a narrower scope would leave body dangling.
        tinyxml2::XMLDocument external;
        std::string imageFolder = baseDir_;
        if (const char* source = element.Attribute("source")) {
            std::string path = underFolder(baseDir_, source);
            ts.sourcePath = path;
            // Image names in an external tileset are relative to that tileset's file, not to the
            // map. With base "maps/" and source "tiles/a.tsx", an image "a.png" resolves to
            // "maps/tiles/a.png".
            imageFolder = dirOf(path);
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
            if (!ts.imageSource.empty()) ts.imagePath = underFolder(imageFolder, ts.imageSource);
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
            // Tiles without properties get no entry, so propertiesForGID returns null for them.
            // The key is the id within the tileset, not the map-wide GID.
            if (!props.empty()) ts.tileProperties[static_cast<std::uint32_t>(id)] = std::move(props);
        }
        info_.tilesets.push_back(std::move(ts));
        return true;
    }

    // Validates size and totals before touching the data, then stores the layer only once its GIDs
    // are complete. The order number is taken last, just before the layer is added.
    bool readLayer(const XMLElement& element, const Group& group) {
        TMXLayerInfo layer;
        layer.name = strAttr(element, "name");
        long w = mapW_, h = mapH_;
        if (!intAttr(element, "width", w, false, 1, kMaxLayerDimension) ||
            !intAttr(element, "height", h, false, 1, kMaxLayerDimension) ||
            !readLayerBase(element, group, layer.offset, layer.opacity, layer.visible, layer.properties)) {
            return false;
        }
        if (w * h > kMaxLayerTiles) return failAt("layer too large", layer.name);
        // Checked before the data is read, so a map of many large layers never takes the memory.
        totalTiles_ += w * h;
        if (totalTiles_ > TMXMapInfo::kMaxMapTiles) {
            return failAt(
                "the map's layers hold too many tiles",
                "more than " + std::to_string(TMXMapInfo::kMaxMapTiles) + " at layer \"" + layer.name + "\"");
        }
        layer.width = static_cast<int>(w);
        layer.height = static_cast<int>(h);

        const XMLElement* data = element.FirstChildElement("data");
        if (!data) return failAt("layer without <data>", layer.name);
        // Chunked data is what infinite maps use. It is refused by name here, where it would
        // otherwise end as a misleading wrong-length or bad-data error.
        if (data->FirstChildElement("chunk"))
            return failAt("unsupported element", "<chunk> in layer " + layer.name);
        if (!readData(*data, static_cast<std::size_t>(w * h), layer)) return false;
        layer.order = nextOrder_++;
        info_.layers.push_back(std::move(layer));
        return true;
    }

    // Accepts base64 (plain, zlib or gzip), CSV, or one <tile> element per cell, and succeeds only
    // with exactly count GIDs. The values are stored raw, including bits outside kTMXGIDMask;
    // gidAt strips those when reading.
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
                // The decompressed size is known beforehand, four bytes per tile, so it serves as
                // a hard limit: a small stream that expands to more fails instead of growing the
                // buffer.
                if (!tmx::inflateData(bytes, count * 4, raw)) {
                    return failAt("bad compressed layer data", layer.name + ", " + compression);
                }
                bytes.swap(raw);
            } else if (!compression.empty()) {
                return failAt("unsupported compression", compression);
            }
            // A 2 x 2 layer needs exactly 16 bytes. This check also makes the unchecked indexing
            // in the loop below valid for uncompressed data.
            if (bytes.size() != count * 4) return failAt("layer data has the wrong length", layer.name);
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned char* p = &bytes[i * 4];
                // GIDs are stored least significant byte first. Building them by shifts gives the
                // same result on any host: bytes 1, 2, 0, 0 become 1 + 2 * 256 = 513. The widening
                // casts keep the shift by 24 out of signed arithmetic.
                layer.gids.push_back(
                    static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
            }
            return true;
        }
        if (!compression.empty()) return failAt("compression without base64", layer.name);
        if (encoding == "csv") {
            const char* p = text ? text : "";
            // Line breaks around the numbers are fine because parseUnsigned trims blanks. A
            // trailing comma leaves an empty last entry, which is refused.
            while (true) {
                const char* comma = std::strchr(p, ',');
                const char* end = comma ? comma : p + std::strlen(p);
                std::uint32_t gid = 0;
                if (!parseUnsigned(p, end, gid)) return failAt("bad CSV layer data", layer.name);
                // Tested before the push, so excess entries stop the loop at once and the vector
                // never outgrows its reservation. Too few entries are caught after the loop.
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
                // A <tile> without a gid attribute keeps the 0 set above and counts as an empty
                // cell, so it still takes up its place in the row order.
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

    // Only the offset and properties are kept from the common attributes. Opacity and visibility
    // go into locals, yet malformed values there still refuse the map.
    bool readObjectGroup(const XMLElement& element, const Group& outer) {
        TMXObjectGroupInfo group;
        group.name = strAttr(element, "name");
        float opacity = 1.0f;
        bool visible = true;
        if (!readLayerBase(element, outer, group.offset, opacity, visible, group.properties)) return false;
        for (const XMLElement* o = element.FirstChildElement("object"); o;
             o = o->NextSiblingElement("object")) {
            TMXObjectInfo object;
            if (const char* source = o->Attribute("template")) {
                const TMXObjectInfo* made = templateObject(source);
                if (!made) return false;
                // The template's object is copied first and the instance is read over it, so the
                // cached one stays unchanged for the next instance. templateSource has to be set
                // after the copy, which would overwrite it; readsNoOtherFile later looks at it.
                object = *made;
                object.templateSource = source;
            }
            if (!readObject(*o, object)) return false;
            group.objects.push_back(std::move(object));
        }
        info_.objectGroups.push_back(std::move(group));
        return true;
    }

    // Reads an object's attributes and properties over what object already holds (a template's object):
    // only the attributes the element has replace their fields.
    bool readObject(const XMLElement& o, TMXObjectInfo& object) {
        long id = object.id;
        if (!intAttr(o, "id", id, false, 0, INT_MAX)) return false;
        object.id = static_cast<int>(id);
        // Tests for presence instead of emptiness, so name="" on an instance clears the template's
        // name while a missing attribute keeps it.
        if (o.Attribute("name")) object.name = strAttr(o, "name");
        if (o.Attribute("type")) {
            object.type = strAttr(o, "type");
        } else if (o.Attribute("class")) {
            object.type = strAttr(o, "class");
        }
        if (!floatAttr(o, "x", object.x) || !floatAttr(o, "y", object.y) ||
            !floatAttr(o, "width", object.width) || !floatAttr(o, "height", object.height)) {
            return false;
        }
        if (const char* g = o.Attribute("gid")) {
            std::uint32_t gid = 0;
            if (!parseUnsigned(g, g + std::strlen(g), gid)) return failAt("bad object gid", object.name);
            // Bits outside the mask are dropped here, unlike in tile layers, so the template
            // arithmetic and tileset lookups work on a plain GID.
            object.gid = gid & kTMXGIDMask;
        }
        TMXProperties own;
        readProperties(o, own);
        // Merges by name: the instance's values replace the template's, and template properties
        // the instance does not mention remain.
        for (auto& entry : own)
            object.properties[entry.first] = std::move(entry.second);
        return true;
    }

    // The object of a template file (read once per map), its tile renumbered into the map's GIDs.
    // Null, with a logged error, when the template cannot be used.
    const TMXObjectInfo* templateObject(const std::string& source) {
        const std::string path = underFolder(baseDir_, source);
        auto known = templates_.find(path);
        // The pointer stays valid as more templates are added, because std::map does not move its
        // elements. A failed template is not remembered, since the failure ends the parse anyway.
        if (known != templates_.end()) return &known->second;
        if (templates_.size() >= kMaxTemplates) return templateFail("too many templates", path);

        std::vector<unsigned char> bytes;
        if (!FileUtils::getInstance().getFileData(path, "rb", bytes))
            return templateFail("cannot read object template", path);
        tinyxml2::XMLDocument doc;
        if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS)
            return templateFail("XML error in object template", path + ": " + doc.ErrorStr());
        const XMLElement* root = doc.FirstChildElement("template");
        const XMLElement* o = root ? root->FirstChildElement("object") : nullptr;
        if (!o) return templateFail("no <template> with an <object>", path);

        TMXObjectInfo object;
        if (!readObject(*o, object)) return nullptr;
        object.id = 0;  // the instance's own id, never the template's
        // Position comes from the instance, so one that omits x or y sits at 0 and not where the
        // template happened to be drawn.
        object.x = object.y = 0.0f;
        if (object.gid != 0) {
            // A tile object names a tile of the template's own tileset; the map holds that tileset too,
            // under its own first GID.
            const XMLElement* ts = root->FirstChildElement("tileset");
            const char* tsSource = ts ? ts->Attribute("source") : nullptr;
            long firstGid = 0;
            if (!tsSource) return templateFail("template tile without an external tileset", path);
            if (!intAttr(*ts, "firstgid", firstGid, true, 1, static_cast<long>(kTMXGIDMask))) return nullptr;
            const std::string tsPath = samePath(underFolder(dirOf(path), tsSource));
            const TMXTilesetInfo* inMap = nullptr;
            for (const TMXTilesetInfo& mine : info_.tilesets) {
                // Both sides go through samePath because the map and the template may reach the
                // same tileset file by different relative routes. Tilesets embedded in the map
                // have an empty sourcePath and cannot match.
                if (!mine.sourcePath.empty() && samePath(mine.sourcePath) == tsPath) inMap = &mine;
            }
            if (!inMap) return templateFail("the template's tileset is not in the map", tsSource);
            // Without this test the unsigned subtraction below would wrap round to a huge GID.
            if (object.gid < static_cast<std::uint32_t>(firstGid))
                return templateFail("bad object gid", "template " + path);
            // Example: template firstgid 1 and gid 5 name local tile 4; if the map places that
            // tileset at 101, the object gets 101 + 4 = 105.
            object.gid = inMap->firstGid + (object.gid - static_cast<std::uint32_t>(firstGid));
        }
        return &templates_.emplace(path, std::move(object)).first->second;
    }

    // Lets templateObject log and return null in one statement, since failAt's false is not a
    // pointer.
    const TMXObjectInfo* templateFail(const char* what, const std::string& where) {
        failAt(what, where);
        return nullptr;
    }

    // A file named in the map, as found: relative names under their folder.
    static std::string underFolder(const std::string& folder, const std::string& name) {
        return FileUtils::isAbsolutePath(name) ? name : folder + name;
    }
    // One spelling for two names of the same file.
    static std::string samePath(const std::string& name) {
        const std::string full = FileUtils::getInstance().isFileExist(name)
                                     ? FileUtils::getInstance().fullPathForFilename(name)
                                     : name;
        // Normalising folds "maps/../tiles/a.tsx" into "tiles/a.tsx". It works on the text alone,
        // so a name that was not found can still be compared.
        return std::filesystem::path(full).lexically_normal().string();
    }

    static constexpr std::size_t kMaxTemplates = 256;

    TMXMapInfo& info_;
    std::string baseDir_;
    std::string source_;
    long mapW_ = 0;
    long mapH_ = 0;
    long totalTiles_ = 0;
    int nextOrder_ = 0;
    std::map<std::string, TMXObjectInfo> templates_;  // by path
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

// Returns 0, the empty cell, outside the layer, so callers may probe neighbours without testing
// bounds. Cells are stored row by row: in a layer 10 wide, (3, 2) is index 23. The size test
// covers a TMXLayerInfo whose gids do not fill its width and height.
std::uint32_t TMXLayerInfo::gidAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return index < gids.size() ? (gids[index] & kTMXGIDMask) : 0;
}

namespace {

// The maps parsed from files, by full path, each with the stamp of the file it was read from. Only a map
// that read no other file (no external tileset, no object template) is kept: its own stamp tells all.
struct ParsedMaps {
    struct Entry {
        FileStamp stamp;
        TMXMapInfo info;
    };
    static constexpr std::size_t kMost = 8;  // past that, one (the first by path) makes room
    std::map<std::string, Entry> byPath;
    std::size_t fileReads = 0;
};

ParsedMaps& parsedMaps() {
    static ContextLocal<ParsedMaps> maps;
    return maps.get();
}

// Relies on the parser recording every extra file it reads: readTileset sets sourcePath and
// readObjectGroup sets templateSource. A new kind of external file must be tested here too, or
// edits to it would go unnoticed behind a cached map.
bool readsNoOtherFile(const TMXMapInfo& info) {
    for (const TMXTilesetInfo& tileset : info.tilesets)
        if (!tileset.sourcePath.empty()) return false;
    for (const TMXObjectGroupInfo& group : info.objectGroups)
        for (const TMXObjectInfo& object : group.objects)
            if (!object.templateSource.empty()) return false;
    return true;
}

}  // namespace

bool TMXMapInfo::parseFile(const std::string& filename) {
    clear();
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(filename);
    ParsedMaps& maps = parsedMaps();
    FileStamp stamp;
    // The stamp is taken before the bytes are read. If the file changes in between, the cached
    // entry carries the older stamp and the next call parses again, instead of keeping old content
    // under a new stamp.
    const bool stamped = !path.empty() && readFileStamp(path, &stamp);
    auto known = stamped ? maps.byPath.find(path) : maps.byPath.end();
    if (known != maps.byPath.end()) {
        if (known->second.stamp == stamp) {
            *this = known->second.info;
            return true;
        }
        maps.byPath.erase(known);
    }
    std::vector<unsigned char> bytes;
    // Counted before the attempt, so a name that cannot be resolved or read counts as well; only a
    // cache hit leaves the number alone.
    ++maps.fileReads;
    if (path.empty() || !files.getFileData(path, "rb", bytes)) {
        logError("TMX %s: cannot read the file", filename.c_str());
        return false;
    }
    // The folder comes from the resolved path, so relative names follow the file actually found,
    // while messages use the name the caller gave. A failed parse returns before the cache is
    // touched.
    if (!parseXML(reinterpret_cast<const char*>(bytes.data()), bytes.size(), dirOf(path), filename))
        return false;
    if (stamped && readsNoOtherFile(*this)) {
        // The path itself is not in the cache at this point, because a stale entry was erased
        // above. Making room therefore removes another map and holds the cache at eight entries.
        if (maps.byPath.size() >= ParsedMaps::kMost) maps.byPath.erase(maps.byPath.begin());
        maps.byPath[path] = {stamp, *this};
    }
    return true;
}

std::size_t TMXMapInfo::getFileReads() {
    return parsedMaps().fileReads;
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

// Picks the tileset with the largest firstGid not above the GID, so the list need not be sorted.
// With sets starting at 1 and 101, GID 100 belongs to the first and 150 to the second. tileCount
// is not consulted, so a GID past the last set's tiles still returns that set.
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
    // tileProperties is keyed by local id: GID 150 in a set starting at 101 looks up 49. The
    // subtraction cannot wrap because tilesetForGID returns only sets that start at or below the
    // GID.
    auto it = ts->tileProperties.find(gid - ts->firstGid);
    return it == ts->tileProperties.end() ? nullptr : &it->second;
}

// Names need not be unique; the first match in map order is returned. The pointer refers into
// layers, so clearing or parsing the map again invalidates it.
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

// A field added to TMXMapInfo must be reset here as well, or its value from an earlier map would
// survive the next parse.
void TMXMapInfo::clear() {
    orientation = TMXOrientation::Orthogonal;
    mapSize = Size();
    tileSize = Size();
    properties.clear();
    tilesets.clear();
    layers.clear();
    imageLayers.clear();
    objectGroups.clear();
}

namespace tmx {

// Collects six bits per symbol and emits a byte whenever eight are ready. "TWE=" gives 19, 22 and
// 4, 18 bits in all: two bytes, 0x4D and 0x61, with the last two bits dropped. Blanks are skipped
// anywhere, and empty text succeeds with no bytes. On failure out may hold the part decoded so
// far.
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
        // Old bits are simply shifted out at the top of the unsigned buffer. That is harmless,
        // since at most six unread bits remain from one symbol to the next.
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
    // A single call with Z_FINISH suffices because the output buffer already has its full size.
    // Z_STREAM_END means the stream ended properly, but it may have been too short, hence the
    // comparison with expected.
    int rc = inflate(&stream, Z_FINISH);
    bool ok = false;
    if (rc == Z_STREAM_END) {
        ok = stream.total_out == expected;
    } else if (rc == Z_BUF_ERROR && stream.avail_out == 0) {
        // The output is full before the stream ended: more data than the layer holds.
        ok = false;
    }
    // Must run on success and failure alike to release what inflateInit2 allocated, so no return
    // may be added between the two.
    inflateEnd(&stream);
    if (!ok) out.clear();
    return ok;
}

}  // namespace tmx
}  // namespace engine
