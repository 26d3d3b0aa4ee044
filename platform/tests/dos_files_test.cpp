/*
 * Tests for the DOS-name layer, each run in a fresh ScratchDir so that relative names land in an
 * empty directory. resolveDosPath turns backslashes into slashes and gives each component the case
 * of an entry found on disk, keeping unmatched components as written. dosOpen, dosIsFile,
 * dosFindFirst and dosReadRegularFile take regular files only. A ReplacementFile from
 * beginReplacement leaves the old file as it was until commitReplacement, and abandonReplacement
 * leaves nothing behind. The signal test checks that a named temporary file goes away when a
 * signal ends the program, and that signal dispositions come back afterwards.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

TEST(DosFiles, ResolvesEachComponentIgnoringCase) {
    ScratchDir dir;
    fs::create_directories("Game/Levels");
    writeText("Game/Levels/kormath1.kz1", "x");
    EXPECT_EQ(resolveDosPath("GAME\\LEVELS\\KORMATH1.KZ1"), "Game/Levels/kormath1.kz1");
    EXPECT_EQ(resolveDosPath("game/levels/KorMath1.Kz1"), "Game/Levels/kormath1.kz1");
    // A name with no match is kept as written, so new files get the given name.
    EXPECT_EQ(resolveDosPath("GAME\\LEVELS\\NEW.KZ"), "Game/Levels/NEW.KZ");
    // A trailing separator survives, and it becomes a slash after the resolved directory.
    EXPECT_EQ(resolveDosPath("GAME\\"), "Game/");
    // An absolute name resolves too: the scratch directory's own path matches itself, and only
    // GAME needs a case match.
    EXPECT_EQ(resolveDosPath(dir.path() + "\\GAME"), dir.path() + "/Game");
}

TEST(DosFiles, ExactMatchWinsOverACaseMatch) {
    ScratchDir dir;
    writeText("abc", "1");
    writeText("ABC", "2");
    writeText("Abc", "3");
    // "Abc" exists exactly, so the other two case matches are never looked at.
    EXPECT_EQ(resolveDosPath("Abc"), "Abc");
    // With no exact entry, "ABC" wins over "Abc" and "abc" because uppercase letters sort before
    // lowercase ones by byte value.
    EXPECT_EQ(resolveDosPath("aBC"), "ABC"); // first in sorted order
}

TEST(DosFiles, OpenRefusesDirectories) {
    ScratchDir dir;
    fs::create_directory("LIBRARY.OV");
    // The directory is found despite the case difference, but a directory opens as nothing.
    EXPECT_EQ(dosOpen("library.ov", "rb"), nullptr);
    EXPECT_FALSE(dosIsFile("LIBRARY.OV"));
    writeText("Data.Bin", "x");
    std::FILE* f = dosOpen("DATA.BIN", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// The cases show that "?" matches one character, or none at the end of the name ("KZ" matches
// "KZ?"), but not none in the middle ("AC" fails "A?C"). Case is ignored, and "*.*" also matches a
// name without a dot.
TEST(DosFiles, WildcardMatching) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"KORMATH1.KZ?", "KORMATH1.KZ1", true},
        {"KORMATH1.KZ?", "kormath1.kzA", true},
        {"KORMATH1.KZ?", "KORMATH1.KZ", true},
        {"KORMATH1.KZ?", "KORMATH1.KZ12", false},
        {"KORMATH1.KZ?", "KORMATH2.KZ1", false},
        {"KORMATH1.KZ?", "KORMATH1.K", false},
        {"*.OV", "library.ov", true},
        {"*.*", "noext", true},
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DosFiles, FindFirstTakesRegularFilesInSortedOrder) {
    ScratchDir dir;
    fs::create_directories("game/KORMATH1.KZ0"); // a directory never matches
    writeText("game/.KORMATH1.KZ1", "hidden");
    writeText("game/kormath1.kz3", "x");
    writeText("game/KORMATH1.KZ2", "x");
    std::string found;
    // The result is 0 on a find and 1 otherwise. The directory KZ0 and the dot file are skipped,
    // and of kz3 and KZ2 the uppercase name sorts first. found holds just the entry name, not its
    // directory.
    ASSERT_EQ(dosFindFirst("GAME\\KORMATH1.KZ?", found), 0);
    EXPECT_EQ(found, "KORMATH1.KZ2");
    // From the scratch root there is no match: the files lie only under game.
    EXPECT_EQ(dosFindFirst("KORMATH1.KZ?", found), 1);
    EXPECT_EQ(dosFindFirst("NOWHERE\\KORMATH1.KZ?", found), 1);
}

TEST(DosFiles, ReplacementCommitsOrLeavesTheOldFile) {
    ScratchDir dir;
    writeText("OUT", "old");
    ReplacementFile out;
    ASSERT_EQ(beginReplacement(out, "out"), 0);
    std::fputs("new", out.file);
    // Until commit, the name still reads the old bytes even though "new" was written.
    EXPECT_EQ(readFile("OUT"), (Bytes{'o', 'l', 'd'}));
    abandonReplacement(out);
    // "out" resolved to the existing "OUT", and abandoning left no temporary file beside it.
    EXPECT_EQ(listDir("."), std::vector<std::string>{"OUT"});

    ASSERT_EQ(beginReplacement(out, "OUT"), 0);
    std::fputs("new", out.file);
    ASSERT_EQ(commitReplacement(out), 0);
    EXPECT_EQ(readFile("OUT"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(listDir("."), std::vector<std::string>{"OUT"});

    fs::create_directory("DIR");
    // A directory, a name in a missing directory, and a name ending in a separator are all refused
    // with 1 and leave nothing behind.
    EXPECT_EQ(beginReplacement(out, "DIR"), 1);
    EXPECT_EQ(beginReplacement(out, "NODIR\\X"), 1);
    EXPECT_EQ(beginReplacement(out, "NEWDIR\\"), 1);
    EXPECT_EQ(listDir("."), (std::vector<std::string>{"DIR", "OUT"}));
}

TEST(DosFiles, ReplacementThroughALinkKeepsTheLink) {
    ScratchDir dir;
    fs::create_directory("real");
    writeText("real/LEVEL", "old");
    fs::create_symlink("real/LEVEL", "LINK");
    ReplacementFile out;
    ASSERT_EQ(beginReplacement(out, "LINK"), 0);
    std::fputs("new", out.file);
    // Committing writes through the link: the link stays a link, and the target's directory gains
    // no stray file.
    ASSERT_EQ(commitReplacement(out), 0);
    EXPECT_TRUE(fs::is_symlink("LINK"));
    EXPECT_EQ(readFile("real/LEVEL"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(listDir("real"), std::vector<std::string>{"LEVEL"});
}

TEST(DosFiles, ReplacementRefusesAFileTheUserMayNotWrite) {
    ScratchDir dir;
    // The child may run as another user: it must be able to enter here.
    fs::permissions(dir.path(), fs::perms::all);
    writeText("LOCKED", "old");
    // Mode 0444 gives no one write permission, so beginReplacement must refuse at once and create
    // nothing.
    fs::permissions("LOCKED", fs::perms(0444));
    int result = runUnprivileged([] {
        ReplacementFile out;
        return beginReplacement(out, "LOCKED");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile("LOCKED"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(listDir("."), std::vector<std::string>{"LOCKED"});
}

// Where the file system has no unnamed files, the temporary file has a name
// from the start; the signals that end a program must remove it, and leave
// alone any signal the program handles itself.
TEST(DosFiles, NamedTemporaryIsRemovedWhenASignalEndsTheProgram) {
    ScratchDir dir;
    writeText("OUT", "old");
    // Static so that the captureless lambda below can read it without capturing it.
    static int signalNumber;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal);
        signalNumber = signal;
        int result = runInChild([] {
            // This forces the named-temporary path even where unnamed files would work.
            unnamedTemporariesAllowed = false;
            ReplacementFile out;
            if (beginReplacement(out, "OUT") != 0) return 2;
            std::fputs("new", out.file);
            std::fflush(out.file);
            // Two entries means OUT plus the named temporary file.
            if (listDir(".").size() != 2) return 3; // the named temporary is there
            ::raise(signalNumber);
            return 4;
        });
        EXPECT_EQ(result, -1) << "the signal ended the child";
        // After each signal, the old content is intact and only OUT remains, so the temporary file
        // was removed.
        EXPECT_EQ(readFile("OUT"), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(listDir("."), std::vector<std::string>{"OUT"});
    }

    // A handler of the program's own stays, and every disposition is as it
    // was once the write is done.
    struct sigaction own {
    }, seen{}, before{};
    // The program's own SIGTERM handler is installed before the replacement begins, and it must
    // still be there while the replacement is open.
    own.sa_handler = [](int) {};
    ::sigaction(SIGTERM, &own, &before);
    ReplacementFile out;
    ASSERT_EQ(beginReplacement(out, "OUT"), 0);
    ::sigaction(SIGTERM, nullptr, &seen);
    EXPECT_EQ(seen.sa_handler, own.sa_handler);
    ::sigaction(SIGXFSZ, nullptr, &seen);
    // While the replacement is open, SIGXFSZ is ignored, so going past a file-size limit ends in a
    // failed write and does not kill the process.
    EXPECT_EQ(seen.sa_handler, SIG_IGN) << "a size limit is a failed write";
    ASSERT_EQ(commitReplacement(out), 0);
    ::sigaction(SIGXFSZ, nullptr, &seen);
    // After commit, the defaults are back, both for SIGXFSZ and for the signals that were hooked
    // for cleanup.
    EXPECT_EQ(seen.sa_handler, SIG_DFL);
    ::sigaction(SIGINT, nullptr, &seen);
    EXPECT_EQ(seen.sa_handler, SIG_DFL);
    ::sigaction(SIGTERM, &before, nullptr);
}

// "file" and "fifo" find FILE and FIFO by case. A FIFO, /dev/zero and "." are refused without
// being read, so no read can block or run forever. With limit 99, the 100-byte file is TooLarge
// after taking all 100 bytes.
TEST(DosFiles, ReadingRegularFilesOnlyAndAtMostTheLimit) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
    writeFile("FILE", Bytes(100, 1));
    struct Case {
        const char* name;
        std::size_t limit;
        ReadResult result;
        std::size_t bytesRead;
    } cases[] = {
        {"file", 100, ReadResult::Read, 100},          {"file", 99, ReadResult::TooLarge, 100},
        {"missing", 100, ReadResult::CannotOpen, 0},   {"fifo", 100, ReadResult::CannotOpen, 0},
        {"/dev/zero", 100, ReadResult::CannotOpen, 0}, {".", 100, ReadResult::CannotOpen, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(dosReadRegularFile(c.name, c.limit, bytes), c.result) << c.name;
        EXPECT_EQ(bytes.size(), c.bytesRead) << c.name;
    }
    // Any stream, an endless one too, is read no further than the limit.
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    std::vector<std::uint8_t> bytes;
    // Reading stops at limit + 1 bytes: that one extra byte proves the stream is too large, so
    // 1000 gives 1001.
    EXPECT_EQ(readAtMost(zero, 1000, bytes), ReadResult::TooLarge);
    EXPECT_EQ(bytes.size(), 1001u);
    std::fclose(zero);
}
