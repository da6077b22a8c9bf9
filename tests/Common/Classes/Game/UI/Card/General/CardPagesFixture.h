// The general-card pages against the loopback lobby server: the hub's fixture with an account that owns
// generals of several classes, levels and nations, a grade-3 lord of nation 1 equipped (three rage
// slots), and helpers that open a tab of the general card container by taps and find its page.
//
// The cards (inventory id: general, class, level; nation in brackets):
//   deck  2001: 1, c1, 10 (1)   2002: 5, c2, 3 (1)   2003: 2, c1, 1 (2)   2004: 13, c3, 5 (1)   2005: 6, c1,
//   2 (2) more  2006: 1, c1, 10       2007-2011: 1, c1, levels 3, 5, 1, 1, 2
//         2012: 3, c2, 4 (3)    2013: 4, c4, 25 (4)   2014: 7, c1, 3 (3)   2015: 8, c1, 5 (4)   2016: 9, c1,
//         6 (1) 2017: 10, c2, 1 (2)   2018-2027: generals 11 to 20, c1, level 1
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace cards_ui_test {

using lobby_ui_test::LobbyHubTest;

inline testsupport::TestAccount CardsAccount() {
    testsupport::TestAccount account = lobby_ui_test::HubAccount();
    account.user.deckLord = 903;  // lord 3: grade 3, nation 1
    account.generalCards.clear();
    struct Card {
        std::uint32_t uid;
        std::uint16_t general;
        std::uint8_t grade;
        std::uint8_t level;
    };
    const Card cards[] = {{2001, 1, 1, 10}, {2002, 5, 2, 3},  {2003, 2, 1, 1}, {2004, 13, 3, 5},
                          {2005, 6, 1, 2},  {2006, 1, 1, 10}, {2007, 1, 1, 3}, {2008, 1, 1, 5},
                          {2009, 1, 1, 1},  {2010, 1, 1, 1},  {2011, 1, 1, 2}, {2012, 3, 2, 4},
                          {2013, 4, 4, 25}, {2014, 7, 1, 3},  {2015, 8, 1, 5}, {2016, 9, 1, 6},
                          {2017, 10, 2, 1}};
    for (const Card& c : cards) {
        Replies::GeneralCardEntry entry;
        entry.uid = c.uid;
        entry.generalId = c.general;
        entry.grade = c.grade;
        entry.level = c.level;
        account.generalCards.push_back(entry);
    }
    for (std::uint16_t k = 0; k < 10; ++k) {
        Replies::GeneralCardEntry entry;
        entry.uid = 2018u + k;
        entry.generalId = static_cast<std::uint16_t>(11 + k);
        entry.grade = 1;
        entry.level = 1;
        account.generalCards.push_back(entry);
    }
    for (std::uint32_t k = 0; k < 5; ++k)
        account.user.deckGenerals[k] = 2001 + k;
    // Each card's experience is where its level starts.
    const auto* trains = DataManager::Instance()->GetTable<GeneralTrainNewData>("general_train_new");
    for (Replies::GeneralCardEntry& entry : account.generalCards) {
        const _GENERALTRAIN_NEW_DATA* row =
            trains != nullptr ? trains->GetData(entry.grade, entry.level) : nullptr;
        entry.exp = row != nullptr ? static_cast<std::uint32_t>(row->expStart) : 0;
    }
    return account;
}

// Records the codes a card reports.
class Presses : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(static_cast<int>(code));
        objects.push_back(object);
    }
    std::vector<int> codes;
    std::vector<engine::Ref*> objects;
};

class CardPagesTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn(CardsAccount());
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }

    // Opens the general card container by the hub's general menu button, then the tab by its button.
    GeneralMenuUI* OpenGeneralMenu(int tab) {
        TapMember("_btnGeneralMenu");
        EXPECT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        auto* menu = dynamic_cast<GeneralMenuUI*>(hub_->GetCurrentPage());
        if (menu == nullptr) return nullptr;
        if (menu->GetCurrentTab() != tab) Tap(menu->GetTabButton(tab));
        return menu;
    }
    template <class Page>
    Page* OpenPage(int tab) {
        GeneralMenuUI* menu = OpenGeneralMenu(tab);
        if (menu == nullptr) return nullptr;
        auto* page = dynamic_cast<Page*>(menu->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        return page;
    }

    // Taps a card's own button (the whole card).
    void TapCard(CardGeneral* card) {
        ASSERT_NE(card, nullptr);
        Tap(card->GetSelectButton());
    }

    // Brings the card into its list's view (as a drag would), touches the list first so that its buttons
    // fit the new place, then taps the card.
    void TapIn(engine::ScrollView* view, CardGeneral* card, bool sideways) {
        ASSERT_NE(card, nullptr);
        ASSERT_NE(view, nullptr);
        const engine::Vec2 cell = card->getParent()->getPosition();
        engine::Vec2 offset = view->getContentOffset();
        if (sideways) {
            offset.x = std::max(-cell.x, view->minContainerOffset().x);
        } else {
            offset.y =
                std::min(std::max(-cell.y, view->minContainerOffset().y), view->maxContainerOffset().y);
        }
        view->setContentOffset(offset);
        harness_.tap(view->convertToWorldSpace(engine::Vec2(2.0f, 2.0f)));
        harness_.step();
        TapCard(card);
    }
    static CardGeneral* Find(const std::vector<CardGeneral*>& cards, int uid) {
        for (CardGeneral* card : cards)
            if (card->GetInventoryId() == uid) return card;
        return nullptr;
    }

    static std::string Text(const engine::Label* label) { return engine::testing::labelText(label); }
};

}  // namespace cards_ui_test
