/*
 * Turns GL failures into log lines. BuildProgram compiles both shaders, links them and hands the
 * program to the caller, who owns it; CheckErrors can be called at any point where a context is
 * current.
 */
#include "platform/render/Gl.h"

#include <cstdio>
#include <string>

#include "platform/services/Log.h"

namespace eng::gl {

int CheckErrors(std::string_view where) {
    int n = 0;
    // GL can hold several error flags and returns one per call. The limit of 16 ends the loop
    // where glGetError keeps reporting an error, as it can without a working context.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 16; e = glGetError(), ++n) {
        char hex[16];
        snprintf(hex, sizeof hex, "0x%04x", unsigned(e));
        Log::Error("render: GL error " + std::string(hex) + " at " + std::string(where));
    }
    return n;
}

namespace {
GLuint Compile(std::string_view name, GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        Log::Error("render: shader '" + std::string(name) + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint BuildProgram(std::string_view name, const char* vertexSrc, const char* fragmentSrc) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSrc);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSrc);
    // Checked after both compiles, so one run logs the errors of both shaders.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Only marks them for deletion: GL keeps attached shaders until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        Log::Error("render: program '" + std::string(name) + "' does not link: " + buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace eng::gl
