# The game's source files, named once for every build: the desktop build
# (CMakeLists.txt), the browser build (web/CMakeLists.txt) and the libFuzzer
# build of the model (tests/fuzz) include this file after setting BS_SRC to
# the folder that holds them (src/, or another folder that the browser build
# is pointed at). Each list below names files of that folder; the folder is
# put before them at the end.
#
# A new file goes in the list of the part it belongs to. A file of one
# platform only (platform_*.cpp): one that every build compiles goes in
# BS_DISPLAY_SOURCES; one for the browser alone in BS_WEB_SOURCES; one for a
# single desktop system in a list of its own here, which CMakeLists.txt adds
# to the display under that system's condition.

if(NOT BS_SRC)
  message(FATAL_ERROR "cmake/sources.cmake: set BS_SRC to the folder of the game's sources first")
endif()

# The game model: everything but the window, no OpenGL.
set(BS_MODEL_SOURCES
  coord.cpp
  ship.cpp
  field.cpp
  player.cpp
  human.cpp
  battleships.cpp
  computer.cpp
  situation.cpp
  settings.cpp)

# The window, drawing and input, in every build.
set(BS_DISPLAY_SOURCES
  display.cpp
  canvas.cpp
  glyphs.cpp)

# The display's part in the browser build only: the page around the canvas.
set(BS_WEB_SOURCES
  webpage.cpp)

# The program itself.
set(BS_PROGRAM_SOURCES
  main.cpp)

foreach(sources BS_MODEL_SOURCES BS_DISPLAY_SOURCES BS_WEB_SOURCES BS_PROGRAM_SOURCES)
  list(TRANSFORM ${sources} PREPEND ${BS_SRC}/)
endforeach()
