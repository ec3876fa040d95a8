#pragma once
// Registers every component and record type of the progression folder.
void RegisterProgressionTypes();
