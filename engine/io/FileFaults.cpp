/*
 * Keeps one process-wide list of faults: a Scope adds its entry when built and removes it when
 * destroyed, and Injected returns the error of the first match.
 */
#include "engine/io/FileFaults.h"

#include <algorithm>

namespace rm {

std::vector<FileFaults::Fault>& FileFaults::Faults() {
    static std::vector<Fault> faults;
    return faults;
}

int FileFaults::Injected(Op op, const std::filesystem::path& path) {
    // Only the last path component is compared, so a fault applies in every folder.
    const std::string name = path.filename().string();
    for (const Fault& f : Faults())
        if (f.op == op && f.fileName == name) return f.error;
    return 0;
}

FileFaults::Scope::Scope(Op op, std::string fileName, int error) {
    static int nextId = 1;
    id_ = nextId++;
    Faults().push_back({id_, op, std::move(fileName), error});
}

FileFaults::Scope::~Scope() {
    auto& faults = Faults();
    // Erasing by id leaves an identical fault from another live Scope in place.
    faults.erase(
        std::remove_if(faults.begin(), faults.end(), [&](const Fault& f) { return f.id == id_; }),
        faults.end());
}

}  // namespace rm
