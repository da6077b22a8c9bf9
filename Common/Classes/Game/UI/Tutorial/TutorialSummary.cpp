#include "Common/Classes/Game/UI/Tutorial/TutorialSummary.h"

#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

struct Step {
    const char* timeline;
    const char* text;  // null empties the label
};

const Step kSteps[3][3] = {
    {{"Tutorial_Intro", "tutorial_summury_1"},
     {"Tutorial_wow", "tutorial_summury_1"},
     {"Tutorial_Outro", nullptr}},
    {{"Tutorial_Intro", "tutorial_multi_text_01"},
     {"Tutorial_Default", "tutorial_multi_text_01"},
     {"Tutorial_Outro", nullptr}},
    {{"Tutorial_Intro", "tutorial_multi_text_02"},
     {"Tutorial_Default", "tutorial_multi_text_02"},
     {"Tutorial_Outro", nullptr}},
};
const NamedTextList kNamedTexts("TutorialSummary",
                                {"tutorial_summury_1", "tutorial_multi_text_01", "tutorial_multi_text_02"});

}  // namespace

TutorialSummary* TutorialSummary::create() {
    auto* popup = new TutorialSummary();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TutorialSummary::~TutorialSummary() {
    engine::safeRelease(_contentLabel);
}

bool TutorialSummary::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void TutorialSummary::onExit() {
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

void TutorialSummary::SetPopUp(int state) {
    m_state = state >= 0 && state <= 2 ? state : 0;
    m_count = 0;
    m_finished = false;
    RunNext();
}

void TutorialSummary::RunNext() {
    if (m_count >= 3) {
        m_finished = true;
        SetPayload(GetCloseCode());
        return;
    }
    const Step& step = kSteps[m_state][m_count];
    ++m_count;
    if (_contentLabel != nullptr)
        _contentLabel->setString(step.text != nullptr ? TextManager::Instance()->GetText(step.text) : "");
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr || !animations->runSequence(step.timeline)) {
        RunNext();
        return;
    }
    animations->setCompletedCallback([this](const std::string&) { RunNext(); });
}

bool TutorialSummary::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    return false;
}

IBoundMemberList::Members TutorialSummary::GetDeclaredMembers() const {
    return {{"_contentLabel", _contentLabel}};
}
