#include "Engine/Layout/LayoutReader.h"

#include <cstring>
#include <string_view>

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

using namespace std::string_view_literals;

namespace {

// This file's path from the project root, for the assertion log.
const char* sourcePath() {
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
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

const LayoutProperty* prop(const LayoutNodeDesc& desc, std::string_view name) {
    auto it = desc.properties.find(name);
    return it == desc.properties.end() ? nullptr : &it->second;
}

bool isOfType(Node* node, const std::string& type) {
    if (type == "Node"sv) return true;
    if (type == "Layer"sv) return dynamic_cast<Layer*>(node) != nullptr;
    if (type == "LayerColor"sv) return dynamic_cast<LayerColor*>(node) != nullptr;
    if (type == "Sprite"sv) return dynamic_cast<Sprite*>(node) != nullptr;
    if (type == "Scale9Sprite"sv) return dynamic_cast<Scale9Sprite*>(node) != nullptr;
    if (type == "Label"sv || type == "LabelBMFont"sv) return dynamic_cast<Label*>(node) != nullptr;
    if (type == "ControlButton"sv) return dynamic_cast<ControlButton*>(node) != nullptr;
    if (type == "ScrollView"sv) return dynamic_cast<ScrollView*>(node) != nullptr;
    return false;
}

TextHAlignment hAlignment(const LayoutProperty* p) {
    if (!p) return TextHAlignment::Left;
    if (p->text == "center"sv) return TextHAlignment::Center;
    if (p->text == "right"sv) return TextHAlignment::Right;
    return TextHAlignment::Left;
}

TextVAlignment vAlignment(const LayoutProperty* p) {
    if (!p) return TextVAlignment::Top;
    if (p->text == "center"sv) return TextVAlignment::Center;
    if (p->text == "bottom"sv) return TextVAlignment::Bottom;
    return TextVAlignment::Top;
}

// A node of a plain engine type, before its properties are applied.
Node* createOfType(const LayoutNodeDesc& desc, const Size& parentSize) {
    const std::string& type = desc.type;
    if (type == "Node"sv) return Node::create();
    if (type == "Layer"sv) return Layer::create();
    if (type == "LayerColor"sv) return LayerColor::create();
    if (type == "Sprite"sv) return Sprite::create();
    if (type == "Scale9Sprite"sv) {
        const LayoutProperty* file = prop(desc, "file");
        return file ? Scale9Sprite::create(file->text) : Scale9Sprite::create();
    }
    if (type == "Label"sv) {
        const LayoutProperty* text = prop(desc, "text");
        const LayoutProperty* font = prop(desc, "font");
        const LayoutProperty* size = prop(desc, "fontSize");
        const LayoutProperty* dims = prop(desc, "dimensions");
        std::string fontName = font ? font->text : "Helvetica";
        float fontSize = size ? size->numbers[0] : 12.0f;
        Size dimensions = dims ? dims->size.resolve(parentSize) : Size();
        if (endsWith(fontName, ".ttf"))
            return Label::createWithTTF(text ? text->text : "", fontName, fontSize, dimensions,
                                        hAlignment(prop(desc, "hAlign")), vAlignment(prop(desc, "vAlign")));
        return Label::createWithSystemFont(text ? text->text : "", fontName, fontSize, dimensions,
                                           hAlignment(prop(desc, "hAlign")),
                                           vAlignment(prop(desc, "vAlign")));
    }
    if (type == "LabelBMFont"sv) {
        const LayoutProperty* text = prop(desc, "text");
        const LayoutProperty* fnt = prop(desc, "fntFile");
        return Label::createWithBMFont(text ? text->text : "", fnt ? fnt->text : "");
    }
    if (type == "ControlButton"sv) return ControlButton::create();
    if (type == "ScrollView"sv) return ScrollView::create();
    return nullptr;
}

ControlState stateAt(std::size_t i) {
    return static_cast<ControlState>(i);
}

void applyTypeProperties(const LayoutNodeDesc& desc, Node* node, const Size& parentSize, bool custom) {
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (!dynamic_cast<Control*>(node)) {
            if (auto* p = prop(desc, "touchPriority")) layer->setTouchPriority(p->integer);
            if (auto* p = prop(desc, "touchEnabled")) layer->setTouchEnabled(p->flag);
        }
    }
    if (desc.type == "Sprite"sv) {
        auto* sprite = static_cast<Sprite*>(node);
        if (auto* p = prop(desc, "file")) sprite->initWithFile(p->text);
        if (auto* p = prop(desc, "frame")) sprite->setSpriteFrame(p->text);
        if (auto* p = prop(desc, "flipX")) sprite->setFlipX(p->flag);
        if (auto* p = prop(desc, "flipY")) sprite->setFlipY(p->flag);
    } else if (desc.type == "Scale9Sprite"sv) {
        auto* sprite = static_cast<Scale9Sprite*>(node);
        if (auto* p = prop(desc, "file"); p && custom)
            logWarning("layout: a custom Scale9Sprite class ignores \"file\" (%s)", p->text.c_str());
        if (auto* p = prop(desc, "frame")) sprite->setSpriteFrame(p->text);
        if (auto* p = prop(desc, "insets"))
            sprite->setCapInsets(Rect(p->numbers[0], p->numbers[1], p->numbers[2], p->numbers[3]));
        if (auto* p = prop(desc, "preferredSize")) sprite->setPreferredSize(p->size.resolve(parentSize));
    } else if (desc.type == "Label"sv || desc.type == "LabelBMFont"sv) {
        auto* label = static_cast<Label*>(node);
        if (custom) {
            if (auto* p = prop(desc, "text")) label->setString(p->text);
            if (auto* p = prop(desc, "font")) label->setFontName(p->text);
            if (auto* p = prop(desc, "fntFile")) label->setFontName(p->text);
            if (auto* p = prop(desc, "fontSize")) label->setFontSize(p->numbers[0]);
            if (auto* p = prop(desc, "dimensions")) label->setDimensions(p->size.resolve(parentSize));
            if (auto* p = prop(desc, "hAlign")) label->setHorizontalAlignment(hAlignment(p));
            if (auto* p = prop(desc, "vAlign")) label->setVerticalAlignment(vAlignment(p));
        }
    } else if (desc.type == "ControlButton"sv) {
        auto* button = static_cast<ControlButton*>(node);
        const LayoutProperty* font = prop(desc, "titleFont");
        const LayoutProperty* fontSize = prop(desc, "titleFontSize");
        if (font || fontSize)
            button->setTitleFont(font ? font->text : "Helvetica", fontSize ? fontSize->numbers[0] : 12.0f);
        if (auto* p = prop(desc, "title"))
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i]) button->setTitleForState(p->stateText[i], stateAt(i));
        if (auto* p = prop(desc, "titleColor"))
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i]) button->setTitleColorForState(p->stateColor[i], stateAt(i));
        if (auto* p = prop(desc, "background"))
            for (std::size_t i = 0; i < kLayoutStateCount; ++i)
                if (p->hasState[i] && !button->setBackgroundSpriteFrameForState(p->stateText[i], stateAt(i)))
                    logWarning("layout: no sprite frame \"%s\" for a button background",
                               p->stateText[i].c_str());
        if (auto* p = prop(desc, "preferredSize")) button->setPreferredSize(p->size.resolve(parentSize));
        if (auto* p = prop(desc, "size")) button->setPreferredSize(p->size.resolve(parentSize));
        if (auto* p = prop(desc, "zoomOnTouchDown")) button->setZoomOnTouchDown(p->flag);
        if (auto* p = prop(desc, "touchPriority")) button->setTouchPriority(p->integer);
        if (auto* p = prop(desc, "enabled")) button->setEnabled(p->flag);
        if (auto* p = prop(desc, "selected")) button->setSelected(p->flag);
        if (auto* p = prop(desc, "highlighted")) button->setHighlighted(p->flag);
    } else if (desc.type == "ScrollView"sv) {
        auto* view = static_cast<ScrollView*>(node);
        if (auto* p = prop(desc, "size")) view->setViewSize(p->size.resolve(parentSize));
        if (auto* p = prop(desc, "viewSize")) view->setViewSize(p->size.resolve(parentSize));
        if (auto* p = prop(desc, "containerSize"); p && view->getContainer())
            view->getContainer()->setContentSize(p->size.resolve(view->getViewSize()));
        if (auto* p = prop(desc, "direction"))
            view->setDirection(p->text == "horizontal"sv ? ScrollViewDirection::Horizontal
                               : p->text == "vertical"sv ? ScrollViewDirection::Vertical
                                                         : ScrollViewDirection::Both);
        if (auto* p = prop(desc, "bounces")) view->setBounceable(p->flag);
        if (auto* p = prop(desc, "clipping")) view->setClippingToBounds(p->flag);
        if (auto* p = prop(desc, "touchEnabled")) view->setTouchEnabled(p->flag);
        if (auto* p = prop(desc, "contentOffset")) view->setContentOffset(Vec2(p->numbers[0], p->numbers[1]));
    }
}

