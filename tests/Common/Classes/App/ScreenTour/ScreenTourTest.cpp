// The screen tour over the application launched as the host launches it: every screen of the table
// opened, drawn and listed on the index page, the same images on every run, golden images of a few
// screens, a screen made to fail marked as failed, and the rules the tour judges screens by.
// After an intended change of a screen: MORVEL_UPDATE_GOLDEN=1 ctest --test-dir build/test -L tour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/App/ScreenTour/ScreenTour.h"
#include "Common/Classes/App/ScreenTour/TourIndex.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Image.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/Testing/GoldenImage.h"
#include "Host/ApplicationFactory.h"

namespace {

namespace fs = std::filesystem;
using screen_tour::Report;
using screen_tour::Screen;
using screen_tour::ScreenResult;

// Without MORVEL_SOURCE_DIR the paths are relative, so the fixtures, golden images and
// known_faults.txt are found only when the test runs from the source root.
std::string SourceDir() {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// The result ends in a slash, so callers append a file or folder name directly.
std::string TestDir() {
    return SourceDir() + "/tests/Common/Classes/App/ScreenTour/";
}

// A folder of this test process's own under the build (people look at what the tour drew there).
fs::path OutputFolder(const std::string& name) {
    const char* build = std::getenv("MORVEL_BUILD_DIR");
    // The process id keeps test processes that run side by side from deleting each other's images:
    // "whole" in process 4711 becomes tour-test/whole-4711.
    const fs::path folder = fs::path(build != nullptr ? build : fs::temp_directory_path().string()) /
                            "tour-test" / (name + "-" + std::to_string(getpid()));
    std::error_code ec;
    // Process ids come round again, so what an older run left under this name is cleared. A folder
    // that is not there is no error. The folder is not made here: RunTour leaves that to
    // PrepareFolder, and PrepareFolderTest makes its own.
    fs::remove_all(folder, ec);
    return folder;
}

// A file that cannot be opened gives an empty string rather than a failure, so a caller has to
// check for that itself.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pointer leads into the given vector and holds only as long as that vector lives unchanged.
// An unknown name gives null.
const Screen* FindScreen(const std::vector<Screen>& screens, const std::string& name) {
    for (const Screen& screen : screens)
        if (screen.name == name) return &screen;
    return nullptr;
}

// The application launched as the host launches it (the shipped data in English, its delegate and the
// host's composition), the tour run over it, and its teardown.
void RunTour(const engine::testing::EngineHarness& harness, const std::vector<Screen>& screens,
             const fs::path& folder, Report* report, const std::string& searchFirst = "") {
    // The managers are reset before the data is loaded, so that a launch earlier in the same
    // process does not leak into this one. An ASSERT that fails below leaves only this function
    // and the calling test goes on, which is why tests compare the number of screens in the report
    // before they index it.
    AppDelegate::ResetManagers();
    std::ostringstream data;
    ASSERT_EQ(RunDataReport(harness.resourceRoot(), data, 3), 0) << data.str();
    // The extra folder is added before the application is created, so it is already among the
    // search paths when the tour opens its first layout. An empty name leaves the paths as they
    // are.
    if (!searchFirst.empty()) engine::FileUtils::getInstance().addSearchPath(searchFirst);
    std::unique_ptr<engine::Application> app = createApplication();
    // run() returns here with the application still alive, and the tour then works on that
    // launched application.
    ASSERT_EQ(app->run(), 0);
    std::string error;
    ASSERT_TRUE(screen_tour::PrepareFolder(folder.string(), &error)) << error;
    screen_tour::Options options;
    ASSERT_TRUE(screen_tour::Run(screens, folder.string(), options, report, &error)) << error;
    // The teardown happens while the caller's harness still exists. After it, only the report and
    // the files in the folder remain to be tested.
    app.reset();
}

// Faults of the shipped assets that the tour shows and that are mended elsewhere (known_faults.txt).
struct KnownFault {
    // Compared with the screen's name as a whole.
    std::string screen;
    // Looked for anywhere inside a problem's text, so a part of the message is enough.
    std::string text;
    // Counted from 1, to point at the entry when it no longer applies.
    int line = 0;
};

// Each entry is a screen name, blanks, then the text up to the end of the line: "play  no such
// image" gives the screen "play" and the text "no such image". A file that cannot be read gives an
// empty list, and then every problem of the tour counts as unlisted.
std::vector<KnownFault> ReadKnownFaults() {
    std::vector<KnownFault> faults;
    std::ifstream in(TestDir() + "known_faults.txt");
    std::string line;
    // The number rises for comments and empty lines too, so it agrees with what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find_first_of(" \t");
        // With no blank in the line the result is npos as well, so the one check below catches
        // both "play" alone and "play" followed by nothing but blanks.
        const std::size_t text = space == std::string::npos ? space : line.find_first_not_of(" \t", space);
        if (text == std::string::npos) {
            // A malformed line fails the test without ending the reading, so the entries after it
            // still count.
            ADD_FAILURE() << "known_faults.txt line " << number << " is not SCREEN TEXT: " << line;
            continue;
        }
        faults.push_back({line.substr(0, space), line.substr(text), number});
    }
    return faults;
}

// ---------------------------------------------------------------------------------------------------
// The whole tour, run once for the tests of what it drew (each test process runs it again).

class WholeTourTest : public ::testing::Test {
protected:
    // The harness is local and gone before the first test starts; the tests read only the report
    // and the image files, which outlive it.
    static void SetUpTestSuite() {
        // Made before the tour runs, so the tests find a report, if an empty one, even when the
        // launch fails.
        s_first = std::make_unique<Report>();
        s_folder = OutputFolder("whole");
        engine::testing::EngineHarness harness;
        RunTour(harness, screen_tour::Screens(), s_folder, s_first.get());
    }
    static void TearDownTestSuite() {
        s_first.reset();
        // What a failing run drew stays to be looked at.
        if (!::testing::UnitTest::GetInstance()->current_test_suite()->Passed()) return;
        // An error while deleting is dropped, since it says nothing about the screens.
        std::error_code ec;
        fs::remove_all(s_folder, ec);
    }

