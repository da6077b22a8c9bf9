#include "Engine/Base/Context.h"

#include <atomic>

namespace engine::context {

namespace {

thread_local Id t_current = kMain;
std::atomic<Id> g_next{kMain + 1};

}  // namespace

Id current() {
    return t_current;
}

void enter(Id id) {
    t_current = id;
}

Id create() {
    return g_next++;
}

}  // namespace engine::context
