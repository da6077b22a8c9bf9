// The seat panels' speech bubble and emoticon face, read from their shipped layouts.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/InGame/InGameEmoticon.h"
#include "Common/Classes/Game/UI/InGame/InGameUISpeech.h"
#include "Common/Classes/Manager/Speech.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "HudTestSupport.h"

namespace {

using hud_test::HudTest;
using Side = InGameUISpeech::Side;

class SpeechTest : public HudTest {
protected:
    // Loads a bubble, puts it on the test layer and only then gives it its colour and position. A
    // failed load is recorded with EXPECT, since ASSERT cannot be used in a function that returns
    // a value. The caller gets null in that case and must check it before going on.
    InGameUISpeech* Make(int colour, int position) {
        InGameUISpeech* speech = InGameUISpeech::Load(nullptr);
        EXPECT_NE(speech, nullptr);
        if (speech == nullptr) return nullptr;
        layer_->addChild(speech);
        speech->InitSpeech(colour, position);
        return speech;
    }
};

// What each part of a side shows.
struct Visible {
    // The order matters: PartsOf and the rows of the case table fill these flags by position, so a
    // flag moved here has to move there too.
    bool text, onemore, artifice, inform, stat, siren, titleBody;
};

// Reads the visibility of each node itself, not that of its parents, so a part can count as
// visible on a side whose root is hidden. The titleBody flag comes from the stratagy node.
Visible PartsOf(const InGameUISpeech::Parts& p) {
    return Visible{p.text->isVisible(),    p.onemore->isVisible(),  p.artifice->isVisible(),
                   p.inform->isVisible(),  p.statIcon->isVisible(), p.siren->isVisible(),
                   p.stratagy->isVisible()};
}

struct ShowCase {
    const char* name;
    // A plain function pointer, so that variants with different argument lists fit into one table.
    void (*show)(InGameUISpeech*);
    int kind;
    // The timeline expected between TextBubbleStart and TextBubbleEnd.
    const char* middle;
    Visible visible;
};

// Joining the plain fixture with WithParamInterface gives the test both Make and GetParam.
class SpeechShowTest : public SpeechTest, public ::testing::WithParamInterface<ShowCase> {};

// Position 0 shows the left side, so the left parts are the ones compared. The timeline is then
// followed from start through middle to end, each wait having a step limit so that a stuck chain
// fails instead of hanging.
TEST_P(SpeechShowTest, ShowsTheVariantsPartsAndRunsItsChain) {
    const ShowCase& c = GetParam();
    InGameUISpeech* speech = Make(1, 0);
    ASSERT_NE(speech, nullptr);
    c.show(speech);
    EXPECT_TRUE(speech->isVisible());
    EXPECT_EQ(speech->GetKind(), c.kind);
    const Visible v = PartsOf(speech->GetParts(Side::kLeft));
    EXPECT_EQ(v.text, c.visible.text);
    EXPECT_EQ(v.onemore, c.visible.onemore);
    EXPECT_EQ(v.artifice, c.visible.artifice);
    EXPECT_EQ(v.inform, c.visible.inform);
    EXPECT_EQ(v.stat, c.visible.stat);
    EXPECT_EQ(v.siren, c.visible.siren);
    EXPECT_EQ(v.titleBody, c.visible.titleBody);
    EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubbleStart");
    ASSERT_TRUE(harness_.stepUntil([&]() { return speech->GetCurrentTimeline() == c.middle; }, 45));
    ASSERT_TRUE(harness_.stepUntil([&]() { return speech->GetCurrentTimeline() == "TextBubbleEnd"; }, 200));
    // The bubble must still be visible when the end timeline begins; it may hide only during or
    // after it.
    EXPECT_TRUE(speech->isVisible());
    ASSERT_TRUE(harness_.stepUntil([&]() { return !speech->isVisible(); }, 45));
}

// This and the wrappers below share the signature that ShowCase::show needs. They ask for a
// duration of 1, which must let the middle timeline finish within the 200 steps the test waits.
void Inform(InGameUISpeech* s) {
    s->ShowSpeechInform("inform", 1.0f);
}
void Onemore(InGameUISpeech* s) {
    s->ShowSpeechOnemore("again", 1.0f);
}
void Warning(InGameUISpeech* s) {
    s->ShowSpeechWarning("warn", 1.0f);
}
void DiceEvent(InGameUISpeech* s) {
    s->ShowSpeechDiceEvent("dice", "UI_game_dice02_01.png", 1.0f);
}
void Shop(InGameUISpeech* s) {
    s->ShowSpeechShop(6, "Warp", "Go", "UI_game_dice02_01.png", 1.0f);
}
void Recruiting(InGameUISpeech* s) {
    s->ShowSpeechRecruiting("Recruit", "Soldiers", "UI_game_dice02_01.png", 1.0f);
}
void StatUp(InGameUISpeech* s) {
    s->ShowSpeechStatUp(9, "Library", "Intellect up", 1.0f);
}
// Only a table id is passed; the title, description and picture come from that row of the artifice
// table.
void Artifice(InGameUISpeech* s) {
    s->ShowSpeechArtifice(2, 1.0f);
}

// The flags read in the order of Visible. For Shop, the third and seventh are true: the picture
// and the title body show, while the plain text stays hidden. The names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shows, SpeechShowTest,
    ::testing::Values(
        ShowCase{"Inform", Inform, 0, "TextBubble", {true, false, false, true, false, false, false}},
        ShowCase{"Onemore", Onemore, 1, "TextBubble", {true, true, false, false, false, false, false}},
        ShowCase{"Warning", Warning, 4, "TextBubbleWarning", {true, false, false, false, false, true, false}},
        ShowCase{"DiceEvent",
                 DiceEvent,
                 2,
                 "TextBubbleDiceEvent",
                 {true, false, true, false, false, false, false}},
        ShowCase{"Shop", Shop, 6, "TextBubbleWarp", {false, false, true, false, false, false, true}},
        ShowCase{"Recruiting",
                 Recruiting,
                 7,
                 "TextBubbleRecruiting",
                 {false, false, true, false, false, false, true}},
        ShowCase{"StatUp", StatUp, 9, "TextBubbleLibrary", {false, false, false, false, true, false, true}},
        ShowCase{
            "Artifice", Artifice, 3, "TextBubbleStratagy", {false, false, true, false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechTest, TheTextsAndPicturesOfTheVariantsGoToBothSides) {
    InGameUISpeech* speech = Make(2, 1);
    ASSERT_NE(speech, nullptr);
    speech->ShowSpeechArtifice(2, 1.0f);
    const auto* artifices = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    const _ARTIFICE_DATA* row = artifices->GetData(2);
    // Position 1 shows just the right side, yet both sides must carry the same content.
    for (Side side : {Side::kRight, Side::kLeft}) {
        const InGameUISpeech::Parts& p = speech->GetParts(side);
        EXPECT_EQ(p.title->getString(), row->name);
        EXPECT_EQ(p.body->getString(), row->description);
        EXPECT_EQ(engine::testing::displayedFrameName(p.artifice), row->image + ".png");
        EXPECT_EQ(p.bubble->getColor(), engine::Color3B(255, 200, 0)) << "the seat's main colour";
    }
    // No frame runs between these calls, so a new show has to replace the icon at once, even with
    // the previous bubble still up.
    speech->ShowSpeechStatUp(10, "Recovery", "HP", 1.0f);
    EXPECT_EQ(engine::testing::displayedFrameName(speech->GetParts(Side::kLeft).statIcon),
              "button_general_health.png");
    speech->ShowSpeechStatUp(8, "Library", "Power", 1.0f);
    EXPECT_EQ(engine::testing::displayedFrameName(speech->GetParts(Side::kLeft).statIcon),
              "button_general_power.png");
}

struct SideCase {
    int position;
    Side shown;
};

class SpeechSideTest : public SpeechTest, public ::testing::WithParamInterface<SideCase> {};

// The text is checked on the shown side only; for the other side it is enough that its root is
// hidden.
TEST_P(SpeechSideTest, OnlyTheSideOfThePositionShows) {
    InGameUISpeech* speech = Make(0, GetParam().position);
    ASSERT_NE(speech, nullptr);
    speech->ShowSpeechInform("hello", 1.0f);
    const Side other = GetParam().shown == Side::kRight ? Side::kLeft : Side::kRight;
    EXPECT_TRUE(speech->GetParts(GetParam().shown).root->isVisible());
    EXPECT_FALSE(speech->GetParts(other).root->isVisible());
    EXPECT_EQ(speech->GetParts(GetParam().shown).text->getString(), "hello");
}

INSTANTIATE_TEST_SUITE_P(Positions, SpeechSideTest,
                         ::testing::Values(SideCase{0, Side::kLeft}, SideCase{1, Side::kRight},
                                           SideCase{2, Side::kRight}, SideCase{3, Side::kLeft}));

// HideSpeech lets a bubble with a duration finish its chain; one of duration 0 ends at once.
TEST_F(SpeechTest, HideSpeechEndsOnlyBubblesWithoutADuration) {
    InGameUISpeech* speech = Make(0, 0);
    ASSERT_NE(speech, nullptr);
    speech->ShowSpeechInform("stays", 5.0f);
    speech->HideSpeech();
    EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubbleStart");
    // No frame has run yet, so the drop from the 5.0 asked for to 3.5 comes from the calls
    // themselves and not from time passing.
    EXPECT_FLOAT_EQ(speech->GetDuration(), 3.5f);
    harness_.stepSeconds(0.3);
    EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubble") << "the chain goes on";

    // Shown over the bubble that is still running. With a duration of 0, HideSpeech has to jump
    // straight to the end timeline without a frame in between.
    speech->ShowSpeechInform("goes", 0.0f);
    speech->HideSpeech();
    EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubbleEnd");
    ASSERT_TRUE(harness_.stepUntil([&]() { return !speech->isVisible(); }, 20));
}

// The file is shared with the board's info and alert bubbles: each reader takes only its own nodes.
TEST_F(SpeechTest, TheSharedBubbleFileReadsCleanlyForBothBubbles) {
    // Emptied first, so that the check below sees only what loading these two bubbles reports.
    engine::clearAssertionLog();
    ASSERT_NE(Make(0, 0), nullptr);
    SpeechManager* manager = SpeechManager::Instance();
    manager->SetLayer(layer_);
    engine::Node* owner = engine::Node::create();
    layer_->addChild(owner);
    EXPECT_GE(manager->Play(ESpeechType::Alert, "alert", owner, true, 1.0f, 0.0f), 0);
    // Checked before the manager is torn down, so that only loading and playing count.
    EXPECT_TRUE(engine::assertionLog().empty());
    // The manager is a singleton holding this test's layer, so it is taken down here and not left
    // for the next test.
    manager->Destroy();
    SpeechManager::DestroyInstance();
}

// ---------------------------------------------------------------------------------------------------
// The emoticon face

class EmoticonTest : public HudTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as the session and the layer come from it. Player 3 is the
        // one the face is later shown for.
        HudTest::SetUp();
        SoundManager::Instance()->InitializeFromJSON(SoundManager::kSoundListFile);
        session_.AddPlayer(3, 1, 2, 15, 1000);  // lord 15: voice type 3
    }
    // The files of the effects played since the last call.
    static std::vector<std::string> Effects() {
        std::vector<std::string> out;
        // Taking the recording also empties it, so a call whose result is ignored serves to
        // discard earlier sounds.
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().takeRecording())
            if (call.name == "playEffect" && !call.args.empty()) out.push_back(call.args[0]);
        return out;
    }
    // The file that playing that sound-list effect index plays.
    static std::vector<std::string> EffectOfIndex(int index) {
        // Drops older sounds, plays the wanted one and takes it out again. The recording is left
        // empty for the code under test.
        Effects();
        SoundManager::Instance()->PlayEffectSoundByEffectIndex(index);
        return Effects();
    }
};

