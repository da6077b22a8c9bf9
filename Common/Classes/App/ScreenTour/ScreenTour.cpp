#include "Common/Classes/App/ScreenTour/ScreenTour.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "Common/Classes/App/ScreenTour/TourImage.h"
#include "Common/Classes/App/ScreenTour/TourIndex.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Match/StoredSettingsKept.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace screen_tour {

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Scene:
            return "scene";
        case Kind::Page:
            return "page";
        case Kind::PopUp:
            return "popup";
    }
    return "?";
}

std::vector<std::string> Report::Failed() const {
    std::vector<std::string> names;
    for (const ScreenResult& screen : screens)
        if (!screen.clean) names.push_back(screen.name);
    return names;
}

namespace {

// The words of a key or a text, in lower case: runs of letters and digits, a capital after a small
// letter or a digit starting a new word ("TwoButtonPopUp_title": two, button, pop, up, title).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    unsigned char previous = 0;
    for (unsigned char c : text) {
        if (!std::isalnum(c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            if (std::isupper(c) && (std::islower(previous) || std::isdigit(previous)) && !word.empty()) {
                words.push_back(word);
                word.clear();
            }
            word.push_back(static_cast<char>(std::tolower(c)));
        }
        previous = c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

bool IsStandIn(const std::string& key, const std::string& text) {
    if (text.empty()) return false;
    if (text == key) return true;
    const std::vector<std::string> keyWords = Words(key);
    const std::vector<std::string> textWords = Words(text);
    if (textWords.empty() || keyWords.size() < 2) return false;
    if (textWords == keyWords) return true;
    if (textWords.size() < 2) return false;
    return std::search(keyWords.begin(), keyWords.end(), textWords.begin(), textWords.end()) !=
           keyWords.end();
}

bool PrepareFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::vector<fs::path> made;  // the folders made here, the deepest last
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            fs::remove(*it, ignored);
        if (error != nullptr) *error = "cannot write the tour to " + folder + ": " + why;
        return false;
    };
    if (folder.empty()) return fail("no folder named");
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (ec) return fail(ec.message());
    if (!path.has_filename()) path = path.parent_path();  // "tour/" is "tour"
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return fail("it is not a folder");
    std::vector<fs::path> missing;
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec) || ec) return fail(ec ? ec.message() : "it cannot be made");
        made.push_back(*it);
    }
    const fs::path probe = path / ".morvel-tour-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return fail(std::strerror(errno));
        out << "probe\n";
        out.flush();
        if (!out) {
            out.close();
            fs::remove(probe, ec);
            return fail("a file written there does not keep its bytes");
        }
    }
    fs::remove(probe, ec);
    return true;
}

