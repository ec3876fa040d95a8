#pragma once
// A picture file of the content folder (PNG or JPEG). The size is read when it loads; the pixels
// are decoded on first use, since the headless engine only needs sizes and the front end uploads
// the pixels itself.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"

namespace cab {

class Texture final : public Asset {
public:
    int width = 0;
    int height = 0;
    std::string filePath;  // the file on disk; empty for textures made in memory

    // RGBA, 8 bits per channel, rows from the top of the picture. Empty (and `error` set) when the
    // file cannot be decoded. Decoded once; safe to call from any thread.
    const std::vector<uint8_t>& Pixels(std::string* error = nullptr) const;

    // Reads the size of a picture file; nullptr and `error` when it is not a readable PNG/JPEG.
    static std::shared_ptr<Texture> FromFile(const std::string& file, std::string& error);
    // A texture made in memory (`rgba` holds width * height * 4 bytes).
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

    CAB_RECORD(Texture) {
        t.Field("path", &Texture::path);
        t.Field("width", &Texture::width);
        t.Field("height", &Texture::height);
    }

private:
    mutable std::once_flag decoded_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string decodeError_;
};

}  // namespace cab
