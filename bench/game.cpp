// The whole game as a player's phone would feel it: the autoplay from a fresh start to the
// ending on the headless release build, every frame timed around the main loop.
//
//   bench_game [--budget-ms MS] [--window WxH] [--speed N] [--data-dir DIR] [--script FILE]
//              [any other option of roostmere]
//
// Without --script (or --monkey) it plays the autoplay at 1080 x 1920, speed 20. Prints the
// peak RSS, the median and worst frames (wall and main-thread CPU) and every frame over the
// budget (16.7 ms of wall time unless told) with the screen it fell on; exits with the
// game's code.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppRunner.h"
#include "app/CommandLine.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "ui/BaseUIForm.h"
#include "ui/UIManager.h"

namespace {

using C = rm::ProjectConsts;

// The scene and the forms shown over it ("level 12 LevelPanel MenuPanel").
std::string ScreenNow() {
    std::string out = rm::SceneManager::GetActiveScene().name();
    if (out == "level") out += " " + std::to_string(rm::ProjectConfig::CurrentLevelNum);
    rm::UIManager* ui = rm::UIManager::GetInstance();
    if (!ui) return out;
    for (const char* form : {C::StartPanel, C::LevelSelectPanel, C::LevelPanel, C::LoadingPanel,
                             C::MenuPanel, C::GetItemPanel, C::SkipLevelPanel, C::ReviewPanel,
                             C::GoToAppstorePanel, C::NormalMsgPanel}) {
        rm::BaseUIForm* f = ui->FindForm(form);
        if (f && f->gameObject()->activeInHierarchy()) out += std::string(" ") + form;
    }
    return out;
}

// Resident memory now, from /proc (0 where there is none).
double RssMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0) : 0;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as the game's own main does
#endif
    std::vector<std::string> given(argv + 1, argv + argc);
    double budgetMs = 1000.0 / 60.0;
    for (size_t i = 0; i + 1 < given.size(); ++i)
        if (given[i] == "--budget-ms") {
            budgetMs = std::atof(given[i + 1].c_str());
            given.erase(given.begin() + static_cast<long>(i),
                        given.begin() + static_cast<long>(i) + 2);
            break;
        }
    const bool scripted = std::find_if(given.begin(), given.end(), [](const std::string& a) {
                              return a.starts_with("--script") || a.starts_with("--monkey");
                          }) != given.end();
    std::vector<std::string> args = {"--headless", "--window", "1080x1920"};
    if (!scripted) args.insert(args.end(), {"--autoplay", "--speed", "20"});
    args.insert(args.end(), given.begin(), given.end());  // later options win
    auto parsed = rm::CommandLine::Parse(args);
    if (!parsed.options) {
        std::fprintf(stderr, "bench_game: %s\n", parsed.error.c_str());
        return 2;
    }
    const double kBudget = budgetMs / 1000.0;
    struct Slow {
        long frame;
        double wall, cpu;
        std::string screen, before;
    };
    std::vector<double> wall, cpu;
    std::vector<Slow> slow;
    std::string last;
    std::map<std::string, std::vector<double>> cpuOn;  // per screen
    std::map<std::string, double> rssOn;               // the most resident memory per screen
    double topRss = 0;
    std::string topRssScreen;
    long topRssFrame = 0;
    rm::AppRunner runner(*parsed.options);
    runner.onFrame = [&](const rm::AppRunner::FrameCost& f) {
        wall.push_back(f.wall);
        cpu.push_back(f.cpu);
        std::string now = ScreenNow();
        cpuOn[now].push_back(f.cpu);
        const double rss = RssMb();
        rssOn[now] = std::max(rssOn[now], rss);
        if (rss > topRss) {
            topRss = rss;
            topRssScreen = now;
            topRssFrame = f.frame;
        }
        if (f.wall > kBudget) slow.push_back({f.frame, f.wall, f.cpu, now, last});
        last = std::move(now);
    };
    int code = runner.Run();
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    std::printf("frames %zu, exit code %d\n", wall.size(), code);
    std::printf("peak RSS %.1f MB (largest between frames %.1f MB, at frame %ld on [%s])\n",
                PeakRssMb(), topRss, topRssFrame, topRssScreen.c_str());
    std::printf("median frame %.2f ms wall, %.2f ms CPU\n", median(wall) * 1e3, median(cpu) * 1e3);
    std::printf("worst frame %.1f ms wall, %.1f ms CPU\n", worst(wall) * 1e3, worst(cpu) * 1e3);
    const auto overCpu =
        std::count_if(cpu.begin(), cpu.end(), [&](double c) { return c > kBudget; });
    std::printf("frames over %.1f ms: %zu (%ld by main-thread CPU)\n", budgetMs, slow.size(),
                static_cast<long>(overCpu));
    std::printf("by screen: median main-thread CPU (frames), most resident memory:\n");
    for (const auto& [screen, v] : cpuOn)
        if (v.size() >= 60)
            std::printf("  [%s] %.2f ms (%zu), %.1f MB\n", screen.c_str(), median(v) * 1e3,
                        v.size(), rssOn[screen]);
    for (const Slow& s : slow)
        std::printf("  frame %ld: %.1f ms wall, %.1f ms CPU, on [%s]%s\n", s.frame, s.wall * 1e3,
                    s.cpu * 1e3, s.screen.c_str(),
                    s.before != s.screen ? (" after [" + s.before + "]").c_str() : "");
    return code;
}
