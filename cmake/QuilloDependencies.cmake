# Every dependency is a Debian package (scripts/setup.sh installs them); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
# The host bridge's JVM: FindJNI looks under JAVA_HOME, which we take from the javac on the
# path when it is not set (Debian keeps the JDKs under /usr/lib/jvm without a default link).
find_package(Java 17 REQUIRED COMPONENTS Development)
if(NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _quillo_javac)
  cmake_path(GET _quillo_javac PARENT_PATH _quillo_java_bin)
  cmake_path(GET _quillo_java_bin PARENT_PATH _quillo_java_home)
  set(ENV{JAVA_HOME} "${_quillo_java_home}")
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)

# stb ships headers only, under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(quillo_stb INTERFACE)
target_include_directories(quillo_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# cpp-httplib: tests and benchmarks use it for loopback servers. Debian ships it as a compiled
# library whose header only declares; link PkgConfig::HTTPLIB, which also carries the defines
# (OpenSSL, zlib, brotli) the library was built with, so the class layouts agree.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(quillo_bullet INTERFACE)
target_include_directories(quillo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(quillo_bullet INTERFACE ${BULLET_LIBRARIES})
