# Puts the example scripts into <prefix>/Resources/scripts. A script that is there already may be
# the player's own, and stays.
get_filename_component(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
file(GLOB examples ${CMAKE_CURRENT_LIST_DIR}/../examples/scripts/*.lua)
foreach(example IN LISTS examples)
  get_filename_component(name ${example} NAME)
  if(NOT EXISTS ${prefix}/Resources/scripts/${name})
    file(COPY ${example} DESTINATION ${prefix}/Resources/scripts)
  endif()
endforeach()
