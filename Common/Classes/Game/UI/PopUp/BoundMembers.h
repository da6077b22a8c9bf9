// The members a screen read from a layout file declares, with what the file bound to them, so that a
// test can check that every declared member of every shipped layout is bound.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

class IBoundMemberList {
public:
    using Members = std::vector<std::pair<std::string, const engine::Node*>>;
    virtual ~IBoundMemberList() = default;
    // Every member the screen declares, in declaration order; a null node was not bound.
    virtual Members GetDeclaredMembers() const = 0;

    // The names of the declared members that are null.
    std::vector<std::string> GetUnboundMembers() const {
        std::vector<std::string> missing;
        for (const auto& member : GetDeclaredMembers())
            if (member.second == nullptr) missing.push_back(member.first);
        return missing;
    }
};
