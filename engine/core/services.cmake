# The core services: settings store, application paths, random numbers.
# engine/core/CMakeLists.txt includes this file, adds QUILLO_CORE_SERVICE_SOURCES to
# quillo_core and links the libraries in QUILLO_CORE_SERVICE_DEPS. app_paths.cpp reads the
# configured content folder from QUILLO_DEFAULT_CONTENT_DIR as its fallback content root.
set(QUILLO_CORE_SERVICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp)
set(QUILLO_CORE_SERVICE_DEPS SQLite::SQLite3)
