#pragma once

#include <string>

#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class BoxCollider;
class Button;
class Label;

// The typewriter of the tutorial and hazard texts: it appends a message to a label one UTF-16
// character at a time. Runs are neither queued nor cancelled; two runs started together type at
// once and whichever ends first sets `isCompleted`. A caller that reuses a label clears it first.
class TextTyper : public SingleInstance<TextTyper, InstanceRule::LatestWins> {
public:
    // Clear while a text is being typed; set again once its last character is written.
    bool isCompleted = true;

    // Starts one typing run and returns at once. `duration` is the time per character; the
    // button (made not interactable) and the collider (disabled) are given back when it ends.
    void TriggerAntEaterText(const std::string& message, Label* textMesh, float duration,
                             Button* b = nullptr, BoxCollider* col = nullptr);
    [[nodiscard]] bool IsTextWriterCompleted() const { return isCompleted; }

    // The number of UTF-16 characters of a UTF-8 text: the steps of a typing run.
    static int Utf16Length(const std::string& text);

private:
    Routine TypeText(std::string message, Label* textMesh, float duration, Button* b,
                     BoxCollider* col);
};

}  // namespace ac
