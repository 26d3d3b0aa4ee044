// A scratch directory for a fuzz target that works with real files: made
// once at start under the system's temporary area and, when the fuzzer
// ends, emptied and removed, except for any input the fuzzer kept there
// (crash-..., leak-..., timeout-...), which stays for the user to look at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string& fuzzScratchPath() {
    static std::string path;
    return path;
}

inline std::string makeFuzzScratch(const char* name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("orvandel-") + name + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data())) std::abort();
    fuzzScratchPath() = pattern;
    std::atexit([] {
        namespace fs = std::filesystem;
        std::error_code ec;
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(fuzzScratchPath(), ec)) {
            const std::string file = entry.path().filename().string();
            bool finding = false;
            for (const char* prefix : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"})
                finding = finding || file.rfind(prefix, 0) == 0;
            if (finding)
                kept = true;
            else
                fs::remove_all(entry.path(), ec);
        }
        if (!kept) fs::remove(fuzzScratchPath(), ec);
    });
    return pattern;
}
