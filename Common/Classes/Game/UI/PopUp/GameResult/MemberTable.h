// The bound members of a screen whose layout has many generated names (one per page, row or panel):
// each member is a typed slot registered under its name, bound, listed and released through the table.
//
//     m_members.Add("_nRank1_1", m_pages[0].rank[0]);       // engine::Node* slot
//     bool assignMember(Ref* target, const std::string& name, Node* node) override {
//         return target == this && m_members.Bind(name, node);
//     }
//
// A node of the wrong type is logged to the assertion log (as LAYOUT_BIND_MEMBER does) and the slot stays
// null. The slots are retained while bound; ReleaseAll() releases them (the screen's destructor).
// GL thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutBinding.h"

class MemberTable {
public:
    MemberTable() = default;
    MemberTable(const MemberTable&) = delete;
    MemberTable& operator=(const MemberTable&) = delete;
    ~MemberTable() { ReleaseAll(); }

    template <typename T>
    void Add(const std::string& name, T*& slot) {
        Entry entry;
        entry.name = name;
        entry.bind = [&slot](engine::Node* node) {
            return engine::bindLayoutMember(slot, node, __FILE__, "MemberTable::Bind", __LINE__);
        };
        entry.node = [&slot]() -> const engine::Node* { return slot; };
        entry.release = [&slot]() { engine::safeRelease(slot); };
        m_index[name] = m_entries.size();
        m_entries.push_back(std::move(entry));
    }

    // Binds the node to the member of that name; false when no member has the name.
    bool Bind(const std::string& name, engine::Node* node) {
        const auto it = m_index.find(name);
        if (it == m_index.end()) return false;
        return m_entries[it->second].bind(node);
    }

    // Every member in registration order with its bound node (null when unbound).
    IBoundMemberList::Members Declared() const {
        IBoundMemberList::Members members;
        members.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            members.emplace_back(entry.name, entry.node());
        return members;
    }

    void ReleaseAll() {
        for (Entry& entry : m_entries)
            entry.release();
    }

private:
    struct Entry {
        std::string name;
        std::function<bool(engine::Node*)> bind;
        std::function<const engine::Node*()> node;
        std::function<void()> release;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};
