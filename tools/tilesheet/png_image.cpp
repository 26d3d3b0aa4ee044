/*
 * Converts between pictures of EGA colour numbers and PNG bytes held in memory, using libpng.
 * Decoding reads the size from the header bytes itself (pngSize) and checks it against maxSide.
 * decodeRgba then has libpng expand any colour type to 8-bit RGBA under the caps set by
 * limitReader, and each pixel is mapped back to a colour number with egaColourOf. Encoding packs
 * two pixels to a byte, and encodeRows writes a 4-bit palette PNG whose palette is EgaPalette in
 * index order. libpng errors jump back to the setjmp in decodeRgba or encodeRows, and the message
 * left in a PngErrorSink becomes the caller's error text.
 */
#include "tools/tilesheet/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/tilesheet/ega_palette.h"

namespace {

// libpng reports errors by longjmp; its message is kept here so the caller
// can show it. Only plain data lives in the frames that the jump leaves.
struct PngErrorSink {
    // snprintf truncates longer libpng messages to fit and always ends them with a terminator.
    char message[200];
};

// png_longjmp never returns here. It lands at the setjmp in decodeRgba or encodeRows, which frees
// the libpng structs and returns 1.
void onPngError(png_structp png, png_const_charp text) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", text);
    png_longjmp(png, 1);
}

// Warnings are dropped, but limitReader turns benign errors into real errors, so those still reach
// onPngError.
void onPngWarning(png_structp, png_const_charp) {}

// A read cursor over the PNG bytes: at counts the bytes already handed to libpng and stays at most
// size.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares against the bytes left (size - at), which cannot underflow, rather than at + count,
    // which could overflow. Example: at the end of a 41-byte file (at 41) a request for 8 bytes
    // raises the error, and the jump leaves before memcpy.
    if (count > in->size - in->at) png_error(png, "file ends too early");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    // The vector grows with each block libpng emits; there is no stream, so flushNothing has
    // nothing to do.
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Example: bytes 00 00 01 90 give 400.
    return std::uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// Limits that keep a hostile file from costing memory: libpng allocates a
// chunk's claimed length before it reads the chunk, so ancillary chunks (text,
// profiles, times) are skipped unread, no chunk may claim more than a palette
// needs, a picture other than the expected size is an error, and so is every
// "benign" error, which libpng would otherwise pass on as a warning and go on.
void limitReader(png_structp png, int width, int height) {
    png_set_benign_errors(png, 0);
    // With the expected size as the user limit, libpng itself refuses a header that claims
    // anything larger.
    png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
    png_set_chunk_cache_max(png, 16);
    // Caps every single chunk allocation at 64 KiB, so a chunk claiming gigabytes is refused
    // instead of allocated.
    png_set_chunk_malloc_max(png, 64 * 1024);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// Decodes into RGBA rows; 0 on success. Kept free of C++ objects with
// destructors because libpng may jump out of it.
int decodeRgba(MemoryReader& reader, PngErrorSink& sink, std::uint8_t* rgba, int width,
               int height) {
    // The sink is passed as the error pointer, which is how onPngError finds where to write the
    // message.
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    if (!png) return 1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 1;
    }
    // setjmp must come before the first libpng call that can fail; a nonzero return means
    // onPngError jumped here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 1;
    }
    // The limits must be in place before png_read_info, which reads the header and every chunk
    // before the image data.
    limitReader(png, width, height);
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    // The rgba buffer was sized from the caller's numbers, so libpng's parsed size must match them
    // exactly; the user limits alone would still let a smaller picture through.
    if (static_cast<int>(png_get_image_width(png, info)) != width ||
        static_cast<int>(png_get_image_height(png, info)) != height)
        png_error(png, "size differs from the header");
    // Everything becomes 8-bit RGBA, without gamma correction, so colours
    // are compared exactly as they are stored.
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Colour types without alpha get an opaque 0xFF fourth byte, so every type ends with four
    // bytes per pixel.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced file must be read once per pass (seven for Adam7); each pass refines the same
    // rows in the buffer.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // For a 400-pixel row this must be 1600; any other layout would make png_read_row write past
    // its row.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_read_row(png, rgba + std::size_t(y) * width * 4, nullptr);
    // Passing no info struct means chunks after the image data are read past without being kept.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
}

