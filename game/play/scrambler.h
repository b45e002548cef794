#pragma once
// The resource-file scrambler: every byte at position i is XORed with byte (i mod 4) of a
// 4-letter key fixed when the game is built (the QUILLO_SCRAMBLER_KEY build setting), so
// scrambling twice gives the bytes back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace proQuillo {

// The key's 4 bytes (the UTF-8 encoding of its 4 ASCII letters).
const std::array<uint8_t, 4>& ScramblerKey();

// Scrambles the bytes in place and returns them.
std::vector<uint8_t>& ScrambleBytes(std::vector<uint8_t>& bytes);

// Reads the whole file, scrambles it and writes it back. The new bytes go to a file beside
// it that then replaces it, so a failure at any step leaves the original whole. False, with
// the system's reason in the log, when the file cannot be read or replaced.
bool ScrambleFile(const std::string& path);

}  // namespace proQuillo
