-- Ardour hosts the converter as a user would: the VST3 and the LV2 on tracks of eight
-- channels (where the capsules are recorded), a simulated plane wave played through them,
-- parameters set from the host, outputs trimmed, the session saved and reopened.
--
--   ardour7-lua session-test.lua create|reopen SESSION_DIR TAKE.wav AZIMUTH ELEVATION LEVELS_FILE
--
-- `create` checks every output channel against the direction's spherical harmonics and
-- writes the levels it found; `reopen`, in a new process, checks the sound is the same.
-- A failed check raises an error, which ends ardour7-lua with exit status 1.

local MODE, DIR, TAKE = arg[1], arg[2], arg[3]
local AZIMUTH, ELEVATION = tonumber (arg[4]), tonumber (arg[5])
local LEVELS = arg[6]
local NAME = "corvane"
local SKIP = 4800        -- samples left out of every level: the filters' onset
local SETTLE_MS = 1000   -- the plug-in puts its filters in force on a thread of its own
local AUDIO = ARDOUR.DataType ("audio")
local FORMATS = { "VST3", "LV2" }

local failures = 0
local function check (ok, what)
	print ((ok and "ok      " or "FAILED  ") .. what)
	if not ok then failures = failures + 1 end
end

local function sleep_ms (ms) ARDOUR.LuaAPI.usleep (math.floor (ms * 1000)) end

---------------------------------------------------------------------------------------
-- What the outputs should hold: ambiX (ACN, SN3D) harmonics of a plane wave.
local function harmonics (azimuthDeg, elevationDeg)
	local a, e = math.rad (azimuthDeg), math.rad (elevationDeg)
	local x, y, z = math.cos (a) * math.cos (e), math.sin (a) * math.cos (e), math.sin (e)
	local r3 = math.sqrt (3)
	-- R (channel 7) stays silent unless "Activate R Channel" is on: the capsule rings lie on its nodal cones.
	return { 1, y, z, x, r3 * x * y, r3 * y * z, 0, r3 * x * z, r3 / 2 * (x * x - y * y) }
end

local function db (v) return 20 * math.log (math.max (math.abs (v), 1e-10), 10) end

---------------------------------------------------------------------------------------
-- The take becomes a region: played by the test player into the track and rendered.
local function import_take (track)
	local files = ARDOUR.Readable.load (Session, TAKE)
	local channels = files:size ()
	local length = files:table ()[1]:readable_length ()
	local player = ARDOUR.LuaAPI.new_luaproc (Session, "Corvane Test Player")
	assert (not player:isnil (), "the test player is not installed")
	local shm = player:to_insert ():plugin (0):to_luaproc ():shmem ()
	shm:allocate (16 + channels * length)
	shm:clear ()
	for c = 1, channels do
		files:table ()[c]:read (shm:to_float (16 + (c - 1) * length), 0, length, 0)
	end
	shm:atomic_set_int (2, 1)
	shm:atomic_set_int (1, length)
	shm:atomic_set_int (0, channels)

	-- Inactive while rendering, so that the engine does not play the take first.
	track:set_active (false, nil)
	track:add_processor_by_index (player, 0, nil, true)
	local region = track:bounce_range (0, length, ARDOUR.InterThreadInfo (), player, true, "take-" .. track:name ())
	assert (not region:isnil (), "rendering the take failed")
	track:remove_processor (player, nil, true)
	track:set_active (true, nil)
	track:playlist ():add_region (region, Temporal.timepos_t (0), 1, false)
	return length
end

