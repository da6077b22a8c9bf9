/*
 * Holds replies in a list and treats two as the same only when kind and record pointer both match;
 * equal contents in separate records stay apart.
 */
#include "Common/Classes/Game/Logic/ReplyDataQueue.h"

bool ReplyDataQueue::Put(const _ELEMENT& element) {
    if (!m_elements.empty()) {
        const _ELEMENT& last = m_elements.back();
        if (last.kind == element.kind && last.data == element.data) return false;
    }
    m_elements.push_back(element);
    return true;
}

void ReplyDataQueue::PutFront(const _ELEMENT& element) {
    m_elements.push_front(element);
}

ReplyDataQueue::_ELEMENT ReplyDataQueue::First() const {
    if (m_elements.empty()) return _ELEMENT{};
    return m_elements.front();
}

ReplyDataQueue::_ELEMENT ReplyDataQueue::Pop() {
    if (m_elements.empty()) return _ELEMENT{};
    _ELEMENT first = m_elements.front();
    m_elements.pop_front();
    // PutFront can place copies side by side. A, A, B leaves B, whereas A, B, A leaves B, A.
    while (!m_elements.empty() && m_elements.front().kind == first.kind &&
           m_elements.front().data == first.data) {
        m_elements.pop_front();
    }
    return first;
}