// The properties every node type takes, found in one pass over the node's properties (most nodes give
// a few of them) rather than looked up one by one, then applied in this order.
enum CommonProperty {
    kSize,
    kIgnoreAnchor,
    kAnchor,
    kPosition,
    kScale,
    kRotation,
    kCascadeOpacity,
    kCascadeColor,
    kOpacity,
    kColor,
    kVisible,
    kZOrder,
    kTag,
    kCommonPropertyCount
};
constexpr std::string_view kCommonPropertyNames[kCommonPropertyCount] = {
    "size",         "ignoreAnchor", "anchor", "position", "scale",  "rotation", "cascadeOpacity",
    "cascadeColor", "opacity",      "color",  "visible",  "zOrder", "tag"};

void applyCommonProperties(const LayoutNodeDesc& desc, Node* node, const Size& parentSize) {
    const LayoutProperty* found[kCommonPropertyCount] = {};
    for (const auto& entry : desc.properties) {
        const std::string_view name = entry.first;
        for (int i = 0; i < kCommonPropertyCount; ++i) {
            if (name == kCommonPropertyNames[i]) {
                found[i] = &entry.second;
                break;
            }
        }
    }
    if (desc.type != "ControlButton"sv && desc.type != "ScrollView"sv)
        if (auto* p = found[kSize]) node->setContentSize(p->size.resolve(parentSize));
    if (auto* p = found[kIgnoreAnchor]) node->setIgnoreAnchorPointForPosition(p->flag);
    if (auto* p = found[kAnchor]) node->setAnchorPoint(Vec2(p->numbers[0], p->numbers[1]));
    if (auto* p = found[kPosition]) node->setPosition(p->point.resolve(parentSize));
    if (auto* p = found[kScale]) node->setScale(p->numbers[0], p->numbers[1]);
    if (auto* p = found[kRotation]) node->setRotation(p->numbers[0]);
    if (auto* p = found[kCascadeOpacity]) node->setCascadeOpacityEnabled(p->flag);
    if (auto* p = found[kCascadeColor]) node->setCascadeColorEnabled(p->flag);
    if (auto* p = found[kOpacity]) node->setOpacity(static_cast<std::uint8_t>(p->integer));
    if (auto* p = found[kColor]) node->setColor(p->color);
    if (auto* p = found[kVisible]) node->setVisible(p->flag);
    if (auto* p = found[kZOrder]) node->setZOrder(p->integer);
    if (auto* p = found[kTag]) node->setTag(p->integer);
    if (!desc.name.empty()) node->setName(desc.name);
}

}  // namespace

