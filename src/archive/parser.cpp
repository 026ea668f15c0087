/*
 * Turns a log database into JSON by running a Lua script over it, then stores the JSON and may
 * upload it. The script reaches the log through the functions registered in its state, and its
 * result becomes the JSON. One of those functions also fills in the identity, which decides
 * whether there is an upload.
 */
#include "archive/parser.h"

#include "base/compression.h"
#include "base/console.h"
#include "core/settings.h"
#include "http/requests.h"
#include "scripting/lua_json.h"
#include "scripting/script_state.h"

namespace ostrel {
namespace {

ParsedLog parseFile(const std::string& path) {
    Database log(path, Database::IfMissing::Fail);
    log.run("BEGIN");  // one read lock for the whole run, in place of one for each row
    return run_parselog_script(log);
}

void upload(const UploadIdentity& identity, const std::string& json) {
    const std::string reply =
        httpPost(clientString, mkuri(kWebEndpoint.value() + "/ostrel/ascension-log"),
                 {{"action", "store"},
                  {"playerid", std::to_string(identity.playerId)},
                  {"secretkey", identity.keyDigest},
                  {"charactername", identity.character},
                  {"ascensionnumber", std::to_string(identity.ascension)},
                  {"gzippedjsonlog", gzip(json)}});
    printLine("ret: {}", reply);
}

}  // namespace

ParsedLog run_parselog_script(Database& log) {
    const std::string source = readFile("scripts/parselog.lua");
    ParsedLog parsed;
    {
        // The registered functions refer to log and parsed.identity, so the state is closed at the
        // end of this block, before parsed is returned.
        const OwnedLuaState lua = newScriptState();
        registerParserFunctions(*lua, log, parsed.identity);
        // The script runs only if it loaded, and both kinds of failure are reported in the same
        // way. It takes no arguments, and multret keeps whatever it returns on the stack for the
        // conversion below.
        if (loadScript(*lua, source) != 0 || lua->pcall(0, multret, kErrorHandlerSlot) != 0) {
            const std::string error = reportError(*lua, "lua");
            reportTraceback(*lua, "traceback");
            throw std::runtime_error("error running code (scripts/parselog.lua):\n" + error);
        }
        parsed.json = writeJson(lua_to_jsvalue(*lua));
    }
    printLine("json length: {}", parsed.json.size());
    return parsed;
}

std::string parse_and_upload_log(const std::string& logFile, const std::string& jsonFile) {
    ParsedLog parsed = parseFile(logFile);
    // The JSON is written in full under a temporary name before it becomes jsonFile.
    TemporaryFile output(".");
    output.file().write(parsed.json);
    output.commit(jsonFile);
    // The identity is empty if the script never called set_log_info, and then nothing is sent.
    if (parsed.identity) upload(*parsed.identity, parsed.json);
    // A member of a local is not moved implicitly, so without std::move the whole JSON would be
    // copied.
    return std::move(parsed.json);
}

}  // namespace ostrel
