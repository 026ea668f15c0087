add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlapping copies inside std::string's operator+ that cannot happen (bug 105329).
  add_compile_options(-Wno-restrict)
endif()

if(OSTREL_SANITIZE)
  # The vptr check probes memory through a pipe, so it reports false faults once the process is
  # out of descriptors, which a test brings about on purpose.
  add_compile_options(-g1 -fno-omit-frame-pointer -fno-sanitize-recover=all
                      -fsanitize=${OSTREL_SANITIZE} -fno-sanitize=vptr)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${OSTREL_SANITIZE})
endif()

if(OSTREL_FUZZ)
  # Coverage for the fuzzer in every library; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/ignorelist.txt)
endif()
