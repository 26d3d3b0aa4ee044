#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace {

// Output into a file or a pipe gets the lines, never the terminal's escape codes.
TEST(TextScreen, LinesGoOutAndClearingLeavesNoTraceOffATerminal) {
    testing::internal::CaptureStdout();
    printTextLine("No mouse.");
    clearTextScreen();
    printTextLine("Thank you for using Orvandel 2.0!");
    printTextLine("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No mouse.\nThank you for using Orvandel 2.0!\n\n");
}

} // namespace
