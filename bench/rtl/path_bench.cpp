// Path resolution as the program meets it: names spelled in another case than
// on disk (files copied from a CD) cost a folder scan per component.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/rtl/drive.h"
#include "platform/rtl/path.h"

namespace {

namespace fs = std::filesystem;

// C: is a temporary root holding DATA\IMG with n pictures.
struct Tree {
    std::string root;
    explicit Tree(int n) {
        char tmpl[] = "/tmp/korv-bench-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root + "/DATA/IMG");
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/DATA/IMG/PIC%05d.BMP", i);
            std::ofstream(root + name);
        }
        // Folder listings are trusted once the folder has been left alone
        // for two seconds, as a data folder is.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    ~Tree() { fs::remove_all(root); }
};

// One tree per size for the whole run.
const Tree& treeOf(int n) {
    static std::map<int, std::unique_ptr<Tree>> trees;
    auto& t = trees[n];
    if (!t)
        t = std::make_unique<Tree>(n);
    return *t;
}

void resolve(benchmark::State& state, const char* dos) {
    const Tree& tree = treeOf(static_cast<int>(state.range(0)));
    platform::rtl::setDriveMap({{'C', tree.root}});
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rtl::toLinuxPath(dos));
}

void BM_ExactCase(benchmark::State& state) {
    resolve(state, "C:\\DATA\\IMG\\PIC00007.BMP");
}
void BM_FoldedCase(benchmark::State& state) {
    resolve(state, "C:\\data\\img\\pic00007.bmp");
}
void BM_Missing(benchmark::State& state) {
    resolve(state, "C:\\DATA\\IMG\\NOPIC.BMP");
}

BENCHMARK(BM_ExactCase)->Arg(10)->Arg(1000);
BENCHMARK(BM_FoldedCase)->Arg(10)->Arg(1000);
BENCHMARK(BM_Missing)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
