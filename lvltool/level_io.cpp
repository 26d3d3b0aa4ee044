#include "lvltool/level_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "codec/codec_core.h"
#include "codec/level_codec.h"
#include "platform/dos_files.h"

namespace {

// A regular file opened for reading, closed when it goes.
class InputFile {
  public:
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Opening without waiting: a FIFO would otherwise block until a writer
    // comes. Anything but a regular file is then refused before a byte is
    // read from it.
    int open(const std::string& path, std::string& error) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return fail("cannot read: " + std::string(std::strerror(errno)), error);
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            return fail("cannot read: " + std::string(std::strerror(errno)), error);
        if (S_ISDIR(st.st_mode)) return fail("cannot read: it is a directory", error);
        if (!S_ISREG(st.st_mode)) return fail("cannot read: not a regular file", error);
        size_ = st.st_size;
        return 0;
    }
    // Up to `size` bytes; fewer only at the end of the file.
    int read(std::uint8_t* bytes, std::size_t size, std::size_t& got, std::string& error) {
        got = 0;
        while (got < size) {
            ssize_t n = ::read(fd_, bytes + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail("cannot read: " + std::string(std::strerror(errno)), error);
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }
    long long size() const { return size_; }

  private:
    static int fail(const std::string& reason, std::string& error) {
        error = reason;
        return 1;
    }
    int fd_ = -1;
    long long size_ = 0;
};

std::string lengthProblem(const std::string& what) {
    return "not a level: " + what + ", a level has " + std::to_string(LevelFileBytes) +
           " (--short-ok takes it)";
}

// Decodes the coded stream after the signature into `level`, which has room
// for one byte more than a level, so a stream that goes on past a level is
// seen without reading much further than a level's worth of input.
int decodeBounded(InputFile& in, std::uint8_t* level, std::size_t room, std::size_t& made,
                  std::string& error) {
    auto state = std::make_unique<DecoderState>();
    startDecoding(*state);
    std::uint8_t block[4096];
    made = 0;
    for (;;) {
        std::size_t got = 0;
        if (in.read(block, sizeof block, got, error) != 0) return 1;
        const std::uint8_t* next = block;
        made += decodeBlock(*state, next, block + got, level + made, room - made);
        if (made == room || got < sizeof block) return 0;
    }
}

} // namespace

int readLevel(const std::string& path, bool shortOk, LevelGrid& grid, LevelForm& form,
              std::string& error) {
    InputFile in;
    if (in.open(path, error) != 0) return 1;
    // One byte past a level tells a longer one apart.
    std::uint8_t bytes[LevelFileBytes + 1];
    std::size_t got = 0;
    if (in.read(bytes, EncodedSignatureBytes, got, error) != 0) return 1;
    bool encoded = got == EncodedSignatureBytes;
    for (std::size_t i = 0; encoded && i < got; ++i) encoded = bytes[i] == encodedSignature[i];
    std::size_t length = 0;
    if (encoded) {
        form = LevelForm::Encoded;
        if (decodeBounded(in, bytes, sizeof bytes, length, error) != 0) return 1;
    } else {
        form = LevelForm::Raw;
        std::size_t more = 0;
        if (in.read(bytes + got, sizeof bytes - got, more, error) != 0) return 1;
        length = got + more;
    }
    if (length != static_cast<std::size_t>(LevelFileBytes) && !shortOk) {
        if (!encoded && length > static_cast<std::size_t>(LevelFileBytes))
            error = lengthProblem(std::to_string(in.size()) + " bytes");
        else if (!encoded)
            error = lengthProblem(std::to_string(length) + " bytes");
        else if (length > static_cast<std::size_t>(LevelFileBytes))
            error =
                lengthProblem("decodes to more than " + std::to_string(LevelFileBytes) + " bytes");
        else
            error = lengthProblem("decodes to " + std::to_string(length) + " bytes");
        return 1;
    }
    std::memset(grid.cells, 0, sizeof grid.cells);
    gridFromBytes(grid, bytes, static_cast<int>(std::min<std::size_t>(length, LevelFileBytes)));
    return 0;
}

std::vector<std::uint8_t> levelFileBytes(const LevelGrid& grid, LevelForm form) {
    std::vector<std::uint8_t> raw(LevelFileBytes);
    gridToBytes(grid, raw.data());
    if (form == LevelForm::Raw) return raw;
    std::vector<std::uint8_t> out(encodedSignature, encodedSignature + EncodedSignatureBytes);
    auto state = std::make_unique<EncoderState>();
    startEncoding(*state);
    std::size_t at = out.size();
    out.resize(at + encodedRoom(raw.size()) + 16);
    at += encodeBlock(*state, raw.data(), raw.size(), out.data() + at);
    at += finishEncoding(*state, out.data() + at);
    out.resize(at);
    return out;
}

int writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot write: it is a directory";
        return 1;
    }
    ReplacementFile out;
    errno = 0;
    if (beginPathReplacement(out, path) != 0) {
        error = "cannot write";
        if (errno != 0) error += ": " + std::string(std::strerror(errno));
        return 1;
    }
    // A new file has nothing older that a crash could damage: no need to
    // wait for the disk, which matters when a thousand files are written.
    out.syncToDisk = out.targetExisted;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
        error = "cannot write: " + std::string(errno ? std::strerror(errno) : "short write");
        abandonReplacement(out);
        return 1;
    }
    errno = 0;
    if (commitReplacement(out) != 0) {
        error = "cannot write";
        if (errno != 0) error += ": " + std::string(std::strerror(errno));
        return 1;
    }
    return 0;
}

int readFilePrefix(const std::string& path, std::uint8_t* bytes, std::size_t size,
                   std::string& error) {
    InputFile in;
    std::size_t got = 0;
    if (in.open(path, error) != 0 || in.read(bytes, size, got, error) != 0) return 1;
    if (got < size) {
        error = std::to_string(got) + " bytes, at least " + std::to_string(size) + " expected";
        return 1;
    }
    return 0;
}
