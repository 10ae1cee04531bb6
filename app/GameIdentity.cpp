/*
 * Gives the engine one fixed identity record, built on the first call and shared afterwards.
 */
#include "app/GameIdentity.h"

namespace rm {

const AppIdentity& GameIdentity() {
    static const AppIdentity id{"Roostmere", "Roostmere", "ROOSTMERE_DATA_DIR", "ROOSTMERE_ASSETS"};
    return id;
}

}  // namespace rm
