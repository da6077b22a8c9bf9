// The friend search over the friend page, against the loopback lobby server, driven by taps: the
// recommendations on entry, an empty recommendation against an empty search, the nickname as it was at
// the keyboard's last return, each answer to a friend request, and the add button kept off while its
// request is out.
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

Replies::FriendEntry Candidate(std::int32_t uid, const std::string& name, std::int32_t accessSeconds) {
    Replies::FriendEntry entry = Friend(uid, name, 0);
    entry.record[6] = accessSeconds;
    return entry;
}

class FindFriendUITest : public FriendScreensTest {
public:
    // The sample account with these recommendations; the book also holds users to find by nickname.
    FindFriendUI* OpenSearch(const std::vector<Replies::FriendEntry>& recommended) {
        for (const auto& other :
             {std::make_pair(6001u, "Bodo"), std::make_pair(6002u, "Bori"), std::make_pair(6003u, "Cass")})
            book_->Add(testsupport::MakeSampleAccount(other.first, other.second));
        testsupport::TestAccount sample = FriendAccount(Friends(2));
        sample.recommended = recommended;
        LobbyUIFriend* friends = OpenFriendPage(sample);
        if (friends == nullptr) return nullptr;
        Tap(friends->GetButton("_btnAddFriend"));
        EXPECT_NE(search(), nullptr);
        EXPECT_TRUE(search() != nullptr && search()->IsWaiting()) << "the recommendations are asked on entry";
        EXPECT_TRUE(Frames([this] { return search() != nullptr && !search()->IsWaiting(); }));
        FramesFor(0.1);
        return search();
    }
    static std::vector<std::string> Names(const std::vector<FindFriendItem*>& rows) {
        std::vector<std::string> names;
        for (FindFriendItem* row : rows)
            names.push_back(engine::testing::labelText(row->GetMember("_tUserName")));
        return names;
    }
    // Types the text into the nickname box; with the keyboard's return when asked.
    static void Type(FindFriendUI* page, const std::string& text, bool pressReturn) {
        page->GetNicknameBox()->setText(text);
        if (pressReturn) page->editBoxReturn(page->GetNicknameBox());
    }
};

TEST_F(FindFriendUITest, TheRecommendationsAreListedOnEntry) {
    FindFriendUI* page = OpenSearch({Candidate(7001, "Ivo", 3 * 86400 + 5), Candidate(7002, "Juno", 3600),
                                     Candidate(7003, "Kai", 86400)});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Received(190), 1);
    const std::vector<FindFriendItem*>& rows = page->GetRows();
    ASSERT_EQ(Names(rows), (std::vector<std::string>{"Ivo", "Juno", "Kai"}));
    const float h = rows[0]->getItemSize().height;
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->getPositionY(), h * static_cast<float>(rows.size() - i - 1)) << "rows touch";
    EXPECT_EQ(engine::testing::labelText(rows[0]->GetMember("_tAccessTime")), "Seen 3 days ago");
    EXPECT_EQ(engine::testing::labelText(rows[1]->GetMember("_tAccessTime")), "Seen within 1 day");
    EXPECT_EQ(engine::testing::labelText(rows[2]->GetMember("_tAccessTime")), "Seen 1 days ago");
    EXPECT_TRUE(page->GetButton("_btnOK")->isEnabled());
    EXPECT_TRUE(page->GetButton("_btnFind")->isEnabled());
    EXPECT_TRUE(NoticeKinds().empty());
}

// An empty recommendation shows an empty list and says nothing; a search that finds nobody says so.
TEST_F(FindFriendUITest, AnEmptySearchIsToldAndAnEmptyRecommendationIsNot) {
    FindFriendUI* page = OpenSearch({});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetRows().empty());
    EXPECT_TRUE(NoticeKinds().empty());
    EXPECT_TRUE(page->GetButton("_btnFind")->isEnabled());

    Type(page, "Nobody", true);
    Tap(page->GetButton("_btnFind"));
    ASSERT_TRUE(Frames([page] { return !page->IsWaiting(); }));
    FramesFor(0.1);
    EXPECT_EQ(Received(76), 1);
    EXPECT_TRUE(page->GetRows().empty());
    EXPECT_EQ(NoticeKinds(), std::vector<int>{NoticePopUpUI::kCustomKind});
    EXPECT_FALSE(page->GetButton("_btnOK")->isEnabled());
    TapFirstNoticeOk();
    FramesFor(0.2);
    EXPECT_TRUE(page->GetButton("_btnOK")->isEnabled()) << "the notice's OK gives the buttons back";
}

