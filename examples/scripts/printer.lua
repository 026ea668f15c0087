-- Has the last word on a page. Returns the HTML for the browser.
return function(page)
    return page.text
end
