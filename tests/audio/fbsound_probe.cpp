// Drives the real audio layer through one scenario and prints what it observes, one line at
// a time on stdout, for the null-sink test to compare with what the sink recorded.
//
//   fbsound_probe play|loops|volume|pan|pause|playwave|missing|nodevice
//   fbsound_probe music TRACK.mp3
//
// Every scenario starts with "init R" (R = 1 when a device is ready) and ends with "done".
// The tone is made here: 440 Hz, amplitude 0.25 of full scale, mono, 44100 Hz.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/fbsound.h"
#include "probe_output.h"
#include "raylib.h"

namespace {

using Clock = std::chrono::steady_clock;

void sayFlag(const std::string& what, bool flag) { say(what + (flag ? " 1" : " 0")); }

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A tone of whole cycles (2205 frames hold 22 of them), so repeats join without a click.
std::string writeTone(double seconds) {
  constexpr int rate = 44100;
  const auto frames = static_cast<unsigned>(std::lround(seconds / 0.05)) * 2205u;
  std::vector<std::int16_t> samples(frames);
  for (unsigned i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * 440.0 * i / rate;
    samples[i] = static_cast<std::int16_t>(std::lround(8192.0 * std::sin(phase)));
  }
  Wave wave{frames, rate, 16, 1, samples.data()};
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("fbsound_probe_" + std::to_string(getpid()) + "_" + std::to_string(frames) + ".wav");
  ExportWave(wave, path.string().c_str());
  return path.string();
}

struct Tones {
  std::vector<std::string> files;
  ~Tones() {
    for (const std::string& f : files) std::filesystem::remove(f);
  }
  std::string make(double seconds) {
    files.push_back(writeTone(seconds));
    return files.back();
  }
  // A tone file cut to half its length: its header declares twice the data it holds.
  std::string makeCut(double seconds) {
    const std::string whole = make(seconds);
    std::filesystem::resize_file(whole, std::filesystem::file_size(whole) / 2);
    return whole;
  }
};

std::int32_t loopsOf(std::int32_t sound) {
  std::int32_t loops = -99;
  FBS_GET_SOUNDLOOPS(sound, &loops);
  return loops;
}

// Polls the loop count until it reads 0, printing "loops N" at each change; the layer
// repeats a sound only when called, as the game's once-a-frame polling does.
void followLoops(std::int32_t sound, double timeout = 6.0) {
  const auto start = Clock::now();
  std::int32_t last = -99;
  for (;;) {
    const std::int32_t now = loopsOf(sound);
    if (now != last) say("loops " + std::to_string(now));
    last = now;
    if (now == 0 || Clock::now() - start > std::chrono::duration<double>(timeout)) break;
    pause(0.005);
  }
  char elapsed[64];
  std::snprintf(elapsed, sizeof elapsed, "elapsed %.3f",
                std::chrono::duration<double>(Clock::now() - start).count());
  say(elapsed);
}

std::int32_t loadTone(Tones& tones, double seconds) {
  std::int32_t wave = -1;
  sayFlag("load", FBS_LOAD_WAVFILE(tones.make(seconds).c_str(), &wave));
  return wave;
}

std::int32_t soundOn(std::int32_t wave) {
  std::int32_t sound = -1;
  sayFlag("create", FBS_CREATE_SOUND(wave, &sound));
  return sound;
}

// Plays one separate burst, then leaves a gap the test can split on.
void burst(std::int32_t sound) {
  FBS_PLAY_SOUND(sound, 1);
  followLoops(sound);
  pause(0.6);
}

void play(Tones& tones) {
  const std::int32_t sound = soundOn(loadTone(tones, 0.3));
  sayFlag("play", FBS_PLAY_SOUND(sound, 1));
  followLoops(sound);
}

void loops(Tones& tones) {
  const std::int32_t sound = soundOn(loadTone(tones, 0.3));
  sayFlag("play", FBS_PLAY_SOUND(sound, 3));
  followLoops(sound);
}

// Bursts at volume 1, 2, 0 and at volume 1 under master volume 0.5.
void volume(Tones& tones) {
  const std::int32_t sound = soundOn(loadTone(tones, 0.3));
  for (const float v : {1.0f, 2.0f, 0.0f, -1.0f}) {
    say("volume " + std::to_string(v));
    FBS_SET_SOUNDVOLUME(sound, v);
    burst(sound);
  }
  say("master 0.5");
  FBS_SET_SOUNDVOLUME(sound, 1.0f);
  FBS_SET_MASTERVOLUME(0.5f);
  burst(sound);
  FBS_SET_MASTERVOLUME(1.0f);
}

// Bursts at pan -1, 0, 1 and 5 (held at 1).
void pan(Tones& tones) {
  const std::int32_t sound = soundOn(loadTone(tones, 0.3));
  for (const float p : {-1.0f, 0.0f, 1.0f, 5.0f}) {
    say("pan " + std::to_string(p));
    FBS_SET_SOUNDPAN(sound, p);
    burst(sound);
  }
}

// 0.2 s of a 0.8 s tone, a 0.8 s hold, then the rest.
void pauseScenario(Tones& tones) {
  const std::int32_t sound = soundOn(loadTone(tones, 0.8));
  bool paused = true;
  sayFlag("pause-idle", FBS_SET_SOUNDPAUSED(sound, true));
  FBS_GET_SOUNDPAUSED(sound, &paused);
  sayFlag("paused", paused);
  FBS_PLAY_SOUND(sound, 1);
  pause(0.2);
  sayFlag("pause", FBS_SET_SOUNDPAUSED(sound, true));
  FBS_GET_SOUNDPAUSED(sound, &paused);
  sayFlag("paused", paused);
  pause(0.8);
  say("held loops " + std::to_string(loopsOf(sound)));
  sayFlag("resume", FBS_SET_SOUNDPAUSED(sound, false));
  FBS_GET_SOUNDPAUSED(sound, &paused);
  sayFlag("paused", paused);
  followLoops(sound);
}

// A layer-managed sound twice to the right, then a 0.7 s gap, then one with a handle once to
// the left.
void playWave(Tones& tones) {
  const std::int32_t wave = loadTone(tones, 0.3);
  sayFlag("playwave", FBS_PLAY_WAVE(wave, 2, 1.0f, 1.0f, 1.0f, nullptr));
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::duration<double>(1.3)) {
    FBS_SET_MASTERVOLUME(1.0f);  // any call keeps the layer's own sounds going
    pause(0.005);
  }
  std::int32_t sound = -1;
  sayFlag("playwave", FBS_PLAY_WAVE(wave, 1, 1.0f, 1.0f, -1.0f, &sound));
  say("handle " + std::to_string(sound));
  followLoops(sound);
  sayFlag("destroy", FBS_DESTROY_SOUND(&sound));  // already released by the layer
}

