// Every program that writes a file, and the editor's save, as interchangeable
// writers of one output, so that one table of targets runs against each.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

// Someone other than the test: the superuser can run a writer as them.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

struct Writer {
    const char* name;
    // Program and arguments before the output's name; empty for the editor.
    std::vector<std::string> command;
    int errorStatus;
    // What the writer reports when the output cannot be opened, and when
    // writing it fails; "@" stands for the output's name.
    std::string refusedMessage;
    std::string writeFailedMessage;
    // Where makeWriters keeps what it writes (a later writer may read it).
    std::string reference;
    Bytes expected; // what it writes
};

struct WriteRun {
    int status = -1;
    // Standard output, then standard error; for the editor its message line.
    std::string output;
};

// Makes the writers' inputs in inputDir (an absolute path that everyone may
// read) and learns what each writes by running it once there.
std::vector<Writer> makeWriters(const std::string& inputDir);

// Runs the writer with `target` as its output: as the given user (nullptr:
// as the test runs), with a file size limit when maxFileBytes > 0.
WriteRun runWriter(const Writer& writer, const std::string& target, const User* as = nullptr,
                   long maxFileBytes = 0);

// The writer finished and reported nothing; its standard output is empty, or
// with toStandardOutput holds exactly the bytes it writes.
bool succeeded(const Writer& writer, const WriteRun& run, bool toStandardOutput = false);
// The writer reported the failure with its own message and status.
bool reportedRefusal(const Writer& writer, const WriteRun& run, const std::string& target);
bool reportedWriteFailure(const Writer& writer, const WriteRun& run, const std::string& target);
