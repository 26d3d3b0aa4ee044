// The SDL window: shows the framebuffer scaled by a whole factor, draws our
// own pointer over it and turns window events into key presses, pointer
// reports and close requests for the portable code. The program polled the
// machine; here it waits for events in one place (waitForInput) and shows at
// most one picture per refresh of the display, sending the window only the
// parts of the picture that changed.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/close_requests.h"
#include "platform/display.h"
#include "platform/frame_convert.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pointer_reports.h"
#include "platform/sdl/frame_stats.h"
#include "platform/termination.h"

// The key table is indexed by USB HID usage ids, which SDL's scancodes are.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_1 == 30);
static_assert(SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82);
static_assert(SDL_SCANCODE_KP_DIVIDE == 84 && SDL_SCANCODE_KP_PERIOD == 99);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == 100);

namespace {

// A display that does not say how often it refreshes is taken as 60 Hz.
constexpr int DefaultRefreshHz = 60;

// The picture is compared and sent in tiles of this many pixels square.
constexpr int TileSide = 32;
constexpr int TileCols = ScreenWidth / TileSide, TileRows = ScreenHeight / TileSide;
static_assert(TileCols * TileSide == ScreenWidth && TileRows * TileSide == ScreenHeight);

struct Window {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    // What is on the window now, to tell what changed: the framebuffer as
    // last shown, and the same with the pointer over it as window pixels.
    std::uint8_t shown[ScreenHeight][ScreenWidth];
    std::uint32_t composed[ScreenHeight * ScreenWidth];
    std::uint32_t shownVersion = 0;
    bool frameDiffers = false; // the framebuffer differs from `shown`
    bool shownPointer = false;
    int shownPointerX = 0, shownPointerY = 0;
    // The whole window must be painted again (first picture, new size,
    // uncovered, new pixel format).
    bool mustPresent = false;
    std::uint32_t surfaceFormat = 0;
    std::uint32_t pixels[16];           // the palette in the window's pixel format
    std::uint32_t black = 0, white = 0; // the pointer's colours, likewise
    // When the last picture went to the window, and how long one refresh of
    // the display lasts: no picture follows the one before sooner than that.
    Uint64 lastPresentMs = 0;
    Uint64 refreshMs = (1000 + DefaultRefreshHz - 1) / DefaultRefreshHz;
    PointerReports pointer;
    bool pointerInside = false;
    // The range the system pointer is held to while a button is down.
    SDL_Rect range{0, 0, ScreenWidth, ScreenHeight};
    bool confined = false;
    CloseRequests close;
    // On X11 the wait is ours: on the connection to the server. SDL's own
    // wait wakes itself with a message through a second connection, which
    // can reach the server after the window is gone when the last key came
    // during a wait, and Xlib's answer to that error is to end the program.
    Display* x11 = nullptr;
    // A key that types a character on the user's layout waits here for the
    // text event that says which character; -1 when none waits.
    int typingScancode = -1;
    FrameStats stats;
    std::string title = "Orvandel 2.0";
};

Window w;

// The whole factor the window starts with: ORVANDEL_SCALE when it is a
// sensible number, else the largest that fits the desktop's usable area.
int startScale() {
    if (const char* env = std::getenv("ORVANDEL_SCALE")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 1 && n <= 16) return static_cast<int>(n);
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // Leave room for the window's title bar and frame.
    const int scale = std::min(usable.w / ScreenWidth, (usable.h - 48) / ScreenHeight);
    return std::max(scale, 1);
}

// Where the framebuffer lies in the window: offset and size in window
// coordinates, the picture scaled with its proportions kept.
struct Placement {
    double scale;
    double left, top;
};

// Whole factors keep every pixel the same size, which a dotted picture
// needs; only a window smaller than the picture shrinks it by a fraction.
Placement placement() {
    int ww = ScreenWidth, wh = ScreenHeight;
    SDL_GetWindowSize(w.window, &ww, &wh);
    double scale = std::min(double(ww) / ScreenWidth, double(wh) / ScreenHeight);
    if (scale >= 1) scale = std::floor(scale);
    return {scale, std::floor((ww - scale * ScreenWidth) / 2),
            std::floor((wh - scale * ScreenHeight) / 2)};
}

// A window position as a framebuffer pixel; outside the picture it runs
// past 0..639 and 0..479.
void toFramebuffer(int windowX, int windowY, int& x, int& y) {
    const Placement p = placement();
    x = static_cast<int>(std::floor((windowX - p.left) / p.scale));
    y = static_cast<int>(std::floor((windowY - p.top) / p.scale));
}

// The refresh period of the display the window is on.
void measureRefresh() {
    SDL_DisplayMode mode;
    int hz = DefaultRefreshHz;
    if (SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    // Rounded up: never more pictures than the display refreshes.
    w.refreshMs = static_cast<Uint64>(std::max(1, (1000 + hz - 1) / hz));
}

unsigned buttonBit(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

unsigned keyModifiers(Uint16 mod) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT) m |= KeyModShift;
    if (mod & KMOD_CTRL) m |= KeyModCtrl;
    if (mod & KMOD_ALT) m |= KeyModAlt;
    if (mod & KMOD_CAPS) m |= KeyModCapsLock;
    if (mod & KMOD_NUM) m |= KeyModNumLock;
    return m;
}

// The system pointer is held inside the range only while a button is down
// (a drag): otherwise a range smaller than the screen would trap it in the
// window. Our own pointer keeps to the range at all times.
void updateConfinement() {
    const bool full =
        w.range.x == 0 && w.range.y == 0 && w.range.w == ScreenWidth && w.range.h == ScreenHeight;
    const bool want = w.pointer.now.buttons != 0 && !full;
    if (!want) {
        if (w.confined) SDL_SetWindowMouseRect(w.window, nullptr);
        w.confined = false;
        return;
    }
    const Placement p = placement();
    SDL_Rect rect;
    rect.x = static_cast<int>(p.left + w.range.x * p.scale);
    rect.y = static_cast<int>(p.top + w.range.y * p.scale);
    rect.w = std::max(1, static_cast<int>(w.range.w * p.scale));
    rect.h = std::max(1, static_cast<int>(w.range.h * p.scale));
    SDL_SetWindowMouseRect(w.window, &rect);
    w.confined = true;
}

// The first character of UTF-8 text, or -1 when the text starts with
// anything but a complete character.
long firstCharacter(const char* text) {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    if (t[0] < 0x80) return t[0];
    int extra = t[0] >= 0xF0 ? 3 : t[0] >= 0xE0 ? 2 : t[0] >= 0xC0 ? 1 : -1;
    if (extra < 0) return -1;
    long c = t[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((t[i] & 0xC0) != 0x80) return -1;
        c = c << 6 | (t[i] & 0x3F);
    }
    return c;
}

void handleKeyDown(const SDL_KeyboardEvent& key) {
    const int scancode = key.keysym.scancode;
    const unsigned mods = keyModifiers(key.keysym.mod);
    recordKeyEvent(w.stats, key.timestamp);
    if (keyTypesCharacter(scancode, mods)) {
        // The text event that follows says what the key typed on this
        // layout; a dead key types nothing and gives no key.
        w.typingScancode = scancode;
        return;
    }
    w.typingScancode = -1;
    const SDL_Keycode letter = key.keysym.sym;
    keyPressed(scancode, mods, letter >= SDLK_a && letter <= SDLK_z ? static_cast<int>(letter) : 0);
}

void handleText(const SDL_TextInputEvent& text) {
    // Only text that a key of ours typed: Alt or Ctrl with a key may still
    // produce text on some systems, and that key already gave its code.
    if (w.typingScancode < 0) return;
    const long c = firstCharacter(text.text);
    if (c > 0 && c < 128) keyTyped(w.typingScancode, static_cast<int>(c));
    w.typingScancode = -1;
}

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quitEvent(w.close, e.quit.timestamp);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            windowCloseEvent(w.close, e.window.timestamp);
            break;
        case SDL_WINDOWEVENT_ENTER:
            w.pointerInside = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            w.pointerInside = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateConfinement();
            [[fallthrough]];
        default:
            w.mustPresent = true;
            break;
        }
        break;
    case SDL_KEYDOWN:
        handleKeyDown(e.key);
        break;
    case SDL_TEXTINPUT:
        handleText(e.text);
        break;
    case SDL_MOUSEMOTION: {
        int x, y;
        toFramebuffer(e.motion.x, e.motion.y, x, y);
        pointerMoved(w.pointer, x, y);
        w.pointerInside = true;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        unsigned buttons = w.pointer.now.buttons;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            buttons |= buttonBit(e.button.button);
        else
            buttons &= ~buttonBit(e.button.button);
        int x, y;
        toFramebuffer(e.button.x, e.button.y, x, y);
        pointerButtons(w.pointer, buttons, x, y);
        updateConfinement();
        break;
    }
    default:
        break;
    }
}

