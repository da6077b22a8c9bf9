#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"

void ArtificeEvent::Initialize(std::shared_ptr<WritableGameDataAccessor> writer) {
    m_writer = std::move(writer);
    m_artifices.clear();
    for (int id = 1; id <= kArtificeCount; ++id) {
        auto card = std::make_shared<Artifice>(id);
        card->SetWriter(m_writer);
        m_artifices.push_back(std::move(card));
    }
}

void ArtificeEvent::SetGameObjectSet(const _GAMEOBJECT_SET* set) {
    for (const auto& card : m_artifices)
        card->SetGameObjectSet(set);
}

void ArtificeEvent::Destroy() {
    Clear();
    m_artifices.clear();
    m_writer.reset();
}

void ArtificeEvent::Clear() {
    ReleasePopUp();
    m_state = kIdle;
    m_replace = false;
}

bool ArtificeEvent::CheckUsable(int /*id*/, int /*time*/) const {
    return false;
}

std::shared_ptr<Artifice> ArtificeEvent::Use(int user, int id, int time) {
    if (!CheckUsable(id, time)) return nullptr;
    std::shared_ptr<Artifice> card = GetArtifice(id);
    if (card == nullptr) return nullptr;
    card->Clear();
    card->SetUser(user);
    return card;
}

std::shared_ptr<Artifice> ArtificeEvent::UseForDefence(int /*user*/, int /*time*/) {
    return nullptr;
}

bool ArtificeEvent::Obtain(int /*user*/, int /*id*/) {
    m_state = kIdle;
    return true;
}

void ArtificeEvent::ShowTakingMessage(int /*id*/, int /*user*/) {
    m_state = kHandled;
}

void ArtificeEvent::ShowReplaceQuestion(int /*newId*/, int /*heldId*/) {
    m_replace = false;
    m_state = kHandled;
}

int ArtificeEvent::Update(float /*dt*/) {
    switch (m_state) {
        case kIdle:
            return 0;
        case kHandled:
            m_state = kIdle;
            return 1;
        default:
            return 1;
    }
}

std::shared_ptr<Artifice> ArtificeEvent::GetArtifice(int id) const {
    if (id < 1 || id > static_cast<int>(m_artifices.size())) return nullptr;
    return m_artifices[static_cast<std::size_t>(id - 1)];
}
