// Named notifications delivered to observers.
//
// An observer is a (target, method, name) triple; a target observes a name at most once. A post goes to a
// snapshot of the observers of that name taken when the post starts, in the order they were added. An
// observer removed while the post is delivered (by itself or by another observer) is not called
// afterwards; one added during the post is called from the next post on. Every target of the snapshot is
// retained until the post ends, so a handler may release its own target or another one safely.
// The centre does not retain targets otherwise: a target removes its observers before it is destroyed.
// GL thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls (target->*method)(payload) for every post of name. With a sender set, only posts whose
    // payload is that sender (or null) are delivered. Adding the same (target, name) again does nothing.
    template <class T>
    void addObserver(T* target, void (T::*method)(Ref*), const std::string& name, Ref* sender = nullptr) {
        static_assert(std::is_base_of<Ref, T>::value, "observers must be engine::Ref objects");
        if (!target || !method) return;
        addObserverFunction(
            target, [target, method](Ref* payload) { (target->*method)(payload); }, name, sender);
    }

    void removeObserver(Ref* target, const std::string& name);
    // Removes every observer of target; returns how many were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* payload = nullptr);

    bool hasObserver(const Ref* target, const std::string& name) const;
    std::size_t observerCount() const { return observers_.size(); }

    // Posts seen by the recording hook (tests): the name and a description of the payload ("" for none,
    // the value of a boxed value, otherwise "<object>").
    struct PostRecord {
        std::string name;
        std::string payload;
    };
    void setRecording(bool on) { recording_ = on; }
    const std::vector<PostRecord>& recordedPosts() const { return recorded_; }
    void clearRecordedPosts() { recorded_.clear(); }
    // Called before each post is delivered (tests); nullptr removes it.
    using PostHook = std::function<void(const std::string& name, Ref* payload)>;
    void setPostHook(PostHook hook) { postHook_ = std::move(hook); }

    // Drops every observer, the recording and the hook (tests).
    void reset();

    // The description used by the recording hook.
    static std::string describePayload(const Ref* payload);

private:
    NotificationCenter() = default;

    struct Observer {
        Ref* target;
        std::function<void(Ref*)> call;
        std::string name;
        Ref* sender;
        bool active;
    };

    void addObserverFunction(Ref* target, std::function<void(Ref*)> call, const std::string& name,
                             Ref* sender);

    std::vector<std::shared_ptr<Observer>> observers_;
    std::vector<PostRecord> recorded_;
    bool recording_ = false;
    PostHook postHook_;
};

}  // namespace engine
