#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rm {

// A seam for tests: makes chosen file operations fail with a chosen error, as a read-only
// folder, a full disk or a file without read permission would. Tests may run as root, whom
// chmod does not stop, so the failures are injected here instead. Nothing is injected in
// the game.
class FileFaults {
  public:
    enum class Op {
        Read,       // reading a whole file (the save, the preferences)
        Write,      // AtomicFile::Write
        MoveAside,  // DamagedFile::MoveAside
    };

    // The errno `op` on `path` must fail with, or 0 to go on normally.
    static int Injected(Op op, const std::filesystem::path& path);

    // While alive, `op` on every file named `fileName` fails with `error`.
    class Scope {
      public:
        Scope(Op op, std::string fileName, int error);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        int id_;
    };

  private:
    struct Fault {
        int id;
        Op op;
        std::string fileName;
        int error;
    };
    static std::vector<Fault>& Faults();
};

}  // namespace rm
