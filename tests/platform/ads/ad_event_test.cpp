/*
 * Checks what AdEvent promises when its list of handlers changes during a raise, first from inside
 * the handlers and then from another thread. Subscribe returns an id, which is the only handle for
 * removing a handler again. The threaded test uses promises to hold a handler in the middle of its
 * run while a second thread tries to remove it.
 */
#include "platform/ads/ad_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace squish {
namespace {

using Calls = std::vector<std::string>;

TEST(AdEvent, HandlersRunInOrderAndMayUnsubscribeThemselvesOrOthers) {
    AdEvent<int> event;
    Calls calls;
    // Declared before the first handler, which captures it by reference and reads the id only when
    // it runs, after the assignment below.
    int second = 0;
    int first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    int third = 0;
    third = event.Subscribe([&](int v) {
        calls.push_back("third " + std::to_string(v));
        event.Unsubscribe(third);
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    event.Raise(1);
    // The second handler was removed before its turn and so is skipped in this same raise, while
    // the one added during the raise waits for the next.
    EXPECT_EQ(calls, (Calls{"first 1", "third 1"}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"first 2", "late 2"}));
    event.Unsubscribe(first);
    EXPECT_EQ(event.handlerCount(), 1);
}

TEST(AdEvent, UnsubscribeWaitsForTheRaiseInProgressOnAnotherThread) {
    AdEvent<> event;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> handlerRunning = false;
    int id = event.Subscribe([&] {
        handlerRunning = true;
        entered.set_value();
        released.wait();
        handlerRunning = false;
    });
    std::thread raiser([&] { event.Raise(); });
    entered.get_future().wait();
    std::atomic<bool> unsubscribed = false;
    // Starts as true, so a false at the end can only come from the unsubscriber's own reading.
    std::atomic<bool> runningWhenItReturned = true;
    std::thread unsubscriber([&] {
        event.Unsubscribe(id);
        runningWhenItReturned = handlerRunning.load();
        unsubscribed = true;
    });
    // Give the unsubscriber time to return if it did not wait (it must not).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The handler is still held at released.wait(), so a return by now would mean that Unsubscribe
    // did not wait for it.
    EXPECT_FALSE(unsubscribed);
    // This has to come before the joins: the raiser cannot finish until the handler is let go, nor
    // the unsubscriber until the raise is over.
    release.set_value();
    raiser.join();
    unsubscriber.join();
    EXPECT_TRUE(unsubscribed);
    EXPECT_FALSE(runningWhenItReturned);
    EXPECT_EQ(event.handlerCount(), 0);
}

}  // namespace
}  // namespace squish
