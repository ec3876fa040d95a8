#pragma once
// A text label. With richText, markup (<color=..>, <b>, <i>, <size=..>, <link="name">..</link>) is
// interpreted by the front end; clicking a link raises onLinkClicked with the link's name.
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/TypeDesc.h"
#include "platform/ui/Graphic.h"

namespace cab {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
CAB_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
         LowerCenter, LowerRight)

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
CAB_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // Run-time listeners, called with the clicked link's name.
    ListenerList<const std::string&> onLinkClicked;

    void SetText(std::string value) { text = std::move(value); }
    // The names of the <link> tags in the text, in order (none without richText).
    std::vector<std::string> Links() const;
    // Clicks the named link as a player would: raises onLinkClicked when the text has that link and
    // the label is live; false otherwise.
    bool ClickLink(std::string name);

    CAB_COMPONENT(Text, Graphic) {
        t.Field("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("fontStyle", &Text::fontStyle);
        t.Field("alignment", &Text::alignment);
        t.Field("richText", &Text::richText);
        t.Method("SetText", &Text::SetText);
        t.Method("ClickLink", &Text::ClickLink);
    }
};

}  // namespace cab
