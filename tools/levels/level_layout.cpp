/*
 * Turns hand-written layout JSON into Layout records, and a layout plus balloon positions into map
 * template text. ReadLayouts checks each map through ReadVec2 and ReadBoxes and stops at the first
 * bad one, so a caller gets the whole list or an empty one with a message. MapJson builds its text
 * directly through Num, Triple and Boxes, and WriteMap stores it under the map's number. Layouts
 * count maps from 1 while Thresholds takes an index from 0, hence the subtraction in MapJson.
 */
#include "tools/levels/level_layout.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/play/star_level.h"
#include "tools/levels/level_curve.h"

namespace quillo::levels {
using engine::Vec2;
using nlohmann::json;

float Box::Distance(Vec2 p) const {
  // Into the box's own axes, then the usual distance to an axis-aligned box.
  float a = -degrees * engine::kDeg2Rad, c = std::cos(a), s = std::sin(a);
  Vec2 d = p - centre;
  // Turning by minus the box's degrees undoes its rotation. For a 2 by 1 box at the origin turned
  // 90 degrees, the point (0, 3) becomes (3, 0) here, which is 2 beyond the half width of 1.
  Vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
  // The clamp at 0 drops an axis on which the point lies within the box, so beside a face one term
  // counts and near a corner both do.
  float dx = std::max(std::fabs(local.x) - size.x / 2, 0.0f), dy = std::max(std::fabs(local.y) - size.y / 2, 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

namespace {
// Writes out after all the checks have passed, so a failed read leaves the caller's value as it
// was.
bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = Vec2(j[0].get<float>(), j[1].get<float>());
  return true;
}

// Appends as it goes: boxes ahead of a bad one stay in out when this returns false, and
// ReadLayouts then drops the whole layout.
bool ReadBoxes(const json& j, std::vector<Box>& out) {
  if (!j.is_array()) return false;
  for (const json& b : j) {
    if (!b.is_array() || b.size() != 5) return false;
    for (const json& v : b)
      if (!v.is_number()) return false;
    out.push_back({{b[0].get<float>(), b[1].get<float>()}, {b[2].get<float>(), b[3].get<float>()}, b[4].get<float>()});
  }
  return true;
}

std::string Num(float v) {
  std::ostringstream o;
  // Anything that would round to zero is made plain 0, since a tiny negative would otherwise come
  // out as "-0". The trimming below turns 1.500 into "1.5" and 100.000 into "100": the decimal
  // point stops it before the whole digits.
  o << std::fixed << std::setprecision(3) << (std::fabs(v) < 5e-4f ? 0.0f : v);
  std::string s = o.str();
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Triple(float x, float y, float z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

// The caller owns first, so several lists can fill one JSON array with commas in the right places
// even when some are empty. The number in the name restarts at 0 for each list.
void Boxes(std::ostringstream& o, const std::vector<Box>& boxes, const char* prefab, const char* name, bool& first) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    o << (first ? "" : ",\n") << "        {\"include\": \"" << prefab << "\", \"name\": \"" << name << " (" << i
      << ")\", \"position\": " << Triple(b.centre.x, b.centre.y, 0) << ", \"rotation\": " << Triple(0, 0, b.degrees)
      << ", \"scale\": " << Triple(b.size.x, b.size.y, 1) << "}";
    first = false;
  }
}
}  // namespace

std::vector<Layout> ReadLayouts(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return {};
  }
  // The last two arguments make a syntax error give a discarded value instead of an exception, and
  // let the file hold comments.
  json doc = json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.contains("maps") || !doc["maps"].is_array()) {
    error = file.string() + ": expected { \"maps\": [...] }";
    return {};
  }
  std::vector<Layout> out;
  for (const json& m : doc["maps"]) {
    Layout l;
    std::string where = file.string() + ": map " + (m.contains("map") ? m["map"].dump() : "?");
    // Looking up an absent key in a const json is undefined, so contains has to come before each
    // lookup here and below.
    if (!m.contains("map") || !m["map"].is_number_integer() || !m.contains("saw") || !ReadVec2(m["saw"], l.saw) ||
        !m.contains("pull") || !ReadVec2(m["pull"], l.launch.pull)) {
      error = where + ": needs map, saw and pull";
      return {};
    }
    l.map = m["map"].get<int>();
    if (m.contains("camera") && !ReadVec2(m["camera"], l.camera)) {
      error = where + ": camera is [x, y]";
      return {};
    }
    if (m.contains("sawScale")) l.sawScale = m["sawScale"].get<float>();
    if (m.contains("longPress")) l.launch.longPress = m["longPress"].get<float>();
    // A later map names the idea its three stars need ("needs"); it is checked as a taught one.
    for (const char* key : {"teaches", "needs"}) {
      if (!m.contains(key)) continue;
      std::optional<unsigned> mechanic = m[key].is_string() ? MechanicByName(m[key].get<std::string>()) : std::nullopt;
      if (!mechanic) {
        error = where + ": " + key + " is one of throw, wall, velocity, wind, longPress";
        return {};
      }
      // Both keys land in the same field; when a map has both, "needs" is read last and wins.
      l.teaches = *mechanic;
    }
    if (m.contains("spacing")) l.spacing = m["spacing"].get<float>();
    // Pairs each key with the list it fills; an absent key leaves that list empty.
    for (auto [key, list] : {std::pair{"walls", &l.walls}, std::pair{"wind", &l.wind}, std::pair{"velocity", &l.velocity}}) {
      if (m.contains(key) && !ReadBoxes(m[key], *list)) {
        error = where + ": " + key + " holds [x, y, width, height, degrees] boxes";
        return {};
      }
    }
    out.push_back(std::move(l));
  }
  return out;
}

