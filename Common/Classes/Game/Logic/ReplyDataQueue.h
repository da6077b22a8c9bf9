// The replies the turn state machine has received and not yet taken, oldest first.
//
// Replies arrive from the match communicator and wait here until the phase that needs them takes them
// from the head (GameLogicBase::CheckCommunicationData). Only a record that is already the last one
// queued is refused: two honest replies of the same kind in a row (two tolls, two rests) are two
// records and both are kept. Likewise Pop removes the head and any copies of that same record directly
// behind it, never a different record of the same kind.
//
// No lock: the queue is touched on the GL thread only.
#pragma once

#include <list>
#include <memory>

#include "Common/Classes/Game/Communication/ReplyData.h"

class ReplyDataQueue {
public:
    struct _ELEMENT {
        EReply::Type kind = EReply::Empty;
        std::shared_ptr<IReplyData> data;
    };

    ReplyDataQueue() = default;
    virtual ~ReplyDataQueue() = default;

    // Appends the element; false (nothing stored) when it holds the very record last queued.
    bool Put(const _ELEMENT& element);
    // Inserts the element before the first one, unconditionally.
    void PutFront(const _ELEMENT& element);
    // A copy of the first element; kind Empty (36) with no record when the queue is empty.
    _ELEMENT First() const;
    // The first element, removed together with any copies of its record directly behind it; kind Empty
    // when the queue is empty.
    _ELEMENT Pop();
    void Clear() { m_elements.clear(); }
    bool IsEmpty() const { return m_elements.empty(); }
    std::size_t Size() const { return m_elements.size(); }
    void PrintLog() const {}

private:
    std::list<_ELEMENT> m_elements;
};
