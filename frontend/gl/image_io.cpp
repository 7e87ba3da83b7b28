// Reading framebuffers back and writing PNG files (stb_image_write).
#include <stb_image_write.h>

#include <algorithm>
#include <span>
#include <string>

#include "frontend/gl/render_host.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace squish {

bool ReadFramebufferPixels(GLuint framebuffer, int width, int height, RgbaImage& out) {
    if (width <= 0 || height <= 0) {
        Log::Error("read pixels: the framebuffer is empty");
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (!gl::CheckErrors("glReadPixels")) return false;
    // GL's rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = out.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        for (size_t i = 0; i < row; ++i) std::swap(a[i], b[i]);
    }
    return true;
}

bool RenderHost::ReadPixels(RgbaImage& out) { return ReadFramebufferPixels(ResolveForRead(), width(), height(), out); }

ScreenReaderInstall::ScreenReaderInstall(RenderHost& host) {
    SetScreenPixelReader([&host](int x, int y, int w, int h, std::span<Color32> out) {
        if (w <= 0 || h <= 0 || out.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
        // Only the part that lies on the screen is read; the rest of `out` stays as it was.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, host.width()), y1 = std::min(y + h, host.height());
        if (x0 >= x1 || y0 >= y1) return true;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, host.ResolveForRead());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, w);
        Color32* first =
            out.data() + static_cast<size_t>(y0 - y) * static_cast<size_t>(w) + static_cast<size_t>(x0 - x);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, host.drawFramebuffer());
        return gl::CheckErrors("screen read");
    });
}

ScreenReaderInstall::~ScreenReaderInstall() { SetScreenPixelReader({}); }

bool WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("cannot write the picture " + path + ": the image is empty");
        return false;
    }
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("cannot write the picture " + path + ": PNG encoding failed");
        return false;
    }
    return WriteTextFile(path, bytes);
}

}  // namespace squish
