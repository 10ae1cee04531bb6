// The sound bank's start-up cost: every clip synthesised from nothing.
#include <benchmark/benchmark.h>

#include "sound/BirdCallSynth.h"
#include "sound/EffectSynth.h"
#include "sound/MusicComposer.h"
#include "sound/MusicRenderer.h"
#include "sound/SoundBank.h"

namespace {

// Times sound synthesis whole and in parts: the bank with its default threading, the bank on one
// thread, then the effects with the bird calls, and the rendering of the level song, each by
// itself.
void BM_SoundBank(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop, so every iteration pays for construction and destruction again.
        rm::SoundBank bank;
        benchmark::DoNotOptimize(bank.Clips().data());
    }
}
// Wall time, because the default CPU time counts just the main thread and would miss work done on
// others.
BENCHMARK(BM_SoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on the calling thread only: what a single-core phone pays.
void BM_SoundBankOneThread(benchmark::State& state) {
    for (auto _ : state) {
        rm::SoundBank bank(rm::SoundBank::Threads::One);
        benchmark::DoNotOptimize(bank.Clips().data());
    }
}
BENCHMARK(BM_SoundBankOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Effects(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(rm::EffectSynth::Win().data());
        benchmark::DoNotOptimize(rm::EffectSynth::TreeDisappear().data());
        // Kinds count from 1, so the bound is inclusive.
        for (int kind = 1; kind <= rm::BirdCallSynth::kKinds; ++kind)
            benchmark::DoNotOptimize(rm::BirdCallSynth::Call(kind).data());
    }
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

void BM_LevelMusic(benchmark::State& state) {
    // Composed once outside the loop, leaving rendering alone in the measured time.
    const rm::Song song = rm::MusicComposer::Level();
    for (auto _ : state)
        benchmark::DoNotOptimize(rm::MusicRenderer::Render(song).data());
}
BENCHMARK(BM_LevelMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
