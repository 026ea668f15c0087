/*
 * Runs the page and chat scripts and checks what they return. Each entry point builds its named
 * fields and passes them with the text to call(), which runs the script and turns a wrong number
 * or kind of results into a failure. The unwrapping after it relies on that check and reads the
 * results without testing them again.
 */
#include "scripting/entry_points.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/printed.h"
#include "scripting/run.h"

namespace ostrel {
namespace {

struct EntryPoint {
    Script script;
    std::string name;  // in the complaint about its results
    size_t texts;      // how many it must return
};

const EntryPoint kProcessPage{{"scripts/process-page.lua", "process"}, "process", 1};
const EntryPoint kPrinter{{"scripts/printer.lua", "printer"}, "printer", 1};
const EntryPoint kAutomate{{"scripts/automate.lua", "automate"}, "automate", 1};
// Both chat scripts share the name "chat", so the complaint about their results does not tell
// which of them ran.
const EntryPoint kChat{{"scripts/chat.lua", "whenever"}, "chat", 1};
const EntryPoint kSendChat{{"scripts/sendchat.lua", "whenever"}, "chat", 1};
const EntryPoint kIntercept{{"scripts/intercept.lua", "intercept"}, "intercept", 2};

ScriptResults call(const EntryPoint& entry, const RefType& ref, const Pairs& fields,
                   std::string_view text) {
    ScriptResults results = run_lua_code(entry.script, ref, fields, text);
    // An empty optional marks a result that is not usable as text. If intercept returns one text,
    // the size is 1 and not 2, and the caller gets a failure that shows the returned values. A
    // failure of the run itself passes through unchanged.
    if (results && (results->size() != entry.texts ||
                    std::count(results->begin(), results->end(), std::nullopt) > 0)) {
        return ScriptFailure{
            fmt::format("Lua {} call error, return values = {}", entry.name, printed(*results))};
    }
    return results;
}

// Only for results that came through call() with an entry of one text: front() and the optional
// are read unchecked.
ScriptText onlyText(ScriptResults results) {
    if (!results) return results.failure();
    return std::move(*results->front());
}

// The parameters travel as one printed string, so their order and any repeated names survive in a
// single field.
Pairs requestFields(const Uri& requested, const Pairs& params) {
    return {{"raw_input_params", printed(params)},
            {"requestpath", requested.path},
            {"requestquery", requested.query}};
}

ScriptText callWithPage(const EntryPoint& entry, const RefType& ref, const ScriptInput& page) {
    Pairs fields = requestFields(page.requested, page.params);
    // "path" and "query" tell where the page came from, while "requestpath" and "requestquery"
    // tell what was asked for; the two may differ.
    fields.insert(fields.begin(), {{"path", page.retrieved.path}, {"query", page.retrieved.query}});
    return onlyText(call(entry, ref, fields, page.text));
}

}  // namespace

// The result refers to both URIs and to the text without copying them, so a temporary passed here
// would dangle once the statement ends. Only the parameters are its own.
ScriptInput withAllParams(const Uri& requested, const Uri& retrieved, std::string_view text,
                          const Params& form) {
    return {requested, retrieved, text,
            concatenate({uriQueryParams(requested), uriQueryParams(retrieved), form})};
}

ScriptText run_process_page_script(const RefType& ref, const ScriptInput& page) {
    return callWithPage(kProcessPage, ref, page);
}

ScriptText run_printer_script(const RefType& ref, const ScriptInput& page) {
    return callWithPage(kPrinter, ref, page);
}

ScriptText run_automate_script(const RefType& ref, const ScriptInput& page) {
    return callWithPage(kAutomate, ref, page);
}

ScriptText run_chat_script(const RefType& ref, const ScriptInput& page) {
    return callWithPage(kChat, ref, page);
}

// There is no retrieved page here, so the script gets neither "path" nor "query", and its text is
// empty.
ScriptText run_sendchat_script(const RefType& ref, const Uri& requested, const Pairs& params) {
    return onlyText(call(kSendChat, ref, requestFields(requested, params), ""));
}

Either<ScriptFailure, InterceptedPage> run_intercept_script(const RefType& ref,
                                                            const Uri& requested,
                                                            const Pairs& params,
                                                            const std::string& requestType) {
    Pairs fields = {{"requestpath", requested.path},
                    {"requestquery", requested.query},
                    {"raw_input_params", printed(params)},
                    {"request_type", requestType}};
    ScriptResults results = call(kIntercept, ref, fields, "");
    if (!results) return results.failure();
    // The script returns the text first and the URL second. call() has made sure of exactly two,
    // so front() and back() are different elements and both can be moved from.
    return InterceptedPage{std::move(*results->front()), std::move(*results->back())};
}

}  // namespace ostrel
