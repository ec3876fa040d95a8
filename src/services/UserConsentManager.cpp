/*
 * Runs the consent flow of the first scene and hands the answer to the ad facade. Start either
 * shows the terms or, when an answer is already stored, reuses it and begins the timed exit at
 * once. The buttons end in Answer, which stores the choice, initialises the ads and starts the
 * same exit. LoadNextScene and Update share waiting_ and waited_: the routine times the exit, and
 * Update draws its progress.
 */
#include "services/UserConsentManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"
#include "state/SavedKeys.h"

namespace {

void SetActive(const cab::Ref<cab::SceneObject>& object, bool active) {
    if (cab::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// The consent scene is recognised by build index 0, so it has to stay first in the build order.
// Without a scene manager the answer is false.
bool UserConsentManager::InConsentScene() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    return scenes && scenes->GetActiveScene().buildIndex == 0;
}

void UserConsentManager::Start() {
    if (!InConsentScene()) {
        SetActive(Background, false);
        SetActive(PrivacyButton, true);
        return;
    }
    // TermsShown tells a stored refusal from no answer yet, since userConsent reads as 0 in both
    // cases.
    if (cab::SettingsStore::GetInt(SavedKeys::TermsShown, 0) != 0) {
        userConsent = cab::SettingsStore::GetInt(SavedKeys::userConsent, 0) != 0;
        Initialise();
        StartCoroutine(LoadNextScene());
        return;
    }
    SetActive(TermsPanel, true);
}

void UserConsentManager::Initialise() {
    cab::Debug::Log(std::string("User consent set to ") + (userConsent ? "True" : "False"));
    if (AdsManagerWrapper* ads = LiveFacade("UserConsentManager")) ads->initialize(userConsent);
}

// The answer is stored before the ads are initialised, and userConsent is set first because
// Initialise reads it from the field.
void UserConsentManager::Answer(bool agree) {
    cab::SettingsStore::SetInt(SavedKeys::userConsent, agree ? 1 : 0);
    cab::SettingsStore::SetInt(SavedKeys::TermsShown, 1);
    userConsent = agree;
    Initialise();
    SetActive(TermsPanel, false);
    // A second answer while the screen is already on its way out changes the answer, not the timing.
    if (InConsentScene() && !waiting_) StartCoroutine(LoadNextScene());
}

void UserConsentManager::OnClickYes() {
    Answer(true);
}

void UserConsentManager::OnClickNo() {
    Answer(false);
}

cab::Routine UserConsentManager::LoadNextScene() {
    waiting_ = true;
    waited_ = 0;
    co_await cab::WaitForSeconds(kWaitBeforeAppOpen);
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowAppOpen();
    co_await cab::WaitForSeconds(kWaitAfterAppOpen);
    // Cleared before the scene manager is looked up, so a failed exit does not leave the bar
    // running and a later answer can start the wait again.
    waiting_ = false;
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!scenes) {
        cab::Debug::LogError("UserConsentManager: no scene manager to leave the consent screen with");
        co_return;
    }
    scenes->LoadScene(scenes->GetActiveScene().buildIndex + 1);
}

void UserConsentManager::Update() {
    if (!waiting_) return;
    waited_ += cab::Time::deltaTime;
    // The bar spans both waits, 12 + 3 = 15 seconds: after 6 seconds it stands at 6 / 15 = 0.4.
    if (cab::Image* bar = WaitBar.Get())
        bar->SetFillAmount(waited_ / (kWaitBeforeAppOpen + kWaitAfterAppOpen));
}

void UserConsentManager::Reflect(cab::TypeBuilder<UserConsentManager>& t) {
    t.Field("TermsPanel", &UserConsentManager::TermsPanel);
    t.Field("PrivacyButton", &UserConsentManager::PrivacyButton);
    t.Field("Background", &UserConsentManager::Background);
    t.Field("userConsent", &UserConsentManager::userConsent);
    t.Field("WaitBar", &UserConsentManager::WaitBar);
    t.Method("OnClickYes", &UserConsentManager::OnClickYes);
    t.Method("OnClickNo", &UserConsentManager::OnClickNo);
}