// Handles every event that came in. Returns whether there was any.
bool handleWaitingEvents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handleEvent(e);
        any = true;
    }
    return any;
}

// Where our pointer is drawn and whether it shows.
bool pointerShows(int& x, int& y) {
    x = w.pointer.now.x;
    y = w.pointer.now.y;
    clampToMouseRange(x, y);
    return mousePointerVisible() && w.pointerInside;
}

// Whether the window shows something else than it should.
bool pictureChanged() {
    if (w.window == nullptr) return false;
    if (framebufferVersion() != w.shownVersion) {
        w.shownVersion = framebufferVersion();
        // Redrawing the same pixels is no change: a loop that repaints
        // its status fields must not keep the window busy.
        w.frameDiffers = std::memcmp(w.shown, framebuffer, sizeof w.shown) != 0;
    }
    int px, py;
    const bool pointer = pointerShows(px, py);
    const bool pointerChanged =
        pointer != w.shownPointer || (pointer && (px != w.shownPointerX || py != w.shownPointerY));
    return w.frameDiffers || pointerChanged || w.mustPresent;
}

// The tiles a rectangle of framebuffer pixels touches, marked.
void markTiles(bool dirty[TileRows][TileCols], int x, int y, int width, int height) {
    const int c0 = std::max(0, x / TileSide), r0 = std::max(0, y / TileSide);
    const int c1 = std::min(TileCols - 1, (x + width - 1) / TileSide);
    const int r1 = std::min(TileRows - 1, (y + height - 1) / TileSide);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) dirty[r][c] = true;
}

