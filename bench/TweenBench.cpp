#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// N objects, each with an endless ping-pong tween on one scale axis: the shape of pulsing UI and growth.
void BM_TweenScaleAxis(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::create("o")->transform();
    Tween::scaleX(t, 2.0f, 0.5f + 0.001f * (i % 100)).setEase(Ease::OutQuad).setLoops(-1, LoopType::PingPong);
  }
  for (auto _ : state) e.step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenScaleAxis)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Plain value tweens into a buffer (fades, sliders): the system's own overhead per tween.
void BM_TweenValue(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<float> sink(n);
  GameObject* owner = GameObject::create("owner");
  for (int i = 0; i < n; ++i)
    Tween::value(owner, 0.0f, 1.0f, 0.3f, [&sink, i](float v) { sink[i] = v; }).setLoops(-1);
  for (auto _ : state) e.step(kFrame);
  benchmark::DoNotOptimize(sink.data());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenValue)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cars driving an eight-point loop at a fixed speed, turned to look ahead.
void BM_TweenPath(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  const std::vector<Vec3> lap{{0, 0, 0},   {40, 0, 0}, {60, 0, 20},  {60, 0, 60},
                              {40, 0, 80}, {0, 0, 80}, {-20, 0, 60}, {-20, 0, 20}};
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::create("car")->transform();
    Tween::path(t, lap, 8.0f + 0.01f * (i % 200), Tween::PathLoop::Closed);
  }
  for (auto _ : state) e.step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenPath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Churn: every frame starts 1,000 tweens that finish on the next frame, with completion callbacks.
void BM_TweenStartAndFinish(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  Transform* t = GameObject::create("o")->transform();
  int completes = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) Tween::scaleY(t, 1.0f, 0.01f).setOnComplete([&completes] { ++completes; });
    e.step(kFrame);
  }
  benchmark::DoNotOptimize(completes);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenStartAndFinish)->Unit(benchmark::kMicrosecond);

class FrameLooper : public Component {
 public:
  void start() override { startRoutine(loop()); }
  Routine loop() {
    while (true) co_await nextFrame();
  }
};

class Idle : public Component {};

// N components, each resuming a timed routine once per frame; the whole engine step is measured.
void BM_RoutinesNextFrame(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("r")->addComponent<FrameLooper>();
  e.step(kFrame);  // starts run and begin the routines
  for (auto _ : state) e.step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["routines"] = static_cast<double>(e.routineCount());
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same engine step with N components and no routines: the baseline the routine figure sits on.
void BM_IdleComponents(benchmark::State& state) {
  Log::setConsole(false);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("r")->addComponent<Idle>();
  e.step(kFrame);
  for (auto _ : state) e.step(kFrame);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
