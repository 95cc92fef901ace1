-- Refuses a chat message whose text holds one of the configured words, as the hosted messaging
-- service does: the sender gets the message back as a policy-violation error.
local st = require "util.stanza";
local words = module:get_option_array("forbidden_words", {});

local function check(event)
	local stanza = event.stanza;
	local body = stanza:get_child_text("body");
	if not body or stanza.attr.type == "error" then return; end
	for _, word in ipairs(words) do
		if body:find(word, 1, true) then
			event.origin.send(st.error_reply(stanza, "modify", "policy-violation", "forbidden words"));
			return true;
		end
	end
end

module:hook("pre-message/bare", check, 10);
module:hook("pre-message/full", check, 10);
