// Fixtures of the match popup tests: a match (players, generals and fortresses over the shipped
// tables), the popups' context with the session's flags the tests set, a count-down that posts the
// notification of its type when its time runs out on a later tick, the shipped atlases, and helpers
// that make a popup from the factory, place it and read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/BattleManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace popup_test {

// ---- the count-down

// Counts down on the scheduler; at expiry posts the notification of its type ("CountDown" for 0, 1, 4
// and others, "CountDownInCasino" 2, "CountDownInPay" 3, "BattleSelect" 6, nothing for 5) with a
// payload object of its own (the type number), then removes itself, as the HUD's count-down does.
class TypedCountDown : public CountDownWidget {
public:
    // The widget comes back autoreleased, so a parent or a retain must take it before the pool is
    // drained. The list keeps a plain pointer and owns nothing.
    static TypedCountDown* create() {
        auto* widget = new TypedCountDown();
        widget->init();
        widget->autorelease();
        shown.push_back(widget);
        return widget;
    }
    // Nulls its entry instead of erasing it, so later entries keep their places and readers of the
    // list only need a null check.
    ~TypedCountDown() override {
        engine::safeRelease(m_payload);
        for (auto& entry : shown)
            if (entry == this) entry = nullptr;
    }
    // Null for type 5 means that expire() posts nothing, yet it still sets the payload and removes
    // the widget.
    static const char* NotificationOf(int type) {
        switch (type) {
            case 2:
                return "CountDownInCasino";
            case 3:
                return "CountDownInPay";
            case 5:
                return nullptr;
            case 6:
                return "BattleSelect";
            default:
                return "CountDown";
        }
    }
    // Keeps its arguments for the tests to read and schedules a single expire(). The type is read
    // again at expiry, so both the notification and the payload follow shownType as it stands
    // then.
    void show(float seconds, int type, int player) override {
        shownSeconds = seconds;
        shownType = type;
        shownPlayer = player;
        scheduleOnce(&TypedCountDown::expire, seconds);
    }
    void hide() override {
        hidden = true;
        // The timer is cancelled before the widget leaves its parent, so a hidden count-down posts
        // nothing. The removal comes last because it may drop the final reference.
        unschedule(&TypedCountDown::expire);
        removeFromParentAndCleanup(true);
    }
    // Null until expire() has run. A listener can compare this pointer with the object it was
    // sent, and so tell its own count-down from another of the same type.
    const engine::Ref* GetExpiryPayload() const override { return m_payload; }
    void expire(float) {
        // A handler of the notification may close the popup and drop the widget with it. This
        // extra reference keeps the object alive until the release() at the end.
        retain();
        engine::String* payload = engine::String::create(std::to_string(shownType));
        // The payload is stored before the post, because handlers run inside postNotification and
        // must already find it through GetExpiryPayload().
        engine::safeAssign(m_payload, payload);
        if (const char* name = NotificationOf(shownType))
            engine::NotificationCenter::getInstance().postNotification(name, payload);
        removeFromParentAndCleanup(true);
        release();
    }

    // The start values tell a widget that was never shown from one shown with type 0 or player 0,
    // and for the player even from one shown with -1.
    float shownSeconds = -1.0f;
    int shownType = -1;
    int shownPlayer = -2;
    bool hidden = false;
    // Every widget made, in order (null once destroyed).
    static inline std::vector<TypedCountDown*> shown;

private:
    TypedCountDown() = default;
    engine::String* m_payload = nullptr;
};

// Posts a count-down notification with a payload that belongs to no popup's count-down.
inline void PostForeignExpiry(const char* name, int type) {
    // The text equals what a real count-down of that type sends, but the object is a new one. A
    // popup that compares objects must ignore it, while one that compares only the text would
    // react.
    engine::NotificationCenter::getInstance().postNotification(name,
                                                               engine::String::create(std::to_string(type)));
}

// ---- the context

