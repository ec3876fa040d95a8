/*
 * Loads pictures in two stages: FromFile reads only the size, and the first Pixels call decodes
 * the file. Textures from FromPixels hold their data from the start.
 */
#include "platform/render/Texture.h"

#include <cstring>

#include <stb/stb_image.h>

namespace cab {

std::shared_ptr<Texture> Texture::FromFile(const std::string& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        error = file + " is not a readable PNG or JPEG picture" + (why ? std::string(" (") + why + ")" : "");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->filePath = file;
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        t->decodeError_ = "pixel data does not match the size";
        return t;
    }
    t->width = width;
    t->height = height;
    t->pixels_ = std::move(rgba);
    return t;
}

const std::vector<uint8_t>& Texture::Pixels(std::string* error) const {
    // Runs once per texture even when several threads ask; a failed decode is remembered, not
    // retried.
    std::call_once(decoded_, [this] {
        if (filePath.empty()) return;  // made in memory: pixels_ already holds them
        int w = 0, h = 0, n = 0;
        // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
        unsigned char* data = stbi_load(filePath.c_str(), &w, &h, &n, 4);
        if (!data) {
            const char* why = stbi_failure_reason();
            decodeError_ = "cannot decode " + filePath + (why ? std::string(": ") + why : "");
            return;
        }
        // Callers rely on width and height to index the pixels, so a file of another size is
        // refused.
        if (w != width || h != height) {
            decodeError_ = filePath + " changed size since it was loaded";
        } else {
            pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        }
        stbi_image_free(data);
    });
    if (error) *error = decodeError_;
    return pixels_;
}

}  // namespace cab
