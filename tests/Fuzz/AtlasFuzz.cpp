// Atlas descriptions: the property list parsed, and every string of it read as the geometry the frame
// entries hold ("{x,y}", "{{x,y},{w,h}}").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Base/Thread.h"
#include "Engine/Sprites/PropertyList.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlistValue root;
    std::string error;
    if (!engine::parsePropertyList(reinterpret_cast<const char*>(data), size, root, error)) return 0;
    std::vector<const engine::PlistValue*> pending{&root};
    while (!pending.empty()) {
        const engine::PlistValue* value = pending.back();
        pending.pop_back();
        for (const engine::PlistValue& child : value->values())
            pending.push_back(&child);
        if (value->type() != engine::PlistValue::Type::String) continue;
        engine::Vec2 point;
        engine::Size extent;
        engine::Rect rect;
        engine::parsePlistPoint(value->text(), point);
        engine::parsePlistSize(value->text(), extent);
        engine::parsePlistRect(value->text(), rect);
        (void)value->asNumber();
        (void)value->asBool();
    }
    return 0;
}
