# Builds the layers' path lists into the generator: writes OUT, one {"<layer>", R"(...)"} entry per
# list, the layer being the list's folder below src/. Run with -DSOURCE_DIR=... -DOUT=... -DLISTS=a|b
string(REPLACE "|" ";" lists "${LISTS}")
set(text "")
foreach(list IN LISTS lists)
  file(READ ${list} content)
  get_filename_component(folder ${list} DIRECTORY)
  file(RELATIVE_PATH layer ${SOURCE_DIR}/src ${folder})
  string(APPEND text "    {\"${layer}\", R\"tzlist(${content})tzlist\"},\n")
endforeach()
# Written only when it changes, so an unchanged list does not rebuild the generator.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
