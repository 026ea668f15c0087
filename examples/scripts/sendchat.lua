-- Sees what the player says. Returning "" sends it to the game; any other text is the answer instead.
return function(request)
    return ""
end
