// The emoticon face of a seat panel: the player's lord face playing one of five emotions with its voice.
// Read from "common/ccbi/InGameEmoticon.ccbi" (loader "InGameEmoticon").
//
// EMOTICON_TYPE -> timeline and the "voice_type" column its voice keyframe plays: 0 smile "happy" (happy),
// 1 cry "sad" (sad), 2 plz "please" (please), 3 angry "angry" (angry), 4 surprise "surprise" (surprise);
// any other type plays "happy" with the happy voice. When the timeline ends the face hides and the
// marker over the player's piece is removed.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"

namespace engine {
class Sprite;
}

class InGameEmoticon : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/InGameEmoticon.ccbi";
    static constexpr const char* kLoaderName = "InGameEmoticon";
    enum Emoticon { kSmile = 0, kCry = 1, kPlz = 2, kAngry = 3, kSurprise = 4 };

    static InGameEmoticon* create();
    static InGameEmoticon* Load(engine::Ref* owner);
    ~InGameEmoticon() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::LayoutCallback resolveCallback(engine::Ref* target, const std::string& name) override;

    // Dresses the face with the player's lord and plays the type's timeline; visible.
    void Show(int player, int type);
    void Hide() { setVisible(false); }

    // The voice keyframes: the sound effect of that column of the lord's "voice_type" row.
    void onVoice_Happy(engine::Node*);
    void onVoice_Sad(engine::Node*);
    void onVoice_Please(engine::Node*);
    void onVoice_Angry(engine::Node*);
    void onVoice_Surprise(engine::Node*);

    static const char* TimelineOf(int type);

    int GetPlayer() const { return m_player; }
    int GetVoiceType() const { return m_voiceType; }
    engine::Sprite* GetBase() const { return _sGeneralBase; }
    engine::Sprite* GetFace(int type) const;

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    InGameEmoticon() = default;
    // Column 1-5 of the voice row.
    void PlayVoice(int column);

    engine::Node* _nEmoticon = nullptr;
    engine::Sprite* _sGeneralBase = nullptr;
    engine::Sprite* _sGeneralSmile = nullptr;
    engine::Sprite* _sGeneralCry = nullptr;
    engine::Sprite* _sGeneralPlz = nullptr;
    engine::Sprite* _sGeneralAngry = nullptr;
    engine::Sprite* _sGeneralSurprise = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    int m_player = -1;
    int m_voiceType = 0;
};
