#pragma once
// Internal to the renderer: owning handles for GL objects (each deleted with
// its owner, while the context is current) and shader program building.

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace vt::gl {

// One GL name and the function that deletes it.
template <void (*Delete)(GLuint)> class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);
void deleteProgram(GLuint id);

using Buffer = Handle<deleteBuffer>;
using VertexArray = Handle<deleteVertexArray>;
using Texture = Handle<deleteTexture>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();

class Program {
public:
    Program() = default;
    // Throws std::runtime_error with the compiler's log when a stage does not build.
    Program(const char* name, const std::string& vertex, const std::string& fragment);
    GLuint get() const { return id_.get(); }
    void use() const { glUseProgram(id_.get()); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_.get(), name); }

private:
    Handle<deleteProgram> id_;
};

// Reads and clears glGetError; logs each error with `where` and returns how many there were.
int checkErrors(const char* where);

}  // namespace vt::gl
