// Every text a match shows is the sample data's own words. Each golden match (the stages, the touch-played
// match and the four tutorials, as tests/Common/Classes/Game/Match/golden/cases.txt lists them) is played
// by the launched application, and every few frames every shown label of the running scene (the HUD, the
// popups, the result screens, the tutorial's screens) is read: a text that is a key of the texts, that
// looks like a key (words joined by underscores), that spells a key out as words (a stand-in made from a
// key), or that still holds a format's conversion, is a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Engine/Base/JsonReader.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"

namespace {

struct GoldenCase {
    std::string name;
    OfflineMatchSetup setup;
    std::string error;  // why its line could not be read
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

// The golden matches, each line "NAME ARGS..." with the main command's options.
std::vector<GoldenCase> GoldenCases() {
    std::vector<GoldenCase> cases;
    const std::string path = MORVEL_GOLDEN_CASES;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
        std::istringstream words(line);
        GoldenCase c;
        words >> c.name;
        bool tutorial = false;
        for (std::string flag, value; words >> flag >> value;) {
            if (flag == "--stage") {
                c.setup.gameId = std::stoi(value);
            } else if (flag == "--tutorial") {
                tutorial = true;
                const int n = std::stoi(value);
                c.setup.gameId = n < 1000 ? 1000 + n : n;
            } else if (flag == "--seed") {
                c.setup.seed = std::stol(value);
            } else if (flag == "--seats") {
                if (!SeatPlan::Parse(value, &c.setup.seats, &c.error)) break;
            } else if (flag == "--touches") {
                std::vector<std::string> errors;
                if (!TouchScript::ReadFile(folder + value, &c.setup.touches, &errors))
                    c.error = "touches " + value + " cannot be read";
            } else {
                c.error = "unknown option " + flag;
            }
        }
        c.setup.tutorial = tutorial;
        c.setup.frameCap = OfflineMatchSetup::DefaultFrameCap(tutorial);
        cases.push_back(c);
    }
    return cases;
}

// Letters and digits only, lower case: a key and the stand-in made from it squash alike.
std::string Squash(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += static_cast<char>(std::tolower(ch));
    return out;
}

// The words of a text or a key: runs of letters and digits, lower case.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            word += static_cast<char>(std::tolower(ch));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool HasLetter(const std::string& word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool HasLetterAndDigit(const std::string& word) {
    return HasLetter(word) && std::any_of(word.begin(), word.end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Whether the text spells a key out: every word of the key in order with at most one word of its own
// ("Tutorial: Firstdice, step 1." from "tutorial_firstdice_1"), or a run of at least half of the key's
// words and nothing else, three words or more or one like a code ("S4 Use Lunlap" from
// "tutorial_title_s4_use_lunlap_1"; "Casino bonus" from "popup_casino_bonus" is a text).
bool SpellsOut(const std::vector<std::string>& text, const std::vector<std::string>& key) {
    if (key.size() < 2 || text.size() < 2 || text.size() > key.size() + 1) return false;
    if (!std::any_of(text.begin(), text.end(), HasLetter)) return false;
    std::size_t k = 0;
    for (const std::string& word : text)
        if (k < key.size() && word == key[k]) ++k;
    if (k == key.size()) return true;
    if (text.size() * 2 < key.size()) return false;
    if (text.size() < 3 && !std::any_of(text.begin(), text.end(), HasLetterAndDigit)) return false;
    for (std::size_t start = 0; start + text.size() <= key.size(); ++start)
        if (std::equal(text.begin(), text.end(), key.begin() + static_cast<std::ptrdiff_t>(start)))
            return true;
    return false;
}

class TextKeys {
public:
    TextKeys() {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        std::ifstream in(std::string(source != nullptr ? source : ".") + "/assets/strings/eng/systext.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document doc;
        if (!engine::parseJson(doc, text.data(), text.size()) || !doc.IsObject()) return;
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            keys_.insert(key);
            // A key of one word could be the text it stands for ("Victory"); only keys of several words
            // make a stand-in.
            if (key.find('_') != std::string::npos) {
                squashed_.insert(Squash(key));
                words_.push_back(Words(key));
            }
        }
    }
    std::size_t size() const { return keys_.size(); }

    // What is wrong with a shown text, or "".
    std::string Fault(const std::string& text) const {
        static const std::regex keyLike("^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$");
        static const std::regex conversion("%[-+ 0#]*[0-9]*(\\.[0-9]+)?[dsifxuc]");
        if (keys_.count(text) != 0) return "a key of the texts";
        if (std::regex_match(text, keyLike)) return "looks like a key";
        if (squashed_.count(Squash(text)) != 0) return "a stand-in made from a key";
        const std::vector<std::string> words = Words(text);
        for (const std::vector<std::string>& key : words_)
            if (SpellsOut(words, key)) return "a stand-in made from a key";
        if (std::regex_search(text, conversion)) return "a format not filled in";
        return "";
    }

private:
    std::set<std::string> keys_;
    std::set<std::string> squashed_;
    std::vector<std::vector<std::string>> words_;
};

// Every shown label under node, with the names on its way.
void ForEachShownLabel(const engine::Node* node, const std::string& path,
                       const std::function<void(const engine::Label&, const std::string&)>& visit) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    const std::string here = node->getName().empty() ? path : path + "/" + node->getName();
    if (auto* label = dynamic_cast<const engine::Label*>(node))
        if (!label->getString().empty()) visit(*label, here);
    for (const engine::Node* child : node->getChildren())
        ForEachShownLabel(child, here, visit);
}

class MatchTextsTest : public match_test::MatchAppTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(MatchTextsTest, EveryTextShownIsTheSampleDataOwnWords) {
    const GoldenCase& c = GetParam();
    ASSERT_EQ(c.error, "");
    const TextKeys keys;
    ASSERT_GT(keys.size(), 100u) << "the sample texts were not read";
    std::set<std::string> seen;
    std::map<std::string, std::string> faults;  // text -> what is wrong, and where it was shown
    int labels = 0;
    std::ostringstream transcript;
    const OfflineMatchOutcome outcome = OfflineMatch::Play(c.setup, transcript, [&](std::uint64_t frame) {
        if (frame % 8 != 0) return;
        const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (scene == nullptr) return;
        ForEachShownLabel(scene, "", [&](const engine::Label& label, const std::string& path) {
            ++labels;
            if (!seen.insert(label.getString()).second) return;
            const std::string fault = keys.Fault(label.getString());
            if (!fault.empty())
                faults[label.getString()] = fault + " (" + path + ", frame " + std::to_string(frame) + ")";
        });
    });
    EXPECT_EQ(outcome.result, OfflineMatchOutcome::Ended) << transcript.str();
    EXPECT_GT(labels, 1000) << "the screens were read";
    std::string list;
    for (const auto& f : faults)
        list += "\n  \"" + f.first + "\": " + f.second;
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts are not the sample data's words:" << list;
}

INSTANTIATE_TEST_SUITE_P(Golden, MatchTextsTest, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The check itself, on texts of each kind.
TEST(MatchTextsCheckTest, TellsTheSampleDataOwnWordsFromKeysAndStandIns) {
    const TextKeys keys;
    ASSERT_GT(keys.size(), 100u);
    struct Case {
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        {"Victory!", false},
        {"Choose a general to besiege Ashford", false},
        {"1,500", false},
        {"50%", false},
        {"ingame_ui_show_general_info", true},   // a key
        {"tutorial_new_text_19", true},          // a key the texts lack
        {"Ingame ui show general info", true},   // a stand-in made from a key
        {"Two Button Pop Up title", true},       // the same from a key in camel case
        {"Tutorial: Firstdice, step 1.", true},  // a key's words with a word of the stand-in's own
        {"S4 Use Lunlap", true},                 // the middle of a key
        {"Use Item", false},                     // two words of a long key are words of a text
        {"Casino bonus", false},                 // the text of "popup_casino_bonus"
        {"2/3", false},
        {"Turn limit: %s", true},  // a format not filled in
        {"Defeat %d players to win!", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!keys.Fault(c.text).empty(), c.fault) << c.text << ": " << keys.Fault(c.text);
}

}  // namespace
