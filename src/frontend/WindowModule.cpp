// The entry point of the window's library (app/WindowLibrary.h).
#include "app/Program.h"
#include "app/WindowLibrary.h"

extern "C" __attribute__((visibility("default"))) const cab::app::WindowEntry* cabinora_window_entry() {
    static const cab::app::WindowEntry entry{cab::app::WindowEntry::kVersion, &cab::frontend::RunWindow,
                                             &cab::frontend::NoDisplayReason};
    return &entry;
}