void logLayoutBindingFailure(const char* file, const char* function, int line) {
    logAssert("%s function:%s line:%d", file, function, line);
}

// ---- LayoutLoaderLibrary ----

namespace {

class FunctionLoader : public LayoutNodeLoader {
public:
    explicit FunctionLoader(std::function<Node*()> factory) : factory_(std::move(factory)) {}
    Node* createNode(Node*, LayoutReader*) override { return factory_ ? factory_() : nullptr; }

private:
    std::function<Node*()> factory_;
};

}  // namespace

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
    loader->release();
}

void LayoutLoaderLibrary::unregisterLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) return;
    it->second->release();
    loaders_.erase(it);
}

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

void LayoutLoaderLibrary::purge() {
    for (auto& entry : loaders_)
        entry.second->release();
    loaders_.clear();
}

// ---- LayoutReader ----

struct LayoutReader::Built {
    const LayoutNodeDesc* desc;
    Node* node;
    Size parentSize;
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
    safeAssign(library_, library);
}

LayoutReader::~LayoutReader() {
    safeRelease(library_);
}

std::string LayoutReader::fileNameWithExtension(const std::string& file) {
    return endsWith(file, ".ccbi") ? file : file + ".ccbi";
}

bool LayoutReader::fail(const std::string& source, const std::string& message) {
    lastError_ = source + ": " + message;
    logError("layout %s", lastError_.c_str());
    return false;
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner) {
    return readNodeGraphFromFile(file, owner, Director::getInstance().getWinSize());
}

