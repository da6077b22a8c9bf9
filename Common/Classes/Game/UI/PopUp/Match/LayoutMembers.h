// The layout members a screen declares, in one table: binding by name with a type check, the list the
// all-popups test reads, and the release of every bound node when the table goes away.
//
//     m_members.Declare("_tRock", _tRock);                   // engine::Label* _tRock;
//     m_members.DeclareNumbered("_sReward_", m_rewards, 1);  // std::array<engine::Sprite*, 4>
//
// The table retains each bound node; the screen's pointers are plain copies written at binding time.
// The names are kept end to end in one string and found through a small hash table of member numbers,
// so that a screen of a hundred members costs a few allocations, not hundreds. GL thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
    void Declare(std::string_view name, T*& slot) {
        const std::size_t offset = m_names.size();
        m_names += name;
        Add(offset, &slot, &AssignAs<T>);
    }
    // prefix + (first + i) + suffix for every slot of the array.
    template <typename T, std::size_t N>
    void DeclareNumbered(std::string_view prefix, std::array<T*, N>& slots, int first,
                         std::string_view suffix = {}) {
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t offset = m_names.size();
            AppendNumbered(prefix, first + static_cast<int>(i), suffix);
            Add(offset, &slots[i], &AssignAs<T>);
        }
    }

    // Binds a node offered under a declared name: true when the name is declared (a node of the wrong
    // type is logged to the assertion log and left unbound), false for a name the screen does not know.
    bool Assign(const std::string& name, engine::Node* node);
    IBoundMemberList::Members List() const;

private:
    // Writes node into the slot when it is a T; false (the slot untouched) when it is not.
    using Assigner = bool (*)(engine::Node* node, void* slot);
    template <typename T>
    static bool AssignAs(engine::Node* node, void* slot);

    struct Member {
        std::uint32_t offset;  // the name in m_names
        std::uint32_t length;
        void* slot;  // a T*
        Assigner assign;
        engine::Node* node = nullptr;  // retained
    };

    void Add(std::size_t offset, void* slot, Assigner assign);
    void AppendNumbered(std::string_view prefix, int number, std::string_view suffix);
    std::string_view NameOf(const Member& member) const {
        return std::string_view(m_names).substr(member.offset, member.length);
    }
    // Puts the members declared since the last binding into the table (a name keeps its first member).
    void Index();

    std::string m_names;
    std::vector<Member> m_members;
    // Open addressing: a member's number, or kEmpty; the size is a power of two, at most half full.
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    std::vector<std::uint32_t> m_table;
    std::size_t m_indexed = 0;
    std::size_t m_distinct = 0;
};

template <typename T>
bool LayoutMembers::AssignAs(engine::Node* node, void* slot) {
    T* typed = dynamic_cast<T*>(node);
    if (typed != nullptr) *static_cast<T**>(slot) = typed;
    return typed != nullptr;
}
