// DOS names from the input resolved in a scratch tree whose every entry the
// target knows: the resolver must give what a plain model of the rules
// gives, the directory search must find the first matching regular file,
// and reading a name must take regular files only, whatever the name leads
// to (a FIFO, an endless device, a directory, a link).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "tests/support/fuzz_scratch.h"

namespace fs = std::filesystem;

namespace {

// The tree, as the model knows it: a directory's entries by name.
struct Node {
    enum Kind { Dir, File, Fifo, Device } kind;
    std::string content;                 // of a file
    std::map<std::string, Node> entries; // of a directory (a map keeps names sorted)
};

Node tree;
std::string root;

void make(const std::string& path, const Node& node) {
    switch (node.kind) {
    case Node::Dir:
        fs::create_directory(path);
        for (const auto& [name, child] : node.entries) make(path + "/" + name, child);
        break;
    case Node::File:
        std::ofstream(path, std::ios::binary) << node.content;
        break;
    case Node::Fifo:
        ::mkfifo(path.c_str(), 0600);
        break;
    case Node::Device:
        fs::create_symlink("/dev/zero", path);
        break;
    }
}

Node dir(std::map<std::string, Node> entries) {
    return {Node::Dir, "", std::move(entries)};
}
Node file(const std::string& content) {
    return {Node::File, content, {}};
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// The model: walks the known tree. Returns false when the name leaves the
// tree (the model cannot know what lies outside it).
bool modelResolve(const std::string& name, std::string& result, const Node*& reached) {
    std::vector<const Node*> stack{&tree};
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && isSeparator(name[i])) ++i;
        std::size_t end = i;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        if (end > i) parts.push_back(name.substr(i, end - i));
        i = end;
    }
    result.clear();
    // Below a missing entry or a file nothing is looked up: names are kept
    // as they are given.
    bool inside = true;
    for (const std::string& part : parts) {
        std::string taken = part;
        if (inside && stack.back()->kind != Node::Dir) inside = false;
        if (!inside || part == ".") {
        } else if (part == "..") {
            if (stack.size() == 1) return false;
            stack.pop_back();
        } else {
            const auto& entries = stack.back()->entries;
            auto match = entries.find(part);
            if (match == entries.end())
                match = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
                    return sameIgnoringCase(e.first, part);
                });
            if (match != entries.end()) {
                taken = match->first;
                stack.push_back(&match->second);
            } else {
                inside = false;
            }
        }
        result += (result.empty() ? "" : "/") + taken;
    }
    if (!name.empty() && isSeparator(name.back()) && !result.empty()) result += '/';
    reached = inside ? stack.back() : nullptr;
    return true;
}

void fail() {
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = makeFuzzScratch("fuzz-names");
    tree = dir({
        {"Game", dir({{"KORMATH1.KZ1", file("one")},
                      {"kormath1.kz2", file("two")},
                      {"KORMATH1.KZ3", dir({})},
                      {".KORMATH1.KZ4", file("hidden")},
                      {"kormath1.kz5", {Node::Fifo, "", {}}}})},
        {"GAME", dir({{"x", file("upper")}})},
        {"game", dir({{"X", file("lower")}, {"zero.dat", {Node::Device, "", {}}}})},
        {"LIBRARY.OV", file("library")},
        {"orvandel.cfg", {Node::Fifo, "", {}}},
        {"Levels", dir({{"a.b.c", file("dots")}, {"level", file("level")}})},
    });
    for (const auto& [name, child] : tree.entries) make(root + "/" + name, child);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 300) return 0;
    std::string name(reinterpret_cast<const char*>(data), size);
    name = name.substr(0, name.find('\0'));
    // Names stay inside the scratch tree: relative, and a leading separator
    // dropped.
    while (!name.empty() && isSeparator(name[0])) name.erase(0, 1);

    // Resolved from the tree's root, which is known to resolve to itself.
    const std::string fullName = root + "/" + name;
    const std::string resolved = resolveDosPath(fullName);
    std::string expected;
    const Node* node = nullptr;
    if (modelResolve(name, expected, node) && resolved != root + "/" + expected) fail();

    // Reading takes regular files only and never waits.
    std::vector<std::uint8_t> bytes;
    ReadResult read = dosReadRegularFile(fullName.c_str(), 64, bytes);
    if (node) {
        // "FILE\" names a directory, which a file is not.
        bool regular = node->kind == Node::File && !isSeparator(name.back());
        if ((read == ReadResult::Read) != regular) fail();
        if (regular && std::string(bytes.begin(), bytes.end()) != node->content) fail();
    } else if (read == ReadResult::Read && name.find("..") == std::string::npos) {
        fail(); // a name the model could not find is no file
    }

    // The search: the first regular file, in sorted order, that matches.
    std::string found;
    const std::string pattern = "Game\\" + name.substr(0, 16);
    if (pattern.find_first_of("/\\", 5) == std::string::npos) {
        const Node& game = tree.entries.at("Game");
        std::string first;
        for (const auto& [entry, child] : game.entries)
            if (first.empty() && entry[0] != '.' && child.kind == Node::File &&
                dosNameMatches(pattern.substr(5), entry))
                first = entry;
        int result = dosFindFirst(root + "/" + pattern, found);
        if ((result == 0) != !first.empty() || (result == 0 && found != first)) fail();
    }
    return 0;
}
