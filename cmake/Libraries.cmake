# Everything comes from the system; tools/packages.txt names the Debian packages.
find_package(Threads REQUIRED)
find_package(BZip2 REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmpxx)
pkg_check_modules(RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
# The C++ build of Lua: its errors are exceptions, so they run our destructors on the way out.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
