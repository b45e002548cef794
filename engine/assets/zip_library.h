#pragma once
// libzip, loaded with dlopen when the first archive is read or written instead of at process
// start: it and what it pulls in (libcrypto, bzip2) cost about 1 ms of every start, and most
// starts open no archive before the first frame. Only the functions the archive code calls are
// bound, without their "zip_" prefix; libzip's header gives their types.
#include <zip.h>

#include <string>

namespace engine::assets_detail {

struct ZipLibrary {
  decltype(&::zip_error_init) error_init;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_error_strerror) error_strerror;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_get_error) get_error;
  decltype(&::zip_file_get_error) file_get_error;
  decltype(&::zip_source_buffer_create) source_buffer_create;
  decltype(&::zip_source_buffer) source_buffer;
  decltype(&::zip_source_keep) source_keep;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_source_open) source_open;
  decltype(&::zip_source_close) source_close;
  decltype(&::zip_source_read) source_read;
  decltype(&::zip_source_seek) source_seek;
  decltype(&::zip_source_tell) source_tell;
  decltype(&::zip_open_from_source) open_from_source;
  decltype(&::zip_close) close;
  decltype(&::zip_discard) discard;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_fopen_index) fopen_index;
  decltype(&::zip_fread) fread;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_file_add) file_add;
  decltype(&::zip_set_file_compression) set_file_compression;
  decltype(&::zip_file_set_dostime) file_set_dostime;
  decltype(&::zip_file_set_external_attributes) file_set_external_attributes;
};

// The library, loaded once per process (thread-safe); null if libzip or one of its functions is
// missing, with the reason in `error` (logged once). The library stays loaded.
const ZipLibrary* LoadZip(std::string* error = nullptr);

// The loaded library; only once LoadZip has succeeded.
inline const ZipLibrary& Zip() { return *LoadZip(); }

}  // namespace engine::assets_detail
