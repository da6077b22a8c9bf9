/*
 * Sends a page's reports to its owner, with the page itself or a boxed page number as the object,
 * and drops them when no owner is set.
 */
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

#include "Engine/Base/Value.h"

void UIPageBase::Callback(CallbackType, engine::Ref*) {}

void UIPageBase::SendCallback(CallbackType code) {
    if (m_callbackTarget != nullptr) m_callbackTarget->Callback(code, this);
}

void UIPageBase::SendToLobby_GotoShop(SCENEINDEX page) {
    engine::Integer* boxed = engine::Integer::create(static_cast<int>(page));
    if (m_callbackTarget != nullptr) m_callbackTarget->Callback(CALLBACK_GOTO_SHOP, boxed);
}
