# The portable zip, the same bytes for the same files: one folder, its files
# in sorted order, each with the same mode and time whatever the umask and
# the clock of the build (the time is SOURCE_DATE_EPOCH, else the release's).
#
#   cmake -DZIP=out.zip -DSTAGING=dir -DFOLDER=name -DMTIME=epoch
#         "-DFILES=source|name;source|name" -P make-zip.cmake
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING}/${FOLDER})
set(names)
foreach(entry IN LISTS FILES)
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  file(COPY_FILE ${source} ${STAGING}/${FOLDER}/${name})
  file(CHMOD ${STAGING}/${FOLDER}/${name} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND names ${FOLDER}/${name})
endforeach()
list(SORT names)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MTIME $ENV{SOURCE_DATE_EPOCH})
endif()
execute_process(COMMAND date -u -d @${MTIME} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${stamp} UTC" -- ${names}
                WORKING_DIRECTORY ${STAGING} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make-zip: could not make ${ZIP}")
endif()