class TestContext : public IMatchPopUpContext {
public:
    const GamePlayingData* GetPlayingData() const override { return match; }
    std::vector<int> GetNearFortressList(int fortressId) const override {
        // Only the fortress named by zoneOf has neighbours, and any other id gets an empty list. A
        // test therefore has to set both zoneOf and zone.
        return fortressId == zoneOf ? zone : std::vector<int>{};
    }
    int GetTutorialBattleStep() const override { return tutorialBattleStep; }
    int GetSystemTutorialType() const override { return systemTutorialType; }
    bool IsPopUpInputAllowed() const override { return inputAllowed; }
    void ClearGinseng(int player) override {
        // The call is recorded before the seat is looked up, so the tests also see calls for a
        // player the match does not have. The flag itself is cleared only when the seat exists.
        clearedGinseng.push_back(player);
        if (writable != nullptr && writable->GetPlayerData_NConst(player) != nullptr)
            writable->GetPlayerData_NConst(player)->SetGinSeng(false);
    }
    bool IsUserInformationOpen() const override { return userInformationOpen; }
    void SetUserInformationOpen(bool open) override { userInformationOpen = open; }

    // Two views of one match: this one is handed to the popups read-only, the next lets
    // ClearGinseng change it. SetUp points both at the same object, so the popups see the change.
    const GamePlayingData* match = nullptr;
    GamePlayingData* writable = nullptr;
    int zoneOf = -1;
    std::vector<int> zone;
    int tutorialBattleStep = 0;
    int systemTutorialType = 0;
    bool inputAllowed = true;
    std::vector<int> clearedGinseng;
    bool userInformationOpen = false;
};

// Installs a context for its own lifetime and then puts back the one that Install returned. Nested
// scopes must end in reverse order, or an outer context would be restored too early.
class ScopedContext {
public:
    explicit ScopedContext(IMatchPopUpContext* context) : m_previous(MatchPopUpContext::Install(context)) {}
    ~ScopedContext() { MatchPopUpContext::Install(m_previous); }

private:
    IMatchPopUpContext* m_previous;
};

// A fixed draw for every lrand48 of the popups.
class FixedRandom : public IRandomSource {
public:
    // Without a sequence each draw gives value; with one, the draws run through it and start over.
    // For {5, 7} three calls give 5, 7, 5 and leave draws at 3.
    long Lrand48() override {
        ++draws;
        if (sequence.empty()) return value;
        const long v = sequence[next % sequence.size()];
        ++next;
        return v;
    }
    // Seeding is ignored, so a popup that seeds before drawing still gets the values the test
    // chose.
    void Srand48(long) override {}
    // The clock stands still and agrees with GetTimeOfDay to the second, so nothing computed from
    // it changes between runs.
    std::time_t Time() override { return 1700000000; }
    int GetTimeOfDay(timeval* out) override {
        out->tv_sec = 1700000000;
        out->tv_usec = 0;
        return 0;
    }
    long value = 0;
    std::vector<long> sequence;
    std::size_t next = 0;
    int draws = 0;
};

// ---- the match

struct General {
    int id;
    int strength;
    int intellect;
    int hp;
};

// ---- the fixture

