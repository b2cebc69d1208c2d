# Checks that Kalvora.exe imports only system DLLs that every Windows has: one portable exe,
# with no C++ runtime or thread library beside it, and GDI+, winmm and shcore loaded by name at
# run time (optional) rather than imported. oleacc, ole32 and oleaut32 (screen-reader access) are
# part of every Windows since 98 and of Wine.
#   cmake -DOBJDUMP=... -DEXE=... -P exe_imports.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(allowed kernel32.dll user32.dll gdi32.dll msimg32.dll winhttp.dll msvcrt.dll oleacc.dll ole32.dll
    oleaut32.dll)
set(found)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  list(APPEND found ${dll})
  if(NOT dll IN_LIST allowed)
    message(SEND_ERROR "Kalvora.exe imports ${dll}")
  endif()
endforeach()
foreach(required kernel32.dll user32.dll gdi32.dll)
  if(NOT required IN_LIST found)
    message(SEND_ERROR "Kalvora.exe does not import ${required}: not the GUI program?")
  endif()
endforeach()
# The dpi functions newer than Windows 7 (and the whole awareness chain, for one rule) are looked
# up by name: imported, they would stop the exe from loading on a system without them.
foreach(name SetProcessDpiAwarenessContext SetProcessDpiAwareness SetProcessDPIAware
        GetDpiForMonitor GetDpiForWindow GetSystemMetricsForDpi AdjustWindowRectExForDpi)
  if(dump MATCHES "[ \t]${name}[\r\n]")
    message(SEND_ERROR "Kalvora.exe imports ${name}: look it up by name")
  endif()
endforeach()
message(STATUS "imports: ${found}")
