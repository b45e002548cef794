#pragma once
// engine/assets: resource archives (zip files of templates and the assets they use) and the
// digests that identify archive files.
//
// FEATURES
//   Archive: opened from a file or from bytes in memory; one main object named by the
//   archive's index ("index.json": {"main": "<template path>"}); templates inside resolve
//   their includes inside the same archive; load the main object or a named object of a
//   given kind (template object, texture, text, bytes); copy it into a scene like a resource
//   Bytes that are no archive (empty, truncated, random, corrupt, no main object) fail with
//   a reason; entry paths that would leave the archive ("../x", "/x", "C:\x") are refused
//   ArchiveWriter: deterministic zips (sorted entries, fixed time stamps, fixed attributes),
//   so the same input always gives the same bytes and the same digest
//   Md5Hex / FileMd5Hex: 32 lowercase hexadecimal digits
//   engine/assets/archive_texture.h: LoadArchiveTexture decodes a texture entry into an
//   engine::Texture (header-only; link quillo_render where it is used)
//
//   auto archive = engine::Archive::FromBytes(request->Body(), url);
//   if (archive) scene.Instantiate(*archive->LoadMain(engine.GetTemplates()), pos, rot, parent);
//
// DEPENDENCIES
//   engine/core (templates, scenes, log), libzip, OpenSSL's libcrypto (EVP digests); both
//   loaded with dlopen on first use (zip_library.h, md5.cpp)
#include "engine/assets/archive.h"
#include "engine/assets/archive_writer.h"
#include "engine/assets/md5.h"
