// The layout reader: builds a node tree from a layout file (FORMAT.md) and binds it to its owner.
//
// A read:
//   1. reads the file (".ccbi" is appended to a name without it; the name is resolved through FileUtils)
//      or takes the bytes given, and parses and checks the whole document; a file's document is kept by
//      LayoutCache and shared, so reading the same file again reads and parses nothing;
//   2. builds the tree: engine node types by name, custom classes through the loader library (one
//      library per read, loaders registered by class name); sizes and positions in percent are taken
//      of the parent's content size (the parent size given for the root);
//   3. only when everything was built, binds it, node by node in document order: custom properties
//      (offered to the node itself, then the owner, then the reader's assigner), the member name
//      (offered to its target, the document root or the owner, then to the reader's assigner), and a
//      control button's handler name (resolved by its target, then by the reader's resolver); callback
//      keyframes are resolved the same way;
//   4. runs the auto-play sequence, then calls the node-loaded hook of every node that has one (deepest
//      first, the root last) and then the reader's listener with the root.
// A member name nobody takes, or a handler or callback nobody resolves, writes one line to the
// assertion log ("%s function:%s line:%d": source path, function, line) and an error line naming it.
//
// Failures (missing file, bad JSON, unknown node type or class, a property of the wrong type, a custom
// class of the wrong node type, a file past the limits of bytes, nodes or keyframes in LayoutDocument.h)
// log an error naming the file and return null; nothing is bound then. Never throws.
// GL thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Base/Ref.h"
#include "Engine/Controls/Control.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutDocument.h"

namespace engine {

class LayoutReader;
class Node;
namespace layout_index {
struct DocumentIndex;
}

// ---- the hooks a screen implements ----

class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    // A named node for target (the document root or the owner). True when taken.
    virtual bool assignMember(Ref* target, const std::string& name, Node* node) = 0;
    // A custom property of target (the node that carries it, or the owner). True when taken.
    virtual bool assignCustomProperty(Ref* target, const std::string& name, const LayoutValue& value) {
        return false;
    }
};

class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver() = default;
    // The handler a control button names; an empty function when target has none of that name.
    virtual Control::Handler resolveControlHandler(Ref* target, const std::string& name) = 0;
    // A callback keyframe's function; an empty function when target has none of that name.
    virtual LayoutCallback resolveCallback(Ref* target, const std::string& name) { return {}; }
};

class LayoutNodeListener {
public:
    virtual ~LayoutNodeListener() = default;
    // node and everything below it has been read and bound. animations is the file's manager.
    virtual void onLayoutLoaded(Node* node, LayoutAnimationManager* animations) = 0;
};

// ---- loaders ----

// Creates the node of a custom class. The node must be of the node type the file declares (or derive
// from it) and autoreleased, as create() returns it.
class LayoutNodeLoader : public Ref {
public:
    virtual Node* createNode(Node* parent, LayoutReader* reader) = 0;
};

// The usual loader: T::create().
template <typename T>
class LayoutLoaderOf : public LayoutNodeLoader {
public:
    static LayoutLoaderOf* create() {
        auto* loader = new LayoutLoaderOf();
        loader->autorelease();
        return loader;
    }
    Node* createNode(Node*, LayoutReader*) override { return T::create(); }
};

class LayoutLoaderLibrary : public Ref {
public:
    // An empty library (engine node types need no loader). Autoreleased.
    static LayoutLoaderLibrary* create();
    ~LayoutLoaderLibrary() override;

    // The loader is retained; a second registration under a name replaces the first.
    void registerLoader(const std::string& className, LayoutNodeLoader* loader);
    void registerLoader(const std::string& className, std::function<Node*()> factory);
    template <typename T>
    void registerClass(const std::string& className) {
        registerLoader(className, LayoutLoaderOf<T>::create());
    }
    void unregisterLoader(const std::string& className);
    LayoutNodeLoader* getLoader(const std::string& className) const;
    std::vector<std::string> getClassNames() const;
    void purge();

private:
    LayoutLoaderLibrary() = default;
    std::map<std::string, LayoutNodeLoader*> loaders_;
};

// ---- the reader ----

