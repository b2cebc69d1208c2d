// The two key sounds, synthesised as complete 16-bit mono PCM WAV images in memory: a short
// click for every key and a two-note chime for "=". Playing them is the shell's business; it
// must keep an image alive for as long as the player may read it.
#pragma once

#include <cstdint>
#include <vector>

namespace kalvora {

using wavImage = std::vector<std::uint8_t>;

// A RIFF/WAVE image of mono 16-bit samples at the given rate. Each sample is clamped to
// [-1, 1], scaled by 32767 and truncated toward zero (a NaN becomes silence).
wavImage makeWav(const std::vector<double>& samples, std::uint32_t rate);

// 40 ms at 44100 Hz: a 1250 Hz and 2500 Hz tone with a noise burst, peak at 0.9.
wavImage ClickWav();

// 70 ms at 44100 Hz: C6 for 28 ms, then G6, at 0.32 with short fades at both ends.
wavImage EqualsWav();

}  // namespace kalvora
