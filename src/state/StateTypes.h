/*
 * Declares the start-up step that registers state types and saved-value ranges.
 */
#pragma once

void RegisterStateTypes();
