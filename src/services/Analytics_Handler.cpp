/*
 * Publishes the newest instance as it wakes and, on destruction, clears the reference only if it
 * still points here.
 */
#include "services/Analytics_Handler.h"

#include "platform/core/Debug.h"

void Analytics_Handler::Awake() {
    Instance = this;
}

void Analytics_Handler::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void Analytics_Handler::Analytic_Type(std::string value) {
    if (value.empty()) cab::Debug::Log("Enter value to split....");
}
