// The base of the board models and widgets read from a layout file: the pieces' figures, the board
// effects, the dice on the board, the speech bubbles and the destination flag.
//
// A model binds nothing by itself; subclasses take their named nodes in assignMember (LayoutBinding.h).
// It keeps the file's timelines (onLayoutLoaded of its own root) and remembers the name of the timeline
// it started last (runAnimation); when a timeline ends it hears it in onTimelineEnded, on a later tick,
// and decides by that name what comes next. It drops the completion callback when it leaves the scene.
//
// Header only: the effects and bubbles of the shared managers build on it too.
// GL thread only.
#pragma once

#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class LayoutModel : public engine::Layer,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutNodeListener {
public:
    bool assignMember(engine::Ref*, const std::string&, engine::Node*) override { return false; }
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override {
        if (node == this) m_animations = animations;
    }
    void onExit() override {
        if (m_animations != nullptr) m_animations->clearCompletedCallback();
        engine::Layer::onExit();
    }

    // The timeline started last ("" before any, or once cleared).
    const std::string& GetCurrentTimeline() const { return m_timeline; }
    // The file's timelines (owned by this node), null when the model was not read from a file.
    engine::LayoutAnimationManager* GetAnimations() const { return m_animations; }

protected:
    // Remembers the name and runs that timeline with the completion callback registered. False (the
    // name still remembered, logged) when the file has no timeline of that name.
    bool runAnimation(const std::string& name) {
        m_timeline = name;
        if (m_animations == nullptr || !m_animations->hasSequence(name)) {
            engine::logWarning("layout model: no timeline %s", name.c_str());
            return false;
        }
        m_animations->setCompletedCallback([this](const std::string& ended) { onTimelineEnded(ended); });
        return m_animations->runSequence(name);
    }
    // A timeline of the file ran to its end.
    virtual void onTimelineEnded(const std::string&) {}
    void clearCurrentTimeline() { m_timeline.clear(); }

    // The create() of a model: a failed initialisation deletes the object and gives null; otherwise it
    // goes to the autorelease pool.
    template <typename T>
    static T* Autoreleased(T* object) {
        if (!object->init()) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

    // Reads a layout file whose root is of class T, registered under className, with owner as the
    // reader's owner. Null (logged) when the file cannot be read or its root is not a T.
    template <typename T>
    static T* LoadAs(const char* className, const char* file, engine::Ref* owner) {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        library->registerClass<T>(className);
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        T* object = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
        if (object == nullptr) engine::logError("%s: the layout %s cannot be read", className, file);
        return object;
    }

private:
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    std::string m_timeline;
};
