/*
 * Plays a seat's speech bubble as a chain of named timelines over two mirrored sets of nodes. A
 * show call first fills the texts and pictures on both sides, then Begin switches the parts on or
 * off, reveals one side and starts the first timeline. From there onTimelineEnded carries the
 * chain forward, choosing the middle timeline from the stored m_kind. The nodes are looked up by
 * name once the layout is loaded and are held retained until the next load or the destructor, and
 * one that was not found stays null, so the setters test for null.
 */
#include "Common/Classes/Game/UI/InGame/InGameUISpeech.h"

#include <cstring>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/InGame/HudColors.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
constexpr const char* kStartTimeline = "TextBubbleStart";
constexpr const char* kEndTimeline = "TextBubbleEnd";

// Finds a node of type T by name below root and retains it.
template <typename T>
void Take(engine::Node* root, const char* name, T*& slot) {
    engine::Node* node = root->findDescendantByName(name);
    // A missing node and a node of another type both come out of the cast as null, so one warning
    // covers both. The slot is then left as it was, which is why onLayoutLoaded empties the slots
    // first.
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr) {
        engine::logWarning("speech: the layout has no %s", name);
        return;
    }
    engine::safeAssign(slot, typed);
}

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// The board bubble's members in the shared file: prefix + 1..4.
bool IsBoardBubbleMember(const std::string& name) {
    static const char* const kPrefixes[] = {"_nInfo", "_nAlert", "_nSpeech", "_tSpeech", "_sBubble"};
    for (const char* prefix : kPrefixes) {
        const std::size_t length = std::strlen(prefix);
        // The length test comes first so that name[length] is in range, and it demands exactly one
        // digit: "_nInfo3" matches, while "_nInfo5", "_nInfo12" and plain "_nInfo" do not.
        if (name.size() == length + 1 && name.compare(0, length, prefix) == 0 && name[length] >= '1' &&
            name[length] <= '4')
            return true;
    }
    return false;
}
}  // namespace

InGameUISpeech* InGameUISpeech::create() {
    return Autoreleased(new InGameUISpeech());
}

InGameUISpeech* InGameUISpeech::Load(engine::Ref* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // Both names map to this class. The root of the shared file is declared under the second one,
    // and without that entry the reader could not build it as an InGameUISpeech.
    library->registerClass<InGameUISpeech>(kLoaderName);
    library->registerClass<InGameUISpeech>(kSharedClassName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast also turns a root of another class into null, so the caller has one failure value
    // to test. Nothing is retained here; a caller that keeps the bubble takes its own reference,
    // as InGameUiItem does with safeAssign.
    auto* speech = dynamic_cast<InGameUISpeech*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (speech == nullptr) engine::logError("%s: the layout %s cannot be read", kLoaderName, kLayoutFile);
    return speech;
}

InGameUISpeech::~InGameUISpeech() {
    ReleaseParts();
}

void InGameUISpeech::ReleaseParts() {
    for (Parts& parts : m_parts) {
        engine::safeRelease(parts.root);
        engine::safeRelease(parts.bubble);
        engine::safeRelease(parts.text);
        engine::safeRelease(parts.onemore);
        engine::safeRelease(parts.artifice);
        engine::safeRelease(parts.inform);
        engine::safeRelease(parts.statIcon);
        engine::safeRelease(parts.siren);
        engine::safeRelease(parts.stratagy);
        engine::safeRelease(parts.title);
        engine::safeRelease(parts.body);
    }
}

// Returning true claims the name without storing the node. Names outside that set return false,
// since this widget finds its own nodes by node name in onLayoutLoaded and not through member
// binding.
bool InGameUISpeech::assignMember(engine::Ref* target, const std::string& name, engine::Node*) {
    // The board bubble's nodes are not this widget's.
    return target == this && IsBoardBubbleMember(name);
}

void InGameUISpeech::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    LayoutModel::onLayoutLoaded(node, animations);
    // The base class is told about each node, but the parts are collected just for the bubble
    // itself, when its descendants can be searched. Letting another node through would release the
    // parts and search again.
    if (node != this) return;
    ReleaseParts();
    Parts& right = m_parts[kRight];
    Take(this, "_nRightSpeech", right.root);
    Take(this, "_sRightBubble", right.bubble);
    Take(this, "_tSpeechRight", right.text);
    Take(this, "_sRightOnemore", right.onemore);
    Take(this, "_sRightArtifice", right.artifice);
    Take(this, "_sRightInform", right.inform);
    Take(this, "_sStatIconRight", right.statIcon);
    Take(this, "_nSirenRight", right.siren);
    Take(this, "_nStratagyTextRight", right.stratagy);
    Take(this, "_tTitleRight", right.title);
    Take(this, "_tSpeechStraRight", right.body);
    Parts& left = m_parts[kLeft];
    Take(this, "_nLeftSpeech", left.root);
    Take(this, "_sLeftBubble", left.bubble);
    Take(this, "_tSpeechLeft", left.text);
    Take(this, "_sLeftOnemore", left.onemore);
    Take(this, "_sLeftArtifice", left.artifice);
    Take(this, "_sLeftInform", left.inform);
    Take(this, "_sStatIconLeft", left.statIcon);
    Take(this, "_nSirenLeft", left.siren);
    Take(this, "_nStratagyTextLeft", left.stratagy);
    Take(this, "_tTitleLeft", left.title);
    Take(this, "_tSpeechStraLeft", left.body);
}

