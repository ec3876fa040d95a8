#pragma once
// Registers every component and record type of the foundation folder.
void RegisterFoundationTypes();