    static inline std::unique_ptr<Report> s_first;
    static inline fs::path s_folder;
};

// The check goes both ways: a problem must match an entry of known_faults.txt, and an entry must
// match some problem. The list can therefore neither hide a new fault nor keep a mended one.
TEST_F(WholeTourTest, EveryScreenOpensCleanlyButForTheKnownFaultsOfTheSampleAssets) {
    const std::vector<Screen>& screens = screen_tour::Screens();
    // A tour that stopped early would have fewer problems to show, so the number of screens is
    // settled first.
    ASSERT_EQ(s_first->screens.size(), screens.size());
    const std::vector<KnownFault> known = ReadKnownFaults();
    // Runs parallel to known: seen[k] tells whether entry k matched a problem.
    std::vector<bool> seen(known.size(), false);
    for (const ScreenResult& screen : s_first->screens) {
        for (const std::string& problem : screen.problems) {
            bool listed = false;
            // The loop does not stop at the first match. When two entries fit the same problem
            // both are marked as seen; otherwise the second would be reported below as mended.
            for (std::size_t k = 0; k < known.size(); ++k) {
                if (known[k].screen != screen.name || problem.find(known[k].text) == std::string::npos)
                    continue;
                listed = true;
                seen[k] = true;
            }
            EXPECT_TRUE(listed) << screen.name << " did not open cleanly: " << problem;
        }
        // A screen without problems opened cleanly, and one with problems did not.
        EXPECT_EQ(screen.clean, screen.problems.empty()) << screen.name;
    }
    for (std::size_t k = 0; k < known.size(); ++k) {
        EXPECT_TRUE(seen[k]) << "known_faults.txt line " << known[k].line << " (" << known[k].screen << " "
                             << known[k].text << ") no longer occurs: the fault was mended, remove its line";
    }
}

TEST_F(WholeTourTest, EveryScreenIsDrawnAtTheDesignResolutionAndListedOnTheIndexPage) {
    const std::string index = ReadFile(s_folder / "index.html");
    ASSERT_FALSE(index.empty());
    int failed = 0;
    for (const ScreenResult& screen : s_first->screens) {
        SCOPED_TRACE(screen.name);
        // The image's name is relative to the folder, so the index page can refer to it and the
        // folder can be moved as a whole.
        ASSERT_EQ(screen.image, screen.name + ".png");
        engine::Image image;
        ASSERT_TRUE(engine::loadPngFile((s_folder / screen.image).string(), image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        // Something is drawn: not one colour all over (an empty container draws its scene's black).
        const bool oneColour = std::all_of(image.pixels.begin(), image.pixels.end(),
                                           [&image](std::uint32_t p) { return p == image.pixels.front(); });
        // A screen whose note says that it holds no screen yet may be one plain colour; its size
        // and its card are checked all the same.
        if (screen.note.find("holds no screen yet") == std::string::npos) {
            EXPECT_FALSE(oneColour);
        }

        // Its card: the anchor, the image, the name, the kind, the layout file, the verdict.
        const std::size_t card =
            index.find("<div class=\"screen" + std::string(screen.clean ? "" : " failed") + "\" id=\"" +
                       screen.name + "\">");
        ASSERT_NE(card, std::string::npos);
        // The card is cut out of the page up to the opening of the next one, or to the end of the
        // page for the last, so that a name or verdict in a neighbour's card cannot satisfy the
        // checks below.
        const std::size_t end = index.find("</div>\n<div class=\"screen", card + 1);
        const std::string text =
            index.substr(card, end == std::string::npos ? std::string::npos : end - card);
        EXPECT_NE(text.find("<img src=\"" + screen.image + "\""), std::string::npos);
        EXPECT_NE(text.find("<h2>" + screen.name + "</h2>"), std::string::npos);
        EXPECT_NE(text.find(std::string("<td>kind</td><td>") + screen_tour::KindName(screen.kind) + "</td>"),
                  std::string::npos);
        EXPECT_NE(text.find("<td>layout</td><td>" + screen.layoutFile + "</td>"), std::string::npos);
        EXPECT_NE(text.find(screen.clean ? ">cleanly<" : ">FAILED<"), std::string::npos);
        // Each problem: the tour's own findings listed, the faults of the log marked among its lines.
        for (const std::string& problem : screen.problems) {
            // A problem that is also a log line is expected as a marked line of the log, any other
            // as a list item. Both are compared in escaped form, because that is how the page
            // holds them.
            const bool logged = std::find(screen.log.begin(), screen.log.end(), problem) != screen.log.end();
            const std::string shown =
                logged ? "<span class=\"fault\">" + screen_tour::EscapeHtml(problem) + "</span>"
                       : "<li>" + screen_tour::EscapeHtml(problem) + "</li>";
            EXPECT_NE(text.find(shown), std::string::npos) << problem;
        }
        failed += screen.clean ? 0 : 1;
    }
    // The totals are built from the verdicts counted above: with 40 screens of which 2 failed, the
    // page must say "40 screens: 38 opened cleanly, 2 did not."
    EXPECT_NE(index.find(std::to_string(s_first->screens.size()) +
                         " screens: " + std::to_string(s_first->screens.size() - failed) +
                         " opened cleanly, " + std::to_string(failed) + " did not."),
              std::string::npos);
}

TEST_F(WholeTourTest, TheSameTourDrawsTheSameImagesAgain) {
    // The second tour gets a folder of its own, as PrepareFolder and the drawing would otherwise
    // work on the images it is compared with.
    const fs::path again = OutputFolder("again");
    Report second;
    {
        engine::testing::EngineHarness harness;
        RunTour(harness, screen_tour::Screens(), again, &second);
    }
    ASSERT_EQ(second.screens.size(), s_first->screens.size());
    for (std::size_t i = 0; i < s_first->screens.size(); ++i) {
        const ScreenResult& first = s_first->screens[i];
        SCOPED_TRACE(first.name);
        // The problems must be the same in the same order, not just equal in number.
        EXPECT_EQ(second.screens[i].problems, first.problems);
        engine::Image a;
        engine::Image b;
        ASSERT_TRUE(engine::loadPngFile((s_folder / first.image).string(), a));
        ASSERT_TRUE(engine::loadPngFile((again / first.image).string(), b));
        // Not one pixel may differ. A screen that draws by the real clock or by unseeded chance
        // fails here, and its golden image could not be relied on either.
        EXPECT_EQ(engine::testing::countDifferingPixels(a, b, 0), 0);
    }
    // After a failure the second set stays beside the first, so the two can be compared by eye.
    if (!HasFailure()) fs::remove_all(again);
}

// A scene, the match, popups of the factory filled as the match fills them, the result screens.
TEST_F(WholeTourTest, TheImagesOfTheScreensWithGoldenImagesEqualThem) {
    for (const char* name : {"login_startup", "scenario_intro", "play", "winning_condition", "fortress_pay",
                             "casino", "game_result_single_won", "result_rank_up"}) {
        SCOPED_TRACE(name);
        engine::Image image;
        // An image that cannot be loaded ends the test, while one that differs from its golden
        // image is only noted and the remaining names are still compared.
        ASSERT_TRUE(engine::loadPngFile((s_folder / (std::string(name) + ".png")).string(), image));
        const engine::testing::GoldenResult result =
            engine::testing::compareWithGolden(image, TestDir() + "golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
}

// ---------------------------------------------------------------------------------------------------
// A screen made to fail: a layout with a node nobody takes (and without the one the screen needs).

TEST(ScreenTourFaultTest, AScreenWhoseLayoutNamesANodeThatDoesNotExistIsMarkedAndFailsTheTour) {
    engine::testing::EngineHarness harness;
    // alert_text is the screen to be broken; fortress_pay runs after it in the same launch to show
    // that the fault does not spread.
    const Screen* alert = FindScreen(screen_tour::Screens(), "alert_text");
    const Screen* fortress = FindScreen(screen_tour::Screens(), "fortress_pay");
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(fortress, nullptr);
    const fs::path folder = OutputFolder("fault");
    Report report;
    // The rows are copied in this order, which is also the order of the report: index 0 is the
    // broken screen, index 1 the sound one. The fixtures folder supplies the faulty layout.
    RunTour(harness, {*alert, *fortress}, folder, &report, TestDir() + "fixtures/");
    ASSERT_EQ(report.screens.size(), 2u);

    const ScreenResult& broken = report.screens[0];
    EXPECT_FALSE(broken.clean);
    EXPECT_EQ(report.Failed(), std::vector<std::string>{"alert_text"});
    // Joined into one text so that a finding may stand in any of the problems, and a failed check
    // prints them all.
    const std::string joined = [&] {
        std::string all;
        for (const std::string& problem : broken.problems)
            all += problem + "\n";
        return all;
    }();
    EXPECT_NE(joined.find("assertion: "), std::string::npos) << joined;
    EXPECT_NE(joined.find("_contentText"), std::string::npos) << "the node nobody takes\n" << joined;
    EXPECT_NE(joined.find("its member _contentLabel is not in its layout"), std::string::npos) << joined;
    // Its log lines are kept with it, and the other screen is untouched by them.
    EXPECT_FALSE(broken.log.empty());
    // The message is evaluated only when the check fails, so front() is not called on the empty
    // problem list of a clean screen.
    EXPECT_TRUE(report.screens[1].clean) << report.screens[1].problems.front();

    const std::string index = ReadFile(folder / "index.html");
    // The position of the failed card is the start of the searches for its details below, so
    // nothing that stands before it on the page can match.
    const std::size_t card = index.find("<div class=\"screen failed\" id=\"alert_text\">");
    ASSERT_NE(card, std::string::npos) << index;
    EXPECT_NE(index.find("2 screens: 1 opened cleanly, 1 did not."), std::string::npos);
    EXPECT_NE(index.find("<details open><summary>", card), std::string::npos) << "the log lines beside it";
    for (const std::string& line : broken.log)
        EXPECT_NE(index.find(screen_tour::EscapeHtml(line), card), std::string::npos) << line;
    EXPECT_NE(index.find("<li>its member _contentLabel is not in its layout</li>", card), std::string::npos);
    EXPECT_NE(index.find("<div class=\"screen\" id=\"fortress_pay\">"), std::string::npos);
    if (!HasFailure()) fs::remove_all(folder);
}

// ---------------------------------------------------------------------------------------------------
// The table.

TEST(ScreenTourTableTest, EveryFactoryKindIsInTheTourAndEveryRowIsWellFormed) {
    const std::vector<Screen>& screens = screen_tour::Screens();
    std::set<int> kinds;
    std::set<std::string> names;
    // The name becomes both the image's file name and the anchor on the index page, so it is held
    // to characters that need no escaping in either.
    const std::regex name("[a-z0-9_]+");
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        EXPECT_TRUE(std::regex_match(screen.name, name));
        // insert() reports false for a name already there. Two rows of one name would write the
        // same PNG and share an anchor.
        EXPECT_TRUE(names.insert(screen.name).second) << "two rows of one name";
        EXPECT_TRUE(screen.open != nullptr);
        // rfind() with position 0 tests for a prefix: it can match only at the very start.
        EXPECT_EQ(screen.layoutFile.rfind("common/ccbi/", 0), 0u) << screen.layoutFile;
        EXPECT_GE(screen.settleSeconds, 0.0f);
        // A factoryKind of 0 marks a row that stands for no kind of the factory, so there is
        // nothing to look up.
        if (screen.factoryKind != 0) {
            kinds.insert(screen.factoryKind);
            const PopUpManager::Kind* kind = PopUpManager::Find(screen.factoryKind);
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(screen.kind, screen_tour::Kind::PopUp);
            // Only the beginning has to agree: a row may add further text after the factory's
            // file, but may not name another file first.
            EXPECT_EQ(screen.layoutFile.rfind(kind->layoutFile, 0), 0u) << "the factory's own file";
        }
    }
    // The opposite direction: the factory's list is walked and looked up in the set. Several rows
    // may fill one kind and the count is still 1.
    for (const PopUpManager::Kind& kind : PopUpManager::Kinds())
        EXPECT_EQ(kinds.count(kind.type), 1u) << "the factory's kind " << kind.type << " is not in the tour";
    // Every kind of screen is there.
    for (screen_tour::Kind kind :
         {screen_tour::Kind::Scene, screen_tour::Kind::Page, screen_tour::Kind::PopUp}) {
        int rows = 0;
        for (const Screen& screen : screens)
            rows += screen.kind == kind ? 1 : 0;
        EXPECT_GT(rows, 0) << screen_tour::KindName(kind);
    }
}

TEST(ScreenTourTableTest, EveryFactoryKindHasARowThatFillsIt) {
    // A kind without a row is still in the tour, opened bare (named popup_<kind>_<class>); a person
    // judges a popup better with the sample data its row gives it.
    for (const Screen& screen : screen_tour::Screens())
        EXPECT_NE(screen.name.rfind("popup_", 0), 0u) << screen.name << ": write its row in TourScreens.cpp";
}

// ---------------------------------------------------------------------------------------------------
// The rules.

TEST(ScreenTourRulesTest, AStandInIsTheKeyOrARunOfItsWords) {
    struct Case {
        const char* key;
        const char* text;
        bool standIn;
    };
    // A run may leave out words at either end: "N Change General" lacks "tutorial", "title" and
    // "1". Capitals split a key, and a closing full stop does not matter. A single word of a
    // longer key is not enough ("Yes"), nor is part of a word ("Strength" for Str) or a different
    // split ("Absolute defence"). A one-word key counts only when the text equals it exactly, so
    // "Cancel" for "cancel" is a real text.
    const Case cases[] = {
        {"TwoButtonPopUp_title", "Two Button Pop Up title", true},
        {"ui_notice_versioninfo_connect_retry", "Versioninfo connect retry.", true},
        {"tutorial_title_n_change_general_1", "N Change General", true},
        {"ui_text_btn_yes", "Ui text btn yes", true},
        {"ui_text_btnok", "ui_text_btnok", true},
        {"Cancel", "Cancel", true},
        {"ui_text_btnok", "OK", false},
        {"cancel", "Cancel", false},
        {"artifice_name_absolutedefence", "Absolute defence", false},
        {"BattleSelectPopUp_Str", "Strength", false},
        {"ui_text_btn_yes", "Yes", false},
        {"notice_board_load_fail", "The board of this match could not be loaded.", false},
        {"popup_casino_bonus", "", false},
        {"ui_scenario_text", "Stage ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_tour::IsStandIn(c.key, c.text), c.standIn) << c.key << " = \"" << c.text << "\"";
}

TEST(ScreenTourRulesTest, TheIndexPageEscapesWhatTheScreensGave) {
    // The report is filled by hand, so the page is tested without a launch. Its image name stays
    // empty, which is what makes the page say "not drawn".
    Report report;
    ScreenResult screen;
    screen.name = "odd";
    screen.kind = screen_tour::Kind::Page;
    screen.layoutFile = "common/ccbi/Odd.ccbi";
    // This problem is not among the log lines, so it has to appear as a list item, with quotes,
    // angle brackets and ampersand all escaped.
    screen.problems = {"shows \"<b>&</b>\""};
    screen.log = {"warning: <script>x</script>"};
    screen.clean = false;
    report.screens.push_back(screen);
    const std::string page = screen_tour::IndexPage(report);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("warning: &lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("<li>shows &quot;&lt;b&gt;&amp;&lt;/b&gt;&quot;</li>"), std::string::npos);
    EXPECT_NE(page.find("<div class=\"missing\">not drawn</div>"), std::string::npos) << "no image";
    // The sentence has no singular form, so one screen gives "1 screens".
    EXPECT_NE(page.find("1 screens: 0 opened cleanly, 1 did not."), std::string::npos);
}

class PrepareFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = OutputFolder("folders");
        // The tests place files and folders straight into the root, and OutputFolder only gives
        // its path.
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        // Without write permission the owner cannot remove what a folder holds, so the permissions
        // are given back before the deletion. In a test that made no such folder the error is
        // simply dropped.
        fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
    }
    // Lists everything below the folder, with paths relative to root_ rather than to the folder
    // given. They are sorted because a directory is walked in no fixed order.
    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), root_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root_;
};

TEST_F(PrepareFolderTest, AFolderIsMadeAndLeftEmpty) {
    const fs::path here = fs::current_path();
    // The working directory belongs to the whole process. The check before it is put back is an
    // EXPECT, so a failure cannot skip the way back and leave later tests in a folder that gets
    // deleted.
    fs::current_path(root_);
    std::string error;
    EXPECT_TRUE(screen_tour::PrepareFolder("relative", &error)) << error;
    fs::current_path(here);
    EXPECT_TRUE(fs::is_directory(root_ / "relative"));
    // remove() takes a folder only when it is empty and throws otherwise, so this line also shows
    // that PrepareFolder left nothing inside.
    fs::remove(root_ / "relative");
    EXPECT_TRUE(screen_tour::PrepareFolder((root_ / "new" / "tour").string(), &error)) << error;
    // Missing parents are made as well, and no trial file stays behind.
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"new", "new/tour"}));
    EXPECT_TRUE(screen_tour::PrepareFolder((root_ / "new" / "tour").string(), &error)) << "an existing one";
    // A closing slash names the same folder: it must neither fail nor add an entry, whether the
    // folder exists already or, as with "slash", has yet to be made.
    EXPECT_TRUE(screen_tour::PrepareFolder((root_ / "new" / "tour").string() + "/", &error)) << error;
    EXPECT_TRUE(screen_tour::PrepareFolder((root_ / "slash").string() + "/", &error)) << error;
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"new", "new/tour", "slash"}));
}

