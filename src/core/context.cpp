#include "core/context.h"

#include "base/errors.h"

namespace ostrel {

const ConnectionType& connection(const RefType& ref) {
    if (!ref.otherRefStuff.connectionType) throw InternalError("This context has no connection");
    return *ref.otherRefStuff.connectionType;
}

SessionDataType& sessionData(const RefType& ref) {
    if (!ref.otherRefStuff.sessionDataType) throw InternalError("This context has no session");
    return *ref.otherRefStuff.sessionDataType;
}

RefType withFixedStatus(RefType ref, std::shared_ptr<const ApiStatus> status) {
    ref.processingRefStuff.apiStatusGetter = [status = std::move(status)](const RefType&) {
        return StatusAction([status] { return status; });
    };
    return ref;
}

StateCell& stateRef(const RefType& ref) {
    if (!ref.stateLoaded) throw InternalError("Invalid state while trying to read");
    return sessionData(ref).loadedState;
}

std::shared_ptr<const LoadedState> currentState(const RefType& ref) {
    auto state = stateRef(ref).get();
    if (!state) throw InternalError("No state is loaded for this session");
    return state;
}

}  // namespace ostrel
