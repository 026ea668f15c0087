// RefType, the context through which every stage of a request reaches what it needs.
//
// A context is a plain value: copy it to another thread, or change a field of a copy. All that
// changes lives behind its pointers, in cells and queues that any thread may use.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/cell.h"
#include "base/clock.h"
#include "base/json.h"
#include "base/pairs.h"
#include "base/serial_queue.h"
#include "base/text.h"
#include "base/uri.h"
#include "base/waiter.h"
#include "core/database_owners.h"
#include "core/log_queue.h"
#include "core/state_maps.h"

namespace ostrel {

struct RefType;
class ConnectionManager;  // game/connection_manager.h
class StatusSlot;         // game/status_cache.h
class ItemMaps;           // scripting/data_files.h
struct LuaInstance;       // scripting/instances.cpp

/// One reply of the game's status API: as received, and parsed.
struct ApiStatus {
    std::string text;
    Json json;
};

/// Gives one particular status, and fetches it first if nobody has yet.
using StatusAction = std::function<std::shared_ptr<const ApiStatus>()>;

/// What the game server sent, after redirects.
struct RawPage {
    SharedText body;
    Uri uri;  ///< absolute
    Pairs headers;
    /// Where the status right after this page will be; null if the fetch left the status alone.
    std::shared_ptr<StatusSlot> statusAfter;
};

/// A page on its way to the browser.
struct Page {
    SharedText text;
    Uri uri;
    bool isError = false;  ///< it carries a red box, and no further script is to touch it
};

/// How this context fetches. Each function starts its fetch and returns at once.
struct ProcessingRefStuff {
    std::function<Waiter<Page>(const RefType&, const Uri&, const Params&)> fetchPage;
    std::function<Waiter<RawPage>(const RefType&, const Uri&, const Params&)> fetchRawPage;
    std::function<Waiter<RawPage>(const RefType&, const Uri&, const Params&, bool statusStale)>
        fetchPiped;
    std::function<StatusAction(const RefType&)> apiStatusGetter;
};

struct LogRefStuff {
    LogQueue* logChannel = nullptr;      ///< null drops the lines, as for chat and icon requests
    LogQueue* mainLogChannel = nullptr;  ///< takes the lines that are never dropped
};

/// What goes upstream with each fetch for one browser request.
struct ConnectionType {
    std::optional<std::string> cookieHeader;
    std::string userAgent;
    Uri serverUri;
    std::shared_ptr<ConnectionManager> requestChannel;
};

using StateCell = Cell<std::shared_ptr<const LoadedState>>;

/// A session's Lua states, by script file and run level.
using LuaInstances = std::map<std::pair<std::string, std::string>, std::shared_ptr<LuaInstance>>;

/// What the requests of one browser session share. Made by newSessionData.
struct SessionDataType {
    Cell<std::shared_ptr<StatusSlot>> apiStatusCache;
    Cell<UtcTime> lastResponseTime{utcNow()};
    Cell<std::shared_ptr<const ItemMaps>> itemDataCache;

    /// Queue an action for the database of the character that the context's status names.
    std::function<void(const RefType&, DbAction)> queueOnLogDb;
    std::function<void(const RefType&, DbAction)> queueOnStateDb;

    StateCell loadedState;  ///< null until the first load
    Cell<LuaInstances> luaInstances;

    /// Held from a change of the state until its write is queued, so both have the same order.
    std::mutex stateChangeOrder;
    /// Held while the state is copied to the game server, so an older copy never lands last.
    std::mutex stateUploadOrder;
    /// Where processed pages wait for their status before they become rows of the log.
    SerialQueue pageLoadLogging;
};

struct OtherRefStuff {
    std::shared_ptr<const ConnectionType> connectionType;
    std::shared_ptr<SessionDataType> sessionDataType;
};

/// What the whole server shares. Making it opens the four text logs in the working directory.
struct GlobalRefStuff {
    std::atomic<int> intervalDepth = 0;
    std::atomic<bool> luaScriptingBlocked = false;
    File filesDownloadedHandle = File::openForAppending("files-downloaded.txt");
    File timingLogHandle = File::openForAppending("timing-log.txt");
    File luaLogHandle = File::openForAppending("lua-log.txt");
    File httpLogHandle = File::openForAppending("http-log.txt");
    Databases databases;
};

/// The log queues and the GlobalRefStuff belong to the server, and outlive every context.
struct RefType {
    LogRefStuff logRefStuff;
    ProcessingRefStuff processingRefStuff;  ///< empty until a handler fills it
    OtherRefStuff otherRefStuff;            ///< empty in the server's own context
    bool stateLoaded = false;
    GlobalRefStuff* globalRefStuff = nullptr;
};

// These two throw InternalError for the server's own context.
const ConnectionType& connection(const RefType& ref);
SessionDataType& sessionData(const RefType& ref);

inline std::atomic<int>& refIntervalDepth(const RefType& ref) {
    return ref.globalRefStuff->intervalDepth;
}

inline std::atomic<bool>& refLuaScriptingBlocked(const RefType& ref) {
    return ref.globalRefStuff->luaScriptingBlocked;
}

inline Waiter<Page> refFetchPage(const RefType& ref, const Uri& uri, const Params& params) {
    return ref.processingRefStuff.fetchPage(ref, uri, params);
}

inline Waiter<RawPage> refFetchRawPage(const RefType& ref, const Uri& uri, const Params& params) {
    return ref.processingRefStuff.fetchRawPage(ref, uri, params);
}

inline Waiter<RawPage> refFetchPiped(const RefType& ref, const Uri& uri, const Params& params,
                                     bool statusStale) {
    return ref.processingRefStuff.fetchPiped(ref, uri, params, statusStale);
}

/// The status as of now; it stays the same status however late the action is run.
inline StatusAction apiStatusAction(const RefType& ref) {
    return ref.processingRefStuff.apiStatusGetter(ref);
}

inline std::shared_ptr<const ApiStatus> apiStatusText(const RefType& ref) {
    return apiStatusAction(ref)();
}

inline void ensureApiStatus(const RefType& ref) {
    apiStatusText(ref);
}

/// A copy of the context that sees this one status, whatever pages are loaded meanwhile.
RefType withFixedStatus(RefType ref, std::shared_ptr<const ApiStatus> status);

inline bool canReadState(const RefType& ref) {
    return ref.stateLoaded;
}

/// The session's state cell. Throws InternalError unless the context may read the state.
StateCell& stateRef(const RefType& ref);

/// A snapshot of what is in stateRef. Never null: it throws InternalError if nothing is loaded.
std::shared_ptr<const LoadedState> currentState(const RefType& ref);

}  // namespace ostrel