// The tiles whose pixels differ from what was shown.
void markChangedTiles(bool dirty[TileRows][TileCols]) {
    for (int y = 0; y < ScreenHeight; ++y) {
        if (std::memcmp(w.shown[y], framebuffer[y], ScreenWidth) == 0) continue;
        for (int c = 0; c < TileCols; ++c)
            if (!dirty[y / TileSide][c] &&
                std::memcmp(&w.shown[y][c * TileSide], &framebuffer[y][c * TileSide], TileSide))
                dirty[y / TileSide][c] = true;
    }
}

// The palette and the pointer's colours in the pixel format of the window.
void takePixelFormat(const SDL_Surface* surface) {
    w.surfaceFormat = surface->format->format;
    for (int i = 0; i < 16; ++i)
        w.pixels[i] = SDL_MapRGB(surface->format, egaPalette[i] >> 16 & 0xFF,
                                 egaPalette[i] >> 8 & 0xFF, egaPalette[i] & 0xFF);
    w.black = SDL_MapRGB(surface->format, 0, 0, 0);
    w.white = SDL_MapRGB(surface->format, 255, 255, 255);
}

// Copies framebuffer pixels (x, y, width, height) of the composed picture to
// the window's surface and notes the window rectangle they cover.
void copyToWindow(SDL_Surface* surface, const Placement& p, int x, int y, int width, int height,
                  SDL_Rect* rects, int& count) {
    const int scale = static_cast<int>(p.scale);
    SDL_Rect out{static_cast<int>(p.left) + x * scale, static_cast<int>(p.top) + y * scale,
                 width * scale, height * scale};
    const int pitch = surface->pitch / 4;
    auto* dst = static_cast<std::uint32_t*>(surface->pixels) + out.y * pitch + out.x;
    scalePixels(w.composed, ScreenWidth, x, y, x + width, y + height, scale, dst, pitch);
    rects[count++] = out;
}

