// Base64Decode of 64 MiB with a window open: without a message pump, with the
// program's Qt pump, and (on 1 MiB, for scale) with a pump that hands every
// group to Qt. The program's pump may cost at most 1.3 times the time without
// one; "paints" counts the window's repaints handled per decode.
//
// Runs on the offscreen platform unless a display is given, e.g.
//   xvfb-run build/bench/zembrolt_bench
#include "qt/qt_message_pump.h"
#include "textconv/message_pump.h"
#include "textconv/text_converter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using textconv::Bytes;
using textconv::Text;

// A window that keeps asking to be repainted, as an animated one would.
class BusyWindow : public QRasterWindow {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), (paints % 2) ? Qt::white : Qt::lightGray);
    }
};

BusyWindow* window = nullptr;

// Well-formed Base64 of random bytes, `size` characters long. Decoding leaves
// such a text as it is, so one copy serves every iteration.
Text base64Text(std::size_t size) {
    std::mt19937 random(42);
    std::string data(size / 4 * 3, '\0');
    for (char& b : data) b = static_cast<char>(random() & 0xFF);
    Bytes bytes(std::move(data));
    return textconv::TextConverter().Base64Encode(bytes);
}

void pumpEveryGroup(std::uint64_t) { QCoreApplication::processEvents(); }

void decode(benchmark::State& state, textconv::MessagePump pump, std::size_t size, std::uint64_t stride = 1) {
    static const Text large = base64Text(64u << 20);
    static const Text small = base64Text(1u << 20);
    Text text = size == large.size() ? large : small;
    const auto previous = textconv::installMessagePump(pump, stride);
    const textconv::TextConverter conv;
    const int paintsBefore = window->paints;
    for (auto _ : state) {
        Bytes out = conv.Base64Decode(text);
        benchmark::DoNotOptimize(out);
    }
    textconv::installMessagePump(previous);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["paints"] = benchmark::Counter(window->paints - paintsBefore, benchmark::Counter::kAvgIterations);
}

void BM_Decode64MiB_NoPump(benchmark::State& state) { decode(state, nullptr, 64u << 20); }
// The Qt pump installed as the program installs it (qtui::installQtMessagePump).
void BM_Decode64MiB_QtPump(benchmark::State& state) {
    decode(state, &qtui::pumpQtEvents, 64u << 20, qtui::kStepsPerClockCheck);
}
void BM_Decode1MiB_NoPump(benchmark::State& state) { decode(state, nullptr, 1u << 20); }
void BM_Decode1MiB_QtPump(benchmark::State& state) {
    decode(state, &qtui::pumpQtEvents, 1u << 20, qtui::kStepsPerClockCheck);
}
void BM_Decode1MiB_PumpEveryGroup(benchmark::State& state) { decode(state, &pumpEveryGroup, 1u << 20); }

// Each decode writes 48 MiB of fresh memory, whose cost swings with what the
// system has free (huge pages or not): a second of decodes a measurement
// evens that out, so the two sides differ by the pump alone.
BENCHMARK(BM_Decode64MiB_NoPump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Decode64MiB_QtPump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Decode1MiB_NoPump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode1MiB_QtPump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode1MiB_PumpEveryGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    BusyWindow busy;
    window = &busy;
    busy.resize(480, 360);
    busy.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &busy, [&] { busy.update(); });
    repaint.start(16);
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
