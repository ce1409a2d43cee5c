# The folders of the program as libraries, one per folder, each linked to
# the libraries of the folders below it that it uses and compiled with the
# headers of those folders alone (docs/development.md, "The floors"):
#
#   tirlo_folder_library(FOLDER [ONCE_APART] SOURCES file... [LINKS folder...]
#                        [HEADERS folder...] [EXTERNAL target...])
#
# FOLDER is a folder of the tree (core, or services/replay for a backend);
# SOURCES its sources (relative to the top of the tree, or whole paths);
# LINKS the folders whose libraries it stands on; HEADERS folders below it
# whose headers alone it reads (their types and inline functions, nothing
# to link: the pupils' records read the shared records' types of
# core/state.h, and stay one library for both builds and the report);
# EXTERNAL the libraries from outside the tree it uses (SQLite, SDL). The
# library is tirlo_<folder> (with "/" as "_": tirlo_services_replay), or
# tirlo_<folder>_vga and tirlo_<folder>_cga when its sources, or the
# libraries it stands on, differ between the VGA and the CGA build.
#
# Its sources see, through the include folder floors/<folder> of the build
# folder, the headers of FOLDER and of the folders its libraries stand on,
# and nothing else: there, services/ holds the headers of the services
# without their backends' folders, apps/ those of the front ends without
# the executables' folders, and every other folder is a link to the folder
# of the tree. An include of a folder it does not stand on, one floor up or
# one beside it, is not found and the source does not compile. The
# executables of apps/<executable>/ are compiled so too
# (tirlo_folder_executables); what stands beside the program (tools/,
# tests/, bench/) takes the whole tree through tirlo_tree.
#
# A source is compiled once for both builds, unless it reads the display
# profile's TIRLO_CGA (through services/adapter.h or with #if): those are
# listed in TIRLO_PER_BUILD_SOURCES and compiled per build, and a library
# that has any, or stands on one that has, is made per build of the objects
# compiled once and its own per-build ones. The sources compiled once get
# no TIRLO_CGA: services/adapter.h stops with an #error there, and
# -Werror=undef stops an #if that reads it, so that a source that comes to
# read the profile fails to compile until it is listed, never builds as one
# of the two. ONCE_APART makes the objects compiled once a library of their
# own, which the per-build part links, for a folder whose sources compiled
# once call nothing compiled per build (services/, whose per-build part is
# the frame buffer's drawing, video.cpp): a library with no per-build
# sources of its own stands on that part alone and needs no build (the
# replay backend, the pupils' records and the teacher's report), one with
# per-build sources on the per-build part.
#
# TIRLO_ROOT is the top of the source tree.

set(TIRLO_PER_BUILD_SOURCES
  services/video.cpp
  services/window/window_backend.cpp
  services/browser/browser_backend.cpp
  core/sound_switch.cpp
  exercise/cursor_frames.cpp exercise/score_line.cpp exercise/word_display.cpp
  screens/screen_frame.cpp
  program/end_of_word.cpp program/farewell.cpp program/function_keys.cpp
  program/startup.cpp
  apps/pupil_lesson.cpp
  apps/window/window_main.cpp
  apps/replay/replay_main.cpp)

set(TIRLO_FLOORS_DIR ${PROJECT_BINARY_DIR}/floors)
set(TIRLO_BUILDS vga cga)
set(TIRLO_CGA_vga 0)
set(TIRLO_CGA_cga 1)

# The whole tree, for what stands beside the program and for the
# executables' entry points.
add_library(tirlo_tree INTERFACE)
target_include_directories(tirlo_tree INTERFACE ${TIRLO_ROOT})

# The folders that hold folders of their own, each on their floor: a
# backend's in services/, an executable's in apps/. Seen from elsewhere such
# a folder is its own headers alone.
set(TIRLO_FOLDERS_OF_FOLDERS services apps)

