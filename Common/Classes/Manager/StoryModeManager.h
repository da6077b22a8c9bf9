// Story-mode progress and the choices made on the story maps, carried between the story screens, the
// lobby and the card and shop pages. World and area are the region (column 1) and step (column 2) of a
// stage's "conquest_new_stage" row.
//
// The account's story state comes through IStoryProgressSource, which the networking layer's account
// installs (SetStoryProgressSource). Without one the account reads as stage 0 with no progress.
// GL thread only.
#pragma once

#include <cstdint>

#include "Common/Classes/Util/Singleton.h"

// What the story holder reads of the account.
class IStoryProgressSource {
public:
    virtual ~IStoryProgressSource() = default;
    // The account's current story stage.
    virtual int GetStoryStage() const = 0;
    // The account's progress count on that stage.
    virtual int GetStoryProgress() const = 0;
    // Whether the account marks that stage as done.
    virtual bool IsStoryStageDone() const = 0;
};

class StoryModeManager : public Singleton<StoryModeManager> {
public:
    // The stage an account past the last story stage reads as, with its world and area.
    static constexpr int kLastStage = 61;
    static constexpr int kPastLastStage = 62;
    static constexpr int kPastLastWorld = 8;
    static constexpr int kPastLastArea = 1;
    // The lobby page to open when none is asked for.
    static constexpr int kNoLobbyPage = 35;

    // Clear().
    void Initialize() override { Clear(); }
    void Destroy() override {}

    // Every field but the current stage to 0 / false; the lobby page to open to 35.
    void Clear();
    // Refreshes current stage, world, area and stage progress from the account (see the file comment).
    void FillStoryModeData();
    // Update-message mode on, the four reported values stored, then FillStoryModeData().
    void SetUpdateMessage(unsigned stage, unsigned value, unsigned progress, bool done);
    bool GetUpdateMessage() const { return m_updateMessage; }
    void ChangeUpdateMessage(bool on) { m_updateMessage = on; }

    void SetClickedWorldIndex(int world) { m_clickedWorldIndex = world; }
    // In update-message mode the region of the reported stage; otherwise the clicked world, or, when
    // that is 0, the region of the account's current stage.
    int GetClickedWorldIndex() const;
    // In update-message mode the step of the reported stage; otherwise the clicked area.
    int GetClickedAreaIndex() const;

    static void SetStoryProgressSource(const IStoryProgressSource* source);
    static const IStoryProgressSource* GetStoryProgressSource();

    // Fields, read and written directly by the story screens, the lobby and the card and shop pages.
    std::int32_t m_currentStage = 0;
    std::int32_t m_world = 0;
    std::int32_t m_area = 0;
    std::int32_t m_clickedWorldIndex = 0;
    std::int32_t m_clickedAreaIndex = 0;
    // The stage whose challenge sent the player to a lobby page; 0 none.
    std::int32_t m_lobbyPageStage = 0;
    std::int32_t m_stageProgress = 0;
    bool m_updateMessage = false;
    std::int32_t m_reportedStage = 0;
    std::int32_t m_reportedValue = 0;
    std::int32_t m_reportedProgress = 0;
    bool m_reportedDone = false;
    // A lobby page index the lobby opens on its next start (35 none).
    std::int32_t m_lobbyPageToOpen = kNoLobbyPage;

private:
    friend class Singleton<StoryModeManager>;
    StoryModeManager() { Clear(); }

    // Region and step of a stage's row; 0 when the table or the row is missing.
    static int RegionOf(int stage);
    static int StepOf(int stage);
};
