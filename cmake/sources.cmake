# The game's source files, named once for every build: the desktop build
# (CMakeLists.txt), the browser build (web/CMakeLists.txt) and the libFuzzer
# build of the model (tests/fuzz) include this file after setting BS_SRC to
# the folder that holds them (src/, or another folder that the browser build
# is pointed at). Each list below names files of that folder; the folder is
# put before them at the end.
#
# A new file goes in the list of the part it belongs to. Each platform has a
# list of its own; the build picks one (raylib-style: one file per platform,
# one build with a switch).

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

# What the window draws, worked out without OpenGL: the layout, the bitmap
# fonts, and the canvas that records a frame as batches of vertices.
set(BS_PICTURE_SOURCES
  layout.cpp
  glyphs.cpp
  canvas.cpp
  frame.cpp
  painter.cpp
  kept_frames.cpp)

# The window, its OpenGL drawing and input, in every build.
set(BS_DISPLAY_SOURCES
  display.cpp
  screen_mode.cpp
  renderer.cpp
  kept_picture.cpp)

# What the window needs of the system beyond the toolkit, one list a platform:
# X (Linux), Windows (and any other desktop without X), the browser.
set(BS_PLATFORM_X11_SOURCES
  platform_desktop.cpp
  platform_x11.cpp)
set(BS_PLATFORM_WINDOWS_SOURCES
  platform_desktop.cpp
  platform_windows.cpp)
set(BS_PLATFORM_WEB_SOURCES
  platform_web.cpp
  page_controls.cpp
  renderer_web.cpp)

# The program itself.
set(BS_PROGRAM_SOURCES
  main.cpp)

foreach(sources BS_MODEL_SOURCES BS_PICTURE_SOURCES BS_DISPLAY_SOURCES BS_PLATFORM_X11_SOURCES
                BS_PLATFORM_WINDOWS_SOURCES BS_PLATFORM_WEB_SOURCES BS_PROGRAM_SOURCES)
  list(TRANSFORM ${sources} PREPEND ${BS_SRC}/)
endforeach()
