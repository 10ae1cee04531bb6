#include "play/HintSearch.h"

#include <chrono>
#include <system_error>

#include "engine/io/Log.h"

namespace rm {

HintSearch::~HintSearch() {
    Cancel();
}

Solver::Options HintSearch::SolverOptions() {
    Solver::Options o;
    o.wantPath = true;
    o.canonical = true;
    // One thread each: a shared frontier does not pay for its merge on these waves, and the
    // game keeps its other cores for drawing.
    o.threads = 1;
    // Far above the largest shipped wave (about 0.4 million boards breadth first); a board
    // beyond it gets no hint rather than a long wait.
    o.maxStates = 3'000'000;
    o.lowerBound = true;
    return o;
}

HintSearch::Answer HintSearch::Run(const BoardModel& board, int epoch, std::atomic<bool>& stop) {
    auto t0 = std::chrono::steady_clock::now();
    // Two exact searches side by side; the first to settle the board answers and stops the
    // other. The bounded one wins where a solution exists (it leaves out most boards); the
    // plain breadth-first one where none does (it sees each board once, where the bounded
    // one searches again under every higher limit).
    Solver::Options bounded = SolverOptions();
    bounded.stop = &stop;
    Solver::Options plain = bounded;
    plain.lowerBound = false;
    auto settles = [](const Solver::Result& r) { return r.status != Solver::Status::Unknown; };
    Solver::Result plainResult;
    std::thread second;
    try {
        second = std::thread([&] {
            plainResult = Solver::Solve(board, plain);
            if (settles(plainResult)) stop = true;
        });
    } catch (const std::system_error&) {
        // No second thread: the bounded search alone is exact too.
    }
    Solver::Result r = Solver::Solve(board, bounded);
    if (settles(r)) stop = true;
    if (second.joinable()) second.join();
    if (!settles(r) && settles(plainResult)) r = std::move(plainResult);

    Answer a;
    a.board = board;
    a.epoch = epoch;
    a.status = r.status;
    a.minMoves = r.minMoves;
    a.states = r.states;
    a.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (r.status == Solver::Status::Solved && !r.path.empty()) a.move = r.path.front();
    return a;
}

bool HintSearch::SameBoard(const BoardModel& a, const BoardModel& b) {
    if (!a.SameTrees(b)) return false;
    for (size_t i = 0; i < a.Booms().size(); ++i) {
        const BoardModel::Boom& x = a.Booms()[i];
        const BoardModel::Boom& y = b.Booms()[i];
        if (x.steps != y.steps || x.tree != y.tree || x.perch != y.perch) return false;
    }
    return true;
}

bool HintSearch::Start(const BoardModel& board, int epoch) {
    if (Running()) return false;
    Join();
    auto shared = std::make_shared<Shared>();
    try {
        worker_ = std::thread([shared, board, epoch] {
            Answer a = Run(board, epoch, shared->stop);
            std::lock_guard lock(shared->mutex);
            shared->answer = std::move(a);
            shared->done = true;
        });
    } catch (const std::system_error& e) {
        Log::Error(std::string("hint: no thread for the search: ") + e.what());
        return false;
    }
    shared_ = std::move(shared);
    return true;
}

bool HintSearch::Running() const {
    return shared_ && !shared_->done;
}

std::optional<HintSearch::Answer> HintSearch::Take() {
    if (!shared_ || !shared_->done) return std::nullopt;
    std::optional<Answer> a;
    {
        std::lock_guard lock(shared_->mutex);
        a = std::move(shared_->answer);
    }
    Join();
    return a;
}

void HintSearch::Cancel() {
    if (shared_) shared_->stop = true;
    Join();
}

void HintSearch::Join() {
    if (worker_.joinable()) worker_.join();
    shared_.reset();
}

}  // namespace rm