-- Renders the track up to `endpoint`; per channel the RMS and the sign of its correlation with channel 1.
local function render (track, endpoint, length, tag)
	local region = track:bounce_range (0, length, ARDOUR.InterThreadInfo (), endpoint, true, track:name () .. "-" .. tag)
	assert (not region:isnil (), "rendering failed")
	local audio = region:to_audioregion ()
	local reader = audio:to_readable ()
	local firstBuffer, buffer = ARDOUR.DSP.DspShm (length), ARDOUR.DSP.DspShm (length)
	reader:read (firstBuffer:to_float (0), 0, length, 0)
	local first = firstBuffer:to_float (0):array ()
	local rms, sign = {}, {}
	for c = 0, audio:n_channels () - 1 do
		local got = reader:read (buffer:to_float (0), 0, length, c)
		local samples = buffer:to_float (0):array ()
		local power, product = 0, 0
		for i = SKIP + 1, got do
			local v = samples[i]
			power = power + v * v
			product = product + v * first[i]
		end
		rms[#rms + 1] = math.sqrt (power / math.max (1, got - SKIP))
		sign[#sign + 1] = product >= 0 and 1 or -1
	end
	return rms, sign
end

-- Every channel whose harmonic is not small against channel 1, in level and sign; the
-- rest near silence. `scale` weights each expected channel (FuMa's W).
local function check_field (label, rms, sign, expected, scale)
	for c = 1, #expected do
		local want = expected[c] * (scale and scale[c] or 1)
		local got = rms[c] / rms[1] * (scale and scale[1] or 1)
		if math.abs (want) >= 0.2 then
			local tolerance = c <= 4 and 1.0 or 2.0
			check (math.abs (db (got) - db (want)) <= tolerance and sign[c] * want > 0,
			       string.format ("%s channel %d: %.1f dB, expected %.1f dB (%s)", label, c, db (got), db (want), sign[c] > 0 and "+" or "-"))
		elseif math.abs (want) < 0.05 then
			check (db (got) < -20, string.format ("%s channel %d: %.1f dB, expected about silence", label, c, db (got)))
		end
	end
end

---------------------------------------------------------------------------------------
-- Parameters, by their names: VST3 hosts address them normalised, LV2 hosts in their units.
local RANGES = { Output = { 0, 5 }, Rotation = { -180, 180 } }
local LV2_IDS = { Output = "output", Rotation = "yaw" }

local function vst3_index (processor, name)
	local plugin, index = processor:to_insert ():plugin (0), 0
	for port = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (port) then
			if plugin:parameter_label (port) == name then return index end
			index = index + 1
		end
	end
	error ("no VST3 parameter named " .. name)
end

local function lv2_control (processor, name)
	local automatable = processor:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		if not control:isnil () and control:name ():match (":" .. LV2_IDS[name] .. "$") then return control end
	end
	error ("no LV2 property for " .. name)
end

local function set_parameter (format, processor, name, value)
	if format == "VST3" then
		local range = RANGES[name]
		assert (ARDOUR.LuaAPI.set_processor_param (processor, vst3_index (processor, name), (value - range[1]) / (range[2] - range[1])))
	else
		lv2_control (processor, name):set_value (value, PBD.GroupControlDisposition.NoGroup)
	end
	sleep_ms (100)
end

-- The same parameter as an automation lane, played back from a constant value.
local function automate (format, processor, name, value)
	local automatable, range = processor:to_automatable (), RANGES[name]
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		if not control:isnil () and (control:name () == name or control:name ():match (":" .. LV2_IDS[name] .. "$")) then
			local v = format == "VST3" and (value - range[1]) / (range[2] - range[1]) or value
			control:alist ():add (Temporal.timepos_t (0), v, false, true)
			control:set_automation_state (ARDOUR.AutoState.Play)
			return control
		end
	end
	error ("no automation lane for " .. name)
end

local function vst3_value (processor, name)
	local range = RANGES[name]
	return range[1] + ARDOUR.LuaAPI.get_processor_param (processor, vst3_index (processor, name), true) * (range[2] - range[1])
end

local function new_plugin (format)
	local plugin = format == "VST3" and ARDOUR.LuaAPI.new_plugin (Session, "Corvane Converter", ARDOUR.PluginType.VST3, "")
	                                 or ARDOUR.LuaAPI.new_plugin (Session, "urn:tarnwick:corvane-converter", ARDOUR.PluginType.LV2, "")
	assert (not plugin:isnil (), "Ardour does not find the " .. format .. " build")
	return plugin
end

local function new_track (name)
	return Session:new_audio_track (8, 9, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
end

---------------------------------------------------------------------------------------
AudioEngine:set_backend ("None (Dummy)", "", "")

if MODE == "create" then
	assert (create_session (DIR, NAME, 48000), "cannot create a session in " .. DIR)
	local levels = io.open (LEVELS, "w")

	for _, format in ipairs (FORMATS) do
		local track = new_track (format)
		local length = import_take (track)
		local plugin = new_plugin (format)
		track:add_processor_by_index (plugin, 0, nil, true)
		sleep_ms (SETTLE_MS)

		local label = format .. " on 8 channels, ambiX 2nd order"
		local rms, sign = render (track, plugin, length, "ambix2")
		check (#rms == 9, label .. ": 9 outputs")
		check_field (label, rms, sign, harmonics (AZIMUTH, ELEVATION))

		set_parameter (format, plugin, "Output", 1)
		rms, sign = render (track, plugin, length, "ambix1")
		check_field (format .. " on 8 channels, ambiX 1st order", rms, sign, { table.unpack (harmonics (AZIMUTH, ELEVATION), 1, 4) })
		for c = 5, 9 do check (db (rms[c]) < -100, string.format ("%s ambiX 1st order: channel %d silent", format, c)) end

		set_parameter (format, plugin, "Output", 0)
		local lane = automate (format, plugin, "Output", 1)
		rms = render (track, plugin, length, "automated")
		for c = 5, 9 do check (db (rms[c]) < -100, string.format ("%s automated to ambiX 1st order: channel %d silent", format, c)) end
		lane:set_automation_state (ARDOUR.AutoState.Off)
		set_parameter (format, plugin, "Output", 0)

		set_parameter (format, plugin, "Rotation", 90)
		rms, sign = render (track, plugin, length, "rotated")
		-- "Rotation" turns the sound field: a source at azimuth a moves to a + yaw.
		check_field (format .. " rotated by 90 deg", rms, sign, harmonics (AZIMUTH + 90, ELEVATION))
		for c = 1, #rms do levels:write (string.format ("%s %d %.9g\n", format, c, rms[c])) end

		-- The track's outputs trimmed: four for first order, two for the virtual microphone.
		local trimmed = new_track (format .. "-trimmed")
		import_take (trimmed)
		local second = new_plugin (format)
		trimmed:add_processor_by_index (second, 0, nil, true)
		local pad = ARDOUR.LuaAPI.new_luaproc (Session, "Corvane Test Pad 9")
		trimmed:add_processor_by_index (pad, 1, nil, true)

		check (trimmed:customize_plugin_insert (second, 1, ARDOUR.ChanCount (AUDIO, 4), ARDOUR.ChanCount (AUDIO, 9)), format .. ": outputs trimmed to 4")
		set_parameter (format, second, "Output", 3) -- FuMa 1st order: W X Y Z, W at -3 dB
		sleep_ms (SETTLE_MS)
		local h = harmonics (AZIMUTH, ELEVATION)
		rms, sign = render (trimmed, pad, length, "fuma1")
		check_field (format .. " trimmed to 4, FuMa 1st order", rms, sign, { h[1], h[4], h[2], h[3] }, { 1 / math.sqrt (2), 1, 1, 1 })

		check (trimmed:customize_plugin_insert (second, 1, ARDOUR.ChanCount (AUDIO, 2), ARDOUR.ChanCount (AUDIO, 9)), format .. ": outputs trimmed to 2")
		set_parameter (format, second, "Output", 4) -- the virtual stereo microphone
		rms = render (trimmed, pad, length, "vmic")
		check (db (rms[1]) > -40 and db (rms[2]) > -40, string.format ("%s trimmed to 2, virtual microphone: %.1f, %.1f dB", format, db (rms[1]), db (rms[2])))
	end

	levels:close ()
	Session:save_state ("", false, false, false, false, false)
	close_session ()

elseif MODE == "reopen" then
	assert (load_session (DIR, NAME), "cannot open the session in " .. DIR)
	local saved = {}
	for line in io.lines (LEVELS) do
		local format, channel, level = line:match ("(%S+) (%d+) (%S+)")
		saved[format .. channel] = tonumber (level)
	end
	sleep_ms (SETTLE_MS)

	for _, format in ipairs (FORMATS) do
		local track = Session:route_by_name (format):to_track ()
		local plugin = track:nth_plugin (0)
		if format == "VST3" then
			check (math.abs (vst3_value (plugin, "Rotation") - 90) < 0.01, "VST3 reopened: the host reads Rotation 90")
		end
		local length = 0
		for region in track:playlist ():region_list ():iter () do length = region:length ():samples () end
		local rms = render (track, plugin, length, "reopened")
		for c = 1, 9 do
			check (math.abs (db (rms[c]) - db (saved[format .. c])) < 0.1,
			       string.format ("%s reopened, channel %d: %.2f dB, before saving %.2f dB", format, c, db (rms[c]), db (saved[format .. c])))
		end
	end
	close_session ()
else
	error ("the mode is create or reopen")
end

if failures > 0 then error (failures .. " checks failed") end
print ("all checks passed")
