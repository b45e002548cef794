# Build options and warning flags shared by every target.
option(QUILLO_BUILD_TESTS "Build the unit and end-to-end tests" ON)
option(QUILLO_BUILD_BENCH "Build the benchmarks" ON)
option(QUILLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLO_WERROR "Treat warnings as errors" OFF)

add_library(quillo_warnings INTERFACE)
target_compile_options(quillo_warnings INTERFACE -Wall -Wextra)
if(QUILLO_WERROR)
  target_compile_options(quillo_warnings INTERFACE -Werror)
endif()

# The sanitizers' options every test runs with in a sanitized build, so that CTest applies
# the leak suppressions itself however it is started (quillo_test_environment adds them).
set(QUILLO_SANITIZER_ENVIRONMENT "")
if(QUILLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  list(APPEND QUILLO_SANITIZER_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
