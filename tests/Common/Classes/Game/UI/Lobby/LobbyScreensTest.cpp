// Every screen of the lobby hub opened from its shipped layout: the hub, its top bar, the two card
// containers and the stand-ins; each binds every member it declares, logs no binding failure, and draws
// inside the 800 x 480 screen. And the screen tables: every stand-in has a title text, every popup row
// names its class.
#include <functional>

#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

namespace lobby_ui_test {
namespace {

// The drawn nodes (sprites, panels, labels with text, buttons) whose rectangle leaves the screen.
void Outside(const engine::Node* node, std::vector<std::string>& out) {
    // A label counts only when it has text, because an empty one paints nothing and may lie
    // anywhere. The node's visibility is not asked, so hidden sprites and buttons are measured
    // too.
    const bool drawn = dynamic_cast<const engine::Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::Scale9Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::ControlButton*>(node) != nullptr ||
                       (dynamic_cast<const engine::Label*>(node) != nullptr &&
                        !static_cast<const engine::Label*>(node)->getString().empty());
    // What lies directly in a button is not measured, since the button's own rectangle stands for
    // it. A node without a parent casts to null here and is therefore measured.
    if (drawn && dynamic_cast<const engine::ControlButton*>(node->getParent()) == nullptr) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        // A node mirrored by a negative scale swaps its corners: with a.x = 300 and b.x = 200 the
        // min and max still give left 200 and right 300.
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
        // Half a unit of slack absorbs rounding in the transforms: a right edge at 800.4 passes,
        // one at 800.6 is reported.
        if (left < -0.5f || bottom < -0.5f || right > 800.5f || top > 480.5f)
            out.push_back(node->getName() + " at (" + std::to_string(left) + ", " + std::to_string(bottom) +
                          ")-(" + std::to_string(right) + ", " + std::to_string(top) + ")");
    }
    // The walk goes on below every node, drawn or not, since a plain container inside the screen
    // can hold a child that leaves it.
    for (const engine::Node* child : node->getChildren())
        Outside(child, out);
}

class LobbyScreensTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the login uses what was set up.
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    // The screen must already hang in the running scene, because its corners are read in world
    // space. A failed ASSERT in here leaves only this function; the calling test goes on.
    void Check(const std::string& name, engine::Node* screen) {
        SCOPED_TRACE(name);
        ASSERT_NE(screen, nullptr) << "read from its shipped layout";
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty log. Entries left from an earlier screen would be blamed on this one.
        EXPECT_TRUE(engine::assertionLog().empty())
            << "a member nobody took: " << engine::assertionLog().front();
        auto* members = dynamic_cast<IBoundMemberList*>(screen);
        ASSERT_NE(members, nullptr) << "every screen lists its members";
        // A screen declaring nothing would also have nothing unbound and would pass the loop below
        // without having been tested.
        EXPECT_FALSE(members->GetDeclaredMembers().empty());
        for (const std::string& missing : members->GetUnboundMembers())
            ADD_FAILURE() << "unbound: " << missing;
        std::vector<std::string> outside;
        Outside(screen, outside);
        for (const std::string& node : outside)
            ADD_FAILURE() << "outside the screen: " << node;
    }
};

