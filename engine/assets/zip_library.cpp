/*
 * Fills the table of libzip function pointers that the archive code calls through Zip(). LoadZip
 * hands its binding function to LoadLibraryOnce, together with the library's file name and the
 * label "Archive".
 */
#include "engine/assets/zip_library.h"

#include "engine/core/shared_library.h"

namespace engine::assets_detail {

// Puts the prefix back for the lookup: fread binds the symbol "zip_fread" to z.fread. A function
// added to ZipLibrary needs a line below as well, or its pointer is never bound.
#define QUILLO_BIND(name) library.Bind("zip_" #name, z.name)

const ZipLibrary* LoadZip(std::string* error) {
  auto bind = [](SharedLibrary& library, ZipLibrary& z) {
    QUILLO_BIND(error_init);
    QUILLO_BIND(error_fini);
    QUILLO_BIND(error_strerror);
    QUILLO_BIND(strerror);
    QUILLO_BIND(get_error);
    QUILLO_BIND(file_get_error);
    QUILLO_BIND(source_buffer_create);
    QUILLO_BIND(source_buffer);
    QUILLO_BIND(source_keep);
    QUILLO_BIND(source_free);
    QUILLO_BIND(source_open);
    QUILLO_BIND(source_close);
    QUILLO_BIND(source_read);
    QUILLO_BIND(source_seek);
    QUILLO_BIND(source_tell);
    QUILLO_BIND(open_from_source);
    QUILLO_BIND(close);
    QUILLO_BIND(discard);
    QUILLO_BIND(get_num_entries);
    QUILLO_BIND(stat_index);
    QUILLO_BIND(fopen_index);
    QUILLO_BIND(fread);
    QUILLO_BIND(fclose);
    QUILLO_BIND(file_add);
    QUILLO_BIND(set_file_compression);
    QUILLO_BIND(file_set_dostime);
    QUILLO_BIND(file_set_external_attributes);
  };
  return LoadLibraryOnce<ZipLibrary>("libzip.so.4", "Archive", bind, error);
}

#undef QUILLO_BIND

}  // namespace engine::assets_detail
