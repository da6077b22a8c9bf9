#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Context.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Base/Value.h"

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    // One per context, never destroyed.
    static ContextLocal<NotificationCenter*> instances;
    NotificationCenter*& instance = instances.get();
    if (instance == nullptr) instance = new NotificationCenter();
    return *instance;
}

void NotificationCenter::addObserverFunction(Ref* target, std::function<void(Ref*)> call,
                                             const std::string& name, Ref* sender) {
    ENGINE_ASSERT_GL_THREAD();
    if (hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, std::move(call), name, sender, true}));
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    auto it = std::find_if(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
    if (it == observers_.end()) return;
    // A post in progress may hold this observer in its snapshot; the flag makes it skip the call.
    (*it)->active = false;
    observers_.erase(it);
}

int NotificationCenter::removeAllObservers(Ref* target) {
    ENGINE_ASSERT_GL_THREAD();
    int removed = 0;
    auto end = std::remove_if(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->active = false;
        ++removed;
        return true;
    });
    observers_.erase(end, observers_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
    ENGINE_ASSERT_GL_THREAD();
    if (recording_) recorded_.push_back(PostRecord{name, describePayload(payload)});
    if (postHook_) postHook_(name, payload);

    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const std::shared_ptr<Observer>& o : observers_) {
        if (o->name != name) continue;
        if (o->sender && payload && o->sender != payload) continue;
        if (o->target->getReferenceCount() == 0) {
            // The target is inside its destructor and forgot to remove its observers first.
            logWarning("NotificationCenter: \"%s\" not delivered to an object being destroyed", name.c_str());
            continue;
        }
        snapshot.push_back(o);
    }
    // Hold every target for the whole post: a handler may release its own target or another one.
    for (const std::shared_ptr<Observer>& o : snapshot)
        o->target->retain();
    if (payload) payload->retain();
    for (const std::shared_ptr<Observer>& o : snapshot) {
        if (o->active) o->call(payload);
    }
    if (payload) payload->release();
    for (const std::shared_ptr<Observer>& o : snapshot)
        o->target->release();
}

void NotificationCenter::reset() {
    for (const std::shared_ptr<Observer>& o : observers_)
        o->active = false;
    observers_.clear();
    recorded_.clear();
    recording_ = false;
    postHook_ = nullptr;
}

std::string NotificationCenter::describePayload(const Ref* payload) {
    if (!payload) return std::string();
    char buffer[64];
    if (auto* v = dynamic_cast<const String*>(payload)) return v->getString();
    if (auto* v = dynamic_cast<const Integer*>(payload)) return std::to_string(v->getValue());
    if (auto* v = dynamic_cast<const Bool*>(payload)) return v->getValue() ? "true" : "false";
    if (auto* v = dynamic_cast<const Float*>(payload)) {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v->getValue()));
        return buffer;
    }
    if (auto* v = dynamic_cast<const Double*>(payload)) {
        std::snprintf(buffer, sizeof buffer, "%g", v->getValue());
        return buffer;
    }
    if (dynamic_cast<const Dictionary*>(payload)) return "<dictionary>";
    return "<object>";
}

}  // namespace engine
