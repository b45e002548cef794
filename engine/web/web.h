#pragma once
// engine/web: requests on the frame loop.
//
// FEATURES
//   WebRequest: GET, POST with a raw body and headers, form-encoded POST, any other method;
//   the body as bytes or text; fetch as an image (decoded to RGBA pixels)
//   http:// and https:// (certificates verified against the system's authorities),
//   file:// URLs (also "file:////data/..." and "file://localhost/...") and plain paths
//   WebServer: polls every request in flight once per frame (libcurl multi, no threads of
//   our own); any number in flight; a request completes on a later frame than it was sent
//   The outcome kept apart: done, connection-level failure, HTTP error status (>= 400),
//   status code, error text, body
//   Limits: a connect time-out and a stall time-out (no bytes either way), generous defaults
//   A request tied to an owning component ends without calling back once it is destroyed
//   Routines wait with `co_await request->Wait();`
//   A body sink: a successful answer's body handed on piece by piece as it arrives
//   (a large download written as it comes) instead of held in memory
//   engine/web/content_fetch.h: FetchText / FetchBytes / FetchToSink, routines for manifest
//   text and file bytes (the update's and the main scene's content fetches)
//   engine/web/web_texture.h: WebTexture(request) makes an engine::Texture of an image fetch
//   (header-only; link quillo_render where it is used)
//
//   auto r = engine::WebRequest::Get("https://example.org/Version.txt");
//   r->SetOwner(this);
//   r->Send();
//   co_await r->Wait();
//   if (!r->IsConnectionError() && !r->IsHttpError()) Use(r->Text());
//
// DEPENDENCIES
//   engine/core (servers, routines, weak handles, log), stb_image; libcurl (libcurl.so.4),
//   loaded with dlopen at the first network request (engine/web/curl_library.h)
#include "engine/web/content_fetch.h"
#include "engine/web/web_request.h"
#include "engine/web/web_server.h"
