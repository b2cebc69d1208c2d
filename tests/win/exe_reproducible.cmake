# Checks that Kalvora.exe holds nothing of the moment or the place it was built: the PE header's
# time stamp is zero (it is linked with --no-insert-timestamp) and no folder of FOLDERS (the
# sources, the build) occurs in it, as UTF-8 or as UTF-16 text (the latter for ASCII folders).
# Two builds of one commit then differ only where their tools do.
#   cmake -DEXE=... -DFOLDERS="folder;folder" -P exe_reproducible.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${EXE}" bytes HEX)
string(LENGTH "${bytes}" length)
if(length LESS 1024)
  message(FATAL_ERROR "${EXE} is no program")
endif()

# The little-endian 32-bit number at a byte offset.
function(le32 offset out)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${bytes}" ${at} 8 h)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" h "${h}")
  math(EXPR value "0x${h}" OUTPUT_FORMAT DECIMAL)
  set(${out} ${value} PARENT_SCOPE)
endfunction()

le32(60 pe)  # e_lfanew: where the "PE\0\0" signature starts
math(EXPR at "${pe} * 2")
string(SUBSTRING "${bytes}" ${at} 8 signature)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${EXE} has no PE header")
endif()
math(EXPR stamp_at "${pe} + 8")  # after the signature, the machine and the section count
le32(${stamp_at} stamp)
if(NOT stamp EQUAL 0)
  message(SEND_ERROR "Kalvora.exe carries the link time ${stamp} in its header")
endif()

# Whether the bytes (hex) hold `needle` (hex) at a whole byte.
function(holds needle out)
  set(${out} FALSE PARENT_SCOPE)
  set(rest "${bytes}")
  while(TRUE)
    string(FIND "${rest}" "${needle}" at)
    if(at EQUAL -1)
      return()
    endif()
    math(EXPR odd "${at} % 2")
    if(NOT odd)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    math(EXPR next "${at} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endwhile()
endfunction()

set(checked)
foreach(folder IN LISTS FOLDERS)
  file(REAL_PATH "${folder}" real)
  foreach(f IN ITEMS "${folder}" "${real}")
    if(f IN_LIST checked OR f STREQUAL "" OR f STREQUAL "/")
      continue()
    endif()
    list(APPEND checked "${f}")
    string(HEX "${f}" utf8)
    string(REGEX REPLACE "(..)" "\\100" utf16 "${utf8}")
    foreach(form utf8 utf16)
      holds("${${form}}" found)
      if(found)
        message(SEND_ERROR "Kalvora.exe holds the build's folder ${f} (${form})")
      endif()
    endforeach()
  endforeach()
endforeach()
message(STATUS "checked: the time stamp, and the folders ${checked}")
