// The match loading page: the picture and the tip it draws through the match's random source, the
// weights it draws by, the tutorial games' fixed tips, and the match loader showing it.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LoadingGame.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

namespace lobby_popup_test {
namespace {

class LoadingGameTest : public ::testing::Test {
public:
    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        GameResourceLoader::LoadInterfaceAtlases();
        engine::clearAssertionLog();
        scene_ = harness_.runScene(engine::Scene::create());
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        SystemTutorialUI::_tutorialType = ESystemTutorialType::None;
        ServiceSystem::DestroyInstance();
    }
    void TearDown() override {
        harness_.runScene(engine::Scene::create());
        SystemTutorialUI::_tutorialType = ESystemTutorialType::None;
        ServiceSystem::DestroyInstance();
        ui_test::UnloadShippedData();
    }
    // Tips of three kinds: "LORD" with weight 0, "GENERAL" with 3 and "AUTODICE" with 1; the alternative
    // weights 2, 0 and 0.
    static void BindThreeTips() {
        BindRows<LoadingTipData>("loadingtip", {{"1", "LORD", "Lords", "A lord leads.", "0", "2"},
                                                {"2", "GENERAL", "Generals", "Generals fight.", "3", "0"},
                                                {"3", "AUTODICE", "Dice", "Stop the gauge.", "1", "0"}});
    }
    LoadingGame* Show(std::vector<long> draws) {
        ScriptedDraws source(std::move(draws));
        ScopedRandomSource scoped(&source);
        LoadingGame* page = LoadingGame::Load(layer_);
        if (page == nullptr) return nullptr;
        page->SetPopUp();
        layer_->addChild(page);
        draws_ = source.taken;
        return page;
    }
    static std::string Label(LoadingGame* page, const char* member) {
        auto* label = dynamic_cast<engine::Label*>(page->GetMember(member));
        return label != nullptr ? label->getString() : "<none>";
    }
    // The tip kind whose board shows (-1 for none; -2 when more than one shows).
    static int ShownBoard(LoadingGame* page) {
        int shown = -1;
        for (int k = 0; k < LoadingGame::kBoards; ++k) {
            engine::Node* board = page->GetTipBoard(k);
            if (board == nullptr || !board->isVisible()) continue;
            shown = shown == -1 ? k : -2;
        }
        return shown;
    }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    int draws_ = 0;
};

// One draw serves both: the picture is draw % 5 (the five sample pictures), the tip's r (draw / 5) % 4 with
// the weights 0, 3 and 1.
struct DrawCase {
    long draw;
    int row;
    int board;
    const char* title;
};

TEST_F(LoadingGameTest, TheTipIsDrawnByItsWeightAndARowOfWeightZeroNeverShows) {
    BindThreeTips();
    const DrawCase cases[] = {
        {0, 2, 1, "Generals"}, {1, 2, 1, "Generals"}, {2, 2, 1, "Generals"},
        {3, 3, 5, "Dice"},     {4, 2, 1, "Generals"}, {7, 3, 5, "Dice"},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.draw);
        LoadingGame* page = Show({c.draw * 5 + 3});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(draws_, 1) << "one draw, as the transition picture it replaced took";
        EXPECT_EQ(page->GetPictureRow(), 4);
        EXPECT_EQ(page->GetTipRow(), c.row);
        EXPECT_EQ(ShownBoard(page), c.board);
        EXPECT_EQ(Label(page, "_titleLabel"), c.title);
        EXPECT_EQ(Label(page, "_titleLabel_s"), c.title);
        page->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(LoadingGame::DrawTipRow({0, 3, 1}, -1), 3) << "taken as unsigned: 0x...fff % 4 = 3";
}

TEST_F(LoadingGameTest, AGooglePlayStateDrawsByTheAlternativeWeights) {
    BindThreeTips();
    ServiceSystem::Instance()->GetAccount().userInfo.googlePlayState = 1;
    for (long draw : {0L, 1L, 5L}) {
        LoadingGame* page = Show({draw * 5});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTipRow(), 1) << draw;
        EXPECT_EQ(Label(page, "_tTips"), "A lord leads.");
        EXPECT_EQ(ShownBoard(page), 0);
    }
}

