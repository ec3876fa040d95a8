#include "state/StateTypes.h"

#include "platform/core/ClassInfo.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

void RegisterStateTypes() {
    cab::Register<ConstantClass>();
    // Before any game code reads a saved value.
    SavedKeys::CheckStoredRanges();
}
