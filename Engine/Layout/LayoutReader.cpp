/*
 * Turns a checked layout document into a live node tree and connects it to the code that uses it.
 * A read gets a document from the cache, a caller or raw JSON, then build creates the nodes depth
 * first while nothing outside is told of them. When the whole tree exists, bind walks it again in
 * the same order to offer properties, members and handlers; sequences are added next and load
 * listeners are called last. Both walks and the per-document index depend on one shared order, a
 * node before its children, so a change to one traversal must be made in the others too.
 */
#include "Engine/Layout/LayoutReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutCache.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

namespace layout_index {

// The properties the reader applies. A document's node properties are looked up once into a table of
// these, so that applying them compares no names.
// clang-format off
#define MORVEL_LAYOUT_READER_PROPERTIES(X)                                                                 \
    X(anchor) X(background) X(bounces) X(cascadeColor) X(cascadeOpacity) X(clipping) X(color)             \
    X(containerSize) X(contentOffset) X(dimensions) X(direction) X(enabled) X(file) X(flipX) X(flipY)     \
    X(fntFile) X(font) X(fontSize) X(frame) X(hAlign) X(highlighted) X(ignoreAnchor) X(insets)            \
    X(opacity) X(position) X(preferredSize) X(rotation) X(scale) X(selected) X(size) X(tag) X(text)       \
    X(title) X(titleColor) X(titleFont) X(titleFontSize) X(touchEnabled) X(touchPriority) X(vAlign)       \
    X(viewSize) X(visible) X(zOrder) X(zoomOnTouchDown)
// clang-format on

enum class Prop : unsigned char {
// The list is expanded here and again for the name table in add, so an enumerator and its file
// name cannot drift apart. Count comes after the last entry and sizes the slot array of NodeProps.
#define MORVEL_LAYOUT_PROPERTY_ENUM(name) name,
    MORVEL_LAYOUT_READER_PROPERTIES(MORVEL_LAYOUT_PROPERTY_ENUM)
#undef MORVEL_LAYOUT_PROPERTY_ENUM
        Count
};

// The node types a file names, as the reader creates and checks them.
enum class NodeType : unsigned char {
    Node,
    Layer,
    LayerColor,
    Sprite,
    Scale9Sprite,
    Label,
    LabelBMFont,
    ControlButton,
    ScrollView,
    // Stands for a type string that nodeTypeOf does not find. createOfType returns null for it and
    // isOfType refuses it, so a node of such a type ends the build with an error.
    Unknown
};

// What the reader applies of a document, node by node in the order the tree is built (a node before its
// children, depth first): each node's type and the properties it gives that the reader applies. Made
// once per document and kept while the document lives, so that building its tree again looks up no name.
struct DocumentIndex {
    // A slice of the shared properties list. If the first node gives three applied properties and
    // the second gives two, their entries are first 0, count 3 and first 3, count 2.
    struct IndexedNode {
        NodeType type;
        std::uint32_t first;  // its properties in properties
        std::uint32_t count;
    };
    // Weak, so that the index does not keep its document alive. It also tells indexOf whether an
    // entry still belongs to the document now living at that address.
    std::weak_ptr<const LayoutDocument> document;
    std::vector<IndexedNode> nodes;
    // The pointers lead into the property maps of the document itself, so they may be followed
    // only while someone holds that document.
    std::vector<std::pair<Prop, const LayoutProperty*>> properties;

    // The lookup is exact and case sensitive. It runs once per node when the index is made, not on
    // later builds of the same document.
    static NodeType nodeTypeOf(const std::string& type) {
        static const std::unordered_map<std::string, NodeType> types = {
            {"Node", NodeType::Node},
            {"Layer", NodeType::Layer},
            {"LayerColor", NodeType::LayerColor},
            {"Sprite", NodeType::Sprite},
            {"Scale9Sprite", NodeType::Scale9Sprite},
            {"Label", NodeType::Label},
            {"LabelBMFont", NodeType::LabelBMFont},
            {"ControlButton", NodeType::ControlButton},
            {"ScrollView", NodeType::ScrollView},
        };
        const auto it = types.find(type);
        return it == types.end() ? NodeType::Unknown : it->second;
    }