namespace {

constexpr float kStep = 1.0f / 45.0f;
// The loader shows its page for at least six seconds; a board that takes ten times that has failed.
constexpr int kMatchLoadFrames = 45 * 60;
// The longest a show is waited for until its resting timeline starts.
constexpr int kShowCapFrames = 45 * 20;
// Frames a screen runs at least before it can count as resting (one to enter, one to start moving).
constexpr int kMinimumSettleFrames = 2;

// Rules that rest: the match starts as the rules start it (its seats, the board, the camera at the top)
// and then stands before its first turn; nothing a screen of the tour does moves it on.
class RestingRules : public GameLogicBase {
public:
    explicit RestingRules(_GAMEOBJECT_SET* set) : GameLogicBase(set) {}
    void Update(float) override {}
    void TouchesBegan(const engine::TouchSet&) override {}
    void TouchesMoved(const engine::TouchSet&) override {}
    void TouchesEnded(const engine::TouchSet&) override {}
};

// What one screen gave while it was opened and settled: its log lines and the texts it looked up.
struct Capture {
    std::vector<std::string> log;
    std::vector<std::string> faults;
    std::vector<std::string> missingTexts;                    // keys without a text, in order, once each
    std::vector<std::pair<std::string, std::string>> looked;  // key and text, once each
    std::vector<std::string> missingFrames;                   // sprite frames asked for and not found
};

// Every log line and text lookup of the tour goes to the capture of the screen being shown (or to the
// tour's own between screens). Log lines may come from other threads.
class Recorder {
public:
    Recorder() {
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                std::lock_guard<std::mutex> lock(m_mutex);
                const char* prefix = level == engine::LogLevel::Info      ? ""
                                     : level == engine::LogLevel::Warning ? "warning: "
                                     : level == engine::LogLevel::Error   ? "error: "
                                                                          : "assertion: ";
                const std::string text = prefix + line;
                m_current->log.push_back(text);
                if (level != engine::LogLevel::Info) m_current->faults.push_back(text);
            },
            true);
        TextManager::Instance()->SetLookupListener([this](const char* key, const std::string* text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (text == nullptr) {
                if (m_missing.insert(key).second) m_current->missingTexts.push_back(key);
            } else if (m_looked.emplace(key, *text).second) {
                m_current->looked.emplace_back(key, *text);
            }
        });
        // The cache warns of a missing frame once in a process; its recorder tells each screen's.
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        m_wasRecording = frames.isRecording();
        frames.setRecording(true);
        frames.clearLookups();
    }
    ~Recorder() {
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        frames.clearLookups();
        frames.setRecording(m_wasRecording);
        TextManager::Instance()->SetLookupListener(nullptr);
        engine::setLogHook(nullptr);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts the capture of a screen.
    void Begin() {
        engine::SpriteFrameCache::getInstance().clearLookups();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_screen = Capture();
        m_missing.clear();
        m_looked.clear();
        m_current = &m_screen;
    }
    // Ends it and hands it over; lines go to the tour's own capture again.
    Capture End() {
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        std::lock_guard<std::mutex> lock(m_mutex);
        std::set<std::string> seen;
        for (const engine::SpriteFrameCache::Lookup& lookup : frames.getLookups()) {
            if (lookup.found || lookup.kind != engine::SpriteFrameCache::LookupKind::Get) continue;
            if (seen.insert(lookup.name).second) m_current->missingFrames.push_back(lookup.name);
        }
        frames.clearLookups();
        m_current = &m_tour;
        return std::move(m_screen);
    }

private:
    std::mutex m_mutex;
    Capture m_tour;  // what comes between screens (a backdrop left) belongs to none
    Capture m_screen;
    Capture* m_current = &m_tour;
    std::set<std::string> m_missing;
    std::set<std::pair<std::string, std::string>> m_looked;
    bool m_wasRecording = false;
};

void Walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    if (node == nullptr) return;
    visit(node);
    for (engine::Node* child : node->getChildren())
        Walk(child, visit);
}

bool Moving(engine::Node* node) {
    if (node == nullptr) return false;
    if (node->numberOfRunningActions() > 0) return true;
    if (const engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::fromNode(node))
        if (animations->isSequenceRunning()) return true;
    for (engine::Node* child : node->getChildren())
        if (Moving(child)) return true;
    return false;
}

// Whether a layout timeline of that name runs in the tree.
bool Runs(engine::Node* node, const std::string& sequence) {
    if (node == nullptr) return false;
    if (const engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::fromNode(node))
        if (animations->getRunningSequenceName() == sequence) return true;
    for (engine::Node* child : node->getChildren())
        if (Runs(child, sequence)) return true;
    return false;
}

// The texts the labels of a screen show, those that are visible all the way up.
void ShownTexts(engine::Node* node, std::vector<std::string>& out) {
    if (node == nullptr || !node->isVisible()) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        if (!label->getString().empty()) out.push_back(label->getString());
    }
    for (engine::Node* child : node->getChildren())
        ShownTexts(child, out);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

class TourStage : public Stage {
public:
    TourStage(const Options& options, SeededMatchRandom& random) : m_options(options), m_random(random) {}
    ~TourStage() override {
        LeaveMatch();
        engine::safeRelease(m_plainScene);
    }

    // ---- Stage
    engine::Node* Layer() override {
        if (m_backdrop == Backdrop::Match) return Session().GetPlayLayer();
        return m_plainLayer;
    }
    void ShowScene(engine::Scene* scene) override {
        if (scene == nullptr) return;
        m_shownScene = scene;
        engine::Director::getInstance().replaceScene(scene);
    }
    GameManager& Session() override { return *GameManager::Instance(); }
    IMatchPopUps* MatchPopUps() override { return InMatch() ? Session().GetMatchPopUps() : nullptr; }
    ISeatPopUps* SeatPopUps() override { return dynamic_cast<ISeatPopUps*>(MatchPopUps()); }
    IMatchInfoPopUps* InfoPopUps() override { return dynamic_cast<IMatchInfoPopUps*>(MatchPopUps()); }
    const GamePlayingData* Match() override { return InMatch() ? Session().GetPlayingData() : nullptr; }
    WritableGameDataAccessor* Writer() override { return InMatch() ? Session().GetWriter().get() : nullptr; }
    int LocalPlayer() override {
        const GamePlayingData* match = Match();
        return match != nullptr ? match->GetLocalUserId() : 0;
    }
    int PlayerAt(int orderPosition) override {
        const GamePlayingData* match = Match();
        if (match == nullptr || orderPosition < 0) return 0;
        const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
        return static_cast<std::size_t>(orderPosition) < order.size() ? order[orderPosition] : 0;
    }
    std::vector<int> Fortresses() override {
        const MapLogic* board = InMatch() ? Session().GetObjectSet()->mapLogic : nullptr;
        return board != nullptr ? board->getFortressIds() : std::vector<int>();
    }
    int StageId() override { return m_options.stage; }

