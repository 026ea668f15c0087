-- Sums up one stored log; the result is written as JSON. It does not call set_log_info, so nothing
-- is uploaded.
local lines = get_log_lines()
local visits = {}
for _, line in ipairs(lines) do
    local path = get_url_path(get_line_text(line, "retrievedurl"))
    visits[path] = (visits[path] or 0) + 1
end
return { pages = #lines, visits = visits }
