// The customer service form over the lobby hub, with the sample account signed in through the loopback
// lobby server, driven by taps: the drop-down, the category chosen, the input fields and OK asking its
// target to close it.
#include "Common/Classes/Game/UI/Lobby/Help/CustomerServicePopup.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"

namespace lobby_ui_test {
namespace {

// Checks the customer service form as a child of the lobby hub. SetUp signs in, loads the form and
// makes a Reports object its callback target, which records the codes in order and the last object
// sent. The tests tap members found by name, then read the category, texts and fields back from
// the form. OK only reports to the target, and the form stays readable afterwards.
class Reports : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(code);
        last = object;
    }
    std::vector<CallbackType> codes;
    engine::Ref* last = nullptr;
};

class CustomerServicePopupTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
        // Drops what the login and the lobby logged, so later entries date from loading the form
        // onwards.
        engine::clearAssertionLog();
        form_ = CustomerServicePopup::Load(hub_);
        ASSERT_NE(form_, nullptr);
        form_->SetCallbackTarget(&reports_);
        hub_->addChild(form_, 50);
        FramesFor(0.05);
    }
    engine::Node* Member(const std::string& name) const { return form_->GetMember(name); }
    CustomerServicePopup* form_ = nullptr;
    Reports reports_;
};

struct CategoryCase {
    int button;  // 1-3
    int category;
    const char* key;
};

TEST_F(CustomerServicePopupTest, TheDropDownOpensAndEachOptionSetsItsCategory) {
    // Each case after the first differs from the one before, so a tap that changed nothing would
    // fail.
    const CategoryCase cases[] = {{2, CUSTOMER_CENTER_PAYMENT, "결제"},
                                  {3, CUSTOMER_CENTER_ETC, "기타"},
                                  {1, CUSTOMER_CENTER_BUG, "버그"}};
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.button);
        // From the second round on, this also proves that the last tap of the round before closed
        // the drop-down.
        EXPECT_FALSE(Member("_nCategory_1")->isVisible());
        Tap(Member("_btnSelectCategory"));
        for (int k = 1; k <= 3; ++k)
            EXPECT_TRUE(Member("_nCategory_" + std::to_string(k))->isVisible()) << k;
        Tap(Member("_btnCategory_" + std::to_string(c.button)));
        EXPECT_EQ(form_->GetCategory(), c.category);
        EXPECT_EQ(form_->GetText("_tDefaultCategory"), TextManager::Instance()->GetText(c.key));
        Tap(Member("_btnSelectCategory"));  // closes the drop-down again
    }
    // The number is stored as given, and the label is emptied instead of keeping the text of the
    // last option.
    form_->setCategory(7);
    EXPECT_EQ(form_->GetCategory(), 7);
    EXPECT_EQ(form_->GetText("_tDefaultCategory"), "") << "a category of its own has no text";
}

TEST_F(CustomerServicePopupTest, TheFieldsStandOnTheirAreasAndOkAsksToClose) {
    // Asserted, because the checks below use the fields without testing for null.
    for (int k = 0; k < 4; ++k)
        ASSERT_NE(form_->GetField(k), nullptr) << k;
    EXPECT_EQ(form_->GetField(3)->getTag(), CustomerServicePopup::kContentTag);
    EXPECT_EQ(form_->GetField(3)->getPlaceHolder(), TextManager::Instance()->GetText("내용을 입력해주세요."));
    EXPECT_EQ(form_->GetField(0)->getParent(), Member("_nEditEmail1"));
    EXPECT_EQ(form_->GetField(0)->getContentSize().width,
              Member("_layerEmailAccount")->getContentSize().width);
    for (const char* result :
         {"_tResultContent", "_tResultEmailAccount", "_tResultEmailAddress", "_tResultTitle"})
        EXPECT_EQ(form_->GetText(result), "") << result;
    Tap(Member("_btnOK"));
    // Comparing the whole list shows that OK sent a single callback and that nothing before it
    // sent one.
    EXPECT_EQ(reports_.codes, (std::vector<CallbackType>{CustomerServicePopup::kClose}));
    EXPECT_EQ(reports_.last, form_);
    lobby_popup_test::ExpectWhole("CustomerServicePopup", form_);
}

}  // namespace
}  // namespace lobby_ui_test
