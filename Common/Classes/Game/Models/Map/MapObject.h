// The base of the board's map objects: a layer read from its layout file that binds its members, keeps
// the file's timelines and hears when one ends.
//
// A map object remembers the name of the timeline it started last (runTimeline) and decides in
// onTimelineEnded, by that name, what comes next. It drops its completion callback when it leaves the
// scene. Each class has a static Load(owner) that reads its layout file ("common/ccbi/<file>.ccbi") with a
// loader registered under the class's own name; the caller adds the result to the board.
//
// GL thread only.
#pragma once

#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class MapObject : public engine::Layer,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutNodeListener {
public:
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    void onExit() override;

    // The timeline started last ("" when none, or once cleared).
    const std::string& getCurrentTimeline() const { return m_timeline; }
    // The timeline running now ("" when none).
    std::string getRunningTimeline() const;
    engine::LayoutAnimationManager* getAnimations() const { return m_animations; }

protected:
    // Runs a timeline of the file with the completion callback registered (without one when the end is
    // not heard: onTimelineEnded is not called for it). False when the file has none of that name.
    bool runTimeline(const std::string& name, bool hearEnd = true);
    virtual void onTimelineEnded(const std::string& name);
    void clearCurrentTimeline() { m_timeline.clear(); }

    // Initialises a newly made object and hands it to the autorelease pool; a failed initialisation
    // deletes it and gives null. The create() of every map object.
    template <typename T>
    static T* Autoreleased(T* object) {
        if (!object->init()) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

    // Reads a layout file whose root is of class T (registered under className). Null when the file
    // cannot be read or its root is not a T.
    template <typename T>
    static T* LoadAs(const char* className, const char* file, engine::Ref* owner) {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        library->registerClass<T>(className);
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        engine::Node* root = reader->readNodeGraphFromFile(file, owner);
        T* object = dynamic_cast<T*>(root);
        if (object == nullptr) engine::logError("%s: the layout %s cannot be read", className, file);
        return object;
    }

private:
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    std::string m_timeline;
};
