#include "kept_picture.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "opengl.h"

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

// Draws the texture bound, from texel (s0, t0) to (s1, t1), over the window
// pixels from (x0, y0) to (x1, y1), each pixel its texel's colour as it is:
// nearest texels, no blending.
void drawTexture(float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Makes the texture bound the given size, with nearest texels and clamped edges.
void shapeTexture(int w, int h) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, INTERNAL_FORMAT, w, h, 0, FORMAT, GL_UNSIGNED_BYTE, nullptr);
}

} // namespace

void KeptPicture::prepareDriver() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    shapeTexture(1, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    drawTexture(0, 0, 1, 1, 0, 0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &t);
}

KeptPicture::~KeptPicture() {
    // 0 means no texture was ever made; otherwise the OpenGL context must still be current here.
    if (texture != 0) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

bool KeptPicture::resize(int w, int h, Rect const& area) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    kept = area.cut({0, 0, width, height});
    if (kept.empty()) {
        return true;
    }
    int const tw = kept.x1 - kept.x0;
    int const th = kept.y1 - kept.y0;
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
    if (tw > most || th > most || !anySize) {
        kept = {0, 0, 0, 0};
        return false;
    }
    // Only this call's own errors say whether the texture could be made.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (texture == 0) {
        GLuint t = 0;
        glGenTextures(1, &t);
        texture = t;
        textureWidth = 0;
        textureHeight = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (tw != textureWidth || th != textureHeight) {
        shapeTexture(tw, th);
        textureWidth = tw;
        textureHeight = th;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        kept = {0, 0, 0, 0};
        return false;
    }
    return true;
}

void KeptPicture::keep(Rect const& r) {
    Rect const c = r.cut(kept);
    if (c.empty()) {
        return;
    }
    assert(texture != 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture's rows run bottom-up, as the window's do in OpenGL; its
    // first row is the area's last.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, c.x0 - kept.x0, kept.y1 - c.y1, c.x0, height - c.y1,
                        c.x1 - c.x0, c.y1 - c.y0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The clear colour where the rectangle is outside the area (under the
// scissor, unless it is the whole window), then one quad on its pixels within
// the area, each pixel's centre on its texel's centre: nearest texels, no
// blending, the texel's colour as it is.
void KeptPicture::drawBack(Rect const& r) const {
    Rect const window = {0, 0, width, height};
    Rect const part = r.cut(window);
    if (part.empty()) {
        return;
    }
    Rect const inside = part.cut(kept);
    if (!kept.holds(part)) {
        bool const whole = part == window;
        if (!whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(part.x0, height - part.y1, part.x1 - part.x0, part.y1 - part.y0);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        if (!whole) {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    if (inside.empty()) {
        return;
    }
    assert(texture != 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture's rows run bottom-up, the window's pixels top-down; its
    // first row is the area's last.
    float const tw = static_cast<float>(kept.x1 - kept.x0);
    float const th = static_cast<float>(kept.y1 - kept.y0);
    float const s0 = static_cast<float>(inside.x0 - kept.x0) / tw;
    float const s1 = static_cast<float>(inside.x1 - kept.x0) / tw;
    float const t0 = static_cast<float>(kept.y1 - inside.y0) / th;
    float const t1 = static_cast<float>(kept.y1 - inside.y1) / th;
    float const x0 = static_cast<float>(inside.x0);
    float const y0 = static_cast<float>(inside.y0);
    float const x1 = static_cast<float>(inside.x1);
    float const y1 = static_cast<float>(inside.y1);
    drawTexture(s0, t0, s1, t1, x0, y0, x1, y1);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void KeptPicture::forget() {
    texture = 0;
    width = 0;
    height = 0;
    kept = {0, 0, 0, 0};
    textureWidth = 0;
    textureHeight = 0;
}

long long KeptPicture::bytes() const {
    // Reckons four bytes a texel, although GL_RGB8 asks for three; the long long factor keeps the
    // product from overflowing int.
    return kept.empty() ? 0 : 4LL * textureWidth * textureHeight;
}
