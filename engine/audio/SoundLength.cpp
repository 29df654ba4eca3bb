#include "engine/audio/SoundLength.h"

#include <cstring>

namespace eng {

namespace {

struct FrameInfo {
    size_t length = 0;   // bytes, header included
    int samples = 0;     // per channel
    int sampleRate = 0;
    int version = 0;     // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int channels = 0;
};

// Decodes the 4-byte MPEG audio frame header at p; false when it is not one.
bool readFrameHeader(const uint8_t* p, FrameInfo* out) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;

    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    static const int kBitrates[2][3][15] = {
        // MPEG-1: layer I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG-2 and 2.5: layer I, II, III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};

    const int version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    const int layer = 4 - layerBits;  // 1, 2 or 3
    const int row = version == 1 ? 0 : version == 2 ? 1 : 2;
    const int sampleRate = kRates[row][rateIndex];
    const int bitrate = kBitrates[version == 1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;

    int samples;
    size_t length;
    if (layer == 1) {
        samples = 384;
        length = size_t((12 * bitrate / sampleRate + padding) * 4);
    } else if (layer == 2 || version == 1) {
        samples = 1152;
        length = size_t(144 * bitrate / sampleRate + padding);
    } else {
        samples = 576;
        length = size_t(72 * bitrate / sampleRate + padding);
    }
    if (length < 4) return false;
    out->length = length;
    out->samples = samples;
    out->sampleRate = sampleRate;
    out->version = version;
    out->channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    return true;
}

// The first frame of an encoder's stream often carries a "Xing"/"Info"/"VBRI" tag
// instead of sound; it must not be counted as audio. A LAME extension of the tag also
// says how many samples of encoder delay and end padding surround the real sound, which
// gapless decoders drop; `trim` receives their sum.
bool isTagFrame(const uint8_t* frame, size_t available, const FrameInfo& info, int* trim) {
    *trim = 0;
    size_t sideInfo;
    if (info.version == 1)
        sideInfo = info.channels == 1 ? 17 : 32;
    else
        sideInfo = info.channels == 1 ? 9 : 17;
    const size_t at = 4 + sideInfo;
    if (at + 8 <= available && (std::memcmp(frame + at, "Xing", 4) == 0 || std::memcmp(frame + at, "Info", 4) == 0)) {
        const uint8_t* f = frame + at + 4;
        const uint32_t flags = uint32_t(f[0]) << 24 | uint32_t(f[1]) << 16 | uint32_t(f[2]) << 8 | f[3];
        size_t lame = at + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
        if (lame + 24 <= available && std::memcmp(frame + lame, "LAME", 4) == 0) {
            const uint8_t* d = frame + lame + 21;
            const int delay = (d[0] << 4) | (d[1] >> 4);
            const int padding = ((d[1] & 0x0F) << 8) | d[2];
            *trim = delay + padding;
        }
        return true;
    }
    return 36 + 4 <= available && std::memcmp(frame + 36, "VBRI", 4) == 0;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

double mp3Duration(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* d = bytes.data();
    size_t pos = 0;
    // ID3v2 tags sit in front of the audio; their size is a 28-bit "syncsafe" number.
    while (pos + 10 <= n && std::memcmp(d + pos, "ID3", 3) == 0) {
        const size_t size = (size_t(d[pos + 6] & 0x7F) << 21) | (size_t(d[pos + 7] & 0x7F) << 14) |
                            (size_t(d[pos + 8] & 0x7F) << 7) | size_t(d[pos + 9] & 0x7F);
        const bool footer = (d[pos + 5] & 0x10) != 0;
        pos += 10 + size + (footer ? 10 : 0);
    }
    double seconds = 0;
    bool first = true;
    int trim = 0, trimRate = 0;
    while (pos + 4 <= n) {
        FrameInfo info;
        // A frame counts only when the next one follows where its length says (or the
        // stream ends there), so stray 0xFF bytes in tags are not taken for audio.
        if (readFrameHeader(d + pos, &info) && pos + info.length <= n) {
            const size_t next = pos + info.length;
            FrameInfo following;
            if (next + 4 > n || readFrameHeader(d + next, &following) || std::memcmp(d + next, "TAG", 3) == 0) {
                if (first && isTagFrame(d + pos, n - pos, info, &trim))
                    trimRate = info.sampleRate;
                else
                    seconds += double(info.samples) / info.sampleRate;
                first = false;
                pos = next;
                continue;
            }
        }
        ++pos;
    }
    if (trimRate > 0 && seconds > double(trim) / trimRate) seconds -= double(trim) / trimRate;
    return seconds;
}

double wavDuration(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    const uint8_t* d = bytes.data();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return 0;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint32_t size = le32(d + pos + 4);
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && pos + 8 + 12 <= n) byteRate = le32(d + pos + 8 + 8);
        if (std::memcmp(d + pos, "data", 4) == 0) {
            if (byteRate == 0) return 0;
            const size_t available = n - (pos + 8);
            return double(size < available ? size : available) / byteRate;
        }
        pos += 8 + size + (size & 1);
    }
    return 0;
}

double soundDuration(const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return wavDuration(bytes);
    return mp3Duration(bytes);
}

}  // namespace eng
