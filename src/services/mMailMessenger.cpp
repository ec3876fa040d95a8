/*
 * Builds a mailto link with an escaped subject and body and asks the platform to open it.
 * SendEmail first settles the rating prompt, then takes the address from the service settings and
 * passes it to FeedbackURL, which escapes the subject and body but not the address.
 */
#include "services/mMailMessenger.h"

#include <cctype>

#include "platform/core/Debug.h"
#include "platform/io/Application.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "progression/LevelManager.h"
#include "state/SavedKeys.h"

std::string mMailMessenger::MyEscapeURL(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string form;
    for (char c : url) {
        // A plain char may be negative for bytes above 127, which std::isalnum does not accept and
        // which would spoil the table index below.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '*') {
            form += c;
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            // High four bits first, then low: "/" is 0x2F, giving "%2F", and a line feed is 0x0A,
            // giving "%0A".
            form += kHex[u >> 4];
            form += kHex[u & 15];
        }
    }
    std::string out;
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string mMailMessenger::FeedbackURL(const std::string& address) {
    const std::string subject = MyEscapeURL(kSubject);
    const std::string body = MyEscapeURL(
        "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
        cab::Application::DeviceModel() + "\n\nOS: " + cab::Application::OperatingSystem() + "\n\n________");
    return "mailto:" + address + "?subject=" + subject + "&body=" + body;
}

void mMailMessenger::SendEmail() {
    // Recorded before the address check and the opening of the mail, so the prompt counts as
    // answered even if no mail program comes up.
    cab::SettingsStore::SetInt(SavedKeys::RateUs, 1);
    if (LevelManager* flow = LevelManager::instance.Get()) {
        if (cab::SceneObject* panel = flow->RateUsPanel.Get()) panel->SetActive(false);
    } else {
        cab::Debug::LogError("mMailMessenger: no LevelManager whose rating prompt to close");
    }
    const std::string& address = cab::services::Services::Instance().Settings().links.feedbackAddress;
    if (address.empty()) {
        cab::Debug::LogError(
            "mMailMessenger: no feedback address in the service settings (links.feedback_address)");
        return;
    }
    if (!cab::Application::OpenURL(FeedbackURL(address)))
        cab::Debug::LogError("mMailMessenger: the feedback mail could not be opened");
}

void mMailMessenger::Reflect(cab::TypeBuilder<mMailMessenger>& t) {
    t.Method("SendEmail", &mMailMessenger::SendEmail);
}
