// The match's screens as a player sees them. A real match of the sample data is loaded by the session
// (its board, pieces, HUD and dice board; no rules, so that nothing moves on its own), then every popup
// kind and HUD element the match uses is opened the way the rules and the HUD open it (the popup
// factory's placement, the HUD's own calls), on the session's play layer, and watched for the whole of
// its opening: every named node that shows something must lie inside the 800 x 480 design screen and
// every label's laid-out text inside the box it is laid in. Each popup is also drawn where it is placed,
// over the match, and compared with its golden image (tests/Engine/Render/golden/screens/).
// After an intended change of the art or the layouts: MORVEL_UPDATE_GOLDEN=1 ctest -L render, then look
// at every image written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchUI.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Base/Image.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Font.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/Testing/GoldenImage.h"

namespace {

constexpr float kScreenW = 800.0f;
constexpr float kScreenH = 480.0f;
constexpr float kSlack = 1.0f;  // antialiased edges may reach half a point past the screen
constexpr int kStage = 3;       // the sample stage with four seats

// ---- what a node shows, and where

// A node that puts something on the screen: a picture with a frame, a text, a coloured layer, a button.
bool ShowsSomething(const engine::Node* node) {
    if (node->getDisplayedOpacity() == 0) return false;
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return !label->getString().empty();
    if (auto* nine = dynamic_cast<const engine::Scale9Sprite*>(node))
        return nine->getSpriteFrame() != nullptr;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        return sprite->getTexture() != nullptr && sprite->getContentSize().width > 0;
    if (dynamic_cast<const engine::LayerColor*>(node) != nullptr) return true;
    return dynamic_cast<const engine::ControlButton*>(node) != nullptr;
}

engine::Rect WorldBox(const engine::Node* node, const engine::Rect& local) {
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace(engine::Vec2(local.getMinX(), local.getMinY())),
        node->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMinY())),
        node->convertToWorldSpace(engine::Vec2(local.getMinX(), local.getMaxY())),
        node->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool InsideScreen(const engine::Rect& box) {
    return box.getMinX() >= -kSlack && box.getMinY() >= -kSlack && box.getMaxX() <= kScreenW + kSlack &&
           box.getMaxY() <= kScreenH + kSlack;
}

std::string Describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << std::lround(r.getMinX()) << ", " << std::lround(r.getMinY()) << ")-("
        << std::lround(r.getMaxX()) << ", " << std::lround(r.getMaxY()) << ")";
    return out.str();
}

// The laid-out text's extent in the label's box (points from the box's top-left corner, y down).
struct TextExtent {
    float left = 0, right = 0, top = 0, bottom = 0;
};

TextExtent Extent(const engine::Label& label) {
    TextExtent e;
    const auto& glyphs = label.getGlyphs();
    const engine::FontFace* face = label.getFontFace().get();
    if (glyphs.empty()) return e;
    e.left = glyphs.front().x;
    e.right = e.left;
    float firstBaseline = glyphs.front().y, lastBaseline = glyphs.front().y;
    for (const engine::LabelGlyph& g : glyphs) {
        const float advance = face != nullptr ? face->advance(g.glyph, label.getFontSize()) : 0.0f;
        e.left = std::min(e.left, g.x);
        e.right = std::max(e.right, g.x + advance);
        firstBaseline = std::min(firstBaseline, g.y);
        lastBaseline = std::max(lastBaseline, g.y);
    }
    const float ascent = face != nullptr ? face->ascender(label.getFontSize()) : label.getFontSize() * 0.8f;
    e.top = firstBaseline - ascent;
    e.bottom = lastBaseline - ascent + label.getLineHeight();
    return e;
}