    // Appends this node's properties, then its node entry, then its children by recursion. The
    // node's slice is closed before a child adds anything, which keeps it contiguous and gives the
    // node a lower position than its whole subtree.
    void add(const LayoutNodeDesc& desc) {
        static const std::unordered_map<std::string, Prop> names = {
#define MORVEL_LAYOUT_PROPERTY_NAME(name) {#name, Prop::name},
            MORVEL_LAYOUT_READER_PROPERTIES(MORVEL_LAYOUT_PROPERTY_NAME)
#undef MORVEL_LAYOUT_PROPERTY_NAME
        };
        const auto first = static_cast<std::uint32_t>(properties.size());
        for (const auto& entry : desc.properties) {
            const auto it = names.find(entry.first);
            // Names outside the reader's list are left out without a message, so a property added
            // to the format has no effect here until it joins the list.
            if (it != names.end()) properties.emplace_back(it->second, &entry.second);
        }
        nodes.push_back(
            {nodeTypeOf(desc.type), first, static_cast<std::uint32_t>(properties.size()) - first});
        for (const LayoutNodeDesc& child : desc.children)
            add(child);
    }
};

// One node's type and the properties of its description the reader applies (null: not given).
class NodeProps {
public:
    // Spreads the node's slice over an array with one slot per Prop, so a later read of a property
    // is a plain array access. The node argument is a position in the depth-first order and must
    // be below index.nodes.size().
    NodeProps(const DocumentIndex& index, std::size_t node) : type(index.nodes[node].type) {
        const DocumentIndex::IndexedNode& indexed = index.nodes[node];
        for (std::uint32_t k = 0; k < indexed.count; ++k) {
            const auto& entry = index.properties[indexed.first + k];
            slots_[static_cast<std::size_t>(entry.first)] = entry.second;
        }
    }
    // There is no range check, so Prop::Count must not be passed. The result points into the
    // document and must not outlive it.
    const LayoutProperty* operator[](Prop p) const { return slots_[static_cast<std::size_t>(p)]; }

    const NodeType type;

private:
    // The empty braces set the slots to null, which is what marks a property the file did not
    // give.
    std::array<const LayoutProperty*, static_cast<std::size_t>(Prop::Count)> slots_{};
};

#undef MORVEL_LAYOUT_READER_PROPERTIES

}  // namespace layout_index

