// Helpers for the binding hooks of a screen read from a layout file.
//
// Inside LayoutMemberAssigner::assignMember(Ref* target, const std::string& name, Node* node):
//     LAYOUT_BIND_MEMBER(this, "_sStand", _sStand);          // Sprite* _sStand;
//     LAYOUT_BIND_MEMBER_LIST(this, "_sFrame", _sFrames);    // std::vector<Sprite*> _sFrames;
//     return false;
// Inside LayoutSelectorResolver::resolveControlHandler(Ref* target, const std::string& name):
//     LAYOUT_BIND_HANDLER(this, "onBtn_ok", MyPopUp::onBtn_ok);   // void onBtn_ok(Ref*, ControlEvent)
//     return {};
// Inside LayoutSelectorResolver::resolveCallback(Ref* target, const std::string& name):
//     LAYOUT_BIND_CALLBACK(this, "onLanding", Avatar::onLanding);  // void onLanding(Node*)
//     return {};
//
// A member whose node is not of the member's type is logged to the assertion log with this source
// file, function and line, stays as it was, and still counts as taken. Bound nodes are retained; the
// screen releases them (engine::safeRelease, releaseAll) in its destructor.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Node.h"

namespace engine {

// Retains the node into slot when it is a T; otherwise logs the failure and leaves slot alone.
template <typename T>
bool bindLayoutMember(T*& slot, Node* node, const char* file, const char* function, int line) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        logLayoutBindingFailure(file, function, line);
        return true;
    }
    safeAssign(slot, typed);
    return true;
}

// Appends the node (retained) when it is a T; otherwise logs the failure.
template <typename T>
bool bindLayoutMemberList(std::vector<T*>& list, Node* node, const char* file, const char* function,
                          int line) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        logLayoutBindingFailure(file, function, line);
        return true;
    }
    typed->retain();
    list.push_back(typed);
    return true;
}

// Releases every node of a list filled by LAYOUT_BIND_MEMBER_LIST and empties it.
template <typename T>
void releaseAll(std::vector<T*>& list) {
    for (T* node : list)
        if (node) node->release();
    list.clear();
}

}  // namespace engine

#define LAYOUT_BIND_MEMBER(TARGET, NAME, MEMBER)                                           \
    do {                                                                                   \
        if (target == (TARGET) && name == (NAME))                                          \
            return ::engine::bindLayoutMember(MEMBER, node, __FILE__, __func__, __LINE__); \
    } while (0)

#define LAYOUT_BIND_MEMBER_LIST(TARGET, NAME, LIST)                                          \
    do {                                                                                     \
        if (target == (TARGET) && name == (NAME))                                            \
            return ::engine::bindLayoutMemberList(LIST, node, __FILE__, __func__, __LINE__); \
    } while (0)

#define LAYOUT_BIND_HANDLER(TARGET, NAME, METHOD)                                \
    do {                                                                         \
        if (target == (TARGET) && name == (NAME))                                \
            return [this](::engine::Ref* sender, ::engine::ControlEvent event) { \
                (this->*(&METHOD))(sender, event);                               \
            };                                                                   \
    } while (0)

#define LAYOUT_BIND_CALLBACK(TARGET, NAME, METHOD)                                 \
    do {                                                                           \
        if (target == (TARGET) && name == (NAME))                                  \
            return [this](::engine::Node* sender) { (this->*(&METHOD))(sender); }; \
    } while (0)
