/*
 * Loads the transition screen from its layout and fills it. Load registers the class with a fresh
 * loader library and reads the file, which binds the members by name; Setloading can then set
 * picture, tip and back layer. Each member is checked before use, so a layout lacking one still
 * works with the rest.
 */
#include "Common/Classes/Game/UI/PopUp/LoadingStatus.h"

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

LoadingStatus* LoadingStatus::create() {
    auto* screen = new LoadingStatus();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

LoadingStatus* LoadingStatus::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LoadingStatus>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast also yields null when the layout's root is some other class, so callers must check
    // the result.
    return dynamic_cast<LoadingStatus*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
}

LoadingStatus::~LoadingStatus() {
    engine::safeRelease(_sImage);
    engine::safeRelease(_tTips);
    engine::safeRelease(_nTipBoard);
    engine::safeRelease(_backLayer);
}

void LoadingStatus::Setloading(const std::string& picture, const std::string& tip, bool showBackLayer) {
    // The load happens inside this condition. An empty name skips it and keeps the current
    // picture; a failed load is just logged, and the tip and back layer are still set.
    if (_sImage != nullptr && !picture.empty() && !_sImage->initWithFile(picture)) {
        engine::logWarning("LoadingStatus: picture %s not found", picture.c_str());
    }
    if (_backLayer != nullptr) _backLayer->setVisible(showBackLayer);
    if (_tTips != nullptr) _tTips->setString(tip);
    if (_nTipBoard != nullptr) _nTipBoard->setVisible(!tip.empty());
}

bool LoadingStatus::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sImage", _sImage);
    LAYOUT_BIND_MEMBER(this, "_tTips", _tTips);
    LAYOUT_BIND_MEMBER(this, "_nTipBoard", _nTipBoard);
    LAYOUT_BIND_MEMBER(this, "_backLayer", _backLayer);
    return false;
}

IBoundMemberList::Members LoadingStatus::GetDeclaredMembers() const {
    return {{"_sImage", _sImage}, {"_tTips", _tTips}, {"_nTipBoard", _nTipBoard}, {"_backLayer", _backLayer}};
}
