/*
 * Builds an EGL display and an OpenGL ES 3.0 context that needs no window or surface, and tears
 * both down again. create() fills Impl step by step, and each handle is stored as soon as it
 * exists. A failure after that destroys the half-built object, and the destructor releases just
 * what was reached.
 */
#include "engine/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "engine/render/driver_allocations.h"

namespace engine {

struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext() {
    // A null display means create() stopped before EGL was initialised, so there is nothing to
    // undo. Otherwise the context is unbound first, because EGL puts off destroying one that is
    // still current.
    const DriverAllocations driver;
    if (impl_->display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (impl_->context != EGL_NO_CONTEXT) eglDestroyContext(impl_->display, impl_->context);
    eglTerminate(impl_->display);
}

Result<std::unique_ptr<OffscreenContext>> OffscreenContext::create() {
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    const DriverAllocations driver;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return Status::failure("EGL offers no platform displays (eglGetPlatformDisplayEXT)");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return Status::failure("EGL: no surfaceless display (is Mesa's EGL installed?)");
    c->impl_->display = display;
    // The bound API is per-thread state that eglCreateContext reads, so this must come before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Status::failure("EGL: OpenGL ES is not available");
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A failed call and a call that matches nothing both end as count 0, and the context is then
    // asked for without a config.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count)) count = 0;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    c->impl_->context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                         EGL_NO_CONTEXT, contextAttributes);
    if (c->impl_->context == EGL_NO_CONTEXT)
        return Status::failure("EGL: cannot create an OpenGL ES 3.0 context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->impl_->context))
        return Status::failure("EGL: cannot make the context current without a surface");
    return c;
}

std::string OffscreenContext::rendererName() const {
    // glGetString gives null when no context is current, and a std::string must not be built from
    // null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