// The nickname searched is the box's text at the last return: text typed after it is not searched.
TEST_F(FindFriendUITest, TheSearchUsesTheTextOfTheLastReturn) {
    FindFriendUI* page = OpenSearch({});
    ASSERT_NE(page, nullptr);
    Type(page, "Bo", true);
    Type(page, "Cass", false);
    Tap(page->GetButton("_btnFind"));
    EXPECT_FALSE(page->GetButton("_btnFind")->isEnabled());
    ASSERT_TRUE(Frames([page] { return !page->IsWaiting(); }));
    FramesFor(0.1);
    EXPECT_EQ(page->GetNickname(), "Bo");
    EXPECT_EQ(Names(page->GetRows()), (std::vector<std::string>{"Bodo", "Bori"}));
    EXPECT_TRUE(page->GetButton("_btnFind")->isEnabled());
}

// A friend request accepted drops the row without fetching the list again; refused by the server's
// codes 26 (result 11), 33 (result 12) or another, it shows its notice and the row stays.
struct RequestCase {
    const char* name;
    std::uint32_t serverCode;  // 0: accepted
    int notice;
};

class FindFriendRequestTest : public FindFriendUITest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FindFriendRequestTest, TheRowShowsTheAnswerToItsRequest) {
    const RequestCase& c = GetParam();
    FindFriendUI* page =
        OpenSearch({Candidate(6001, "Bodo", 0), Candidate(6002, "Bori", 0), Candidate(6003, "Cass", 0)});
    ASSERT_NE(page, nullptr);
    if (c.serverCode != 0) server_.SetReplies(77, {Failure(c.serverCode)}, 1);
    FindFriendItem* row = page->GetRows()[1];
    Tap(row->GetButton("_btnAddFriend"));
    EXPECT_TRUE(row->IsPending());
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(77), 1);
    EXPECT_EQ(Received(190), 1) << "the list is not fetched again";
    if (c.serverCode == 0) {
        EXPECT_EQ(Names(page->GetRows()), (std::vector<std::string>{"Bodo", "Cass"}));
        const float h = page->GetRows()[0]->getItemSize().height;
        EXPECT_EQ(page->GetRows()[0]->getPositionY(), h) << "the others close up";
        EXPECT_TRUE(NoticeKinds().empty());
        return;
    }
    ASSERT_EQ(page->GetRows().size(), 3u);
    EXPECT_EQ(NoticeKinds(), std::vector<int>{c.notice});
    EXPECT_FALSE(row->IsPending());
    EXPECT_TRUE(row->GetButton("_btnAddFriend")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, FindFriendRequestTest,
                         ::testing::Values(RequestCase{"Accepted", 0, 0}, RequestCase{"Result11", 26, 46},
                                           RequestCase{"Result12", 33, 47}, RequestCase{"Other", 2, 45}),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// The add button stays off while its request is out, and no second request goes, from this row or
// another.
TEST_F(FindFriendUITest, AddStaysOffWhileItsRequestIsOut) {
    FindFriendUI* page = OpenSearch({Candidate(6001, "Bodo", 0), Candidate(6002, "Bori", 0)});
    ASSERT_NE(page, nullptr);
    server_.SetFault(36, Delay(300));
    server_.SetReplies(77, {Failure(2)}, 1);
    FindFriendItem* first = page->GetRows()[0];
    FindFriendItem* second = page->GetRows()[1];
    Tap(first->GetButton("_btnAddFriend"));
    EXPECT_FALSE(first->GetButton("_btnAddFriend")->isEnabled());
    first->onBtn_addfriend(nullptr, engine::control_event::kTouchUpInside);
    second->onBtn_addfriend(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(second->IsPending());
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(77), 1);
    EXPECT_TRUE(first->GetButton("_btnAddFriend")->isEnabled()) << "back once refused";
}

// OK closes the search page and gives the friend page its buttons back; the back key does nothing while
// the spinner has OK off.
TEST_F(FindFriendUITest, OkClosesThePageAndTheBackKeyWaitsForTheAnswer) {
    FindFriendUI* page = OpenSearch({});
    ASSERT_NE(page, nullptr);
    server_.SetFault(28, Delay(400));
    Type(page, "Bo", true);
    Tap(page->GetButton("_btnFind"));
    harness_.backKey();
    EXPECT_NE(search(), nullptr) << "OK is off while the search is out";
    ASSERT_TRUE(Frames([page] { return !page->IsWaiting(); }));
    FramesFor(0.1);
    Tap(page->GetButton("_btnOK"));
    FramesFor(0.1);
    EXPECT_EQ(search(), nullptr);
    EXPECT_TRUE(this->page()->GetButton("_btnAddFriend")->isEnabled());
}

}  // namespace
}  // namespace lobby_ui_test
