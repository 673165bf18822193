# Checks every include of the source tree against the layers: a folder may include only the
# folders listed for it (includes name their folder from the repository root), and no layer
# below the program includes Qt. Run by ctest as the test "layers":
#   cmake -DROOT=<repository> -P tests/layers.cmake
# A folder's rule is the longest rule whose folder starts its path.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)

# folder                 folders it may include                     Qt allowed
# (solver/'s rooms stand on one another: words, fitting, search, then hints, which may use all.)
set(rules
  "core|core|no"
  "puzzle|core puzzle|no"
  "files|core puzzle files|no"
  "solver|core puzzle solver|no"
  "solver/words|core solver/words|no"
  "solver/fitting|core puzzle solver/problem.h solver/limits.h solver/words solver/fitting|no"
  "solver/search|core puzzle solver/problem.h solver/limits.h solver/words solver/fitting solver/search|no"
  "import|core import|no"
  "app/widgets|core app/widgets|yes"
  "app/import_helper|core puzzle files import app/texts|no"
  "app|core puzzle files solver app|yes"
  "tools|core puzzle files solver import app tools|yes"
  "bench|core puzzle files solver import app tools bench|yes"
  "fuzz|core puzzle files import fuzz|no"
  "tests/core|core tests/core tests/raises.h|no"
  "tests/puzzle|core puzzle tests/puzzle tests/raises.h|no"
  "tests/files|core puzzle files tests/files tests/raises.h|no"
  "tests/solver|core puzzle solver tests/solver tests/puzzle tests/raises.h|no"
  "tests/import|core import tools/pictures tests/import tests/raises.h|no"
  "tests/app/widgets|core app/widgets tests/app/widgets tests/raises.h|yes"
  "tests/app|core puzzle files solver app tests|yes"
)

# Outside its own folder and its tests, import/ is reached only through these headers; the steps'
# own headers (grid finding, cell cutting, …) are private to it.
set(importPublic import/picture_import.h import/picture/picture_header.h import/picture_cut.h
  import/read/digit_classifier.h import/read/kana_classifier.h import/read/glyph_net.h)

# What the string grid is built of is the widget layer's own; the rest of the program reaches
# it through app/widgets/string_grid.h.
set(widgetsPrivate "^app/widgets/grid/")

# The main window's controls by name are for what drives the window from outside (tests,
# benchmarks, tools); the program's own parts get what each needs of the window when it is made.
set(outsideDriversOnly app/window/form_controls.h)

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/core/* ${ROOT}/puzzle/* ${ROOT}/files/* ${ROOT}/solver/* ${ROOT}/import/*
  ${ROOT}/app/* ${ROOT}/tools/* ${ROOT}/bench/* ${ROOT}/fuzz/* ${ROOT}/tests/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h|inc)$")

set(faults 0)
foreach(source IN LISTS sources)
  set(best "")
  set(bestLength 0)
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    string(LENGTH "${folder}" length)
    string(FIND "${source}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER bestLength)
      set(best "${rule}")
      set(bestLength ${length})
    endif()
  endforeach()
  if(best STREQUAL "")
    continue()
  endif()
  string(REPLACE "|" ";" parts "${best}")
  list(GET parts 1 allowed)
  list(GET parts 2 qt)
  string(REPLACE " " ";" allowed "${allowed}")

  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(line MATCHES "<")
      if(qt STREQUAL "no" AND target MATCHES "^Q")
        message(SEND_ERROR "${source}: includes Qt (${target}), which this layer may not")
        math(EXPR faults "${faults} + 1")
      endif()
      continue()
    endif()
    if(NOT target MATCHES "/")
      message(SEND_ERROR "${source}: include \"${target}\" does not name its folder from the root")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    set(ok FALSE)
    foreach(folder IN LISTS allowed)
      string(FIND "${target}" "${folder}" at)
      if(at EQUAL 0)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      message(SEND_ERROR "${source}: includes ${target}, outside what its layer may use")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "^import/" AND NOT source MATCHES "^(tests/)?import/"
           AND NOT target IN_LIST importPublic)
      message(SEND_ERROR "${source}: includes ${target}, which is private to import/")
      math(EXPR faults "${faults} + 1")
    elseif(target MATCHES "${widgetsPrivate}" AND NOT source MATCHES "^(tests/)?app/widgets/")
      message(SEND_ERROR "${source}: includes ${target}, which is private to app/widgets/")
      math(EXPR faults "${faults} + 1")
    elseif(target IN_LIST outsideDriversOnly AND source MATCHES "^app/")
      message(SEND_ERROR "${source}: includes ${target}, which only tests, benchmarks and tools use")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes break the layers")
endif()
