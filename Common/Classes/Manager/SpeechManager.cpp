#include "Common/Classes/Manager/SpeechManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"

SpeechManager::~SpeechManager() {
    Destroy();
}

void SpeechManager::Initialize() {
    m_nextId = 0;
}

std::string SpeechManager::LayoutName(ESpeechType::EStatus type) {
    return type == ESpeechType::Info || type == ESpeechType::Alert ? "Z_InGameTextBubble"
                                                                   : "InGameTextBubble";
}

Speech* SpeechManager::Load(ESpeechType::EStatus type) {
    if (m_layer == nullptr) {
        engine::logError("speech: no layer to show bubbles on");
        return nullptr;
    }
    const std::string file = "common/ccbi/" + LayoutName(type) + ".ccbi";
    auto cached = m_layouts.find(type);
    if (cached == m_layouts.end()) {
        ++m_layoutReads;
        std::string error;
        std::shared_ptr<const engine::LayoutDocument> document =
            engine::LayoutReader::loadDocument(file, &error);
        if (!document) {
            engine::logError("speech: the layout %s cannot be read (%s)", file.c_str(), error.c_str());
            return nullptr;
        }
        cached = m_layouts.emplace(type, std::move(document)).first;
    }
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader("Speech", SpeechLoader::loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* speech = dynamic_cast<Speech*>(reader->readNodeGraphFromDocument(
        cached->second, m_layer, engine::Director::getInstance().getWinSize(), file));
    if (speech == nullptr) engine::logError("speech: the layout %s holds no bubble", file.c_str());
    return speech;
}

int SpeechManager::Play(ESpeechType::EStatus type, const std::string& text, engine::Node* owner,
                        bool autoClose, float duration, float delay) {
    ENGINE_ASSERT_GL_THREAD();
    Speech* speech = Load(type);
    if (speech == nullptr) return -1;
    speech->retain();
    const int id = m_nextId;
    m_running[id] = speech;
    speech->SetRunningId(id);
    speech->SetOwner(owner);
    speech->SetSpeechText(text);
    speech->SetKind(type);
    m_layer->addChild(speech, kSpeechZOrder);
    speech->Start(autoClose, duration, delay);
    ++m_nextId;
    return id;
}

void SpeechManager::Update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    // Over a copy: a bubble's update may end bubbles.
    for (int id : GetRunningIds()) {
        auto it = m_running.find(id);
        if (it != m_running.end()) it->second->Update(dt);
    }
}

void SpeechManager::Remove(Speech* speech) {
    ENGINE_ASSERT_GL_THREAD();
    if (speech == nullptr) return;
    auto it = m_running.find(speech->GetRunningId());
    if (it == m_running.end() || it->second != speech) return;
    m_running.erase(it);
    speech->removeFromParentAndCleanup(true);
    speech->SetOwner(nullptr);
    speech->release();
}

void SpeechManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    std::map<int, Speech*> running;
    running.swap(m_running);
    for (auto& entry : running) {
        if (entry.second->getParent() != nullptr) entry.second->removeFromParentAndCleanup(true);
        entry.second->SetOwner(nullptr);
        entry.second->release();
    }
    m_layouts.clear();
    m_nextId = 0;
    m_layer = nullptr;
}

Speech* SpeechManager::GetRunning(int id) const {
    auto it = m_running.find(id);
    return it != m_running.end() ? it->second : nullptr;
}

std::vector<int> SpeechManager::GetRunningIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_running)
        ids.push_back(entry.first);
    return ids;
}
