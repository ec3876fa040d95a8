#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace cab {

namespace {

uint32_t U32(const unsigned char* p) {
    // Little-endian: 44 AC 00 00 (hex) gives 44100. The top byte is widened to unsigned first,
    // since shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& file, std::string& error) {
    std::error_code regular;
    if (!std::filesystem::is_regular_file(file, regular)) {
        error = file + " is not a regular file";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(file, ec);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) ||
        std::string_view(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
        error = file + " is not a RIFF/WAVE file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    int blockAlign = 0;
    bool haveFmt = false;
    uint64_t dataBytes = 0;
    bool haveData = false;
    unsigned char ch[8];
    // Stops at the first data chunk, so the format chunk has to come before it. Unknown chunks are
    // skipped.
    while (!haveData && in.read(reinterpret_cast<char*>(ch), 8)) {
        std::string_view id(reinterpret_cast<char*>(ch), 4);
        uint64_t size = U32(ch + 4);
        uint64_t at = static_cast<uint64_t>(in.tellg());
        if (id == "fmt ") {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) break;
            int format = U16(f);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = file + ": unsupported WAV encoding " + std::to_string(format) +
                        " (PCM or float expected)";
                return nullptr;
            }
            clip->channels = U16(f + 2);
            clip->frequency = static_cast<int>(U32(f + 4));
            blockAlign = U16(f + 12);
            clip->bitsPerSample = U16(f + 14);
            haveFmt = true;
        } else if (id == "data") {
            // Streamed files leave the size unset (0 or all ones): take the rest of the file.
            dataBytes = fileSize > at ? std::min<uint64_t>(size ? size : UINT64_MAX, fileSize - at) : 0;
            haveData = true;
        }
        in.clear();
        // Seeks from the chunk's start, whatever part of it was read. Chunks are padded to even
        // length: a size of 5 skips 6 bytes.
        in.seekg(static_cast<std::streamoff>(at + size + (size & 1)));
    }
    if (!haveFmt || !haveData) {
        error = file + ": WAV file without " + std::string(haveFmt ? "a data" : "a fmt") + " chunk";
        return nullptr;
    }
    if (clip->channels <= 0 || clip->frequency <= 0 || blockAlign <= 0) {
        error = file + ": WAV format chunk has zero channels, rate or block size";
        return nullptr;
    }
    clip->filePath = file;
    // A block is one sample for every channel: 176400 bytes in blocks of 4 make 44100 samples,
    // which at 44100 Hz last one second.
    clip->samples = static_cast<long>(dataBytes / static_cast<uint64_t>(blockAlign));
    clip->length = static_cast<float>(static_cast<double>(clip->samples) / clip->frequency);
    clip->name = std::filesystem::path(file).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->path = clip->name;
    clip->frequency = 44100;
    clip->channels = 1;
    clip->bitsPerSample = 16;
    // Negative or NaN lengths become 0; half a second gives 22050 samples.
    clip->length = seconds > 0 ? seconds : 0;
    clip->samples = static_cast<long>(clip->length * clip->frequency);
    return clip;
}

}  // namespace cab