# tirlo_floor_view(NAME FOLDERS...): the include folder floors/NAME with
# the given folders of the tree; services and apps stand for their own
# headers alone, without the folders in them.
function(tirlo_floor_view name)
  set(view ${TIRLO_FLOORS_DIR}/${name})
  # The view holds links only: removing it never reaches into the tree.
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${ARGN})
    if(folder IN_LIST TIRLO_FOLDERS_OF_FOLDERS)
      file(MAKE_DIRECTORY ${view}/${folder})
      file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${TIRLO_ROOT}/${folder} ${TIRLO_ROOT}/${folder}/*.h)
      foreach(header ${headers})
        file(CREATE_LINK ${TIRLO_ROOT}/${folder}/${header} ${view}/${folder}/${header} SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent ${view}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${TIRLO_ROOT}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(tirlo_folder_library folder)
  cmake_parse_arguments(arg "ONCE_APART" "" "SOURCES;LINKS;HEADERS;EXTERNAL" ${ARGN})
  string(REPLACE "/" "_" name ${folder})

  # The folders it sees: its own and those of every library below it.
  set(seen ${folder})
  set(per_build FALSE)
  foreach(folder_below ${arg_HEADERS})
    get_property(below_seen GLOBAL PROPERTY TIRLO_SEEN_${folder_below})
    if(below_seen STREQUAL "")
      message(FATAL_ERROR "tirlo_folder_library(${folder}): ${folder_below} has no library yet")
    endif()
    list(APPEND seen ${below_seen})
  endforeach()
  foreach(link ${arg_LINKS})
    get_property(link_seen GLOBAL PROPERTY TIRLO_SEEN_${link})
    get_property(link_per_build GLOBAL PROPERTY TIRLO_PER_BUILD_${link})
    if(link_per_build STREQUAL "")
      message(FATAL_ERROR "tirlo_folder_library(${folder}): ${link} has no library yet")
    endif()
    list(APPEND seen ${link_seen})
    if(link_per_build STREQUAL "TRUE")
      set(per_build TRUE)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  # A backend's own folder stands on the services' headers.
  if(folder MATCHES "^services/")
    list(APPEND seen services)
  endif()
  tirlo_floor_view(${name} ${seen})
  set(view ${TIRLO_FLOORS_DIR}/${name})

  set(once "")
  set(each "")
  foreach(source ${arg_SOURCES})
    if(IS_ABSOLUTE ${source})
      file(RELATIVE_PATH source ${TIRLO_ROOT} ${source})
    endif()
    if(source IN_LIST TIRLO_PER_BUILD_SOURCES)
      list(APPEND each ${TIRLO_ROOT}/${source})
    else()
      list(APPEND once ${TIRLO_ROOT}/${source})
    endif()
  endforeach()
  if(each)
    set(per_build TRUE)
  endif()
  if(arg_ONCE_APART AND NOT per_build)
    message(FATAL_ERROR "tirlo_folder_library(${folder}): ONCE_APART with nothing per build")
  endif()

  set_property(GLOBAL PROPERTY TIRLO_SEEN_${folder} ${seen})
  if(arg_ONCE_APART)
    set_property(GLOBAL PROPERTY TIRLO_PER_BUILD_${folder} APART)
  else()
    set_property(GLOBAL PROPERTY TIRLO_PER_BUILD_${folder} ${per_build})
  endif()
  set_property(GLOBAL APPEND PROPERTY TIRLO_FOLDERS ${folder})
  if(arg_ONCE_APART)
    set_property(GLOBAL PROPERTY TIRLO_TARGET_${folder} tirlo_${name}_vga)
    set_property(GLOBAL PROPERTY TIRLO_SHOWN_${folder} "tirlo_${name} tirlo_${name}_{vga,cga}")
  elseif(per_build)
    set_property(GLOBAL PROPERTY TIRLO_TARGET_${folder} tirlo_${name}_vga)
    set_property(GLOBAL PROPERTY TIRLO_SHOWN_${folder} "tirlo_${name}_{vga,cga}")
  else()
    set_property(GLOBAL PROPERTY TIRLO_TARGET_${folder} tirlo_${name})
    set_property(GLOBAL PROPERTY TIRLO_SHOWN_${folder} "tirlo_${name}")
  endif()
  set_property(GLOBAL PROPERTY TIRLO_HEADERS_${folder} ${arg_HEADERS})

  # The objects compiled once.
  if(arg_ONCE_APART)
    set(objects tirlo_${name})
    add_library(${objects} STATIC ${once})
  elseif(per_build)
    set(objects tirlo_${name}_objects)
    add_library(${objects} OBJECT ${once})
  else()
    set(objects tirlo_${name})
    add_library(${objects} STATIC ${once})
  endif()
  target_include_directories(${objects} PRIVATE ${view})
  target_compile_options(${objects} PRIVATE -Werror=undef)
  if(NOT per_build OR arg_ONCE_APART)
    # A library of its own: it links the libraries below it.
    foreach(link ${arg_LINKS})
      string(REPLACE "/" "_" link_name ${link})
      target_link_libraries(${objects} PUBLIC tirlo_${link_name})
    endforeach()
    target_link_libraries(${objects} PUBLIC ${arg_EXTERNAL})
    set_target_properties(${objects} PROPERTIES LINKER_LANGUAGE CXX OPTIMIZE_DEPENDENCIES ON)
  else()
    # Objects alone: the external libraries for their headers only.
    target_link_libraries(${objects} PRIVATE ${arg_EXTERNAL})
  endif()
  if(NOT per_build)
    return()
  endif()

  foreach(build ${TIRLO_BUILDS})
    set(library tirlo_${name}_${build})
    if(arg_ONCE_APART)
      add_library(${library} STATIC ${each})
      target_link_libraries(${library} PUBLIC ${objects})
    else()
      add_library(${library} STATIC $<TARGET_OBJECTS:${objects}> ${each})
    endif()
    target_include_directories(${library} PRIVATE ${view})
    target_compile_definitions(${library} PRIVATE TIRLO_CGA=${TIRLO_CGA_${build}})
    foreach(link ${arg_LINKS})
      string(REPLACE "/" "_" link_name ${link})
      get_property(link_per_build GLOBAL PROPERTY TIRLO_PER_BUILD_${link})
      if(link_per_build)  # TRUE or APART
        target_link_libraries(${library} PUBLIC tirlo_${link_name}_${build})
      else()
        target_link_libraries(${library} PUBLIC tirlo_${link_name})
      endif()
    endforeach()
    target_link_libraries(${library} PUBLIC ${arg_EXTERNAL})
    set_target_properties(${library} PROPERTIES LINKER_LANGUAGE CXX OPTIMIZE_DEPENDENCIES ON)
  endforeach()
endfunction()

# tirlo_folder_executables(FOLDER VGA_NAME CGA_NAME SOURCES file...
#                          LINKS folder... [EXTERNAL target...]): the two
# executables of one front end, apps/<executable>/, each compiled with the
# headers of FOLDER and of the folders it links alone, as a library is.
# Its sources that read the display profile (TIRLO_PER_BUILD_SOURCES: the
# mains that name their build) are compiled into each executable, the rest
# once for both (tirlo_<folder>_objects).
function(tirlo_folder_executables folder vga_name cga_name)
  cmake_parse_arguments(arg "" "" "SOURCES;LINKS;EXTERNAL" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  set(seen ${folder})
  foreach(link ${arg_LINKS})
    get_property(link_seen GLOBAL PROPERTY TIRLO_SEEN_${link})
    if(link_seen STREQUAL "")
      message(FATAL_ERROR "tirlo_folder_executables(${folder}): ${link} has no library yet")
    endif()
    list(APPEND seen ${link_seen})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  tirlo_floor_view(${name} ${seen})
  set(view ${TIRLO_FLOORS_DIR}/${name})

  set(once "")
  set(each "")
  foreach(given ${arg_SOURCES})
    set(source ${given})
    if(IS_ABSOLUTE ${given})
      file(RELATIVE_PATH source ${TIRLO_ROOT} ${given})
    endif()
    if(source IN_LIST TIRLO_PER_BUILD_SOURCES)
      list(APPEND each ${TIRLO_ROOT}/${source})
    elseif(IS_ABSOLUTE ${given})  # one the build makes
      list(APPEND once ${given})
    else()
      list(APPEND once ${TIRLO_ROOT}/${source})
    endif()
  endforeach()
  set(objects "")
  if(once)
    add_library(tirlo_${name}_objects OBJECT ${once})
    target_include_directories(tirlo_${name}_objects PRIVATE ${view})
    target_compile_options(tirlo_${name}_objects PRIVATE -Werror=undef)
    target_link_libraries(tirlo_${name}_objects PRIVATE ${arg_EXTERNAL})
    set(objects $<TARGET_OBJECTS:tirlo_${name}_objects>)
  endif()

  set_property(GLOBAL PROPERTY TIRLO_SEEN_${folder} ${seen})
  set_property(GLOBAL APPEND PROPERTY TIRLO_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY TIRLO_TARGET_${folder} ${vga_name})
  set_property(GLOBAL PROPERTY TIRLO_SHOWN_${folder} "${vga_name} ${cga_name}")
  foreach(build ${TIRLO_BUILDS})
    set(executable ${${build}_name})
    add_executable(${executable} ${objects} ${each})
    target_include_directories(${executable} PRIVATE ${view})
    target_compile_definitions(${executable} PRIVATE TIRLO_CGA=${TIRLO_CGA_${build}})
    foreach(link ${arg_LINKS})
      tirlo_library_of(library ${link} ${build})
      target_link_libraries(${executable} PRIVATE ${library})
    endforeach()
    target_link_libraries(${executable} PRIVATE ${arg_EXTERNAL})
  endforeach()
endfunction()

# tirlo_folder_sources(VARIABLE FOLDER): the sources of FOLDER (its *.cpp,
# relative to the top of the tree), in VARIABLE.
function(tirlo_folder_sources variable folder)
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${TIRLO_ROOT} ${TIRLO_ROOT}/${folder}/*.cpp)
  list(SORT sources)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# tirlo_library_of(VARIABLE FOLDER BUILD): the name of FOLDER's library in
# BUILD (vga or cga), in VARIABLE.
function(tirlo_library_of variable folder build)
  string(REPLACE "/" "_" name ${folder})
  get_property(per_build GLOBAL PROPERTY TIRLO_PER_BUILD_${folder})
  if(per_build)  # TRUE or APART
    set(${variable} tirlo_${name}_${build} PARENT_SCOPE)
  else()
    set(${variable} tirlo_${name} PARENT_SCOPE)
  endif()
endfunction()

# tirlo_floors_graph(FILE): the folders' libraries (or an executable's
# folder's executables), each with the folders whose libraries it links,
# read back from the VGA build's targets, a line a folder, from the top
# floor down:
#
#   floor 1  core/  tirlo_core_{vga,cga}  -> services/
#
# A folder's floor is one above the highest it stands on; a folder inside
# another (a backend in services/, an executable's in apps/) stands on that
# one's floor. The development guide's picture is this file;
# layout/floors_graph checks that it is.
function(tirlo_floors_graph file)
  get_property(folders GLOBAL PROPERTY TIRLO_FOLDERS)
  foreach(folder ${folders})
    get_property(target GLOBAL PROPERTY TIRLO_TARGET_${folder})
    set(folder_of_${target} ${folder})
    # The part compiled once of a folder made per build apart.
    string(REPLACE "/" "_" name ${folder})
    set(folder_of_tirlo_${name} ${folder})
  endforeach()
  set(lines "")
  foreach(folder ${folders})
    string(REPLACE "/" "_" name ${folder})
    get_property(target GLOBAL PROPERTY TIRLO_TARGET_${folder})
    get_target_property(linked ${target} LINK_LIBRARIES)
    set(links "")
    set(floor 0)
    foreach(item ${linked})
      if(DEFINED folder_of_${item} AND NOT folder_of_${item} STREQUAL folder)
        list(APPEND links ${folder_of_${item}}/)
        math(EXPR above "${floor_${folder_of_${item}}} + 1")
        if(above GREATER floor)
          set(floor ${above})
        endif()
      endif()
    endforeach()
    get_property(headers GLOBAL PROPERTY TIRLO_HEADERS_${folder})
    foreach(below ${headers})
      math(EXPR above "${floor_${below}} + 1")
      if(above GREATER floor)
        set(floor ${above})
      endif()
    endforeach()
    get_filename_component(parent ${folder} DIRECTORY)
    if(parent AND DEFINED floor_${parent})
      set(floor ${floor_${parent}})
    endif()
    set(floor_${folder} ${floor})
    list(REMOVE_DUPLICATES links)
    string(REPLACE ";" " " links "${links}")
    if(headers)
      list(TRANSFORM headers APPEND /)
      string(REPLACE ";" " " headers "${headers}")
      string(APPEND links " (and the headers of ${headers})")
    endif()
    get_property(libraries GLOBAL PROPERTY TIRLO_SHOWN_${folder})
    set(line "floor ${floor}  ${folder}/")
    string(LENGTH "${line}" length)
    while(length LESS 28)
      string(APPEND line " ")
      math(EXPR length "${length} + 1")
    endwhile()
    string(APPEND line "${libraries}")
    if(links)
      string(LENGTH "${line}" length)
      while(length LESS 62)
        string(APPEND line " ")
        math(EXPR length "${length} + 1")
      endwhile()
      string(APPEND line "-> ${links}")
    endif()
    list(APPEND lines_${floor} "${line}")
  endforeach()
  set(text "")
  foreach(floor RANGE 9 0 -1)
    foreach(line IN LISTS lines_${floor})
      string(APPEND text "${line}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