class MatchPopUpTest : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ui_test::ScreenTest::SetUp();
        CountDownWidget::SetFactory([]() -> CountDownWidget* { return TypedCountDown::create(); });
        // The list is static and outlives a test, so it is emptied here to keep
        // CountDownsRunning() and LastCountDown() to this test's widgets.
        TypedCountDown::shown.clear();
        for (const char* atlas :
             {"common/Atlas/popup_set.plist", "common/Atlas/battle_set.plist", "common/Atlas/card_set.plist",
              "common/Atlas/icon_set.plist", "common/Atlas/dice_set.plist", "common/Atlas/ingame_set.plist",
              "common/Atlas/lobby_set.plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        // Must follow the atlases: it copies a frame they are expected to have put in the cache,
        // and it fills only names that are still absent.
        AddStandInFrames();
        m_match.SetTables(DataGameTableSource::FromDataManager(*DataManager::Instance()));
        context_.match = &m_match;
        context_.writable = &m_match;
        // The setting lives in a singleton, so a value from an earlier test could carry over. A
        // test that wants it on sets it after this.
        engine::UserDefault::getInstance().setBoolForKey("ChangeGeneral", false);
    }
    void TearDown() override {
        // The popups are let go first, while the managers and sprite frames they may use still
        // exist. Left to the member's destructor, this would happen only after the whole teardown.
        m_held.clear();
        PopUpManager::DestroyInstance();
        BattleManager::DestroyInstance();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        ui_test::ScreenTest::TearDown();
    }

    // The pictures the popups take from the match HUD's atlas (the artifice cards, the seat buttons):
    // that atlas when it is shipped, and a stand-in frame for every name it does not give.
    static void AddStandInFrames() {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        const char* hud = "common/Atlas/InGameUI.plist";
        if (engine::FileUtils::getInstance().isFileExist(hud)) cache.addSpriteFramesWithFile(hud);
        std::vector<std::string> names;
        if (const auto* artifices = DataManager::Instance()->GetTable<ArtificeData>("artifice"))
            for (const auto& row : artifices->GetContainer())
                names.push_back(row->image + ".png");
        // Gives eight names, from in_button_01.png and in_button_01_on.png up to
        // in_button_04_on.png.
        for (int c = 1; c <= 4; ++c) {
            names.push_back("in_button_0" + std::to_string(c) + ".png");
            names.push_back("in_button_0" + std::to_string(c) + "_on.png");
        }
        engine::SpriteFrame* model = cache.getSpriteFrameByName("UI_popup_notice_bg.png");
        if (model == nullptr) return;
        for (const std::string& name : names) {
            if (cache.hasSpriteFrame(name)) continue;
            cache.addSpriteFrame(
                engine::SpriteFrame::createWithTexture(model->getTexture(), model->getRect()), name);
        }
    }

    // A seat with a lord (level 1, cup 1 level 1), soldiers as current and total, and generals
    // (each with its record; the id's "general" row gives name and pictures).
    GamePlayerData* AddPlayer(int player, int colour, int position, int soldiers, int lordId,
                              const std::vector<General>& generals = {}) {
        GamePlayerData seat(player, EPlayerType::AI, soldiers, colour, position);
        seat.SetName("player " + std::to_string(player));
        GamePlayerData* added = m_match.AddPlayerData(seat);
        // Lord, cup and generals are set through the pointer the match returned, since the local
        // seat ends with this function.
        added->SetLordData(GameLordData(lordId, 1, 1, 1));
        added->SetCup(1, 1);
        for (const General& g : generals) {
            // A general needs both entries: its id in the seat's list and its record in the match
            // under the same player.
            added->AddGeneralIndex(g.id);
            m_match.AddGeneralData(player, GameGeneralData(g.id, g.strength, g.intellect, g.hp, 100));
        }
        // Seats take their turns in the order of the AddPlayer calls. After players 1 and 2 the
        // order is {1, 2}, and position 1 means player 2.
        m_order.push_back(player);
        m_match.GetGameStatus().SetTurnOrder(m_order);
        return added;
    }
    // Owner 0 leaves the fortress without an owner, and soldiers of 0 or less add no garrison.
    GameFortressData* AddFortress(int id, int owner, int soldiers, int size, bool still = false) {
        GameFortressData* fortress = m_match.AddFortressData(GameFortressData(id));
        if (owner != 0) fortress->ChangeOwnerPlayerIndex(owner);
        if (soldiers > 0) fortress->AddMilitary(soldiers);
        if (owner != 0) fortress->ChangeOwnerPlayerIndex(owner);
        fortress->SetSize(size);
        fortress->SetIsStill(still);
        return fortress;
    }
    // The current player is the one at that turn-order position; the local player has that index.
    void SetTurn(int orderPosition, int localPlayer) {
        // With the first order at 0, orderPosition counts straight from the first seat added.
        // SetTurn(1, 1) with players 1 and 2 makes it player 2's turn, seen from player 1's
        // device.
        m_match.GetGameStatus().SetFirstOrder(0);
        m_match.GetGameStatus().SetCurrentOrder(orderPosition);
        m_match.SetLocalUserId(localPlayer);
    }

    template <typename T>
    T* Make(int kind) {
        // The popup comes back without a parent, so a test still has to call Show() or place it. A
        // wrong class is reported without ending the test, and the caller gets null.
        engine::Node* node = PopUpManager::Instance()->GetSpecificTypePopUp(kind, layer_);
        T* popup = dynamic_cast<T*>(node);
        EXPECT_NE(popup, nullptr) << "kind " << kind;
        // Held from here to TearDown, so the test can still read a popup after it has closed
        // itself and left its parent.
        if (popup != nullptr) m_held.push_back(node);
        return popup;
    }
    // Reads a popup of a class the factory has no kind for.
    template <typename T>
    T* Read(const char* className, const char* file) {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        // The reader creates nodes by the class name written in the layout, so T has to be
        // registered under that name before the file is read.
        library->registerClass<T>(className);
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        T* popup = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, layer_));
        EXPECT_NE(popup, nullptr) << file;
        if (popup != nullptr) m_held.push_back(popup);
        return popup;
    }
    void Show(PopUpBase* popup) { popup->setParentWithDefaultPosition(layer_); }

    static engine::Node* Find(engine::Node* root, const std::string& name) {
        return engine::testing::EngineHarness::findByName(root, name);
    }
    // A missing node and a node of another class both give a text that names what was sought, such
    // as "<no label title>", so a failed comparison explains itself.
    static std::string LabelText(engine::Node* root, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(Find(root, name));
        return label != nullptr ? label->getString() : std::string("<no label " + name + ">");
    }
    static std::string FrameOf(engine::Node* root, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(Find(root, name));
        return sprite != nullptr ? sprite->getDisplayFrameName() : std::string("<no sprite " + name + ">");
    }
    // Also false when no such node exists, so expecting false does not prove that the node is
    // there but hidden.
    static bool Visible(engine::Node* root, const std::string& name) {
        engine::Node* node = Find(root, name);
        return node != nullptr && node->isVisible();
    }
    static engine::ControlButton* Button(engine::Node* root, const std::string& name) {
        return dynamic_cast<engine::ControlButton*>(Find(root, name));
    }
    static bool Enabled(engine::Node* root, const std::string& name) {
        engine::ControlButton* button = Button(root, name);
        return button != nullptr && button->isEnabled();
    }
    // The widgets that are still counting.
    int CountDownsRunning() const {
        // Both hide() and expire() take the widget off its parent, so having a parent stands for
        // still counting, even when someone retains a finished widget.
        int running = 0;
        for (TypedCountDown* widget : TypedCountDown::shown)
            if (widget != nullptr && widget->getParent() != nullptr) ++running;
        return running;
    }
    // The newest widget that still exists, which may already have expired or been hidden if
    // something keeps it alive.
    TypedCountDown* LastCountDown() const {
        for (auto it = TypedCountDown::shown.rbegin(); it != TypedCountDown::shown.rend(); ++it)
            if (*it != nullptr) return *it;
        return nullptr;
    }

    GamePlayingData m_match;
    std::vector<int> m_order;
    TestContext context_;
    // Each scope is declared after the object it installs, so it is destroyed first and never
    // leaves a pointer to a dead context or random source installed.
    ScopedContext scopedContext_{&context_};
    FixedRandom random_;
    ScopedRandomSource scopedRandom_{&random_};

private:
    // Owns one reference for each popup added. Emptying the list after the releases lets the
    // destructor run after TearDown without releasing twice.
    class Held {
    public:
        ~Held() { clear(); }
        void clear() {
            for (engine::Node* node : nodes)
                node->release();
            nodes.clear();
        }
        void push_back(engine::Node* node) {
            node->retain();
            nodes.push_back(node);
        }
        std::vector<engine::Node*> nodes;
    };
    Held m_held;
};

}  // namespace popup_test
