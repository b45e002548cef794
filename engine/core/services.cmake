# The core services: settings store, application paths, random numbers.
# engine/core/CMakeLists.txt includes this file and adds QUILLO_CORE_SERVICE_SOURCES to
# quillo_core; the libraries they need are in QUILLO_CORE_SERVICE_DEPS.
set(QUILLO_CORE_SERVICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp)
set(QUILLO_CORE_SERVICE_DEPS SQLite::SQLite3)

# The content folder the build was configured with is the fallback content root.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp PROPERTIES
  COMPILE_DEFINITIONS "QUILLO_DEFAULT_CONTENT_DIR=\"${QUILLO_CONTENT_DIR}\"")

# Tests link the services through quillo_core once it has included this file.
set_property(GLOBAL PROPERTY QUILLO_CORE_HAS_SERVICES TRUE)

