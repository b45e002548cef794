/*
 * Turns argv into an Options value with CLI11. Each flag is bound to a field of one local Options,
 * so a field keeps its default when its flag is absent, and validators refuse bad text during the
 * parse. A check across two flags follows, and an empty result tells main to return exitCode
 * without starting the game.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "network/online_config.h"

#ifndef QUILLO_VERSION
#define QUILLO_VERSION "0.0.0"
#endif

namespace quillo {

namespace {
// A count of frames or levels: a whole number from 0 up, with a message a person can read
// (the library's own range check prints the largest double in full).
const CLI::Validator kCount(
    [](std::string& text) -> std::string {
      // Digits alone pass, so a sign is refused: --frames -1 fails here, and the negative default
      // that means "until closed" stands only when the flag is left out.
      bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
      if (!digits) return "wants a whole number, 0 or more (got '" + text + "')";
      // Eighteen digits fit an int64_t, whose largest value has nineteen, so the later conversion
      // to frames cannot overflow.
      if (text.size() > 18) return "is too large (at most 18 digits)";
      return {};
    },
    "N >= 0");
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App app{"Quillo: pull the saw back, let it fly, pop the balloons.", "quillo"};
  app.set_version_flag("--version", std::string("quillo ") + QUILLO_VERSION);
  app.add_flag("--headless", o.headless, "Run without a window or audio device, with a fixed frame time");
  app.add_option("--data-dir", o.dataDir, "Folder for saved progress, settings and logs")->type_name("DIR");
  app.add_option("--frames", o.frames, "Run N frames, then quit")->type_name("N")->check(kCount);
  app.add_option("--seed", o.seed, "Seed every random draw")->type_name("N");
  app.add_option("--scene", o.scene, "Scene to start")->type_name("NAME");
  app.add_option("--screenshot", o.screenshot, "Write what the window shows after the last frame as PNG")
      ->type_name("FILE.png");
  app.add_option("--show", o.show, "Show this panel before the screenshot")->type_name("PANEL");
  // The range check is needed on top of kCount because autoplay is an int: 99999999999 has few
  // enough digits for kCount but would not fit.
  app.add_option("--autoplay", o.autoplay, "Play N levels by themselves")->type_name("N")->check(kCount)->check(CLI::Range(0, 1000000));
  // No default is set here, since RunGame picks one from the other flags: download for headless,
  // autoplay or show runs, otherwise ask.
  app.add_option("--update", o.update, "Answer the update screens: ask (the player decides; the default with a window), download (the default headless) or skip")
      ->type_name("ask|download|skip")
      ->check(CLI::IsMember({"ask", "download", "skip"}));
  app.add_option("--content-server", o.contentServer, "Content server base URL (default: the data folder's update.json, else the shipped release)")
      ->type_name("URL");
  app.add_option("--host", o.host, "The phone host the game talks to: desktop (ads, toasts and pages on screen), "
                 "jni (the Java host in a JVM) or none (log lines only)")
      ->check(CLI::IsMember({"desktop", "jni", "none"}));
  app.add_flag("--crash-reports", o.crashReports, "List the queued crash reports, with file and line of each frame, and quit");
  app.add_option("--scripts", o.scriptsDir, "Run the Lua scripts of this folder (read at start)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--rankings-server", o.rankingsServer, "Rankings server to use (http:// or https://)")
      ->type_name("URL")
      ->check([](const std::string& url) {
        // CLI11 takes an empty string from a check as acceptance and other text as the error to
        // show.
        return Network::ServerUrl(url) ? std::string() : "not an http:// or https:// URL: " + url;
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive as parse errors too; exit prints the fitting text and
    // returns 0 for them, non-zero for real errors.
    exitCode = app.exit(e);
    return std::nullopt;
  }
  if (o.screenshot && o.headless) {
    std::cerr << "quillo: --screenshot needs a window; drop --headless (under Xvfb when there is no display)\n";
    exitCode = 2;
    return std::nullopt;
  }
  exitCode = 0;
  return o;
}

}  // namespace quillo
