// Reading a screen whose root is a class of its own: a fresh loader library with the class registered
// under its loader name, the file read with the given owner. Null (logged) when the file cannot be read
// or its root is not a T. GL thread only.
#pragma once

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

template <class T>
T* ReadScreen(const char* loaderName, const char* layoutFile, engine::Ref* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    T* screen = dynamic_cast<T*>(reader->readNodeGraphFromFile(layoutFile, owner));
    if (screen == nullptr) engine::logError("%s: the layout %s cannot be read", loaderName, layoutFile);
    return screen;
}

// The usual create(): construct, initialise (deleted and null when that fails), autorelease.
template <class T>
T* CreateScreen(T* screen) {
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}