namespace {

using layout_index::DocumentIndex;
using layout_index::NodeProps;
using layout_index::NodeType;
using layout_index::Prop;

// dynamic_cast<To*>(from), worked out once per dynamic type. Without virtual bases (the engine and the
// game have none) a cast from an object of a given dynamic type either always fails or always lands the
// same distance from the object's start, so that distance is kept by the type's type_info. A type seen
// through two type_info objects simply has two entries. GL thread only, as the reader.
template <typename To, typename From>
To* castTo(From* from) {
    // This has to come first, because typeid on a dereferenced null pointer of a polymorphic type
    // throws. Callers rely on it when they pass an owner that may be null.
    if (from == nullptr) return nullptr;
    // A distance no real cast can give, so a remembered failure stays distinct from a distance of
    // 0, which is common when the target is the first base.
    constexpr std::ptrdiff_t kFails = PTRDIFF_MIN;
    // Each pair of To and From has its own table. It is allocated and not freed, so it can still
    // be used while static objects are destroyed at exit.
    static auto* offsets = new std::unordered_map<const std::type_info*, std::ptrdiff_t>();
    const std::type_info* type = &typeid(*from);
    // A dynamic_cast to void* gives the start of the complete object. Distances must be measured
    // from there, since from itself may point at a base in the middle of it.
    char* start = static_cast<char*>(dynamic_cast<void*>(from));
    auto it = offsets->find(type);
    if (it == offsets->end()) {
        // The real cast runs once for a dynamic type. If To lies 16 bytes into the object, 16 is
        // stored, and later objects of that type get start + 16.
        To* to = dynamic_cast<To*>(from);
        const std::ptrdiff_t offset = to ? reinterpret_cast<char*>(to) - start : kFails;
        it = offsets->emplace(type, offset).first;
    }
    return it->second == kFails ? nullptr : reinterpret_cast<To*>(start + it->second);
}

// The index of a document, made on its first build. Indexes of documents that are gone are dropped when
// a new one is made. GL thread only, as the reader.
const DocumentIndex& indexOf(const std::shared_ptr<const LayoutDocument>& document) {
    static auto* indexes = new std::unordered_map<const LayoutDocument*, DocumentIndex>();
    auto it = indexes->find(document.get());
    // The address alone is not enough, as a new document can be allocated where a dead one was. A
    // dead document locks to null, which differs from the one passed in, so its old pointers are
    // not used.
    if (it != indexes->end() && it->second.document.lock() == document) return it->second;
    // Erasing returns the next entry, so the loop advances either way. Entries of living documents
    // stay, and references to them remain valid because an unordered_map does not move its
    // elements.
    for (auto gone = indexes->begin(); gone != indexes->end();)
        gone = gone->second.document.expired() ? indexes->erase(gone) : std::next(gone);
    DocumentIndex& index = (*indexes)[document.get()];
    index = DocumentIndex();
    index.document = document;
    index.add(document->root);
    return index;
}

// This file's path from the project root, for the assertion log.
const char* sourcePath() {
    // Worked out on the first call and kept. A build path such as
    // /work/Engine/Layout/LayoutReader.cpp is cut to Engine/Layout/LayoutReader.cpp, and a path
    // without that part is used whole.
    static const char* path = [] {
        const char* full = __FILE__;
        const char* engine = std::strstr(full, "Engine/Layout/");
        return engine ? engine : full;
    }();
    return path;
}

const char* targetName(LayoutTarget target) {
    return target == LayoutTarget::Owner ? "owner" : "root";
}

bool endsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    // The length test must come first: for a string shorter than the suffix the unsigned
    // subtraction would wrap round to a huge position, and compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Tells whether a node made by a loader can stand in for the type the file names; derived classes
// pass. applyTypeProperties uses static_cast on the strength of this answer.
bool isOfType(Node* node, NodeType type) {
    switch (type) {
        case NodeType::Node:
            return true;
        case NodeType::Layer:
            return castTo<Layer>(node) != nullptr;
        case NodeType::LayerColor:
            return castTo<LayerColor>(node) != nullptr;
        case NodeType::Sprite:
            return castTo<Sprite>(node) != nullptr;
        case NodeType::Scale9Sprite:
            return castTo<Scale9Sprite>(node) != nullptr;
        case NodeType::Label:
        // Both label types are the same class and differ just in how createOfType makes them, so a
        // custom class for either one has to derive from Label.
        case NodeType::LabelBMFont:
            return castTo<Label>(node) != nullptr;
        case NodeType::ControlButton:
            return castTo<ControlButton>(node) != nullptr;
        case NodeType::ScrollView:
            return castTo<ScrollView>(node) != nullptr;
        case NodeType::Unknown:
            return false;
    }
    return false;
}

// A missing property and a text other than "center" or "right" both give Left.
TextHAlignment hAlignment(const LayoutProperty* p) {
    if (!p) return TextHAlignment::Left;
    if (p->text == "center") return TextHAlignment::Center;
    if (p->text == "right") return TextHAlignment::Right;
    return TextHAlignment::Left;
}

TextVAlignment vAlignment(const LayoutProperty* p) {
    if (!p) return TextVAlignment::Top;
    if (p->text == "center") return TextVAlignment::Center;
    if (p->text == "bottom") return TextVAlignment::Bottom;
    return TextVAlignment::Top;
}

// A text property's text, or "" when it is not given (no copy either way).
const std::string& textOf(const LayoutProperty* p) {
    // Allocated once and not freed, so the returned reference stays valid for callers that hold
    // it, even during exit.
    static const std::string* const empty = new std::string();
    return p ? p->text : *empty;
}

const std::string& defaultFontName() {
    static const std::string* const name = new std::string("Helvetica");
    return *name;
}

// A node of a plain engine type, before its properties are applied.
Node* createOfType(const NodeProps& props, const Size& parentSize) {
    const NodeType type = props.type;
    if (type == NodeType::Node) return Node::create();
    if (type == NodeType::Layer) return Layer::create();
    if (type == NodeType::LayerColor) return LayerColor::create();
    if (type == NodeType::Sprite) return Sprite::create();
    if (type == NodeType::Scale9Sprite) {
        const LayoutProperty* file = props[Prop::file];
        // The image file of a Scale9Sprite is used at creation and nowhere else, which is why a
        // custom class can only be warned that its "file" is ignored.
        return file ? Scale9Sprite::create(file->text) : Scale9Sprite::create();
    }
    if (type == NodeType::Label) {
        const LayoutProperty* text = props[Prop::text];
        const LayoutProperty* font = props[Prop::font];
        const LayoutProperty* size = props[Prop::fontSize];
        const LayoutProperty* dims = props[Prop::dimensions];
        // Both branches are existing strings, so the reference binds without a copy.
        const std::string& fontName = font ? font->text : defaultFontName();
        float fontSize = size ? size->numbers[0] : 12.0f;
        Size dimensions = dims ? dims->size.resolve(parentSize) : Size();
        // The font name alone picks the kind of label: "fonts/title.ttf" is loaded as a font file,
        // while "Helvetica" is asked of the system.
        if (endsWith(fontName, ".ttf"))
            return Label::createWithTTF(textOf(text), fontName, fontSize, dimensions,
                                        hAlignment(props[Prop::hAlign]), vAlignment(props[Prop::vAlign]));
        return Label::createWithSystemFont(textOf(text), fontName, fontSize, dimensions,
                                           hAlignment(props[Prop::hAlign]), vAlignment(props[Prop::vAlign]));
    }
    if (type == NodeType::LabelBMFont) {
        const LayoutProperty* text = props[Prop::text];
        const LayoutProperty* fnt = props[Prop::fntFile];
        return Label::createWithBMFont(textOf(text), textOf(fnt));
    }
    if (type == NodeType::ControlButton) return ControlButton::create();
    if (type == NodeType::ScrollView) return ScrollView::create();
    return nullptr;
}

// The cast needs ControlState to number its states as LayoutState does: 0 normal, 1 highlighted, 2
// disabled, 3 selected.
ControlState stateAt(std::size_t i) {
    return static_cast<ControlState>(i);
}

// Sets what belongs to one node type. The node must already be known to fit props.type, since the
// branches cast without a check. It runs before applyCommonProperties, so shared values such as
// size and color are set after frames and files.
void applyTypeProperties(const NodeProps& props, Node* node, const Size& parentSize, bool custom) {
    if (props[Prop::touchPriority] != nullptr || props[Prop::touchEnabled] != nullptr) {
        if (auto* layer = castTo<Layer>(node)) {
            // A control that is also a Layer is left out here; the button branch below sets
            // touchPriority through its own call.
            if (!castTo<Control>(node)) {
                if (auto* p = props[Prop::touchPriority]) layer->setTouchPriority(p->integer);
                if (auto* p = props[Prop::touchEnabled]) layer->setTouchEnabled(p->flag);
            }
        }
    }
    const NodeType type = props.type;
    if (type == NodeType::Sprite) {
        auto* sprite = static_cast<Sprite*>(node);
        if (auto* p = props[Prop::file]) sprite->initWithFile(p->text);
        if (auto* p = props[Prop::frame]) sprite->setSpriteFrame(p->text);
        if (auto* p = props[Prop::flipX]) sprite->setFlipX(p->flag);
        if (auto* p = props[Prop::flipY]) sprite->setFlipY(p->flag);
    } else if (type == NodeType::Scale9Sprite) {
        auto* sprite = static_cast<Scale9Sprite*>(node);
        if (auto* p = props[Prop::file]; p && custom)
            logWarning("layout: a custom Scale9Sprite class ignores \"file\" (%s)", p->text.c_str());
        if (auto* p = props[Prop::frame]) sprite->setSpriteFrame(p->text);
        if (auto* p = props[Prop::insets])
            sprite->setCapInsets(Rect(p->numbers[0], p->numbers[1], p->numbers[2], p->numbers[3]));
        if (auto* p = props[Prop::preferredSize]) sprite->setPreferredSize(p->size.resolve(parentSize));
    } else if (type == NodeType::Label || type == NodeType::LabelBMFont) {
        auto* label = static_cast<Label*>(node);
        // A loader creates its node without seeing the file's values, so a custom label gets them
        // here. A plain label already had them in createOfType.
        if (custom) {
            if (auto* p = props[Prop::text]) label->setString(p->text);
            if (auto* p = props[Prop::font]) label->setFontName(p->text);
            if (auto* p = props[Prop::fntFile]) label->setFontName(p->text);
            if (auto* p = props[Prop::fontSize]) label->setFontSize(p->numbers[0]);
            if (auto* p = props[Prop::dimensions]) label->setDimensions(p->size.resolve(parentSize));
            if (auto* p = props[Prop::hAlign]) label->setHorizontalAlignment(hAlignment(p));
            if (auto* p = props[Prop::vAlign]) label->setVerticalAlignment(vAlignment(p));
        }
    } else if (type == NodeType::ControlButton) {
        auto* button = static_cast<ControlButton*>(node);
        const LayoutProperty* font = props[Prop::titleFont];
        const LayoutProperty* fontSize = props[Prop::titleFontSize];
        // Font and size go in one call, so giving either one sets both, with Helvetica or 12
        // filling in for the other.
        if (font || fontSize)
            button->setTitleFont(font ? font->text : defaultFontName(),
                                 fontSize ? fontSize->numbers[0] : 12.0f);
        if (auto* p = props[Prop::title])
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i]) button->setTitleForState(p->stateText[i], stateAt(i));
        if (auto* p = props[Prop::titleColor])
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i]) button->setTitleColorForState(p->stateColor[i], stateAt(i));
        if (auto* p = props[Prop::background])
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i] && !button->setBackgroundSpriteFrameForState(p->stateText[i], stateAt(i)))
                    logWarning("layout: no sprite frame \"%s\" for a button background",
                               p->stateText[i].c_str());
        if (auto* p = props[Prop::preferredSize]) button->setPreferredSize(p->size.resolve(parentSize));
        // For a button "size" means the preferred size as well. It is applied second, so it wins
        // when a file gives both.
        if (auto* p = props[Prop::size]) button->setPreferredSize(p->size.resolve(parentSize));
        if (auto* p = props[Prop::zoomOnTouchDown]) button->setZoomOnTouchDown(p->flag);
        if (auto* p = props[Prop::touchPriority]) button->setTouchPriority(p->integer);
        if (auto* p = props[Prop::enabled]) button->setEnabled(p->flag);
        if (auto* p = props[Prop::selected]) button->setSelected(p->flag);
        if (auto* p = props[Prop::highlighted]) button->setHighlighted(p->flag);
    } else if (type == NodeType::ScrollView) {
        auto* view = static_cast<ScrollView*>(node);
        if (auto* p = props[Prop::size]) view->setViewSize(p->size.resolve(parentSize));
        // As with buttons, "size" is another name for the view size, but here the more exact
        // "viewSize" is applied second and wins.
        if (auto* p = props[Prop::viewSize]) view->setViewSize(p->size.resolve(parentSize));
        // The container's size is resolved against the view, not the parent, so the view size has
        // to be set before this step.
        if (auto* p = props[Prop::containerSize]; p && view->getContainer())
            view->getContainer()->setContentSize(p->size.resolve(view->getViewSize()));
        if (auto* p = props[Prop::direction])
            view->setDirection(p->text == "horizontal" ? ScrollViewDirection::Horizontal
                               : p->text == "vertical" ? ScrollViewDirection::Vertical
                                                       : ScrollViewDirection::Both);
        if (auto* p = props[Prop::bounces]) view->setBounceable(p->flag);
        if (auto* p = props[Prop::clipping]) view->setClippingToBounds(p->flag);
        if (auto* p = props[Prop::touchEnabled]) view->setTouchEnabled(p->flag);
        // Comes last, when view size, container size, direction and bounces are already in place.
        if (auto* p = props[Prop::contentOffset]) view->setContentOffset(Vec2(p->numbers[0], p->numbers[1]));
    }
}

