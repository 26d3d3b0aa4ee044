// Reading a 16-colour PCX picture (1 bit per pixel, 4 planes, run-length
// coded) into the frame. Only the header's manufacturer, bits per pixel,
// Ymin, Ymax, plane count and bytes-per-line fields are used.
#pragma once

#include <cstdint>
#include <cstdio>

#include "picback/backdrop.h"

constexpr int PcxHeaderBytes = 128;

// The number of scan lines decoded for a header's Ymin and Ymax: Ymax − Ymin
// + 1 wrapped to signed 16 bits, at most 160, and 0 when that is 0 or less.
int pcxLineCount(std::int16_t ymin, std::int16_t ymax);

// Decodes the picture from an open stream (at its start) into frame lines 0
// up; picture line y goes to frame line y whatever Ymin is. Frame lines and
// bytes the picture does not reach are left as they are, so clear the frame
// first. Returns 0 when decoded, 1 when the header is not manufacturer 10
// with 1 bit per pixel, 4 planes and a bytes-per-line value above 0. The
// stream is read no further than the last line needs.
int loadPcxFrom(std::FILE* file, Frame& frame);

// loadPcxFrom on the named file (a DOS-style name). Returns 1 also when it
// cannot be opened or names a directory.
int loadPcxPicture(const char* name, Frame& frame);
