#pragma once
// A hint label that steps through its texts once per installation: each IncrementValue shows the
// next, and showing the last writes "TUT" = 1, after which the label stays hidden. The index of the
// hint shown is kept across scene loads for the run, never saved.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
}

class BeforeGamePlay : public cab::Component {
public:
    cab::Ref<cab::Text> TutorialText;
    std::vector<std::string> values;
    static inline int TUTDisplayCount = 0;
    static inline cab::Ref<BeforeGamePlay> instance;

    void Start() override;
    void DisplayTUT();
    void IncrementValue();

    CAB_COMPONENT(BeforeGamePlay, cab::Component);

private:
    void Show();
};
