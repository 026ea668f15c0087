// The six scripts of the page and chat pipelines: what each is told, and what it must return.
// Each call runs on the caller's thread. Results of the wrong number or type are a failure, like a
// Lua error; only a script file that cannot be read throws.
#pragma once

#include <string>
#include <string_view>

#include "base/either.h"
#include "core/context.h"
#include "scripting/script_state.h"

namespace ostrel {

using ScriptText = Either<ScriptFailure, std::string>;

/// A page that a script is to look at. It refers to the URIs, which must outlive the call.
struct ScriptInput {
    const Uri& requested;
    const Uri& retrieved;
    std::string_view text;
    Pairs params;
};

/// With the parameters that most scripts get: those of both queries, and then the form.
ScriptInput withAllParams(const Uri& requested, const Uri& retrieved, std::string_view text,
                          const Params& form);

ScriptText run_process_page_script(const RefType& ref, const ScriptInput& page);
ScriptText run_printer_script(const RefType& ref, const ScriptInput& page);
ScriptText run_automate_script(const RefType& ref, const ScriptInput& page);
ScriptText run_chat_script(const RefType& ref, const ScriptInput& page);
ScriptText run_sendchat_script(const RefType& ref, const Uri& requested, const Pairs& params);

struct InterceptedPage {
    std::string text;
    std::string url;  ///< as the script gave it; it may not parse
};

Either<ScriptFailure, InterceptedPage> run_intercept_script(const RefType& ref,
                                                            const Uri& requested,
                                                            const Pairs& params,
                                                            const std::string& requestType);

}  // namespace ostrel