void applyCommonProperties(const LayoutNodeDesc& desc, const NodeProps& props, Node* node,
                           const Size& parentSize) {
    // For these two types "size" was already used as the preferred or view size, so it must not be
    // set as a plain content size too.
    if (props.type != NodeType::ControlButton && props.type != NodeType::ScrollView)
        if (auto* p = props[Prop::size]) node->setContentSize(p->size.resolve(parentSize));
    if (auto* p = props[Prop::ignoreAnchor]) node->setIgnoreAnchorPointForPosition(p->flag);
    if (auto* p = props[Prop::anchor]) node->setAnchorPoint(Vec2(p->numbers[0], p->numbers[1]));
    if (auto* p = props[Prop::position]) node->setPosition(p->point.resolve(parentSize));
    if (auto* p = props[Prop::scale]) node->setScale(p->numbers[0], p->numbers[1]);
    if (auto* p = props[Prop::rotation]) node->setRotation(p->numbers[0]);
    if (auto* p = props[Prop::cascadeOpacity]) node->setCascadeOpacityEnabled(p->flag);
    if (auto* p = props[Prop::cascadeColor]) node->setCascadeColorEnabled(p->flag);
    // The narrowing keeps the value because the format limits opacity to integers from 0 to 255.
    if (auto* p = props[Prop::opacity]) node->setOpacity(static_cast<std::uint8_t>(p->integer));
    if (auto* p = props[Prop::color]) node->setColor(p->color);
    if (auto* p = props[Prop::visible]) node->setVisible(p->flag);
    if (auto* p = props[Prop::zOrder]) node->setZOrder(p->integer);
    if (auto* p = props[Prop::tag]) node->setTag(p->integer);
    // An empty name leaves the node's own name alone, so a name set by a custom class's loader
    // survives.
    if (!desc.name.empty()) node->setName(desc.name);
}

}  // namespace

