/*
 * Looks up its own object's label at Start; Clear empties it if found.
 */
#include "boosts/ClearText.h"

#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

void ClearText::Start() {
    text = gameObject().GetComponent<Label>();
}

void ClearText::Clear() {
    if (text)
        text->text.clear();
}

}  // namespace ac
