/*
 * Slides a page in from the right edge of the window and back out. Each slide is a move followed
 * by a call into the page, which lets go of the retained action and only then reports the end to
 * the owner.
 */
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

#include "Engine/Scene/ActionEase.h"
#include "Engine/Scene/ActionInstant.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"

UISceneBase::~UISceneBase() {
    stopAllActions();
    engine::safeRelease(m_openAction);
    engine::safeRelease(m_closeAction);
}

void UISceneBase::Callback(CallbackType, engine::Ref*) {}

void UISceneBase::DoOpen() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // Puts the page one window width to the right first: in a window 960 wide it travels from x
    // 960 to 0.
    setPositionX(win.width);
    engine::Action* slide = engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.0f, 0.0f))),
        engine::CallFunc::create([this]() { open_action_end(); }));
    engine::safeAssign(m_openAction, slide);
    runAction(slide);
}

void UISceneBase::DoClose() {
    // This stops an opening slide as well, so its end is not reported once the close has begun.
    stopAllActions();
    engine::safeRelease(m_openAction);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Action* slide =
        engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(win.width, 0.0f)),
                                 engine::CallFunc::create([this]() { close_action_end(); }));
    engine::safeAssign(m_closeAction, slide);
    runAction(slide);
}

void UISceneBase::open_action_end() {
    if (m_openAction != nullptr) {
        engine::Action* action = m_openAction;
        // Cleared before the release, so the field holds no dead action when the owner is called
        // below.
        m_openAction = nullptr;
        stopAction(action);
        action->release();
    }
    SendCallback(CALLBACK_SCENE_OPEN_END);
}

void UISceneBase::close_action_end() {
    if (m_closeAction != nullptr) {
        engine::Action* action = m_closeAction;
        m_closeAction = nullptr;
        stopAction(action);
        action->release();
    }
    SendCallback(CALLBACK_SCENE_CLOSE_END);
}
