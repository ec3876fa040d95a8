#pragma once
// Registers every component and record type of the guidance: tutorial, cut scenes, dialogue.
void RegisterGuidanceTypes();
