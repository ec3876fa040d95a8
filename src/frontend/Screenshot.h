#pragma once
// Reading back what was drawn: the framebuffer as RGBA rows from the top, and PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace cab::frontend {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    // The pixel at (x, y), y from the top; transparent black outside the picture.
    uint32_t At(int x, int y) const;
};

// The current read framebuffer (call after drawing, before presenting).
PixelImage ReadFramebuffer(int width, int height);
// Writes a PNG; false with `error` set when the file cannot be written.
bool WritePng(const PixelImage& image, const std::string& file, std::string& error);
// Reads a PNG back (tests).
bool ReadPng(const std::string& file, PixelImage& out, std::string& error);
// Why an automation request may not write its screenshot to `file`, or empty when it may: the
// name ends in .png, has no ".." step (so it cannot climb out of the folder it names) and lies in
// a folder that exists (requests make no folders).
std::string ScreenshotFileProblem(const std::string& file);

}  // namespace cab::frontend
