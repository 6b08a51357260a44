# Reads every #include of src/ and app/ and fails on an arrow against the include order.
# Run by CTest (include_order) as: cmake -DQM_ROOT=<source dir> -P check_include_order.cmake
#
# Each folder directly under src/engine/ and src/game/ has a tier. A file may include its own
# folder, any folder of a lower tier, and a folder of its own tier as long as the folders of
# that tier do not include each other in a circle. The engine never includes the game; app/
# may include anything. A new folder must be given a tier here (and in docs/architecture.md)
# before its files are accepted. Include paths are rooted ("engine/...", "game/..."): a
# relative "../" path or a __has_include of a project header is an error.

cmake_minimum_required(VERSION 3.25)

if(NOT QM_ROOT)
  message(FATAL_ERROR "usage: cmake -DQM_ROOT=<source dir> -P check_include_order.cmake")
endif()

# Lowest tier first. Folders joined with "+" form one unit that may include each other freely.
set(QM_ENGINE_TIERS
  "math log"
  "core+settings+routine"
  "data"
  "physics input audio"
  "render"
  "animation particles platform ui"
  "services"
  "runtime")
set(QM_GAME_TIERS
  "collision"
  "input"
  "control"
  "presentation"
  "levels world mechanisms ui services"
  ".")

# Arrows kept against the order, each for a stated reason: "<includer prefix>|<included path>".
# The includer prefix is a folder or a file below src/; the included path a header or a folder.
set(QM_ALLOWED_ARROWS
  # The world loads scenes, copies components and reads the project settings through the
  # data layer, whose field visitors in turn name objects and handles of the core.
  "engine/core/|engine/data/"
  # The stored settings read their file through the data layer's one JSON reader and its
  # number checks; those headers name nothing of the engine above them.
  "engine/settings/|engine/data/json_document.h"
  "engine/settings/|engine/data/json_numbers.h"
  "engine/settings/|engine/data/data_limits.h"
  # The climbing and drop-down abilities act on the climbables and one-way platforms; these
  # headers include nothing of the game above collision.
  "game/control/|game/world/climbable.h"
  "game/control/|game/world/ladder.h"
  "game/control/|game/world/net.h"
  "game/control/|game/world/one_way_platform.h"
  ${QM_EXTRA_ALLOWED_ARROWS})

# --- tiers -------------------------------------------------------------------------------
function(qm_load_tiers area)
  set(rank 0)
  foreach(tier IN LISTS QM_${area}_TIERS)
    string(REPLACE "+" " " members "${tier}")
    string(REPLACE " " ";" members "${members}")
    string(FIND "${tier}" "+" unit)
    foreach(f IN LISTS members)
      set(QM_RANK_${area}_${f} ${rank} PARENT_SCOPE)
      if(unit GREATER -1)
        set(QM_UNIT_${area}_${f} ${rank} PARENT_SCOPE)
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
endfunction()
qm_load_tiers(ENGINE)
qm_load_tiers(GAME)

# "engine/core/world.h" -> area ENGINE, folder core; "game/game_registration.h" -> GAME, "."
macro(qm_split path out_area out_folder)
  string(REGEX MATCH "^(engine|game)/([^/]+)(/.*)?$" _m "${path}")
  if(NOT _m)
    set(${out_area} "")
    set(${out_folder} "")
  else()
    string(TOUPPER "${CMAKE_MATCH_1}" ${out_area})
    if(CMAKE_MATCH_3)
      set(${out_folder} "${CMAKE_MATCH_2}")
    else()
      set(${out_folder} ".")
    endif()
  endif()
endmacro()

function(qm_allowed from to out)
  set(ok FALSE)
  foreach(pair IN LISTS QM_ALLOWED_ARROWS)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 a)
    list(GET parts 1 b)
    string(FIND "${from}" "${a}" fa)
    string(FIND "${to}" "${b}" fb)
    if(fa EQUAL 0 AND fb EQUAL 0)
      set(ok TRUE)
    endif()
  endforeach()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# --- read the includes ---------------------------------------------------------------------
file(GLOB_RECURSE files RELATIVE "${QM_ROOT}/src"
  "${QM_ROOT}/src/*.h" "${QM_ROOT}/src/*.hpp" "${QM_ROOT}/src/*.cpp" "${QM_ROOT}/src/*.inl")
file(GLOB_RECURSE app_files RELATIVE "${QM_ROOT}"
  "${QM_ROOT}/app/*.h" "${QM_ROOT}/app/*.cpp")
list(SORT files)

