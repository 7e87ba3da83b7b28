// A render host without a display: an EGL context on Mesa's surfaceless platform (falling back to
// the default display), drawing into a multisampled framebuffer object that Present() resolves
// into a plain one for reading back. Used for headless screenshots and the rendering tests.
#pragma once

#include <memory>
#include <string>

#include "frontend/gl/render_host.h"

namespace squish {

class EglOffscreenHost final : public RenderHost {
public:
    struct Options {
        int width = 1280;  // px
        int height = 720;  // px
        int samples = 4;   // multisampling; 0 = none
        gl::Api api = gl::Api::DesktopGL33;
    };

    // Nothing when no context can be made; `error` then says why (for a test to skip with).
    [[nodiscard]] static std::unique_ptr<EglOffscreenHost> Create(const Options& options, std::string* error = nullptr);
    ~EglOffscreenHost() override;

    [[nodiscard]] gl::Api api() const override { return options_.api; }
    // Binds the context to the calling thread (any thread, once no other holds it).
    void MakeCurrent() override;
    // Leaves the context current on no thread, so that another can take it with MakeCurrent():
    // the context can be made on a thread of its own while the program goes on.
    void Release();
    [[nodiscard]] int width() const override { return options_.width; }
    [[nodiscard]] int height() const override { return options_.height; }
    [[nodiscard]] GLuint drawFramebuffer() const override { return drawFbo_; }
    GLuint ResolveForRead() override;
    void Present() override { ResolveForRead(); }

private:
    explicit EglOffscreenHost(const Options& options) : options_(options) {}
    bool MakeFramebuffers(std::string* error);

    Options options_;
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    GLuint drawFbo_ = 0, resolveFbo_ = 0;
    GLuint colorRb_ = 0, depthRb_ = 0, resolveRb_ = 0;
};

}  // namespace squish