// Loads that fail, a missing file or one cut short, still take their handles; sounds on an
// empty wave stay silent.
void missing(Tones& tones) {
  std::int32_t a = -1, b = -1, c = -1, d = -1;
  sayFlag("load", FBS_LOAD_WAVFILE("no-such-file.wav", &a));
  say("handle " + std::to_string(a));
  sayFlag("load", FBS_LOAD_WAVFILE(tones.make(0.3).c_str(), &b));
  say("handle " + std::to_string(b));
  sayFlag("load", FBS_LOAD_MP3FILE("no-such-file.mp3", &c, ""));
  say("handle " + std::to_string(c));
  sayFlag("load", FBS_LOAD_WAVFILE(tones.makeCut(0.3).c_str(), &d));
  say("handle " + std::to_string(d));
  const std::int32_t silent = soundOn(a);
  const std::int32_t heard = soundOn(b);
  const std::int32_t unknown = soundOn(57);
  const std::int32_t cut = soundOn(d);
  say("sounds " + std::to_string(silent) + " " + std::to_string(heard) + " " +
      std::to_string(unknown) + " " + std::to_string(cut));
  sayFlag("play", FBS_PLAY_SOUND(silent, 1));
  say("loops " + std::to_string(loopsOf(silent)));
  sayFlag("play", FBS_PLAY_SOUND(cut, 1));
  sayFlag("play", FBS_PLAY_SOUND(heard, 1));
  followLoops(heard);
}

