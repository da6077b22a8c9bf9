// The popup factory makes the result popups by kind, from their layouts, with their opening codes.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"

namespace {

using result_test::ResultTest;

// What one kind must give, both in the factory's table and in the popup made from it. The class
// check is a plain function pointer, so a type can stand in a row of values.
struct KindCase {
    int kind;
    const char* className;
    const char* file;
    bool (*isClass)(engine::Node*);
    int openCode;
    bool dimmed;
};

// Each instance has the signature of KindCase::isClass. A null node or one of another class gives
// false.
template <typename T>
bool Is(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

class ResultKinds : public ResultTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ResultKinds, TheFactoryMakesEachResultPopUpFromItsLayout) {
    const KindCase& c = GetParam();
    // The table row is checked before anything is made, so a wrong entry shows apart from a layout
    // that fails to load.
    const PopUpManager::Kind* row = PopUpManager::Find(c.kind);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, c.className);
    EXPECT_STREQ(row->layoutFile, c.file);
    auto* popup =
        dynamic_cast<PopUpBase*>(PopUpManager::Instance()->GetSpecificTypePopUp(c.kind, playLayer_));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(c.isClass(popup));
    EXPECT_EQ(popup->GetOpenCode(), c.openCode);
    EXPECT_EQ(popup->GetDimmingLayer() != nullptr, c.dimmed);
    // The message is built only when the check fails, so front() is not called on an empty list.
    // When it fails, it names the first member the layout did not bind.
    EXPECT_TRUE(popup->GetUnboundMembers().empty()) << popup->GetUnboundMembers().front();
}

// The open code does not identify a kind, as 21 and 45 share 40, so the class is checked as well.
// File names are compared exactly as the table holds them, and the one for kind 39 has no
// extension.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultKinds,
    ::testing::Values(
        KindCase{21, "GameResultPopUp", "common/ccbi/GameResultPopUp.ccbi", &Is<GameResultPopUp>, 40, true},
        KindCase{36, "CubeRewardPopUp", "common/ccbi/LobbyCubePopUp.ccbi", &Is<CubeRewardPopUp>, 74, true},
        KindCase{39, "GameResultEvent", "common/ccbi/GameResultEvent", &Is<GameResultEvent>, 80, true},
        KindCase{45, "GameResultPopUpMulti", "common/ccbi/GameResultPopUpMulti.ccbi",
                 &Is<GameResultPopUpMulti>, 40, true},
        KindCase{46, "GameResultPopUpSingle", "common/ccbi/GameResultPopUpSingle.ccbi",
                 &Is<GameResultPopUpSingle>, 96, true}));

}  // namespace
