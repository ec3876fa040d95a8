#pragma once
// Registers every component type of the services folder with the reflection registry.
void RegisterServicesTypes();
