#include "state/StateTypes.h"

#include "platform/core/ClassInfo.h"
#include "state/ConstantClass.h"

void RegisterStateTypes() {
    cab::Register<ConstantClass>();
}
