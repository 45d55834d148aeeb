/*
 * Shows one text panel for two sources, with a failing save taking precedence over timed notices.
 * Notify starts or extends a notice, and Update decides each frame which text is up or hides the
 * panel.
 */
#include "state/SaveBanner.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"

namespace ac {

void SaveBanner::Notify(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    // A line arriving 5 seconds into a notice joins it, and both then stay for a fresh 8 seconds.
    notice_ = notice_.empty() || noticeLeft_ <= 0.f ? line : notice_ + "\n" + line;
    noticeLeft_ = kNoticeSeconds;
    Show(notice_);
}

void SaveBanner::Update() {
    const std::string problem = gameObject().engine().prefs().SaveProblem();
    if (!problem.empty()) {
        Show("Your progress is not being saved (" + problem + "). The game keeps trying.");
        return;
    }
    // The countdown stands still while a save problem shows, so an interrupted notice comes back
    // for its remaining time.
    if (noticeLeft_ > 0.f) {
        noticeLeft_ -= gameObject().engine().clock().unscaledDeltaTime;
        Show(notice_);
        return;
    }
    if (panel && panel->activeSelf())
        panel->SetActive(false);
}

void SaveBanner::Show(const std::string& line) {
    if (text)
        text->text = line;
    if (panel && !panel->activeSelf())
        panel->SetActive(true);
}

bool SaveBanner::showing() const {
    return panel && panel->activeSelf();
}

const std::string& SaveBanner::shownText() const {
    static const std::string none;
    return text ? text->text : none;
}

}  // namespace ac