void logLayoutBindingFailure(const char* file, const char* function, int line) {
    logAssert("%s function:%s line:%d", file, function, line);
}

// ---- LayoutLoaderLibrary ----

namespace {

// Wraps a plain function as a loader. The function gets neither the parent nor the reader, and an
// empty one gives null, which build reports as a loader that created no node.
class FunctionLoader : public LayoutNodeLoader {
public:
    explicit FunctionLoader(std::function<Node*()> factory) : factory_(std::move(factory)) {}
    Node* createNode(Node*, LayoutReader*) override { return factory_ ? factory_() : nullptr; }

private:
    std::function<Node*()> factory_;
};

}  // namespace

// The result is autoreleased, so a caller that wants to keep the library must retain it.
LayoutLoaderLibrary* LayoutLoaderLibrary::create() {
    auto* library = new LayoutLoaderLibrary();
    library->autorelease();
    return library;
}

LayoutLoaderLibrary::~LayoutLoaderLibrary() {
    purge();
}

void LayoutLoaderLibrary::registerLoader(const std::string& className, LayoutNodeLoader* loader) {
    if (!loader) {
        logWarning("layout: a null loader for class \"%s\" was refused", className.c_str());
        return;
    }
    // Retained before the old loader is released. If the same loader is registered again under its
    // name, its count goes from 1 to 2 and back to 1; the other order would destroy it in between.
    loader->retain();
    auto it = loaders_.find(className);
    if (it != loaders_.end()) {
        it->second->release();
        it->second = loader;
    } else {
        loaders_[className] = loader;
    }
}

void LayoutLoaderLibrary::registerLoader(const std::string& className, std::function<Node*()> factory) {
    auto* loader = new FunctionLoader(std::move(factory));
    registerLoader(className, loader);
    // Gives up the reference held since new. The library's retain is then the one that keeps the
    // loader alive.
    loader->release();
}

void LayoutLoaderLibrary::unregisterLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) return;
    it->second->release();
    loaders_.erase(it);
}

// The loader is lent, not retained for the caller. Replacing, unregistering or purging it may
// destroy it.
LayoutNodeLoader* LayoutLoaderLibrary::getLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

std::vector<std::string> LayoutLoaderLibrary::getClassNames() const {
    std::vector<std::string> names;
    for (const auto& entry : loaders_)
        names.push_back(entry.first);
    return names;
}

// Gives back one reference per entry, matching the retain in registerLoader. The library is empty
// afterwards and can be filled again.
void LayoutLoaderLibrary::purge() {
    for (auto& entry : loaders_)
        entry.second->release();
    loaders_.clear();
}

// ---- LayoutReader ----

struct LayoutReader::Built {
    // Points into the document, which read holds for as long as the list of built nodes exists.
    const LayoutNodeDesc* desc;
    Node* node;
    // The size this node's values were resolved against. It is kept because animation tracks of
    // the same node, added after the build, must use the same one.
    Size parentSize;
    bool custom;  // made by a loader: only such a node may have binding hooks of its own
};

