// The reward cube page, the cube tab of the item panel: nine cube slots from the lobby service's cube
// list, the selected cube's rewards in a scrolled list, the time left, the two acceleration prices and
// the open/take button.
//
// A cube is opened (a question first), counts down (the server keeps the time, the page counts it down
// every 1/30 s from the last list and shows it), and once 999 ms or less are left it is complete and can
// be taken: the take reply shows the cube reward popup (kind 36) and the page starts again from a fresh
// list. An opening cube can be completed at once for jade or gold in proportion to the time left (a
// question first; a balance that does not cover the price is refused before anything is sent). At most
// three cubes open at once; the others are dimmed meanwhile.
//
// Requests go to the lobby service (GameLobby) and are polled every update; a page that works sends 25
// to its target and 26 when it is over, and 21 whenever the account's cubes changed. The questions are
// owner-polled notice dialogs: the page reads its own dialog's answer, so no other dialog's OK can open
// a cube or spend jade or gold, and a cancelled question returns the page to idle. While idle, in the
// story mode's update-message mode the page asks for the story area map (44).
//
// A story challenge that sent the player here to open a cube (its stage's mission kind 6) starts the
// open-cube tutorial ("N_OPEN_CUBE") over the page after the first list; the tutorial ends when its last
// step is done, when a slot is selected or when the page leaves the stage, and the challenge is then
// forgotten.
//
// Layout "common/ccbi/LobbyCubeUI.ccbi", loader "CubeUI". GL thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _CUBE_DATA;
class NoticePopUpUI;
namespace engine {
class ControlButton;
class Label;
class LayerColor;
class ScrollView;
class Sprite;
}  // namespace engine

class CubeUI : public UIPageBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyCubeUI.ccbi";
    static constexpr const char* kLoaderName = "CubeUI";
    static constexpr int kSlots = 9;
    static constexpr int kMostOpening = 3;
    static constexpr std::uint32_t kCompleteMs = 999;  // this little left and the cube is complete
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kCubeChanged = static_cast<CallbackType>(21);
    static constexpr int kOpenCubeTutorial = 97;
    static constexpr int kOpenCubeMission = 6;
    static constexpr int kTutorialZOrder = 101;

    struct ECube {
        enum Status {
            IDLE = 0,
            LIST_ASKED = 1,
            ACCELERATE_ASKED = 2,
            OPEN_ASKED = 3,
            TAKE_ASKED = 4,
            OPEN_QUESTION = 5,
            JADE_QUESTION = 6,
            CASH_QUESTION = 7,
        };
    };
    enum ECostType { COST_GOLD = 1, COST_JADE = 4, COST_NONE = 10 };

    struct Slot {
        int cubeId = -1;  // row of the "cube" table; -1 an empty slot
        std::uint32_t remainMs = 0;
        bool opening = false;
        bool complete = false;
        engine::LayerColor* disabled = nullptr;  // the nodes, retained
        engine::Sprite* frameSelected = nullptr;
        engine::Node* emptyCube = nullptr;
        engine::Label* emptyText = nullptr;
        engine::Node* existCube = nullptr;
        engine::Sprite* cube = nullptr;
        engine::Label* cubeName = nullptr;
        engine::Node* openingNode = nullptr;
        engine::Label* openingText = nullptr;
    };

    static CubeUI* create();
    ~CubeUI() override;
    bool init() override;
    // Reads the page with the parent as the file's owner; null when it cannot be read.
    static CubeUI* Load(engine::Node* parent);

    void onEnter() override;
    void onExit() override;

    void Init();
    void SetText();
    void InitCubeList();
    void SelectCube(int slot);
    void ShowRewardList(int cubeId);
    void Complete();
    void Update(float dt);
    void UpdateTime(std::uint32_t elapsedMs);

    // The acceleration price of remainMs left of a cube that opens in openSeconds for price: rounded
    // up, in single precision (remainMs / 1000 / openSeconds * price); 0 for a cube without an
    // opening time.
    static int AccelerationPrice(std::uint32_t remainMs, int openSeconds, int price);
    int GetCurrentCubeCostJade() const;
    int GetCurrentCubeCostCash() const;

    void RequestCubeList();
    void RequestCubeOpen();
    void RequestCubeAccelerate(int costType, int amount);
    void RequestCubeComplete();
    void ShowRewardPopUp();
    void sendChanged() { SendCallback(kCubeChanged); }
    void SetEnableButton(bool enable);

    void onBtnCube(engine::Ref* sender, engine::ControlEvent event);
    void onBtnOpenJade(engine::Ref* sender, engine::ControlEvent event);
    void onBtnUseCash(engine::Ref* sender, engine::ControlEvent event);
    void onBtnCubeOpen(engine::Ref* sender, engine::ControlEvent event);

    int GetStatus() const { return m_status; }
    int GetSelected() const { return m_selected; }
    int GetOpeningCount() const { return m_openingCount; }
    const Slot& GetSlot(int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    engine::Node* GetSlotButton(int slot) const;
    NoticePopUpUI* GetQuestion() const { return m_question; }
    engine::Node* GetRewardPopUp() const { return m_rewardPopUp; }
    engine::Node* GetTutorial() const { return m_tutorial; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    CubeUI() = default;

    const _CUBE_DATA* CubeRow(int cubeId) const;
    const _CUBE_DATA* SelectedRow() const;
    std::uint32_t SelectedSerial() const;
    void Ask(int status, const std::string& text, engine::Node* parent);
    void ShowShortage(int kind, engine::Node* host);
    void StartTutorialIfAsked();
    void CheckTutorial();
    // Ends a running tutorial: finished, its overlay removed, the challenge forgotten.
    void EndTutorial();
    void TakeAnswer();
    void PollRequest();
    void StartSpinner();
    void StopSpinner();

    std::array<Slot, kSlots> m_slots;
    int m_selected = -1;
    int m_openingCount = 0;
    int m_status = ECube::IDLE;
    int m_costType = COST_NONE;
    NoticePopUpUI* m_question = nullptr;    // retained while shown
    engine::Node* m_rewardPopUp = nullptr;  // retained while shown
    engine::Node* m_tutorial = nullptr;     // the overlay, retained while shown
    bool m_scheduled = false;

    // Bound nodes, retained.
    engine::ScrollView* _scrollView = nullptr;
    engine::Label* _tTime = nullptr;
    engine::Label* _vTime = nullptr;
    engine::Label* _vJade = nullptr;
    engine::Label* _vCash = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::Label* _tOpeningText = nullptr;
    engine::Label* _vOpeningCount = nullptr;
    engine::ControlButton* _btnJade = nullptr;
    engine::ControlButton* _btnCash = nullptr;
    engine::ControlButton* _btnCube = nullptr;
    engine::Node* _nDirectOpen = nullptr;
    engine::Node* _nCubeOpen = nullptr;
    std::array<engine::ControlButton*, kSlots> m_slotButtons{};  // found by tag, not retained
};