// What is wrong with one shown node: off the screen, or a text that does not fit its box.
void CheckNode(const engine::Node* node, const std::string& path, std::vector<std::string>* faults) {
    const engine::Size size = node->getContentSize();
    const engine::Rect box = WorldBox(node, engine::Rect(0, 0, size.width, size.height));
    if (!InsideScreen(box)) faults->push_back(path + " lies outside the screen: " + Describe(box));
    const auto* label = dynamic_cast<const engine::Label*>(node);
    if (label == nullptr) return;
    const engine::Size dims = label->getDimensions();
    if (dims.width <= 0 || dims.height <= 0) {
        faults->push_back(path + " \"" + label->getString() + "\" has no box to be laid in");
        return;
    }
    const TextExtent e = Extent(*label);
    const float slack = 0.5f;
    if (e.left < -slack || e.right > dims.width + slack || e.top < -slack - 2.0f ||
        e.bottom > dims.height + slack + 2.0f) {
        std::ostringstream out;
        out << path << " \"" << label->getString() << "\" (" << label->getFontSize() << " pt) needs "
            << std::lround(e.right - e.left) << " x " << std::lround(e.bottom - e.top) << " of its "
            << std::lround(dims.width) << " x " << std::lround(dims.height) << " box";
        faults->push_back(out.str());
    }
}

void CheckButtonTitle(const engine::ControlButton* button, const std::string& path,
                      std::vector<std::string>* faults) {
    const engine::Label* title = button->getTitleLabel();
    if (title == nullptr || title->getString().empty() || !title->isVisible()) return;
    const TextExtent e = Extent(*title);
    const float room = button->getContentSize().width - 8.0f;
    if (e.right - e.left > room)
        faults->push_back(path + " title \"" + title->getString() + "\" is wider than its button");
}

// Every named, shown node under root that shows something.
void Walk(const engine::Node* node, const std::string& path, std::vector<std::string>* faults) {
    if (!node->isVisible()) return;
    const std::string here = node->getName().empty() ? path : path + "/" + node->getName();
    if (!node->getName().empty() && ShowsSomething(node)) CheckNode(node, here, faults);
    if (auto* button = dynamic_cast<const engine::ControlButton*>(node))
        CheckButtonTitle(button, here, faults);
    for (const engine::Node* child : node->getChildren())
        Walk(child, here, faults);
}

std::string GoldenPath(const std::string& name) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/tests/Engine/Render/golden/screens/" + name +
           ".png";
}

// ---- the fixture: a real match, loaded, without rules

class MatchScreensTest : public match_test::MatchAppTest {
protected:
    void SetUp() override {
        MatchAppTest::SetUp();
        if (HasFatalFailure()) return;
        random_ = std::make_unique<SeededMatchRandom>(7);
        scopedRandom_ = std::make_unique<ScopedRandomSource>(random_.get());
        GameManager& session = *GameManager::Instance();
        session.SetRulesFactory([](int, _GAMEOBJECT_SET*) { return std::shared_ptr<GameLogicBase>(); });
        engine::Director& director = engine::Director::getInstance();
        if (director.getRunningScene() == nullptr) harness_.step();
        session.ReadyGame(GameManager::EGameType::Scenario, kStage, -1);
        session.ChangeScene(NEXT_SCENE_PLAY, true);
        for (int frame = 0; frame < 45 * 30 && !(session.IsResourceLoaded() && session.GetPlayLayer());
             ++frame)
            harness_.step();
        ASSERT_TRUE(session.IsResourceLoaded()) << "the match did not load";
        // The rules would start the match by showing the board from above.
        session.GetObjectSet()->Camera().MoveToTop(0.0f);
        harness_.stepSeconds(3.0);  // the HUD's fade-in
        layer_ = session.GetPlayLayer();
        ASSERT_NE(layer_, nullptr);
        hud_ = dynamic_cast<InGameUI*>(session.GetObjectSet()->inGameUI != nullptr
                                           ? session.GetObjectSet()->inGameUI->GetNode()
                                           : nullptr);
        ASSERT_NE(hud_, nullptr);
        ui_ = std::make_unique<SingleMatchUI>([] { return GameManager::Instance()->GetPlayLayer(); },
                                              [] { return GameManager::Instance()->GetObjectSet(); },
                                              [] { return false; });
        match_ = session.GetPlayingData();
        ASSERT_NE(match_, nullptr);
    }
    void TearDown() override {
        ui_.reset();
        GameManager& session = *GameManager::Instance();
        if (session.GetGameType() != GameManager::EGameType::None) session.EndGame();
        session.SetRulesFactory(nullptr);
        scopedRandom_.reset();
        MatchAppTest::TearDown();
    }