// The text opens with // lines, so whatever parses it must accept comments.
std::string MapJson(const Layout& l, const std::vector<Vec2>& balloons) {
  std::ostringstream o;
  std::vector<int> t = Thresholds(l.map - 1);
  o << "// Map" << l.map << ": written by quillo-levels --design from content/Levels/layouts.json.\n"
    << "// " << balloons.size() << " balloons; stars at " << t[0] << ", " << t[1] << " and at least " << t[2]
    << " popped.\n{\n  \"name\": \"Map" << l.map << "\",\n  \"children\": [\n"
    << "    {\"name\": \"SawTooth\", \"position\": " << Triple(l.saw.x, l.saw.y, 0)
    << ", \"scale\": " << Triple(l.sawScale, l.sawScale, l.sawScale) << "},\n"
    << "    {\"name\": \"Camera\", \"position\": " << Triple(l.camera.x, l.camera.y, -10) << "},\n"
    << "    {\n      \"name\": \"Walls\",\n      \"children\": [\n";
  bool first = true;
  Boxes(o, l.walls, "Prefab/Wall", "Wall", first);
  o << "\n      ]\n    },\n    {\n      \"name\": \"Zones\",\n      \"children\": [\n";
  // A new array starts, so the comma state starts over; wind and velocity then share it because
  // both go into the one Zones list.
  first = true;
  Boxes(o, l.wind, "Prefab/WindZone", "Wind", first);
  Boxes(o, l.velocity, "Prefab/VelocityZone", "Velocity", first);
  o << "\n      ]\n    },\n    {\n      \"name\": \"SphereGroup\",\n      \"children\": [\n";
  for (size_t i = 0; i < balloons.size(); ++i)
    o << (i ? ",\n" : "") << "        {\"include\": \"Prefab/Balloon\", \"name\": \"Balloon (" << i
      << ")\", \"position\": " << Triple(balloons[i].x, balloons[i].y, 0) << "}";
  o << "\n      ]\n    }\n  ]\n}\n";
  return o.str();
}

bool WriteMap(const std::filesystem::path& content, const Layout& layout, const std::vector<Vec2>& balloons) {
  std::filesystem::path file = content / "Resources" / "Map" / ("Map" + std::to_string(layout.map) + ".json");
  // Replaces an existing file but creates no folders: without the Map folder the stream fails to
  // open and the result is false.
  std::ofstream out(file);
  out << MapJson(layout, balloons);
  return static_cast<bool>(out);
}

std::vector<int> Thresholds(int mapIndex) {
  std::vector<int> t;
  proQuillo::StarLevelInfo::GetStarLevelInfo(mapIndex, t);
  // Keeps the result at exactly three entries, which MapJson indexes without checking.
  if (t.size() != 3) t = {0, 0, 0};
  return t;
}

}  // namespace quillo::levels
