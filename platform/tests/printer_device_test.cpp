#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "tests/support/test_files.h"

namespace {

// Sets ORVANDEL_PRINTER for one test and puts the old value back.
class PrinterSetting {
  public:
    explicit PrinterSetting(const std::string& value) {
        if (const char* old = std::getenv("ORVANDEL_PRINTER")) saved_ = old, hadOld_ = true;
        setenv("ORVANDEL_PRINTER", value.c_str(), 1);
    }
    ~PrinterSetting() {
        printerClose();
        if (hadOld_)
            setenv("ORVANDEL_PRINTER", saved_.c_str(), 1);
        else
            unsetenv("ORVANDEL_PRINTER");
    }

  private:
    std::string saved_;
    bool hadOld_ = false;
};

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The mask of ignored signals from a /proc/<pid>/status text.
constexpr unsigned long long SigPipeBit = 1ull << (SIGPIPE - 1);
unsigned long long ignoredSignals(const std::string& status) {
    const std::size_t at = status.find("SigIgn:");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + 7), nullptr, 16);
}

TEST(PrinterDevice, AFileIsMadeAndAppendedTo) {
    ScratchDir dir;
    PrinterSetting setting(dir.path() + "/out.prn");
    ASSERT_EQ(printerOpen(), 0);
    EXPECT_EQ(printerSend("\x0c\r\n", 3), 0);
    printerClose();
    ASSERT_EQ(printerOpen(), 0);
    EXPECT_EQ(printerSend("abc", 3), 0);
    printerClose();
    EXPECT_EQ(text(readFile("out.prn")), "\x0c\r\nabc");
}

TEST(PrinterDevice, NotReadyWhenThePathCannotBeOpened) {
    ScratchDir dir;
    PrinterSetting setting(dir.path() + "/no/such/dir/out.prn");
    EXPECT_EQ(printerOpen(), 1);
    EXPECT_EQ(printerSend("x", 1), 1);
    EXPECT_TRUE(listDir(dir.path()).empty());
}

// A FIFO that nothing reads must not freeze the editor: it is a printer that
// is not ready. Run in a child that a hang would take past its deadline.
TEST(PrinterDevice, AFifoWithNoReaderIsNotReadyAndOneWithAReaderPrints) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("printer", 0600), 0);
    PrinterSetting setting(dir.path() + "/printer");
    EXPECT_EQ(runInChild([] { return printerOpen(); }, 10), 1);

    int reader = ::open("printer", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(runInChild(
                  [] {
                      if (printerOpen() != 0) return 2;
                      int result = printerSend("map\f", 4);
                      printerClose();
                      return result;
                  },
                  10),
              0);
    char bytes[8] = {};
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes), "map\f");
    ::close(reader);
}

TEST(PrinterDevice, ACommandTakesTheBytesOnItsInput) {
    ScratchDir dir;
    // The command starts with the signals as the editor had them: it must not
    // inherit the ignored SIGPIPE that guards the editor's own writes.
    PrinterSetting setting("|grep SigIgn /proc/self/status > '" + dir.path() +
                           "/ignored.txt'; cat > '" + dir.path() + "/piped.prn'");
    const unsigned long long ignoredBefore = ignoredSignals(text(readFile("/proc/self/status")));
    ASSERT_EQ(printerOpen(), 0);
    const std::string line(128, '#');
    for (int i = 0; i < 90; ++i) {
        ASSERT_EQ(printerSend(line.data(), line.size()), 0);
        ASSERT_EQ(printerSend("\r\n", 2), 0);
    }
    printerClose(); // waits for the command
    EXPECT_EQ(readFile("piped.prn").size(), 90u * 130u);
    EXPECT_EQ(ignoredSignals(text(readFile("ignored.txt"))) & SigPipeBit,
              ignoredBefore & SigPipeBit);
    EXPECT_EQ(ignoredSignals(text(readFile("/proc/self/status"))), ignoredBefore);
}

TEST(PrinterDevice, AnEmptyCommandIsNoPrinter) {
    PrinterSetting setting("|  ");
    EXPECT_EQ(printerOpen(), 1);
}

TEST(PrinterDevice, ACommandThatEndsEarlyDoesNotEndTheProgram) {
    PrinterSetting setting("|exit 0");
    ASSERT_EQ(printerOpen(), 0);
    const std::vector<char> block(1 << 16, 'x');
    int failures = 0;
    for (int i = 0; i < 16; ++i) failures += printerSend(block.data(), block.size());
    printerClose();
    EXPECT_GT(failures, 0);
}

} // namespace
