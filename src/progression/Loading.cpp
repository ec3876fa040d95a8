#include "progression/Loading.h"

#include "platform/core/Debug.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

void Loading::LoadScene(int buildIndex) {
    StartCoroutine(LoadSceneWithProgress(buildIndex));
}

cab::Routine Loading::LoadSceneWithProgress(int buildIndex) {
    co_await cab::WaitForSeconds(1.0f);
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!scenes) {
        cab::Debug::LogError("Loading: no scene manager to load build index " + std::to_string(buildIndex));
        co_return;
    }
    ao = scenes->LoadSceneAsync(buildIndex);
    ao->allowSceneActivation = false;
    while (!ao->isDone()) {
        if (cab::Image* bar = loadFillImage.Get()) bar->SetFillAmount(ao->progress());
        if (ao->progress() >= kActivationProgress) ao->allowSceneActivation = true;
        co_await cab::NextFrame();
    }
    // A refused scene file ends the load without a new scene: the panel steps aside, so the
    // player is back where they were instead of before a bar that never moves again.
    if (ao->failed()) {
        cab::Debug::LogError("Loading: build index " + std::to_string(buildIndex) +
                             " could not be loaded: " + ao->error());
        gameObject().SetActive(false);
    }
}

void Loading::Reflect(cab::TypeBuilder<Loading>& t) {
    t.Field("loadFillImage", &Loading::loadFillImage);
    t.Field("loadingCircle", &Loading::loadingCircle);
    t.Method("LoadScene", &Loading::LoadScene);
}
