// Counts the pieces a frame reaches the GL driver in: preloaded (LD_PRELOAD)
// under a benchmark, it stands in front of libGL for the calls below, counts
// each and hands it on. The benchmark finds the counts through bs_gl_pieces;
// without this library it finds nothing and counts nothing. Measurement code
// only: the game never loads it.
#include <dlfcn.h>

#include <cstring>

#include <GL/gl.h>

namespace {

// The next definition of a GL function, past this library.
template <class F> F next(char const* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

struct BsGlPieces {
    unsigned long begins;   // glBegin: runs of vertices
    unsigned long finishes; // glFinish
    unsigned long flushes;  // glFlush
    unsigned long clears;   // glClear
    unsigned long states;   // glEnable, glDisable, glLineWidth, glBindTexture,
                            // glAlphaFunc, glScissor, glBlendFunc
    unsigned long fences;   // glFenceSync
    unsigned long waits;    // glClientWaitSync
};

static BsGlPieces counts;

// The counts so far.
BsGlPieces const* bs_gl_pieces() {
    return &counts;
}

#define BS_FORWARD(counter, name, params, args)                                                    \
    void name params {                                                                             \
        using Real = void(*) params;                                                               \
        static Real const real = next<Real>(#name);                                                \
        ++counts.counter;                                                                          \
        real args;                                                                                 \
    }

// The fences, called straight or found through glXGetProcAddress, which
// hands out these in their place.
using FenceSync = void* (*)(GLenum, GLbitfield);
using ClientWaitSync = GLenum (*)(void*, GLbitfield, unsigned long long);
static FenceSync realFence = nullptr;
static ClientWaitSync realWait = nullptr;

static void* countedFence(GLenum condition, GLbitfield flags) {
    ++counts.fences;
    return realFence(condition, flags);
}

static GLenum countedWait(void* sync, GLbitfield flags, unsigned long long timeout) {
    ++counts.waits;
    return realWait(sync, flags, timeout);
}

void* glFenceSync(GLenum condition, GLbitfield flags) {
    if (realFence == nullptr) {
        realFence = next<FenceSync>("glFenceSync");
    }
    return countedFence(condition, flags);
}

GLenum glClientWaitSync(void* sync, GLbitfield flags, unsigned long long timeout) {
    if (realWait == nullptr) {
        realWait = next<ClientWaitSync>("glClientWaitSync");
    }
    return countedWait(sync, flags, timeout);
}

using Function = void (*)();
using GetProcAddress = Function (*)(GLubyte const*);

// The function of that name, counted where it is a fence's.
static Function counted(Function real, GLubyte const* name) {
    char const* const n = reinterpret_cast<char const*>(name);
    if (real != nullptr && std::strcmp(n, "glFenceSync") == 0) {
        realFence = reinterpret_cast<FenceSync>(real);
        return reinterpret_cast<Function>(countedFence);
    }
    if (real != nullptr && std::strcmp(n, "glClientWaitSync") == 0) {
        realWait = reinterpret_cast<ClientWaitSync>(real);
        return reinterpret_cast<Function>(countedWait);
    }
    return real;
}

Function glXGetProcAddressARB(GLubyte const* name) {
    static GetProcAddress const real = next<GetProcAddress>("glXGetProcAddressARB");
    return counted(real(name), name);
}

Function glXGetProcAddress(GLubyte const* name) {
    static GetProcAddress const real = next<GetProcAddress>("glXGetProcAddress");
    return counted(real(name), name);
}

BS_FORWARD(begins, glBegin, (GLenum mode), (mode))
BS_FORWARD(finishes, glFinish, (void), ())
BS_FORWARD(flushes, glFlush, (void), ())
BS_FORWARD(clears, glClear, (GLbitfield mask), (mask))
BS_FORWARD(states, glEnable, (GLenum cap), (cap))
BS_FORWARD(states, glDisable, (GLenum cap), (cap))
BS_FORWARD(states, glLineWidth, (GLfloat width), (width))
BS_FORWARD(states, glBindTexture, (GLenum target, GLuint texture), (target, texture))
BS_FORWARD(states, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))
BS_FORWARD(states, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
BS_FORWARD(states, glBlendFunc, (GLenum s, GLenum d), (s, d))

} // extern "C"
