// The screen tour: every scene, container page and popup kind of the application, each made from its
// shipped layout over the sample account and data, left to settle to its resting frame and drawn to
// DIR/NAME.png at the design resolution; then DIR/index.html shows them all (TourIndex.h).
//
// The screens are a table (TourScreens.cpp, Screens()): one row per screen with its name, its kind, its
// layout file, the backdrop it is opened over and the call that opens it. Adding a screen to the tour is
// adding its row. Every kind of the popup factory's table is in the tour: a kind without a row of its
// own gets one that opens it bare from the factory.
//
// Backdrops:
//   None   the row shows a scene of its own (Stage::ShowScene);
//   Plain  a scene of the tour's own with one dark layer, which popups and pages are placed on;
//   Match  a sample stage loaded by the session with the match's parts as the host plays it (board,
//          pieces, HUD), paused before its first turn: its rules and its play layer's update stand still,
//          so that each of the match's popups is shown over it as the match shows it and nothing else
//          moves. Its play layer takes the popups.
// Rows run grouped by backdrop (None and Plain first, then Match) and are reported in table order.
//
// A screen opened cleanly when the row opened it, it was still shown once it had settled, its opening
// and settling logged no warning, error or assertion line (a member its layout names that nobody takes,
// a sprite frame, picture or layout file that does not exist), every member it declares was bound, every
// text it looked up exists and no label it shows reads as a key or a stand-in made from one. Every log
// line a screen gave is kept with it.
//
// Settling: a row's own time (from the start of its resting timeline when it names one), or until no
// layout timeline and no action runs in the screen (a looping timeline is cut at kSettleCap seconds). Every
// draw comes from a fixed seed; the stored settings are put back as they were found. The application must
// have been launched (its managers, the session and the match's parts) and the game data loaded. GL thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class GameManager;
class GamePlayingData;
class IMatchInfoPopUps;
class IMatchPopUps;
class ISeatPopUps;
class WritableGameDataAccessor;

namespace screen_tour {

enum class Kind { Scene, Page, PopUp };
enum class Backdrop { None, Plain, Match };

// "scene", "page", "popup".
const char* KindName(Kind kind);

// What a row's opener leaves with the tour.
struct Opened {
    // Held while the screen is shown (the handles of the match's popups), dropped when it is taken away.
    std::shared_ptr<void> keep;
    // The screen when it is a node already shown (the play layer of the match); null: the scene the row
    // showed, or else the nodes it added to the layer.
    engine::Node* screen = nullptr;
    // A remark for the index page ("holds no screen yet"), and one made once the screen has settled.
    std::string note;
    std::function<std::string()> settledNote;
    // Why the screen could not be opened; empty when it was.
    std::string failure;
};

class Stage;

struct Screen {
    std::string name;  // the image is NAME.png: lower case, digits and '_'
    Kind kind = Kind::PopUp;
    std::string layoutFile;  // the shipped layout the screen is read from
    Backdrop backdrop = Backdrop::Plain;
    // Opens the screen: shows a scene (Stage::ShowScene) or adds nodes to Stage::Layer().
    std::function<Opened(Stage&)> open;
    // Seconds of game time to let it settle; 0: until it rests (at most kSettleCap).
    float settleSeconds = 0.0f;
    // A timeline of the screen that shows its resting frame (a show that closes itself at its end): the
    // settling time counts from when it starts (at most 20 s of game time until then).
    std::string restAt;
    // The popup factory's kind the row shows (0: none).
    int factoryKind = 0;
};

// The tour's table: the rows of TourScreens.cpp, then a bare row for every factory kind without one.
const std::vector<Screen>& Screens();

// What a row's opener works with.
class Stage {
public:
    virtual ~Stage() = default;

    // The layer popups and pages go on: the plain scene's layer, or the match's play layer.
    virtual engine::Node* Layer() = 0;
    // Replaces the running scene; the tour lets the new one start before it settles.
    virtual void ShowScene(engine::Scene* scene) = 0;

    // The game session.
    virtual GameManager& Session() = 0;
    // The match backdrop (null elsewhere): the match's popups as the session has them, its state and
    // its writer (a row may change the paused match to show what it needs).
    virtual IMatchPopUps* MatchPopUps() = 0;
    virtual ISeatPopUps* SeatPopUps() = 0;
    virtual IMatchInfoPopUps* InfoPopUps() = 0;
    virtual const GamePlayingData* Match() = 0;
    virtual WritableGameDataAccessor* Writer() = 0;
    // The match's players: the local player, and the player at a turn-order position (0 when none).
    virtual int LocalPlayer() = 0;
    virtual int PlayerAt(int orderPosition) = 0;
    // The ids of the board's fortresses.
    virtual std::vector<int> Fortresses() = 0;
    // The stage the match backdrop plays.
    virtual int StageId() = 0;
};

// One screen's outcome.
struct ScreenResult {
    std::string name;
    Kind kind = Kind::PopUp;
    std::string layoutFile;
    std::string image;                  // the file name in the folder; empty when nothing was drawn
    bool clean = false;                 // opened cleanly (see above)
    std::vector<std::string> problems;  // why not, one line each
    std::vector<std::string> log;       // every log line it gave ("warning: ...")
    std::string note;
};

struct Report {
    std::vector<ScreenResult> screens;  // in table order
    // The names of the screens that did not open cleanly.
    std::vector<std::string> Failed() const;
};

struct Options {
    // The sample stage of the match backdrop.
    int stage = 3;
    long seed = 1;
    // One line per screen as it is drawn (null: none).
    std::ostream* progress = nullptr;
};

// The longest a screen is left to settle, in seconds of game time.
constexpr float kSettleCap = 3.0f;

// Whether the folder can take the tour: it exists or can be made, and a file can be written in it.
// False with the reason; nothing is left behind but the folder.
bool PrepareFolder(const std::string& folder, std::string* error);

// Runs the tour over the screens into the folder (which PrepareFolder accepted) and writes its index
// page. False (with the reason) only when the index page could not be written; the screens' own
// failures are in the report.
bool Run(const std::vector<Screen>& screens, const std::string& folder, const Options& options,
         Report* report, std::string* error);

// Whether a text shown for a key stands in for it: the key itself, or two or more of the key's words in
// a row with other spacing and capitals ("Two button pop up title" for "TwoButtonPopUp_title",
// "Connect retry." for "ui_notice_connect_retry"). A text of one word is a word of its own ("OK" for
// "ui_text_btnok", "Cancel" for "cancel"), unless it is the key as it stands.
bool IsStandIn(const std::string& key, const std::string& text);

}  // namespace screen_tour