LayoutReader* LayoutReader::create(LayoutLoaderLibrary* library, LayoutMemberAssigner* assigner,
                                   LayoutSelectorResolver* resolver, LayoutNodeListener* listener) {
    auto* reader = new LayoutReader(library, assigner, resolver, listener);
    reader->autorelease();
    return reader;
}

LayoutReader::LayoutReader(LayoutLoaderLibrary* library, LayoutMemberAssigner* assigner,
                           LayoutSelectorResolver* resolver, LayoutNodeListener* listener)
    : assigner_(assigner), resolver_(resolver), listener_(listener) {
    // Only the library is held by reference count. The assigner, resolver and listener are taken
    // as they are and not released in the destructor, so they must live as long as the reader may
    // call them.
    safeAssign(library_, library);
}

LayoutReader::~LayoutReader() {
    safeRelease(library_);
}

std::string LayoutReader::fileNameWithExtension(const std::string& file) {
    // "menu" becomes "menu.ccbi" and "menu.ccbi" stays. Another ending is not replaced:
    // "menu.json" becomes "menu.json.ccbi".
    return endsWith(file, ".ccbi") ? file : file + ".ccbi";
}

// Records the message for later and logs it. It touches no nodes, so the caller still has to
// return null itself.
bool LayoutReader::fail(const std::string& source, const std::string& message) {
    lastError_ = source + ": " + message;
    logError("layout %s", lastError_.c_str());
    return false;
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner) {
    // Without a given parent size, the root's values are resolved against the window.
    return readNodeGraphFromFile(file, owner, Director::getInstance().getWinSize());
}

namespace {

std::shared_ptr<const LayoutDocument> documentOf(const std::string& name, std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    // Checked first so that a missing file gets its own message. The cache is asked by full path,
    // so different names that lead to one file use the same key.
    if (!files.isFileExist(name)) {
        error = "no such layout file";
        return nullptr;
    }
    return LayoutCache::getInstance().get(files.fullPathForFilename(name), error);
}

}  // namespace

// Gets a document without building anything, for instance to pass to readNodeGraphFromDocument
// later. It logs nothing, and error is written just on failure and may be null.
std::shared_ptr<const LayoutDocument> LayoutReader::loadDocument(const std::string& file,
                                                                 std::string* error) {
    const std::string name = fileNameWithExtension(file);
    std::string why;
    std::shared_ptr<const LayoutDocument> document = documentOf(name, why);
    if (!document && error) *error = name + ": " + why;
    return document;
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner, const Size& parentSize) {
    // Cleared before anything can fail, so that after a failed read the manager of an earlier tree
    // is not taken for the new one.
    animations_ = nullptr;
    const std::string name = fileNameWithExtension(file);
    std::string error;
    std::shared_ptr<const LayoutDocument> document = documentOf(name, error);
    if (!document) {
        fail(name, error);
        return nullptr;
    }
    return read(std::move(document), name, owner, parentSize);
}

Node* LayoutReader::readNodeGraphFromDocument(std::shared_ptr<const LayoutDocument> document, Ref* owner,
                                              const Size& parentSize, const std::string& source) {
    animations_ = nullptr;
    if (!document) {
        fail(source, "no layout document");
        return nullptr;
    }
    return read(std::move(document), source, owner, parentSize);
}

Node* LayoutReader::readNodeGraphFromData(const std::vector<unsigned char>& data, Ref* owner,
                                          const Size& parentSize) {
    return readNodeGraphFromData(reinterpret_cast<const char*>(data.data()), data.size(), owner, parentSize);
}

Node* LayoutReader::readNodeGraphFromData(const char* data, std::size_t size, Ref* owner,
                                          const Size& parentSize) {
    animations_ = nullptr;
    const std::string source = "(layout data)";
    // A new document is made on each call, so building from the same bytes twice parses and
    // indexes them twice. Passing one document to readNodeGraphFromDocument avoids that.
    auto document = std::make_shared<LayoutDocument>();
    std::string error;
    if (!parseLayoutDocument(data, size, *document, error)) {
        fail(source, error);
        return nullptr;
    }
    return read(std::move(document), source, owner, parentSize);
}

