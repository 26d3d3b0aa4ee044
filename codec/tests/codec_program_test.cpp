// LVLPACK and LVLUNPAK as built, run in a scratch directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "codec/tests/codec_test_helpers.h"
#include "codec/tests/level_like_data.h"
#include "tests/support/test_files.h"

namespace {

// One of the two programs and what it prints; errorStatus is the exit status expected on any
// refused run, 0 for LVLPACK and 1 for LVLUNPAK.
struct Program {
    const char* name;
    std::string path;
    const char* title;
    const char* usage;
    int errorStatus;
};

const Program pack = {"LVLPACK", LVLPACK_PATH, "LVLPACK - The Orvandel Level Encoder.",
                      "Usage:  LVLPACK <infilename> <outfilename>", 0};
const Program unpak = {"LVLUNPAK", LVLUNPAK_PATH, "LVLUNPAK - The Orvandel Level Decoder.",
                       "Usage:  LVLUNPAK <infilename> <outfilename>", 1};

// The bytes LVLPACK writes before the coded stream and LVLUNPAK expects first.
const Bytes signature = {0xDB, 0xDE, 0xDB, 0x32, 0x2E, 0x30, 0xDB};
const Bytes oldContents = {'o', 'l', 'd'};

// Every error message follows the title and usage lines and ends with a blank line.
std::string usageBlock(const Program& program, const std::string& message) {
    return std::string(program.title) + "\n" + program.usage + "\n" + message + "\n\n";
}

// The program's own path goes first as argv[0], so args holds only the command line arguments;
// limit goes through to runProgram and serves as the file size limit in the failed-write test.
RunResult run(const Program& program, const std::vector<std::string>& args, long limit = 0) {
    std::vector<std::string> argv = {program.path};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, limit);
}

// A successful run prints nothing, not even the title.
void expectSuccess(const RunResult& result) {
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
}

void expectError(const RunResult& result, const Program& program, const std::string& message) {
    EXPECT_EQ(result.status, program.errorStatus);
    EXPECT_EQ(result.output, usageBlock(program, message));
}

// Runs the program from "in" (none when input is null) to "out", once with no
// "out" and once over an older one: the error is reported and the directory
// stays exactly as it was.
void expectErrorLeavesOutputAlone(const Program& program, const char* input,
                                  const Bytes& inputBytes, const std::string& message,
                                  long limit = 0) {
    // Both cases are needed because a program that opened its output before failing would create
    // the file in one case and truncate it in the other.
    for (bool outputExists : {false, true}) {
        SCOPED_TRACE(testing::Message() << "output exists " << outputExists);
        ScratchDir dir;
        if (input) writeFile(input, inputBytes);
        if (outputExists) writeFile("out", oldContents);
        // The whole listing is compared, so a stray new or temporary file also fails the check.
        std::vector<std::string> before = listDir(".");
        expectError(run(program, {"in", "out"}, limit), program, message);
        EXPECT_EQ(listDir("."), before);
        if (outputExists) {
            EXPECT_EQ(readFile("out"), oldContents);
        }
    }
}

// The whole file LVLPACK is expected to write for data: the signature, then the plain model's
// coded stream.
Bytes encodedFile(const Bytes& data) {
    Bytes file = signature;
    Bytes body = referenceEncode(data);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (auto& b : data) b = static_cast<unsigned char>(random());
    return data;
}

} // namespace

TEST(CodecPrograms, WrongNumberOfArguments) {
    for (const Program* program : {&pack, &unpak}) {
        // None, one and three arguments are all wrong, and even with an input present no output
        // file may appear.
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{}, {"in"}, {"in", "out", "extra"}}) {
            SCOPED_TRACE(testing::Message() << program->name << " " << args.size());
            ScratchDir dir;
            writeFile("in", {1, 2, 3});
            expectError(run(*program, args), *program,
                        "ERROR.  Wrong number of command line arguments.");
            EXPECT_EQ(listDir("."), std::vector<std::string>{"in"});
        }
    }
}

TEST(CodecPrograms, WorkedExamplesThroughTheFiles) {
    struct Case {
        Bytes decoded;
        Bytes coded;
    };
    // The core test's worked examples plus a whole zero level, now through real files with the
    // signature in front.
    const Case cases[] = {
        {{}, {}},
        {{0x00}, {0x80}},
        {Bytes(8, 0x00), {0xFF}},
        {{0x61, 0x62, 0x63}, {0x00, 0x61, 0x62, 0x63}},
        {Bytes(10, 0x05), {0x1F, 0x05, 0x05, 0x05, 0xC0}},
        {{0x00, 0x01, 0x41, 0x80, 0x00, 0x41}, {0x8C, 0x01, 0x41, 0x80}},
        {Bytes(23040, 0x00), Bytes(2880, 0xFF)},
    };
    // All cases share one directory, so from the second case on both programs write over an
    // existing output.
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded.size());
        writeFile("LEVEL.KZ1", c.decoded);
        expectSuccess(run(pack, {"LEVEL.KZ1", "LEVEL.PAK"}));
        Bytes expected = signature;
        expected.insert(expected.end(), c.coded.begin(), c.coded.end());
        EXPECT_EQ(readFile("LEVEL.PAK"), expected);
        expectSuccess(run(unpak, {"LEVEL.PAK", "LEVEL.OUT"}));
        EXPECT_EQ(readFile("LEVEL.OUT"), c.decoded);
    }
}

