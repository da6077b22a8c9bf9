/*
 * Builds the destination flag from its layout, gives its sprites the player's images, and later
 * shows or hides it on the board. Load reads the layout first and colours afterwards, because
 * SetColor works on the sprites that assignMember binds by name.
 */
#include "Common/Classes/Game/Models/TargetFlag.h"

#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"

TargetFlag* TargetFlag::create() {
    return Autoreleased(new TargetFlag());
}

TargetFlag* TargetFlag::Load(int colour, engine::Ref* owner) {
    TargetFlag* flag = LoadAs<TargetFlag>("Flag", kLayoutFile, owner);
    if (flag != nullptr) flag->SetColor(colour);
    return flag;
}

TargetFlag::~TargetFlag() {
    for (engine::Sprite*& sprite : m_flags)
        engine::safeRelease(sprite);
    engine::safeRelease(shadow);
}

bool TargetFlag::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "flag1", m_flags[0]);
    LAYOUT_BIND_MEMBER(this, "flag2", m_flags[1]);
    LAYOUT_BIND_MEMBER(this, "flag3", m_flags[2]);
    LAYOUT_BIND_MEMBER(this, "flag4", m_flags[3]);
    LAYOUT_BIND_MEMBER(this, "flag5", m_flags[4]);
    LAYOUT_BIND_MEMBER(this, "flag6", m_flags[5]);
    LAYOUT_BIND_MEMBER(this, "shadow", shadow);
    return LayoutModel::assignMember(target, name, node);
}

void TargetFlag::SetColor(int colour) {
    // n counts from 0 here, while the layout names and GetFlag count from 1: m_flags[0] is
    // "flag1".
    for (int n = 0; n < kFlags; ++n)
        SetFlagImage(m_flags[n], colour, n);
    SetShadowImage(shadow, colour, false);
}

void TargetFlag::Targetting(const engine::Vec2& point, int zOrder) {
    setVisible(true);
    setPosition(point);
    if (getParent() != nullptr)
        getParent()->reorderChild(this, zOrder);
    else
        setZOrder(zOrder);
    runAnimation(kTargetingTimeline);
}

void TargetFlag::FadeOut() {
    // Hides at once and leaves the node in its parent with its sprites, so a later Targetting can
    // show the same flag again.
    setVisible(false);
}
