/*
 * Runs short scripts at the different run levels and checks their results, the requests that reach
 * the server, the log files and the console. run gives a script's results or its error as one
 * text, and expectEach compares a list of scripts with their texts. settle() comes after
 * background work and before requests or saved state are counted. State, caches and recorded
 * requests last for a whole test, so later cases can build on earlier ones.
 */
#include <fmt/core.h>

#include "base/printed.h"
#include "gamedata/refresh.h"
#include "scripting/script_fixture.h"
#include "state/state_files.h"

namespace ostrel {
namespace {

using Functions = ScriptFixture;

TEST_F(Functions, EachLevelHasItsOwn) {
    // Ends with a space, because the level's own names are appended directly.
    const std::string everywhere =
        "block_lua_scripting can_read_state get_current_ostrel_version get_fallback_choicespoilers "
        "get_faxbot_monsterlist get_inventory_counts get_item_data_by_id get_item_data_by_name "
        "get_latest_ostrel_version get_pulverize_groups get_raw_charpane_text get_recipes "
        "get_semirare_encounters get_status_info json_to_table make_href ostrel_debug_print "
        "ostrel_log_time_interval parse_table_string table_to_json ";
    const std::string fetching =
        "async_submit_page get_api_itemid_info get_state set_state submit_page";
    for (const auto& [level, own] :
         Pairs{{"automate", fetching},
               {"intercept", fetching},
               {"printer", "get_api_itemid_info get_state reset_fight_state"},
               {"process", "get_api_itemid_info get_state reset_fight_state set_state"},
               {"whenever", "get_character_name get_chat_state get_player_id set_chat_state"}}) {
        // Native functions are userdata in Lua while library functions have the type function, so
        // this filter finds what the program itself adds.
        const std::string found = run(level, R"(
            local names = {}
            for name, value in pairs(_G) do
                if type(value) == "userdata" then table.insert(names, name) end
            end
            return unpack(names))");
        const std::string wanted = everywhere + own;
        // pairs gives no fixed order, so order is ignored, but a name too many fails just like a
        // missing one.
        EXPECT_THAT(splitWords(found), testing::UnorderedElementsAreArray(splitWords(wanted)));
    }
    // Level names are matched with their case: Process is not process.
    EXPECT_EQ(failureOf([&] { return run("Process", ""); }),
              R"(InternalError "Invalid Lua run level: Process")");
}

TEST_F(Functions, PagesAreAskedOfTheGameServerOnly) {
    // In the third case b[] becomes b%5B%5D and x y#&# becomes x+y%23%26%23; the field `more` is
    // ignored, and the list ends at the nil, so the 1 is not looked at. Without a table no ? is
    // added, while an empty one adds it. In the last case the game server takes the place of
    // far.invalid, and the path keeps both slashes without //other.invalid being taken for a host.
    for (const auto& [arguments, request] :
         Pairs{{"'GET', '/a#top', nil", "GET /a "},
               {"'GET', '/a', {}", "GET /a? "},
               {"'GET', '/a', {{key = 'b[]', value = 'x y#&#', more = ''}, nil, 1}",
                "GET /a?b%5B%5D=x+y%23%26%23 "},
               {"'POST', '/a', {{key = 'b', value = '1'}, {key = 'b', value = '2'}}",
                "POST /a b=1&b=2"},
               {"'GET', 'http://far.invalid//other.invalid/a'", "GET //other.invalid/a "}}) {
        // Both functions must send the same request. The asynchronous one returns a function,
        // which the last () calls to collect the page.
        for (const char* call : {"submit_page({})", "async_submit_page({})()"}) {
            // A call gives the page and then its address; select(2, ...) keeps the address.
            const std::string url = run(
                "automate", "return select(2, " + fmt::format(fmt::runtime(call), arguments) + ")");
            // The status request must have arrived too, as the index below counts from the end.
            settle();
            const auto requests = server.requests();
            const auto& page = requests.at(requests.size() - 2);  // the last is for the status
            EXPECT_EQ(url, page.target);
            EXPECT_EQ(page.method + ' ' + url.substr(server.url("").size()) + ' ' + page.body,
                      request);
        }
    }
}

TEST_F(Functions, BadPageRequestsAreRefused) {
    for (const std::string name : {"submit_page", "async_submit_page"}) {
        // The @ stands for the function's name. The address is checked before the method: 'get'
        // with '/a b' is refused for its address. POST needs a table, though it may be empty. In
        // the last case the argument is evaluated first, so scripts are already blocked when the
        // page function runs.
        for (const auto& [arguments, message] :
             Pairs{{"'GET'", "Not enough parameters to @"},
                   {"nil, '/a'", "Wrong parameters to @"},
                   {"'GET', {}", "Wrong parameters to @"},
                   {"'GET', '/a', 'b'", "@ parameter 3 is not a table"},
                   {"'GET', '/a', {'b'}", "Wrong types for params table"},
                   {"'GET', '/a', {{key = 'b', value = 1}}",
                    "Table keys/values are not strings: (TSTRING,TNUMBER)"},
                   {"'GET', '/a', {{key = 'b'}}", "key or value missing from param table"},
                   {"'get', '/a b'", R"(@ error: unknown url "/a b")"},
                   {"'GET', 'a'", "@ error: unknown url a"},
                   {"'GET', '/a?'", "@ error: unknown url /a?"},
                   {"1, '/a'", R"(@ error: unknown method "1", should be GET or POST)"},
                   {"'POST', '/a'", "@ error: parameters Nothing not recognized."},
                   {"block_lua_scripting()", "Scripted file downloads blocked."}}) {
            const std::string text = "user error (" + replaceAll(message, '@', name) + ")";
            EXPECT_EQ(run("intercept", fmt::format("{}({})", name, arguments)), "error: " + text);
            EXPECT_THAT(console.take(),
                        StartsWith(fmt::format("lua error in {}: {}\n", name, text)));
            // The block outlives the script that set it and would otherwise refuse the next cases.
            global.luaScriptingBlocked = false;
        }
    }
    EXPECT_THAT(server.requests("/a"), IsEmpty());
}

TEST_F(Functions, AsyncPagesAreFetchedOnceAndCollectedInAnyOrder) {
    // Sends n back, so that each page shows which request it belongs to.
    server.on("/echo", [](const standin::Request& request) { return Reply{request.param("n")}; });
    // The pages are started before the block, so they can still be collected after it. The
    // parentheses around each call keep the page and drop the address.
    EXPECT_EQ(run("intercept", R"(
        local function start(n) return async_submit_page("GET", "/echo", {{key = "n", value = n}}) end
        local first, second, never = start("1"), start("2"), start("3")
        block_lua_scripting()
        return (second()), (first()), (second()))"),
              "2 1 2");
    settle();
    // The third page is fetched although nobody collects it, and collecting the second twice does
    // not fetch it again.
    EXPECT_EQ(server.requests("/echo").size(), 3);
}

TEST_F(Functions, StepsAreTimedInTheLuaLog) {
    // json_to_table fails here for want of an argument, so it leaves no line between table_to_json
    // and ostrel_debug_print.
    run("intercept", R"(submit_page("GET", "/main.php") async_submit_page("POST", "/main.php", {})()
                        table_to_json(1) pcall(json_to_table) ostrel_debug_print(7))");
    std::vector<std::string> labels;
    // Drops the 13 characters before the label. A shorter line would make substr throw.
    for (const std::string& line : logLines("lua-log.txt")) labels.push_back(line.substr(13));
    const std::string url = server.url("/main.php");
    // A direct fetch stands between one > line and one < line. The asynchronous one has two <
    // lines: one when it has been requested and one when its result is collected.
    EXPECT_THAT(
        labels,
        ElementsAre("run_lua_code:test.lua [Nothing, param length 0, no text]",
                    "> submit_page_func", "submit_page GET", "submit_page results", "submit_page",
                    "< submit_page_func " + url, "> async_submit_page_func",
                    "async_submit_page POST", "async_submit_page results", "async_submit_page",
                    "< async_submit_page_func requested", "< async_submit_page_func result " + url,
                    "table_to_json", "ostrel_debug_print: 7"));
}

TEST_F(Functions, Links) {
    // Without a table the address comes back as it is; with one, even an empty one, the host and
    // the fragment go. Unlike in submitted pages, a # in a value is not escaped: x y&#z becomes
    // x+y%26#z, where z is a fragment. With # in both key and value there are two of them, which
    // is no valid address.
    expectEach(
        "printer",
        {{"return make_href('http://h/a#f')", "http://h/a#f"},
         {"return make_href('http://h/a#f', {})", "/a?"},
         {"return make_href('/a', {{key = 'b[]', value = 'x y&#z'}})", "/a?b%5B%5D=x+y%26#z"},
         {"make_href('/a', {{key = '#', value = '#'}})",
          refusal(R"(make_href error: uri "/a?#=#" not recognized.)")},
         {"make_href()", refusal("Not enough parameters to make_href")},
         {"make_href('/a', 1)", refusal("make_href parameter 2 is not a table")}});
}

TEST_F(Functions, State) {
    // The cases share one state. Fight values are kept in the day state under the prefix "fight.",
    // so foe can be read as fight.foe. The reset in the next case removes it, and a missing value
    // reads as an empty text. Setting an empty text removes an entry, which the check of the
    // ascension map below confirms.
    expectEach(
        "process",
        {{"set_state('fight', 'foe', 3) return get_state('day', 'fight.foe')", "3"},
         {"reset_fight_state() return #get_state('fight', 'foe')", "0"},
         {"set_state('ascension', 'a', 'b') set_state('ascension', 'a', '')", ""},
         {"return get_state('session', 'character'), can_read_state()", "Bob yes"},
         {"set_state('character', 'a', 'b')", refusal(R"(cannot write to stateset "character")")},
         {"get_state('request', 'a')", refusal(R"(cannot read stateset "request")")},
         {"set_state('day', 'a')",
          "error: bad argument #3 to '?' (string expected, got no value)"}});
    EXPECT_THAT(currentState(ref)->maps[StateKind::Ascension], IsEmpty());
    // The state functions tell just the script of a refusal, whereas the page functions also print
    // theirs.
    EXPECT_THAT(console.take(), Not(HasSubstr("lua error in")));

    // Whether the state is loaded is checked before the name of the state set, so `odd` gets the
    // message about availability.
    ref.stateLoaded = false;
    expectEach("process",
               {{"return can_read_state()", "no"},
                {"get_state('odd', 'a')",
                 refusal(R"(Error: Trying to get state "a" before state is available.)")}});
}

TEST_F(Functions, OverlappingChatScriptsLoseNoChange) {
    // Each script sets five keys of its own, such as a1 to a5; a.text is the name passed to
    // runFile.
    putFile("chat.lua",
            "return function(a) for i = 1, 5 do set_chat_state(a.text .. i, i) end end");
    for (const char* name : {"a", "b", "c", "d"}) {
        // The name is captured by value, because the loop moves on while the script runs.
        runInBackground([this, name] { EXPECT_EQ(runFile("chat.lua", "whenever", name), ""); });
    }
    settle();
    // Four scripts with five keys each. If two of them started from the same old state and each
    // stored its own copy, the keys of one would be missing.
    EXPECT_EQ(readMapFromFile("chat-Bob.state").size(), 20);
    expectEach("whenever", {{"return get_chat_state('c4'), #get_chat_state('e')", "4 0"}});
}

TEST_F(Functions, WhatTheGameKnows) {
    // An unknown player gives -1, not nil.
    expectEach(
        "whenever",
        {{"return get_character_name(), get_player_id('Bob'), get_player_id('?')", "Bob 100 -1"},
         {"return get_status_info().name, get_inventory_counts()[1]", "Bob 2"},
         {"return get_raw_charpane_text()", "<html><body>Bob</body></html>"},
         {"return get_current_ostrel_version(), get_latest_ostrel_version()",
          "3.0-release-candidate-2-alpha 3.1"}});
    // The call returns a function that gives the item and can be used more than once. For an id
    // that is not a number it returns no value at all, hence the count of 0.
    expectEach("printer",
               {{"local item = get_api_itemid_info('25') return item().id, item().id", "25 25"},
                {"return select('#', get_api_itemid_info('x'))", "0"}});
    server.on("/api.php", Reply{"oops"});
    // The bad page surfaces when the returned function is called, as the name in the console
    // message shows.
    expectEach("printer",
               {{"get_api_itemid_info(1)()", "error: Error loading API, page returned: oops"}});
    EXPECT_THAT(console.take(), StartsWith("API item returned:\n  ===\n\noops\n\n  ===\n\n\n"
                                           "lua error in get_api_itemid_info_callback: "));
}

TEST_F(Functions, GameData) {
    // Nothing has been downloaded yet, so the error names the file that is needed.
    EXPECT_THAT(run("printer", "get_item_data_by_id(1)"), HasSubstr("cache/data/items"));
    update_data_files_now();
    // An id may be given as text. Names are matched with their case, and a miss returns no value:
    // select counts 0, and the second lookup adds nothing to the output. Spoilers are found by
    // choice number, here 5. The items of a group are a set with the ids as keys, so items[4] is
    // true. Recipes come back as the file's own text.
    expectEach(
        "printer",
        {{"return get_item_data_by_id('1').fullness, get_item_data_by_name(\"Boris's Helm\").id",
          "3 3"},
         {"return select('#', get_item_data_by_name('marsh pie')), get_item_data_by_id({})", "0"},
         {"return unpack(get_semirare_encounters())", "All The Rave The Heron's Toll"},
         {"return unpack(get_fallback_choicespoilers()[5])", "a pie wet feet"},
         {"local g = get_pulverize_groups()[2] return g.label, tostring(g.items[4])",
          "Worthless true"},
         {"return get_faxbot_monsterlist()[1].command", "newt1"},
         {"return get_recipes()", readFile("cache/data/recipes")}});

    // The files are replaced after their data has been used. Semi-rares and spoilers are read
    // again and fail, while the item lookup still answers Marsh Pie from its cache.
    writeFile("cache/data/items", R"([[("name","a"),("id","x")],[("name","a"),("id","2")]])");
    writeFile("cache/data/choice-spoilers", R"([[("spoilers","[]")]])");
    writeFile("cache/data/semirares", "[] ");
    // Drops what was printed so far, so that the check below begins with the semi-rares.
    console.take();
    expectEach("printer",
               {{"get_semirare_encounters()",
                 R"(error: InternalError "Failed to read data file: cache/data/semirares")"},
                {"get_fallback_choicespoilers()",
                 R"(error: InternalError "Invalid choice spoiler, id: [(\"spoilers\",\"[]\")]")"},
                {"return get_item_data_by_id(1).name", "Marsh Pie"}});
    EXPECT_THAT(console.take(), StartsWith("=== ERROR ===\nError reading data file: "
                                           "cache/data/semirares\n[] \n=== ERROR ===\n"));

    // With the cache emptied, the new file is read. The name a gives the later of its two items,
    // the one with id 2. A lookup by id fails even for 2, because the other item's id, x, is
    // unusable.
    sessionData(ref).itemDataCache.exchange(nullptr);
    EXPECT_EQ(run("printer", "return get_item_data_by_name('a').id"), "2");
    EXPECT_THAT(run("printer", "get_item_data_by_id(2)"), HasSubstr("lacks its id"));
}

TEST_F(Functions, Json) {
    // A cycle is refused in the same way as mere depth: 256 levels pass below, 10000 do not.
    const std::string tooDeep =
        refusal("Table for lua_to_jsvalue contains itself or is nested too deeply");
    // The last argument is converted, so 'ignored' is passed over. A table with an entry at 1
    // becomes an array up to the first nil, which loses 40 and x; one without it becomes an object
    // with its keys as text. When reading, the later of two equal keys wins, and null leaves a
    // gap: t[2] is nil and t[3] still x. Numbers too large are read as inf, but inf and NaN are
    // refused in writing. Metamethods are obeyed, and an error raised in one comes through
    // unchanged.
    expectEach(
        "printer",
        {{"return table_to_json('ignored', {10, 0.5, false, {}, nil, 40, x = 1})",
          "[10,0.5,false,[]]"},
         {"return table_to_json({[2] = {[1.5] = 2^53}}), table_to_json(nil)",
          R"({"2":{"1.5":9007199254740992}} null)"},
         {R"(local t = json_to_table('{"a":1,"a":[1,null,"x"]}').a return t[1], t[2], t[3])",
          "1 nil x"},
         {"local deep = ('['):rep(256) .. (']'):rep(256) return "
          "#table_to_json(json_to_table(deep))",
          "512"},
         {"local t = json_to_table('[1e309, -1e309, 1e-400, ' .. ('9'):rep(400) .. ', 12.5e1]') "
          "return t[1], t[2], t[3], t[4], t[5]",
          "inf -inf 0 inf 125"},
         // Each byte that is not part of a well-formed UTF-8 sequence goes: a lone one, an
         // overlong form, a surrogate, a cut sequence and one beyond U+10FFFF.
         {R"(return table_to_json({'caf\233', '\226\128\153', 'a\0b', {['x\255'] = 1}}))",
          R"(["caf","’","a\u0000b",{"x":1}])"},
         {R"(return table_to_json({'\192\128|\237\160\128|\226\128.|\244\144\128\128|)"
          R"(\240\159\152\128'}))",
          R"(["||.||😀"])"},
         {"json_to_table('{')", refusal("json_to_table got a text that is not JSON")},
         {"table_to_json()", refusal("Unhandled type for lua_to_jsvalue: TNONE")},
         {"table_to_json({a = {print}})", refusal("Unhandled type for lua_to_jsvalue: TFUNCTION")},
         {"table_to_json({[true] = 1})",
          refusal("Unhandled key type for lua_to_jsvalue: TBOOLEAN")},
         {"table_to_json({1/0})", refusal("Unhandled number for lua_to_jsvalue: Infinity")},
         {"table_to_json(0/0)", refusal("Unhandled number for lua_to_jsvalue: NaN")},
         {"local t = {} t.t = t table_to_json(t)", tooDeep},
         {"local t = {} for i = 1, 1e4 do t = {t} end table_to_json(t)", tooDeep},
         {"table_to_json(setmetatable({}, {__index = function() error('mine', 0) end}))",
          "error: mine"}});
}

TEST_F(Functions, ParameterListsAndIntervals) {
    // Control and high bytes are written as three-digit decimal escapes, so that a digit after
    // them stays separate: \SOH2 becomes \0012, which is byte 1 and then 2, and \233\&1 becomes
    // \2331. Equal keys are both kept, in order. Text that is not a list of pairs gives an empty
    // string, and the complaint goes to the console. The results of a timed function are passed
    // through.
    expectEach(
        "printer",
        {{"return parse_table_string('[]')", "return {  }"},
         {R"(return parse_table_string([=[[("a","\"\n\SOH2\233\&1"),("a","")]]=]))",
          R"(return { [1] = { key = "a", value = "\"\n\0012\2331" }, [2] = { key = "a", value = "" } })"},
         {"return #parse_table_string('[1]')", "0"},
         {"return ostrel_log_time_interval('step', function() return 1, 'a' end)", "1 a"},
         {"ostrel_log_time_interval('step', function() error('no', 0) end)", refusal("no")},
         {"ostrel_log_time_interval()", refusal("attempt to call a nil value")}});
    EXPECT_THAT(console.take(), StartsWith("parse_table_string error: \"[1]\"\n"));
    EXPECT_THAT(logLines("timing-log.txt"), testing::Contains(EndsWith(":>] lua:step")));
}

