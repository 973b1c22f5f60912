/*
 * Creates a GL ES context through EGL that needs no surface to draw to. Create opens a display,
 * picks a config and makes the context current on the calling thread; when a step fails it logs
 * which one and returns null. MakeCurrent brings the context back after another has been used. In
 * an Emscripten build Create just returns null.
 */
#include "platform/render/OffscreenContext.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/render/Gl.h"
#include "platform/services/Log.h"

namespace eng {

namespace {
EGLDisplay OpenDisplay() {
    // Without a display this lists the client extensions, and gives null where EGL does not
    // support that; hence the check before strstr.
    const char* exts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (exts && std::strstr(exts, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create() {
    EGLDisplay dpy = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        Log::Warning("render: no EGL display for offscreen rendering");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound at that moment, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::Warning("render: EGL cannot bind the GL ES API");
        eglTerminate(dpy);
        return nullptr;
    }
    const EGLint cfgAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    if (!eglChooseConfig(dpy, cfgAttrs, &cfg, 1, &n) || n == 0) {
        // Surfaceless displays may offer configs without any surface type.
        const EGLint bare[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        // A null config is still tried, since drivers with EGL_KHR_no_config_context accept it.
        if (!eglChooseConfig(dpy, bare, &cfg, 1, &n) || n == 0) cfg = nullptr;
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttrs);
    // Creating the context is not enough: making it current without a draw or read surface needs
    // driver support of its own.
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        Log::Warning("render: EGL gives no surfaceless GL ES 3 context");
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display_ = dpy;
    c->context_ = ctx;
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    c->description_ = std::string(r ? r : "?") + " / " + (v ? v : "?");
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (display_) {
        // A context that is still current would only be marked for deletion, so it is let go
        // first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        // The display stays initialised: terminating it unloads the GL driver, whose few
        // allocations made at load time would then show up as leaks with no stack to name them.
    }
}

void OffscreenContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

}  // namespace eng

#else
namespace eng {
std::unique_ptr<OffscreenContext> OffscreenContext::Create() { return nullptr; }
OffscreenContext::~OffscreenContext() = default;
void OffscreenContext::MakeCurrent() {}
}  // namespace eng
#endif