TEST_F(PrepareFolderTest, AFolderThatCannotBeWrittenIsRefusedWithTheReasonAndNothingIsWritten) {
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the cases use it.
    std::ofstream(root_ / "a-file") << "x";
    struct Case {
        std::string folder;
        const char* reason;
    };
    std::vector<Case> cases = {
        {(root_ / "a-file").string(), "it is not a folder"},
        {(root_ / "a-file" / "tour").string(), "Not a directory"},
        {"", "no folder named"},
    };
    fs::create_directories(root_ / "locked");
    // Reading and entering stay allowed because Entries() walks into this folder at the end; only
    // creating something in it is refused.
    fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not stop the superuser.
    const bool locked = !std::ofstream(root_ / "locked" / "probe");
    std::error_code ec;
    // Where permissions do not hold, the probe was really created and would show up in the final
    // listing. Where they do, there is nothing to remove and the error is ignored.
    fs::remove(root_ / "locked" / "probe", ec);
    if (locked) cases.push_back({(root_ / "locked" / "tour").string(), "Permission denied"});
    // Here the parent is missing too, so the refusal already comes when "deeper" is to be made.
    if (locked) cases.push_back({(root_ / "locked" / "deeper" / "tour").string(), "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string error;
        EXPECT_FALSE(screen_tour::PrepareFolder(c.folder, &error));
        // The message repeats the folder as it was given, so the unnamed one yields "cannot write
        // the tour to : " followed by its reason.
        EXPECT_NE(error.find("cannot write the tour to " + c.folder + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Just the two entries this test made itself: a refused call leaves no half-made parent folder
    // behind.
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"a-file", "locked"}));
}

}  // namespace
