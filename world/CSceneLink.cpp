/*
 * Picks the link at each call, with a static fallback instead of null.
 */
#include "world/CSceneLink.h"

#include "world/CLoadProgress.h"

namespace {

CSceneLink NoScene;
CSceneLink* Current = nullptr;

}  // namespace

std::unique_ptr<CLoadProgress> CSceneLink::NewLoadingScreen() { return nullptr; }

// Not owned: pass null before the link is destroyed.
void SetSceneLink(CSceneLink* link) { Current = link; }

CSceneLink& SceneLink() { return Current ? *Current : NoScene; }
