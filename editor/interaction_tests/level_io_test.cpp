// Loading and saving as the user meets them: typed names, the progress and
// error messages on the screen, the beep and the wait.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "editor/file_name_entry.h"
#include "editor/interaction_tests/interaction_fixture.h"
#include "editor/message_line.h"
#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/settings.h"
#include "level/ui_hooks.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "tests/support/test_files.h"

namespace {

class LevelIo : public InteractionTest {
  protected:
    void SetUp() override {
        InteractionTest::SetUp();
        settings.AutoFilename = 0;
        // Look at the screen at the moment the user is asked to acknowledge.
        realWait = uiHooks.waitKeyOrClick;
        uiHooks.waitKeyOrClick = [] {
            seenWhileWaiting = region(430, 1, 638, 13);
            realWait();
        };
        seenWhileWaiting.clear();
    }
    ScratchDir dir;
    static inline void (*realWait)() = nullptr;
    static inline Picture seenWhileWaiting;
};

// The message area as it looks with just this message on it.
Picture messageShowing(const char* text) {
    const Picture screen = snapshot();
    clearMessage();
    showMessage(text);
    Picture area = region(430, 1, 638, 13);
    restore(screen);
    return area;
}

TEST_F(LevelIo, OpenATypedNameOfAShortFile) {
    std::filesystem::create_directory("levels");
    std::strcpy(settings.LevelPath, "LEVELS\\");
    writeFile("levels/SHORT.KZ", Bytes{0x80, 0x2A, 0x00, 0x30});
    fillGrid(0x1111);
    const Picture clean = region(430, 1, 638, 13);

    keys({'s', 'h', 'o', 'r', 't', '.', 'k', 'z', 13});
    ASSERT_EQ(enterFileName(), 0);
    ASSERT_EQ(loadLevel(levelName[currentScreen], false), 0);

    EXPECT_STREQ(levelName[0], "SHORT.KZ");
    EXPECT_EQ(getCell(0, 0), 0x2A80);
    EXPECT_EQ(getCell(1, 0), 0x3000);
    EXPECT_EQ(getCell(2, 0), 0x1111); // the rest of the grid stays
    EXPECT_EQ(getCell(127, 89), 0x1111);
    EXPECT_EQ(region(430, 1, 638, 13), clean) << "Loading... left on the line";
}

TEST_F(LevelIo, SaveWhereNothingCanBeWrittenShowsTheErrorUntilAKey) {
    std::strcpy(settings.LevelPath, "MISSING\\");
    const std::size_t tones = headlessTones().size();
    const Picture before = snapshot();
    keys({' '});

    EXPECT_EQ(saveLevel("KORMATH1.KZ1"), 1);

    EXPECT_EQ(seenWhileWaiting, messageShowing("ERROR SAVING LEVEL!"));
    EXPECT_EQ(keyWaiting(), 0) << "the key that ended the wait is consumed";
    EXPECT_EQ(snapshot(), before) << "the message line is clear again";
    EXPECT_EQ(headlessTones().size(), tones + 3) << "the error beep";
    EXPECT_TRUE(listDir(".").empty());
}

TEST_F(LevelIo, SaveAsUnnamedGoesToTheLevelPath) {
    std::filesystem::create_directory("out");
    std::strcpy(settings.LevelPath, "out\\");
    fillGrid(0x2A80);
    ASSERT_EQ(saveLevel(levelName[0]), 0);
    EXPECT_EQ(readFile("out/UNNAMED").size(), static_cast<std::size_t>(LevelFileBytes));
    EXPECT_TRUE(seenWhileWaiting.empty());
}

} // namespace