int encodeRows(PngErrorSink& sink, const std::uint8_t* packed, int width, int height,
               int compressionLevel, std::vector<std::uint8_t>* out) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    if (!png) return 1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 1;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 1;
    }
    png_set_write_fn(png, out, writeToMemory, flushNothing);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    // Palette entry i is EGA colour i, so the packed colour numbers are written as they are.
    for (int i = 0; i < 16; ++i) palette[i] = {EgaPalette[i].r, EgaPalette[i].g, EgaPalette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    // Rounded up: a width of 5 gives 3 bytes, the last one holding a single pixel.
    std::size_t rowBytes = (std::size_t(width) + 1) / 2;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(packed + std::size_t(y) * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

} // namespace

int encodeEgaPng(const IndexedImage& image, std::vector<std::uint8_t>& png, std::string& error,
                 int compressionLevel) {
    std::size_t rowBytes = (std::size_t(image.width) + 1) / 2;
    std::vector<std::uint8_t> packed(rowBytes * image.height);
    // Two pixels to a byte, the left one in the high half.
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = &image.pixels[std::size_t(y) * image.width];
        std::uint8_t* out = &packed[std::size_t(y) * rowBytes];
        int x = 0;
        // Example: colours 3 and 12 pack to 0x3C. The & 15 keeps only the low four bits of a value
        // above 15.
        for (; x + 1 < image.width; x += 2)
            out[x / 2] = static_cast<std::uint8_t>((in[x] & 15) << 4 | (in[x + 1] & 15));
        // With an odd width the last pixel takes the high half and the low half stays 0, e.g.
        // width 5 puts pixel 4 in byte 2.
        if (x < image.width) out[x / 2] = static_cast<std::uint8_t>((in[x] & 15) << 4);
    }
    PngErrorSink sink{};
    // Clearing first means the vector holds only the new file, even if it held bytes before; the
    // reserve is only a capacity guess.
    png.clear();
    png.reserve(packed.size() / 8);
    if (encodeRows(sink, packed.data(), image.width, image.height, compressionLevel, &png) != 0) {
        error = std::string("cannot encode the PNG picture: ") + sink.message;
        return 1;
    }
    return 0;
}

int pngSize(const std::vector<std::uint8_t>& png, int& width, int& height) {
    // Signature, then the header chunk: length 13, "IHDR", width, height.
    static const std::uint8_t header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 24 bytes cover the 8-byte signature, the chunk length and type, then width and height at
    // offsets 16 and 20.
    if (png.size() < 24 || png_sig_cmp(png.data(), 0, 8) != 0 ||
        !std::equal(std::begin(header), std::end(header), png.begin() + 8))
        return 1;
    std::uint32_t w = bigEndianAt(png, 16), h = bigEndianAt(png, 20);
    // Zero and values above 2^31-1 are not valid PNG sizes; refusing them also keeps the casts to
    // int in range.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 1;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return 0;
}

int decodeEgaPng(const std::vector<std::uint8_t>& png, IndexedImage& image, std::string& error,
                 int maxSide) {
    // Checked apart from pngSize so a file that is not a PNG at all gets its own message, separate
    // from a damaged header.
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
        error = "not a PNG picture";
        return 1;
    }
    int width = 0, height = 0;
    if (pngSize(png, width, height) != 0) {
        error = "damaged PNG picture: no valid header chunk";
        return 1;
    }
    // Refused before the RGBA buffer is allocated; that buffer takes width × height × 4 bytes, up
    // to 64 MiB at 4096 × 4096.
    if (width > maxSide || height > maxSide) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is far too large";
        return 1;
    }
    PngErrorSink sink{};
    MemoryReader reader{png.data(), png.size(), 0};
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    if (decodeRgba(reader, sink, rgba.data(), width, height) != 0) {
        error = std::string("damaged PNG picture: ") + sink.message;
        return 1;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // A negative result marks an RGB value that matches none of the 16 colours.
            int colour = egaColourOf(p[0], p[1], p[2]);
            // Pixels are checked in row order, so the first bad pixel is the one reported. Opacity
            // is tested first, so a pixel that is both transparent and off palette is reported as
            // not opaque.
            if (p[3] != 0xFF || colour < 0) {
                char text[160];
                if (p[3] != 0xFF)
                    std::snprintf(text, sizeof text, "pixel (%d, %d) is not opaque", x, y);
                else
                    std::snprintf(text, sizeof text,
                                  "pixel (%d, %d) has colour #%02X%02X%02X, which is not one of "
                                  "the 16 EGA colours",
                                  x, y, p[0], p[1], p[2]);
                // When this returns 1, image already has the new size and holds the pixels filled
                // so far.
                error = text;
                return 1;
            }
            image.pixels[std::size_t(y) * width + x] = static_cast<std::uint8_t>(colour);
        }
    return 0;
}