// Kinds 0, 1 and 11, and a number outside the enum, fall to the default, so a chain has a middle
// step whatever kind was stored. onTimelineEnded compares against the same result, which keeps the
// name it starts and the name it waits for in step.
const char* InGameUISpeech::MiddleTimelineOf(int kind) {
    switch (kind) {
        case kDiceEvent:
            return "TextBubbleDiceEvent";
        case kArtifice:
            return "TextBubbleStratagy";
        case kWarning:
            return "TextBubbleWarning";
        case kUpgradeShop:
            return "TextBubbleUpgrade";
        case kWarpShop:
            return "TextBubbleWarp";
        case kRecruiting:
            return "TextBubbleRecruiting";
        case kLibraryPower:
        case kLibraryIntellect:
            return "TextBubbleLibrary";
        case kRecovery:
            return "TextBubbleRecovery";
        default:
            return "TextBubble";
    }
}

void InGameUISpeech::InitSpeech(int colour, int uiPosition) {
    m_kind = kIdleKind;
    m_uiPosition = uiPosition;
    for (Parts& parts : m_parts) {
        // A colour that is not a seat colour leaves the bubble's present tint alone, because
        // HudColors::Main is then not asked.
        if (parts.bubble != nullptr && HudColors::IsSeatColour(colour))
            parts.bubble->setColor(HudColors::Main(colour));
        Show(parts.root, false);
        Show(parts.stratagy, false);
        Show(parts.siren, false);
    }
}

// Texts and pictures must be set before this call, as it just switches nodes and starts the chain.
// The mask works on both sides alike: a warning passes 1 | 32 = 33, so text and siren go on and
// the other parts go off, which clears what an earlier kind had shown.
void InGameUISpeech::Begin(int kind, float seconds, unsigned parts) {
    setVisible(true);
    m_kind = kind;
    m_duration = seconds;
    m_elapsed = 0.0f;
    const Side shown = SideOf(m_uiPosition);
    for (int side = kRight; side <= kLeft; ++side) {
        Parts& p = m_parts[side];
        Show(p.text, (parts & kPlainText) != 0);
        Show(p.onemore, (parts & kOnemoreMark) != 0);
        Show(p.artifice, (parts & kArtificePicture) != 0);
        Show(p.inform, (parts & kInformMark) != 0);
        Show(p.statIcon, (parts & kStatIcon) != 0);
        Show(p.siren, (parts & kSiren) != 0);
        Show(p.stratagy, (parts & kTitleAndBody) != 0);
        Show(p.title, (parts & kTitleAndBody) != 0);
        Show(p.body, (parts & kTitleAndBody) != 0);
        // The root alone tells the sides apart. With UI position 2 SideOf gives kRight and the
        // left root is hidden; with position 3 it is the reverse.
        Show(p.root, side == shown);
    }
    runAnimation(kStartTimeline);
}

void InGameUISpeech::SetPlainText(const std::string& text) {
    for (Parts& p : m_parts)
        if (p.text != nullptr) p.text->setString(text);
}

