// The hub's pages: opening one by index after a short delay, closing it, the codes the pages, popups
// and the top bar report, and the main-screen buttons that open pages or leave the lobby.
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundButton = 1;
// The tutorial number that makes onBtn_Itemmenu open the cube page instead of the dice page.
constexpr int kItemCubeTutorial = 105;
// Must stay equal to kTutorialUnificationButton in LobbyUIPopups.cpp: UpdateTutorialUI starts this
// tutorial there, and onBtn_Unification looks for it here.
constexpr int kStoryButtonTutorial = 90;

IndicatorManager* Spinner() {
    return IndicatorManager::Instance();
}

// A missing node counts as not visible, so a layout without a lock sprite leaves its menu open
// rather than locked.
bool Visible(const engine::Node* node) {
    return node != nullptr && node->isVisible();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Opening and closing a page

// A page opens after a short delay with the spinner; while one is open or about to open, another is
// not taken (code 27 closes the open one first), and an index without a page is refused at once.
void LobbyUI::addPopupScene(int index) {
    // m_pagePending covers the delay and m_pageOpen the time from attaching to removal. A request
    // made in either span is dropped, not queued; whoever wants a page after the present one must
    // leave its index in m_pageAfterClose.
    if (m_pageOpen || m_pagePending) return;
    if (LobbyScreens::FindPage(index) == nullptr) {
        engine::log("lobby: page %d is no page of the lobby", index);
        return;
    }
    // The index has to be kept in a member because the page itself is only made when the delay has
    // run out, in addPopupSceneAfter.
    m_pageToOpen = index;
    m_pagePending = true;
    m_pageDelay = 0.0f;
    // Both ways out of addPopupSceneAfter stop the spinner again, so a new early return there must
    // do so too.
    Spinner()->Start(this);
    schedule(&LobbyUI::UpdateForDelay, kPageDelayInterval);
}

void LobbyUI::UpdateForDelay(float dt) {
    m_pageDelay += dt;
    // The time must exceed kPageDelay, not just reach it; until then each tick only adds its dt.
    if (m_pageDelay <= kPageDelay) return;
    m_pageDelay = 0.0f;
    // Unscheduled before the page is made, so one request leads to one page and no later tick
    // comes in here again.
    unschedule(&LobbyUI::UpdateForDelay);
    addPopupSceneAfter();
}

void LobbyUI::addPopupSceneAfter() {
    // Cleared before anything can fail: if no page can be made, the lobby still takes the next
    // request.
    m_pagePending = false;
    UISceneBase* page = LobbyScreens::MakePage(m_pageToOpen, this);
    if (page == nullptr) {
        engine::logError("lobby: page %d could not be made", m_pageToOpen);
        Spinner()->Stop();
        SetEnableButton(true);
        return;
    }
    // One above kTopBarZOrder, so the page is drawn over whatever sits at that order.
    addChild(page, kTopBarZOrder + 1);
    // The hub takes its own reference in m_page beside the one the node tree holds;
    // removePopupScene gives it back.
    engine::safeAssign(m_page, page);
    SetEnableButton(false);
    if (m_topBar != nullptr) {
        // The top bar stays off while the page opens. CALLBACK_SCENE_OPEN_END turns it on, unless
        // a system tutorial is being processed.
        m_topBar->SetEnableButton(false);
        m_topBar->SetSceneIndex(page->GetSceneIndex());
    }
    // The target is set before DoOpen, so the codes the page reports from its opening onwards find
    // their way to Callback.
    page->SetCallbackTarget(this);
    page->DoOpen();
    runAnimation("UIOut");
    // With the observers gone, a popup notification posted while a page is open no longer reaches
    // doNotification, which would otherwise turn the hub's buttons on beneath it. removePopupScene
    // registers them again.
    removeLobbyObserver();
    m_pageOpen = true;
    Spinner()->Stop();
}

void LobbyUI::removePopupScene() {
    // A second call, or a close code without an open page, does nothing, so the animation and the
    // observers are not restored twice.
    if (!m_pageOpen) return;
    if (m_page != nullptr) {
        // Detached first and released second: the hub's own reference keeps the pointer valid
        // while the tree lets the page go.
        m_page->removeFromParentAndCleanup(true);
        engine::safeRelease(m_page);
    }
    // Cleared first: the buttons cannot come back while a page is open.
    m_pageOpen = false;
    if (m_topBar != nullptr) {
        m_topBar->SetSceneIndex(SCENEINDEX_MAIN);
        m_topBar->SetEnableButton(true);
    }
    SetEnableButton(true);
    runAnimation("UIIn");
    addLobbyObserver();
    // Must come after the buttons are turned on, because refreshTutorialStatus turns them off
    // again and enables just what the tutorial step needs.
    if (m_tutorial != nullptr) refreshTutorialStatus();
}

// ---------------------------------------------------------------------------------------------------
// The codes

void LobbyUI::Callback(CallbackType code, engine::Ref* object) {
    // The top bar may be missing, so each use below checks it. The object matters only to the
    // language, shop and take-top-bar codes, which check its type by dynamic_cast; the other codes
    // ignore it and may come with null.
    UserInfoUI* bar = m_topBar;
    switch (code) {
        case CALLBACK_LOBBY_DISABLE:
            SetEnableButton(false);
            break;
        case CALLBACK_LOBBY_ENABLE:
            SetEnableButton(true);
            break;
        case CALLBACK_LORD_INFO_OPENED:
            // The hub's own buttons go off while the top bar stays usable, since CALLBACK_BACK is
            // what closes the lord info on request.
            SetEnableButton(false);
            if (bar != nullptr) {
                bar->SetSceneIndex(SCENEINDEX_LORD_INFO);
                bar->SetEnableButton(true);
            }
            break;
        case CALLBACK_LORD_INFO_CLOSED:
            m_popup = LobbyPopup::None;
            CloseByHub(m_lordInfo);
            if (bar != nullptr) bar->SetSceneIndex(SCENEINDEX_MAIN);
            SetEnableButton(true);
            runAnimation("UIIn");
            // Carries on a jump begun in CALLBACK_GOTO_SHOP. With the lord info up and
            // SCENEINDEX_SHOP_COIN boxed in the object, that case stores the index and closes the
            // popup; this close code then finds it and opens the coin shop.
            if (m_pageAfterClose != SCENEINDEX_NONE) {
                const int page = m_pageAfterClose;
                m_pageAfterClose = SCENEINDEX_NONE;
                addPopupScene(page);
            }
            break;
        case CALLBACK_OPEN_FULL_OPTIONS:
            SetEnableButton(false);
            addPopup(LobbyPopup::FullOptions);
            break;
        case CALLBACK_FULL_OPTIONS_CLOSED:
            CloseByHub(m_fullOptions);
            m_popup = LobbyPopup::None;
            SetEnableButton(true);
            break;
        case CALLBACK_OPEN_OPTIONS:
            SetEnableButton(false);
            addPopup(LobbyPopup::Options);
            break;
        case CALLBACK_OPTIONS_CLOSED:
            CloseByHub(m_options);
            m_popup = LobbyPopup::None;
            SetEnableButton(true);
            break;
        case CALLBACK_BACK:
            // The lord info goes before an open page. Neither is removed here: the closing is only
            // started, and the removal follows when the matching close code comes back.
            if (m_lordInfo != nullptr) {
                LobbyScreens::ClosePopUp(LobbyScreens::LobbyPopUp::LordInfo, m_lordInfo);
                if (bar != nullptr) bar->SetEnableButton(false);
            } else if (m_pageOpen && m_page != nullptr) {
                m_page->DoClose();
                if (bar != nullptr) bar->SetEnableButton(false);
            }
            break;
        case CALLBACK_HELP:
            // SetHelpPopup returns true when a web page is up, which turns the top bar off until
            // CALLBACK_HELP_CLOSED. With no help for the scene it returns false and the bar stays
            // on.
            if (bar != nullptr) bar->SetEnableButton(!SetHelpPopup());
            break;
        case CALLBACK_OPEN_MAILBOX:
            tryPopMailBoxUI();
            break;
        case CALLBACK_MAILBOX_CLOSED:
            CloseByHub(m_mailBox);
            m_popup = LobbyPopup::None;
            SetEnableButton(true);
            SetCubeState(TheAccount().userInfo.rewardCubeState);
            SetEmptyEnergy();
            refreshLordCount();
            break;
        case CALLBACK_HELP_CLOSED:
            if (m_webPage != nullptr) {
                m_popup = LobbyPopup::None;
                CloseByHub(m_webPage);
            }
            if (bar != nullptr) bar->SetEnableButton(true);
            break;
        case CALLBACK_SCENE_OPEN_END:
            // A running system tutorial keeps the top bar off, so the player cannot leave the page
            // in the middle of a step through it.
            if (!SystemTutorialUI::IsProcessing() && bar != nullptr) bar->SetEnableButton(true);
            if (m_page != nullptr) m_page->Open();
            break;
        case CALLBACK_SCENE_CLOSE_END: {
            // Has to run before the follow-up below: while m_pageOpen is still set, addPopupScene
            // would drop the next page.
            removePopupScene();
            refreshLordCount();
            SetLord();
            SetGeneral();
            SetCubeState(TheAccount().userInfo.rewardCubeState);
            SetVip();
            SetNationalBuff();
            SetDaily();
            SetEmptyEnergy();
            SetRemainDay();
            SetRightIcon();
            SetFreeCard();
            // Copied and cleared before use, so a follow-up is carried out once.
            // SCENEINDEX_QUICK_MATCH is no page to open but a request to send, and SCENEINDEX_NONE
            // means that the player stays on the hub.
            const int next = m_pageAfterClose;
            m_pageAfterClose = SCENEINDEX_NONE;
            if (next == SCENEINDEX_QUICK_MATCH) {
                SetEnableButton(false);
                RequestQuickMatch();
            } else if (next != SCENEINDEX_NONE) {
                addPopupScene(next);
            }
            break;
        }
        case CALLBACK_LANGUAGE_CHANGED:
            if (m_fullOptions != nullptr) {
                // If the object is no Integer, m_chosenLanguage keeps its former value and the
                // texts are refreshed with that.
                if (auto* language = dynamic_cast<engine::Integer*>(object))
                    m_chosenLanguage = language->getValue();
                refreshLanguage();
            }
            break;
        case CALLBACK_SCENE_INDEX_CHANGED:
            // A page can change its own index while it stays open; the top bar then takes over the
            // new one.
            if (m_pageOpen && m_page != nullptr && bar != nullptr)
                bar->SetSceneIndex(m_page->GetSceneIndex());
            break;
        case CALLBACK_TAKE_TOP_BAR:
            // The object must be both a Ref and a CallbackInterface. From here the top bar reports
            // to it instead of the hub, until CALLBACK_RETURN_TOP_BAR points the bar back.
            if (auto* target = dynamic_cast<CallbackInterface*>(object)) {
                if (bar != nullptr) bar->SetCallbackTarget(target);
            }
            break;
        case CALLBACK_RETURN_TOP_BAR:
            if (bar != nullptr) {
                bar->SetCallbackTarget(this);
                bar->SetEnableButton(true);
            }
            break;
        case CALLBACK_BACKGROUND_DISABLE:
            if (bar != nullptr) bar->SetEnableButton(false);
            break;
        case CALLBACK_BACKGROUND_ENABLE:
            if (bar != nullptr) bar->SetEnableButton(true);
            break;
        case CALLBACK_GOTO_SHOP: {
            auto* boxed = dynamic_cast<engine::Integer*>(object);
            if (boxed == nullptr) break;
            // Stored before the cases are told apart: where something must close first, the close
            // code picks the index up later.
            m_pageAfterClose = boxed->getValue();
            if (m_pageOpen && m_page != nullptr && bar != nullptr && bar->IsShopScene()) {
                // A shop page is already showing, so it only switches its tab. The stored index is
                // cleared, or closing the shop later would open it again.
                m_page->Callback(CALLBACK_SWITCH_SHOP_TAB, object);
                bar->SetEnableButton(true);
                m_pageAfterClose = SCENEINDEX_NONE;
            } else if (m_pageOpen && m_page != nullptr) {
                m_page->DoClose();
                if (bar != nullptr) bar->SetEnableButton(false);
            } else if (m_lordInfo != nullptr) {
                LobbyScreens::ClosePopUp(LobbyScreens::LobbyPopUp::LordInfo, m_lordInfo);
                if (bar != nullptr) bar->SetEnableButton(false);
            } else {
                // Nothing has to close first. addPopupScene copies the index into m_pageToOpen, so
                // the stored one can be cleared at once.
                addPopupScene(m_pageAfterClose);
                m_pageAfterClose = SCENEINDEX_NONE;
            }
            break;
        }
        case CALLBACK_OPEN_STORY_AREA_MAP:
            engine::Director::getInstance().replaceScene(StoryAreaMapScene::Scene());
            break;
        case CALLBACK_NATIONAL_BUFF_CLOSED:
            // This closer leaves the buttons alone, unlike those for the VIP and energy popups, so
            // they are turned on here.
            RemoveNationalBuffPopUp();
            m_popup = LobbyPopup::None;
            SetEnableButton(true);
            break;
        case CALLBACK_OPEN_ENERGY:
            SetChargeEnergyPopUp();
            break;
        case CALLBACK_ENERGY_CLOSED:
            RemoveChargeEnergyPopUp();
            m_popup = LobbyPopup::None;
            break;
        case CALLBACK_ENERGY_BOUGHT:
            RemoveChargeEnergyPopUp();
            m_popup = LobbyPopup::None;
            if (bar != nullptr) bar->SetEnableChargeButton(false);
            break;
        case CALLBACK_VIP_TO_SHOP:
            // The popup is removed first, which turns the buttons on; they go off again when the
            // shop page is attached after the delay.
            RemoveVipPopUp();
            m_popup = LobbyPopup::None;
            addPopupScene(SCENEINDEX_SHOP_CASH);
            break;
        case CALLBACK_VIP_CLOSED:
            RemoveVipPopUp();
            m_popup = LobbyPopup::None;
            break;
        case CALLBACK_REFRESH_LOBBY:
            RefreshLobbyUI();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// The buttons that open pages

void LobbyUI::onBtn_gamesinglestart(engine::Ref*, engine::ControlEvent) {
    // While m_state is LOBBY_STATE_EXIT_ASKED the press is dropped before any sound; the other
    // handlers below that begin with this check do the same.
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopupScene(SCENEINDEX_SELECT_SCENARIO);
}

void LobbyUI::onBtn_generalmenu(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    // A locked menu shows its notice and opens nothing. The notice numbers are 0 for the lord, 1
    // for the general and 2 for the item menu.
    if (Visible(_sLockGeneral)) {
        ShowLockNotice(1);
        return;
    }
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The overlay goes before the page opens, so removePopupScene finds no tutorial to resume
    // unless a new one has been set since.
    RemoveSystemTutorial();
    addPopupScene(SCENEINDEX_GENERAL_CHANGE);
}

void LobbyUI::onBtn_lordmenu(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    if (Visible(_sLockLord)) {
        ShowLockNotice(0);
        return;
    }
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    RemoveSystemTutorial();
    addPopupScene(SCENEINDEX_LORD_CHANGE);
}

void LobbyUI::onBtn_Itemmenu(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    if (Visible(_sLockItem)) {
        ShowLockNotice(2);
        return;
    }
    // Read before the overlay is removed, so the choice does not depend on what the removal does
    // to the tutorial type. Type 105 leads to the cube page, any other to the dice page.
    const bool cubeTutorial = SystemTutorialUI::_tutorialType == kItemCubeTutorial;
    RemoveSystemTutorial();
    addPopupScene(cubeTutorial ? SCENEINDEX_ITEM_CUBE : SCENEINDEX_ITEM_DICE);
}

void LobbyUI::onBtn_Itemfriend(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopupScene(SCENEINDEX_FRIEND);
}

void LobbyUI::onBtn_shop(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopupScene(SCENEINDEX_SHOP_CASH);
}

void LobbyUI::onBtn_MonthlyGoldDay(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopupScene(SCENEINDEX_SHOP_CASH);
}

void LobbyUI::onBtn_GachaCard(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopupScene(SCENEINDEX_SHOP_LORD_CARD);
}

void LobbyUI::onBtn_Unification(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The tutorial that points at this button is moved on before the scene is replaced, because
    // the hub and its overlay go with the old scene.
    if (m_tutorial != nullptr && SystemTutorialUI::_tutorialType == kStoryButtonTutorial)
        m_tutorial->Next(true);
    engine::Director::getInstance().replaceScene(StoryWorldScene::Scene());
}

void LobbyUI::onBtn_lord(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The lord info is a popup and not a page, so it opens without the delay and the spinner and
    // leaves m_pageOpen unset.
    addPopup(LobbyPopup::LordInfo);
}

void LobbyUI::onBtn_NationalBuff(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    addPopup(LobbyPopup::NationalBuff);
}

void LobbyUI::onBtn_notice(engine::Ref* sender, engine::ControlEvent event) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    // ButtonPhase decides which control events go on, so one press need not open the notice more
    // than once.
    if (!ButtonPhase(sender, event)) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // Callback_CloseHelp turns the buttons on again when the notice page posts its close, except
    // during the web notice step of the start-up.
    SetEnableButton(false);
    SetNotice();
}

void LobbyUI::onWebExit(engine::Ref*, engine::ControlEvent) {
    CloseNoticeView();
}

int LobbyUI::getSceneIndexFromShopType(int shopType) {
    // Type 2 gives the coin page, 3 the cash page and 7 the item page. Any other type gives
    // SCENEINDEX_NONE, the same value that means no follow-up page in m_pageAfterClose.
    switch (shopType) {
        case 2:
            return SCENEINDEX_SHOP_COIN;
        case 3:
            return SCENEINDEX_SHOP_CASH;
        case 7:
            return SCENEINDEX_SHOP_ITEM;
        default:
            return SCENEINDEX_NONE;
    }
}
