/*
 * Declares the single call that registers the service types.
 */
#pragma once

void RegisterServiceTypes();
