/*
 * Loads a progress panel from its layout and writes a text and a bar scale into the two nodes
 * bound by name in assignMember. The panel keeps no copy of either value: the getters read the
 * nodes back, and an unbound node gives an empty text or 0.
 */
#include "Common/Classes/Game/UI/Login/PatchGuideUI.h"

#include <algorithm>

#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

PatchGuideUI* PatchGuideUI::create() {
    return Autoreleased(new PatchGuideUI());
}

PatchGuideUI* PatchGuideUI::Load(engine::Node* parent) {
    return LoadAs<PatchGuideUI>(kLoaderName, kLayoutFile, parent);
}

PatchGuideUI::~PatchGuideUI() {
    engine::safeRelease(_tPatchDesc);
    engine::safeRelease(_nProgress);
}

void PatchGuideUI::onEnter() {
    LayoutModel::onEnter();
    // Entering the scene wipes both values, so a Set made before that is lost.
    if (_tPatchDesc != nullptr) _tPatchDesc->setString(std::string());
    if (_nProgress != nullptr) _nProgress->setScaleX(0.0f);
}

void PatchGuideUI::Set(const std::string& text, float ratio) {
    if (_tPatchDesc != nullptr) _tPatchDesc->setString(text);
    // NaN counts as nothing done.
    const float clamped = ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;
    // A ratio of 1.7 is stored as 1 and -0.2 as 0, and GetRatio returns that stored scale.
    if (_nProgress != nullptr) _nProgress->setScaleX(clamped);
}

std::string PatchGuideUI::GetText() const {
    return _tPatchDesc != nullptr ? _tPatchDesc->getString() : std::string();
}

float PatchGuideUI::GetRatio() const {
    return _nProgress != nullptr ? _nProgress->getScaleX() : 0.0f;
}

bool PatchGuideUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tPatchDesc", _tPatchDesc);
    LAYOUT_BIND_MEMBER(this, "_nProgress", _nProgress);
    return false;
}

IBoundMemberList::Members PatchGuideUI::GetDeclaredMembers() const {
    return {{"_tPatchDesc", _tPatchDesc}, {"_nProgress", _nProgress}};
}
