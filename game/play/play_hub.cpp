/*
 * Keeps the one installed hub as a plain, non-owning pointer.
 */
#include "game/play/play_hub.h"

namespace proQuillo {
namespace {
PlayHub* installed = nullptr;
}

PlayHub* PlayHub::Get() { return installed; }
void PlayHub::Install(PlayHub* hub) { installed = hub; }

}  // namespace proQuillo
