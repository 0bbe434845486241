# Writes SITE/service-worker.js from TEMPLATE: the site's files (NAMES) and a cache version made
# of a hash over all of them, names and contents, so that any change to any file is a new cache.
# NAMES is the list of the site's files, separated by commas.
string(REPLACE "," ";" NAMES "${NAMES}")
list(SORT NAMES)
set(list "")
set(all "")
foreach(name ${NAMES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND all "${name} ${hash}\n")
  string(APPEND list "  '${name}',\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
