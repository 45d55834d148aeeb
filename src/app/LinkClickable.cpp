/*
 * Finds the label when enabled, then on a click asks it for the link under the pointer and opens
 * that, ignoring clicks without one.
 */
#include "app/LinkClickable.h"

#include <string>

#include "platform/Application.h"
#include "platform/Debug.h"

namespace ac {

void LinkClickable::OnEnable() {
    text = GetComponent<Label>();
}

void LinkClickable::OnPointerClick(const PointerEventData& event) {
    if (!text)
        return;
    const std::string link = text->LinkAt(event.position);
    if (link.empty())
        return;
    Debug::Log("Open link ", link);
    Application::OpenURL(link);
}

}  // namespace ac
