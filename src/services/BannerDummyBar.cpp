#include "services/BannerDummyBar.h"

#include "platform/World.h"

void BannerDummyBar::Start() {
    cab::DontDestroyOnLoad(&gameObject());
}
