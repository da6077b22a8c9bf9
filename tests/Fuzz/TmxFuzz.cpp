// TMX maps with their tilesets: the map model parsed from memory (external tilesets from the shipped
// maps' folder), then the map node built from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/TileMap/TMXMapInfo.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "FuzzSupport.h"

namespace {

// Built on the first call and kept, so the returned reference stays valid for every later input.
const std::string& mapsFolder() {
    static const std::string folder = std::string(MORVEL_FUZZ_SOURCE_DIR) + "/assets/maps/";
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    engine::TMXMapInfo info;
    if (info.parseXML(text, size, mapsFolder(), "fuzz")) {
        for (const engine::TMXLayerInfo& layer : info.layers) {
            // Starts one row outside the layer and samples about nine or more rows of a big one:
            // height 32 steps by 4, from -1 to 31. Below 16 the step is 1, so the row just past
            // the end is probed as well. The max keeps the step from being 0 when the height is
            // under 8, which would loop forever.
            for (int y = -1; y <= layer.height; y += std::max(1, layer.height / 8)) {
                for (int x = -1; x <= layer.width; x += std::max(1, layer.width / 8)) {
                    const std::uint32_t gid = layer.gidAt(x, y);
                    (void)info.tilesetForGID(gid);
                    (void)info.propertiesForGID(gid);
                }
            }
        }
        (void)info.layerNamed("board");
        (void)info.objectGroupNamed("objects");
    }
    (void)engine::TMXTiledMap::createWithXML(std::string(text, size), mapsFolder());
    // No main loop runs here to empty the pool, so objects autoreleased during an input would pile
    // up over the run without this.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
