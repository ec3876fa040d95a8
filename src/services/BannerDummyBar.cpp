/*
 * Marks its object to survive scene loads once it starts.
 */
#include "services/BannerDummyBar.h"

#include "platform/engine/World.h"

void BannerDummyBar::Start() {
    cab::DontDestroyOnLoad(&gameObject());
}
