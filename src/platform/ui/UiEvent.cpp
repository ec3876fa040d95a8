/*
 * Gives UiEvent a type descriptor that reads, writes and clones a widget event as if it were just
 * its `scene` member: each operation takes the address of that member and hands it to BoundEvent's
 * own descriptor. Listeners added at run time sit in a separate list that none of these calls
 * touches.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Debug.h"

namespace cab {

void LogListenerError(const char* what) {
    Debug::LogError(std::string("listener failed: ") + what);
}

namespace {

// The scene form of a UiEvent is its scene listeners, read and written like a BoundEvent.
class UiEventDesc final : public TypeDesc {
public:
    UiEventDesc() : TypeDesc(TypeKind::Event, "UiEvent") {}
    Json ToJson(const void* p) const override {
        return Bound().ToJson(&static_cast<const UiEvent*>(p)->scene);
    }
    void FromJson(void* p, const Json& j, ReadContext* ctx) const override {
        Bound().FromJson(&static_cast<UiEvent*>(p)->scene, j, ctx);
    }
    void Copy(void* dst, const void* src, const CloneMap* map) const override {
        Bound().Copy(&static_cast<UiEvent*>(dst)->scene, &static_cast<const UiEvent*>(src)->scene, map);
    }

private:
    static const TypeDesc& Bound() { return TypeOf<BoundEvent>(); }
};

}  // namespace

// The descriptor is built on the first call and shared by later ones, so the returned reference
// stays valid until the program exits.
const TypeDesc& CustomTypeDesc<UiEvent>::Get() {
    static const UiEventDesc d;
    return d;
}

}  // namespace cab
