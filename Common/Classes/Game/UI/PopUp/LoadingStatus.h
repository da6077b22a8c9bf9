// The transition picture of a scene change: a picture, an optional tip board and a back layer.
// Layout "common/ccbi/LoadingStatus.ccbi", loader "LoadingStatus". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class LoadingStatus : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LoadingStatus.ccbi";
    static constexpr const char* kLoaderName = "LoadingStatus";

    static LoadingStatus* create();
    // Reads the screen with the parent as owner (the caller adds it); null when the file cannot be read.
    static LoadingStatus* Load(engine::Node* parent);
    ~LoadingStatus() override;

    // The picture from its file; the back layer only with the flag; an empty tip hides the tip board.
    void Setloading(const std::string& picture, const std::string& tip, bool showBackLayer);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    Members GetDeclaredMembers() const override;

    engine::Sprite* GetImage() const { return _sImage; }
    engine::Node* GetTipBoard() const { return _nTipBoard; }
    engine::Node* GetBackLayer() const { return _backLayer; }

private:
    LoadingStatus() = default;

    engine::Sprite* _sImage = nullptr;
    engine::Label* _tTips = nullptr;
    engine::Node* _nTipBoard = nullptr;
    engine::Node* _backLayer = nullptr;
};
