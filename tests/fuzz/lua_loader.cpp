// Script files as the Lua host's loader reads them: any bytes, with or without a UTF-8 or
// UTF-16 byte-order mark, become UTF-8 text.
#include <string>

#include "hotfix/custom_my_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Hotfix::ScriptTextToUtf8(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
