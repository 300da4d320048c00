// The browser build's OpenGL: WebGL 2, reached through the compiler's OpenGL ES 3.0 headers. The engine
// includes <epoxy/gl.h> on the desktop; this header stands in for it in the browser build only.
#pragma once

#include <GLES3/gl3.h>
