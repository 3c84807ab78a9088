#pragma once

// The one place that picks the coroutine header: the browser build's libc++ 13
// still has it under <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(CRASHROADS_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
