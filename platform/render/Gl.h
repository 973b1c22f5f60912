#pragma once
// OpenGL ES 3.0 natively, WebGL2 on the web: the same header on both.
#include <GLES3/gl3.h>

#include <string_view>

namespace eng::gl {

// Drains glGetError; logs each error with the place it was noticed. Returns the number of errors.
int CheckErrors(std::string_view where);

// Compiles and links a program from `#version 300 es` sources; 0 (and a log line) on failure.
GLuint BuildProgram(std::string_view name, const char* vertexSrc, const char* fragmentSrc);

}  // namespace eng::gl
