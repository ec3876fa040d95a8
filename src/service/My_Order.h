#pragma once
// A panel row's own countdown in whole seconds, independent of the passenger's clock once created.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
}

class My_Order : public cab::Component {
public:
    static inline cab::Ref<My_Order> Instance;  // kept from the original; nothing reads it
    float time = 0;
    cab::Ref<cab::Text> time_txt;
    std::string temp_txt;  // the order name, captured before the first frame
    int min = 0;
    int sec = 0;

    void Start() override;
    void timer_Start();

    CAB_COMPONENT(My_Order, cab::Component);
};
