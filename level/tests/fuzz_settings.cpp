// Any bytes as a configuration file: the reader never writes past a field
// and the flags only ever hold 0 or 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "level/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(nullptr, size + 1, "w+b");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::rewind(file);
    resetSettings();
    readSettingsFrom(file);
    std::fclose(file);
    for (const char* text : {settings.VornPath, settings.LevelPath, settings.PrinterStart,
                             settings.PrinterEnd})
        if (std::memchr(text, 0, SettingTextBytes) == nullptr) std::abort();
    for (std::int16_t flag : {settings.AutoFilename, settings.LinkCursors, settings.DisplayMousePos,
                              settings.DisplayOBID, settings.Silent, settings.EditGrid})
        if (flag != 0 && flag != 1) std::abort();
    return 0;
}
