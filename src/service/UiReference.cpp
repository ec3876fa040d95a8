/*
 * Publishes the order list as the static instance on Awake.
 */
#include "service/UiReference.h"

void UiReference::Awake() {
    instance = this;
}
