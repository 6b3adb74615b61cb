// The game's sounds, synthesized: additive oscillators, envelopes and filtered noise, scaled to
// a fixed peak so that no sample clips, and faded in and out so that none of them clicks.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sprite_art/art_formats.h"
#include "tools/sprite_art/art_raster.h"
#include "tools/sprite_art/sprite_art.h"

namespace {

constexpr double SND_PI = 3.14159265358979323846;
constexpr double SND_PEAK = 0.86;  // loudest sample as a share of full scale

/// A sound being built: float samples in [-1, 1] at a fixed rate.
struct Track {
  int rate;
  std::vector<double> s;
  Track(int rate_hz, size_t count) : rate(rate_hz), s(count, 0.0) {}
  double Time(size_t i) const { return static_cast<double>(i) / rate; }
};

/// Linear rise over `attack` seconds and fall over the last `release` seconds of `length`.
double Envelope(double t, double attack, double release, double length) {
  double e = 1.0;
  if (t < attack) e = t / attack;
  if (t > length - release) e = std::min(e, std::max(0.0, (length - t) / release));
  return e;
}

/// One sample of a band-limited sawtooth-like tone: harmonics n with weight 1/n^tilt, up to
/// `brightness` of them, all below the Nyquist frequency.
double Harmonics(double phase, double freq, int rate, int brightness, double tilt) {
  double v = 0;
  for (int n = 1; n <= brightness && n * freq < rate * 0.45; ++n) {
    v += std::sin(phase * n) / std::pow(n, tilt);
  }
  return v;
}

/// Adds a note of harmonics from `start` for `length` seconds with its own soft envelope.
void AddNote(Track& tr, double start, double length, double freq, double gain, int brightness,
             double tilt, double vibrato_hz = 0, double vibrato_depth = 0, double glide = 0) {
  const auto first = static_cast<size_t>(std::max(0.0, start * tr.rate));
  const auto last = std::min(tr.s.size(), static_cast<size_t>((start + length) * tr.rate));
  double phase = 0;
  for (size_t i = first; i < last; ++i) {
    const double t = tr.Time(i) - start;
    const double f =
        freq * (1 + glide * t / length) *
        (1 + vibrato_depth * std::sin(2 * SND_PI * vibrato_hz * t) * std::min(1.0, t * 4));
    phase += 2 * SND_PI * f / tr.rate;
    const double env = Envelope(t, 0.008, std::min(0.05, length * 0.3), length);
    tr.s[i] += gain * env * Harmonics(phase, f, tr.rate, brightness, tilt);
  }
}

/// Scales the track to SND_PEAK, fades its two ends over `fade` seconds and quantizes it to
/// unsigned 8-bit samples (128 is silence).
std::vector<std::uint8_t> Finish(Track& tr, double fade) {
  double peak = 1e-9;
  for (const double v : tr.s) peak = std::max(peak, std::abs(v));
  const double length = static_cast<double>(tr.s.size()) / tr.rate;
  std::vector<std::uint8_t> out;
  out.reserve(tr.s.size());
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const double t = tr.Time(i);
    const double v = tr.s[i] / peak * SND_PEAK * Envelope(t, 0.003, fade, length);
    out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(128 + 127 * v), 1L, 255L)));
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> MakeYoungWav() {
  // A squeak: a quick chirp up and a little down again, with a flutter.
  Track tr(22050, 2238);
  const double length = 2238.0 / 22050;
  double phase = 0;
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const double t = tr.Time(i);
    const double u = t / length;
    const double f = 2700 + 1300 * std::sin(SND_PI * std::min(1.0, u * 1.4)) +
                     120 * std::sin(2 * SND_PI * 55 * t);
    phase += 2 * SND_PI * f / tr.rate;
    tr.s[i] = (std::sin(phase) + 0.18 * std::sin(2 * phase)) * Envelope(t, 0.01, 0.04, length);
  }
  return EncodeWav8(Finish(tr, 0.01), 1, 22050);
}

std::vector<std::uint8_t> MakeBombWav() {
  // The bomb is set down: a dry wooden tick, then the fuse catches with a short fizz.
  Track tr(11025, 2779);
  ArtRng rng(0xB0B0);
  double hiss = 0, prev = 0;
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const double t = tr.Time(i);
    const double noise = rng.Unit() * 2 - 1;
    // The tick starts a few milliseconds in, past the file's fade-in, with an attack of its own.
    const double k = t - 0.004;
    const double tick = k < 0
                            ? 0
                            : std::min(1.0, k / 0.0008) *
                                  (std::exp(-k / 0.018) * (0.9 * std::sin(2 * SND_PI * 1650 * k) +
                                                           0.45 * std::sin(2 * SND_PI * 2900 * k)) +
                                   std::exp(-k / 0.002) * noise * 0.6);
    // Fizz: high-passed noise, swelling after the tick and dying away.
    hiss = 0.6 * hiss + (noise - prev);
    prev = noise;
    const double fizz_t = t - 0.04;
    const double fizz =
        fizz_t > 0 ? 0.14 * hiss * std::min(1.0, fizz_t / 0.03) * std::exp(-fizz_t / 0.09) : 0;
    tr.s[i] = tick + fizz;
  }
  return EncodeWav8(Finish(tr, 0.03), 1, 11025);
}