TEST_F(Functions, AnyBytesSurvive) {
    // The third argument of run reaches the script as `text`, so the bytes need no escaping in Lua
    // source. They serve as key and value at once.
    EXPECT_EQ(
        run("intercept", "set_state('day', text, text) return get_state('day', text)", everyByte()),
        everyByte());
    // JSON keeps what is UTF-8. Of the bytes above 127, only the "é" at the end is.
    const std::string utf8 = everyByte().substr(0, 128) + everyByte().substr(257);
    // next gives the key and the value of the single entry, so both must have lost the same bytes.
    EXPECT_EQ(
        run("intercept", "return next(json_to_table(table_to_json({[text] = text})))", everyByte()),
        utf8 + " " + utf8);

    const Pairs params = {{everyByte(), everyByte()}};
    // printed writes the pairs in the form that parse_table_string reads. Its result is Lua
    // source, which loadstring and the call turn back into a table.
    run("intercept", R"(local params = loadstring(parse_table_string(text))()
                        submit_page("GET", "/a", params) submit_page("POST", "/a", params))",
        printed(params));
    // The GET carries the pairs in its query and the POST in its body, and both must decode to the
    // original bytes.
    EXPECT_THAT(server.requests("/a"),
                AllOf(testing::SizeIs(2), Each(testing::Field(&standin::Request::params, params))));
}

}  // namespace
}  // namespace ostrel
