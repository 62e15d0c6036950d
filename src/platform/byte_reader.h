// Reading a file's bytes already in memory, one byte or one line at a time,
// with the same results as the FileRead_* calls on the same file. The
// readers of content and settings parse from these, so that a file's whole
// text can be handed to them without touching the disk.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

class ByteReader {
   public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    // Next byte (0..255), or -1 at the end.
    int Getc() {
        if (pos_ >= bytes_.size()) return -1;
        return static_cast<unsigned char>(bytes_[pos_++]);
    }

    // True once every byte has been read.
    bool Eof() const { return pos_ >= bytes_.size(); }

    // One line without its LF or CR LF, at most bufSize - 1 bytes and a NUL.
    // A lone CR inside a line is kept. When the buffer fills, a line end
    // right after it belongs to this line; anything else is left for the
    // next call. Returns the bytes stored, or -1 at the end.
    int Gets(char* buf, int bufSize) {
        if (!buf || bufSize < 2) return -1;
        int c = Getc();
        if (c < 0) {
            buf[0] = '\0';
            return -1;
        }
        int n = 0;
        while (c >= 0) {
            if (c == '\n') break;
            if (c == '\r') {
                const int next = Getc();
                if (next == '\n' || next < 0) break;
                --pos_;
            }
            buf[n++] = static_cast<char>(c);
            if (n == bufSize - 1) {
                const std::size_t mark = pos_;
                int next = Getc();
                bool lineEnd = next == '\n' || next < 0;
                if (next == '\r') {
                    const int after = Getc();
                    lineEnd = after == '\n' || after < 0;
                }
                if (!lineEnd) pos_ = mark;
                break;
            }
            c = Getc();
        }
        buf[n] = '\0';
        return n;
    }

   private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace plat
