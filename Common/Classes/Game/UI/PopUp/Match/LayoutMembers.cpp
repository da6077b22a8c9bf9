/*
 * Binds layout nodes to a screen's declared pointers by name. Declaring only appends to the name
 * string and the member list; the next Assign brings the hash table up to date, so members may
 * still be declared after a bind. Assign finds the member, lets its assigner check the type and
 * write the slot, then retains the node until a later bind or the destructor releases it.
 */
#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Node.h"

LayoutMembers::~LayoutMembers() {
    for (Member& member : m_members)
        engine::safeRelease(member.node);
}

// The name must already be the tail of m_names, because its length is taken from offset to the
// end.
void LayoutMembers::Add(std::size_t offset, void* slot, Assigner assign) {
    m_members.push_back(Member{static_cast<std::uint32_t>(offset),
                               static_cast<std::uint32_t>(m_names.size() - offset), slot, assign, nullptr});
}

void LayoutMembers::AppendNumbered(std::string_view prefix, int number, std::string_view suffix) {
    char digits[16];
    const std::size_t count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    const std::size_t at = m_names.size();
    m_names.resize(at + prefix.size() + count + suffix.size());
    char* out = std::copy(prefix.begin(), prefix.end(), m_names.data() + at);
    out = std::copy(digits, digits + count, out);
    std::copy(suffix.begin(), suffix.end(), out);
}

void LayoutMembers::Index() {
    if (m_indexed == m_members.size()) return;
    // Pending members count as if every name were new, so the table ends at most half full and
    // each probe meets an empty place. Nine first members need 18 places, so the size doubles from
    // 16 to 32.
    if ((m_distinct + m_members.size() - m_indexed) * 2 > m_table.size()) {
        std::size_t size = 16;
        while (size < (m_distinct + m_members.size() - m_indexed) * 2)
            size *= 2;
        // The table holds one member per name, the first: moving them keeps it so.
        std::vector<std::uint32_t> old = std::move(m_table);
        m_table.assign(size, kEmpty);
        for (std::uint32_t number : old) {
            if (number == kEmpty) continue;
            std::size_t at = std::hash<std::string_view>()(NameOf(m_members[number])) & (size - 1);
            while (m_table[at] != kEmpty)
                at = (at + 1) & (size - 1);
            m_table[at] = number;
        }
    }
    const std::size_t mask = m_table.size() - 1;
    for (; m_indexed < m_members.size(); ++m_indexed) {
        const std::string_view name = NameOf(m_members[m_indexed]);
        std::size_t at = std::hash<std::string_view>()(name) & mask;
        while (m_table[at] != kEmpty && NameOf(m_members[m_table[at]]) != name)
            at = (at + 1) & mask;
        if (m_table[at] != kEmpty) continue;  // declared before: the first member keeps the name
        m_table[at] = static_cast<std::uint32_t>(m_indexed);
        ++m_distinct;
    }
}

bool LayoutMembers::Assign(const std::string& name, engine::Node* node) {
    Index();
    // The table is empty only while nothing has been declared; the mask would then wrap round to
    // all ones.
    if (m_table.empty()) return false;
    const std::size_t mask = m_table.size() - 1;
    std::size_t at = std::hash<std::string_view>()(name) & mask;
    while (m_table[at] != kEmpty && NameOf(m_members[m_table[at]]) != name)
        at = (at + 1) & mask;
    if (m_table[at] == kEmpty) return false;
    Member& member = m_members[m_table[at]];
    // A failed cast, which a null node also gives, leaves the earlier slot and node as they were.
    if (!member.assign(node, member.slot)) {
        engine::logLayoutBindingFailure(__FILE__, __func__, __LINE__);
        return true;
    }
    engine::safeAssign(member.node, node);
    return true;
}

// Keeps declaration order; the second member of a repeated name is listed too, with a null node.
IBoundMemberList::Members LayoutMembers::List() const {
    IBoundMemberList::Members members;
    members.reserve(m_members.size());
    for (const Member& member : m_members)
        members.emplace_back(std::string(NameOf(member)), member.node);
    return members;
}