TEST(CodecPrograms, FilesOfManyLengthsRoundTrip) {
    ScratchDir dir;
    Bytes levels = levelLikeData(9, 4);
    std::vector<Bytes> inputs;
    // Lengths around the groups of eight and the 65536-byte stream blocks, and 200001, which spans
    // several blocks.
    for (std::size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 255, 4096, 23040, 65535, 65536, 65537, 200001})
        inputs.push_back(randomBytes(n, static_cast<unsigned>(n)));
    inputs.push_back(levels);
    // 23041 is one level plus a byte, so the last group holds a single byte.
    inputs.push_back(Bytes(levels.begin(), levels.begin() + 23041));
    for (const Bytes& data : inputs) {
        SCOPED_TRACE(data.size());
        writeFile("raw", data);
        expectSuccess(run(pack, {"raw", "coded"}));
        ASSERT_EQ(readFile("coded"), encodedFile(data));
        expectSuccess(run(unpak, {"coded", "back"}));
        ASSERT_EQ(readFile("back"), data);
    }
    // The last coded file starts with the signature, so feeding it back to LVLPACK is refused.
    expectError(run(pack, {"coded", "twice"}), pack, "ERROR.  Input file already encoded.");
}

// A refused run must not touch an older file of the output's name, nor leave
// a new file where there was none.
TEST(CodecPrograms, RefusedRunsLeaveTheOutputAlone) {
    Bytes raw = levelLikeData(1);
    Bytes signatureLike = signature;
    signatureLike.push_back(0x00);
    struct Case {
        const Program& program;
        const char* input; // nullptr: no input file at all
        Bytes inputBytes;
        const char* message;
    };
    // LVLPACK refuses the signature alone, and with one byte after it, so the first seven bytes
    // decide. LVLUNPAK refuses six of them and an empty file alike.
    const Case cases[] = {
        {pack, "in", encodedFile(raw), "ERROR.  Input file already encoded."},
        {pack, "in", signature, "ERROR.  Input file already encoded."},
        {pack, "in", signatureLike, "ERROR.  Input file already encoded."},
        {pack, nullptr, {}, "ERROR.  Cannot open input file."},
        {unpak, "in", raw, "ERROR.  Input file is not encoded."},
        {unpak, "in", Bytes(signature.begin(), signature.end() - 1),
         "ERROR.  Input file is not encoded."},
        {unpak, "in", {}, "ERROR.  Input file is not encoded."},
        {unpak, nullptr, {}, "ERROR.  Cannot open input file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program.name << ": " << c.message << ", "
                                        << c.inputBytes.size() << " bytes");
        expectErrorLeavesOutputAlone(c.program, c.input, c.inputBytes, c.message);
    }
}

TEST(CodecPrograms, DirectoriesAreNotFiles) {
    for (const Program* program : {&pack, &unpak}) {
        SCOPED_TRACE(program->name);
        ScratchDir dir;
        std::filesystem::create_directory("folder");
        // The input is a coded file, yet LVLPACK must report the bad output rather than an input
        // already encoded.
        writeFile("in", encodedFile({1, 2, 3}));
        expectError(run(*program, {"folder", "out"}), *program, "ERROR.  Cannot open input file.");
        expectError(run(*program, {"in", "folder"}), *program, "ERROR.  Cannot open output file.");
        expectError(run(*program, {"in", "missing/out"}), *program,
                    "ERROR.  Cannot open output file.");
        // No run leaves an output, whether in the directory, inside the folder or as a created
        // parent.
        EXPECT_EQ(listDir("."), (std::vector<std::string>{"folder", "in"}));
        EXPECT_TRUE(listDir("folder").empty());
    }
}

TEST(CodecPrograms, InputAndOutputMayBeOneFile) {
    ScratchDir dir;
    Bytes raw = levelLikeData(2);
    writeFile("LEVEL.KZ1", raw);
    // The result must be the full coded file even though the output has the input's name.
    expectSuccess(run(pack, {"LEVEL.KZ1", "LEVEL.KZ1"}));
    EXPECT_EQ(readFile("LEVEL.KZ1"), encodedFile(raw));
    // The output is named in lower case, yet the listing must hold only the upper-case name, with
    // the decoded bytes in it.
    expectSuccess(run(unpak, {"LEVEL.KZ1", "level.kz1"}));
    EXPECT_EQ(readFile("LEVEL.KZ1"), raw);
    EXPECT_EQ(listDir("."), std::vector<std::string>{"LEVEL.KZ1"});
}

