#include "platform/MainThread.h"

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

}  // namespace

namespace MainThread {

void Post(std::function<void()> continuation) {
    if (!continuation)
        return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(continuation));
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
    std::lock_guard<std::mutex> lock(QueueMutex());
    dropped.swap(Queue());
}

}  // namespace MainThread

}  // namespace ac
