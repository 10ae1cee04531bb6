#pragma once

namespace rm {

// Fills the process-wide facade: the progress store, then the eight command bindings.
// Built at every load of the start scene; registering again replaces what was there
// (the progress store re-reads the data file, which always equals memory).
class ApplicationFacade {
  public:
    ApplicationFacade();

  private:
    static void InitializeModel();
    static void InitializeController();
};

}  // namespace rm