// A track is checked at load but decoded only when first played: a damaged file fails its
// load, a track never played is still released, and the first play decodes and sounds it.
void music(const std::string& track) {
  const std::filesystem::path damaged =
      std::filesystem::temp_directory_path() /
      ("fbsound_probe_" + std::to_string(getpid()) + "_damaged.mp3");
  {
    std::vector<char> noise(40000);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7 % 251);
    std::FILE* f = std::fopen(damaged.string().c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(noise.data(), 1, noise.size(), f);
      std::fclose(f);
    }
  }
  std::int32_t good = -1, bad = -1, spare = -1;
  sayFlag("load", FBS_LOAD_MP3FILE(track.c_str(), &good, ""));
  sayFlag("load", FBS_LOAD_MP3FILE(damaged.string().c_str(), &bad, ""));
  sayFlag("load", FBS_LOAD_MP3FILE(track.c_str(), &spare, ""));
  std::filesystem::remove(damaged);
  say("handles " + std::to_string(good) + " " + std::to_string(bad) + " " + std::to_string(spare));
  sayFlag("destroywave", FBS_DESTROY_WAVE(&spare));
  sayFlag("destroywave", FBS_DESTROY_WAVE(&spare));
  std::int32_t none = -1;
  sayFlag("create", FBS_CREATE_SOUND(bad, &none));
  std::int32_t sound = -1;
  sayFlag("playwave", FBS_PLAY_WAVE(good, 1, 1.0f, 1.0f, 0.0f, &sound));
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::duration<double>(1.5)) {
    FBS_SET_MASTERVOLUME(1.0f);  // any call keeps the layer's own sounds going
    pause(0.005);
  }
  sayFlag("destroy", FBS_DESTROY_SOUND(&sound));
  std::int32_t again = -1;
  sayFlag("create", FBS_CREATE_SOUND(good, &again));
  FBS_DESTROY_SOUND(&again);
}

// Every call once, for a run without any audio device: all answer "idle".
void noDevice(Tones& tones) {
  std::int32_t wave = loadTone(tones, 0.3);
  std::int32_t missingWave = -1;
  sayFlag("load", FBS_LOAD_WAVFILE("no-such-file.wav", &missingWave));
  say("handles " + std::to_string(wave) + " " + std::to_string(missingWave));
  std::int32_t sound = soundOn(wave);
  say("sound " + std::to_string(sound));
  sayFlag("play", FBS_PLAY_SOUND(sound, 2));
  say("loops " + std::to_string(loopsOf(sound)));
  sayFlag("volume", FBS_SET_SOUNDVOLUME(sound, 2.0f));
  sayFlag("pan", FBS_SET_SOUNDPAN(sound, 1.0f));
  sayFlag("pause", FBS_SET_SOUNDPAUSED(sound, true));
  bool paused = true;
  FBS_GET_SOUNDPAUSED(sound, &paused);
  sayFlag("paused", paused);
  std::int32_t managed = -1;
  sayFlag("playwave", FBS_PLAY_WAVE(wave, 1, 1.0f, 1.0f, 0.0f, &managed));
  say("loops " + std::to_string(loopsOf(managed)));
  sayFlag("master", FBS_SET_MASTERVOLUME(1.0f));
  sayFlag("destroy", FBS_DESTROY_SOUND(&sound));
  sayFlag("destroywave", FBS_DESTROY_WAVE(&wave));
}

}  // namespace

int main(int argc, char** argv) {
  SetTraceLogCallback(logRaylibToStderr);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s SCENARIO [TRACK]\n", argv[0]);
    return 64;
  }
  const std::string scenario = argv[1];
  Tones tones;
  FBS_SET_PLUGPATH("./lib/");
  sayFlag("init", FBS_INIT(44100, 2, 3, 2048, 0, 0));
  if (scenario == "play") {
    play(tones);
  } else if (scenario == "loops") {
    loops(tones);
  } else if (scenario == "volume") {
    volume(tones);
  } else if (scenario == "pan") {
    pan(tones);
  } else if (scenario == "pause") {
    pauseScenario(tones);
  } else if (scenario == "playwave") {
    playWave(tones);
  } else if (scenario == "missing") {
    missing(tones);
  } else if (scenario == "music" && argc == 3) {
    music(argv[2]);
  } else if (scenario == "nodevice") {
    noDevice(tones);
  } else {
    std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
    return 64;
  }
  pause(0.2);  // lets the last samples reach the sink before the device closes
  say("done");
  return 0;
}