    // ---- the runner's side
    void Step(int frames = 1) {
        engine::Director& director = engine::Director::getInstance();
        for (int i = 0; i < frames; ++i) {
            director.mainLoop(kStep);
            m_random.Advance(kStep);
        }
    }

    // Makes the backdrop stand; false (with the reason) when it cannot.
    bool Enter(Backdrop backdrop, std::string* error) {
        m_shownScene = nullptr;
        if (backdrop == Backdrop::Match) return EnterMatch(error);
        LeaveMatch();
        m_backdrop = backdrop;
        if (backdrop == Backdrop::Plain) {
            engine::Director& director = engine::Director::getInstance();
            if (m_plainScene == nullptr || director.getRunningScene() != m_plainScene) {
                engine::Scene* scene = engine::Scene::create();
                engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(24, 28, 36, 255));
                engine::Layer* layer = engine::Layer::create();
                scene->addChild(shade);
                scene->addChild(layer);
                engine::safeAssign(m_plainScene, scene);
                m_plainLayer = layer;
                director.replaceScene(scene);
                Step();
            }
        }
        return true;
    }
    // The scene a row showed (null when none).
    engine::Scene* ShownScene() const { return m_shownScene; }
    // Leaves the match backdrop: the match ends and the session is free again.
    void LeaveMatch() {
        if (!m_matchStarted) return;
        m_matchStarted = false;
        GameManager& session = Session();
        if (session.GetGameType() != GameManager::EGameType::None) session.EndGame();
        session.SetRulesFactory(nullptr);
        m_matchReady = false;
        m_backdrop = Backdrop::None;
        // A scene of its own replaces the play scene, so that nothing of the match is left running.
        engine::Director::getInstance().replaceScene(engine::Scene::create());
        Step();
    }

private:
    bool InMatch() const { return m_backdrop == Backdrop::Match && m_matchReady; }

    bool EnterMatch(std::string* error) {
        if (m_backdrop == Backdrop::Match) {
            if (m_matchReady) return true;
            *error = m_matchError;
            return false;
        }
        m_backdrop = Backdrop::Match;
        m_matchStarted = true;
        GameManager& session = Session();
        session.SetRulesFactory([](int, _GAMEOBJECT_SET* set) -> std::shared_ptr<GameLogicBase> {
            return std::make_shared<RestingRules>(set);
        });
        // The throw gauge's swing is shared by every board; a match starts it afresh.
        DiceBoard::SetRising(true);
        session.SetAutoDice(false);
        MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
        session.ReadyGame(GameManager::EGameType::Scenario, m_options.stage, -1);
        session.ChangeScene(NEXT_SCENE_PLAY, true);
        for (int frame = 0; frame < kMatchLoadFrames && !session.IsResourceLoaded(); ++frame) {
            Step();
            if (session.GetGameType() == GameManager::EGameType::None) break;  // the board failed
        }
        if (!session.IsResourceLoaded() || session.GetPlayLayer() == nullptr) {
            m_matchError = "the match of stage " + std::to_string(m_options.stage) + " could not be loaded";
            *error = m_matchError;
            return false;
        }
        // The frame after loading fills the HUD's seat panels.
        Step();
        m_matchReady = true;
        return true;
    }

    const Options& m_options;
    SeededMatchRandom& m_random;
    Backdrop m_backdrop = Backdrop::None;
    engine::Scene* m_plainScene = nullptr;  // retained, so that it is never taken for another scene
    engine::Node* m_plainLayer = nullptr;   // its child
    engine::Scene* m_shownScene = nullptr;
    bool m_matchStarted = false;
    bool m_matchReady = false;
    std::string m_matchError;
};

