#pragma once
// `cabinora sim --campaign --flights N`: one player's flights in order, from an empty data folder.
//   cabinora sim --campaign --flights N [--seed S] [--skill X] [--video-rate P] [--json] [--content DIR]
// Between flights the player does what a player would in the menus: buys, in catalogue order, every
// item the crew level has opened and the coins cover, and crafts every recipe not yet crafted whose
// ingredients are in stock. In flight the autopilot takes each video offer (extra time, three stars,
// a locked item that was ordered) with the chance P. The next flight is the one after the highest
// completed (or the one a video has just opened); when the sixth flight's completion would open
// nothing for want of stars on the first five, the first of those short of three is flown again.
// Each flight runs in a process of its own (`cabinora sim-campaign-flight ...`) on the shared folder;
// the summary says at which flight each item and each level became available, and the coins; a
// flight that ordered items the player did not hold says which.
namespace cab::app {

int RunSimCampaign(int argc, char** argv);
int RunSimCampaignFlightCommand(int argc, char** argv);

}  // namespace cab::app
