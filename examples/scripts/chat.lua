-- Sees each batch of new chat messages. Returns what the browser gets.
return function(messages)
    return messages.text
end
