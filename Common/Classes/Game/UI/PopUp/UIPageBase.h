// The base of a lobby page: a screen read from a layout file that reports to its owner through
// CallbackInterface::Callback(code, object). Pages that own children override Callback.
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class UIPageBase : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeListener,
                   public CallbackInterface {
public:
    ~UIPageBase() override = default;

    // Does nothing here.
    void Callback(CallbackType code, engine::Ref* object) override;

    // The owner the page reports to (not owned; null: reports go nowhere).
    void SetCallbackTarget(CallbackInterface* target) { m_callbackTarget = target; }
    CallbackInterface* GetCallbackTarget() const { return m_callbackTarget; }

    // Callback(code, this) on the target, when there is one.
    void SendCallback(CallbackType code);
    void SendToLobby_Background_Disable() { SendCallback(CALLBACK_BACKGROUND_DISABLE); }
    void SendToLobby_Background_Enable() { SendCallback(CALLBACK_BACKGROUND_ENABLE); }
    // Callback(27, the page number boxed in an engine Integer), when there is a target.
    void SendToLobby_GotoShop(SCENEINDEX page);

    bool assignMember(engine::Ref*, const std::string&, engine::Node*) override { return false; }
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}

protected:
    UIPageBase() = default;

private:
    CallbackInterface* m_callbackTarget = nullptr;
};
