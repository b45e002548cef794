#pragma once
// network: the game's online services.
//
// FEATURES
//   NetMono: the scene component that sends the clients' requests (GET, JSON POST, form
//   POST) on the engine's web requests and hands the answer text to a callback; a request
//   that fails is reported to its caller; bodies and answers are bounded in size and time
//   RankingsSingleton: login by source id (a generated alias until the host gives an
//   account id), rank lists with the player's own rank, score and profile upload
//   WeChatSingleton: bonus profile, signed payout, deletion of a pending payout
//
// CONFIGURED WITH
//   OnlineConfig: the rankings and bonus base URLs and the signing phrase, read from
//   "online.json" in the data folder (the --rankings-server flag overrides the URL). With
//   no URL the clients stay offline and every request fails at once, reported.
//
// DEPENDENCIES
//   engine/core (components, routines, log, settings store), engine/json (records),
//   engine/web (requests), engine/assets (MD5)
#include "network/net_mono.h"
#include "network/online_config.h"
#include "network/rankings_singleton.h"
#include "network/wechat_singleton.h"