    // The faults of every shown node over the play layer (the HUD, the dice board, the popups).
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const engine::Node* child : layer_->getChildren()) {
            if (child == GameManager::Instance()->GetObjectSet()->mapLayer) continue;  // the board
            Walk(child, "", &faults);
        }
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        return faults;
    }

    // Steps `seconds` of game time, checking every tenth of a second; the faults seen, once each.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        const int steps = static_cast<int>(std::lround(seconds * 10));
        for (int i = 0; i < steps; ++i) {
            harness_.stepSeconds(0.1);
            for (const std::string& f : Faults())
                if (std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
        }
        return seen;
    }

    bool MatchesGolden(const std::string& name) {
        engine::Image image;
        if (!engine::testing::renderCurrentFrame(image)) return false;
        const engine::testing::GoldenResult result =
            engine::testing::compareWithGolden(image, GoldenPath(name));
        EXPECT_TRUE(result.ok) << result.message;
        return result.ok;
    }

    std::unique_ptr<SeededMatchRandom> random_;
    std::unique_ptr<ScopedRandomSource> scopedRandom_;
    engine::Node* layer_ = nullptr;
    InGameUI* hud_ = nullptr;
    std::unique_ptr<SingleMatchUI> ui_;
    GamePlayingData* match_ = nullptr;
};

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// ---- the screens

// A screen the match opens: how the rules or the HUD open it, how long to watch it, and when to draw
// its golden image.
struct Screen {
    const char* name;
    std::function<std::shared_ptr<IMatchPopUp>(class Opener&)> open;
    double goldenAt;  // seconds after opening
    double watch;     // seconds watched in all
};

// A dialog that is not one of the match's popups (the notice dialog), held while a case watches it.
class HeldNode : public IMatchPopUp {
public:
    explicit HeldNode(engine::Node* node) : node_(node) { node_->retain(); }
    ~HeldNode() override { node_->release(); }
    HeldNode(const HeldNode&) = delete;
    HeldNode& operator=(const HeldNode&) = delete;
    int GetPopUpCode() const override { return 0; }
    bool IsOpen() const override { return node_->getParent() != nullptr; }
    void SetPostOnClose(bool) override {}
    void doCloseWithoutNoti() override { node_->removeFromParentAndCleanup(true); }

private:
    engine::Node* node_;
};

// A HUD element shown by the HUD's own calls: nothing to close (it hides on its own time).
class HudElement : public IMatchPopUp {
public:
    int GetPopUpCode() const override { return 0; }
    bool IsOpen() const override { return true; }
    void SetPostOnClose(bool) override {}
    void doCloseWithoutNoti() override {}
};

