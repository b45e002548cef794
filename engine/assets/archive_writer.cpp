/*
 * Collects archive entries in memory under normalized paths, then has libzip build the zip in a
 * memory buffer and copies that buffer out as a string. SetMain stores its index through Add, and
 * WriteFile gets its bytes from ToBytes, so path checks and zip building each have one home.
 * Building leaves the entries in place, so more can be added and the zip built again.
 */
#include "engine/assets/archive_writer.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/archive.h"
#include "engine/assets/zip_library.h"
#include "engine/core/log.h"

namespace engine {

using assets_detail::Zip;

namespace {
// 2000-01-01 00:00:00 in MS-DOS form, given as such so the local time zone plays no part.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kFileMode = 0100644;  // regular file, rw-r--r--
}  // namespace

// Duplicates are judged after normalizing: "a//b" and "a/b" are one entry, and the first keeps its
// bytes.
bool ArchiveWriter::Add(const std::string& path, std::string bytes) {
  std::optional<std::string> p = NormalizeArchivePath(path);
  if (!p) {
    Log::Error("Archive entry '" + path + "' refused: the path leaves the archive");
    return false;
  }
  if (!entries_.emplace(*p, std::move(bytes)).second) {
    Log::Error("Archive entry '" + *p + "' added twice");
    return false;
  }
  return true;
}

// Add refuses duplicates, so an index already present is dropped first; a later call thus replaces
// the main object.
bool ArchiveWriter::SetMain(const std::string& templatePath) {
  entries_.erase(std::string(kArchiveIndexEntry));
  return Add(std::string(kArchiveIndexEntry), nlohmann::json{{"main", templatePath}}.dump());
}

std::optional<std::string> ArchiveWriter::ToBytes() const {
  std::string missing;
  if (!assets_detail::LoadZip(&missing)) {
    Log::Error("Archive could not be written: " + missing);
    return std::nullopt;
  }
  zip_error_t zerr;
  Zip().error_init(&zerr);
  zip_source_t* out = Zip().source_buffer_create(nullptr, 0, 0, &zerr);
  // The reason is a string of its own, so it outlives the libzip error it was read from.
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    Log::Error("Archive could not be written: " + why);
    Zip().error_fini(&zerr);
    if (out) Zip().source_free(out);
    return std::nullopt;
  };
  if (!out) return fail(Zip().error_strerror(&zerr));
  Zip().source_keep(out);  // read it back after zip_close
  zip_t* zip = Zip().open_from_source(out, ZIP_TRUNCATE, &zerr);
  // A failed open takes over no reference, so two are still held: one is dropped here, the other
  // in fail.
  if (!zip) {
    Zip().source_free(out);  // the keep above
    return fail(Zip().error_strerror(&zerr));
  }
  for (const auto& [path, bytes] : entries_) {
    // The last argument, 0, leaves the bytes owned by entries_; libzip reads them during close, so
    // they must stay put until then.
    zip_source_t* data = Zip().source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_int64_t index = data ? Zip().file_add(zip, path.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    // file_add takes ownership of the data source on success; after a failure it is still ours to
    // free.
    if (index < 0) {
      if (data) Zip().source_free(data);
      std::string why = path + ": " + Zip().strerror(zip);
      Zip().discard(zip);
      return fail(why);
    }
    auto i = static_cast<zip_uint64_t>(index);
    Zip().set_file_compression(zip, i, ZIP_CM_DEFLATE, 9);
    Zip().file_set_dostime(zip, i, kDosTime, kDosDate, 0);
    Zip().file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kFileMode << 16);
  }
  // A failed close leaves zip open, so it is discarded, after its error text has been copied.
  if (Zip().close(zip) != 0) {
    std::string why = Zip().strerror(zip);
    Zip().discard(zip);
    return fail(why);
  }
  std::string result;
  if (Zip().source_open(out) == 0) {
    Zip().source_seek(out, 0, SEEK_END);
    zip_int64_t size = Zip().source_tell(out);
    Zip().source_seek(out, 0, SEEK_SET);
    if (size > 0) {
      result.resize(static_cast<size_t>(size));
      if (Zip().source_read(out, result.data(), result.size()) != size) result.clear();
    }
    Zip().source_close(out);
  }
  Zip().source_free(out);
  Zip().error_fini(&zerr);
  if (result.empty()) {
    Log::Error("Archive could not be written: reading the built zip back failed");
    return std::nullopt;
  }
  return result;
}

bool ArchiveWriter::WriteFile(const std::string& path) const {
  std::optional<std::string> bytes = ToBytes();
  if (!bytes) return false;
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  file.close();
  // Checked after close, so a failed open, write or final flush all end here, as does a folder
  // that could not be created.
  if (!file) {
    Log::Error("Archive could not be written to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
