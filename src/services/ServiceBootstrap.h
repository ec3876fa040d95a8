#pragma once
// The persistent service objects (ad facade, event analytics, remote configuration) belong to the
// first scene. A run that starts elsewhere (a test, `--scene GamePlay`) gets them from here: the
// app calls this after the first scene has loaded, and it creates, as persistent roots, those
// that the loaded scene did not bring. Calling it again creates nothing more.
void EnsureServiceObjects();