// A window smaller than the picture shows it shrunk, pixel by pixel.
void shrinkToWindow(SDL_Surface* surface, const Placement& p) {
    const int pitch = surface->pitch / 4;
    const int width = static_cast<int>(ScreenWidth * p.scale);
    const int height = static_cast<int>(ScreenHeight * p.scale);
    for (int y = 0; y < height && y + int(p.top) < surface->h; ++y) {
        const int sy = std::min(ScreenHeight - 1, static_cast<int>(y / p.scale));
        auto* dst = static_cast<std::uint32_t*>(surface->pixels) + (y + int(p.top)) * pitch;
        for (int x = 0; x < width && x + int(p.left) < surface->w; ++x)
            dst[x + int(p.left)] =
                w.composed[sy * ScreenWidth + std::min(ScreenWidth - 1, int(x / p.scale))];
    }
}

void present() {
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
    if (surface->format->format != w.surfaceFormat) {
        takePixelFormat(surface);
        w.mustPresent = true;
    }
    bool dirty[TileRows][TileCols] = {};
    if (w.mustPresent) {
        markTiles(dirty, 0, 0, ScreenWidth, ScreenHeight);
    } else {
        markChangedTiles(dirty);
        // Where the pointer was and where it goes.
        if (w.shownPointer)
            markTiles(dirty, w.shownPointerX, w.shownPointerY, PointerWidth, PointerHeight);
    }
    int px, py;
    const bool pointer = pointerShows(px, py);
    if (pointer) markTiles(dirty, px, py, PointerWidth, PointerHeight);

    // The changed tiles, in runs along each row of tiles, converted anew.
    for (int r = 0; r < TileRows; ++r)
        for (int c = 0; c < TileCols;) {
            if (!dirty[r][c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < TileCols && dirty[r][end]) ++end;
            convertFrameRect(w.composed, ScreenWidth, w.pixels, c * TileSide, r * TileSide,
                             end * TileSide, (r + 1) * TileSide);
            c = end;
        }
    std::memcpy(w.shown, framebuffer, sizeof w.shown);
    w.frameDiffers = false;
    if (pointer) drawPointer(w.composed, ScreenWidth, px, py, w.black, w.white);

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Placement p = placement();
    SDL_Rect rects[TileRows * TileCols];
    int count = 0;
    if (p.scale < 1) {
        shrinkToWindow(surface, p);
        w.mustPresent = true;
    } else {
        if (w.mustPresent) SDL_FillRect(surface, nullptr, w.black);
        for (int r = 0; r < TileRows; ++r)
            for (int c = 0; c < TileCols;) {
                if (!dirty[r][c]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < TileCols && dirty[r][end]) ++end;
                copyToWindow(surface, p, c * TileSide, r * TileSide, (end - c) * TileSide, TileSide,
                             rects, count);
                c = end;
            }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (w.mustPresent)
        SDL_UpdateWindowSurface(w.window);
    else if (count > 0)
        SDL_UpdateWindowSurfaceRects(w.window, rects, count);
    w.shownPointer = pointer;
    w.shownPointerX = px;
    w.shownPointerY = py;
    w.mustPresent = false;
    w.lastPresentMs = SDL_GetTicks64();
    recordPresent(w.stats, w.lastPresentMs);
}

// When the display can take the next picture.
Uint64 nextPresentMs() {
    return w.lastPresentMs + w.refreshMs;
}

// Shows a changed picture if the display is ready for one. Returns the time
// a changed picture becomes due, or 0 when nothing waits to be shown.
Uint64 presentIfDue() {
    if (!pictureChanged()) return 0;
    if (SDL_GetTicks64() >= nextPresentMs()) {
        present();
        return 0;
    }
    return nextPresentMs();
}

// Sleeps until `ms`, or until one of the signals that end the program comes.
void sleepUntil(Uint64 ms) {
    for (Uint64 now = SDL_GetTicks64(); ms > now && !terminationRequested();
         now = SDL_GetTicks64()) {
        pollfd p{terminationWakeFd(), POLLIN, 0};
        ::poll(&p, p.fd >= 0 ? 1 : 0, static_cast<int>(ms - now));
    }
}

bool inputWaiting(bool keysMatter) {
    return pointerReportsWaiting(w.pointer) || (keysMatter && keysBuffered() > 0) ||
           SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void destroyWindow() {
    if (w.window) SDL_DestroyWindow(w.window);
    w.window = nullptr;
    w.x11 = nullptr;
}

// Where the wait is SDL's (not X11), a signal must still end it at once: a
// thread of ours turns the signal's wake-up byte into an event for SDL.
void wakeSdlOnSignals() {
    static bool started = false;
    const int fd = terminationWakeFd();
    if (started || fd < 0) return;
    started = true;
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) {
            pollfd p{*static_cast<int*>(data), POLLIN, 0};
            while (::poll(&p, 1, -1) >= 0 || errno == EINTR) {
                if (!(p.revents & POLLIN)) continue;
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
                return 0; // the program is ending
            }
            return 0;
        },
        "signal wake-up", new int(fd));
    if (thread) SDL_DetachThread(thread);
}

// Blocks until the window system has something for us, a signal comes, or
// `ms` passed (negative: no limit). Returns whether anything came.
bool waitForEvent(int ms) {
    if (w.x11 == nullptr) {
        wakeSdlOnSignals();
        SDL_Event e;
        if (!(ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms))) return false;
        handleEvent(e);
        return true;
    }
    // What SDL left unsent goes out first, and an event Xlib has already
    // read would never make the connection readable.
    if (XEventsQueued(w.x11, QueuedAfterFlush) > 0) return true;
    pollfd p[2] = {{ConnectionNumber(w.x11), POLLIN, 0}, {terminationWakeFd(), POLLIN, 0}};
    // A signal ends the wait at once: its byte makes the second readable
    // (and poll, interrupted, never resumes by itself either).
    return ::poll(p, p[1].fd >= 0 ? 2 : 1, ms) != 0;
}