class LayoutReader : public Ref {
public:
    // The library is retained. The hooks are not (they are usually the caller itself).
    static LayoutReader* create(LayoutLoaderLibrary* library, LayoutMemberAssigner* assigner = nullptr,
                                LayoutSelectorResolver* resolver = nullptr,
                                LayoutNodeListener* listener = nullptr);
    explicit LayoutReader(LayoutLoaderLibrary* library, LayoutMemberAssigner* assigner = nullptr,
                          LayoutSelectorResolver* resolver = nullptr, LayoutNodeListener* listener = nullptr);
    ~LayoutReader() override;

    // The parent size defaults to the director's window size. Returns the root (autoreleased) or null.
    Node* readNodeGraphFromFile(const std::string& file, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const std::string& file, Ref* owner, const Size& parentSize);
    Node* readNodeGraphFromData(const std::vector<unsigned char>& data, Ref* owner, const Size& parentSize);
    Node* readNodeGraphFromData(const char* data, std::size_t size, Ref* owner, const Size& parentSize);
    // From a document loadDocument gave; source names it in error lines.
    Node* readNodeGraphFromDocument(std::shared_ptr<const LayoutDocument> document, Ref* owner,
                                    const Size& parentSize, const std::string& source);

    // The shared document of a layout file (the name as for readNodeGraphFromFile), read and parsed once
    // (LayoutCache). Null when it cannot be, with "<file>: <why>" in error (nothing is logged).
    static std::shared_ptr<const LayoutDocument> loadDocument(const std::string& file,
                                                              std::string* error = nullptr);

    // The animation manager of the last successful read (owned by its root), or null.
    LayoutAnimationManager* getAnimationManager() const { return animations_; }
    Ref* getOwner() const { return owner_; }
    // The error of the last failed read ("" after a good one).
    const std::string& getLastError() const { return lastError_; }
    LayoutLoaderLibrary* getLoaderLibrary() const { return library_; }

    // "common/ccbi/X" -> "common/ccbi/X.ccbi"; names ending in ".ccbi" are kept.
    static std::string fileNameWithExtension(const std::string& file);

private:
    struct Built;

    Node* read(std::shared_ptr<const LayoutDocument> document, const std::string& source, Ref* owner,
               const Size& parentSize);
    bool fail(const std::string& source, const std::string& message);
    Node* build(const LayoutNodeDesc& desc, Node* parent, const Size& parentSize, const std::string& source,
                std::vector<Built>& built);
    void bind(const LayoutNodeDesc& desc, Node* node, bool custom, Node* root,
              std::vector<Built>::const_iterator& it,
              std::vector<std::pair<Node*, LayoutNodeListener*>>& loadedOrder);
    Ref* targetOf(LayoutTarget target, Node* root) const;
    LayoutMemberAssigner* assignerOf(LayoutTarget target) const;
    LayoutSelectorResolver* resolverOf(LayoutTarget target) const;
    void bindMember(const LayoutNodeDesc& desc, Node* node, Node* root);
    void bindHandler(const LayoutNodeDesc& desc, Node* node, Node* root);
    void bindCustomProperties(const LayoutNodeDesc& desc, Node* node, bool custom);
    LayoutCallback resolveCallback(const CallbackKeyframe& keyframe, Node* root);

    LayoutLoaderLibrary* library_ = nullptr;
    LayoutMemberAssigner* assigner_ = nullptr;
    LayoutSelectorResolver* resolver_ = nullptr;
    LayoutNodeListener* listener_ = nullptr;
    Ref* owner_ = nullptr;
    LayoutAnimationManager* animations_ = nullptr;
    // The index of the document whose tree is being built (null between reads).
    const layout_index::DocumentIndex* index_ = nullptr;
    // The binding hooks of the root and the owner during a read (null: that target has none).
    LayoutMemberAssigner* rootAssigner_ = nullptr;
    LayoutMemberAssigner* ownerAssigner_ = nullptr;
    LayoutSelectorResolver* rootResolver_ = nullptr;
    LayoutSelectorResolver* ownerResolver_ = nullptr;
    std::string source_;
    std::string lastError_;
};

// Writes the binding-failure line to the assertion log: "<file> function:<function> line:<line>".
void logLayoutBindingFailure(const char* file, const char* function, int line);

}  // namespace engine
