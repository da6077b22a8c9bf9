// The board effects and speech bubbles as the pieces use them: the digit sprites of a number, the
// footprint directions, a table text used as a format, the start of an effect, and the bubble's
// quadrant variants, delay and closing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "tests/Common/Classes/Effects/EffectsTestSupport.h"
#include "tests/Common/Classes/Game/Models/PiecesTestSupport.h"

namespace {

using effects_test::BoardFixture;
using engine::Vec2;

class BoardEffectsTest : public BoardFixture {
protected:
    // An effect file of the number class with its ten digit sprites.
    EffectWithImageNumber* NumberEffect() {
        std::string layout = R"({"root": {"type": "Layer", "class": "Effect", "children": [)";
        for (int i = 1; i <= 10; ++i)
            layout += std::string(i > 1 ? "," : "") + R"({"type": "Sprite", "member": "_sNum)" +
                      std::to_string(i) + R"("})";
        layout += R"(]}, "sequences": [{"name": "play", "length": 0.5}]})";
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        library->registerLoader("Effect", EffectWithImageNumberLoader::loader());
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        auto* effect = dynamic_cast<EffectWithImageNumber*>(
            reader->readNodeGraphFromData(layout.data(), layout.size(), world_, engine::Size(800, 480)));
        EXPECT_NE(effect, nullptr);
        if (effect != nullptr) world_->addChild(effect);
        return effect;
    }
};

struct DigitCase {
    int n;
    const char* digits;  // shown from sprite 1 (units) up; the other sprites hidden
};

TEST_F(BoardEffectsTest, ANumberShowsItsDigitsFromTheUnitsUp) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/dice_set.plist");
    EffectWithImageNumber* effect = NumberEffect();
    ASSERT_NE(effect, nullptr);
    const DigitCase cases[] = {
        {0, "0"}, {7, "7"}, {123, "321"}, {1234567890, "0987654321"}, {100, "001"}, {INT_MAX, "7463847412"},
        {-5, ""}, {9, "9"}};
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n);
        effect->SetNumber(c.n);
        EXPECT_EQ(effect->GetNumber(), c.n);
        const std::string digits = c.digits;
        for (int i = 1; i <= EffectWithImageNumber::kDigits; ++i) {
            engine::Sprite* sprite = effect->GetDigit(i);
            ASSERT_NE(sprite, nullptr);
            const bool shown = static_cast<std::size_t>(i) <= digits.size();
            EXPECT_EQ(sprite->isVisible(), shown) << "sprite " << i;
            if (shown) {
                EXPECT_EQ(engine::testing::displayedFrameName(sprite),
                          std::string("UI_game_num_") + digits[static_cast<std::size_t>(i - 1)] + ".png")
                    << "sprite " << i;
            }
        }
    }
    EXPECT_EQ(effect->GetDigit(0), nullptr);
    EXPECT_EQ(effect->GetDigit(11), nullptr);
}

TEST_F(BoardEffectsTest, AFootprintShowsOnlyAValidDirection) {
    for (int direction : {-1, 0, 1, 2, 3, 4, 5, 100}) {
        auto* foot = dynamic_cast<EffectWithDirection*>(effects()->GetRunning(
            effects()->PlayAvatarFootEffect(Vec2(0, 0), static_cast<PATH_DIRECTION_TYPE>(direction))));
        ASSERT_NE(foot, nullptr);
        for (int node = 0; node < 4; ++node)
            EXPECT_EQ(foot->GetDirectionNode(node)->isVisible(), node == direction)
                << direction << "/" << node;
    }
}

TEST_F(BoardEffectsTest, AnEffectWithDelayZeroStartsOnItsFirstUpdate) {
    for (float delay : {0.0f, 0.3f}) {
        const int id = effects()->Play(EEffectType::NumberLock, Vec2(0, 0), delay);
        Effect* effect = effects()->GetRunning(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isVisible());
        EXPECT_EQ(effect->GetCurrentTimeline(), "") << "nothing at once";
        const int frames = [&] {
            int n = 0;
            harness_.stepUntil([&] { return effect->isVisible(); }, 100, &n);
            return n;
        }();
        EXPECT_EQ(frames, delay == 0.0f ? 1 : static_cast<int>(std::ceil(delay / kFrame - 1e-4f)));
        EXPECT_EQ(effect->GetCurrentTimeline(), Effect::kPlayTimeline);
    }
}