// Creates a node, applies its properties, then builds and attaches its children. Null means that
// the whole read has failed, and fail has already been told why. No binding hook runs in here, so
// assigners and listeners do not see half a tree.
Node* LayoutReader::build(const LayoutNodeDesc& desc, Node* parent, const Size& parentSize,
                          const std::string& source, std::vector<Built>& built) {
    Node* node = nullptr;
    const bool custom = !desc.className.empty();
    // The nodes built so far are the ones before this one in the index.
    const NodeProps props(*index_, built.size());
    if (custom) {
        LayoutNodeLoader* loader = library_ ? library_->getLoader(desc.className) : nullptr;
        if (!loader) {
            fail(source, "no loader is registered for the class \"" + desc.className + "\"");
            return nullptr;
        }
        // The parent is null for the root. For other nodes it already has its properties, but the
        // new node is not its child yet.
        node = loader->createNode(parent, this);
        if (!node) {
            fail(source, "the loader of \"" + desc.className + "\" created no node");
            return nullptr;
        }
        // Must stand before the properties are applied, because they are set through unchecked
        // casts to the named type.
        if (!isOfType(node, props.type)) {
            fail(source, "the class \"" + desc.className + "\" is not a " + desc.type);
            return nullptr;
        }
    } else {
        node = createOfType(props, parentSize);
        if (!node) {
            fail(source, "cannot create a " + desc.type);
            return nullptr;
        }
    }
    applyTypeProperties(props, node, parentSize, custom);
    applyCommonProperties(desc, props, node, parentSize);
    // Pushed before the children are built: the list's size is the next node's position in the
    // index. For a root with children A and B, where A has a child C, the positions are root 0, A
    // 1, C 2, B 3.
    built.push_back(Built{&desc, node, parentSize, custom});

    // Read after the properties are applied, since children resolve their positions and sizes
    // against the size the node ends up with.
    Size inner = node->getContentSize();
    // Only a scroll view, or a custom class that may derive from one, has a container.
    if (custom || props.type == NodeType::ScrollView)
        if (auto* view = castTo<ScrollView>(node))
            if (view->getContainer()) inner = view->getContainer()->getContentSize();
    for (const LayoutNodeDesc& childDesc : desc.children) {
        Node* child = build(childDesc, node, inner, source, built);
        // One failed child abandons the whole tree, and the null is passed up through each level
        // to read.
        if (!child) return nullptr;
        // The child is attached when its own subtree is complete and its properties, zOrder among
        // them, are set.
        node->addChild(child);
    }
    return node;
}

// The owner may be null when the caller gave none; hooks are then offered a null target.
Ref* LayoutReader::targetOf(LayoutTarget target, Node* root) const {
    return target == LayoutTarget::Owner ? owner_ : root;
}

LayoutMemberAssigner* LayoutReader::assignerOf(LayoutTarget target) const {
    return target == LayoutTarget::Owner ? ownerAssigner_ : rootAssigner_;
}

LayoutSelectorResolver* LayoutReader::resolverOf(LayoutTarget target) const {
    return target == LayoutTarget::Owner ? ownerResolver_ : rootResolver_;
}

// Offers each value to the node itself, then the owner, then the reader's assigner, and stops at
// the first that takes it. A value nobody takes is logged as a note, not as a binding failure.
void LayoutReader::bindCustomProperties(const LayoutNodeDesc& desc, Node* node, bool custom) {
    for (const auto& entry : desc.custom) {
        bool taken = false;
        // The engine's own node types take no properties: only a custom class may.
        if (auto* a = custom ? castTo<LayoutMemberAssigner>(node) : nullptr)
            taken = a->assignCustomProperty(node, entry.first, entry.second);
        // When the owner is the node itself, it was just asked, so it is not asked a second time.
        if (!taken && owner_ && owner_ != node)
            if (auto* a = ownerAssigner_) taken = a->assignCustomProperty(node, entry.first, entry.second);
        if (!taken && assigner_) taken = assigner_->assignCustomProperty(node, entry.first, entry.second);
        if (!taken)
            log("layout %s: custom property \"%s\" of a %s was not taken", source_.c_str(),
                entry.first.c_str(), desc.type.c_str());
    }
}

// The target named in the file is asked first and the reader's own assigner is the fallback; both
// get the same target. A refusal is logged, but the tree is still finished and returned.
void LayoutReader::bindMember(const LayoutNodeDesc& desc, Node* node, Node* root) {
    if (desc.member.empty()) return;
    Ref* target = targetOf(desc.memberOf, root);
    bool taken = false;
    if (auto* a = assignerOf(desc.memberOf)) taken = a->assignMember(target, desc.member, node);
    if (!taken && assigner_) taken = assigner_->assignMember(target, desc.member, node);
    if (taken) return;
    logError("layout %s: nobody took the member \"%s\" (a %s, offered to the %s)", source_.c_str(),
             desc.member.c_str(), desc.type.c_str(), targetName(desc.memberOf));
    logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
}

void LayoutReader::bindHandler(const LayoutNodeDesc& desc, Node* node, Node* root) {
    if (desc.handler.empty()) return;
    auto* control = castTo<Control>(node);
    // Only controls can send events, so a handler name on another kind of node is passed over
    // without a message.
    if (!control) return;
    Ref* target = targetOf(desc.handlerOf, root);
    Control::Handler handler;
    if (auto* r = resolverOf(desc.handlerOf)) handler = r->resolveControlHandler(target, desc.handler);
    if (!handler && resolver_) handler = resolver_->resolveControlHandler(target, desc.handler);
    if (handler) {
        // The handler is moved, so it must not be used after this call. The first resolver to give
        // a non-empty handler wins, and just that one is added.
        control->addHandler(desc.handlerEvents, std::move(handler), target);
        return;
    }
    logError("layout %s: nobody resolved the handler \"%s\" (offered to the %s)", source_.c_str(),
             desc.handler.c_str(), targetName(desc.handlerOf));
    logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
}

