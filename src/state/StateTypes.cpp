#include "state/StateTypes.h"

#include "platform/ClassInfo.h"
#include "state/ConstantClass.h"

void RegisterStateTypes() {
    cab::Register<ConstantClass>();
}
