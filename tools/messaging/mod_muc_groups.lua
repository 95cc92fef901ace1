-- The group rules of the hosted messaging service that a plain MUC service lacks.
local jid_bare = require "util.jid".bare;

-- Who enters a public group that anyone may join becomes its member, as the service makes them:
-- without it the joiner is only a visitor and no member list ever holds them.
module:hook("muc-occupant-joined", function (event)
	local room = event.room;
	if not room:get_public() or room:get_members_only() then return; end
	local jid = jid_bare(event.occupant.bare_jid);
	if room:get_affiliation(jid) == nil then
		room:set_affiliation(true, jid, "member");
	end
end);

-- A public group names its owner to everyone, so that whoever may not read its lists can still ask
-- the owner to let them in.
module:hook("muc-disco#info", function (event)
	if not event.room:get_public() then return; end
	table.insert(event.form, { name = "muc#roominfo_contactjid"; type = "jid-multi"; label = "Owner" });
	local owners = {};
	for jid in event.room:each_affiliation("owner") do
		table.insert(owners, jid);
	end
	event.formdata["muc#roominfo_contactjid"] = owners;
end);
