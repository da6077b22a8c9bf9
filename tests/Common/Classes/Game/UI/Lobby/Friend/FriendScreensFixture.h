// The friend page and the friend search over the lobby hub, against the loopback lobby server: the hub's
// sample account with friends of its own (FriendAccount), opened by the main screen's friend button.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendItem.h"
#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyPlayerListItem.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {

// A friend of the sample account.
inline Replies::FriendEntry Friend(std::int32_t uid, const std::string& name, std::int32_t points,
                                   std::int32_t jadeDisabled = 0) {
    Replies::FriendEntry entry;
    entry.uid = uid;
    entry.name = name;
    entry.points = points;
    entry.lordId = static_cast<std::uint16_t>(1 + uid % 3);
    entry.jadeDisabled = jadeDisabled;
    entry.countryCode = "CN";
    return entry;
}

// The hub's sample account (1000 ranking points) with these friends, each also an account of the book.
inline testsupport::TestAccount FriendAccount(const std::vector<Replies::FriendEntry>& friends) {
    testsupport::TestAccount account = HubAccount();
    account.user.rankingPoint = 1000;
    account.friends = friends;
    return account;
}

// n friends "Friend 1" .. "Friend n" with points falling from 5000.
inline std::vector<Replies::FriendEntry> Friends(int n) {
    std::vector<Replies::FriendEntry> list;
    for (int i = 0; i < n; ++i)
        list.push_back(Friend(5001 + i, "Friend " + std::to_string(i + 1), 5000 - 100 * i));
    return list;
}

// Every reply of an id held back that long.
inline testsupport::LobbyTestServer::Fault Delay(std::uint32_t ms) {
    testsupport::LobbyTestServer::Fault fault;
    fault.kind = testsupport::LobbyTestServer::Fault::Delay;
    fault.delayMs = ms;
    return fault;
}

class FriendScreensTest : public LobbyHubTest {
public:
    // Signs in with that account, enters the hub and opens the friend page by its button.
    LobbyUIFriend* OpenFriendPage(const testsupport::TestAccount& sample) {
        LogIn(sample);
        if (HasFatalFailure()) return nullptr;
        EnterIdleLobby();
        TapMember("_btnItemFriend");
        EXPECT_TRUE(Frames([this] {
            auto* page = dynamic_cast<LobbyUIFriend*>(hub_->GetCurrentPage());
            return page != nullptr && page->getPositionX() == 0.0f && Idle();
        }));
        return page();
    }
    LobbyUIFriend* page() const {
        return hub_ ? dynamic_cast<LobbyUIFriend*>(hub_->GetCurrentPage()) : nullptr;
    }
    FindFriendUI* search() const {
        return page() ? dynamic_cast<FindFriendUI*>(page()->GetChildPage()) : nullptr;
    }

    // The names of the rows, top to bottom.
    static std::vector<std::string> Names(const std::vector<LobbyPlayerListItem*>& rows) {
        std::vector<std::string> names;
        for (LobbyPlayerListItem* row : rows)
            names.push_back(engine::testing::labelText(row->GetMember("_tUserName")));
        return names;
    }
    LobbyPlayerListItem* RowOf(const std::string& name) const {
        for (LobbyPlayerListItem* row : page()->GetRows())
            if (row->GetInfo().name == name) return row;
        return nullptr;
    }

    // The notices anywhere under the running scene (their kinds), in tree order.
    std::vector<NoticePopUpUI*> NoticesShown() const {
        std::vector<NoticePopUpUI*> found;
        Collect(engine::Director::getInstance().getRunningScene(), found);
        return found;
    }
    std::vector<int> NoticeKinds() const {
        std::vector<int> kinds;
        for (NoticePopUpUI* notice : NoticesShown())
            kinds.push_back(notice->GetKind());
        return kinds;
    }
    void TapFirstNoticeOk() {
        const std::vector<NoticePopUpUI*> notices = NoticesShown();
        ASSERT_FALSE(notices.empty());
        NoticePopUpUI* notice = notices.front();
        Tap(notice->IsTwoButtons() ? notice->GetOkButton() : notice->GetCenterOkButton());
    }
    // Waits until no request of the lobby service is out and the spinner has stopped.
    bool LobbyAnswered() {
        return Frames([] {
            return lobby().command == GameLobbyType::kDoneCommand &&
                   !IndicatorManager::Instance()->IsPlaying();
        });
    }

private:
    static void Collect(engine::Node* node, std::vector<NoticePopUpUI*>& found) {
        if (node == nullptr) return;
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(node)) found.push_back(notice);
        for (engine::Node* child : node->getChildren())
            Collect(child, found);
    }
};

}  // namespace lobby_ui_test
