#include "platform/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace ac {

namespace {

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

// Whether the queue may hold something, so that a frame with nothing posted (nearly all of them)
// takes no lock. Set under the lock by a post; a post that races with a look is run by the next.
std::atomic<bool> g_mayHold{false};

std::condition_variable& Posted() {
    static std::condition_variable c;
    return c;
}

}  // namespace

namespace MainThread {

void Post(std::function<void()> continuation) {
    if (!continuation)
        return;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        Queue().push_back(std::move(continuation));
        g_mayHold.store(true, std::memory_order_release);
    }
    Posted().notify_all();
}

bool WaitForPosted(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(QueueMutex());
    return Posted().wait_for(lock, limit, [] { return !Queue().empty(); });
}

int RunPosted() {
    if (!g_mayHold.load(std::memory_order_acquire))
        return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        batch.swap(Queue());
        g_mayHold.store(false, std::memory_order_relaxed);
    }
    for (auto& fn : batch)
        fn();
    return static_cast<int>(batch.size());
}

void Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        dropped.swap(Queue());
        g_mayHold.store(false, std::memory_order_relaxed);
    }
}

}  // namespace MainThread

}  // namespace ac
