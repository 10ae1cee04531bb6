#include <cstdio>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppRunner.h"
#include "app/CommandLine.h"
#include "app/WebPlatform.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pixel buffers (0.1-15 MB each, many made on worker threads) come from mmap and go back
    // to the system when freed. glibc's threshold otherwise grows to the largest buffer freed,
    // and the later ones stay behind in the worker threads' arenas: about 8 MB on a level.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = rm::CommandLine::Parse(args);
    if (!parsed.options) {
        std::fprintf(stderr, "roostmere: %s (try --help)\n", parsed.error.c_str());
        return rm::CommandLine::kUsageError;
    }
    if (parsed.options->help) {
        std::fputs(rm::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The run outlives main (the page drives its frames), so the runner is never destroyed;
    // it starts once the saved data has been read in.
    auto* runner = new rm::AppRunner(*parsed.options);
    if (!rm::WebPlatform::Start(*parsed.options, [runner] { runner->Run(); }))
        return rm::CommandLine::kUsageError;
    return 0;
#else
    rm::AppRunner runner(*parsed.options);
    return runner.Run();
#endif
}
