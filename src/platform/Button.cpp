/*
 * Finds buttons by name and runs their click and pointer-enter listeners. The two kinds have
 * separate lists but draw ids from one counter, so an id given to the other kind's remove function
 * matches nothing. Either event checks the button's state, then calls a copy of its list in the
 * order of adding.
 */
#include <algorithm>

#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

#include "platform/Engine.h"

namespace ac {

// The first active match wins at once; an inactive one is only a fallback, so a hidden namesake
// earlier in the list can't shadow it.
Button* Button::FindByName(const Engine& engine, std::string_view name) {
    Button* fallback = nullptr;
    for (GameObject* g : engine.objects()) {
        if (!g || g->destroyPending() || g->name() != name)
            continue;
        auto* b = g->GetComponent<Button>();
        if (!b)
            continue;
        if (g->activeInHierarchy())
            return b;
        if (!fallback)
            fallback = b;
    }
    return fallback;
}

namespace {
void RemoveById(std::vector<std::pair<int, Button::Listener>>& list, int id) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }),
        list.end());
}
}  // namespace

int Button::AddListener(Listener fn) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemoveListener(int id) {
    RemoveById(listeners_, id);
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::RunCopy(const std::vector<std::pair<int, Listener>>& listeners) {
    // A listener may add or remove listeners (its own included): run the list as it stood.
    const std::vector<std::pair<int, Listener>> snapshot = listeners;
    // A listener removed during the pass still runs in it; one added waits for the next event.
    for (const auto& entry : snapshot) {
        // Calling an empty std::function would throw.
        if (entry.second)
            entry.second();
    }
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    RunCopy(listeners_);
}

int Button::AddPointerEnterListener(Listener fn) {
    const int id = nextId_++;
    enterListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemovePointerEnterListener(int id) {
    RemoveById(enterListeners_, id);
}

// interactable is not asked here, so a button that refuses clicks still reports the pointer.
void Button::PointerEnter() {
    if (!isActiveAndEnabled())
        return;
    RunCopy(enterListeners_);
}

}  // namespace ac
