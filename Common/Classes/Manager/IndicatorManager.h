// The busy spinner: a spinning indicator shown over the current screen while it waits, taking every
// touch that reaches it.
//
// ActivityIndicator is a batch node over "common/Atlas/indicator_set.png" holding one sprite that turns
// through the 18 frames "indicator_ani_01.png" .. "indicator_ani_18.png" of
// "common/Atlas/indicator_set.plist" at 0.1 s per frame. While it is in the running scene it is a
// targeted touch handler at priority 0 that claims and swallows every touch.
//
// IndicatorManager owns the one spinner: Start(parent) shows it on parent until Stop().
//     IndicatorManager::Instance()->Start(this);   // before a request
//     IndicatorManager::Instance()->Stop();        // when the reply is in
// GL thread only.
#pragma once

#include <climits>
#include <vector>

#include "Common/Classes/Util/Singleton.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/SpriteBatchNode.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

class ActivityIndicator : public engine::SpriteBatchNode, public engine::TouchDelegate {
public:
    static constexpr const char* kAtlasFile = "common/Atlas/indicator_set.plist";
    static constexpr const char* kTextureFile = "common/Atlas/indicator_set.png";
    static constexpr int kFrameCount = 18;
    static constexpr float kFrameDelay = 0.1f;
    static constexpr float kSpriteScale = 0.75f;
    static constexpr int kZOrder = INT_MAX;
    static constexpr int kTouchPriority = 0;

    // Autoreleased; null when the atlas or one of its frames is missing.
    static ActivityIndicator* create();
    ~ActivityIndicator() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool getHidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides) { m_hidesWhenStopped = hides; }

    // Positions the spinner sprite, not the batch node.
    void setIndicatorPosition(const engine::Vec2& position);
    const engine::Vec2& getIndicatorPosition() const;
    // The sprite's content size.
    engine::Size GetContentSize() const;
    engine::Sprite* getSprite() const { return m_sprite; }

    // Registers the swallowing touch handler on entering the scene graph (and hides a stopped sprite
    // when hides-when-stopped is set); unregisters on leaving.
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override { return true; }

protected:
    ActivityIndicator() = default;

private:
    bool initIndicator();

    engine::Sprite* m_sprite = nullptr;          // a child
    std::vector<engine::SpriteFrame*> m_frames;  // retained
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};

class IndicatorManager : public Singleton<IndicatorManager> {
public:
    void Initialize() override {}
    // Drops the spinner (stopping it and taking it off its parent first).
    void Destroy() override;

    // Creates the spinner when there is none; when it is not already turning, starts it and adds it to
    // parent. A second Start while it turns leaves it on its first parent; a spinner whose parent went
    // away without a Stop starts again on the new parent. A null parent, or a spinner that could not be
    // built, does nothing.
    void Start(engine::Node* parent);
    // Stops the spinner and takes it off its parent; harmless when nothing is shown.
    void Stop();
    bool IsPlaying() const;
    // Moves the spinner sprite (in the spinner node's space); nothing before the first Start.
    void SetPosition(const engine::Vec2& point);
    // Moves the spinner sprite back to the window's centre; nothing before the first Start.
    void SetDefultPosition();

    ActivityIndicator* GetIndicator() const { return m_indicator; }

private:
    friend class Singleton<IndicatorManager>;
    IndicatorManager() = default;
    ~IndicatorManager() override;

    ActivityIndicator* m_indicator = nullptr;  // one reference held
};
