#pragma once
// The two content manifests and the rules that compare them.
//
// "Version.txt" holds {"proName": <project>, "Version": <n>}; "ResInfoJson.txt" holds an
// array of {"Name", "Md5", "Size"}, one per resource archive. Both are UTF-8 with a leading
// byte-order mark. The update driver reads them from the packaged folder, the data folder
// and the content server; quillo-bundle writes them when it builds a release. This is the
// one place that reads and writes them, for both.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace Hotfix {

// Read side of the version manifest.
struct HotfixProInfo {
  int32_t Version = 0;  // larger is newer
};
QUILLO_RECORD(HotfixProInfo, Version)

// Write side of the version manifest, members in file order.
struct ProInfo {
  std::string proName;  // project name; nobody reads it back
  int32_t Version = 0;
};
QUILLO_RECORD(ProInfo, proName, Version)

// One archive of the resource manifest.
struct HotfixResData {
  std::string Name;  // file name without folder and without ".assetbundle"
  std::string Md5;   // 32 lowercase hexadecimal digits of the archive's bytes
  int32_t Size = 0;  // bytes; only summed for the download total
};
QUILLO_RECORD(HotfixResData, Name, Md5, Size)

// The build side writes the same three members.
using ResData = HotfixResData;

inline constexpr std::string_view kVersionTxt = "Version.txt";
inline constexpr std::string_view kResInfoTxt = "ResInfoJson.txt";
inline constexpr std::string_view kArchiveSuffix = ".assetbundle";

// The text after trimming white space, read as a version manifest; nullopt when it does
// not parse or its Version is not a 32-bit integer.
std::optional<HotfixProInfo> ReadVersionManifest(std::string_view text);
// The entries in file order; nullopt when the text is not an array of entry objects.
std::optional<std::vector<HotfixResData>> ReadResManifest(std::string_view text);
// The entries as JSON; with the mark and indented for files, plain for log lines.
std::string WriteResManifest(const std::vector<HotfixResData>& entries, bool forFile);

// Server entries whose name the local list lacks or whose Md5 differs (ordinal, case
// counts), in server order. Size takes no part.
std::vector<HotfixResData> ChangedEntries(const std::vector<HotfixResData>& server,
                                          const std::vector<HotfixResData>& local);

// A name that stays a plain file inside the platform folder: not empty, no "/" or "\",
// not "." or "..", no NUL.
bool IsSafeArchiveName(std::string_view name);

class VersionHandle {
 public:
  // Stamps content/StreamingAssets/Version.txt with the version and project name.
  static void SaveVersion(int32_t version, const std::string& package);
  // The same for any file; false with a message on failure. The folder and file are made
  // when missing; an existing file keeps its other lines.
  static bool SaveVersionFile(const std::string& file, int32_t version, const std::string& package,
                              std::string& message);
  // The new text of a manifest whose current text (without the mark) is old: every
  // occurrence of its first line (the text before the first carriage return) becomes the
  // JSON of the stamp; an empty text becomes the JSON alone.
  static std::string StampedVersionText(const std::string& old, int32_t version, const std::string& package);
};

class MD5Manager {
 public:
  // The digest of a file as 32 lowercase hexadecimal digits; "" (and an error line) when
  // it cannot be read.
  static std::string BuildFileMd5(const std::string& filePath);
  // Bytes as lowercase hexadecimal digits, two a byte.
  static std::string FormatMD5(std::string_view data);
};

}  // namespace Hotfix
