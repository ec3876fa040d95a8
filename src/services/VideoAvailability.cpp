/*
 * Asks the ad facade about a rewarded video on each enable and switches the two panels to opposite
 * states; without a facade, the not-available panel shows.
 */
#include "services/VideoAvailability.h"

#include "platform/scene/SceneObject.h"
#include "services/AdsManagerWrapper.h"
#include "services/PlacementSupport.h"

void VideoAvailability::OnEnable() {
    AdsManagerWrapper* ads = LiveFacade("VideoAvailability");
    const bool available = ads && ads->IsRewardedVideoAvailable();
    if (cab::SceneObject* panel = Available_Panel.Get()) panel->SetActive(available);
    if (cab::SceneObject* panel = Not_Avbl_Panel.Get()) panel->SetActive(!available);
}
