/*
 * Computes two short sounds from sine formulas and packs them as WAV bytes. ClickWav and EqualsWav
 * each fill a vector of doubles at kRate and hand it to makeWav, which writes the header and then
 * converts the samples one by one. Nothing is cached or shared: a call builds its image afresh,
 * from fixed constants alone.
 */
#include "core/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvora {

namespace {

constexpr std::uint32_t kRate = 44100;

void put16(wavImage& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(wavImage& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putTag(wavImage& out, const char* tag) {
    out.insert(out.end(), tag, tag + std::strlen(tag));
}

std::int16_t pcm16(double v) {
    // A NaN passes through clamp unchanged, and converting it to an integer is undefined, so it
    // has to be caught first.
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(v * 32767);  // the conversion truncates toward zero
}

}  // namespace

wavImage makeWav(const std::vector<double>& samples, std::uint32_t rate) {
    const auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());
    wavImage out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // This size counts what follows its own field: the 44 header bytes less the first 8, plus the
    // samples. A click has 3528 data bytes and stores 3564 here.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVEfmt ");
    put32(out, 16);  // format chunk size
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, rate);
    put32(out, 2 * rate);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (double v : samples)
        put16(out, static_cast<std::uint16_t>(pcm16(v)));
    return out;
}

wavImage ClickWav() {
    constexpr int kSamples = 1764;
    std::vector<double> samples(kSamples);
    // The fixed seed makes the noise the same at every call.
    std::uint32_t noiseState = 7;
    double peak = 0;
    for (int i = 0; i < kSamples; ++i) {
        double t = static_cast<double>(i) / kRate;
        double attack = std::min(1.0, t / 0.0003);
        double tone = std::exp(-t / 0.009) * (0.7 * std::sin(7853.981633974483 * t) +
                                              0.3 * std::sin(15707.963267948966 * t));
        noiseState = noiseState * 1664525u + 1013904223u;  // wraps modulo 2^32
        double noise = static_cast<std::int32_t>(noiseState) / 2147483647.0;
        samples[i] = attack * (tone + 0.6 * noise * std::exp(-t / 0.0015));
        peak = std::max(peak, std::fabs(samples[i]));
    }
    // The gain needs the finished peak, hence the second pass; the test keeps a silent buffer from
    // dividing by zero.
    if (peak > 0) {
        double gain = 0.9 / peak;
        for (double& v : samples)
            v *= gain;
    }
    return makeWav(samples, kRate);
}

wavImage EqualsWav() {
    constexpr int kSamples = 3087;
    std::vector<double> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = t <= 0.028 ? 1046.5 : 1568.0;
        double fadeIn = std::min(1.0, t / 0.002);
        // The last sample lies at 3086/44100 s, just under 0.07, so the fade never turns negative.
        double fadeOut = std::min(1.0, (0.07 - t) / 0.012);
        // The phase restarts from t with the new frequency, so it jumps where the note changes.
        samples[i] = 0.32 * fadeIn * fadeOut * std::sin(6.283185307179586 * f * t);
    }
    return makeWav(samples, kRate);
}

}  // namespace kalvora
