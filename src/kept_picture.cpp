#include "kept_picture.h"

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cstring>

// Windows' OpenGL header stops at version 1.1.
#if !defined(GL_CLAMP_TO_EDGE)
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

#if defined(__EMSCRIPTEN__)
bool const WEBGL = true;
// WebGL 1 takes only the format itself as the internal format, 8 bits a
// channel; the page's drawing buffer has an alpha channel (web/gl-context.js),
// and a copy into a texture of its own format is the fast one.
GLint const INTERNAL_FORMAT = GL_RGBA;
GLenum const FORMAT = GL_RGBA;
#else
bool const WEBGL = false;
GLint const INTERNAL_FORMAT = GL_RGB8;
GLenum const FORMAT = GL_RGB;
#endif

} // namespace

KeptPicture::~KeptPicture() {
    if (texture != 0) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

bool KeptPicture::resize(int w, int h) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
    // OpenGL 2.0 and on take textures of any size; so does WebGL, without
    // mipmaps and with the edges clamped, as here.
    bool const anySize =
        WEBGL ||
        (version != nullptr && version[0] >= '2' && version[0] <= '9' && version[1] == '.') ||
        (extensions != nullptr && std::strstr(extensions, "GL_ARB_texture_non_power_of_two"));
    if (w <= 0 || h <= 0 || w > most || h > most || !anySize) {
        width = 0;
        height = 0;
        return false;
    }
    if (texture == 0) {
        GLuint t = 0;
        glGenTextures(1, &t);
        texture = t;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (w != width || h != height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, INTERNAL_FORMAT, w, h, 0, FORMAT, GL_UNSIGNED_BYTE, nullptr);
        width = w;
        height = h;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

void KeptPicture::keep(Rect const& r) {
    assert(texture != 0 && width > 0);
    int const x0 = std::max(r.x0, 0);
    int const y0 = std::max(r.y0, 0);
    int const x1 = std::min(r.x1, width);
    int const y1 = std::min(r.y1, height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture's rows run bottom-up, as the window's do in OpenGL.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, height - y1, x0, height - y1, x1 - x0, y1 - y0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// One quad on the window's pixels, each pixel's centre on its texel's centre:
// nearest texels, no blending, the texel's colour as it is.
void KeptPicture::drawBack(Rect const& r) const {
    assert(texture != 0 && width > 0);
    int const x0 = std::max(r.x0, 0);
    int const y0 = std::max(r.y0, 0);
    int const x1 = std::min(r.x1, width);
    int const y1 = std::min(r.y1, height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    float const w = static_cast<float>(width);
    float const h = static_cast<float>(height);
    // The texture's rows run bottom-up, the window's pixels top-down.
    float const s0 = static_cast<float>(x0) / w;
    float const s1 = static_cast<float>(x1) / w;
    float const t0 = static_cast<float>(height - y0) / h;
    float const t1 = static_cast<float>(height - y1) / h;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(static_cast<float>(x0), static_cast<float>(y0));
    glTexCoord2f(s1, t0);
    glVertex2f(static_cast<float>(x1), static_cast<float>(y0));
    glTexCoord2f(s1, t1);
    glVertex2f(static_cast<float>(x1), static_cast<float>(y1));
    glTexCoord2f(s0, t1);
    glVertex2f(static_cast<float>(x0), static_cast<float>(y1));
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void KeptPicture::forget() {
    texture = 0;
    width = 0;
    height = 0;
}
