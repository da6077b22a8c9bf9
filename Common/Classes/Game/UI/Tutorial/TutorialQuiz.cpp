#include "Common/Classes/Game/UI/Tutorial/TutorialQuiz.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

const NamedTextList kNamedTexts("TutorialQuiz", {"tutorial_new_text_35", "tutorial_new_text_36",
                                                 "tutorial_new_text_37", "tutorial_new_text_38"});

}  // namespace

TutorialQuiz* TutorialQuiz::create() {
    auto* popup = new TutorialQuiz();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TutorialQuiz::~TutorialQuiz() {
    engine::safeRelease(_tQuestion);
    engine::safeRelease(_tGiftValue);
    engine::safeRelease(_tStaticGift);
    engine::safeRelease(_tStaticQuiz);
    for (int i = 0; i < 3; ++i) {
        engine::safeRelease(_tAnswer[i]);
        engine::safeRelease(_btnAnswer[i]);
    }
    engine::safeRelease(_nodeBonusEffect);
    engine::safeRelease(_tStaticCorrect);
    engine::safeRelease(_nodeWrong);
    engine::safeRelease(_tWrongMsg);
    engine::safeRelease(_pointNode);
    engine::safeRelease(_sBonusCash);
    engine::safeRelease(_sBonusCube);
    engine::safeRelease(_sIconCash);
    engine::safeRelease(_sIconCube);
}

bool TutorialQuiz::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void TutorialQuiz::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    PopUpBase::onLayoutLoaded(node, animations);
}

void TutorialQuiz::onEnter() {
    PopUpBase::onEnter();
    TextManager* texts = TextManager::Instance();
    SetText(_tStaticQuiz, texts->GetText("tutorial_new_text_35"));
    SetText(_tStaticGift, texts->GetText("tutorial_new_text_36"));
    SetText(_tStaticCorrect, texts->GetText("tutorial_new_text_37"));
    SetText(_tWrongMsg, texts->GetText("tutorial_new_text_38"));
    Show(_pointNode, false);
    Show(_nodeWrong, false);
    if (m_state == kNotStarted) Run("Intro");
}

void TutorialQuiz::onExit() {
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

void TutorialQuiz::SetQuizPopUp(int quizId) {
    const auto* quizzes = DataManager::Instance()->GetTable<TutorialQuizData>("tutorialquiz");
    const _TUTORIALQUIZ_DATA* row = nullptr;
    if (quizzes != nullptr) {
        for (const auto& candidate : quizzes->GetContainer())
            if (candidate->id == quizId) row = candidate.get();
    }
    if (row == nullptr) return;
    SetText(_tQuestion, row->question);
    m_gold = row->gold;
    SetText(_tGiftValue, IntToAmountString(m_gold));
    for (int i = 0; i < 3; ++i)
        SetText(_tAnswer[i], row->answer[i]);
    m_right = row->rightAnswer;
    const bool cube = quizId == 1;
    Show(_sIconCube, cube);
    Show(_sBonusCube, cube);
    Show(_sBonusCash, !cube);
    Show(_sIconCash, !cube);
    Show(_tGiftValue, !cube);
}

engine::ControlButton* TutorialQuiz::GetAnswerButton(int answer) const {
    return answer >= 1 && answer <= 3 ? _btnAnswer[answer - 1] : nullptr;
}

void TutorialQuiz::Run(const std::string& timeline) {
    m_timeline = timeline;
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations == nullptr) {
        onTimelineEnded(timeline);
        return;
    }
    m_busy = true;
    animations->setCompletedCallback([this](const std::string& name) { onTimelineEnded(name); });
    if (!animations->runSequence(timeline)) onTimelineEnded(timeline);
}

void TutorialQuiz::onTimelineEnded(const std::string& name) {
    m_busy = false;
    if (name == "Intro") {
        if (m_state == kNotStarted) m_state = kIdle;
    } else if (name == "Correct") {
        Run("Out");
    } else if (name == "Out") {
        m_state = kFinished;
        setVisible(false);
        doCloseWithoutNoti();
    }
}

