// Tuvogame_Share_* and Tuvogame_Account_*: the desktop has no share sheet and no platform
// account; both answer so on the app thread.
#include "internal.h"

using namespace tuvolib;

extern "C" {

int Tuvogame_Share_isEnableShare(void) { return 0; }
int Tuvogame_Share_isSupportShare(void) { return 0; }
int Tuvogame_Share_isSupportShare2(int) { return 0; }
void Tuvogame_Share_quickShare(TuvoShareFunc func) {
  if (func) PostToApp([func] { func(1, "sharing is not on this platform"); });
}

int Tuvogame_Account_isSupportLogin(const char*) { return 0; }
void Tuvogame_Account_login(const char*, TuvoLoginFunc func) {
  if (func) PostToApp([func] { func(1, "login is not on this platform", 0, "", ""); });
}

}  // extern "C"
