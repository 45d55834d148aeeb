/*
 * Shows notifications through libnotify from one worker thread that runs its own GLib main loop.
 * The public methods, called on the main thread, copy their arguments into tasks that
 * Worker::Invoke queues, and the tasks run in the order they were asked for. A click travels the
 * other way: OnAction runs on the worker and posts to the main thread, where the handler is called
 * if the notifier still lives. The destructor queues the loop's end and waits for the thread.
 */
#include "services/LibnotifyDesktop.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "platform/Debug.h"
#include "platform/MainThread.h"

namespace ac {

struct LibnotifyDesktop::Worker {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;
    // Worker thread only.
    bool available = false;
    // One reference per id, held so that the object outlives the task that showed it and can still
    // report a click.
    std::map<int, NotifyNotification*> shown;
    std::shared_ptr<LibnotifyDesktop::Shared> shared;
    std::string appName;

    void Run() {
        // Must come before notify_init: GLib delivers D-Bus signals to the thread-default context
        // of the thread that subscribed, and this makes it the context the loop below serves.
        g_main_context_push_thread_default(context);
        available = notify_init(appName.c_str());
        if (!available)
            Debug::Log("Desktop notifications: the notification service could not be reached");
        g_main_loop_run(loop);
        for (auto& [id, n] : shown)
            g_object_unref(n);
        shown.clear();
        if (available)
            notify_uninit();
        g_main_context_pop_thread_default(context);
    }

    // Runs fn on the worker thread.
    template <class Fn>
    void Invoke(Fn fn) {
        // The heap copy outlives this call; GLib deletes it through the last argument once the
        // task is done with.
        auto* task = new Fn(std::move(fn));
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<Fn*>(data))();
                return G_SOURCE_REMOVE;
            },
            task, [](gpointer data) { delete static_cast<Fn*>(data); });
    }
};

namespace {

struct ActionData {
    std::shared_ptr<void> shared;  // keeps the LibnotifyDesktop::Shared alive
    std::function<void()> post;
};

void OnAction(NotifyNotification*, char*, gpointer data) {
    static_cast<ActionData*>(data)->post();
}

void FreeAction(gpointer data) {
    delete static_cast<ActionData*>(data);
}

}  // namespace

LibnotifyDesktop::LibnotifyDesktop(std::string appName) : appName_(std::move(appName)) {}

LibnotifyDesktop::~LibnotifyDesktop() {
    // Clicks already posted to the main thread hold their own reference to shared_ and find this
    // flag false, so they do not call the handler.
    shared_->alive = false;
    if (!worker_)
        return;
    Worker* w = worker_.get();
    // Quitting from inside a task works even if the thread has not reached g_main_loop_run yet; a
    // direct quit before that point would be lost and the join would wait forever.
    w->Invoke([w] { g_main_loop_quit(w->loop); });
    w->thread.join();
    g_main_loop_unref(w->loop);
    g_main_context_unref(w->context);
}

bool LibnotifyDesktop::SessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A set address settles the question alone: one starting with "disabled:" means no bus, and
    // the socket below is not tried.
    if (address && *address)
        return std::string_view(address).rfind("disabled:", 0) != 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool LibnotifyDesktop::EnsureWorker() {
    if (worker_)
        return true;
    // A missing bus is not remembered, so the next Show looks again. A failed notify_init is: the
    // worker stays and drops what it is given.
    if (!SessionBusPresent())
        return false;
    auto w = std::make_shared<Worker>();
    w->context = g_main_context_new();
    w->loop = g_main_loop_new(w->context, FALSE);
    w->shared = shared_;
    w->appName = appName_;
    // Context, loop and names are set before the thread starts, since Run uses them at once. The
    // raw pointer stays valid because the destructor joins before worker_ is released.
    w->thread = std::thread([raw = w.get()] { raw->Run(); });
    worker_ = std::move(w);
    return true;
}

void LibnotifyDesktop::Show(int id, const std::string& title, const std::string& text,
                            const std::string& icon, const Actions& actions) {
    if (!EnsureWorker())
        return;
    Worker* w = worker_.get();
    w->Invoke([w, id, title, text, icon, actions] {
        if (!w->available)
            return;
        NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(),
                                                        icon.empty() ? nullptr : icon.c_str());
        for (const auto& [key, label] : actions) {
            auto* data = new ActionData{w->shared, [shared = w->shared, id, key = key] {
                                            MainThread::Post([shared, id, key] {
                                                if (shared->alive && shared->handler)
                                                    shared->handler(id, key);
                                            });
                                        }};
            notify_notification_add_action(n, key.c_str(), label.c_str(), OnAction, data,
                                           FreeAction);
        }
        GError* error = nullptr;
        if (!notify_notification_show(n, &error)) {
            Debug::Log("Desktop notifications: not shown: ", error ? error->message : "?");
            if (error)
                g_error_free(error);
            // On failure the entry an earlier bubble left under this id stays in the map
            // untouched.
            g_object_unref(n);
            return;
        }
        if (auto it = w->shown.find(id); it != w->shown.end())
            g_object_unref(it->second);
        w->shown[id] = n;
    });
}

void LibnotifyDesktop::CloseAll() {
    if (!worker_)
        return;
    Worker* w = worker_.get();
    // Queued behind earlier Show tasks, so a bubble asked for just before is closed too.
    w->Invoke([w] {
        for (auto& [id, n] : w->shown) {
            notify_notification_close(n, nullptr);
            g_object_unref(n);
        }
        w->shown.clear();
    });
}

void LibnotifyDesktop::SetActionHandler(ActionHandler handler) {
    shared_->handler = std::move(handler);
}

}  // namespace ac
