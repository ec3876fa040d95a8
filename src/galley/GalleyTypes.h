#pragma once
// Registers every component and record type of the galley.
void RegisterGalleyTypes();
