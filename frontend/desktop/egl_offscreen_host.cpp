/*
 * Makes an OpenGL context with no window surface and gives it two framebuffers, a multisampled one
 * to draw into and a plain one to read from. Creation runs in a fixed order (display, API, config,
 * context, making it current, framebuffers), and a failed step returns null with a reason while
 * the destructor clears up what was made. Hosts share one display, so each destroys its own
 * context and leaves the display alone. To move a host between threads, the old thread calls
 * Release() and the new one then calls MakeCurrent().
 */
#include "frontend/desktop/egl_offscreen_host.h"

#include <epoxy/egl.h>

#include <cstdio>

#include "platform/engine.h"

namespace squish {

namespace {

// eglGetError() reports on this thread's latest EGL call and resets the code, so call this
// straight after the step that failed.
std::string EglError(const char* step) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return buf;
}

// Asking with EGL_NO_DISPLAY queries the client extensions, which exist before any display does.
// An EGL without that feature returns null, which counts as not having the extension.
bool HasClientExtension(const char* name) {
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return ext && epoxy_extension_in_string(ext, name);
}

// The process's one EGL display, initialised on first use and never terminated: every host
// shares it, and terminating it would unload the driver under the other hosts' contexts (Mesa's
// driver also leaves an allocation behind when it is unloaded).
EGLDisplay SharedDisplay(std::string& error) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    // The first outcome is final: after a failure, later calls get the same reason back without
    // another try.
    if (tried) {
        error = failure;
        return display;
    }
    tried = true;
    EGLDisplay d = EGL_NO_DISPLAY;
    // Mesa's surfaceless platform needs neither X nor a GPU device node; llvmpipe renders there.
    if (HasClientExtension("EGL_MESA_platform_surfaceless"))
        d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Reached both when the extension is absent and when the surfaceless platform gave no display.
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY) {
        failure = "no EGL display";
    } else if (!eglInitialize(d, &major, &minor)) {
        failure = EglError("eglInitialize");
    } else {
        // Stored only once initialised, so a caller that gets anything but EGL_NO_DISPLAY can use
        // it at once.
        display = d;
    }
    error = failure;
    return display;
}

}  // namespace

std::unique_ptr<EglOffscreenHost> EglOffscreenHost::Create(const Options& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<EglOffscreenHost> {
        if (error) *error = "offscreen GL: " + why;
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0) return fail("the size must be positive");

    // Owned from here on, so each early return below runs the destructor, which skips the GL
    // clean-up while context_ is still null.
    std::unique_ptr<EglOffscreenHost> host(new EglOffscreenHost(options));
    std::string why;
    EGLDisplay display = SharedDisplay(why);
    if (display == EGL_NO_DISPLAY) return fail(why);
    host->display_ = display;

    const bool desktop = options.api == gl::Api::DesktopGL33;
    // eglCreateContext makes a context for whichever API is bound at the time, so this has to come
    // first.
    if (!eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API)) return fail(EglError("eglBindAPI"));
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    desktop ? EGL_OPENGL_BIT : EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    // Stays 0 if eglChooseConfig fails or finds no match; both cases lead to the context without a
    // config.
    EGLint configs = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &configs);
    // We draw into our own framebuffer objects, so a context without a config is fine.
    if (configs == 0) config = EGL_NO_CONFIG_KHR;

    const EGLint desktopAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, desktop ? desktopAttribs : esAttribs);
    if (context == EGL_NO_CONTEXT) return fail(EglError("eglCreateContext"));
    // Stored before the steps that can still fail, so that the destructor destroys the context if
    // they do.
    host->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail(EglError("eglMakeCurrent without a surface"));
    if (!host->MakeFramebuffers(error)) return nullptr;
    return host;
}

// Needs the context to be current. Object names go into the members as they are made, so after a
// failure the destructor can delete them.
bool EglOffscreenHost::MakeFramebuffers(std::string* error) {
    const int w = options_.width, h = options_.height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Caps the request at the driver's limit: asking for 16 where 8 is the maximum gives 8. The
    // colour and depth buffers both use this count, as a complete framebuffer needs matching
    // sample counts.
    const int samples = options_.samples < maxSamples ? options_.samples : maxSamples;

    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // The resolve target holds colour only, since depth is not copied into it.
    glGenRenderbuffers(1, &resolveRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok || !gl::CheckErrors("offscreen framebuffers")) {
        if (error) *error = "offscreen GL: the framebuffer objects are incomplete";
        return false;
    }
    return true;
}

void EglOffscreenHost::MakeCurrent() {
    // The bound API is the thread's own: a thread that did not make the context binds it first.
    eglBindAPI(options_.api == gl::Api::DesktopGL33 ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void EglOffscreenHost::Release() {
    // Must run while the context is still current here. eglReleaseThread() below also drops this
    // thread's bound API, which MakeCurrent() binds again.
    glFinish();  // the framebuffers are made before another thread draws into them
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglReleaseThread();
}

// Deleting GL objects needs their context current, so this takes it onto the destroying thread; no
// other thread may hold it then. Names still 0 after a partial creation are ignored by GL. The
// context is unbound before it is destroyed, because EGL puts off destroying one that is current.
EglOffscreenHost::~EglOffscreenHost() {
    if (context_) {
        MakeCurrent();
        glDeleteFramebuffers(1, &drawFbo_);
        glDeleteFramebuffers(1, &resolveFbo_);
        glDeleteRenderbuffers(1, &colorRb_);
        glDeleteRenderbuffers(1, &depthRb_);
        glDeleteRenderbuffers(1, &resolveRb_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglReleaseThread();
}

// Copies the multisampled colour into the plain framebuffer and returns that one. It leaves
// drawFbo_ bound for both reading and drawing, so a caller that wants the pixels must bind the
// returned framebuffer itself.
GLuint EglOffscreenHost::ResolveForRead() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Source and destination rectangles are the same because a blit from a multisampled
    // framebuffer cannot scale.
    glBlitFramebuffer(0, 0, options_.width, options_.height, 0, 0, options_.width, options_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    gl::CheckErrors("offscreen resolve");
    return resolveFbo_;
}

}  // namespace squish