struct TutorialCase {
    int type;
    int row;  // the tip shown
};

TEST_F(LoadingGameTest, TheTutorialGamesShowTheirFixedTipAndTheOthersDraw) {
    BindThreeTips();
    const TutorialCase cases[] = {
        {0, 1},            // the first tutorial game: row 1 whatever its weight
        {43, 2},           // the second and the fourth: row 2
        {88, 2}, {79, 3},  // the third draws like an ordinary match (r = 3)
        {-1, 3}, {12, 3},  // a type of its own has no fixed tip: it draws too
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.type);
        SystemTutorialUI::_tutorialType = c.type;
        LoadingGame* page = Show({15});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTipRow(), c.row);
        EXPECT_EQ(draws_, 1);
        page->removeFromParentAndCleanup(true);
    }
}

// Every weight 0: nothing to draw, no division; the page shows its picture without a tip.
TEST_F(LoadingGameTest, WithEveryWeightZeroThePageShowsNoTipAndDividesNothing) {
    BindRows<LoadingTipData>("loadingtip", {{"1", "LORD", "Lords", "A lord leads.", "0", "0"},
                                            {"2", "GENERAL", "Generals", "Generals fight.", "0", "0"}});
    LoadingGame* page = Show({2, 9});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTipRow(), 0);
    EXPECT_EQ(ShownBoard(page), -1);
    EXPECT_FALSE(page->GetMember("_nTipBoard")->isVisible());
    EXPECT_EQ(page->GetPicture(), "loading_03.png");
    EXPECT_EQ(LoadingGame::DrawTipRow({}, 5), 0);
    EXPECT_EQ(LoadingGame::DrawTipRow({0, 0, -2}, 5), 0);
}

// The shipped page: the picture of draw % rows + 1, the boards' fixed texts, the mapping buttons off,
// every member bound and inside the screen.
TEST_F(LoadingGameTest, TheShippedPageShowsThePictureOfTheDrawAndTheBoardsTexts) {
    LoadingGame* page = Show({6, 0});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPictureRow(), 2);
    EXPECT_EQ(page->GetPicture(), "loading_02.png");
    EXPECT_TRUE(page->GetMember("_sImage")->isVisible());
    TextManager* texts = TextManager::Instance();
    EXPECT_EQ(Label(page, "_tipGrade1"), texts->GetText("text_loading_tip22"));
    EXPECT_EQ(Label(page, "_tipGrade2"), texts->GetText("text_loading_tip1"));
    EXPECT_EQ(Label(page, "_tipAutoDiceLabel3"), texts->GetText("ui_gameroom_recommenditem_name4"));
    EXPECT_EQ(Label(page, "_tipMapping2"), texts->GetText("optionui_google_login"));
    for (const char* member : {"_btnMapping1", "_btnMapping2", "_btnMapping3"})
        EXPECT_FALSE(dynamic_cast<engine::ControlButton*>(page->GetMember(member))->isEnabled()) << member;
    EXPECT_TRUE(page->GetMember("_btnMapping2")->isVisible());
    EXPECT_FALSE(page->GetMember("_btnMapping3")->isVisible());
    EXPECT_EQ(page->GetTipRow(), 1);
    EXPECT_EQ(Label(page, "_tTips"), texts->GetText("loadingtip_text_1"));
    harness_.step();
    ExpectWhole("LoadingGame", page);
}

// The match loader shows this page while the match loads, filled.
TEST_F(LoadingGameTest, TheMatchLoaderShowsTheLoadingPageFilled) {
    ScriptedDraws source({75});
    ScopedRandomSource scoped(&source);
    GameResourceLoader loader;
    loader.Initialize();
    loader.LoadResources(layer_, nullptr, 1, 0);
    auto* page = dynamic_cast<LoadingGame*>(loader.GetLoadingPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getParent(), layer_);
    EXPECT_EQ(page->GetPictureRow(), 1);
    EXPECT_EQ(page->GetTipRow(), 2) << "r = 15 of the seven tips of weight 10";
    EXPECT_EQ(source.taken, 1);
    loader.RemoveLoadingPage();
    EXPECT_EQ(loader.GetLoadingPage(), nullptr);
}

}  // namespace
}  // namespace lobby_popup_test
