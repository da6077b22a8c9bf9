// The text keys the code names (the tutorial's screens and script, the rules' speeches), gathered so that
// the data check can tell which of them the shipped texts lack. Each source file that names texts
// registers them once, at start-up, with a NamedTextList object of its own:
//
//     const NamedTextList kNamedTexts("TutorialQuiz", {"tutorial_new_text_35", "tutorial_new_text_36"});
//
// Registration happens during static initialisation (before main); reading happens after it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

struct NamedText {
    std::string owner;  // who names the key (a class or a script)
    std::string key;
};

class NamedTexts {
public:
    // Every key registered, in the order registered (a key named by two owners appears twice).
    static const std::vector<NamedText>& All();
    // Registers keys; null entries are skipped.
    static void Add(const char* owner, std::initializer_list<const char*> keys);
    static void Add(const char* owner, const char* const* keys, std::size_t count);
    // Drops every key of the owner (for a test's own keys).
    static void Forget(const char* owner);
};

// Registers the keys it is built with (a file-scope object of the source file that names them).
class NamedTextList {
public:
    NamedTextList(const char* owner, std::initializer_list<const char*> keys) {
        NamedTexts::Add(owner, keys);
    }
    template <std::size_t N>
    NamedTextList(const char* owner, const char* const (&keys)[N]) {
        NamedTexts::Add(owner, keys, N);
    }
};
