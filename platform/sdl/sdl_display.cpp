// The SDL window: shows the framebuffer, reports input.
#include <SDL.h>

#include "platform/display.h"

bool videoAvailable() {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
int displayOpen() {
    return 1;
}
void displayClose() {}
void pumpEvents() {}
void displayRefresh() {}
bool closeRequested() {
    return false;
}
RawMouse readRawMouse() {
    return {0, 0, 0};
}
void displayConfinePointer(int, int, int, int) {}
bool rawShiftHeld() {
    return false;
}
