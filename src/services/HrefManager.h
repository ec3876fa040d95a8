#pragma once
// Opens the web address of a link clicked in the rich-text label on its own object.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/scene/Component.h"

struct HyperLinkDetails {
    std::string hyperlinkName;  // the link's name inside the label's text
    std::string hyperlinkURL;   // the address it opens, or the name of a link of the service settings

    CAB_RECORD(HyperLinkDetails) {
        t.Field("hyperlinkName", &HyperLinkDetails::hyperlinkName);
        t.Field("hyperlinkURL", &HyperLinkDetails::hyperlinkURL);
    }
};

class HrefManager : public cab::Component {
public:
    std::vector<HyperLinkDetails> hyperLinkDetails;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnHrefClick(std::string hrefName);
    // The address a link opens: the service settings' link of that name (links.links), else
    // `url` itself.
    static std::string AddressOf(const std::string& url);

    CAB_COMPONENT(HrefManager, cab::Component);

private:
    void Subscribe();
    int listener_ = 0;
    bool started_ = false;
};
