// One table of hostile and unusual targets, run against every writer. Where a
// case is about an unprivileged writer, the superuser runs the writer as
// another user, so the suite means the same under root as for anyone else;
// cases that need two users or the superuser are left out for an ordinary
// user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/file_safety/writers.h"

namespace fs = std::filesystem;

namespace {

// Users B and A both belong to SharedGroup, so A can write a group-writable file that B owns.
// These ids reach the files only under root, through own() and runnerFor.
const gid_t SharedGroup = 4000;
const User ownerB{4001, 4001, {SharedGroup}};
const User writerA{4002, 4002, {SharedGroup}};

// Decides whether ownership is changed, whether the writer runs as writerA, and whether needsRoot
// cases run at all.
bool isRoot() {
    return ::geteuid() == 0;
}

// Who runs the writer: the unprivileged user A (the test itself when it is
// not root), or whoever runs the test (root in CI).
enum class Who { UserA, Self };

// Ids of A as files are made for it.
uid_t uidOfA() {
    // As an ordinary user the test itself plays A, so the files made "for A" are simply its own.
    return isRoot() ? writerA.uid : ::geteuid();
}
gid_t gidOfA() {
    return isRoot() ? writerA.gid : ::getegid();
}

// Uses lstat, so a symbolic link is examined itself and not followed. If the path is missing, the
// zeroed struct is returned as it is.
struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// An ordinary user could not give a file to another owner, so this does nothing then. lchown
// changes a symbolic link itself, which the planted-link case needs.
void own(const std::string& path, uid_t uid, gid_t gid) {
    if (!isRoot()) return;
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
}

// The mode is set after the owner, since changing a file's owner may clear its set-id bits. A mode
// such as 06775 is then kept.
void makeDir(const std::string& path, mode_t mode, uid_t uid, gid_t gid) {
    fs::create_directories(path);
    own(path, uid, gid);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// The text is written by the test process, then the file is given to its owner and set to its
// mode, in the same order as makeDir.
void makeFile(const std::string& path, const std::string& text, mode_t mode, uid_t uid, gid_t gid) {
    writeText(path, text);
    own(path, uid, gid);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// The same bytes as the "old" text that makeFile writes, for cases where the target must keep its
// old contents.
const Bytes oldBytes = {'o', 'l', 'd'};

// No temporary file, nor anything else, beside the expected names.
void expectOnly(const std::string& dir, const std::vector<std::string>& names) {
    // Any extra entry, such as a temporary file left behind by the writer, makes the listing
    // differ.
    EXPECT_EQ(listDir(dir), names) << dir;
}

// These pick among succeeded, reportedRefusal and reportedWriteFailure in the test loop.
enum class Expect { Written, Refused, WriteFailed };

struct Case {
    const char* name;
    bool needsRoot; // two users, or the superuser's own powers
    Who who;
    // runWriter applies this as a file size limit. Eight bytes still hold the three-byte old file.
    long maxFileBytes; // > 0: a full disk in miniature, that many bytes
    Expect expect;
    // Makes the files of the case under `dir` and returns the output's name.
    std::function<std::string(const std::string& dir)> setup;
    // Checks the files afterwards; `written` holds what the writer writes.
    std::function<void(const std::string& dir, const Bytes& written)> check;
};

// B's set-user-id program, which A may write through its group, in a
// directory both share: A's write must neither hand B's bit to a file of A
// nor take the file from B.
Case setIdFileOfAnotherUser(const char* name, mode_t dirMode) {
    // The directory belongs to root with group SharedGroup, and B's file has mode 06775 in that
    // group, so A may write it only through the group bit. The check expects the new contents,
    // owner and group unchanged, both set-id bits cleared, and no other entry in the directory.
    return {name,
            true,
            Who::UserA,
            0,
            Expect::Written,
            [dirMode](const std::string& dir) {
                makeDir(dir + "/shared", dirMode, 0, SharedGroup);
                makeFile(dir + "/shared/LEVEL.KZ1", "", 06775, ownerB.uid, SharedGroup);
                return dir + "/shared/LEVEL.KZ1";
            },
            [](const std::string& dir, const Bytes& written) {
                struct stat st = statOf(dir + "/shared/LEVEL.KZ1");
                EXPECT_EQ(readFile(dir + "/shared/LEVEL.KZ1"), written);
                EXPECT_EQ(st.st_uid, ownerB.uid);
                EXPECT_EQ(st.st_gid, SharedGroup);
                // 06000 masks the set-user-id and set-group-id bits; both must be clear.
                EXPECT_EQ(st.st_mode & 06000, 0u) << std::oct << st.st_mode;
                expectOnly(dir + "/shared", {"LEVEL.KZ1"});
            }};
}

// A fresh list is built on each call. Each setup fills the case directory, which the loop makes
// anew and owns by A.
std::vector<Case> cases() {
    return {
        setIdFileOfAnotherUser("set-id file of another user, shared set-group-id directory", 02775),
        setIdFileOfAnotherUser("set-id file of another user, sticky directory", 01777),
        {"the superuser writing a user's file keeps its owner, group and rights", true, Who::Self,
         0, Expect::Written,
         [](const std::string& dir) {
             // The file belongs to B with mode 04750. After root writes it, the check expects that
             // exact owner, group and mode, set-user-id bit included.
             makeDir(dir + "/home", 0755, ownerB.uid, ownerB.gid);
             makeFile(dir + "/home/LEVEL.KZ1", "old", 04750, ownerB.uid, ownerB.gid);
             return dir + "/home/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes& written) {
             struct stat st = statOf(dir + "/home/LEVEL.KZ1");
             EXPECT_EQ(readFile(dir + "/home/LEVEL.KZ1"), written);
             EXPECT_EQ(st.st_uid, ownerB.uid);
             EXPECT_EQ(st.st_gid, ownerB.gid);
             EXPECT_EQ(st.st_mode & 07777, 04750u) << std::oct << st.st_mode;
             expectOnly(dir + "/home", {"LEVEL.KZ1"});
         }},
        {"a file with a second hard link", false, Who::UserA, 0, Expect::Written,
         [](const std::string& dir) {
             // COPY.KZ1 must show the new bytes and keep LEVEL.KZ1's inode, so the file is written
             // in place, not replaced by a new one under the same name.
             makeFile(dir + "/LEVEL.KZ1", "old", 0640, uidOfA(), gidOfA());
             fs::create_hard_link(dir + "/LEVEL.KZ1", dir + "/COPY.KZ1");
             return dir + "/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes& written) {
             EXPECT_EQ(readFile(dir + "/COPY.KZ1"), written);
             EXPECT_EQ(statOf(dir + "/LEVEL.KZ1").st_ino, statOf(dir + "/COPY.KZ1").st_ino);
             EXPECT_EQ(statOf(dir + "/LEVEL.KZ1").st_mode & 07777, 0640u);
             expectOnly(dir, {"COPY.KZ1", "LEVEL.KZ1"});
         }},
        {"a symbolic link to a file", false, Who::UserA, 0, Expect::Written,
         [](const std::string& dir) {
             makeDir(dir + "/real", 0755, uidOfA(), gidOfA());
             makeFile(dir + "/real/LEVEL.KZ1", "old", 0644, uidOfA(), gidOfA());
             // The relative link resolves from the link's own directory. The check expects the
             // link unchanged and the bytes in real/LEVEL.KZ1.
             fs::create_symlink("real/LEVEL.KZ1", dir + "/LINK");
             return dir + "/LINK";
         },
         [](const std::string& dir, const Bytes& written) {
             EXPECT_EQ(fs::read_symlink(dir + "/LINK"), "real/LEVEL.KZ1");
             EXPECT_EQ(readFile(dir + "/real/LEVEL.KZ1"), written);
             expectOnly(dir + "/real", {"LEVEL.KZ1"});
         }},
        {"a dangling link makes the file it names", false, Who::UserA, 0, Expect::Written,
         [](const std::string& dir) {
             makeDir(dir + "/real", 0755, uidOfA(), gidOfA());
             // The file the link names does not exist yet. It must be created through the link and
             // owned by A.
             fs::create_symlink("real/NEW.KZ1", dir + "/LINK");
             return dir + "/LINK";
         },
         [](const std::string& dir, const Bytes& written) {
             EXPECT_EQ(fs::read_symlink(dir + "/LINK"), "real/NEW.KZ1");
             EXPECT_EQ(readFile(dir + "/real/NEW.KZ1"), written);
             EXPECT_EQ(statOf(dir + "/real/NEW.KZ1").st_uid, uidOfA());
             expectOnly(dir + "/real", {"NEW.KZ1"});
         }},
        {"a link into a missing directory", false, Who::UserA, 0, Expect::Refused,
         [](const std::string& dir) {
             // The link leads into a directory that does not exist, so the writer must refuse and
             // leave only the link.
             fs::create_symlink("missing/NEW.KZ1", dir + "/LINK");
             return dir + "/LINK";
         },
         [](const std::string& dir, const Bytes&) {
             EXPECT_EQ(fs::read_symlink(dir + "/LINK"), "missing/NEW.KZ1");
             expectOnly(dir, {"LINK"});
         }},
        {"a link planted by another user in a sticky directory", true, Who::Self, 0,
         Expect::Refused,
         [](const std::string& dir) {
             // A world-writable sticky directory owned by root holds a link that B owns, pointing
             // at root's file. Root runs the writer and must refuse; victim keeps "old" and the
             // link stays.
             makeDir(dir + "/tmp", 01777, 0, 0);
             makeFile(dir + "/victim", "old", 0644, 0, 0);
             fs::create_symlink("../victim", dir + "/tmp/LEVEL.KZ1");
             own(dir + "/tmp/LEVEL.KZ1", ownerB.uid, ownerB.gid);
             return dir + "/tmp/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes&) {
             EXPECT_EQ(readFile(dir + "/victim"), oldBytes);
             EXPECT_TRUE(fs::is_symlink(dir + "/tmp/LEVEL.KZ1"));
             expectOnly(dir + "/tmp", {"LEVEL.KZ1"});
         }},
        {"/dev/null", false, Who::Self, 0, Expect::Written,
         [](const std::string&) { return std::string("/dev/null"); },
         [](const std::string&, const Bytes&) {
             // Written as root, the target must still be a character device afterwards, not a
             // regular file in its place.
             EXPECT_TRUE(S_ISCHR(statOf("/dev/null").st_mode));
         }},
        {"/dev/full reports the failed write", false, Who::Self, 0, Expect::WriteFailed,
         [](const std::string&) { return std::string("/dev/full"); },
         [](const std::string&, const Bytes&) {
             // Every write to /dev/full fails with "no space left", so the writer must report a
             // write failure.
             EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
         }},
        {"a writable file in a directory the user may not write", false, Who::UserA, 0,
         Expect::Written,
         [](const std::string& dir) {
             makeDir(dir + "/locked", 0755, uidOfA(), gidOfA());
             makeFile(dir + "/locked/LEVEL.KZ1", "old", 0640, uidOfA(), gidOfA());
             ::chmod((dir + "/locked").c_str(), 0555);
             // The directory is made read-only after the file is in it, so the writer cannot
             // create anything beside the file and must write it in place. The cleanup loop makes
             // it writable again.
             return dir + "/locked/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes& written) {
             EXPECT_EQ(readFile(dir + "/locked/LEVEL.KZ1"), written);
             EXPECT_EQ(statOf(dir + "/locked/LEVEL.KZ1").st_mode & 07777, 0640u);
             expectOnly(dir + "/locked", {"LEVEL.KZ1"});
         }},
        {"a path with no room for a longer name", false, Who::UserA, 0, Expect::Written,
         [](const std::string& dir) {
             // Near the system's limit of 4095 bytes, so that a name of
             // the file's directory with 17 more characters would not fit.
             std::string deep = dir;
             // Each step adds "/" and at most 240 'd's, never past 4089, so the path ends between
             // 4080 and 4090 bytes. For example, from 3900 bytes one step adds 190 and reaches
             // 4090, and "/L" then makes 4092.
             while (deep.size() < 4080)
                 deep += "/" + std::string(std::min<std::size_t>(240, 4089 - deep.size()), 'd');
             makeDir(deep, 0755, uidOfA(), gidOfA());
             makeFile(deep + "/L", "old", 0644, uidOfA(), gidOfA());
             // The check receives only dir, so the long path is kept in a file for it to read
             // back.
             writeText(dir + "/deep", deep);
             return deep + "/L";
         },
         [](const std::string& dir, const Bytes& written) {
             Bytes name = readFile(dir + "/deep");
             std::string deep(name.begin(), name.end());
             EXPECT_EQ(readFile(deep + "/L"), written);
             expectOnly(deep, {"L"});
         }},
        {"a full disk leaves the old file", false, Who::UserA, 8, Expect::WriteFailed,
         [](const std::string& dir) {
             // With an 8-byte limit the write fails. The old file must stay whole, with nothing
             // left beside it.
             makeFile(dir + "/LEVEL.KZ1", "old", 0644, uidOfA(), gidOfA());
             return dir + "/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes&) {
             EXPECT_EQ(readFile(dir + "/LEVEL.KZ1"), oldBytes);
             expectOnly(dir, {"LEVEL.KZ1"});
         }},
        {"a full disk leaves a file written in place as it was", false, Who::UserA, 8,
         Expect::WriteFailed,
         [](const std::string& dir) {
             // The hard link makes the writer write in place, and the old contents must survive
             // that failed write as well.
             makeFile(dir + "/LEVEL.KZ1", "old", 0644, uidOfA(), gidOfA());
             fs::create_hard_link(dir + "/LEVEL.KZ1", dir + "/COPY.KZ1");
             return dir + "/LEVEL.KZ1";
         },
         [](const std::string& dir, const Bytes&) {
             EXPECT_EQ(readFile(dir + "/LEVEL.KZ1"), oldBytes);
             expectOnly(dir, {"COPY.KZ1", "LEVEL.KZ1"});
         }},
    };
}

// Only root can act as writerA. Otherwise nullptr runs the writer as the test, which is A already.
const User* runnerFor(Who who) {
    return who == Who::UserA && isRoot() ? &writerA : nullptr;
}

} // namespace

TEST(WriterCases, EveryWriterOnEveryTarget) {
    ScratchDir scratch;
    // Other users must reach the inputs and the case directories.
    ::chmod(scratch.path().c_str(), 0755);
    fs::create_directory("in");
    // Writes the inputs and records each writer's expected bytes before any case runs.
    const std::vector<Writer> writers = makeWriters(scratch.path() + "/in");
    // Counts skipped cases, not pairs of case and writer.
    int skipped = 0;
    for (const Case& c : cases()) {
        if (c.needsRoot && !isRoot()) {
            ++skipped;
            continue;
        }
        for (const Writer& writer : writers) {
            SCOPED_TRACE(testing::Message() << writer.name << ": " << c.name);
            // The same directory is used for every case and writer, and it is removed at the end
            // of each run.
            std::string dir = scratch.path() + "/case";
            makeDir(dir, 0755, uidOfA(), gidOfA());
            std::string target = c.setup(dir);
            WriteRun run = runWriter(writer, target, runnerFor(c.who), c.maxFileBytes);
            switch (c.expect) {
            case Expect::Written:
                EXPECT_TRUE(succeeded(writer, run)) << run.output;
                break;
            case Expect::Refused:
                EXPECT_TRUE(reportedRefusal(writer, run, target)) << run.output;
                break;
            case Expect::WriteFailed:
                EXPECT_TRUE(reportedWriteFailure(writer, run, target)) << run.output;
                break;
            }
            // The check runs whatever the expectation was, with the bytes this writer writes.
            c.check(dir, writer.expected);
            std::error_code ec;
            // Directories made read-only, such as "locked", become 0755 again so remove_all can
            // enter them. The error_code keeps a failure here from throwing.
            for (auto& entry : fs::recursive_directory_iterator(dir, ec))
                if (entry.is_directory(ec)) ::chmod(entry.path().c_str(), 0755);
            fs::remove_all(dir);
        }
    }
    if (skipped) std::printf("%d cases need the superuser and were left out\n", skipped);
}

// The bytes go to whatever standard output is, a pipe here: the natural
// "lvlunpak x.pak /dev/stdout | xxd".
TEST(WriterCases, StandardOutputAsTheOutput) {
    ScratchDir scratch;
    fs::create_directory("in");
    for (const Writer& writer : makeWriters(scratch.path() + "/in")) {
        SCOPED_TRACE(writer.name);
        // The output must equal the expected bytes exactly. Since it also holds standard error,
        // any message makes the run fail.
        for (const char* name : {"/dev/stdout", "/dev/fd/1"})
            EXPECT_TRUE(succeeded(writer, runWriter(writer, name), true)) << name;
    }
}