std::vector<std::uint8_t> MakeSparkWav() {
  // An explosion: a falling low boom under low-passed noise that darkens as it dies, with a few
  // crackles in the first half.
  Track tr(8000, 7480);
  ArtRng rng(0x5A4C);
  double low = 0, low2 = 0, phase = 0;
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const double t = tr.Time(i);
    const double cutoff = 300 + 2200 * std::exp(-t / 0.12);
    const double a = 1 - std::exp(-2 * SND_PI * cutoff / tr.rate);
    low += a * ((rng.Unit() * 2 - 1) - low);
    low2 += a * (low - low2);
    const double boom_f = 38 + 70 * std::exp(-t / 0.15);
    phase += 2 * SND_PI * boom_f / tr.rate;
    const double boom = std::sin(phase) * std::exp(-t / 0.28);
    const double rumble = low2 * 2.2 * std::exp(-t / 0.22);
    double crackle = 0;
    if (t < 0.5 && rng.Unit() < 0.004) crackle = (rng.Unit() - 0.5) * 1.2 * (1 - t * 2);
    const double attack = std::min(1.0, t / 0.004);
    tr.s[i] = std::tanh(1.6 * attack * (0.9 * boom + rumble + crackle));
  }
  return EncodeWav8(Finish(tr, 0.12), 1, 8000);
}

std::vector<std::uint8_t> MakePlagueWav() {
  // The plague wins: four notes creeping down by semitones, the last one long, sagging and
  // wavering, over a dark drone an octave below.
  Track tr(22050, 26082);
  const double length = 26082.0 / 22050;
  const double notes[4] = {146.83, 138.59, 130.81, 123.47};
  const double starts[4] = {0.0, 0.2, 0.4, 0.6};
  const double lengths[4] = {0.19, 0.19, 0.19, length - 0.6};
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    AddNote(tr, starts[k], lengths[k], notes[k], 0.5, 14, 1.1, last ? 5.5 : 0, last ? 0.012 : 0,
            last ? -0.06 : 0);
  }
  AddNote(tr, 0.0, length, 73.42, 0.35, 6, 1.6, 0, 0, -0.08);
  return EncodeWav8(Finish(tr, 0.25), 1, 22050);
}

std::vector<std::uint8_t> MakeMatingWav() {
  // A playful little tune: bouncy eighth notes over an oom-pah bass, three bars, ending on a
  // held high note.
  Track tr(22050, 73156);
  const double length = 73156.0 / 22050;
  const double slot = length / 24;
  const auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // 0 is a rest; a negative value holds the note before it for one more slot.
  const int melody[24] = {67, 72, 76, 72, 67, 72, 76, 79, 77, 74, 71, 74,
                          77, 76, 74, 71, 72, 76, 79, 84, -1, -1, -1, 0};
  for (int k = 0; k < 24; ++k) {
    if (melody[k] <= 0) continue;
    int held = 1;
    while (k + held < 24 && melody[k + held] < 0) ++held;
    const double note_len = slot * held * (held > 1 ? 0.98 : 0.72);
    AddNote(tr, slot * k, note_len, hz(melody[k]), 0.42, 7, 1.8, held > 1 ? 6 : 0,
            held > 1 ? 0.01 : 0);
  }
  const int bass[12] = {48, 55, 48, 55, 43, 50, 43, 50, 48, 55, 48, 0};
  for (int k = 0; k < 12; ++k) {
    if (bass[k] == 0) continue;
    AddNote(tr, slot * 2 * k, slot * 1.2, hz(bass[k]), 0.38, 5, 2.0);
  }
  return EncodeWav8(Finish(tr, 0.15), 1, 22050);
}

std::vector<std::uint8_t> MakeRefuseWav() {
  // "Nuh-uh": two short buzzes, the second lower; the right channel a hair sharper for width.
  const size_t frames = 17024 / 2;
  Track left(22050, frames), right(22050, frames);
  for (int side = 0; side < 2; ++side) {
    Track& tr = side == 0 ? left : right;
    const double detune = side == 0 ? 1.0 : 1.006;
    AddNote(tr, 0.01, 0.15, 233.08 * detune, 0.5, 8, 1.25);
    AddNote(tr, 0.20, 0.17, 174.61 * detune, 0.5, 8, 1.25, 0, 0, -0.04);
  }
  std::vector<std::uint8_t> l = Finish(left, 0.02), r = Finish(right, 0.02);
  std::vector<std::uint8_t> out;
  out.reserve(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out.push_back(l[i]);
    out.push_back(r[i]);
  }
  return EncodeWav8(out, 2, 22050);
}

std::vector<std::uint8_t> MakeVictoryWav() {
  // A short fanfare: a quick rising arpeggio that lands on a held chord with the top note
  // ringing.
  Track tr(22050, 22622);
  const double length = 22622.0 / 22050;
  const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5;
  AddNote(tr, 0.00, 0.12, c5, 0.45, 10, 1.3);
  AddNote(tr, 0.11, 0.12, e5, 0.45, 10, 1.3);
  AddNote(tr, 0.22, 0.12, g5, 0.45, 10, 1.3);
  const double hold = length - 0.33;
  AddNote(tr, 0.33, hold, c6, 0.45, 8, 1.3, 6, 0.008);
  AddNote(tr, 0.33, hold, g5, 0.22, 8, 1.5);
  AddNote(tr, 0.33, hold, e5, 0.22, 8, 1.5);
  AddNote(tr, 0.33, hold, c5 / 2, 0.3, 8, 1.5);
  return EncodeWav8(Finish(tr, 0.2), 1, 22050);
}
