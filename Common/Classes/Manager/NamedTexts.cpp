/*
 * Keeps one process-wide list of owner and key pairs that Add appends to, Forget filters by owner
 * and All hands out by reference.
 */
#include "Common/Classes/Manager/NamedTexts.h"

#include <algorithm>

namespace {

std::vector<NamedText>& Registry() {
    // A function-local static is built on first use, so file-scope objects in other sources can
    // register keys whatever the initialisation order of the files.
    static std::vector<NamedText> registry;
    return registry;
}

}  // namespace

const std::vector<NamedText>& NamedTexts::All() {
    return Registry();
}

void NamedTexts::Add(const char* owner, std::initializer_list<const char*> keys) {
    Add(owner, keys.begin(), keys.size());
}

void NamedTexts::Forget(const char* owner) {
    const std::string name = owner != nullptr ? owner : "";
    std::vector<NamedText>& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [&name](const NamedText& entry) { return entry.owner == name; }),
                   registry.end());
}

void NamedTexts::Add(const char* owner, const char* const* keys, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] != nullptr) Registry().push_back({owner != nullptr ? owner : "", keys[i]});
    }
}
