# The sources of a library or a test binary are gathered, not listed: each
# folder is a layer, and a file's name tells its side (ARCHITECTURE.md). So
# a new file needs no line in a CMakeLists; CONFIGURE_DEPENDS makes the
# build look again at each run, so it is picked up without a new configure.

# A Qt file by its name: a dialog, a widget, a window, or the Qt side of a
# port (qt_*). Everything else in a layer's folder is plain.
set(LARKPOST_QT_FILE_NAME [[/(qt_[^/]*|[^/]*_(dialog|widget|window))\.cpp$]])

# The .cpp files directly in each of the folders (relative to the calling
# CMakeLists), sorted, into out.
function(larkpost_sources_in out)
  set(files)
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The plain files of the folders: those the naming rule does not make Qt.
function(larkpost_plain_sources out)
  larkpost_sources_in(files ${ARGN})
  list(FILTER files EXCLUDE REGEX "${LARKPOST_QT_FILE_NAME}")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The Qt files of the folders: those the naming rule makes Qt.
function(larkpost_qt_sources out)
  larkpost_sources_in(files ${ARGN})
  list(FILTER files INCLUDE REGEX "${LARKPOST_QT_FILE_NAME}")
  set(${out} ${files} PARENT_SCOPE)
endfunction()
