-- Sees every page that is fetched, also those that other scripts fetch. Returns the page's new text.
return function(page)
    return page.text
end