TEST_F(LobbyScreensTest, EveryScreenOfTheHubOpensFromItsShippedLayoutInsideTheScreen) {
    Check("LobbyUI", hub_);
    Check("UserInfoUI", hub_->GetTopBar());
    // The level panel shown, as its button shows it.
    TapBar("_btnLevelInfo");
    FramesFor(0.3);
    Check("UserInfoUI with its level panel", hub_->GetTopBar());
    // Every page group of the top bar.
    for (int index : {SCENEINDEX_GENERAL_CHANGE, SCENEINDEX_LORD_INFO, SCENEINDEX_ITEM_DICE,
                      SCENEINDEX_FRIEND, SCENEINDEX_SHOP_CASH, SCENEINDEX_UNIFICATION}) {
        // The index is set on the bar itself, so its groups are checked without opening the pages
        // they belong to.
        hub_->GetTopBar()->SetSceneIndex(index);
        Check("UserInfoUI on page " + std::to_string(index), hub_->GetTopBar());
    }
    hub_->GetTopBar()->SetSceneIndex(SCENEINDEX_MAIN);

    engine::clearAssertionLog();
    struct Read {
        const char* name;
        // The loaders return different classes; each lambda converts its result to a plain node so
        // that one table and one loop serve them all.
        std::function<engine::Node*(engine::Node*)> read;
    };
    const Read reads[] = {
        {"GeneralMenuUI", [](engine::Node* owner) -> engine::Node* { return GeneralMenuUI::Load(owner); }},
        {"LordMenuUI", [](engine::Node* owner) -> engine::Node* { return LordMenuUI::Load(owner); }},
        {"ItemMenuUI", [](engine::Node* owner) -> engine::Node* { return ItemMenuUI::Load(owner); }},
        {"CubeUI", [](engine::Node* owner) -> engine::Node* { return CubeUI::Load(owner); }},
        {"LobbyEmptyPage",
         [](engine::Node* owner) -> engine::Node* {
             return LobbyEmptyPage::Load(owner, "scene_title_friend", false);
         }},
        {"LobbyEmptyCardPage",
         [](engine::Node* owner) -> engine::Node* {
             // The same class as in the row above, loaded with the flag turned on and another
             // title, so both of its forms are measured.
             return LobbyEmptyPage::Load(owner, "ui_cardbutton_sell_lord_name", true);
         }},
        {"LobbyEmptyPopUp",
         [](engine::Node* owner) -> engine::Node* {
             return LobbyEmptyPopUp::Load(owner, "ui_mailbox_title", nullptr, nullptr);
         }},
        {"CardGeneralChange",
         [](engine::Node* owner) -> engine::Node* { return CardGeneralChange::Load(owner); }},
        {"CardGeneralSell",
         [](engine::Node* owner) -> engine::Node* { return CardGeneralSell::Load(owner); }},
        {"CardGeneralClassUp",
         [](engine::Node* owner) -> engine::Node* { return CardGeneralClassUp::Load(owner); }},
        {"CardChargePopUp",
         [](engine::Node* owner) -> engine::Node* { return CardChargePopUp::Load(owner); }},
    };
    for (const Read& read : reads) {
        // Cleared before each load, so that Check sees only what this screen logged while it was
        // read and drawn.
        engine::clearAssertionLog();
        engine::Node* screen = read.read(hub_);
        ASSERT_NE(screen, nullptr) << read.name;
        // Attached to the hub before the check, because only then do its world positions include
        // the hub's transform. The frames that follow let it settle first.
        hub_->addChild(screen, 50);
        FramesFor(0.1);
        Check(read.name, screen);
        // Removed before the next round so that the screens do not pile up on the hub; the pointer
        // is not used after this.
        screen->removeFromParentAndCleanup(true);
    }
}

// The stand-ins show a title the texts hold; the popups and pages name the class that will replace them.
TEST_F(LobbyScreensTest, EveryStandInHasItsTitleTextAndItsClass) {
    TextManager* texts = TextManager::Instance();
    for (const LobbyScreens::Page& page : LobbyScreens::Pages()) {
        EXPECT_NE(texts->FindText(page.titleKey), nullptr) << page.titleKey;
        EXPECT_STRNE(page.className, "");
        // A row covers the scene indices from first to last, and a page with a single index has
        // both equal. A reversed range could match nothing.
        EXPECT_LE(page.first, page.last);
    }
    for (const LobbyScreens::CardPage& page : LobbyScreens::CardPages()) {
        EXPECT_NE(texts->FindText(page.titleKey), nullptr) << page.titleKey;
        EXPECT_NE(LobbyScreens::MakeCardPage(page.className, hub_), nullptr) << page.className;
    }
    // The counter-check to the loop above: an unknown name gives null, so a non-null page there
    // means that the name was really found.
    EXPECT_EQ(LobbyScreens::MakeCardPage("NoSuchPage", hub_), nullptr);
    for (const LobbyScreens::PopUp& popup : LobbyScreens::PopUps()) {
        EXPECT_NE(texts->FindText(popup.titleKey), nullptr) << popup.titleKey;
        // Finds the row again by its id. If two rows with different classes shared an id, the
        // lookup could return only one of them and the other would fail here.
        EXPECT_EQ(LobbyScreens::FindPopUp(popup.id).className, popup.className);
    }
}

}  // namespace
}  // namespace lobby_ui_test
