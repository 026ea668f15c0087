"""What the game serves in the bench: a 20 KB page, a status with 500 items, and the scripts that
Ostrel runs on each page."""

# One gsub, the same in nginx's Lua and in Ostrel's process-page.lua: it matches once for each cell
# of the page's table.
GSUB = '"<td>", "<td class=cell>"'

PAGE_SIZE = 20 * 1024
INVENTORY_ITEMS = 500


def page():
    head = """<html><head><title>The square</title></head><body style="font-family: sans-serif">
<div style='overflow: auto'><center><table width=95% cellpadding=8 style="border: 1px solid teal">
<tr><th style="background: teal; color: white">The square</th></tr>
<tr><td><p>Welcome, Bob.</p><table>
"""
    tail = """</table><p>Ascension 1, day 1, 100 turns played.</p>
<a href="main.php">The square</a> | <a href="adventure.php">The marsh</a> |
<a href="logout.php">Log out</a></td></tr>
</table></center></div></body></html>
"""
    rows = []
    size = len(head) + len(tail)
    number = 0
    while True:
        number += 1
        row = f'<tr><td>{number}</td><td><a href="inv_use.php?which={number}">a curious thing</a></td></tr>\n'
        if size + len(row) > PAGE_SIZE:
            break
        rows.append(row)
        size += len(row)
    text = head + "".join(rows) + tail
    return text + " " * (PAGE_SIZE - len(text))


def status():
    inventory = ",".join(f'"{item}":"{item % 7 + 1}"' for item in range(1, INVENTORY_ITEMS + 1))
    return (
        '{"status":{"name":"Bob","playerid":"1","turnsplayed":"100","ascensions":"0",'
        '"daysthisrun":1,"hp":"50","mp":"20","meat":"1000","adventures":"40","pwd":"f0rmt0ken"},'
        '"inventory":{' + inventory + "}}"
    )


# What a player who uses all four page scripts has at the least: intercept.lua fetches the page as
# the shipped example does, process-page.lua makes the gsub, automate.lua and printer.lua pass it
# on. A request for /bench-async.php instead fetches 30 pages through async_submit_page at once.
SCRIPTS = {
    "intercept": """return function(request)
    if request.requestpath == "/bench-async.php" then
        local pending = {}
        for i = 1, 30 do pending[i] = async_submit_page("GET", "/main.php") end
        local text, url
        for i = 1, 30 do text, url = pending[i]() end
        return text, url
    end
    local params = loadstring(parse_table_string(request.raw_input_params))()
    if request.request_type == "GET" and #params == 0 then params = nil end
    return submit_page(request.request_type, request.requestpath, params)
end
""",
    "process-page": "return function(page) return (page.text:gsub(" + GSUB + ")) end\n",
    "automate": "return function(page) return page.text end\n",
    "printer": "return function(page) return page.text end\n",
}
