// Layout files: the document parsed and checked, then the node tree built by a reader with no custom
// classes (engine node types only), as a screen would read it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Layout/LayoutReader.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    engine::LayoutDocument document;
    std::string error;
    engine::parseLayoutDocument(text, size, document, error);
    {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        engine::LayoutReader reader(library);
        (void)reader.readNodeGraphFromData(text, size, nullptr, engine::Size(800, 480));
    }
    engine::AutoreleasePool::getInstance().clear();
    engine::clearAssertionLog();
    return 0;
}
