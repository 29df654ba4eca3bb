// Length of a sound file from its headers, without decoding and without an audio
// device: MPEG audio (frame headers walked one by one, so variable bit rates are
// exact) and RIFF WAVE. The headless player ends sounds on the engine clock with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Seconds of audio in an MP3 byte stream; 0 when no frame is found.
double mp3Duration(const std::vector<uint8_t>& bytes);
// Seconds of audio in a WAV byte stream; 0 when the header is not understood.
double wavDuration(const std::vector<uint8_t>& bytes);
// Picks the reader by content; 0 when the length is unknown.
double soundDuration(const std::vector<uint8_t>& bytes);

}  // namespace eng
