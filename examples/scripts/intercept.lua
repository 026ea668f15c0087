-- Decides what to fetch for a request of the browser. Returns the page and its URL.
return function(request)
    local params = loadstring(parse_table_string(request.raw_input_params))()
    if request.request_type == "GET" and #params == 0 then
        params = nil -- an empty list would add a "?" to the URL
    end
    return submit_page(request.request_type, request.requestpath, params)
end