// What the cases open things with: the session's popups, the HUD, the single-player screens, and the
// players and fortresses of the loaded match.
class Opener {
public:
    Opener(GamePlayingData& match, InGameUI& hud, SingleMatchUI& ui, engine::testing::EngineHarness& harness)
        : match_(match), hud_(hud), ui_(ui), harness_(harness) {
        for (const auto& entry : match_.GetPlayerDataMap())
            players_.push_back(entry.first);
        for (const auto& entry : match_.GetFortressDataMap())
            fortresses_.push_back(entry.first);
        local_ = match_.GetLocalUserId();
        for (int p : players_)
            if (p != local_ && other_ == 0) other_ = p;
        // The second fortress belongs to the other player, with a garrison.
        auto writer = GameManager::Instance()->GetWriter();
        GameFortressData* owned = writer != nullptr && fortresses_.size() > 1
                                      ? writer->GetGameFortressData(fortresses_[1])
                                      : nullptr;
        if (owned != nullptr && owned->GetOwnerPlayerIndex() != other_) {
            owned->ChangeOwnerPlayerIndex(other_);
            owned->AddMilitary(8000);
        }
    }
    IMatchPopUps& PopUps() { return *GameManager::Instance()->GetMatchPopUps(); }
    ISeatPopUps& Seat() { return *dynamic_cast<ISeatPopUps*>(&PopUps()); }
    IMatchInfoPopUps& Info() { return *dynamic_cast<IMatchInfoPopUps*>(&PopUps()); }
    InGameUI& Hud() { return hud_; }
    SingleMatchUI& Ui() { return ui_; }
    int Local() const { return local_; }
    int Other() const { return other_; }
    const std::vector<int>& Players() const { return players_; }
    IDiceBoard& Dice() { return GameManager::Instance()->GetObjectSet()->Dice(); }
    IAlertGuide& Guide() { return GameManager::Instance()->GetObjectSet()->Guide(); }
    int FreeFortress() const { return fortresses_.empty() ? 0 : fortresses_[0]; }
    int OwnedFortress() const { return fortresses_.size() > 1 ? fortresses_[1] : 0; }
    int LordOf(int player) const {
        const GamePlayerData* record = match_.GetPlayerData(player);
        return record != nullptr ? record->GetLordData().GetLordID() : 0;
    }
    int ColourOf(int player) const {
        const GamePlayerData* record = match_.GetPlayerData(player);
        return record != nullptr ? record->GetColor() : 0;
    }
    // Taps the middle of a node of the HUD, as a person does: holder is a direct child of the HUD ("" for
    // any), name a node under it.
    void Tap(const std::string& holder, const std::string& name) {
        const engine::Node* root =
            holder.empty() ? static_cast<engine::Node*>(&hud_) : hud_.getChildByName(holder);
        const engine::Node* node =
            root != nullptr ? engine::testing::EngineHarness::findByName(root, name) : nullptr;
        ASSERT_NE(node, nullptr) << holder << "/" << name;
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        harness_.step();
    }
    // The holder of the panel of a player (by his screen position).
    std::string PanelOf(int player) const {
        const GamePlayerData* record = match_.GetPlayerData(player);
        return "_nPlayer" + std::to_string((record != nullptr ? record->GetUiPosition() : 0) + 1);
    }
    // A popup opened and placed by someone else (the HUD, the single-player screens): the last node of
    // that class anywhere under the play layer.
    std::shared_ptr<IMatchPopUp> Held(const char* name) {
        engine::Node* found = nullptr;
        std::function<void(engine::Node*)> look = [&](engine::Node* node) {
            if (std::string(typeid(*node).name()).find(name) != std::string::npos) found = node;
            for (engine::Node* child : node->getChildren())
                look(child);
        };
        look(GameManager::Instance()->GetPlayLayer());
        if (auto* popup = dynamic_cast<PopUpBase*>(found)) return FactoryMatchPopUps::Hold(popup);
        return found != nullptr ? std::make_shared<HeldNode>(found) : nullptr;
    }

private:
    GamePlayingData& match_;
    InGameUI& hud_;
    SingleMatchUI& ui_;
    engine::testing::EngineHarness& harness_;
    std::vector<int> players_;
    std::vector<int> fortresses_;
    int local_ = 0;
    int other_ = 0;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::shared_ptr<IMatchPopUp> Element() {
    return std::make_shared<HudElement>();
}

const Screen kScreens[] = {
    // The HUD's own elements over the loaded match.
    {"hud_dice",
     [](Opener& o) {
         o.Hud().SetTurn(o.Local(), true);
         o.Dice().Show(o.Local(), true, 1.0f, 2, 8, 0, false);
         return Element();
     },
     1.0, 1.5},
    {"hud_speech",
     [](Opener& o) {
         // A bubble of each kind on the panels, the longest texts the match shows.
         const std::vector<int>& p = o.Players();
         o.Hud().showAlarm(1, p[0], 2, false, 3);
         o.Hud().showSpeechArtifice(p[1], 15, 5.0f);
         o.Hud().showSpeechStatUp(p[2], 10, "Garden", "Your generals recover 20 HP.", 5.0f);
         if (p.size() > 3)
             o.Hud().showSpeechDiceEvent(p[3], "Fortune: move four more cells", "UI_dice_event_03.png", 5.0f);
         o.Hud().showEmoticon(o.Local(), 0);
         return Element();
     },
     0.8, 1.5},
    {"hud_toll",
     [](Opener& o) {
         o.Hud().showPayTax(o.Local(), o.Other(), 1500, 2);
         o.Hud().showWait(1);
         o.Guide().Show("Choose the fortress the artifice strikes");
         return Element();
     },
     0.6, 2.5},
    // The popups.
    {"decide_turn", [](Opener& o) { return o.PopUps().ShowDecideTurn(o.Local(), 0); }, 2.7, 6.0},
    {"winning_condition",
     [](Opener& o) {
         o.Tap("_nCondition", "_btnCondition");
         return o.Held("WinningConditionPopUp");
     },
     1.0, 1.8},
    {"fortress_offer",
     [](Opener& o) { return o.Seat().ShowFortressManagement(o.Local(), o.FreeFortress(), 0); }, 1.0, 2.0},
    {"fortress_toll", [](Opener& o) { return o.Seat().ShowFortressPay(o.OwnedFortress(), o.Local(), 1); },
     1.0, 2.0},
    {"battle_select",
     [](Opener& o) { return o.Seat().ShowBattleSelect(o.Local(), o.OwnedFortress(), EBattle::Siege); }, 1.5,
     2.0},
    {"siege",
     [](Opener& o) {
         SiegeBattleResultReplyData result(o.Local(), o.OwnedFortress(), 0, 0, 10, 20, 80, 60, 1, 11153, 4000,
                                           90000, 8000, 0, 3, {5000, 4000, 2153}, 0);
         return o.PopUps().ShowSiegeBattle(result, {o.OwnedFortress()}, o.Local(), o.Other(), 1);
     },
     2.5, 8.0},
    {"duel",
     [](Opener& o) {
         ManToManBattleResultReplyData result(o.Local(), o.OwnedFortress(), 0, 0, 10, 40, 80, 60, 1, 3000,
                                              90000, 80000, {1, 7, 4}, 0);
         return o.PopUps().ShowManToManBattle(result, o.Local(), o.Other());
     },
     2.0, 8.0},
    {"casino", [](Opener& o) { return o.PopUps().ShowCasino(true, "aldric", 1); }, 1.0, 2.0},
    {"artifice_question",
     [](Opener& o) {
         return o.PopUps().ShowArtificeQuestion(
             2, 5, "Your hand is full. Give up Impregnable to take Prosperity?", o.Local());
     },
     1.0, 2.0},
    {"artifice_alert", [](Opener& o) { return o.PopUps().ShowArtificeAlert(7, o.LordOf(o.Local())); }, 1.0,
     2.5},
    {"artifice_target", [](Opener& o) { return o.PopUps().ShowSelectArtificeTarget(7); }, 1.0, 2.0},
    {"artifice_take_castle",
     [](Opener& o) {
         return o.PopUps().ShowArtificeTakeCastle(o.LordOf(o.Local()), o.LordOf(o.Other()),
                                                  o.ColourOf(o.Local()), o.ColourOf(o.Other()), 2, "Ashford");
     },
     1.0, 2.5},
    {"artifice_degrade_castle",
     [](Opener& o) {
         return o.PopUps().ShowArtificeDegradeCastle(o.LordOf(o.Local()), o.LordOf(o.Other()),
                                                     o.ColourOf(o.Local()), o.ColourOf(o.Other()), 2,
                                                     "Ashford");
     },
     1.0, 2.5},
    {"artifice_swap_castle",
     [](Opener& o) {
         return o.PopUps().ShowArtificeSwapCastle(o.LordOf(o.Local()), o.LordOf(o.Other()),
                                                  o.ColourOf(o.Local()), o.ColourOf(o.Other()), 1, 2,
                                                  "Ashford", "Dunmere");
     },
     1.0, 2.5},
    {"library_result",
     [](Opener& o) { return o.PopUps().ShowLibraryResult(o.Local(), 1, 5, 2, 0, 0, 0, 3.0f); }, 1.5, 3.0},
    {"garden_result", [](Opener& o) { return o.PopUps().ShowGardenResult(o.Local(), 20, 3.0f); }, 1.0, 3.0},
    {"exhausted_all", [](Opener& o) { return o.PopUps().ShowExhaustedAll(o.Local(), 3000); }, 1.0, 2.5},
    {"defeat", [](Opener& o) { return o.PopUps().ShowDefeat(o.Other()); }, 1.0, 2.5},
    {"user_betting", [](Opener& o) { return o.Info().ShowUserBetting(); }, 1.0, 2.0},
    {"user_information",
     [](Opener& o) {
         o.Tap(o.PanelOf(o.Other()), "_btnCharacter");
         return o.Held("UserInformationPopUp");
     },
     0.5, 1.0},
    {"alert_text",
     [](Opener& o) { return o.PopUps().ShowAlertText("Three fortresses in a row win the stage", 3.0f); }, 0.5,
     1.0},
    {"question",
     [](Opener& o) {
         o.Ui().ShowQuestion("Ten more rounds", "Play ten more rounds to settle the stage?", true);
         return o.Held("IngamePopUpMessage");
     },
     0.5, 1.0},
    {"leave_notice",
     [](Opener& o) {
         o.Tap("_endNode", "_endButton");
         return o.Held("NoticePopUpUI");
     },
     0.5, 1.0},
    {"loading_dice", [](Opener& o) { return o.Ui().ShowLoadingDice(kStage); }, 1.0, 2.0},
    {"result_interlude", [](Opener& o) { return o.Ui().ShowGameResultEvent(); }, 1.0, 2.0},
    {"result_stage", [](Opener& o) { return o.Ui().ShowGameResultSingle(1, kStage, true); }, 3.0, 4.0},
};

class MatchScreenTest : public MatchScreensTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(MatchScreenTest, LiesInsideTheScreenWithItsTextsInTheirBoxes) {
    const Screen& screen = GetParam();
    Opener opener(*match_, *hud_, *ui_, harness_);
    std::shared_ptr<IMatchPopUp> popup = screen.open(opener);
    ASSERT_NE(popup, nullptr) << screen.name << " did not open";
    std::vector<std::string> faults = Watch(screen.goldenAt);
    EXPECT_TRUE(MatchesGolden(screen.name));
    for (const std::string& f : Watch(screen.watch - screen.goldenAt))
        if (std::find(faults.begin(), faults.end(), f) == faults.end()) faults.push_back(f);
    EXPECT_EQ(Join(faults), "");
    if (popup->IsOpen()) popup->doCloseWithoutNoti();
}

INSTANTIATE_TEST_SUITE_P(Match, MatchScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MatchScreensTest, TheHudOfALoadedMatchLiesInsideTheScreen) {
    EXPECT_EQ(Join(Watch(0.5)), "");
    EXPECT_TRUE(MatchesGolden("hud"));
}

}  // namespace