namespace {

std::shared_ptr<const LayoutDocument> documentOf(const std::string& name, std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(name)) {
        error = "no such layout file";
        return nullptr;
    }
    return LayoutCache::getInstance().get(files.fullPathForFilename(name), error);
}

}  // namespace

std::shared_ptr<const LayoutDocument> LayoutReader::loadDocument(const std::string& file,
                                                                 std::string* error) {
    const std::string name = fileNameWithExtension(file);
    std::string why;
    std::shared_ptr<const LayoutDocument> document = documentOf(name, why);
    if (!document && error) *error = name + ": " + why;
    return document;
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner, const Size& parentSize) {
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
    auto document = std::make_shared<LayoutDocument>();
    std::string error;
    if (!parseLayoutDocument(data, size, *document, error)) {
        fail(source, error);
        return nullptr;
    }
    return read(std::move(document), source, owner, parentSize);
}

Node* LayoutReader::build(const LayoutNodeDesc& desc, Node* parent, const Size& parentSize,
                          const std::string& source, std::vector<Built>& built) {
    Node* node = nullptr;
    const bool custom = !desc.className.empty();
    if (custom) {
        LayoutNodeLoader* loader = library_ ? library_->getLoader(desc.className) : nullptr;
        if (!loader) {
            fail(source, "no loader is registered for the class \"" + desc.className + "\"");
            return nullptr;
        }
        node = loader->createNode(parent, this);
        if (!node) {
            fail(source, "the loader of \"" + desc.className + "\" created no node");
            return nullptr;
        }
        if (!isOfType(node, desc.type)) {
            fail(source, "the class \"" + desc.className + "\" is not a " + desc.type);
            return nullptr;
        }
    } else {
        node = createOfType(desc, parentSize);
        if (!node) {
            fail(source, "cannot create a " + desc.type);
            return nullptr;
        }
    }
    applyTypeProperties(desc, node, parentSize, custom);
    applyCommonProperties(desc, node, parentSize);
    built.push_back(Built{&desc, node, parentSize});

    Size inner = node->getContentSize();
    if (auto* view = dynamic_cast<ScrollView*>(node))
        if (view->getContainer()) inner = view->getContainer()->getContentSize();
    for (const LayoutNodeDesc& childDesc : desc.children) {
        Node* child = build(childDesc, node, inner, source, built);
        if (!child) return nullptr;
        node->addChild(child);
    }
    return node;
}

Ref* LayoutReader::targetOf(LayoutTarget target, Node* root) const {
    return target == LayoutTarget::Owner ? owner_ : root;
}

void LayoutReader::bindCustomProperties(const LayoutNodeDesc& desc, Node* node) {
    for (const auto& entry : desc.custom) {
        bool taken = false;
        if (auto* a = dynamic_cast<LayoutMemberAssigner*>(node))
            taken = a->assignCustomProperty(node, entry.first, entry.second);
        if (!taken && owner_ && owner_ != node)
            if (auto* a = dynamic_cast<LayoutMemberAssigner*>(owner_))
                taken = a->assignCustomProperty(node, entry.first, entry.second);
        if (!taken && assigner_) taken = assigner_->assignCustomProperty(node, entry.first, entry.second);
        if (!taken)
            log("layout %s: custom property \"%s\" of a %s was not taken", source_.c_str(),
                entry.first.c_str(), desc.type.c_str());
    }
}

void LayoutReader::bindMember(const LayoutNodeDesc& desc, Node* node, Node* root) {
    if (desc.member.empty()) return;
    Ref* target = targetOf(desc.memberOf, root);
    if (target != memberTarget_) {
        memberTarget_ = target;
        memberTargetAssigner_ = dynamic_cast<LayoutMemberAssigner*>(target);
    }
    bool taken = false;
    if (auto* a = memberTargetAssigner_) taken = a->assignMember(target, desc.member, node);
    if (!taken && assigner_) taken = assigner_->assignMember(target, desc.member, node);
    if (taken) return;
    logError("layout %s: nobody took the member \"%s\" (a %s, offered to the %s)", source_.c_str(),
             desc.member.c_str(), desc.type.c_str(), targetName(desc.memberOf));
    logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
}

