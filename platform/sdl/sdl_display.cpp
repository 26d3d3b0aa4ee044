// The SDL window: shows the framebuffer scaled by a whole factor, draws our
// own pointer over it and turns window events into key presses and raw
// pointer states for the portable code.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "platform/frame_convert.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

// The key table is indexed by USB HID usage ids, which SDL's scancodes are.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29 && SDL_SCANCODE_1 == 30);
static_assert(SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82);
static_assert(SDL_SCANCODE_KP_DIVIDE == 84 && SDL_SCANCODE_KP_PERIOD == 99);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == 100);

namespace {

struct Window {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // What is on the window now, to tell whether anything changed.
    std::uint8_t shown[ScreenHeight][ScreenWidth];
    std::uint32_t shownVersion = 0;
    bool shownValid = false;
    bool shownPointer = false;
    int shownPointerX = 0, shownPointerY = 0;
    bool mustPresent = false;
    // The device pointer in framebuffer pixels and its buttons.
    int mouseX = 0, mouseY = 0;
    unsigned buttons = 0;
    // Buttons pressed since the last read: a click that goes down and up
    // between two reads of a slow pass still shows as held for one read.
    unsigned pressedSinceRead = 0;
    bool pointerInside = false;
    // The range the system pointer is held to while a button is down.
    SDL_Rect range{0, 0, ScreenWidth, ScreenHeight};
    bool confined = false;
    bool closeRequested = false;
    // When the window last changed, in SDL ticks.
    Uint64 lastDrawnMs = 0;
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
    return {scale, (ww - scale * ScreenWidth) / 2, (wh - scale * ScreenHeight) / 2};
}

// Makes the renderer place the picture as placement() says.
void fitPicture() {
    if (w.renderer == nullptr) return;
    SDL_RenderSetIntegerScale(w.renderer, placement().scale >= 1 ? SDL_TRUE : SDL_FALSE);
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
    const bool want = w.buttons != 0 && !full;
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

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        w.closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            w.closeRequested = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            w.pointerInside = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            w.pointerInside = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            fitPicture();
            updateConfinement();
            [[fallthrough]];
        default:
            w.mustPresent = true;
            break;
        }
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode letter = e.key.keysym.sym;
        keyPressed(e.key.keysym.scancode, keyModifiers(e.key.keysym.mod),
                   letter >= SDLK_a && letter <= SDLK_z ? static_cast<int>(letter) : 0);
        break;
    }
    // The renderer's logical size turns window coordinates into framebuffer
    // pixels; outside the picture they run past 0..639 and 0..479.
    case SDL_MOUSEMOTION:
        w.mouseX = e.motion.x;
        w.mouseY = e.motion.y;
        w.pointerInside = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        w.mouseX = e.button.x;
        w.mouseY = e.button.y;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            w.buttons |= buttonBit(e.button.button);
            w.pressedSinceRead |= buttonBit(e.button.button);
        } else
            w.buttons &= ~buttonBit(e.button.button);
        updateConfinement();
        break;
    default:
        break;
    }
}

// Shows the framebuffer and the pointer when either changed since last shown.
// Returns whether it drew.
bool present() {
    if (w.renderer == nullptr) return false;
    bool frameChanged = false;
    if (!w.shownValid || framebufferVersion() != w.shownVersion) {
        w.shownVersion = framebufferVersion();
        // Redrawing the same pixels is no change: an idle loop that repaints
        // its status fields must not keep the window busy.
        frameChanged = !w.shownValid || std::memcmp(w.shown, framebuffer, sizeof w.shown) != 0;
    }
    int px = w.mouseX, py = w.mouseY;
    clampToMouseRange(px, py);
    const bool pointer = mousePointerVisible() && w.pointerInside;
    const bool pointerChanged =
        pointer != w.shownPointer || (pointer && (px != w.shownPointerX || py != w.shownPointerY));
    if (!frameChanged && !pointerChanged && !w.mustPresent) return false;

    if (frameChanged) {
        std::memcpy(w.shown, framebuffer, sizeof w.shown);
        w.shownValid = true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) == 0) {
        auto* dst = static_cast<std::uint32_t*>(pixels);
        const int pitchPixels = pitch / 4;
        convertFrame(dst, pitchPixels, egaPalette);
        if (pointer) drawPointer(dst, pitchPixels, px, py);
        SDL_UnlockTexture(w.texture);
    }
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
    w.shownPointer = pointer;
    w.shownPointerX = px;
    w.shownPointerY = py;
    w.mustPresent = false;
    w.lastDrawnMs = SDL_GetTicks64();
    return true;
}

void destroyWindow() {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
}

} // namespace

bool videoAvailable() {
    if (w.videoUp) return true;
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
    std::atexit(SDL_Quit);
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer) {
        SDL_RenderSetLogicalSize(w.renderer, ScreenWidth, ScreenHeight);
        fitPicture();
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    }
    if (w.texture == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        destroyWindow();
        return 1;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // Keys are read by scancode; no input method should pop up over the map.
    SDL_StopTextInput();
    w.pointerInside = SDL_GetMouseFocus() == w.window;
    w.shownValid = false;
    w.mustPresent = true;
    w.closeRequested = false;
    present();
    return 0;
}

void displayClose() {
    if (w.window == nullptr) return;
    destroyWindow();
    SDL_ShowCursor(SDL_ENABLE);
    w.confined = false;
    w.shownValid = false;
}

void pumpEvents() {
    if (!w.videoUp) return;
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handleEvent(e);
        any = true;
    }
    const bool drew = present();
    // Nothing came in and the picture has stood still for a while: rather
    // than spin, give the processor back until the next event or for about
    // 10 ms. While something is being drawn pass after pass (a blinking
    // selection frame) the loop runs on at full pace, so it looks the same.
    constexpr Uint64 StillMs = 100;
    if (!any && !drew && SDL_GetTicks64() - w.lastDrawnMs > StillMs &&
        SDL_WaitEventTimeout(&e, 10)) {
        handleEvent(e);
        present();
    }
}

void displayRefresh() {
    present();
}

void displaySetTitle(const char* title) {
    w.title = title;
    if (w.window) SDL_SetWindowTitle(w.window, title);
}

bool closeRequested() {
    const bool requested = w.closeRequested;
    w.closeRequested = false;
    return requested;
}

RawMouse readRawMouse() {
    const unsigned buttons = w.buttons | w.pressedSinceRead;
    w.pressedSinceRead = 0;
    return {w.mouseX, w.mouseY, buttons};
}

void displayConfinePointer(int left, int top, int right, int bottom) {
    w.range = {left, top, right - left + 1, bottom - top + 1};
    if (w.window == nullptr) return;
    updateConfinement();
    // The driver moves a pointer that lies outside the new range inside it.
    int x = w.mouseX, y = w.mouseY;
    clampToMouseRange(x, y);
    if ((x != w.mouseX || y != w.mouseY) && w.pointerInside && SDL_GetKeyboardFocus() == w.window) {
        const Placement p = placement();
        SDL_WarpMouseInWindow(w.window, static_cast<int>(p.left + (x + 0.5) * p.scale),
                              static_cast<int>(p.top + (y + 0.5) * p.scale));
        w.mouseX = x;
        w.mouseY = y;
    }
}

bool rawShiftHeld() {
    return w.videoUp && (SDL_GetModState() & KMOD_SHIFT) != 0;
}
