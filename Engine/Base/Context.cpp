#include "Engine/Base/Context.h"

#include <atomic>

namespace engine::context {

namespace {

std::atomic<Id> g_next{kMain + 1};

}  // namespace

Id create() {
    return g_next++;
}

}  // namespace engine::context