// A texts file with hostile and long translations of the effect texts, served with the effect layouts.
class EffectTextsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        namespace fs = std::filesystem;
        const std::string built = harness_.resourceRoot();
        root_ = harness_.writableDir() + "res/";
        fs::create_directories(root_ + "common/ccbi");
        fs::create_directories(root_ + "strings/eng");
        for (const char* name : {"MapCastleSoldierW", "MapCloseEffectIconW", "InGameNumberLifeup"})
            fs::copy_file(fs::path(built) / "common/ccbi" / (std::string(name) + ".ccbi"),
                          root_ + "common/ccbi/" + name + ".ccbi");
        long_ = std::string(300, 'x') + " %d soldiers";
        std::ofstream(root_ + "strings/eng/systext.json")
            << R"({"effect_static_text_castlesoldier": ")" << long_
            << R"(", "effect_static_text_closefortress": "%s %n %d of %d %d %x", "effect_lifeup_bonus": "+%d%%"})";
        harness_.setResourceRoot(root_);
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.json", NOTIONAL_ENG, false));
    }
    void TearDown() override {
        TextManager::DestroyInstance();
        BoardFixture::TearDown();
    }
    std::string root_;
    std::string long_;
};

TEST_F(EffectTextsTest, ATableTextIsAFormatOfAnyLengthThatReadsNoMissingArgument) {
    auto* castle = dynamic_cast<EffectCastleSoldier*>(
        effects()->GetRunning(effects()->PlayCastleSoldier(Vec2(0, 0), 0, 1234, 1)));
    ASSERT_NE(castle, nullptr);
    const std::string expected = std::string(300, 'x') + " 1234 soldiers";
    ASSERT_EQ(castle->GetLabels().size(), 8u);
    for (engine::Label* label : castle->GetLabels())
        EXPECT_EQ(label->getString(), expected) << "no 64-byte cut";
    EXPECT_EQ(castle->GetColourLabel()->getString(), expected);
    harness_.stepUntil([] { return effects()->GetRunningIds().empty(); });

    auto* close = dynamic_cast<EffectCloseFortress*>(
        effects()->GetRunning(effects()->PlayCloseFortress(Vec2(0, 0), 0, 3)));
    ASSERT_NE(close, nullptr);
    // A text conversion takes the number; "%n" and the conversions beyond the two numbers show as text.
    EXPECT_EQ(close->GetLabels().front()->getString(), "3 %n 3 of %d %d %x");

    auto* up = dynamic_cast<EffectLifeUp*>(effects()->GetRunning(effects()->PlayRecoveryLife(Vec2(0, 0), 5)));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetBonusLabel()->getString(), "+5%");
}

class FlightTest : public piecestest::PiecesFixture {};

TEST_F(FlightTest, AFlightStartsWhereTheCameraShowsItsBoardPointAndAccelerates) {
    Camera* camera = Camera::Instance();
    camera->Init(boardLayer_, engine::Size(800, 480), board_->getPathAreaSize(), engine::Size(640, 320),
                 engine::Size(2000, 2000), 4);
    camera->SetScale(1.4f);
    camera->SetViewPosition(Vec2(300, 180));
    const Vec2 from = tilePosFromTileCoord(Walk(3).back());
    const Vec2 to(700, 420);  // a window point: a seat panel
    const int id = EffectManager::Instance()->PlayAcquireArtifice(from, to);
    auto* move = dynamic_cast<EffectSoldierMove*>(EffectManager::Instance()->GetRunning(id));
    ASSERT_NE(move, nullptr);
    harness_.step(1);
    const Vec2 start = camera->WorldToScreen(from);
    EXPECT_NEAR(move->GetScreenStart().x, start.x, 1e-2f);
    EXPECT_NEAR(move->GetScreenStart().y, start.y, 1e-2f);
    const Vec2 target = to - Vec2(400, 240);
    for (double t : {0.2, 0.5, 0.8, 1.1}) {
        harness_.stepSeconds(t - (move->GetElapsed() - move->GetDelay()));
        ASSERT_NE(EffectManager::Instance()->GetRunning(id), nullptr);
        const float s = move->GetElapsed() - move->GetDelay();
        const Vec2 expected = start + (target - start) * std::min(s * s, 1.0f);
        SCOPED_TRACE(testing::Message() << "t " << s);
        EXPECT_NEAR(move->getPosition().x, expected.x, 1e-2f);
        EXPECT_NEAR(move->getPosition().y, expected.y, 1e-2f);
    }
    EXPECT_EQ(move->getPosition(), target) << "there after one second, until its timeline ends";
}

class SpeechBubbleTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        piece_ = engine::Node::create();
        world_->addChild(piece_);
    }
    engine::Node* piece_ = nullptr;
};

struct QuadrantCase {
    Vec2 window;  // the followed node's window point
    int quadrant;
};

TEST_F(SpeechBubbleTest, TheQuadrantFollowsTheSignsWithTheAxesBelowAndLeft) {
    const QuadrantCase cases[] = {
        {Vec2(500, 100), 1}, {Vec2(300, 100), 2}, {Vec2(500, 300), 3}, {Vec2(300, 300), 4},
        {Vec2(400, 100), 2}, {Vec2(401, 100), 1}, {Vec2(500, 240), 1}, {Vec2(500, 241), 3},
        {Vec2(400, 240), 2}, {Vec2(400, 241), 4}, {Vec2(300, 240), 2},
    };
    for (ESpeechType::EStatus kind : {ESpeechType::Speech, ESpeechType::Info, ESpeechType::Alert}) {
        const int id = speeches()->Play(kind, "x", piece_, false, 0.0f, 0.0f);
        Speech* speech = speeches()->GetRunning(id);
        ASSERT_NE(speech, nullptr);
        for (const QuadrantCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << c.window.x << "," << c.window.y);
            piece_->setPosition(c.window);
            harness_.step(1);
            EXPECT_EQ(speech->GetQuadrant(), c.quadrant);
            EXPECT_EQ(Speech::QuadrantOf(speech->getPosition()), c.quadrant);
            for (int q = 1; q <= 4; ++q) {
                const bool mine = q == c.quadrant;
                if (kind == ESpeechType::Speech) {
                    EXPECT_EQ(speech->GetBubble(q)->isVisible(), mine) << "bubble " << q;
                } else {
                    EXPECT_EQ(speech->GetInfoNode(q)->isVisible(), mine && kind == ESpeechType::Info) << q;
                    EXPECT_EQ(speech->GetAlertNode(q)->isVisible(), mine && kind == ESpeechType::Alert) << q;
                    EXPECT_EQ(speech->GetSpeechNode(q)->isVisible(), mine) << "text " << q;
                }
            }
        }
        speeches()->Destroy();
        speeches()->SetLayer(screen_);
    }
}

TEST_F(SpeechBubbleTest, ADelayedBubbleShowsOnTheFirstFrameAfterItsDelayAndClosesByItself) {
    struct Case {
        float delay;
        int hiddenFrames;
    };
    piece_->setPosition(Vec2(500, 100));
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, static_cast<int>(std::ceil(0.5f / kFrame - 1e-4f))}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        const int id = speeches()->Play(ESpeechType::Speech, "x", piece_, true, 0.4f, c.delay);
        Speech* speech = speeches()->GetRunning(id);
        ASSERT_NE(speech, nullptr);
        int frames = 0;
        harness_.stepUntil([&] { return speech->isVisible(); }, 100, &frames);
        EXPECT_EQ(frames, c.hiddenFrames);
        EXPECT_EQ(speech->GetCurrentTimeline(), Speech::kStartTimeline);
        harness_.stepSeconds(0.3);
        EXPECT_NE(speeches()->GetRunning(id), nullptr) << "the end of the opening timeline keeps it";
        EXPECT_TRUE(speech->isVisible());
        ASSERT_TRUE(harness_.stepUntil([&] { return speeches()->GetRunning(id) == nullptr; }, 100));
    }
}

}  // namespace
