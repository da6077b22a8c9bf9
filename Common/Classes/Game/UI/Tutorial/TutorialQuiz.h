// The tutorial's three-answer quiz (popup kind 40): a question from the "tutorialquiz" table with its
// gold (or, for quiz 1, a cube) as the prize. A wrong answer shows the hint until the player confirms;
// then only the right answer's button stays usable. The right answer plays "Correct", then "Out", and
// the quiz hides and closes without announcing a close (its owner polls GetIsFinish). Answers are
// ignored while a timeline runs.
// Layout "common/ccbi/TutorialQuiz.ccbi", loader "TutorialQuiz". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class TutorialQuiz : public PopUpBase {
public:
    static constexpr int kKind = 40;
    static constexpr int kOpenCode = 82;

    enum State { kNotStarted = 0, kIdle = 1, kWrong = 2, kRetry = 3, kCorrect = 4, kFinished = 5 };

    static TutorialQuiz* create();
    ~TutorialQuiz() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetQuizPopUp(int quizId);
    bool GetIsFinish() const { return m_state == kFinished; }

    void onBtn_Select(engine::Ref* sender, engine::ControlEvent event);
    void onConfirm(engine::Ref* sender, engine::ControlEvent event);

    int GetState() const { return m_state; }
    bool IsBusy() const { return m_busy; }
    int GetRightAnswer() const { return m_right; }
    engine::ControlButton* GetAnswerButton(int answer) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    TutorialQuiz() : PopUpBase(kKind, kOpenCode) {}
    void Run(const std::string& timeline);
    void onTimelineEnded(const std::string& name);
    void Select(int answer);

    int m_state = kNotStarted;
    bool m_busy = false;
    int m_right = 0;
    int m_gold = 0;
    std::string m_timeline;

    engine::Label* _tQuestion = nullptr;
    engine::Label* _tGiftValue = nullptr;
    engine::Label* _tStaticGift = nullptr;
    engine::Label* _tStaticQuiz = nullptr;
    engine::Label* _tAnswer[3] = {nullptr, nullptr, nullptr};
    engine::ControlButton* _btnAnswer[3] = {nullptr, nullptr, nullptr};
    engine::Node* _nodeBonusEffect = nullptr;
    engine::Label* _tStaticCorrect = nullptr;
    engine::Node* _nodeWrong = nullptr;
    engine::Label* _tWrongMsg = nullptr;
    engine::Node* _pointNode = nullptr;
    engine::Node* _sBonusCash = nullptr;
    engine::Node* _sBonusCube = nullptr;
    engine::Node* _sIconCash = nullptr;
    engine::Node* _sIconCube = nullptr;
};
