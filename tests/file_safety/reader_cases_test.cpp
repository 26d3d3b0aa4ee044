// Inputs that never end, block or claim to be huge, given to the installed
// programs: each must end with its own message, long before the time limit,
// and without reading more than a valid input could hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/test_files.h"
#include "tools/tilesheet/tests/hostile_png.h"

namespace fs = std::filesystem;

namespace {

// Far longer than any of these runs takes; timeout(1) ends with 124.
RunResult runWithin(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"/usr/bin/timeout", "20"});
    return runProgram(argv);
}

void makeSparse(const std::string& name, long bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, bytes), 0);
    ::close(fd);
}

} // namespace

TEST(ReaderCases, EndlessBlockingAndOversizedInputs) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    writeFile("tiles.dat", readFile(TILE_FILE));
    writeFile("level.raw", Bytes(23040, 0));
    makeSparse("huge.dat", 3L << 30);
    Bytes png = [] {
        auto bytes = hostilePng();
        return Bytes(bytes.begin(), bytes.end());
    }();
    writeFile("hostile.png", png);
    struct Case {
        std::vector<std::string> argv;
        int status;
        const char* message; // in the output; "" for a run that succeeds quietly
    } cases[] = {
        {{TILESHEET_PATH, "to-png", "fifo", "out.png"}, 1, "cannot open fifo"},
        {{TILESHEET_PATH, "to-png", "/dev/zero", "out.png"}, 1, "cannot open /dev/zero"},
        {{TILESHEET_PATH, "to-png", "huge.dat", "out.png"}, 1, "more than 63650 bytes"},
        {{TILESHEET_PATH, "to-dat", "/dev/zero", "out.dat"}, 1, "larger than 4194304 bytes"},
        {{TILESHEET_PATH, "to-dat", "hostile.png", "out.dat"}, 1, "damaged PNG picture"},
        {{MAKE_DEMO_PATH, "--picture", "fifo", "level.raw", "out.png"}, 1, "cannot open fifo"},
        {{MAKE_DEMO_PATH, "--picture", "tiles.dat", "fifo", "out.png"}, 1, "cannot open fifo"},
        {{MAKE_DEMO_PATH, "--picture", "tiles.dat", "/dev/zero", "out.png"},
         1,
         "cannot open /dev/zero"},
        {{LVLTOOL_PATH, "render", "fifo", "out.png"}, 2, "not a regular file"},
        {{LVLTOOL_PATH, "render", "--tiles", "fifo", "level.raw", "out.png"},
         2,
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.argv[1] << " " << c.argv[2] << " " << c.argv[3]);
        RunResult r = runWithin(c.argv);
        const std::string said = r.output + r.errors;
        EXPECT_EQ(r.status, c.status) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_FALSE(fileExists("out.png") || fileExists("out.dat"));
    }
}

// A FIFO named like the tile file in the current directory is passed over
// for the installed one, as a missing file is.
TEST(ReaderCases, TileFileFifoHereIsPassedOver) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("orvandel.dat", 0600), 0);
    writeFile("level.raw", Bytes(23040, 0));
    RunResult r = runWithin({LVLTOOL_PATH, "render", "level.raw", "out.png"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(fileExists("out.png"));
}

// The codec programs read "orvandel.cfg" and use none of it: a FIFO there
// must not stop them, while their own input may still be a FIFO.
TEST(ReaderCases, ConfigurationFifoIsSkippedByTheCodecPrograms) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("orvandel.cfg", 0600), 0);
    writeFile("level.raw", Bytes(100, 7));
    RunResult packed = runWithin({LVLPACK_PATH, "level.raw", "level.pak"});
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.output, "");
    RunResult unpacked = runWithin({LVLUNPAK_PATH, "level.pak", "level.back"});
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.output, "");
    EXPECT_EQ(readFile("level.back"), Bytes(100, 7));

    // A FIFO as the coded input works as any stream does.
    ASSERT_EQ(::mkfifo("coded", 0600), 0);
    Bytes coded = readFile("level.pak");
    pid_t writer = ::fork();
    if (writer == 0) {
        int fd = ::open("coded", O_WRONLY);
        ::_exit(::write(fd, coded.data(), coded.size()) == ssize_t(coded.size()) ? 0 : 1);
    }
    RunResult fromFifo = runWithin({LVLUNPAK_PATH, "coded", "level.fifo"});
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(fromFifo.status, 0) << fromFifo.output;
    EXPECT_EQ(readFile("level.fifo"), Bytes(100, 7));
}

// make-demo without its installed tile file: the editor could not start in
// the directory, so that is an error that names the file, and nothing of the
// demo is written.
TEST(ReaderCases, MakeDemoNeedsItsTileFile) {
    ScratchDir dir;
    fs::create_directories("tree/bin");
    fs::create_directories("tree/share/orvandel");
    fs::copy_file(MAKE_DEMO_PATH, "tree/bin/make-demo");
    ::chmod("tree/bin/make-demo", 0755);
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO as the tile file" : "no tile file");
        if (fifo) {
            ASSERT_EQ(::mkfifo("tree/share/orvandel/orvandel.dat", 0600), 0);
        }
        fs::create_directory("demo");
        RunResult r = runWithin({dir.path() + "/tree/bin/make-demo", "demo"});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("share/orvandel/orvandel.dat"), std::string::npos) << r.output;
        EXPECT_TRUE(listDir("demo").empty());
        fs::remove_all("demo");
    }
}
