#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"

#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Node.h"

LayoutMembers::~LayoutMembers() {
    for (Member& member : m_members)
        engine::safeRelease(member.node);
}

bool LayoutMembers::Assign(const std::string& name, engine::Node* node) {
    for (; m_indexed < m_members.size(); ++m_indexed)
        m_index.emplace(m_members[m_indexed].name, m_indexed);
    const auto found = m_index.find(name);
    if (found == m_index.end()) return false;
    Member& member = m_members[found->second];
    if (!member.assign(node)) {
        engine::logLayoutBindingFailure(__FILE__, __func__, __LINE__);
        return true;
    }
    engine::safeAssign(member.node, node);
    return true;
}

IBoundMemberList::Members LayoutMembers::List() const {
    IBoundMemberList::Members members;
    members.reserve(m_members.size());
    for (const Member& member : m_members)
        members.emplace_back(member.name, member.node);
    return members;
}
