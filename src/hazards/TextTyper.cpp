#include "hazards/TextTyper.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

int TextTyper::Utf16Length(const std::string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        units += n == 4 ? 2 : 1;  // beyond the basic plane a character is a surrogate pair
        i += n;
    }
    return units;
}

void TextTyper::TriggerAntEaterText(const std::string& message, Label* textMesh, float duration,
                                    Button* b, BoxCollider* col) {
    StartRoutine(TypeText(message, textMesh, duration, b, col));
}

Routine TextTyper::TypeText(std::string message, Label* textMesh, float duration, Button* b,
                            BoxCollider* col) {
    isCompleted = false;
    if (b)
        b->interactable = false;
    if (col)
        col->SetEnabled(false);

    // Each character waits its time on a running sum, so a run lasts exactly its length times
    // `duration` even when a character's time is not a whole number of frames.
    const double start = Time::time();
    int unitsWritten = 0;
    for (size_t i = 0; i < message.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(message[i]));
        // A surrogate pair is two characters: the first step writes nothing, since half a pair
        // cannot be shown; the second writes the whole character.
        const int units = n == 4 ? 2 : 1;
        for (int u = 0; u < units; ++u) {
            if (u == units - 1 && textMesh)
                textMesh->text.append(message, i, n);
            ++unitsWritten;
            const double due = start + double(unitsWritten) * double(duration);
            co_await Seconds(due - Time::time());
        }
        i += n;
    }

    if (b)
        b->interactable = true;
    if (col)
        col->SetEnabled(true);
    isCompleted = true;
}

}  // namespace ac
