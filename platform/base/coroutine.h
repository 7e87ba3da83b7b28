// One place that picks the coroutine header: the web toolchain's library only has the
// experimental one.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace squish::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace squish::co
#else
#include <experimental/coroutine>
namespace squish::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace squish::co
#endif
