/*
 * Moves the 475 tile pictures between the tile image file and a 400 x 304 PNG sheet, and supplies
 * whole-file read and write helpers. A sheet is read by readWholeFile, then picturesFromPng, which
 * checks the size and decodes, then picturesFromSheet, which cuts it into cells; it is written by
 * sheetFromPictures, encodeEgaPng and writeWholeFile. Tile files go through readTileFileBytes and
 * decodeTileRecord, or encodeTileFile and writeWholeFile.
 */
#include "tools/tilesheet/tile_sheet.h"

#include <cstdio>

#include "platform/dos_files.h"

IndexedImage sheetFromPictures(const std::vector<TilePicture>& pictures) {
    IndexedImage sheet{SheetWidth, SheetHeight,
                       std::vector<std::uint8_t>(std::size_t(SheetWidth) * SheetHeight, 0)};
    for (int i = 0; i < TileFileCount && i < static_cast<int>(pictures.size()); ++i) {
        // Cell i sits at column i % 25 and row i / 25; i = 30 gives left 80, top 16, and i = 474
        // fills the bottom-right cell at 384, 288.
        int left = (i % SheetColumns) * TileSide, top = (i / SheetColumns) * TileSide;
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x)
                sheet.pixels[(top + y) * SheetWidth + left + x] = pictures[i].at(x, y);
    }
    return sheet;
}

int picturesFromSheet(const IndexedImage& sheet, std::vector<TilePicture>& pictures,
                      std::string& error) {
    if (sheet.width != SheetWidth || sheet.height != SheetHeight) {
        error = "the sheet is " + std::to_string(sheet.width) + " x " +
                std::to_string(sheet.height) + " pixels; it must be " + std::to_string(SheetWidth) +
                " x " + std::to_string(SheetHeight) + " (" + std::to_string(SheetColumns) + " x " +
                std::to_string(SheetRows) + " pictures of 16 x 16)";
        return 1;
    }
    // All 475 places are reset before filling; set keeps only the low four bits of each sheet
    // pixel.
    pictures.assign(TileFileCount, TilePicture{});
    for (int i = 0; i < TileFileCount; ++i) {
        int left = (i % SheetColumns) * TileSide, top = (i / SheetColumns) * TileSide;
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x)
                pictures[i].set(x, y, sheet.pixels[(top + y) * SheetWidth + left + x]);
    }
    return 0;
}

namespace {

// A sheet of 400 x 304 pixels at 16 bits per channel, stored without any
// compression, is under 1 MB; this leaves room for what paint programs add
// (colour profiles, text).
constexpr std::size_t MaxSheetFileBytes = 4 * 1024 * 1024;

std::string tileFileSizeError(const std::string& path, const std::string& size) {
    return path + " is " + size + " bytes; a tile image file is " + std::to_string(TileFileBytes) +
           " (475 records of 134)";
}

} // namespace

int readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                  std::string& error) {
    bytes.clear();
    std::FILE* file = dosOpen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return 1;
    }
    ReadResult result = readAtMost(file, maxBytes, bytes);
    // The file is closed before the result is looked at, so every return below leaves it closed.
    std::fclose(file);
    if (result == ReadResult::TooLarge) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return 1;
    }
    if (result != ReadResult::Read) {
        error = "cannot read " + path;
        return 1;
    }
    return 0;
}

int writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    ReplacementFile out;
    if (beginReplacement(out, path.c_str()) != 0) {
        error = "cannot create " + path;
        return 1;
    }
    // A short write abandons the replacement instead of committing it, so the file already at path
    // is not replaced by partial data.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
        abandonReplacement(out);
        error = "cannot write " + path;
        return 1;
    }
    if (commitReplacement(out) != 0) {
        error = "cannot write " + path;
        return 1;
    }
    return 0;
}

int readTileFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                      std::string& error) {
    // At most 63650 bytes are read; TooLarge covers longer files, and the size check below covers
    // shorter ones.
    switch (dosReadRegularFile(path.c_str(), TileFileBytes, bytes)) {
    case ReadResult::Read:
        break;
    case ReadResult::CannotOpen:
        error = "cannot open " + path;
        return 1;
    case ReadResult::TooLarge:
        error = tileFileSizeError(path, "more than " + std::to_string(TileFileBytes));
        return 1;
    case ReadResult::ReadError:
        error = "cannot read " + path;
        return 1;
    }
    if (bytes.size() != TileFileBytes) {
        error = tileFileSizeError(path, std::to_string(bytes.size()));
        return 1;
    }
    return 0;
}

int readTileFile(const std::string& path, std::vector<TilePicture>& pictures, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (readTileFileBytes(path, bytes, error) != 0) return 1;
    pictures.assign(TileFileCount, TilePicture{});
    for (int i = 0; i < TileFileCount; ++i)
        if (decodeTileRecord(bytes.data() + i * TileRecordBytes, pictures[i]) != 0) {
            error = path + ": record " + std::to_string(i) + " is not a 16 x 16 picture";
            return 1;
        }
    return 0;
}

int writeTileFile(const std::string& path, const std::vector<TilePicture>& pictures,
                  std::string& error) {
    return writeWholeFile(path, encodeTileFile(pictures), error);
}

int picturesFromPng(const std::vector<std::uint8_t>& png, std::vector<TilePicture>& pictures,
                    std::string& error) {
    // The size first, from the header's bytes: a sheet of any other size is
    // refused before libpng allocates anything for it.
    IndexedImage sheet;
    // When the header gives a wrong size, picturesFromSheet is called only for its size message:
    // it returns 1 before touching the empty pixel vector. If pngSize fails, judging the data is
    // left to decodeEgaPng.
    if (pngSize(png, sheet.width, sheet.height) == 0 &&
        (sheet.width != SheetWidth || sheet.height != SheetHeight))
        return picturesFromSheet(sheet, pictures, error);
    if (decodeEgaPng(png, sheet, error, SheetWidth) != 0) return 1;
    // picturesFromSheet checks the decoded size again, which also covers a PNG that pngSize could
    // not size above.
    return picturesFromSheet(sheet, pictures, error);
}

int readSheetFile(const std::string& path, std::vector<TilePicture>& pictures, std::string& error) {
    std::vector<std::uint8_t> png;
    if (readWholeFile(path, MaxSheetFileBytes, png, error) != 0) return 1;
    if (picturesFromPng(png, pictures, error) != 0) {
        // Messages from picturesFromPng do not name the file, so the path is put in front here.
        error = path + ": " + error;
        return 1;
    }
    return 0;
}

int writeSheetFile(const std::string& path, const std::vector<TilePicture>& pictures,
                   std::string& error) {
    std::vector<std::uint8_t> png;
    // sheetFromPictures places at most 475 pictures; cells without a picture stay colour 0.
    if (encodeEgaPng(sheetFromPictures(pictures), png, error) != 0) return 1;
    return writeWholeFile(path, png, error);
}