struct EmoticonCase {
    int type;
    const char* timeline;
    int voiceColumn;  // 1 happy .. 5 surprise
};

class EmoticonTypeTest : public EmoticonTest, public ::testing::WithParamInterface<EmoticonCase> {};

TEST_P(EmoticonTypeTest, PlaysTheTypesTimelineAndVoiceThenHidesAndClearsTheMarker) {
    const auto* voices = DataManager::Instance()->GetTable<VoiceTypeData>("voice_type");
    const _VOICE_TYPE_DATA* row = voices->GetData(3);
    // The leading 0 is padding that lets voiceColumn count from 1: column 4 picks row->angry.
    const int columns[] = {0, row->happy, row->sad, row->please, row->angry, row->surprise};
    const std::vector<std::string> expected = EffectOfIndex(columns[GetParam().voiceColumn]);
    // Without this, an index that plays nothing would give an empty list, and a silent face would
    // pass the comparison below.
    ASSERT_EQ(expected.size(), 1u);

    InGameEmoticon* face = InGameEmoticon::Load(nullptr);
    ASSERT_NE(face, nullptr);
    // Hidden beforehand, so that being visible afterwards proves that Show did it.
    face->setVisible(false);
    layer_->addChild(face);
    face->Show(3, GetParam().type);
    EXPECT_TRUE(face->isVisible());
    EXPECT_EQ(face->GetCurrentTimeline(), GetParam().timeline);
    EXPECT_EQ(face->GetVoiceType(), 3);
    EXPECT_EQ(engine::testing::displayedFrameName(face->GetBase()), "UI_char_2_corwen.png");
    EXPECT_EQ(engine::testing::displayedFrameName(face->GetFace(InGameEmoticon::kPlz)),
              "UI_char_2_corwen_05.png");
    harness_.stepSeconds(0.3);
    EXPECT_EQ(Effects(), expected);
    // The marker must stay while the face is up; it is cleared once the face has hidden.
    EXPECT_EQ(session_.Count("HidePieceEmoticon"), 0);
    ASSERT_TRUE(harness_.stepUntil([&]() { return !face->isVisible(); }, 90));
    // Comparing the whole list also proves that the marker was cleared exactly once and that no
    // other call was recorded.
    EXPECT_EQ(session_.calls, (std::vector<std::string>{"HidePieceEmoticon 3"}));
}

// Types outside 0..4 fall back to happy, tried here above the range with 7 and below it with -1.
INSTANTIATE_TEST_SUITE_P(Types, EmoticonTypeTest,
                         ::testing::Values(EmoticonCase{0, "happy", 1}, EmoticonCase{1, "sad", 2},
                                           EmoticonCase{2, "please", 3}, EmoticonCase{3, "angry", 4},
                                           EmoticonCase{4, "surprise", 5}, EmoticonCase{7, "happy", 1},
                                           EmoticonCase{-1, "happy", 1}));

}  // namespace
