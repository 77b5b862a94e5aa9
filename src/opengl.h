#ifndef BATTLESHIPS_OPENGL_H
#define BATTLESHIPS_OPENGL_H

// OpenGL's header on every platform, with what Windows' OpenGL 1.1 header
// lacks of the later versions the game uses.
#if defined(_WIN32)
#include <windows.h>
#elif !defined(__EMSCRIPTEN__) && !defined(GL_GLEXT_PROTOTYPES)
// The functions of extensions (the fences), which the system's OpenGL library
// gives by name.
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>

#if !defined(GL_CLAMP_TO_EDGE)
#define GL_CLAMP_TO_EDGE 0x812F // OpenGL 1.2
#endif

#endif
