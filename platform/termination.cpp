#include "platform/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t signalled = 0;
void (*ending)() = nullptr;
bool ending_ = false;
// A pipe whose read end becomes readable when a signal comes.
int wakeRead = -1, wakeWrite = -1;

extern "C" void noteSignal(int) {
    signalled = 1;
    if (wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader; nothing else to do.
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
}

} // namespace

void catchTerminationSignals(void (*onTermination)()) {
    ending = onTermination;
    if (wakeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
    }
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking call ends with EINTR, so a wait notices.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

void requestTermination() {
    noteSignal(0);
}

bool terminationRequested() {
    return signalled != 0;
}

void serviceTermination() {
    if (!signalled || ending == nullptr || ending_) return;
    ending_ = true;
    ending();
    ending_ = false;
}

int terminationWakeFd() {
    return wakeRead;
}

void forgetTermination() {
    signalled = 0;
    if (wakeRead >= 0) {
        char bytes[64];
        while (::read(wakeRead, bytes, sizeof bytes) > 0) {
        }
    }
}
