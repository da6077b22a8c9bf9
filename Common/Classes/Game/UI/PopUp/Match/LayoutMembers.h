// The layout members a screen declares, in one table: binding by name with a type check, the list the
// all-popups test reads, and the release of every bound node when the table goes away.
//
//     m_members.Declare("_tRock", _tRock);                   // engine::Label* _tRock;
//     m_members.DeclareNumbered("_sReward_", m_rewards, 1);  // std::array<engine::Sprite*, 4>
//
// The table retains each bound node; the screen's pointers are plain copies written at binding time.
// GL thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"

namespace engine {
class Node;
}

class LayoutMembers {
public:
    LayoutMembers() = default;
    LayoutMembers(const LayoutMembers&) = delete;
    LayoutMembers& operator=(const LayoutMembers&) = delete;
    ~LayoutMembers();

    template <typename T>
    void Declare(const std::string& name, T*& slot) {
        m_members.push_back(Member{name, [&slot](engine::Node* node) {
                                       T* typed = dynamic_cast<T*>(node);
                                       if (typed != nullptr) slot = typed;
                                       return typed != nullptr;
                                   }});
    }
    // prefix + (first + i) + suffix for every slot of the array.
    template <typename T, std::size_t N>
    void DeclareNumbered(const std::string& prefix, std::array<T*, N>& slots, int first,
                         const std::string& suffix = std::string()) {
        for (std::size_t i = 0; i < N; ++i)
            Declare(prefix + std::to_string(first + static_cast<int>(i)) + suffix, slots[i]);
    }

    // Binds a node offered under a declared name: true when the name is declared (a node of the wrong
    // type is logged to the assertion log and left unbound), false for a name the screen does not know.
    bool Assign(const std::string& name, engine::Node* node);
    IBoundMemberList::Members List() const;

private:
    struct Member {
        std::string name;
        std::function<bool(engine::Node*)> assign;
        engine::Node* node = nullptr;  // retained
    };
    std::vector<Member> m_members;
    // Each declared name's first member, for the names declared so far (Assign adds the newer ones).
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t m_indexed = 0;
};
