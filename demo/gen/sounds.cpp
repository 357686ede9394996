// The sample sounds: the background music (a quiet arpeggio over four chords
// that loops without a gap), the click of the buttons, the opening and
// closing sweeps of pop-up menus and the sound tracks of the video clips.
// All are 16-bit mono PCM waves at 22050 samples per second.

#include "demo/gen/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace demo {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Track = std::vector<double>;

void writeWave(const std::string& file, const Track& t) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(t.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double s : t) {
        const double v = std::clamp(s, -1.0, 1.0) * 32000;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
    }
    if (!out)
        throw std::runtime_error("cannot write " + file);
}

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A soft bell: a sine with a little of its octave, quick attack and a long
// decay. Added into the track at `start` seconds; the part past the end wraps
// to the beginning, so that a looping track has no seam.
void bell(Track& t, double start, double hz, double length, double gain) {
    const auto from = static_cast<std::size_t>(start * kRate);
    const auto n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, s / 0.01) * std::exp(-s * 3.0 / length);
        const double v = std::sin(2 * kPi * hz * s) + 0.25 * std::sin(4 * kPi * hz * s);
        t[(from + i) % t.size()] += gain * env * v;
    }
}

// A held chord tone that swells in and out over `length` seconds.
void pad(Track& t, double start, double hz, double length, double gain) {
    const auto from = static_cast<std::size_t>(start * kRate);
    const auto n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double env = std::sin(kPi * s / length);
        t[(from + i) % t.size()] += gain * env * env * std::sin(2 * kPi * hz * s);
    }
}

Track music() {
    // C, A minor, F and G, four seconds each.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    Track t(static_cast<std::size_t>(16 * kRate), 0.0);
    for (int c = 0; c < 4; ++c) {
        const double at = c * 4.0;
        pad(t, at, noteHz(chords[c][0] - 12), 4.4, 0.12);
        pad(t, at, noteHz(chords[c][2] - 12), 4.4, 0.07);
        for (int k = 0; k < 16; ++k) {
            const int note = chords[c][pattern[k % 8]] + (k >= 8 ? 12 : 0);
            bell(t, at + k * 0.25, noteHz(note), 1.2, k % 4 == 0 ? 0.16 : 0.11);
        }
    }
    return t;
}

Track sweep(double seconds, double fromHz, double toHz) {
    Track t(static_cast<std::size_t>(seconds * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double f = static_cast<double>(i) / t.size();
        phase += 2 * kPi * (fromHz + (toHz - fromHz) * f) / kRate;
        t[i] = 0.35 * std::sin(kPi * f) * std::sin(phase);
    }
    return t;
}

Track click() {
    Track t(static_cast<std::size_t>(0.04 * kRate));
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        t[i] = 0.6 * std::exp(-s * 160) * (std::sin(2 * kPi * 1800 * s) + 0.5 * std::sin(2 * kPi * 3100 * s));
    }
    return t;
}

// A voice-like comment: syllables of a pitch-gliding buzz shaped by the two
// formants of a vowel each, with short pauses between words.
Track voice(const char* vowels, double f0) {
    struct Formants {
        char vowel;
        double f1, f2;
    } const table[] = {
        {'a', 750, 1250}, {'e', 480, 2000}, {'i', 300, 2300}, {'o', 500, 900}, {'u', 330, 800}};
    const double syllable = 0.22, gap = 0.05;
    std::size_t count = 0;
    for (const char* v = vowels; *v; ++v)
        ++count;
    Track t(static_cast<std::size_t>((count * (syllable + gap) + 0.3) * kRate), 0.0);
    double at = 0.15;
    for (const char* v = vowels; *v; ++v, at += syllable + gap) {
        if (*v == ' ')
            continue;
        const Formants* f = &table[0];
        for (const Formants& e : table)
            if (e.vowel == *v)
                f = &e;
        const std::size_t from = static_cast<std::size_t>(at * kRate);
        const std::size_t n = static_cast<std::size_t>(syllable * kRate);
        for (std::size_t i = 0; i < n && from + i < t.size(); ++i) {
            const double s = static_cast<double>(i) / kRate, u = static_cast<double>(i) / n;
            const double pitch = f0 * (1.1 - 0.2 * u);
            const double env = std::sin(kPi * u);
            double sample = 0;
            for (int h = 1; h * pitch < 3500; ++h) {
                const double hz = h * pitch;
                const double g =
                    1 / (1 + std::pow((hz - f->f1) / 120, 2)) + 0.6 / (1 + std::pow((hz - f->f2) / 180, 2));
                sample += g * std::sin(2 * kPi * hz * s) / h;
            }
            t[from + i] += 0.3 * env * sample;
        }
    }
    return t;
}
} // namespace

void writeSounds(const std::string& discFolder, const std::string& programFolder) {
    writeWave(discFolder + "/data/sound/fone.wav", music());
    // The spoken comments of the information section's Sun and Moon.
    writeWave(discFolder + "/data/sound/csol.wav", voice("o o e a e e a o i a", 120));
    writeWave(discFolder + "/data/sound/clua.wav", voice("a u a u a e a e", 140));
    writeWave(programFolder + "/data/sound/clique.wav", click());
    writeWave(programFolder + "/data/sound/abre.wav", sweep(0.25, 500, 1300));
    writeWave(programFolder + "/data/sound/fecha.wav", sweep(0.25, 1300, 500));
}

void writeClipSound(const std::string& clip, const std::string& file) {
    if (clip == "trelb") {
        // A rising chime over the logo's three seconds.
        Track t(static_cast<std::size_t>(3 * kRate), 0.0);
        const int notes[] = {60, 64, 67, 72, 76};
        for (int i = 0; i < 5; ++i)
            bell(t, 0.2 + i * 0.3, noteHz(notes[i]), 1.4, 0.18);
        writeWave(file, t);
    } else if (clip == "glens") {
        Track t(static_cast<std::size_t>(4 * kRate), 0.0);
        pad(t, 0, noteHz(48), 4, 0.2);
        pad(t, 0.5, noteHz(55), 3.5, 0.15);
        bell(t, 2.0, noteHz(84), 1.8, 0.12);
        writeWave(file, t);
    } else if (clip == "intro") {
        Track t(static_cast<std::size_t>(6 * kRate), 0.0);
        const int notes[] = {57, 60, 64, 69, 64, 60, 62, 65, 69, 74, 69, 65};
        for (int i = 0; i < 12; ++i)
            bell(t, i * 0.38, noteHz(notes[i]), 1.6, 0.15);
        pad(t, 0, noteHz(45), 6, 0.12);
        writeWave(file, t);
    } else if (clip == "astros") {
        // The information section's clip: a slow chord under the turning zodiac.
        Track t(static_cast<std::size_t>(4 * kRate), 0.0);
        pad(t, 0, noteHz(50), 4, 0.15);
        pad(t, 0, noteHz(57), 4, 0.1);
        for (int i = 0; i < 8; ++i)
            bell(t, i * 0.5, noteHz(74 + (i % 4) * 3), 1.0, 0.1);
        writeWave(file, t);
    } else {
        throw std::runtime_error("unknown clip " + clip);
    }
}

} // namespace demo
