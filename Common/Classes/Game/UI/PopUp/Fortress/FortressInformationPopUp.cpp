/*
 * Fills a read-only panel about one fortress from the match state and the fortress table. setPopUp
 * does the lookups and falls back to fixed values when the match, the fortress, its owner or its
 * table row is absent, so the call still runs through. init and onEnter replace the usual popup
 * opening with a quieter one, and the OK button closes by the matching silent route.
 */
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressInformationPopUp.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
// These letters complete the layout's member names, such as _vMilitaryS and _sfortressS, and a
// letter's index is also its slot in m_military and m_castles.
constexpr const char* kSizeLetters[4] = {"S", "M", "L", "K"};
// The castle pictures' sizes, as the layout pairs them: S 0, M 2, L 1, K 3.
constexpr int kCastleSizes[4] = {0, 2, 1, 3};
}  // namespace

FortressInformationPopUp* FortressInformationPopUp::create() {
    auto* popup = new FortressInformationPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

FortressInformationPopUp::FortressInformationPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_tTitle", _tTitle);
    Declare("_tTax", _tTax);
    Declare("_tInterest", _tInterest);
    Declare("_vFortressName", _vFortressName);
    Declare("_vMilitaryInFortress", _vMilitaryInFortress);
    Declare("_vTax", _vTax);
    Declare("_vInterest", _vInterest);
    Declare("_vUserName", _vUserName);
    for (int i = 0; i < 4; ++i)
        Declare(std::string("_vMilitary") + kSizeLetters[i], m_military[i]);
    Declare("_rootSprite", _rootSprite);
    Declare("_sfortressBg", _sfortressBg);
    Declare("_sfortressImg", _sfortressImg);
    Declare("_sfortressSize", _sfortressSize);
    for (int i = 0; i < 4; ++i)
        Declare(std::string("_sfortress") + kSizeLetters[i], m_castles[i]);
    Declare("_btnOK", _btnOK);
    Handle("onBtn_ok", &FortressInformationPopUp::onBtn_ok);
}

bool FortressInformationPopUp::init() {
    if (!InitLayerOnly()) return false;
    // The answer is fixed here because OK is the only handler and onBtn_ok sets none.
    SetAnswer(ANSWER_YES);
    return true;
}

void FortressInformationPopUp::onEnter() {
    // It announces nothing: skip the popup base's opening post.
    engine::Layer::onEnter();
}

void FortressInformationPopUp::setPopUp(int fortressId) {
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const _FORTRESS_DATA* row = FortressRow(fortressId);
    // Owner index 0 means that nobody holds the fortress, so no player is looked up for it.
    const GamePlayerData* owner = fortress != nullptr && fortress->GetOwnerPlayerIndex() != 0
                                      ? match->GetPlayerData(fortress->GetOwnerPlayerIndex())
                                      : nullptr;
    const int colour = owner != nullptr ? owner->GetColor() : 4;
    // Without a fortress the size becomes 4, one past the four real sizes, and the range check
    // further down then skips toll and interest.
    const int size = fortress != nullptr ? fortress->GetSize() : 4;
    SetLabel(_vUserName, owner != nullptr ? owner->GetName() : std::string());
    SetText();
    SetPopUpBG(_sfortressBg, colour);
    SetCastle(_sfortressImg, size, colour);
    // An anchor at the bottom centre keeps the castle's foot on the node's position whatever the
    // picture's height.
    if (_sfortressImg != nullptr) _sfortressImg->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    SetCastleType(_sfortressSize, size);
    for (int i = 0; i < 4; ++i) {
        // Slot and size differ in the middle: slot 1, _sfortressM, is drawn with size 2, and slot
        // 2, _sfortressL, with size 1.
        SetCastle(m_castles[i], kCastleSizes[i], colour);
        if (m_castles[i] != nullptr) m_castles[i]->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    SetControlButtonLabel(_btnOK, Text("ui_text_btnok").c_str());
    SetLabel(_vFortressName, row != nullptr ? row->name : std::string());
    SetLabel(_vMilitaryInFortress, IntToStringComma(fortress != nullptr ? fortress->GetMilitary() : 0));
    // The size is the index into toll and tributePercent; with a size outside 0 to 3, or without a
    // row, both labels keep the text they had.
    if (row != nullptr && size >= 0 && size <= 3) {
        SetLabel(_vTax, IntToString(row->toll[size]));
        SetLabel(_vInterest, IntToString(row->tributePercent[size]));
    }
    for (int i = 0; i < 4; ++i)
        SetLabel(m_military[i], IntToStringComma(row != nullptr ? row->soldiersNeeded[i] : 0));
}

void FortressInformationPopUp::SetText() {
    SetLabel(_tTitle, Text("popup_fortressInformation_title"));
    SetLabel(_tTax, Text("popup_fortressInformation_tax"));
    SetLabel(_tInterest, Text("popup_fortressInformation_interest"));
}

void FortressInformationPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SetPayload(GetCloseCode());
    SoundManager::Instance()->PlayEffectSound(0);
    doCloseWithoutNoti();
}
