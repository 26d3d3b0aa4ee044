// Level files as lvltool reads and writes them: ordinary paths, raw or
// encoded, read only from regular files and never further than a level can
// reach, written only through a safe replacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_grid.h"

// How a level file is stored: the raw grid, or the encoded form that begins
// with the 7-byte signature.
enum class LevelForm { Raw, Encoded };

// Reads a level into `grid`, decoding an encoded file. A level that is not
// exactly 23040 bytes (raw or decoded) is refused unless shortOk: then the
// grid starts all code 0, takes what the file holds and ignores anything past
// 23040 bytes, as the editor loads a file into an empty grid. Only regular
// files are read (a FIFO or a device is refused without waiting on it), and
// reading stops just past what a level can hold. Returns 0, or 1 with the
// reason in `error` ("cannot read: ...", "not a level: ...").
int readLevel(const std::string& path, bool shortOk, LevelGrid& grid, LevelForm& form,
              std::string& error);

// The bytes of the level in the given form: 23040 raw bytes, or the signature
// and the coded stream lvlpack would write.
std::vector<std::uint8_t> levelFileBytes(const LevelGrid& grid, LevelForm form);

// Writes the bytes to the path through a temporary file renamed over it at
// the end, so a failure leaves an older file as it was and no partial file.
// Returns 0, or 1 with the reason in `error`.
int writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string& error);

// The first `size` bytes of a regular file: 0 when there were that many, or
// 1 with the reason ("cannot read: ...", or "N bytes, at least SIZE
// expected"). Used for the tile image file, read as the editor reads it.
int readFilePrefix(const std::string& path, std::uint8_t* bytes, std::size_t size,
                   std::string& error);
