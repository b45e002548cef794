// quillo-levels: plays the game's maps headless through the real game to prove them winnable.
//   --check [--maps A-B]      search throws on every map (or maps A to B) and print the shares
//                             that win one and three stars against the difficulty curve; exit 1
//                             when a map has no three-star throw that holds for 5 of 5 seeds, a
//                             throw that leaves the saw stuck, a balloon a player cannot see
//                             (off screen or under the in-level panel), a saw a player cannot
//                             see or grab at rest or pulled down, or misses the curve
//   --check --designed-only   replay only each map's designed throw (fast; no curve)
//   --play MAP --pull X,Y [--long-press T] [--seed S]
//                             replay one throw and print the star level and the pops
//   --design [--map N]        lay the balloons of maps from content/Levels/layouts.json to the
//                             curve, and check each map laid
#include <CLI/CLI.hpp>
#include <filesystem>

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>

#include "tools/levels/level_check.h"
#include "tools/levels/level_design.h"
#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"
#include "tools/levels/level_view.h"

using namespace quillo::levels;

namespace {
bool ParsePull(const std::string& text, engine::Vec2& out) {
  std::istringstream in(text);
  char comma = 0;
  return static_cast<bool>(in >> out.x >> comma >> out.y) && comma == ',';
}

std::map<int, Layout> LayoutsByMap(const std::string& file) {
  std::string error;
  std::map<int, Layout> byMap;
  for (Layout& l : ReadLayouts(file, error)) byMap[l.map] = l;
  if (!error.empty()) std::cerr << "quillo-levels: " << error << "\n";
  return byMap;
}

// "A-B" or "N": the maps, 1..28.
bool ParseMaps(const std::string& text, int& first, int& last) {
  std::istringstream in(text);
  char dash = 0;
  if (!(in >> first)) return false;
  last = first;
  if (in >> dash && (dash != '-' || !(in >> last))) return false;
  return first >= 1 && last <= 28 && first <= last && in.eof();
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays the game's maps headless to prove each can be won with three stars"};
  bool check = false, designedOnly = false, design = false, trace = false;
  int play = 0, onlyMap = 0;
  unsigned seed = kSeeds[0];
  std::string pullText, content = DefaultContent().string(), layouts, mapsText;
  std::optional<float> longPress;
  app.add_flag("--check", check, "Search throws on every map, print how many win one and three stars, check three stars hold over 5 seeds");
  app.add_flag("--designed-only", designedOnly, "With --check: replay only each map's designed throw");
  app.add_option("--play", play, "Replay one throw on this map (1..28)")->check(CLI::Range(1, 28));
  app.add_option("--pull", pullText, "Where the saw is dragged to, world units from rest: X,Y");
  app.add_option("--long-press", longPress, "Seconds after the release at which a long press acts");
  app.add_flag("--trace", trace, "With --play: print the saw's position every frame");
  app.add_option("--seed", seed, "Seed of the bounce turns for --play");
  app.add_flag("--design", design, "Lay the balloons of each layout to the difficulty curve, write the maps and check each");
  app.add_option("--map", onlyMap, "With --design or --check: only this map")->check(CLI::Range(1, 28));
  app.add_option("--maps", mapsText, "With --check: only maps A to B (A-B); the one-in-ten rule counts these maps");
  app.add_option("--content", content, "Content folder (holds Resources/ and Scenes/)");
  app.add_option("--layouts", layouts, "Layouts file for --design and the designed throws (default: Levels/layouts.json in the content folder)");
  CLI11_PARSE(app, argc, argv);
  if (check + design + (play > 0) != 1) {
    std::cerr << "quillo-levels: give exactly one of --check, --play or --design\n" << app.help();
    return 2;
  }

  int firstMap = 1, lastMap = 28;
  if (onlyMap) firstMap = lastMap = onlyMap;
  if (!mapsText.empty() && !ParseMaps(mapsText, firstMap, lastMap)) {
    std::cerr << "quillo-levels: --maps wants A-B with 1 <= A <= B <= 28\n";
    return 2;
  }
  if (layouts.empty()) layouts = (std::filesystem::path(content) / "Levels" / "layouts.json").string();

  LevelRunner runner({.content = content});
  if (!runner.Ok()) {
    std::cerr << "quillo-levels: the main scene did not start from " << content << "\n";
    return 1;
  }
  std::map<int, Layout> byMap = LayoutsByMap(layouts);

  if (play > 0) {
    Launch launch{{}, longPress};
    if (!ParsePull(pullText, launch.pull)) {
      std::cerr << "quillo-levels: --pull wants X,Y\n";
      return 2;
    }
    runner.SetRecordPath(true);
    LaunchResult r = runner.Play(play - 1, launch, seed);
    std::vector<int> t = Thresholds(play - 1);
    std::printf("Map%d seed %u: %s after %.2f s, stars %d, pops %d of %d (thresholds %d/%d/%d)\n", play, seed,
                LevelEndName(r.end), r.seconds, r.end == LevelEnd::ThreeStars ? 3 : std::max(r.stars, 0), r.pops,
                r.balloons, t[0], t[1], t[2]);
    if (auto it = byMap.find(play); it != byMap.end()) std::printf("  used: %s\n", MechanicsText(MechanicsUsed(it->second, r)).c_str());
    if (trace)
      for (size_t i = 0; i < r.path.size(); ++i)
        std::printf("  frame %3zu (%.3f, %.3f)\n", i, r.path[i].x, r.path[i].y);
    for (size_t i = 0; i < r.popFrames.size(); ++i) {
      engine::Vec3 p = r.path[r.popFrames[i]];
      std::printf("  pop %2zu at %.2f s near (%.2f, %.2f)\n", i + 1, (r.popFrames[i] + 1) / 60.0, p.x, p.y);
    }
    return 0;
  }

  if (design) {
    int failed = 0;
    for (auto& [map, layout] : byMap) {
      if (onlyMap && map != onlyMap) continue;
      DesignReport rep = DesignMap(runner, content, layout);
      std::printf("Map%-2d %s%s\n", map, rep.ok ? "" : "FAILED: ", rep.message.c_str());
      std::fflush(stdout);
      if (!rep.ok) ++failed;
    }
    return failed ? 1 : 0;
  }

  CheckOptions options;
  options.fullSearch = !designedOnly;
  int failed = 0;
  std::vector<MapShares> shares;
  for (int map = firstMap; map <= lastMap; ++map) {
    const Layout* layout = nullptr;
    std::optional<Launch> designed;
    if (auto it = byMap.find(map); it != byMap.end()) {
      layout = &it->second;
      designed = layout->launch;
    }
    MapCheck c = CheckMap(runner, map - 1, designed, options, layout);
    std::vector<HiddenBalloon> hidden = HiddenBalloons(runner, map - 1);
    std::vector<HiddenSawSpot> hiddenSaw = HiddenSaw(runner, map - 1);
    std::vector<std::string> curve = designedOnly ? std::vector<std::string>{} : CurveFaults(c.Shares());
    std::string curveText;
    for (const std::string& f : curve) curveText += "\n  CURVE: " + f;
    std::printf("%s%s%s%s\n%s%s", FormatCheck(c).c_str(), hidden.empty() ? "" : "  HIDDEN BALLOONS",
                hiddenSaw.empty() ? "" : "  HIDDEN SAW", curveText.c_str(), FormatHidden(hidden).c_str(),
                FormatHidden(hiddenSaw).c_str());
    std::fflush(stdout);
    shares.push_back(c.Shares());
    if (!c.Passes() || !hidden.empty() || !hiddenSaw.empty() || !curve.empty()) ++failed;
  }
  const int maps = lastMap - firstMap + 1;
  std::string low = designedOnly ? "" : LowShareFault(shares);
  if (!low.empty()) std::printf("CURVE: %s\n", low.c_str());
  std::printf("%d of %d maps pass%s\n", maps - failed, maps, low.empty() ? "" : "; the curve fails");
  return failed || !low.empty() ? 1 : 0;
}
