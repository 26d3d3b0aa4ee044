// What the real-window tests share: a private virtual X display (Xvfb) with
// the environment the built editor needs on it, starting programs in the
// background, and finding the editor's window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The full path of a program found on PATH, or "" when there is none.
std::string findInPath(const char* name);

// Starts a program in the background, its standard output and error output
// into the named files. Returns its process id, or -1 when it cannot start.
pid_t spawnProgram(const std::vector<std::string>& argv, const std::string& outputFile,
                   const std::string& errorFile);

// The exit status of the process, or -1 when it did not end normally within
// `limit` (it is killed then, so it never outlives the test).
int waitForExit(pid_t pid, std::chrono::milliseconds limit);

// A virtual X display of its own for one test: started by start(), stopped
// (and the environment put back) by stop() or the destructor.
class XvfbSession {
  public:
    XvfbSession() = default;
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // Whether Xvfb is installed; without it the tests skip. (xdotool missing
    // beside it is a failure of start(): the set-up is incomplete.)
    static bool available();

    // Starts Xvfb on a display number that the server itself finds free, so
    // tests that run at the same time never share or steal one, and waits
    // until it answers a client. Then points DISPLAY at it and sets what the
    // editor needs there: SDL on X11, one window pixel per screen pixel,
    // recovery copies under "xdg-state" in the current directory, and
    // under the sanitizers no leak check (the system's display libraries
    // leave blocks at exit that are not ours; the headless editor tests check
    // our own code for leaks). Returns false, with the reason in error(), when
    // no display could be started.
    bool start();
    void stop();

    const std::string& error() const { return error_; }
    const std::string& xdotool() const { return xdotool_; }

    // Runs xdotool with the arguments; its exit status.
    int xdo(const std::vector<std::string>& args) const;

    // Asks the window to close as a window manager does when its close
    // button is pressed (the WM_DELETE_WINDOW message). False when the
    // display or the window cannot be reached.
    bool closeWindow(const std::string& window) const;

    // Puts the display's keyboard on another layout ("de", "fr", "us") with
    // setxkbmap (package x11-xkb-utils). False when it could not.
    bool setKeyboardLayout(const std::string& layout) const;

    // The id of the editor's visible window, once the same one is found twice
    // in a row (a window seen only briefly during start-up does not count).
    // Gives up with "" after about 10 s, or at once when the editor ends;
    // `ended` then says how it ended and `editor` becomes -1.
    std::string findEditorWindow(pid_t& editor, std::string& ended) const;

  private:
    struct SavedVariable {
        std::string name;
        bool wasSet;
        std::string value;
    };
    void setVariable(const char* name, const std::string& value);

    std::string xdotool_, display_, error_;
    pid_t server_ = -1;
    std::vector<SavedVariable> saved_;
};
