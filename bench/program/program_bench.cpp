// The program on the sample data set, run headless with the layer's test
// clock off, so that timers, the music and every wait go by the real clock:
// - BM_StartUp: from the call of the program's entry to the stage's first
//   page painted with its children loaded, on a data folder without the
//   clips (the program then goes straight to the stage);
// - BM_PageChange: a page change by name (24012 posted to the stage) to the
//   new page painted with its children loaded, over every page the menus
//   lead to in turn; the worst and the median change in milliseconds, and
//   each page's median, as counters;
// - BM_FirstPageIdle: the first page left alone for 10 s with its animations
//   and the music running; the program's CPU time as a share of one core.
// A page counts as painted when the program waits for input with nothing
// left to deliver (the headless backend's idle moment) and every visible
// stored window of the page has loaded its children.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "main/owlmain.h"
#include "platform/backend/headless/driver.h"
#include "platform/owl/framewindow.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/drive.h"
#include "platform/win/queue.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

fs::path benchFolder() {
    return fs::temp_directory_path() / ("korv-bench-" + std::to_string(getpid()));
}

// The data folder of the sample data set without its clips: links to every
// entry but data/video, made once in a temporary folder, removed at exit.
const std::string& discWithoutClips() {
    static const std::string disc = [] {
        const fs::path root = benchFolder();
        fs::remove_all(root);
        const fs::path data = root / "data";
        fs::create_directories(data);
        for (const auto& e : fs::directory_iterator(fs::path(KORV_DEMO_DISC) / "data"))
            if (e.path().filename() != "video")
                fs::create_symlink(e.path(), data / e.path().filename());
        std::atexit([] { fs::remove_all(benchFolder()); });
        return root.string();
    }();
    return disc;
}

TMainFrameWindow* frame() {
    TApplication* app = GetApplicationObject();
    return app ? dynamic_cast<TMainFrameWindow*>(app->GetMainWindow()) : nullptr;
}

TMyScreen* page() {
    TMainFrameWindow* f = frame();
    return f && f->stage && f->stage->HWindow ? dynamic_cast<TMyScreen*>(f->stage->GetFirstChild()) : nullptr;
}

// Every visible stored window under `w` that names children has loaded them.
bool loaded(TWindow* w) {
    if (auto* m = dynamic_cast<TMyWindow*>(w);
        m && m->HWindow && m->IsWindowVisible() && !m->childNames.empty() && !m->childrenLoaded)
        return false;
    for (TWindow* c : w->Children())
        if (!loaded(c))
            return false;
    return true;
}

// The page shown is `name` (any page when empty), painted and loaded.
bool shown(const std::string& name = {}) {
    TMyScreen* p = page();
    return p && (name.empty() || p->objectName == name) && p->childrenLoaded && !p->loading && loaded(p);
}

// The pages the page's menu leads to by name.
std::vector<std::string> pagesOfMenu(TMyScreen* p) {
    std::vector<std::string> out;
    if (p && p->menu)
        for (TMyButton* b = p->menu->firstButton; b; b = b->nextButton)
            if (b->command == CM_GOTO_SCREEN && !b->commandName.empty())
                out.push_back(b->commandName);
    return out;
}

platform::backend::headless::Driver* driver = nullptr; // while a program runs

// Runs the program on the sample data set (without its clips when asked);
// `idle` is called at each idle moment and returns true when it did
// something, false to let the program wait. Returns the program's result.
int runProgram(bool withoutClips, const std::function<bool()>& idle) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KORV_CONFIG", "/dev/null", 1);
    platform::rtl::setDriveMap(
        {{'C', KORV_DEMO_PROGRAM}, {'D', withoutClips ? discWithoutClips() : std::string(KORV_DEMO_DISC)}});
    platform::backend::headless::Driver headless(800, 600, 32);
    driver = &headless;
    platform::rtl::useRealClock();
    headless.backend().setIdleHandler([&]() -> bool {
        if (!frame() || !frame()->HWindow)
            return false;
        return idle();
    });
    std::string program = "C:\\VEXMOOR";
    char* argv[] = {program.data(), nullptr};
    const int result = OwlMain(1, argv);
    driver = nullptr;
    return result;
}

