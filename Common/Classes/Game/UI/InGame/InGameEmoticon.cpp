/*
 * Turns a player's lord into an animated face with a voice. Show walks from the player through the
 * session's match record to the lord row, dresses the sprites from it and keeps the player and the
 * lord's voice type for later. It then starts a timeline, whose keyframes come back through the
 * onVoice_ callbacks into PlayVoice, which reads the kept voice type. When that timeline ends,
 * onTimelineEnded hides the face and uses the kept player to clear the marker over the piece. The
 * layout must be bound before Show for there to be sprites to dress.
 */
#include "Common/Classes/Game/UI/InGame/InGameEmoticon.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"

InGameEmoticon* InGameEmoticon::create() {
    return Autoreleased(new InGameEmoticon());
}

InGameEmoticon* InGameEmoticon::Load(engine::Ref* owner) {
    return LoadAs<InGameEmoticon>(kLoaderName, kLayoutFile, owner);
}

InGameEmoticon::~InGameEmoticon() {
    engine::safeRelease(_nEmoticon);
    engine::safeRelease(_sGeneralBase);
    engine::safeRelease(_sGeneralSmile);
    engine::safeRelease(_sGeneralCry);
    engine::safeRelease(_sGeneralPlz);
    engine::safeRelease(_sGeneralAngry);
    engine::safeRelease(_sGeneralSurprise);
    engine::safeRelease(_nCharacterUpgrade);
    engine::safeRelease(_sCharacterUpgradeHat);
    engine::safeRelease(_sCharacterUpgradeCloth);
}

bool InGameEmoticon::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nEmoticon", _nEmoticon);
    LAYOUT_BIND_MEMBER(this, "_sGeneralBase", _sGeneralBase);
    LAYOUT_BIND_MEMBER(this, "_sGeneralSmile", _sGeneralSmile);
    LAYOUT_BIND_MEMBER(this, "_sGeneralCry", _sGeneralCry);
    LAYOUT_BIND_MEMBER(this, "_sGeneralPlz", _sGeneralPlz);
    LAYOUT_BIND_MEMBER(this, "_sGeneralAngry", _sGeneralAngry);
    LAYOUT_BIND_MEMBER(this, "_sGeneralSurprise", _sGeneralSurprise);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    return false;
}

engine::LayoutCallback InGameEmoticon::resolveCallback(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_CALLBACK(this, "onVoice_Happy", InGameEmoticon::onVoice_Happy);
    LAYOUT_BIND_CALLBACK(this, "onVoice_Sad", InGameEmoticon::onVoice_Sad);
    LAYOUT_BIND_CALLBACK(this, "onVoice_Please", InGameEmoticon::onVoice_Please);
    LAYOUT_BIND_CALLBACK(this, "onVoice_Angry", InGameEmoticon::onVoice_Angry);
    LAYOUT_BIND_CALLBACK(this, "onVoice_Surprise", InGameEmoticon::onVoice_Surprise);
    return {};
}

// Returns string literals, so the caller owns nothing and the pointer stays valid.
const char* InGameEmoticon::TimelineOf(int type) {
    switch (type) {
        case kCry:
            return "sad";
        case kPlz:
            return "please";
        case kAngry:
            return "angry";
        case kSurprise:
            return "surprise";
        default:
            return "happy";
    }
}

// Unlike TimelineOf there is no fallback face: a type outside the enum, such as 7, gives null, and
// so does a sprite the layout did not bind.
engine::Sprite* InGameEmoticon::GetFace(int type) const {
    switch (type) {
        case kSmile:
            return _sGeneralSmile;
        case kCry:
            return _sGeneralCry;
        case kPlz:
            return _sGeneralPlz;
        case kAngry:
            return _sGeneralAngry;
        case kSurprise:
            return _sGeneralSurprise;
        default:
            return nullptr;
    }
}

void InGameEmoticon::Show(int player, int type) {
    m_player = player;
    const GamePlayingData* match = HudSession::Get()->GetPlayingData();
    const GamePlayerData* record = match != nullptr ? match->GetPlayerData(player) : nullptr;
    // Lord id 0 stands for no lord and skips the table lookup below.
    const int lordId = record != nullptr ? record->GetLordData().GetLordID() : 0;
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr && lordId != 0 ? lords->GetData(lordId) : nullptr;
    if (lord == nullptr) engine::logWarning("emoticon: no lord for player %d", player);
    // Kept for the voice keyframes, which fire later and carry no player or lord; 0 makes
    // PlayVoice silent.
    m_voiceType = lord != nullptr ? lord->voiceType : 0;
    const std::string res = lord != nullptr ? lord->resourceName : std::string();
    SetGeneralImage(_sGeneralBase, 2, res);
    // Smile, cry, plz, angry and surprise are the face kinds 0, 1, 3, 4 and 5.
    SetGeneralFaceImage(_sGeneralSmile, 0, res);
    SetGeneralFaceImage(_sGeneralCry, 1, res);
    // From here the face kind is one above the Emoticon value: kPlz is 2 in the enum but asks for
    // face kind 3.
    SetGeneralFaceImage(_sGeneralPlz, 3, res);
    SetGeneralFaceImage(_sGeneralAngry, 4, res);
    SetGeneralFaceImage(_sGeneralSurprise, 5, res);
    if (lord != nullptr)
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId);
    // Anchored at the bottom centre, so pictures of different heights stand on the same line.
    for (engine::Sprite* sprite :
         {_sGeneralBase, _sGeneralSmile, _sGeneralCry, _sGeneralPlz, _sGeneralAngry, _sGeneralSurprise}) {
        if (sprite != nullptr) sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    // Started after m_voiceType is set, because the timeline's keyframes read it.
    runAnimation(TimelineOf(type));
    setVisible(true);
}

// Columns 1 to 4 are matched by number and any other value falls through to surprise. The row
// holds sound effect indexes, not sounds.
void InGameEmoticon::PlayVoice(int column) {
    const auto* voices = DataManager::Instance()->GetTable<VoiceTypeData>("voice_type");
    const _VOICE_TYPE_DATA* row =
        voices != nullptr && m_voiceType != 0 ? voices->GetData(m_voiceType) : nullptr;
    // No lord, no table or no row: the face still plays, without sound.
    if (row == nullptr) return;
    const int index = column == 1   ? row->happy
                      : column == 2 ? row->sad
                      : column == 3 ? row->please
                      : column == 4 ? row->angry
                                    : row->surprise;
    SoundManager::Instance()->PlayEffectSoundByEffectIndex(index);
}

void InGameEmoticon::onVoice_Happy(engine::Node*) {
    PlayVoice(1);
}
void InGameEmoticon::onVoice_Sad(engine::Node*) {
    PlayVoice(2);
}
void InGameEmoticon::onVoice_Please(engine::Node*) {
    PlayVoice(3);
}
void InGameEmoticon::onVoice_Angry(engine::Node*) {
    PlayVoice(4);
}
void InGameEmoticon::onVoice_Surprise(engine::Node*) {
    PlayVoice(5);
}

void InGameEmoticon::onTimelineEnded(const std::string& name) {
    // The end of a timeline that is no longer the current one is ignored, so it cannot hide a
    // newer emotion.
    if (name != GetCurrentTimeline()) return;
    setVisible(false);
    // m_player is the one from the latest Show.
    HudSession::Get()->HidePieceEmoticon(m_player);
}