// The nodes a row added to a layer.
std::vector<engine::Node*> Added(engine::Node* layer, const std::vector<engine::Node*>& before) {
    std::vector<engine::Node*> added;
    if (layer == nullptr) return added;
    for (engine::Node* child : layer->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
    return added;
}

void TakeAway(const std::vector<engine::Node*>& nodes) {
    for (engine::Node* node : nodes) {
        if (node->getParent() == nullptr) continue;
        if (auto* popup = dynamic_cast<PopUpBase*>(node)) {
            popup->doCloseWithoutNoti();
        } else {
            node->removeFromParentAndCleanup(true);
        }
    }
}

std::string ImageName(const Screen& screen) {
    return screen.name + ".png";
}

// Opens, settles, checks and draws one screen.
ScreenResult Visit(const Screen& screen, TourStage& stage, Recorder& recorder, const std::string& folder) {
    ScreenResult result;
    result.name = screen.name;
    result.kind = screen.kind;
    result.layoutFile = screen.layoutFile;
    recorder.Begin();
    auto finish = [&](Capture capture) {
        for (const std::string& fault : capture.faults)
            result.problems.push_back(fault);
        for (const std::string& key : capture.missingTexts)
            result.problems.push_back("looks up the text of \"" + key + "\", which does not exist");
        for (const std::string& frame : capture.missingFrames)
            result.problems.push_back("shows the sprite frame \"" + frame + "\", which no loaded atlas has");
        result.log = std::move(capture.log);
        result.clean = result.problems.empty();
        return result;
    };

    std::string error;
    if (!stage.Enter(screen.backdrop, &error)) {
        result.problems.push_back(error);
        return finish(recorder.End());
    }
    engine::Node* layer = screen.backdrop == Backdrop::None ? nullptr : stage.Layer();
    std::vector<engine::Node*> before;
    if (layer != nullptr) before = layer->getChildren();
    for (engine::Node* node : before)
        node->retain();
    struct Release {
        std::vector<engine::Node*>& nodes;
        ~Release() {
            for (engine::Node* node : nodes)
                node->release();
        }
    } releaseBefore{before};

    Opened opened = screen.open ? screen.open(stage) : Opened();
    result.note = opened.note;
    if (!opened.failure.empty()) result.problems.push_back(opened.failure);

    // The screen: the scene the row showed (once it runs), or the nodes it added to the layer.
    engine::Scene* scene = stage.ShownScene();
    if (scene != nullptr) stage.Step();
    std::vector<engine::Node*> roots;
    const bool added = scene == nullptr && opened.screen == nullptr;
    if (scene != nullptr) {
        roots.push_back(scene);
    } else if (opened.screen != nullptr) {
        roots.push_back(opened.screen);
    } else {
        roots = Added(layer, before);
    }
    for (engine::Node* node : roots)
        node->retain();
    struct ReleaseRoots {
        std::vector<engine::Node*>& nodes;
        ~ReleaseRoots() {
            for (engine::Node* node : nodes)
                node->release();
        }
    } releaseRoots{roots};
    if (roots.empty() && opened.failure.empty()) result.problems.push_back("the row showed nothing");

    // Settling.
    const int fixedFrames = static_cast<int>(screen.settleSeconds / kStep + 0.5f);
    const int capFrames = static_cast<int>(kSettleCap / kStep + 0.5f);
    if (!screen.restAt.empty() && !roots.empty()) {
        bool started = false;
        for (int frame = 0; frame < kShowCapFrames && !started; ++frame) {
            for (engine::Node* node : roots)
                started = started || Runs(node, screen.restAt);
            if (!started) stage.Step();
        }
        if (!started) result.problems.push_back("its timeline " + screen.restAt + " did not start");
    }
    for (int frame = 1; !roots.empty(); ++frame) {
        stage.Step();
        if (fixedFrames > 0) {
            if (frame >= fixedFrames) break;
            continue;
        }
        if (frame >= capFrames) break;
        if (frame < kMinimumSettleFrames) continue;
        bool moving = false;
        for (engine::Node* node : roots)
            moving = moving || Moving(node);
        if (!moving) break;
    }
    const engine::Director& director = engine::Director::getInstance();
    bool shown = false;
    for (engine::Node* node : roots)
        shown = shown || (node == scene ? director.getRunningScene() == scene : node->isRunning());
    if (!roots.empty() && !shown) result.problems.push_back("it closed itself before it settled");
    if (opened.settledNote) {
        const std::string late = opened.settledNote();
        if (!late.empty()) result.note += (result.note.empty() ? "" : "; ") + late;
    }

    // What it declares, shows and says.
    std::vector<std::string> texts;
    for (engine::Node* node : roots) {
        Walk(node, [&](engine::Node* each) {
            if (auto* members = dynamic_cast<IBoundMemberList*>(each)) {
                for (const std::string& member : members->GetUnboundMembers())
                    result.problems.push_back("its member " + member + " is not in its layout");
            }
        });
        ShownTexts(node, texts);
    }
    Capture capture = recorder.End();
    for (const std::string& text : texts) {
        for (const auto& [key, value] : capture.looked) {
            if (value == text && IsStandIn(key, value)) {
                result.problems.push_back("shows " + Quoted(text) + ", a stand-in for the text of " + key);
                break;
            }
        }
        if (std::find(capture.missingTexts.begin(), capture.missingTexts.end(), text) !=
            capture.missingTexts.end())
            result.problems.push_back("shows the key " + Quoted(text) + " for want of its text");
    }
    std::sort(result.problems.begin(), result.problems.end());
    result.problems.erase(std::unique(result.problems.begin(), result.problems.end()), result.problems.end());

    // The image.
    recorder.Begin();
    engine::Image image;
    const std::string file = ImageName(screen);
    std::string why;
    if (!engine::Director::getInstance().renderFrame(image)) {
        result.problems.push_back("it could not be drawn");
    } else if (!WriteImage(image, (std::filesystem::path(folder) / file).string(), &why)) {
        result.problems.push_back("its image " + file + " could not be written: " + why);
    } else {
        result.image = file;
    }

    // Taken away: the popups and pages it added; a scene stays until the next row replaces it.
    if (added) {
        TakeAway(roots);
    }
    opened.keep.reset();
    stage.Step();
    Capture closing = recorder.End();
    for (std::string& line : closing.log)
        capture.log.push_back(std::move(line));
    for (std::string& line : closing.faults)
        capture.faults.push_back(std::move(line));
    for (std::string& key : closing.missingTexts)
        capture.missingTexts.push_back(std::move(key));
    for (std::string& frame : closing.missingFrames)
        capture.missingFrames.push_back(std::move(frame));
    return finish(std::move(capture));
}

}  // namespace