void InGameUISpeech::SetTitleAndBody(const std::string& title, const std::string& body) {
    for (Parts& p : m_parts) {
        if (p.title != nullptr) p.title->setString(title);
        if (p.body != nullptr) p.body->setString(body);
    }
}

void InGameUISpeech::SetPicture(const std::string& frame) {
    // With no frame name the picture node keeps the frame it has.
    if (frame.empty()) return;
    for (Parts& p : m_parts)
        if (p.artifice != nullptr) p.artifice->setSpriteFrame(frame);
}

void InGameUISpeech::ShowSpeechInform(const std::string& text, float seconds) {
    SetPlainText(text);
    Begin(kInform, seconds, kPlainText | kInformMark);
}

void InGameUISpeech::ShowSpeechOnemore(const std::string& text, float seconds) {
    SetPlainText(text);
    Begin(kOnemore, seconds, kPlainText | kOnemoreMark);
}

void InGameUISpeech::ShowSpeechWarning(const std::string& text, float seconds) {
    SetPlainText(text);
    Begin(kWarning, seconds, kPlainText | kSiren);
}

void InGameUISpeech::ShowSpeechDiceEvent(const std::string& text, const std::string& picture, float seconds) {
    SetPlainText(text);
    SetPicture(picture);
    Begin(kDiceEvent, seconds, kPlainText | kArtificePicture);
}

void InGameUISpeech::ShowSpeechShop(int kind, const std::string& title, const std::string& text,
                                    const std::string& picture, float seconds) {
    SetTitleAndBody(title, text);
    SetPicture(picture);
    Begin(kind, seconds, kArtificePicture | kTitleAndBody);
}

void InGameUISpeech::ShowSpeechRecruiting(const std::string& title, const std::string& text,
                                          const std::string& picture, float seconds) {
    SetTitleAndBody(title, text);
    SetPicture(picture);
    Begin(kRecruiting, seconds, kArtificePicture | kTitleAndBody);
}

void InGameUISpeech::ShowSpeechStatUp(int kind, const std::string& title, const std::string& text,
                                      float seconds) {
    SetTitleAndBody(title, text);
    // Power 2, intellect 3, health 1 (the ability icons).
    const int icon = kind == kLibraryPower ? 2 : kind == kLibraryIntellect ? 3 : kind == kRecovery ? 1 : 0;
    for (Parts& p : m_parts)
        SetStatusIcon(p.statIcon, icon);
    Begin(kind, seconds, kStatIcon | kTitleAndBody);
}

void InGameUISpeech::ShowSpeechArtifice(int artificeId, float seconds) {
    const auto* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    // Both a table that is not there and an id without a row end as a null row, which is logged.
    // Begin runs in either case, so the timelines follow the same course.
    const _ARTIFICE_DATA* row = table != nullptr ? table->GetData(artificeId) : nullptr;
    if (row != nullptr) {
        SetTitleAndBody(row->name, row->description);
        SetPicture(row->image + ".png");
    } else {
        engine::logWarning("speech: no artifice %d", artificeId);
    }
    Begin(kArtifice, seconds, kArtificePicture | kTitleAndBody);
}

void InGameUISpeech::HideSpeech() {
    // With duration 2 and elapsed 0 the duration becomes 3.5 and the call returns, leaving
    // onTimelineEnded to reach the end timeline. Further calls meet a positive duration again and
    // return too. With duration 0 the end timeline starts at once.
    if (m_duration > 0.0f && m_elapsed < kHideHold) {
        // Let the bubble finish its chain.
        m_duration = kHideHold - m_elapsed;
        return;
    }
    runAnimation(kEndTimeline);
}

// Start leads to the middle, the middle to the end, and the end hides the bubble. The kind is read
// when the start timeline ends, so a show that comes in halfway has already replaced it. A name
// that fits no branch, such as another kind's middle timeline, moves nothing.
void InGameUISpeech::onTimelineEnded(const std::string& name) {
    if (name == kStartTimeline) {
        runAnimation(MiddleTimelineOf(m_kind));
    } else if (name == kEndTimeline) {
        setVisible(false);
        clearCurrentTimeline();
    } else if (name == MiddleTimelineOf(m_kind)) {
        runAnimation(kEndTimeline);
    }
}
