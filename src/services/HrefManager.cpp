/*
 * Listens for link clicks on the Text of its own object and opens the matching address. Start
 * makes the first subscription, OnDisable removes it and OnEnable renews it; listener_ holds the
 * id, with zero meaning none. A clicked name is looked up in hyperLinkDetails, whose URL may
 * itself name an entry in the service settings.
 */
#include "services/HrefManager.h"

#include "platform/core/Debug.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

std::string HrefManager::AddressOf(const std::string& url) {
    const auto& named = cab::services::Services::Instance().Settings().links.links;
    auto it = named.find(url);
    return it != named.end() ? it->second : url;
}

void HrefManager::Subscribe() {
    cab::Text* label = GetComponent<cab::Text>();
    if (!label) {
        cab::Debug::LogError("HrefManager on " + gameObject().Path() + ": no Text whose links to open");
        return;
    }
    // Stops a second listener, which would open the address twice per click.
    if (listener_) return;
    cab::Ref<HrefManager> self(this);
    listener_ = label->onLinkClicked.Add([self](const std::string& name) {
        if (HrefManager* live = self.Get()) live->OnHrefClick(name);
    });
}

void HrefManager::Start() {
    started_ = true;
    Subscribe();
}

// A label shown again keeps its links working (hiding it once must not leave them dead).
void HrefManager::OnEnable() {
    // An enable that comes before Start is left for Start to handle.
    if (started_) Subscribe();
}

void HrefManager::OnDisable() {
    cab::Text* label = GetComponent<cab::Text>();
    if (label && listener_) label->onLinkClicked.Remove(listener_);
    listener_ = 0;
}

void HrefManager::OnHrefClick(std::string hrefName) {
    cab::Debug::Log("Click on the " + hrefName);
    for (const HyperLinkDetails& link : hyperLinkDetails) {
        // The first entry wins when names repeat; an unknown name opens nothing.
        if (link.hyperlinkName != hrefName) continue;
        cab::Application::OpenURL(AddressOf(link.hyperlinkURL));
        return;
    }
}

void HrefManager::Reflect(cab::TypeBuilder<HrefManager>& t) {
    t.Field("hyperLinkDetails", &HrefManager::hyperLinkDetails);
    t.Method("OnHrefClick", &HrefManager::OnHrefClick);
}
