/*
 * Shows the pictures of a player's generals and the amount lost, then closes itself.
 * SetPopUp_ExhaustedAll fills sprites and labels and starts "play"; OnAnimationEnd closes the
 * popup when that timeline finishes. The two steps share m_timeline, which holds the name of the
 * timeline last started.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ExhaustedAll.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_ExhaustedAll* AlertPopUp_ExhaustedAll::create() {
    auto* popup = new AlertPopUp_ExhaustedAll();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_ExhaustedAll::AlertPopUp_ExhaustedAll() : MatchPopUpBase(0, kOpenCode) {
    DeclareNumbered("_sImageGeneralImage_", m_generals, 0);
    DeclareNumbered("_sImageGeneralImage2_", m_faces, 0);
    Declare("_tGuideDesc", _tGuideDesc);
    Declare("_tLossValueDesc", _tLossValueDesc);
}

bool AlertPopUp_ExhaustedAll::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void AlertPopUp_ExhaustedAll::SetPopUp_ExhaustedAll(int player, int loss) {
    if (const GamePlayerData* record = Player(player)) {
        const std::vector<int>& generals = record->GetGeneralList();
        // Both bounds matter: a list longer than five is cut, and a shorter one leaves the
        // remaining sprites untouched. A general without a table row keeps its slot empty of
        // changes; later ones do not move up.
        for (std::size_t i = 0; i < generals.size() && i < m_generals.size(); ++i) {
            const _GENERAL_DATA* row = GeneralRow(generals[i]);
            if (row == nullptr) continue;
            SetGeneralImage(m_generals[i], 2, row->resourceName);
            SetGeneralFaceImage(m_faces[i], 1, row->resourceName);
        }
    }
    SetLabel(_tGuideDesc, Text("ui_exhaustedall_desc"));
    SetLabel(_tLossValueDesc, TextFormat("ui_exhaustedall_loss_value", loss));
    runAnimation("play");
}

void AlertPopUp_ExhaustedAll::runAnimation(const std::string& name) {
    // The name is stored before the start, so OnAnimationEnd already has the right name to compare
    // with.
    m_timeline = name;
    RunAnimation(name);
}

void AlertPopUp_ExhaustedAll::OnAnimationEnd(const std::string& name) {
    if (name != m_timeline) return;
    SetNotifyOnClose(true);
    CloseWithCode();
}
