// quillo-bundle: builds the resource archives of content/Bundles/<Name>/ and the two
// manifests that the hot update compares.
//
//   quillo-bundle --version 3                     (into content/StreamingAssets, Linux)
//   quillo-bundle --platform Android --out /srv/content --version 4
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "tools/bundle/bundle_builder.h"

// Exits with 0 on success, 1 when the build fails and 2 for an unknown platform. Errors go to
// stderr, leaving stdout to the list of archives.
int main(int argc, char** argv) {
  CLI::App app{"Builds resource archives and their version and resource manifests"};
  quillo::bundle::BuildOptions options;
  // Set before the options are added, because capture_default_str takes the values of that moment
  // into the help text. Both paths are relative to the working directory.
  options.source = "content/Bundles";
  options.out = "content/StreamingAssets";
  std::string platform = "Linux";
  app.add_option("--source", options.source, "Folder holding one folder per archive")->capture_default_str();
  app.add_option("--out", options.out, "Root that receives the manifests and the platform folder")->capture_default_str();
  app.add_option("--platform", platform, "Android, IPhone, WindowsPlayer, OSXPlayer, Linux, ...")->capture_default_str();
  app.add_option("--version", options.version, "Content version written to Version.txt")->required();
  app.add_option("--project", options.project, "Project name written to Version.txt")->capture_default_str();
  // Returns from main by itself, for --help as well as for bad arguments or a missing --version.
  CLI11_PARSE(app, argc, argv);

  // Checks the name only. A known platform that has no folder passes here and is refused by Build,
  // with exit code 1.
  std::optional<engine::Platform> parsed = engine::ParsePlatform(platform);
  if (!parsed) {
    std::cerr << "quillo-bundle: unknown platform '" << platform << "'\n";
    return 2;
  }
  options.platform = *parsed;
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);

  quillo::bundle::BuildResult result = quillo::bundle::Build(options);
  // Printed before the result is tested, so all collected errors appear and not just the first.
  for (const std::string& error : result.errors) std::cerr << "quillo-bundle: " << error << "\n";
  if (!result.ok) return 1;
  for (const auto& a : result.archives) std::cout << a.Name << " " << a.Md5 << " " << a.Size << "\n";
  std::cout << result.archives.size() << " archive(s), version " << options.version << ", in " << options.out << "\n";
  return 0;
}