void LayoutReader::bindHandler(const LayoutNodeDesc& desc, Node* node, Node* root) {
    auto* control = dynamic_cast<Control*>(node);
    if (desc.handler.empty() || !control) return;
    Ref* target = targetOf(desc.handlerOf, root);
    Control::Handler handler;
    if (auto* r = dynamic_cast<LayoutSelectorResolver*>(target))
        handler = r->resolveControlHandler(target, desc.handler);
    if (!handler && resolver_) handler = resolver_->resolveControlHandler(target, desc.handler);
    if (handler) {
        control->addHandler(desc.handlerEvents, std::move(handler), target);
        return;
    }
    logError("layout %s: nobody resolved the handler \"%s\" (offered to the %s)", source_.c_str(),
             desc.handler.c_str(), targetName(desc.handlerOf));
    logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
}

LayoutCallback LayoutReader::resolveCallback(const CallbackKeyframe& keyframe, Node* root) {
    Ref* target = targetOf(keyframe.target, root);
    LayoutCallback callback;
    if (auto* r = dynamic_cast<LayoutSelectorResolver*>(target))
        callback = r->resolveCallback(target, keyframe.name);
    if (!callback && resolver_) callback = resolver_->resolveCallback(target, keyframe.name);
    if (!callback) {
        logError("layout %s: nobody resolved the callback \"%s\" (offered to the %s)", source_.c_str(),
                 keyframe.name.c_str(), targetName(keyframe.target));
        logLayoutBindingFailure(sourcePath(), __func__, __LINE__);
    }
    return callback;
}

void LayoutReader::bind(const LayoutNodeDesc& desc, Node* node, Node* root,
                        std::vector<Built>::const_iterator& it, std::vector<Node*>& loadedOrder) {
    bindCustomProperties(desc, node);
    bindMember(desc, node, root);
    bindHandler(desc, node, root);
    for (const LayoutNodeDesc& childDesc : desc.children) {
        Node* child = (it++)->node;
        bind(childDesc, child, root, it, loadedOrder);
    }
    if (dynamic_cast<LayoutNodeListener*>(node)) loadedOrder.push_back(node);
}

Node* LayoutReader::read(std::shared_ptr<const LayoutDocument> document, const std::string& source,
                         Ref* owner, const Size& parentSize) {
    lastError_.clear();
    owner_ = owner;
    source_ = source;

    std::vector<Built> built;
    Node* root = build(document->root, nullptr, parentSize, source, built);
    if (!root) return nullptr;

    // Everything exists: from here on nothing fails. Keep the reader and the tree alive through the hooks.
    retain();
    root->retain();
    LayoutAnimationManager* animations = LayoutAnimationManager::createFor(root, document);
    animations_ = animations;
    for (const Built& b : built)
        for (const auto& entry : b.desc->animations)
            animations->addTracks(b.node, entry.first, entry.second, b.parentSize);

    std::vector<Node*> loadedOrder;
    auto it = built.cbegin() + 1;
    memberTarget_ = nullptr;  // the targets of this read: the root and the owner, alive throughout
    memberTargetAssigner_ = nullptr;
    bind(document->root, root, root, it, loadedOrder);

    for (const SequenceDesc& s : document->sequences) {
        std::vector<LayoutCallback> callbacks;
        for (const CallbackKeyframe& k : s.callbacks)
            callbacks.push_back(resolveCallback(k, root));
        animations->addSequence(s, std::move(callbacks));
    }
    animations->setAutoPlay(document->autoPlay);
    if (!document->autoPlay.empty()) animations->runSequence(document->autoPlay);

    for (Node* node : loadedOrder)
        dynamic_cast<LayoutNodeListener*>(node)->onLayoutLoaded(node, animations);
    if (listener_) listener_->onLayoutLoaded(root, animations);

    root->autorelease();
    release();
    return root;
}

}  // namespace engine