// The connection to the X server broke: the server ended, as it does when
// the user logs out, or it dropped us. Xlib's own answer ends the program at
// once, and SDL's clean-up at exit then waits forever on the dead
// connection, using a whole core. Instead the program ends as on a hang-up,
// keeping its unsaved work, and never touches the display again.
bool displayLost = false;

int onDisplayLost(Display*) {
    if (!displayLost) {
        displayLost = true;
        w.videoUp = false;
        w.window = nullptr;
        w.x11 = nullptr;
        std::fputs("X11: the connection to the display was lost\n", stderr);
        requestTermination();
        serviceTermination();
    }
    // Only reached when the program was already ending, or has no ending of
    // its own: Xlib must not get control back, or it ends the program itself.
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

bool videoAvailable() {
    if (w.videoUp) return true;
    // A press of the close button is the window's own event; the quit event
    // the system would add after it is not a second request. The signals
    // that end the program are the program's own business (termination.h),
    // not quit events.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // With no display SDL falls back to drivers that show nothing; a window
    // there could never be seen or used, so that counts as no video at all
    // unless the user asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(onDisplayLost);
    std::atexit([] {
        if (!displayLost) SDL_Quit();
    });
    w.videoUp = true;
    return true;
}

int displayOpen() {
    if (w.window) return 0;
    if (!videoAvailable()) return 1;
    const int scale = startScale();
    w.window = SDL_CreateWindow(w.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (w.window == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // On X11 the window's own shared-memory picture takes a changed part of
    // the screen at almost no cost; drawing through OpenGL would cost a whole
    // picture each time, and on a machine without a graphics card a lot of
    // processor time.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "SDL: %s\n",
                     surface == nullptr ? SDL_GetError() : "the window has no 32-bit pixels");
        destroyWindow();
        return 1;
    }
    w.surfaceFormat = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    w.x11 = SDL_GetWindowWMInfo(w.window, &info) && info.subsystem == SDL_SYSWM_X11
                ? info.info.x11.display
                : nullptr;
    SDL_ShowCursor(SDL_DISABLE);
    // Text events tell which character a key types on the user's layout.
    // Nothing is composed on screen: each key's text comes as it is typed.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    SDL_StartTextInput();
    measureRefresh();
    w.pointerInside = SDL_GetMouseFocus() == w.window;
    w.mustPresent = true;
    w.close = CloseRequests{};
    w.pointer = PointerReports{};
    w.typingScancode = -1;
    startFrameStats(w.stats);
    present();
    return 0;
}

void displayClose() {
    if (w.window == nullptr) return;
    finishFrameStats(w.stats);
    SDL_StopTextInput();
    destroyWindow();
    SDL_ShowCursor(SDL_ENABLE);
    w.confined = false;
}

void pumpEvents() {
    serviceTermination();
    if (!w.videoUp) return;
    handleWaitingEvents();
    presentIfDue();
}

void waitForInput(int timeoutMs, bool keysMatter) {
    serviceTermination();
    if (!w.videoUp) return;
    handleWaitingEvents();
    if (inputWaiting(keysMatter)) return;
    const Uint64 start = SDL_GetTicks64();
    const bool limited = timeoutMs >= 0;
    const Uint64 end = start + static_cast<Uint64>(limited ? timeoutMs : 0);
    for (;;) {
        // A changed picture goes out first, at the display's next refresh.
        const Uint64 due = presentIfDue();
        Uint64 wake = due;
        if (limited && (wake == 0 || end < wake)) wake = end;
        const Uint64 now = SDL_GetTicks64();
        if (wake != 0 && wake <= now) {
            if (due != 0) continue; // the picture is due now: show it
            return;                 // the caller's time is up
        }
        if (waitForEvent(wake == 0 ? -1 : static_cast<int>(wake - now))) {
            serviceTermination();
            handleWaitingEvents();
            presentIfDue();
            return;
        }
    }
}

void displayRefresh() {
    if (!w.videoUp || !pictureChanged()) return;
    sleepUntil(nextPresentMs());
    present();
}

void delayMs(int ms) {
    if (ms <= 0) return;
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
    // A wait the user is meant to see (a message, the code under the
    // pointer) starts with its picture on the window. A wait shorter than
    // one refresh (the selection frame's blink) shows it only if the display
    // can take a picture before the wait is over.
    if (w.videoUp && pictureChanged()) {
        if (static_cast<Uint64>(ms) >= w.refreshMs) {
            displayRefresh();
        } else if (nextPresentMs() <= end) {
            sleepUntil(nextPresentMs());
            present();
        }
    }
    sleepUntil(end);
    serviceTermination();
}

void displaySetTitle(const char* title) {
    w.title = title;
    if (w.window) SDL_SetWindowTitle(w.window, title);
}

bool closeRequested() {
    return takeCloseRequest(w.close);
}

RawMouse readRawMouse(bool forClicks) {
    return forClicks ? takePointerReport(w.pointer) : w.pointer.now;
}

void dropPointerReports() {
    if (w.videoUp) handleWaitingEvents();
    dropPointerReports(w.pointer);
}

void displayConfinePointer(int left, int top, int right, int bottom) {
    w.range = {left, top, right - left + 1, bottom - top + 1};
    if (w.window == nullptr) return;
    updateConfinement();
    // The driver moves a pointer that lies outside the new range inside it.
    int x = w.pointer.now.x, y = w.pointer.now.y;
    clampToMouseRange(x, y);
    if ((x != w.pointer.now.x || y != w.pointer.now.y) && w.pointerInside &&
        SDL_GetKeyboardFocus() == w.window) {
        const Placement p = placement();
        SDL_WarpMouseInWindow(w.window, static_cast<int>(p.left + (x + 0.5) * p.scale),
                              static_cast<int>(p.top + (y + 0.5) * p.scale));
        w.pointer.now.x = x;
        w.pointer.now.y = y;
    }
}

bool rawShiftHeld() {
    return w.videoUp && (SDL_GetModState() & KMOD_SHIFT) != 0;
}
