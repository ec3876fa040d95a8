/*
 * Carries pictures between GL, memory and PNG files. ReadFramebuffer turns what was drawn into a
 * PixelImage, WritePng encodes that in memory and then puts it on disk, and ReadPng decodes a file
 * into the same layout, so At reads pixels from either source alike. ScreenshotFileProblem judges
 * a file name without writing anything. No state is kept between calls here.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace cab::frontend {

// Packs a pixel as 0xRRGGBBAA: opaque red comes back as 0xFF0000FF.
uint32_t PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A size of zero or less gives an empty image, which WritePng refuses.
PixelImage ReadFramebuffer(int width, int height) {
    PixelImage img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, picture row 0 comes from raw row 2 and row 2 from raw row 0.
    for (int y = 0; y < height; ++y)  // GL rows start at the bottom
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row],
                    row);
    // Blending can leave other alpha values in the framebuffer, which would make the PNG
    // see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

bool WritePng(const PixelImage& image, const std::string& file, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing was drawn to write to " + file;
        return false;
    }
    std::vector<uint8_t> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(sink, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = "cannot encode the PNG for " + file;
        return false;
    }
    // Written beside the target and renamed over it, so a reader never sees half a picture.
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    // A failure here is not checked, because the fopen below then fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string tmp = file + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The call stands before "&& ok" so that it runs even after a failed write; likewise fclose,
    // which must release the file in any case.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& file, PixelImage& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read " + file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

std::string ScreenshotFileProblem(const std::string& file) {
    namespace fs = std::filesystem;
    // A NUL inside the name would cut it short once it is passed on as a C string.
    if (file.empty() || file.find('\0') != std::string::npos) return "\"file\" must name a file";
    const fs::path p(file);
    if (p.extension() != ".png" || p.stem().empty()) return "\"file\" must end in .png";
    // Whole steps are compared, so "a/../b.png" is refused while "a..b.png" passes.
    for (const auto& step : p)
        if (step == "..") return "\"file\" must not climb out of its folder with \"..\"";
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "no folder " + folder.string() + " to write " + p.filename().string() + " in";
    return {};
}

}  // namespace cab::frontend
