/*
 * Keeps a plain pointer to the installed host, without owning it, and answers with fixed defaults
 * while there is none.
 */
#include "framework/scene/scene_host.h"

#include "framework/scene/screen.h"

namespace {
SceneHost* host = nullptr;
}

SceneHost* TheSceneHost() { return host; }
void SetTheSceneHost(SceneHost* h) { host = h; }

int SceneAppWidth() { return host ? host->AppWidth() : 640; }
int SceneAppHeight() { return host ? host->AppHeight() : 480; }
RefPtr<Screen> SceneCurrentScreen() { return host ? host->CurrentScreen() : RefPtr<Screen>(); }
