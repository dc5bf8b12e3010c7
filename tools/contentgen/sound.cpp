// Sound synthesis: the two looping tunes and the five effects, written as Ogg Vorbis. Everything
// is computed from fixed note tables and a fixed noise generator, so the files are repeatable.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/contentgen/doll.h"
#include "tools/contentgen/pipeline.h"

namespace ld::gen {

namespace {

constexpr int kRate = 44100;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A soft mallet voice: a few harmonics with exponential decay and a short attack.
void Note(std::vector<float>& buf, double start, double len, int midi, double gain, double bright,
          bool wrap) {
  double f = Midi(midi);
  size_t n = static_cast<size_t>(len * kRate);
  size_t s0 = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.006) * std::exp(-t * (3.2 / len));
    double v = std::sin(2 * M_PI * f * t) + bright * 0.35 * std::sin(4 * M_PI * f * t) * std::exp(-t * 6) +
               bright * 0.12 * std::sin(6 * M_PI * f * t) * std::exp(-t * 10);
    size_t k = s0 + i;
    if (k >= buf.size()) {
      if (!wrap) break;
      k %= buf.size();  // tails wrap to the start, so the loop has no seam
    }
    buf[k] += static_cast<float>(v * env * gain);
  }
}

bool WriteOgg(const std::vector<float>& samples, const fs::path& file, int serial, bool loop) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) {
    LogError("cannot write " + file.string());
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.35f) != 0) {
    std::fclose(fp);
    LogError("vorbis encoder refused its settings");
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "lumeodiru contentgen");
  if (loop) vorbis_comment_add_tag(&vc, "LOOP", "1");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), fp);
    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), fp);
  }
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t chunk = std::min<size_t>(4096, samples.size() - pos);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** in = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      std::memcpy(in[0], samples.data() + pos, chunk * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), fp);
          std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), fp);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(fp);
  return true;
}

void Normalize(std::vector<float>& b, double peak) {
  float m = 1e-6f;
  for (float v : b) m = std::max(m, std::fabs(v));
  for (float& v : b) v = static_cast<float>(v / m * peak);
}

// A loop of 16 bars over a four-chord progression: bass, soft arpeggios and a pentatonic tune.
std::vector<float> Tune(double bpm, int key, int seed, const int (*chords)[3]) {
  const int bars = 16;
  double beat = 60.0 / bpm;
  std::vector<float> buf(static_cast<size_t>(bars * 4 * beat * kRate));
  const int penta[] = {0, 2, 4, 7, 9, 12, 14, 16};
  int last = 3;
  for (int bar = 0; bar < bars; ++bar) {
    const int* ch = chords[bar % 4];
    double t0 = bar * 4 * beat;
    Note(buf, t0, beat * 2, key - 24 + ch[0], 0.5, 0.2, true);
    Note(buf, t0 + 2 * beat, beat * 2, key - 24 + ch[0] + (bar % 2 ? 7 : 0), 0.45, 0.2, true);
    for (int e = 0; e < 8; ++e) Note(buf, t0 + e * beat / 2, beat, key - 12 + ch[e % 3] + (e >= 6 ? 12 : 0), 0.16, 0.5, true);
    // Melody: mostly steps, phrase ends on chord tones, a rest now and then.
    for (int q = 0; q < 8; ++q) {
      double h = Hash01(seed, bar, q);
      if (q % 2 == 1 && h < 0.35) continue;
      int step = h < 0.5 ? -1 : (h < 0.85 ? 1 : (h < 0.93 ? 2 : -2));
      last = std::clamp(last + step, 0, 7);
      double len = (q == 7 || (q % 2 == 0 && Hash01(seed, bar, q + 20) < 0.3)) ? beat : beat / 2;
      Note(buf, t0 + q * beat / 2, len * 1.8, key + penta[last], 0.34, 0.8, true);
    }
  }
  Normalize(buf, 0.55);
  return buf;
}

uint32_t g_noise = 0x1234567u;
float Noise() {
  g_noise = g_noise * 1664525u + 1013904223u;
  return static_cast<float>((g_noise >> 8) / double(1 << 24) * 2 - 1);
}

std::vector<float> Effect(const std::string& name) {
  std::vector<float> b;
  auto len = [&](double s) { b.assign(static_cast<size_t>(s * kRate), 0.f); };
  if (name == "Click") {
    len(0.08);
    for (size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / kRate, f = 1500 - 7000 * t;
      b[i] = static_cast<float>(std::sin(2 * M_PI * f * t) * std::exp(-t * 60));
    }
  } else if (name == "Start") {
    len(0.9);
    const int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) Note(b, k * 0.09, 0.6, notes[k], 0.5, 0.9, false);
  } else if (name == "Delete") {
    len(0.45);
    for (size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / kRate, f = 700 * std::exp(-t * 4);
      b[i] = static_cast<float>((std::sin(2 * M_PI * f * t) * 0.7 + Noise() * 0.15 * std::exp(-t * 8)) * std::exp(-t * 6));
    }
  } else if (name == "Warning") {
    len(0.6);
    Note(b, 0.0, 0.25, 76, 0.6, 0.4, false);
    Note(b, 0.22, 0.35, 71, 0.6, 0.4, false);
  } else if (name == "Dice") {  // dice rattling in a cup, then landing
    len(0.5);
    g_noise = 0x13579BDu;
    const double hits[] = {0.0, 0.05, 0.11, 0.16, 0.24, 0.33};
    for (size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / kRate, v = 0;
      for (size_t k = 0; k < std::size(hits); ++k) {
        const double d = t - hits[k];
        if (d < 0) continue;
        const double f = 1800 + 260 * static_cast<double>(k % 3);
        v += (std::sin(2 * M_PI * f * d) * 0.6 + Noise() * 0.5) * std::exp(-d * 70) * (k + 1 == std::size(hits) ? 1.2 : 0.7);
      }
      b[i] = static_cast<float>(v);
    }
  } else {  // Camera: a click, a shutter rush and a second click
    len(0.35);
    g_noise = 0x2468ACEu;
    for (size_t i = 0; i < b.size(); ++i) {
      double t = double(i) / kRate;
      double v = Noise() * (std::exp(-t * 40) + 0.6 * std::exp(-std::fabs(t - 0.12) * 60));
      v += std::sin(2 * M_PI * 2200 * t) * std::exp(-t * 90) * 0.5;
      b[i] = static_cast<float>(v);
    }
  }
  Normalize(b, 0.7);
  return b;
}

}  // namespace

void AddSoundJobs(const fs::path& out, Jobs& jobs) {
  static const int kMainChords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}};
  static const int kGameChords[4][3] = {{0, 4, 7}, {5, 9, 12}, {-3, 0, 4}, {7, 11, 14}};
  jobs.Add([out] { WriteOgg(Tune(112, 72, 3, kMainChords), out / "Music" / "Main.ogg", 101, true); });
  jobs.Add([out] { WriteOgg(Tune(96, 65 + 12, 7, kGameChords), out / "Music" / "Game.ogg", 102, true); });
  jobs.Add([out] {
    int serial = 200;
    for (const char* n : {"Click", "Start", "Delete", "Warning", "Camera", "Dice"})
      WriteOgg(Effect(n), out / "Sounds" / (std::string(n) + ".ogg"), serial++, false);
  });
}

}  // namespace ld::gen
