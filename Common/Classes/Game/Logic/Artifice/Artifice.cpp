#include "Common/Classes/Game/Logic/Artifice/Artifice.h"

void Artifice::Clear() {
    m_state = kIdle;
    m_answer = 2;
    m_user = 0;
    m_target = 0;
    m_elapsed = 0.0f;
    m_enabled = true;
    m_limitTarget = 0;
    m_chooseDone = false;
}

void Artifice::ShowDescription() {
    m_state = kDone;
}

void Artifice::ShowSpeech() {
    ShowDescription();
}

void Artifice::Update(float dt) {
    if (m_state != kInvoking) return;
    m_elapsed += dt;
    if (m_elapsed >= GetInvokeTime()) m_state = kDone;
}

int Artifice::WaitAction(bool /*local*/) {
    m_state = kDone;
    return 0;
}

void Artifice::Invoke() {
    m_state = kDone;
}

void Artifice::Cancel() {
    m_state = kDone;
}

void Artifice::UpdateFromReplyData(EReply::Type /*kind*/, IReplyData* /*reply*/) {}

void Artifice::ShowQuestion(const std::string& /*text*/, int /*id*/) {
    m_state = kDone;
}