void TutorialQuiz::Select(int answer) {
    if (m_busy || m_state == kNotStarted || m_state == kCorrect || m_state == kFinished) return;
    SoundManager::Instance()->PlayEffectSound(1);
    if (answer == m_right) {
        m_state = kCorrect;
        Run("Correct");
        return;
    }
    m_state = kWrong;
    Show(_pointNode, true);
    Show(_nodeWrong, true);
}

void TutorialQuiz::onBtn_Select(engine::Ref* sender, engine::ControlEvent) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    Select(button->getTag());
}

void TutorialQuiz::onConfirm(engine::Ref*, engine::ControlEvent) {
    if (m_busy || m_state != kWrong) return;
    m_state = kRetry;
    for (int i = 0; i < 3; ++i) {
        if (_btnAnswer[i] == nullptr) continue;
        const bool right = i + 1 == m_right;
        _btnAnswer[i]->setEnabled(right);
        _btnAnswer[i]->setOpacity(right ? 255 : 64);
    }
    Show(_pointNode, false);
    Show(_nodeWrong, false);
}

bool TutorialQuiz::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tQuestion", _tQuestion);
    LAYOUT_BIND_MEMBER(this, "_tGiftValue", _tGiftValue);
    LAYOUT_BIND_MEMBER(this, "_tStaticGift", _tStaticGift);
    LAYOUT_BIND_MEMBER(this, "_tStaticQuiz", _tStaticQuiz);
    LAYOUT_BIND_MEMBER(this, "_tAnswer1", _tAnswer[0]);
    LAYOUT_BIND_MEMBER(this, "_tAnswer2", _tAnswer[1]);
    LAYOUT_BIND_MEMBER(this, "_tAnswer3", _tAnswer[2]);
    LAYOUT_BIND_MEMBER(this, "_btnAnswer1", _btnAnswer[0]);
    LAYOUT_BIND_MEMBER(this, "_btnAnswer2", _btnAnswer[1]);
    LAYOUT_BIND_MEMBER(this, "_btnAnswer3", _btnAnswer[2]);
    LAYOUT_BIND_MEMBER(this, "_nodeBonusEffect", _nodeBonusEffect);
    LAYOUT_BIND_MEMBER(this, "_tStaticCorrect", _tStaticCorrect);
    LAYOUT_BIND_MEMBER(this, "_nodeWrong", _nodeWrong);
    LAYOUT_BIND_MEMBER(this, "_tWrongMsg", _tWrongMsg);
    LAYOUT_BIND_MEMBER(this, "_pointNode", _pointNode);
    LAYOUT_BIND_MEMBER(this, "_sBonusCash", _sBonusCash);
    LAYOUT_BIND_MEMBER(this, "_sBonusCube", _sBonusCube);
    LAYOUT_BIND_MEMBER(this, "_sIconCash", _sIconCash);
    LAYOUT_BIND_MEMBER(this, "_sIconCube", _sIconCube);
    return false;
}

engine::Control::Handler TutorialQuiz::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Select", TutorialQuiz::onBtn_Select);
    LAYOUT_BIND_HANDLER(this, "onConfirm", TutorialQuiz::onConfirm);
    return {};
}

IBoundMemberList::Members TutorialQuiz::GetDeclaredMembers() const {
    return {{"_tQuestion", _tQuestion},
            {"_tGiftValue", _tGiftValue},
            {"_tStaticGift", _tStaticGift},
            {"_tStaticQuiz", _tStaticQuiz},
            {"_tAnswer1", _tAnswer[0]},
            {"_tAnswer2", _tAnswer[1]},
            {"_tAnswer3", _tAnswer[2]},
            {"_btnAnswer1", _btnAnswer[0]},
            {"_btnAnswer2", _btnAnswer[1]},
            {"_btnAnswer3", _btnAnswer[2]},
            {"_nodeBonusEffect", _nodeBonusEffect},
            {"_tStaticCorrect", _tStaticCorrect},
            {"_nodeWrong", _nodeWrong},
            {"_tWrongMsg", _tWrongMsg},
            {"_pointNode", _pointNode},
            {"_sBonusCash", _sBonusCash},
            {"_sBonusCube", _sBonusCube},
            {"_sIconCash", _sIconCash},
            {"_sIconCube", _sIconCube}};
}