// Asks in the same order as bindHandler. An empty callback is returned when nobody resolves the
// name, and the sequence is added all the same.
LayoutCallback LayoutReader::resolveCallback(const CallbackKeyframe& keyframe, Node* root) {
    Ref* target = targetOf(keyframe.target, root);
    LayoutCallback callback;
    if (auto* r = resolverOf(keyframe.target)) callback = r->resolveCallback(target, keyframe.name);
    if (!callback && resolver_) callback = resolver_->resolveCallback(target, keyframe.name);
    if (!callback) {
        logError("layout %s: nobody resolved the callback \"%s\" (offered to the %s)", source_.c_str(),
                 keyframe.name.c_str(), targetName(keyframe.target));
        logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
    }
    return callback;
}

// Walks the descriptions in step with the list of built nodes. The iterator is shared by reference
// through the recursion, and on entry it stands at this node's first child, or just past its
// subtree if it has none.
void LayoutReader::bind(const LayoutNodeDesc& desc, Node* node, bool custom, Node* root,
                        std::vector<Built>::const_iterator& it,
                        std::vector<std::pair<Node*, LayoutNodeListener*>>& loadedOrder) {
    bindCustomProperties(desc, node, custom);
    bindMember(desc, node, root);
    bindHandler(desc, node, root);
    for (const LayoutNodeDesc& childDesc : desc.children) {
        // Advanced before the recursion, so the child finds the iterator at its own first child.
        // When the call returns, it has moved past the child's whole subtree, to the next sibling.
        const Built& child = *it++;
        bind(childDesc, child.node, child.custom, root, it, loadedOrder);
    }
    if (custom)
        if (auto* listener = castTo<LayoutNodeListener>(node)) loadedOrder.emplace_back(node, listener);
}

// The common end of the read functions. It runs in two phases: build, which may fail and return
// null, and binding, where refusals are logged but the tree is still returned.
Node* LayoutReader::read(std::shared_ptr<const LayoutDocument> document, const std::string& source,
                         Ref* owner, const Size& parentSize) {
    lastError_.clear();
    owner_ = owner;
    source_ = source;

    std::vector<Built> built;
    const DocumentIndex& index = indexOf(document);
    built.reserve(index.nodes.size());
    // Set for build alone, which reads node properties through it. The document argument keeps the
    // index's pointers valid in the meantime.
    index_ = &index;
    Node* root = build(document->root, nullptr, parentSize, source, built);
    index_ = nullptr;
    if (!root) return nullptr;

    // Everything exists: from here on nothing fails. Keep the reader and the tree alive through the hooks.
    retain();
    // These two references are given back at the end. Without them a hook that drops the reader or
    // the tree would destroy it while this function still uses it.
    root->retain();
    LayoutAnimationManager* animations = LayoutAnimationManager::createFor(root, document);
    animations_ = animations;
    // Tracks are added before sequences, and each with the size its node was built against, so
    // animated positions are measured like the static ones.
    for (const Built& b : built)
        for (const auto& entry : b.desc->animations)
            animations->addTracks(b.node, entry.first, entry.second, b.parentSize);

    // The hooks of the two targets, looked up once for the whole tree.
    rootAssigner_ = castTo<LayoutMemberAssigner>(root);
    // Null when there is no owner or it does not implement the hook; the binding methods then go
    // straight to the reader's own assigner or resolver.
    ownerAssigner_ = castTo<LayoutMemberAssigner>(owner_);
    rootResolver_ = castTo<LayoutSelectorResolver>(root);
    ownerResolver_ = castTo<LayoutSelectorResolver>(owner_);
    std::vector<std::pair<Node*, LayoutNodeListener*>> loadedOrder;
    // The root is the first element and is passed to bind directly, so the iterator starts at the
    // second. The list cannot be empty here, since build returned a root.
    auto it = built.cbegin() + 1;
    bind(document->root, root, built.front().custom, root, it, loadedOrder);

    for (const SequenceDesc& s : document->sequences) {
        std::vector<LayoutCallback> callbacks;
        for (const CallbackKeyframe& k : s.callbacks)
            callbacks.push_back(resolveCallback(k, root));
        // One callback is pushed per keyframe, empty ones included, so entry i belongs to
        // s.callbacks[i].
        animations->addSequence(s, std::move(callbacks));
    }
    animations->setAutoPlay(document->autoPlay);
    // Started once all sequences are known, and before the listeners run, so a listener that
    // starts another sequence does so after the automatic one.
    if (!document->autoPlay.empty()) animations->runSequence(document->autoPlay);

    // Custom nodes are told first, inner ones before outer ones, and the reader's own listener is
    // told last, when the nodes have finished their setup.
    for (const auto& [node, listener] : loadedOrder)
        listener->onLayoutLoaded(node, animations);
    if (listener_) listener_->onLayoutLoaded(root, animations);

    // Balances the retain above without destroying the tree at once. The caller gets a root it
    // does not own and must retain it or add it to a parent to keep it.
    root->autorelease();
    // This may destroy the reader, so no member may be touched after it; root is a local and can
    // still be returned.
    release();
    return root;
}

}  // namespace engine
