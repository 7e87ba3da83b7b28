/*
 * Calls the page's squishFlushStorage after each file write, and does nothing when the page has
 * not defined it.
 */
#include "frontend/web/web_storage.h"

#include <emscripten.h>

#include <string>

#include "platform/storage.h"

namespace squish {

namespace {

void FlushAfterWrite(const std::string& /*path*/) {
    EM_ASM({
        if (Module.squishFlushStorage) Module.squishFlushStorage();
    });
}

}  // namespace

void InstallWebStorageFlush() { SetFileWrittenHook(FlushAfterWrite); }

}  // namespace squish
