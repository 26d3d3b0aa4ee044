// Any bytes as a configuration file: every field ends up exactly as a plain
// model of the reader, written with strings, says. The fields lie side by
// side in one record, so a value that ran over into the next field would go
// unseen by the address checker; comparing each field catches it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "level/settings.h"

namespace {

struct Model {
    std::int16_t primary = 1, secondary = 2, autoName = 1, link = 0, mousePos = 1, obid = 0,
                 silent = 0, grid = 0;
    std::string vornPath, levelPath, printerStart, printerEnd;
};

// A value behind its key: CR and LF dropped, cut to what the field holds,
// a backslash added to a path that lacks one.
std::string valueOf(const std::string& text, bool isPath) {
    std::string value;
    for (char c : text)
        if (c != '\r' && c != '\n') value += c;
    value.resize(std::min<std::size_t>(value.size(), isPath ? 78 : 79));
    if (isPath && !value.empty() && value.back() != '\\') value += '\\';
    return value;
}

bool startsWith(const std::string& text, const char* key) {
    return text.compare(0, std::strlen(key), key) == 0;
}

Model readModel(const std::uint8_t* data, std::size_t size) {
    Model m;
    std::size_t at = 0;
    while (at < size) {
        // A line in pieces of at most 131 bytes, the line feed included.
        std::size_t end = at;
        while (end < size && end - at < 131 && (end == at || data[end - 1] != '\n')) ++end;
        std::string piece(reinterpret_cast<const char*>(data + at), end - at);
        at = end;
        std::string text = piece.substr(0, piece.find('\0')); // C strings end at a zero byte
        if (!text.empty() && text[0] == '#') continue;
        if (startsWith(text, "SwapMouseButtons=Yes")) m.primary = 2, m.secondary = 1;
        if (startsWith(text, "AutoFilename=No")) m.autoName = 0;
        if (startsWith(text, "LinkCursors=Yes")) m.link = 1;
        if (startsWith(text, "DisplayMousePos=No")) m.mousePos = 0;
        if (startsWith(text, "DisplayOBID=Yes")) m.obid = 1;
        if (startsWith(text, "Silent=Yes")) m.silent = 1;
        if (startsWith(text, "EditGrid=Yes")) m.grid = 1;
        if (startsWith(text, "VornPath=")) m.vornPath = valueOf(text.substr(9), true);
        if (startsWith(text, "LevelPath=")) m.levelPath = valueOf(text.substr(10), true);
        if (startsWith(text, "PrinterStart=")) m.printerStart = valueOf(text.substr(13), false);
        if (startsWith(text, "PrinterEnd=")) m.printerEnd = valueOf(text.substr(11), false);
    }
    return m;
}

void expectField(const char* field, const std::string& model) {
    if (std::memchr(field, 0, SettingTextBytes) == nullptr || model != field) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(nullptr, size + 1, "w+b");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::rewind(file);
    resetSettings();
    readSettingsFrom(file);
    std::fclose(file);

    const Model m = readModel(data, size);
    if (settings.PrimaryButton != m.primary || settings.SecondaryButton != m.secondary ||
        settings.AutoFilename != m.autoName || settings.LinkCursors != m.link ||
        settings.DisplayMousePos != m.mousePos || settings.DisplayOBID != m.obid ||
        settings.Silent != m.silent || settings.EditGrid != m.grid)
        std::abort();
    expectField(settings.VornPath, m.vornPath);
    expectField(settings.LevelPath, m.levelPath);
    expectField(settings.PrinterStart, m.printerStart);
    expectField(settings.PrinterEnd, m.printerEnd);
    return 0;
}
