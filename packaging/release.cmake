# The release being built, read from the top entry of packaging/changelog: its
# version must be the project's, and its date is the release date that the
# AppStream data and the manual pages carry.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_lines)
list(GET changelog_lines 0 top_entry)
if(NOT top_entry MATCHES "^zembrolt \\(([0-9.]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: cannot read the version of the top entry: ${top_entry}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog names ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION}")
endif()
set(ZEMBROLT_DEB_RELEASE ${CMAKE_MATCH_2})
# The release notes come from CHANGELOG.md: it must have the version's section.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_sections REGEX "^## \\[${PROJECT_VERSION}\\] - ")
if(NOT changelog_sections)
  message(FATAL_ERROR "CHANGELOG.md has no section \"## [${PROJECT_VERSION}] - DATE\": add one")
endif()

# The entry's trailer line: " -- Name <address>  Day, dd Mon yyyy hh:mm:ss +zzzz"
set(release_stamp "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*>  (.+)$")
    set(release_stamp "${CMAKE_MATCH_1}")
    break()
  endif()
endforeach()
execute_process(COMMAND date -u -d "${release_stamp}" "+%F %s"
                OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed OR release_stamp STREQUAL "")
  message(FATAL_ERROR "packaging/changelog: cannot read the date of the top entry: '${release_stamp}'")
endif()
separate_arguments(release_date)
list(GET release_date 0 ZEMBROLT_RELEASE_DATE)
list(GET release_date 1 ZEMBROLT_RELEASE_EPOCH)
