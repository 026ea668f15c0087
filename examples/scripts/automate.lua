-- May follow a page up with further requests. Returns the text to show in its place.
return function(page)
    return page.text
end
