// The tile sheet: all 475 pictures laid out as one PNG picture that a modder
// edits in a paint program, and the tile image file built from it.
#pragma once

#include <string>
#include <vector>

#include "tools/tilesheet/png_image.h"
#include "tools/tilesheet/tile_records.h"

// 25 columns by 19 rows of 16 x 16 pictures, numbered left to right and top
// to bottom: exactly 475 places, so no cell of the sheet is left unused.
constexpr int SheetColumns = 25;
constexpr int SheetRows = 19;
constexpr int SheetWidth = SheetColumns * TileSide; // 400
constexpr int SheetHeight = SheetRows * TileSide;   // 304

IndexedImage sheetFromPictures(const std::vector<TilePicture>& pictures);

// The pictures of a sheet. Returns 1 with a message when the picture is not
// 400 x 304 pixels.
int picturesFromSheet(const IndexedImage& sheet, std::vector<TilePicture>& pictures,
                      std::string& error);

// The pictures of a PNG sheet in memory. Returns 1 with a message when it is
// not a 400 x 304 picture of EGA colours; the size is checked before anything
// is decoded.
int picturesFromPng(const std::vector<std::uint8_t>& png, std::vector<TilePicture>& pictures,
                    std::string& error);

// Whole files, named the DOS way. Each returns 0, or 1 with a message that
// names the file. A tile image file must be a regular file of exactly 63650
// bytes of records whose size words say 16 x 16; no more than that is read.
// A sheet may come from any stream, but no more than a sheet can need is
// read. Files are replaced only once fully written.
int readTileFile(const std::string& path, std::vector<TilePicture>& pictures, std::string& error);
int writeTileFile(const std::string& path, const std::vector<TilePicture>& pictures,
                  std::string& error);
int readSheetFile(const std::string& path, std::vector<TilePicture>& pictures, std::string& error);
int writeSheetFile(const std::string& path, const std::vector<TilePicture>& pictures,
                   std::string& error);

// The raw bytes of a tile image file, checked as readTileFile checks them.
int readTileFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                      std::string& error);

// Helpers the other tools share: a whole file in and out. The reader takes
// any stream (a pipe too) and refuses one longer than maxBytes.
int readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                  std::string& error);
int writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   std::string& error);
