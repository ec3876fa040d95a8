#pragma once
// Tells the player what became of their saved progress: once, when a damaged save was replaced
// by the copy kept at the end of the last flight, and for as long as progress cannot be written
// (a full disk). While writes wait it asks the store to write them again, once a second.
// One persistent object with its own overlay canvas; Ensure() creates it in any scene.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
class SceneObject;
}  // namespace cab

class SaveStatusNotice final : public cab::Component {
public:
    static inline cab::Ref<SaveStatusNotice> instance;

    static constexpr const char* kRestored = "Your progress was restored from the end of your last flight.";
    static constexpr const char* kCannotSave =
        "Your progress cannot be saved right now. Keep playing: the game keeps trying.";
    static constexpr float kRestoredSeconds = 6.0f;
    static constexpr float kRetrySeconds = 1.0f;

    cab::Ref<cab::SceneObject> panel;
    cab::Ref<cab::Text> label;

    void Awake() override;
    void Update() override;
    // What the notice shows now (empty while hidden).
    std::string Shown() const;

    // Creates the notice object unless one exists.
    static void Ensure();
    // Keeps last good copies of the settings and the inventory file; at the end of every flight.
    static void KeepLastGoodSaves();

    CAB_COMPONENT(SaveStatusNotice, cab::Component);

private:
    void Show(const std::string& text);
    float restoredLeft_ = 0;
    float retryIn_ = 0;
};
