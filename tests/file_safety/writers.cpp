/*
 * Treats each file-writing program and the editor's save as interchangeable writers of one output
 * file, and runs any of them against a given target. makeWriters writes the shared inputs, then
 * runs every writer once into the input directory and records the bytes it produced as that
 * writer's expected output. The order matters, because later writers read earlier outputs such as
 * level.pak and sheet.png. runWriter either starts the program, with setpriv in front when it must
 * run as another user, or forks the editor's save through saveInChild. The three predicates then
 * compare the status and the output with the writer's own messages.
 */
#include "tests/file_safety/writers.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "level/level_files.h"
#include "level/level_grid.h"
#include "level/ui_hooks.h"
#include "picback/tests/pcx_header.h"

namespace {

// A 208 x 160 picture of 16 colours, stored plain (no byte is a run marker).
Bytes pcxPicture() {
    // The 26 bytes of each plane line hold 208 one-bit pixels, and four planes give 16 colours.
    // Every data byte is below 0xC0, so none has both top bits set, which PCX reads as a run
    // count.
    Bytes file = pcxHeader16(208, 160, 26);
    for (int line = 0; line < 160; ++line)
        for (int plane = 0; plane < 4; ++plane)
            for (int x = 0; x < 26; ++x)
                file.push_back(static_cast<unsigned char>((line * 7 + plane * 29 + x) % 0xC0));
    return file;
}

// Odd positions get (i / 256) % 0x30 and even ones the low byte of i * 13. For example, i = 2
// gives 26 and i = 513 gives 2.
Bytes levelBytes() {
    Bytes bytes(LevelFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i % 2 ? (i / 256) % 0x30 : i * 13);
    return bytes;
}

// Only the first '@' is replaced, and a message without one, like the codec messages, comes back
// unchanged.
std::string withTarget(const std::string& message, const std::string& target) {
    std::string text = message;
    std::size_t at = text.find('@');
    if (at != std::string::npos) text.replace(at, 1, target);
    return text;
}

// File-scope so that the message hook, a lambda that captures nothing, can record the error. It is
// reset before each save.
bool saidError;

// The editor's save in a child process: the level grid written to target,
// standard output into captureFile. 0 when saved, 1 when it failed and said
// so on the message line, 3 when it failed without a word.
int saveInChild(const std::string& target, const std::string& captureFile, long maxFileBytes) {
    // The capture file is opened without O_CREAT, because runWriter has already made it and opened
    // it to every user. A result of 4 marks a failed set-up, which matches no writer's success or
    // error status.
    int fd = ::open(captureFile.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return 4;
    // The limit is set only in this child, so a write past it fails here without touching the test
    // process.
    if (maxFileBytes > 0) {
        rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (allocateGrids() != 0) return 4;
    Bytes bytes = levelBytes();
    gridFromBytes(*activeGrid, bytes.data(), LevelFileBytes);
    saidError = false;
    uiHooks.showMessage = [](const char* text) {
        if (std::strcmp(text, "ERROR SAVING LEVEL!") == 0) saidError = true;
    };
    int result = saveLevel(target.c_str());
    std::fflush(stdout);
    // A result of 1 without the message becomes 3, so a silent failure matches no writer's
    // errorStatus of 1. Any other result passes through as it is.
    return result == 1 && !saidError ? 3 : result;
}

} // namespace

std::vector<Writer> makeWriters(const std::string& in) {
    writeFile(in + "/level.raw", levelBytes());
    writeFile(in + "/picture.pcx", pcxPicture());
    writeFile(in + "/orvandel.dat", readFile(TILE_FILE));
    // These two messages contain no '@', so they match whatever the target is. picback is given
    // the write message for both cases.
    const std::string codecOpen = "ERROR.  Cannot open output file.";
    const std::string codecWrite = "ERROR.  Cannot write output file.";
    std::vector<Writer> writers = {
        {"lvlpack", {LVLPACK_PATH, in + "/level.raw"}, 0, codecOpen, codecWrite, "level.pak", {}},
        {"lvlunpak", {LVLUNPAK_PATH, in + "/level.pak"}, 1, codecOpen, codecWrite, "level.unp", {}},
        {"picback", {PICBACK_PATH, in + "/picture.pcx"}, 0, codecWrite, codecWrite, "back.kz", {}},
        {"tilesheet to-png",
         {TILESHEET_PATH, "to-png", in + "/orvandel.dat"},
         1,
         "cannot create @",
         "cannot write @",
         "sheet.png",
         {}},
        {"tilesheet to-dat",
         {TILESHEET_PATH, "to-dat", in + "/sheet.png"},
         1,
         "cannot create @",
         "cannot write @",
         "tiles.dat",
         {}},
        {"make-demo --picture",
         {MAKE_DEMO_PATH, "--picture", in + "/orvandel.dat", in + "/level.raw"},
         1,
         "cannot create @",
         "cannot write @",
         "picture.png",
         {}},
        {"lvltool render",
         {LVLTOOL_PATH, "render", "--tiles", in + "/orvandel.dat", in + "/level.raw"},
         2,
         "lvltool: @: cannot write",
         "lvltool: @: cannot write",
         "render.png",
         {}},
        {"editor save", {}, 1, "ERROR SAVING LEVEL!", "ERROR SAVING LEVEL!", "level.sav", {}},
    };
    // In this order each writer's input is already there.
    for (Writer& writer : writers) {
        // reference becomes a path inside the input directory. lvlunpak then reads the level.pak
        // that lvlpack has just written there, and tilesheet to-dat reads to-png's sheet.png.
        writer.reference = in + "/" + writer.reference;
        WriteRun run = runWriter(writer, writer.reference);
        // If any reference run fails, the whole set-up throws, because later writers and every
        // expected value depend on it.
        if (run.status != 0) throw std::runtime_error(std::string(writer.name) + ": " + run.output);
        writer.expected = readFile(writer.reference);
    }
    return writers;
}

WriteRun runWriter(const Writer& writer, const std::string& target, const User* as,
                   long maxFileBytes) {
    WriteRun run;
    if (writer.command.empty()) {
        std::string capture = writer.reference + ".stdout";
        // Mode 0666 lets a child running as user A open this root-made file for writing.
        writeFile(capture, {});
        ::chmod(capture.c_str(), 0666);
        auto body = [&] { return saveInChild(target, capture, maxFileBytes); };
        run.status = as ? runAsUser(as->uid, as->gid, as->groups, body) : runInChild(body);
        Bytes out = readFile(capture);
        run.output.assign(out.begin(), out.end());
        // The editor's message line never reaches standard output, so it is appended here. The
        // predicates can then find it just as they find a program's message. Results 3 and 4 get
        // nothing appended.
        if (run.status == 1) run.output += "ERROR SAVING LEVEL!";
        return run;
    }
    std::vector<std::string> argv;
    if (as) {
        std::string groups;
        for (gid_t g : as->groups) groups += (groups.empty() ? "" : ",") + std::to_string(g);
        // setpriv sets the real and effective ids and replaces the supplementary groups with the
        // user's list before running the command after "--".
        argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(as->uid),
                "--regid=" + std::to_string(as->gid), "--groups=" + groups, "--"};
    }
    argv.insert(argv.end(), writer.command.begin(), writer.command.end());
    argv.push_back(target);
    RunResult result = runProgram(argv, maxFileBytes);
    run.status = result.status;
    run.output = result.output + result.errors;
    return run;
}

// The output holds standard output and then standard error, so any message at all makes this
// false. With toStandardOutput, the output must equal the expected bytes exactly.
bool succeeded(const Writer& writer, const WriteRun& run, bool toStandardOutput) {
    return run.status == 0 && run.output == (toStandardOutput ? std::string(writer.expected.begin(),
                                                                            writer.expected.end())
                                                              : std::string());
}

// Both the writer's own error status and its message, naming the target where the message has '@',
// must be present.
bool reportedRefusal(const Writer& writer, const WriteRun& run, const std::string& target) {
    return run.status == writer.errorStatus &&
           run.output.find(withTarget(writer.refusedMessage, target)) != std::string::npos;
}

bool reportedWriteFailure(const Writer& writer, const WriteRun& run, const std::string& target) {
    return run.status == writer.errorStatus &&
           run.output.find(withTarget(writer.writeFailedMessage, target)) != std::string::npos;
}
