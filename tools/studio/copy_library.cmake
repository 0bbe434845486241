# Copies a file of a JavaScript package into the site: a script's imports of the packages beside
# it (iobuffer, fflate) pointed at their copies there, its source map comment left out.
#   cmake -DFROM=node_modules/fast-png/lib/png_decoder.js -DTO=site/studio-lib/fast-png/png_decoder.js -P copy_library.cmake
file(READ ${FROM} text)
if(FROM MATCHES "\\.m?js$")
  get_filename_component(folder ${TO} DIRECTORY)
  string(REGEX MATCH "studio-lib(/.*)?$" inside ${folder})
  string(REGEX REPLACE "[^/]+" ".." back "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^/" "" back "${back}")
  string(REPLACE "from 'iobuffer'" "from '${back}/iobuffer/iobuffer.js'" text "${text}")
  string(REPLACE "from 'fflate'" "from '${back}/fflate/browser.js'" text "${text}")
  string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" text "${text}")
endif()
file(WRITE ${TO} "${text}")
