// The tutorial's summary (popup kind 26): three timelines in a row with their texts; once the third has
// run it is finished and its close code becomes "55", but it stays open until its owner closes it.
// Layout "common/ccbi/TutorialSummary.ccbi", loader "TutorialSummary". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class Label;
}

class TutorialSummary : public PopUpBase {
public:
    static constexpr int kKind = 26;
    static constexpr int kOpenCode = 54;

    // TutorialSummary::TutorialSummaryState::State.
    struct TutorialSummaryState {
        enum State { Summary = 0, MultiText1 = 1, MultiText2 = 2 };
    };

    static TutorialSummary* create();
    ~TutorialSummary() override;
    bool init() override;
    void onExit() override;

    void SetPopUp(int state);
    bool GetIsFinish() const { return m_finished; }
    int GetTimelinesRun() const { return m_count; }
    engine::Label* GetContentLabel() const { return _contentLabel; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

private:
    TutorialSummary() : PopUpBase(kKind, kOpenCode) {}
    void RunNext();

    int m_state = 0;
    int m_count = 0;
    bool m_finished = false;
    engine::Label* _contentLabel = nullptr;
};
