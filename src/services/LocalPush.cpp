/*
 * Keeps the player's yes or no to notifications in memory and in a small JSON file, and hands it
 * to whoever asks. The constructor reads the file and hooks the notifier's actions; a prompt then
 * either replies from the kept answer or shows a bubble, whose button comes back through OnAction.
 * That stores the answer first and calls the waiting callback second.
 */
#include "services/LocalPush.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/Debug.h"
#include "platform/MainThread.h"
#include "services/DesktopNotifier.h"

namespace ac {

using Json = nlohmann::json;

LocalPush::LocalPush(std::filesystem::path file, DesktopNotifier* desktop)
    : file_(std::move(file)), desktop_(desktop) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file_, ec)) {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const Json root = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
        // With exceptions off, broken text parses to a discarded value, which is not an object, so
        // a damaged file leaves answer_ empty just as an absent one does.
        if (root.is_object() && root.contains("permission") && root["permission"].is_boolean())
            answer_ = root["permission"].get<bool>();
        else
            Debug::Log("Push: ", file_.string(), " holds no answer; the player is asked again");
    }
    if (desktop_) {
        desktop_->SetActionHandler(
            [this](int id, const std::string& action) { OnAction(id, action); });
    }
}

LocalPush::~LocalPush() {
    *alive_ = false;
    // The handler captures this, so it must not stay with the notifier, which this object does not
    // own.
    if (desktop_)
        desktop_->SetActionHandler({});
}

void LocalPush::StartInit(const std::string& appId,
                          std::function<void(const std::string&)> /*onOpened*/) {
    appId_ = appId;
    Debug::Log("Push: started for ", appId);
}

void LocalPush::PromptForPushNotificationsWithUserResponse(std::function<void(bool)> response) {
    if (answer_) {
        // The posted reply carries its own copy of the answer and a share of alive_, so one that
        // runs after the destructor sees false and touches nothing.
        MainThread::Post([alive = alive_, response, accepted = *answer_] {
            if (*alive && response)
                response(accepted);
        });
        return;
    }
    response_ = std::move(response);
    if (desktop_) {
        desktop_->Show(kPromptId, "Vantorel Colony",
                       "May the colony send you notifications when your ants have news?", {},
                       {{"allow", "Allow"}, {"deny", "Not now"}});
    }
}

void LocalPush::OnAction(int id, const std::string& action) {
    // Once answer_ is set, further presses are ignored, so the callback runs at most once from
    // here.
    if (id != kPromptId || answer_ || (action != "allow" && action != "deny"))
        return;
    Keep(action == "allow");
    if (response_)
        response_(*answer_);
}

void LocalPush::Keep(bool accepted) {
    answer_ = accepted;
    Json root;
    root["permission"] = accepted;
    // The text goes to a file beside the real one and is renamed over it, so a write that fails
    // here leaves the earlier file untouched. The answer still counts for this run, because
    // answer_ is already set.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << root.dump() << "\n";
        if (!out.good()) {
            Debug::Log("Push: cannot keep the answer in ", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec)
        Debug::Log("Push: cannot keep the answer in ", file_.string(), ": ", ec.message());
}

}  // namespace ac
