// Typing a level file name on the top bar, for File -> Open and Save As.
#pragma once

// Lets the user type a DOS file name in the file-name field: letters (kept in
// upper case), digits and '.'; Backspace removes; Enter accepts; a name that
// reaches 12 characters is accepted at once. With AutoFilename the name starts
// as "KORMATH" and ".KZ" follows the eighth character by itself, until a
// Backspace. Returns 0 with the name (possibly empty) stored in the levelName
// slot of currentScreen, or 1 after Esc with the slot and field unchanged.
int enterFileName();
