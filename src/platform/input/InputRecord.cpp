#include "platform/input/InputRecord.h"

#include "platform/scene/SceneObject.h"

namespace cab {

namespace {
InputRecord::Listener& TheListener() {
    static InputRecord::Listener l;
    return l;
}
int quietDepth = 0;
}  // namespace

void InputRecord::SetListener(Listener listener) {
    TheListener() = std::move(listener);
}

bool InputRecord::Listening() {
    return TheListener() && quietDepth == 0;
}

void InputRecord::Note(const Json& action) {
    if (!Listening()) return;
    // The listener may itself call game code; nothing it causes is noted again.
    Quiet quiet;
    TheListener()(action);
}

void InputRecord::NoteOn(const char* kind, const SceneObject& target, Json extra) {
    if (!Listening()) return;
    extra[kind] = target.Path();
    Note(extra);
}

InputRecord::Quiet::Quiet() {
    ++quietDepth;
}
InputRecord::Quiet::~Quiet() {
    --quietDepth;
}

}  // namespace cab