TEST(CodecPrograms, LongNamesInDirectories) {
    ScratchDir dir;
    // Path components of 120, 100 and 204 characters.
    std::string deep = "levels/" + std::string(120, 'd') + "/" + std::string(100, 'e');
    std::filesystem::create_directories(deep);
    std::string name = deep + "/" + std::string(200, 'n') + ".kz1";
    Bytes raw = randomBytes(3000, 4);
    writeFile(name, raw);
    expectSuccess(run(pack, {name, name + ".pak"}));
    expectSuccess(run(unpak, {name + ".pak", "levels/back"}));
    EXPECT_EQ(readFile("levels/back"), raw);
    // A name past the system's limit is refused before anything is written.
    std::string tooLong = deep + "/" + std::string(300, 'x');
    expectError(run(pack, {name, tooLong}), pack, "ERROR.  Cannot open output file.");
    // Only the level and its packed copy remain, so the refused run created nothing.
    EXPECT_EQ(listDir(deep).size(), 2u);
}

// A full disk in miniature: the file size limit makes writes fail part way.
TEST(CodecPrograms, FailedWritesKeepTheOldOutput) {
    Bytes raw = randomBytes(100000, 8);
    struct Case {
        const Program& program;
        Bytes input;
        long limit;
    };
    // Almost every random byte misses the table, so LVLPACK's coded output of about 112500 bytes
    // and LVLUNPAK's 100000 decoded bytes both pass 50000. A million zeros code to 125007 bytes
    // (signature plus one 0xFF per group) but decode far past 200000.
    const Case cases[] = {
        {pack, raw, 50000},
        {pack, raw, 3}, // not even the signature fits
        {unpak, encodedFile(raw), 50000},
        {unpak, encodedFile(Bytes(1000000, 0)), 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program.name << " limit " << c.limit);
        expectErrorLeavesOutputAlone(c.program, "in", c.input, "ERROR.  Cannot write output file.",
                                     c.limit);
    }
}

// A read error must not pass for the end of the input and give a short file.
TEST(CodecPrograms, ReadErrorIsReportedNotTruncated) {
    for (const Program* program : {&pack, &unpak}) {
        SCOPED_TRACE(program->name);
        ScratchDir dir;
        writeFile("out", oldContents);
        // Reading a process's memory at address 0 fails with an I/O error.
        expectError(run(*program, {"/proc/self/mem", "out"}), *program,
                    "ERROR.  Cannot read input file.");
        // For LVLUNPAK the failure comes during the signature check, and it must still be reported
        // as a read error, not as an input that is not encoded.
        EXPECT_EQ(readFile("out"), oldContents);
        EXPECT_EQ(listDir("."), std::vector<std::string>{"out"});
    }
}

// The encoder reads the start of its input twice; a pipe cannot give it back,
// and carrying on would silently drop the first bytes.
TEST(CodecPrograms, InputThatCannotBeReadAgainIsRefused) {
    ScratchDir dir;
    // A named pipe gives its bytes only once.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::thread writer([] {
        // Waits for the program to open its end, but not forever.
        int fd = -1;
        // Opening a FIFO for writing with O_NONBLOCK fails until a reader has it open, so this
        // polls every millisecond, for about five seconds at most.
        for (int tries = 0; fd < 0 && tries < 5000; ++tries) {
            fd = ::open("pipe", O_WRONLY | O_NONBLOCK);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const char data[] = "not a level, but bytes all the same";
        if (fd < 0) return;
        [[maybe_unused]] ssize_t written = ::write(fd, data, sizeof data);
        ::close(fd);
    });
    expectError(run(pack, {"pipe", "out"}), pack, "ERROR.  Cannot read input file.");
    // The join comes after the run, since the thread's open succeeds only once the program holds
    // the reading end.
    writer.join();
    EXPECT_EQ(listDir("."), std::vector<std::string>{"pipe"});
}

TEST(CodecPrograms, ReadOnlyOutputIsRefused) {
    // Permission bits do not stop the superuser, so the refusal cannot happen.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write anything";
    ScratchDir dir;
    writeFile("in", {1, 2, 3});
    writeFile("out", oldContents);
    ::chmod("out", 0444);
    // With read-only permission set for everyone, opening the file for writing fails and the old
    // bytes stay.
    expectError(run(pack, {"in", "out"}), pack, "ERROR.  Cannot open output file.");
    EXPECT_EQ(readFile("out"), oldContents);
}
