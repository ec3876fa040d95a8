#include "state/SavedKeys.h"

std::string SavedKeys::LevelStars(int levelIndex) {
    return "Level" + std::to_string(levelIndex) + "Stars";
}
