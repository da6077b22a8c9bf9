#include "Common/Classes/Util/LabelHelpers.h"

#include "Engine/Base/Thread.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"

void SetControlButtonLabel(engine::ControlButton* button, const char* text) {
    ENGINE_ASSERT_GL_THREAD();
    if (button == nullptr || text == nullptr) return;
    button->setTitleForState(text, engine::ControlState::Normal);
    button->setTitleForState(text, engine::ControlState::Disabled);
    button->setTitleForState(text, engine::ControlState::Highlighted);
}

void SetShadowLabel(engine::Label* label, const char* text, const engine::Size& offset, float opacity,
                    float blur) {
    ENGINE_ASSERT_GL_THREAD();
    if (label == nullptr) return;
    label->setString(text != nullptr ? text : "");
    label->enableShadow(offset, opacity, blur);
}