set(errors "")
set(arrow_count 0)
set(folder_edges "")
foreach(file IN LISTS files app_files)
  if(file MATCHES "^app/")
    set(path "${QM_ROOT}/${file}")
  else()
    set(path "${QM_ROOT}/src/${file}")
  endif()
  qm_split("${file}" from_area from_folder)
  if(from_area AND NOT DEFINED QM_RANK_${from_area}_${from_folder})
    list(APPEND errors "${file}: folder '${from_folder}' has no tier in the include order (cmake/check_include_order.cmake, docs/architecture.md)")
    continue()
  endif()
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*(include|if|elif).*(\"|<)(engine|game|\\.\\.?)/")
  foreach(line IN LISTS lines)
    if(line MATCHES "__has_include")
      list(APPEND errors "${file}: a project header must not be probed with __has_include: ${line}")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(to "${CMAKE_MATCH_1}")
    if(to MATCHES "^\\.")
      list(APPEND errors "${file}: includes '${to}': project includes are rooted at src/ (\"engine/...\", \"game/...\")")
      continue()
    endif()
    qm_split("${to}" to_area to_folder)
    if(NOT to_area)
      continue()
    endif()
    math(EXPR arrow_count "${arrow_count} + 1")
    if(NOT from_area)  # app/
      continue()
    endif()
    if(from_area STREQUAL "ENGINE" AND to_area STREQUAL "GAME")
      list(APPEND errors "${file}: the engine never includes the game: ${to}")
      continue()
    endif()
    if(NOT from_area STREQUAL to_area OR from_folder STREQUAL to_folder)
      continue()
    endif()
    if(NOT DEFINED QM_RANK_${to_area}_${to_folder})
      list(APPEND errors "${file}: includes ${to} from folder '${to_folder}', which has no tier in the include order")
      continue()
    endif()
    set(rf ${QM_RANK_${from_area}_${from_folder}})
    set(rt ${QM_RANK_${to_area}_${to_folder}})
    qm_allowed("${file}" "${to}" allowed)
    if(allowed)
      continue()
    endif()
    if(rt GREATER rf)
      string(TOLOWER "${from_area}" a)
      list(APPEND errors "${file}: includes ${to}: ${a}/${from_folder} sits below ${a}/${to_folder}")
    elseif(rt EQUAL rf AND NOT DEFINED QM_UNIT_${from_area}_${from_folder})
      list(APPEND folder_edges "${from_area}/${from_folder}>${to_area}/${to_folder}")
      set(QM_EDGE_FILE_${from_area}_${from_folder}_${to_folder} "${file}")
    endif()
  endforeach()
endforeach()

# --- circles among folders of one tier -----------------------------------------------------
list(REMOVE_DUPLICATES folder_edges)
set(nodes "")
foreach(e IN LISTS folder_edges)
  string(REPLACE ">" ";" ab "${e}")
  list(APPEND nodes ${ab})
  list(GET ab 0 a)
  list(GET ab 1 b)
  list(APPEND QM_REACH_${a} ${b})
endforeach()
list(REMOVE_DUPLICATES nodes)
# Reachability by repeated widening; the tiers are small.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(n IN LISTS nodes)
    set(before "${QM_REACH_${n}}")
    foreach(m IN LISTS before)
      list(APPEND QM_REACH_${n} ${QM_REACH_${m}})
    endforeach()
    list(REMOVE_DUPLICATES QM_REACH_${n})
    list(LENGTH before lb)
    list(LENGTH QM_REACH_${n} la)
    if(NOT lb EQUAL la)
      set(changed TRUE)
    endif()
  endforeach()
endwhile()
foreach(e IN LISTS folder_edges)
  string(REPLACE ">" ";" ab "${e}")
  list(GET ab 0 a)
  list(GET ab 1 b)
  if("${a}" IN_LIST QM_REACH_${b})
    string(REGEX REPLACE "^[A-Z]+/" "" fa "${a}")
    string(REGEX REPLACE "^[A-Z]+/" "" fb "${b}")
    string(REGEX REPLACE "/.*" "" area "${a}")
    list(APPEND errors "${QM_EDGE_FILE_${area}_${fa}_${fb}}: folders ${fa} and ${fb} include each other (directly or through others of their tier)")
  endif()
endforeach()

list(LENGTH files nfiles)
list(LENGTH app_files napp)
math(EXPR nfiles "${nfiles} + ${napp}")
list(LENGTH errors nerrors)
if(nerrors GREATER 0)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "include order: ${nerrors} problem(s) in ${nfiles} files:\n  ${text}")
endif()
message(STATUS "include order: ${nfiles} files, ${arrow_count} project includes, no arrow against the order")