void quit() {
    PostMessage(frame()->HWindow, WM_COMMAND, CM_QUIT, 0);
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        double ms = -1;
        const int result = runProgram(true, [&] {
            if (ms >= 0 || !shown())
                return false;
            ms = msSince(t0);
            quit();
            return true;
        });
        if (result != 0 || ms < 0) {
            state.SkipWithError("the program did not reach its first page");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// CPU seconds of the whole program, or of the calling thread alone.
double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_PageChange(benchmark::State& state) {
    std::vector<std::string> pages; // in the order they are visited
    std::set<std::string> known;
    std::size_t next = 0;
    std::string wanted;
    Clock::time_point t0;
    double cpu0 = 0;
    std::vector<double> all, cpu;
    std::map<std::string, std::vector<double>> perPage;
    const int result = runProgram(true, [&] {
        if (!wanted.empty() ? !shown(wanted) : !shown())
            return false;
        if (!wanted.empty()) {
            const double ms = msSince(t0);
            state.SetIterationTime(ms / 1000);
            all.push_back(ms);
            cpu.push_back((cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1000);
            perPage[wanted].push_back(ms);
        }
        // The pages this one's menu leads to join the round.
        for (const std::string& name : pagesOfMenu(page()))
            if (known.insert(name).second)
                pages.push_back(name);
        if (known.insert(page()->objectName).second)
            pages.push_back(page()->objectName);
        if (pages.size() < 2 || !state.KeepRunning()) {
            quit();
            return true;
        }
        // The next page of the round other than the one shown.
        do
            next = (next + 1) % pages.size();
        while (pages[next] == page()->objectName);
        wanted = pages[next];
        t0 = Clock::now();
        cpu0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        frame()->stage->PostTextMessage(WM_COMMAND, CM_GOTO_SCREEN, wanted.c_str());
        return true;
    });
    if (result != 0 || all.empty()) {
        state.SkipWithError("no page change was seen");
        return;
    }
    state.counters["worst_ms"] = *std::max_element(all.begin(), all.end());
    state.counters["median_ms"] = median(all);
    // The program thread's own CPU time per change: the same work without
    // the waits a busy machine adds.
    state.counters["worst_cpu_ms"] = *std::max_element(cpu.begin(), cpu.end());
    state.counters["median_cpu_ms"] = median(cpu);
    state.counters["pages"] = static_cast<double>(pages.size());
    for (const auto& [name, times] : perPage)
        state.counters[name + "_ms"] = median(times);
}
BENCHMARK(BM_PageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_FirstPageIdle(benchmark::State& state) {
    constexpr double kSeconds = 10;
    for (auto _ : state) {
        Clock::time_point t0;
        double cpu0 = -1, share = -1;
        int presents0 = 0, presents = 0;
        const int result = runProgram(true, [&] {
            if (cpu0 < 0) {
                if (!shown())
                    return false;
                t0 = Clock::now();
                cpu0 = cpuSeconds();
                presents0 = driver->backend().presents();
                return false;
            }
            if (share >= 0 || msSince(t0) < kSeconds * 1000)
                return false;
            share = (cpuSeconds() - cpu0) / (msSince(t0) / 1000);
            presents = driver->backend().presents() - presents0;
            quit();
            return true;
        });
        if (result != 0 || share < 0) {
            state.SkipWithError("the first page was not reached");
            return;
        }
        state.SetIterationTime(kSeconds);
        state.counters["cpu_percent"] = share * 100;
        // Screen updates meanwhile: the animations did run.
        state.counters["frames_shown"] = presents;
    }
}
BENCHMARK(BM_FirstPageIdle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
