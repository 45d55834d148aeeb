#include "platform/MainThread.h"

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
    }
    Posted().notify_all();
}

bool WaitForPosted(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(QueueMutex());
    return Posted().wait_for(lock, limit, [] { return !Queue().empty(); });
}

int RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        batch.swap(Queue());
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
    }
}

}  // namespace MainThread

}  // namespace ac
