// The scenario intro from its shipped layout: the scenario's number, description and intro animation,
// the skip label turning to start once the intro has played, and one start of the scenario match by the
// skip button or the back key (not while a system message is up).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioIntro.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"

namespace {

using ui_test::ScreenTest;

class IntroTest : public ScreenTest {
protected:
    // The system message flag is static and outlives the test, so it is reset here even when an
    // assertion ended the test early. The intro is detached before the base class takes down the
    // screen, and the null check covers a test in which loading failed.
    void TearDown() override {
        NoticePopUpUI::isExistSystemMessage = false;
        if (intro_ != nullptr) intro_->removeFromParent();
        ScreenTest::TearDown();
    }
    void Open(int scenario) {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        // The loader has to be registered before the file is read: the reader creates nodes
        // through this library, and the cast below succeeds only if the root was made by this
        // factory.
        library->registerLoader(SelectScenarioIntro::kLoaderName,
                                [] { return static_cast<engine::Node*>(SelectScenarioIntro::create()); });
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        intro_ = dynamic_cast<SelectScenarioIntro*>(
            reader->readNodeGraphFromFile("common/ccbi/SelectScenarioIntro.ccbi", layer_));
        ASSERT_NE(intro_, nullptr);
        // The scenario is set before the node joins the layer, and one frame runs afterwards, so
        // tests look at an intro that already knows its number and has been through a tick.
        intro_->SetScenarioId(scenario);
        layer_->addChild(intro_);
        harness_.step();
    }
    // Gives null both when the table is missing and when no row has the id. The table keeps
    // ownership of the row.
    static const _SINGLESCENARIO_DATA* Row(int id) {
        const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
        if (stages == nullptr) return nullptr;
        for (const auto& row : stages->GetContainer())
            if (row->id == id) return row.get();
        return nullptr;
    }
    // Expected texts are looked up by key, so the tests do not depend on the wording in the text
    // table.
    static std::string Text(const char* key) { return TextManager::Instance()->GetText(key); }

    SelectScenarioIntro* intro_ = nullptr;
};

TEST_F(IntroTest, ShowsTheScenarioAndOffersTheStartOnceTheIntroHasPlayed) {
    const _SINGLESCENARIO_DATA* row = Row(1);
    ASSERT_NE(row, nullptr);
    Open(1);
    EXPECT_EQ(intro_->GetNumberLabel()->getString(), Text("ui_scenario_text") + "1");
    EXPECT_EQ(intro_->GetDescriptionLabel()->getString(), "\"" + row->description + "\"");
    // The row keeps the animation's index as text. Exactly one node may be visible, the one at
    // that index; atoi turns text that is not a number into 0, which would expect the first node.
    const int animation = std::atoi(row->text42.c_str());
    for (int k = 0; k < SelectScenarioIntro::kAnimations; ++k) {
        ASSERT_NE(intro_->GetAnimationNode(k), nullptr) << k;
        EXPECT_EQ(intro_->GetAnimationNode(k)->isVisible(), k == animation) << k;
    }
    EXPECT_EQ(intro_->GetSkipLabel()->getString(), Text("ui_text_btnskip"));
    // The length is read from the layout's own timeline, so a retimed animation needs no change
    // here; the extra 0.2 seconds carries the clock past its end.
    const double length =
        engine::LayoutAnimationManager::fromNode(intro_)->getSequenceLength("Scenario_Animation");
    harness_.stepSeconds(length + 0.2);
    EXPECT_EQ(intro_->GetSkipLabel()->getString(), Text("ui_text_btnstart"));
    // The end of the animation changes only the label; the match still waits for a press.
    EXPECT_TRUE(flow_.calls.empty()) << "nothing starts by itself";
}

TEST_F(IntroTest, TheSkipButtonStartsTheScenarioMatchOnce) {
    Open(2);
    // The event is sent straight to the button, twice, and the back key follows: three attempts in
    // all. A second start would append its calls to the recorded list and break the exact
    // comparison.
    intro_->GetSkipButton()->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    intro_->GetSkipButton()->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    harness_.backKey();
    // The second number is the scenario's id: 2 here, and 1 in the back key test, which opens
    // scenario 1.
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ReadyGame 1 2 -1", "ChangeScene 2 tip"}));
    EXPECT_TRUE(intro_->IsStarted());
}

TEST_F(IntroTest, TheBackKeyStartsItUnlessASystemMessageIsUp) {
    Open(1);
    NoticePopUpUI::isExistSystemMessage = true;
    // The blocked press must not use up the single start: the same intro still starts once the
    // flag is down.
    intro_->keyBackClicked();
    EXPECT_TRUE(flow_.calls.empty());
    NoticePopUpUI::isExistSystemMessage = false;
    intro_->keyBackClicked();
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ReadyGame 1 1 -1", "ChangeScene 2 tip"}));
}

}  // namespace
