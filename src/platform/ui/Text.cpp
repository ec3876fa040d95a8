/*
 * Scans rich text for link names and raises the click event when a requested name is among them.
 * The text is scanned afresh on each call, so clicks follow its current content.
 */
#include "platform/ui/Text.h"

#include "platform/input/InputRecord.h"
#include "platform/scene/SceneObject.h"

namespace cab {

std::vector<std::string> Text::Links() const {
    std::vector<std::string> out;
    if (!richText) return out;
    // <link="name"> or <link=name>; an unterminated tag ends the scan.
    static constexpr std::string_view kOpen = "<link=";
    for (size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        size_t begin = at + kOpen.size();
        size_t close = text.find('>', begin);
        if (close == std::string::npos) break;
        std::string_view name(text.data() + begin, close - begin);
        // Quotes go only as a matching pair; a lone quote character stays as the name.
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        out.emplace_back(name);
        at = close + 1;
    }
    return out;
}

bool Text::ClickLink(std::string name) {
    if (!isActiveAndEnabled()) return false;
    for (const auto& link : Links())
        if (link == name) {
            InputRecord::NoteOn("link", gameObject(), {{"name", name}});
            InputRecord::Quiet quiet;
            // The name is this call's own copy, so it stays valid if a listener replaces the text.
            onLinkClicked.Invoke(name);
            return true;
        }
    return false;
}

}  // namespace cab
