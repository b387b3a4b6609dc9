/*
 * Creates GL objects wrapped in owning handles, builds shader programs and reports GL errors. A
 * Program compiles its two stages, links them and takes ownership once linking has succeeded;
 * until then the raw names are freed by hand on each failing path. These calls need a current GL
 * context.
 */
#include "platform/render/GlObjects.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"

namespace vt::gl {

// These wrappers give Handle a plain function taking one name, where most GL delete calls want a
// count and a pointer.
void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void deleteProgram(GLuint id) { glDeleteProgram(id); }

Buffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}

VertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

Texture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}

Framebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}

Renderbuffer makeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}

namespace {

GLuint compile(const char* name, GLenum stage, const std::string& source) {
    const GLuint s = glCreateShader(stage);
    // GLSL wants #version ahead of the other code, so a caller's #define lines go in `source` and
    // must not bring a version of their own.
    const std::string full = "#version 330 core\n" + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // One zeroed char at least, so log.data() is a terminated string even when the driver has
        // no log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log.data());
    }
    return s;
}

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "invalid enum";
        case GL_INVALID_VALUE: return "invalid value";
        case GL_INVALID_OPERATION: return "invalid operation";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
        case GL_OUT_OF_MEMORY: return "out of memory";
        default: return "unknown error";
    }
}

}  // namespace

Program::Program(const char* name, const std::string& vertex, const std::string& fragment) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        // The vertex shader has no owner yet and would leak when the fragment stage fails.
        glDeleteShader(vs);
        throw;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(p, length, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string(name) + " program: " + log.data());
    }
    // From here the handle deletes the program.
    id_ = Handle<deleteProgram>(p);
}

int checkErrors(const char* where) {
    int n = 0;
    // GL can hold several error flags, so it is read until clear; the limit of 32 ends the loop on
    // a context that keeps reporting errors.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 32; e = glGetError()) {
        Log::error("GL error in {}: {} (0x{:x})", where, errorName(e), static_cast<unsigned>(e));
        ++n;
    }
    return n;
}

}  // namespace vt::gl
