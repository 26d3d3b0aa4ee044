#include "platform/write_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
constexpr int SignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// The handler may run at any moment, so the names live in fixed slots that it
// can read without allocating; a slot is filled before it is marked used, and
// marked free before it is reused.
struct Slot {
    volatile sig_atomic_t used;
    int dirFd;
    char name[64];
};
constexpr int SlotCount = 16;
Slot slots[SlotCount];

int holders = 0;
struct sigaction savedActions[SignalCount];
bool installed[SignalCount];
struct sigaction savedSizeAction;
bool sizeInstalled = false;

void removeNamesAndDie(int signal) {
    for (Slot& slot : slots)
        if (slot.used) ::unlinkat(slot.dirFd, slot.name, 0);
    // The default action ends the program as the signal meant to; the signal
    // is blocked in here, so it arrives when the handler returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool isDefault(int signal, struct sigaction& saved) {
    return ::sigaction(signal, nullptr, &saved) == 0 && !(saved.sa_flags & SA_SIGINFO) &&
           saved.sa_handler == SIG_DFL;
}

} // namespace

void blockEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals) sigaddset(&set, signal);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void unblockEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals) sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void holdWriteGuard() {
    if (holders++ > 0) return;
    struct sigaction action {};
    action.sa_handler = removeNamesAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : EndingSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        installed[i] = isDefault(EndingSignals[i], savedActions[i]);
        if (installed[i]) ::sigaction(EndingSignals[i], &action, nullptr);
    }
    // Past a size limit the write fails with EFBIG and is reported like a
    // full disk.
    sizeInstalled = isDefault(SIGXFSZ, savedSizeAction);
    if (sizeInstalled) ::signal(SIGXFSZ, SIG_IGN);
}

void releaseWriteGuard() {
    if (holders == 0 || --holders > 0) return;
    for (int i = 0; i < SignalCount; ++i)
        if (installed[i]) ::sigaction(EndingSignals[i], &savedActions[i], nullptr);
    if (sizeInstalled) ::sigaction(SIGXFSZ, &savedSizeAction, nullptr);
}

int registerTemporaryName(int dirFd, const char* name) {
    if (std::strlen(name) >= sizeof slots[0].name) return -1;
    for (int i = 0; i < SlotCount; ++i) {
        if (slots[i].used) continue;
        slots[i].dirFd = dirFd;
        std::strcpy(slots[i].name, name);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slots[i].used = 1;
        return i;
    }
    return -1;
}

void forgetTemporaryName(int slot) {
    if (slot >= 0 && slot < SlotCount) slots[slot].used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}