// A native page is no part of what the game draws: while the tour runs, the web view the terms and help
// screens ask for is a stand-in that shows nothing (the pages' addresses are the screens' tests' concern).
class SilentWebView : public IHostWebView {
public:
    SilentWebView() : m_previous(QXWebView::SetHostView(this)) {}
    ~SilentWebView() override { QXWebView::SetHostView(m_previous); }
    SilentWebView(const SilentWebView&) = delete;
    SilentWebView& operator=(const SilentWebView&) = delete;
    void Show(const std::string&, int, int, int, int, int, int, bool) override {}
    void Update(const std::string&) override {}
    void Remove() override {}

private:
    IHostWebView* m_previous;
};

bool Run(const std::vector<Screen>& screens, const std::string& folder, const Options& options,
         Report* report, std::string* error) {
    report->screens.assign(screens.size(), ScreenResult());
    const StoredSettingsKept keptSettings;
    const SilentWebView webView;
    SeededMatchRandom random(options.seed);
    ScopedRandomSource scopedRandom(&random);
    engine::Renderer::install();
    {
        Recorder recorder;
        TourStage stage(options, random);
        // The scene the application launched with runs first, and a scene change left pending (by an
        // earlier tour of this process) takes effect before the first screen asks for its own.
        engine::Director& director = engine::Director::getInstance();
        if (director.getRunningScene() == nullptr || director.isSceneChangePending()) stage.Step();
        for (Backdrop pass : {Backdrop::None, Backdrop::Match}) {
            for (std::size_t i = 0; i < screens.size(); ++i) {
                const bool inMatch = screens[i].backdrop == Backdrop::Match;
                if (inMatch != (pass == Backdrop::Match)) continue;
                report->screens[i] = Visit(screens[i], stage, recorder, folder);
                const ScreenResult& done = report->screens[i];
                if (options.progress != nullptr) {
                    *options.progress << "tour: " << done.name << " (" << KindName(done.kind) << ", "
                                      << (done.layoutFile.empty() ? "no layout" : done.layoutFile)
                                      << "): " << (done.clean ? "opened cleanly" : "FAILED");
                    if (!done.note.empty()) *options.progress << "; " << done.note;
                    *options.progress << "\n";
                    for (const std::string& problem : done.problems)
                        *options.progress << "tour:   " << problem << "\n";
                }
            }
        }
        stage.LeaveMatch();
    }
    return WriteIndex(*report, folder, error);
}

}  // namespace screen_tour
