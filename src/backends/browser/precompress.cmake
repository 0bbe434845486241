# Writes SITE/NAME.gz beside each of the site's files (NAMES, separated by commas): the copies a
# web server sends to a browser that takes gzip, so that nothing is compressed at each request.
string(REPLACE "," ";" NAMES "${NAMES}")
foreach(name ${NAMES})
  file(ARCHIVE_CREATE OUTPUT ${SITE}/${name}.gz PATHS ${SITE}/${name} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
endforeach()
