#pragma once
// Builds one archive per folder of a bundle source (content/Bundles/<Name>/) into
// <out>/<platform folder>/<Name>.assetbundle, and writes <out>/ResInfoJson.txt listing each
// archive's name, MD5 and size in bytes, and <out>/Version.txt with the given version.
//
// The main object of <Name> is the template <Name>.json at the folder's top, unless the
// folder has its own index.json naming another. Every .json file must parse as JSON.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"

#include "hotfix/manifest.h"

namespace quillo::bundle {

using Hotfix::ResData;

struct BuildOptions {
  std::string source;                                // holds one folder per archive
  std::string out;                                   // the packaged or server root
  engine::Platform platform = engine::Platform::Linux;
  int32_t version = 1;
  std::string project = "Quillo";
};

struct BuildResult {
  bool ok = false;
  std::vector<ResData> archives;  // by name
  std::vector<std::string> errors;
};

BuildResult Build(const BuildOptions& options);

}  // namespace quillo::bundle
