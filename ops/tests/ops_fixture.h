// A fixture for the level operations: fresh zeroed grids, and UI hooks that
// record what is shown and answer menus from a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level/ui_hooks.h"

// What the operation showed: "show:<text>", "clear" and "menu:<x>,<y>:<entries>".
inline std::vector<std::string> uiLog;
// Answers for the next menus; an empty script dismisses.
inline std::deque<int> menuAnswers;

class OpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(allocateGrids(), 0);
        uiLog.clear();
        menuAnswers.clear();
        uiHooks.showMessage = [](const char* text) {
            uiLog.push_back(std::string("show:") + text);
        };
        uiHooks.clearMessage = [] { uiLog.push_back("clear"); };
        uiHooks.popupMenu = [](int x, int y, const char* const* entries, int count) {
            std::string line = "menu:" + std::to_string(x) + "," + std::to_string(y) + ":";
            for (int i = 0; i < count; ++i) line += (i ? "|" : "") + std::string(entries[i]);
            uiLog.push_back(line);
            if (menuAnswers.empty()) return 0;
            const int answer = menuAnswers.front();
            menuAnswers.pop_front();
            return answer;
        };
    }
    void TearDown() override {
        resetUiHooks();
        freeGrids();
        currentScreen = 0;
        patternSize = {1, 1};
    }
};

inline void fillRow(int y, CellCode code) {
    for (int x = 0; x < LevelCols; ++x) setCell(x, y, code);
}

// Makes the pattern width x height with the codes given row by row.
inline void setPattern(int width, int height, std::initializer_list<CellCode> codes) {
    patternSize = {static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    int i = 0;
    for (CellCode code : codes) {
        setPatternCell(i % width, i / width, code);
        ++i;
    }
}

// FNV-1a over the active grid, to pin whole results compactly.
inline std::uint32_t gridHash() {
    std::uint32_t hash = 2166136261u;
    for (CellCode cell : activeGrid->cells) {
        hash = (hash ^ (cell & 0xFF)) * 16777619u;
        hash = (hash ^ (cell >> 8)) * 16777619u;
    }
    return hash;
}
