// The full-screen page a match shows while its resources load: a picture drawn from "loadingimage" and
// one tip from "loadingtip" on the board of its kind. Outside the tutorial games the tip is drawn by its
// row's weight (the alternative weight once the account has a Google Play state); the tutorial games
// with the types 0, 43 and 88 show their fixed tip. One draw of the match's random source picks both: the
// picture is draw % pictures, the tip's r is (draw / pictures) % the weight sum.
//
// Layout "common/ccbi/LoadingGame.ccbi", loader "LoadingGame". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

struct _LOADINGTIP_DATA;

class LoadingGame : public engine::Layer,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutSelectorResolver,
                    public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LoadingGame.ccbi";
    static constexpr const char* kLoaderName = "LoadingGame";
    static constexpr int kBoards = 6;
    static constexpr int kFixedLabels = 18;  // the boards' fixed texts

    static LoadingGame* create();
    // Reads the page with the parent as owner; not filled, not added. Null when the file cannot be read.
    static LoadingGame* Load(engine::Node* parent);
    ~LoadingGame() override;

    // Fills the page: the fixed texts, a picture, the tip.
    void SetPopUp();
    void SetText();

    // The row (1-based position in "loadingtip") a draw picks: rows of weight 0 never, the others by
    // weight, r = draw (taken as unsigned) modulo the sum. 0 when every weight is 0 (nothing to draw).
    static int DrawTipRow(const std::vector<int>& weights, long draw);
    // The tip row of the current tutorial type (0 for a weighted draw).
    static int FixedTipRow(int tutorialType);

    // What the page shows (0 before SetPopUp).
    int GetTipRow() const { return m_tipRow; }
    int GetPictureRow() const { return m_pictureRow; }
    const std::string& GetPicture() const { return m_picture; }
    engine::Node* GetTipBoard(int kind) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    Members GetDeclaredMembers() const override { return m_members.Declared(); }
    engine::Node* GetMember(const std::string& name) const;

private:
    LoadingGame();
    void ShowTip(const _LOADINGTIP_DATA& row);

    int m_tipRow = 0;
    int m_pictureRow = 0;
    std::string m_picture;
    MemberTable m_members;
    engine::Sprite* _sImage = nullptr;
    engine::Label* _titleLabel_s = nullptr;
    engine::Label* _titleLabel = nullptr;
    engine::Node* _titleNode = nullptr;
    engine::Label* _tTips = nullptr;
    engine::Node* _nTipBoard = nullptr;
    engine::Node* m_boards[kBoards] = {};
    engine::Label* m_fixed[kFixedLabels] = {};  // the boards' fixed texts, in the order of the .cpp's table
    engine::ControlButton* _btnMapping1 = nullptr;
    engine::ControlButton* _btnMapping2 = nullptr;
    engine::ControlButton* _btnMapping3 = nullptr;
};
