// Connects the level library's UI hooks to the editor's screen.
#pragma once

// Points uiHooks (level/ui_hooks.h) at showMessage, clearMessage, errorBeep,
// waitKeyOrClick and popupMenu, so loading, saving, printing and the level
// operations talk to the user on the editor's screen. Called by initEditor.
void installUiHooks();
